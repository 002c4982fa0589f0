#pragma once

// "页面设置(&U)": the paper, orientation, margins and centring of a report's
// printout, kept in the book's page setup (its "_PAGESETUP" property) so
// that the file carries them and printing, preview and PDF use them.

#include "report/engine/workbook/SheetBook.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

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

// Shows the dialog on the book's setup; OK stores it in the book (the file
// changes with the next save). False when cancelled.
bool EditPageSetup(TlcCustomSheetBook& book, QWidget* parent = nullptr);

} // namespace ledra::report
