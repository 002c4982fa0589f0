#pragma once

// The print settings of a report, kept in the book's page setup (its
// "_PAGESETUP" property) so that the file carries them and printing,
// preview and PDF use them: "页面设置(&U)" the paper, orientation, margins
// and centring; "打印设置(&T)" the header and footer titles and the scaling.

#include "report/engine/workbook/SheetBook.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace ledra::report {

class TfmPageSetup : public QDialog {
public:
    explicit TfmPageSetup(const TlcSheetPageSetup& setup, QWidget* parent = nullptr);
    // The setup as the dialog shows it (the paper's size from its kind).
    TlcSheetPageSetup result() const;

    QComboBox* paperBox() const { return m_paper; }
    QComboBox* orientationBox() const { return m_orientation; }
    // Left, top, right, bottom, header and footer distance, in millimetres.
    QDoubleSpinBox* marginBox(int i) const { return m_margins[i]; }
    QCheckBox* centerBox(bool vertically) const { return vertically ? m_centerV : m_centerH; }

private:
    TlcSheetPageSetup m_setup;
    QComboBox* m_paper = nullptr;
    QComboBox* m_orientation = nullptr;
    QDoubleSpinBox* m_margins[6] = {};
    QCheckBox* m_centerH = nullptr;
    QCheckBox* m_centerV = nullptr;
};

// "打印设置": the three header and the three footer titles (left, centre,
// right; several lines each; the fields 页码, 总页数 and 日期 are filled in
// on every paper page) with their vertical alignment in their band,
// whether the left and right titles change places on even pages, and the
// scaling: a percentage of the sheet's size (10-400) or fitted to a
// number of pages wide and tall.
class TfmPrintDesigner : public QDialog {
public:
    explicit TfmPrintDesigner(const TlcSheetPageSetup& setup, QWidget* parent = nullptr);
    TlcSheetPageSetup result() const;

    // Title i (0 left, 1 centre, 2 right) of the header or the footer.
    QPlainTextEdit* titleBox(bool footer, int i) const { return m_titles[footer ? 1 : 0][i]; }
    // Its vertical alignment: 0 top, 1 centre, 2 bottom.
    QComboBox* alignBox(bool footer, int i) const { return m_aligns[footer ? 1 : 0][i]; }
    QCheckBox* reverseBox() const { return m_reverse; }
    QRadioButton* fitButton(bool fit) const { return fit ? m_fit : m_adjust; }
    QSpinBox* scaleBox() const { return m_scale; }
    QSpinBox* pagesBox(bool tall) const { return tall ? m_tall : m_wide; }
    // Writes a field at the cursor of the title box that had the focus last.
    void insertField(const QString& field);

private:
    TlcSheetPageSetup m_setup;
    QPlainTextEdit* m_titles[2][3] = {};
    QComboBox* m_aligns[2][3] = {};
    QPlainTextEdit* m_lastTitle = nullptr;
    QCheckBox* m_reverse = nullptr;
    QRadioButton* m_adjust = nullptr;
    QRadioButton* m_fit = nullptr;
    QSpinBox* m_scale = nullptr;
    QSpinBox* m_wide = nullptr;
    QSpinBox* m_tall = nullptr;
};

// Show the dialog on the book's setup; OK stores it in the book (the file
// changes with the next save; no history step). False when cancelled.
bool EditPageSetup(TlcCustomSheetBook& book, QWidget* parent = nullptr);
bool EditPrintOptions(TlcCustomSheetBook& book, QWidget* parent = nullptr);

} // namespace ledra::report
