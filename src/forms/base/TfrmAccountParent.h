#pragma once

#include "controls/accountgrid/model/AccountHeadLayout.h"
#include "controls/grid/model/GridTypes.h"
#include "forms/base/TfrmDialogParent.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ledra::controls {
class TAccountGridNew;
class AccountGridModel;
} // namespace ledra::controls

namespace ledra::forms {

enum class TGridShowStyle { gmMoney, gmQtyMoney, gmOutMoney };

// The base of the windows that show an account book in the book grid: the
// title area (three panels: the display-mode box; the title "会计账簿" and
// the item edit; the period text and the account edit), the legend of the
// voucher states with the row colours that go with it, the cell rules of
// the book (amount columns take numbers, a negative one red without its
// sign, "0" shown empty) and the book's copy for printing in the column
// layout of its head mode.
class TfrmAccountParent : public TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmAccountParent(client::TdmClient& dm, QWidget* parent = nullptr);

    // Empties the book and refills the display-mode box; descendants add theirs.
    virtual void InitView();
    void RefreshView() { InitView(); }

    void SetTitle(const QString& title);
    // "yyyy-mm-dd,yyyy-mm-dd": 查询期间：2008年01月01日～2008年03月31日.
    void SetPeriodText(const QString& pair);
    QString PeriodText() const { return m_periodText; }
    void SetModeBoxVisible(bool on);
    void SetItemEditVisible(bool on);
    void SetAccountEditVisible(bool on);
    bool IsAccountEditVisible() const;

    // ---- the book ----
    void SetHeadMode(controls::TAccountGridMode mode);
    controls::TAccountGridMode GetHeadMode() const;
    void SetDataRowCount(int rows);
    int GetDataRowCount() const;
    QString GetCell(int column, int row) const;
    // Columns 7 to 12 take a number through SetMoneyCell (a text that is
    // none writes nothing); elsewhere the text as given. Then "0" leaves
    // the cell empty in every column but 33, the row's state.
    void SetCell(int column, int row, const QString& text);
    // Not negative (or within 1e-8 of 0): black; negative: red, its absolute value.
    void SetMoneyCell(int column, int row, double value);
    void SetQtyMode(bool on);
    void SetOutMoneyMode(bool on);
    // Every data row back to the default colour, columns 0 to 50 empty and black.
    void ClearRows();
    // The head applied, then each row coloured by its state (column 33).
    void ColorRows();
    void ColorRowByState(int row);
    // The book copied for printing in the head mode's columns (row 0 the
    // captions; a red amount of a signed column printed negative); empty
    // for a head mode without a print layout.
    QList<QStringList> BuildPrintGrid();
    const QList<QStringList>& PrintGrid() const { return m_printGrid; }
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return m_busy; }

    // ---- the display mode ----
    void FillModeBox(bool withQuantity);
    TGridShowStyle GridShowStyle() const { return m_showStyle; }
    void SetGridShowStyle(TGridShowStyle style);
    bool QuantityModeOffered = false; // "数量金额式" in the box of InitView
    bool ForeignModeOffered = false;  // "外币金额式" (with option 88)

    // ---- the legend ----
    // Bit i: entry i shown and rows of state i in its colour; entries in the
    // order 0, 1, 2, 5, 3, 4, 6, three to a line.
    void ShowLegend(int mask);
    void SetLegendCaption(int index, const QString& text);
    int LegendMask() const { return m_legendMask; }
    // The legend's swatches and captions as placed (for the caption: its text and place).
    QList<QLabel*> LegendLabels() const { return m_legendLabels; }

    controls::TColor faTotalRowColor = 15657179; // RGB(219,232,238)
    controls::TColor faRowDefaultColor = controls::clWhite;

    controls::TAccountGridNew* AGrid = nullptr;
    QWidget* CWBP_InforLeft = nullptr;
    QLabel* Label_Left = nullptr;
    QComboBox* DisMode_Box = nullptr;
    QLabel* Label_Main = nullptr;
    QLineEdit* Xtype_Edit = nullptr;
    QLabel* Label_Right = nullptr;
    QLineEdit* Atype_Edit = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    client::TdmClient& m_dm;
    controls::AccountGridModel& model() const;
    void DisMode_BoxChange(const QString& text);
    QString m_periodText;
    std::array<controls::TColor, 7> m_legendColors;
    QStringList m_legendTexts;
    int m_legendMask = 0;
    QList<QLabel*> m_legendLabels;
    TGridShowStyle m_showStyle = TGridShowStyle::gmMoney;
    bool m_busy = false;
    QList<QStringList> m_printGrid;
    QWidget* m_middle = nullptr;
    QWidget* m_right = nullptr;
    QLabel* m_modeCaption = nullptr;
    QLabel* m_itemCaption = nullptr;
    QLabel* m_accountCaption = nullptr;
};

} // namespace ledra::forms
