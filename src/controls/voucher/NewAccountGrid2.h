#pragma once

#include "controls/voucher/model/VoucherLayout.h"
#include "controls/voucher/model/VoucherStore.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QScrollBar;

// The entry area of an accounting voucher (TNewAccountGrid2): a header band
// with the amount rulers, five visible entry lines over the row store, the
// total line and, in the new format, the remarks band of the current line.
// The lines, the current cell, the moves and the amount rules live in
// VoucherStore; this widget owns the cell controls, shows the store in them,
// paints the band and turns keys, clicks and the scroll bar into store
// operations. The owner (the voucher window) picks accounts and abstracts and
// commits the in-place editor's text through the events.
namespace ledra::controls {

class TVtqBtnEdit;
class TVtqVoucherEdit;
class TVtqVCHHeader;
class TOutMoneyEdit;
class VoucherLineMemo;
class VoucherShape;

class TNewAccountGrid2 : public QWidget {
public:
    explicit TNewAccountGrid2(QWidget* parent = nullptr);
    ~TNewAccountGrid2() override;

    static constexpr int kLines = voucher::VoucherStore::kVisibleLines;

    // The windowless state; reading it is free, changes go through the grid.
    const voucher::VoucherStore& store() const { return m_store; }

    // --- look --------------------------------------------------------------
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor& colour);
    QColor BKColor() const { return m_bkColor; }
    void SetBKColor(const QColor& colour);
    QColor SpliterColor() const;
    void SetSpliterColor(const QColor& colour);
    QColor KiloBitColor() const;
    void SetKiloBitColor(const QColor& colour);
    QColor DecimalColor() const;
    void SetDecimalColor(const QColor& colour);
    QFont CaptionFont() const { return font(); }
    void SetCaptionFont(const QFont& captionFont);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height);
    // Stored only: the layout keeps its fixed widths.
    int AbstractWidth() const { return m_abstractWidth; }
    void SetAbstractWidth(int width);
    int SubjectWidth() const { return m_subjectWidth; }
    void SetSubjectWidth(int width);
    int MoneyWidth() const { return m_moneyWidth; }
    void SetMoneyWidth(int width);
    QString TotalText() const { return m_totalText; }
    void SetTotalText(const QString& text);
    QString SubjectText() const { return m_subjectText; }
    void SetSubjectText(const QString& text);
    QString AbstractText() const { return m_abstractText; }
    void SetAbstractText(const QString& text);
    QString DebitText() const { return m_debitText; }
    void SetDebitText(const QString& text);
    QString LendText() const { return m_lendText; }
    void SetLendText(const QString& text);
    QString LabelBtypeCaption() const { return m_labelBtypeCaption; }
    void SetLabelBtypeCaption(const QString& caption);
    QColor LabelColor() const { return m_labelColor; }
    void SetLabelColor(const QColor& colour);
    bool NewFormat() const { return m_newFormat; }
    void SetNewFormat(bool value);
    bool NeedQty() const { return m_needQty; }
    void SetNeedQty(bool value);
    bool NeedTicket() const { return m_needTicket; }
    void SetNeedTicket(bool value);
    // Foreign-currency mode: a currency column between account and amounts.
    bool OutMoney() const { return m_outMoney; }
    void SetOutMoney(bool value);

    // --- behaviour -------------------------------------------------------------
    bool AutoCalcTotal() const { return m_store.autoCalcTotal(); }
    void SetAutoCalcTotal(bool value);
    bool FreshQtyOutMoney() const { return m_store.freshQtyOutMoney(); }
    void SetFreshQtyOutMoney(bool value) { m_store.setFreshQtyOutMoney(value); }
    bool ReadOnly() const { return m_store.readOnly(); }
    void SetReadOnly(bool value);
    bool ReadOnlySummary() const { return m_store.readOnlySummary(); }
    void SetReadOnlySummary(bool value);
    int AbstractMaxLength() const { return m_abstractMaxLength; }
    void SetAbstractMaxLength(int length);
    QString EditText() const;
    void SetEditText(const QString& text);

    // --- the store (rows 1..RowCount; setters throw VoucherRangeError outside) ---
    int RowCount() const { return m_store.rowCount(); }
    void SetRowCount(int count);
    int TopRow() const { return m_store.topRow(); }
    void SetTopRow(int row);
    QString Cells(int col, int row) const { return m_store.cells(col, row); }
    QString Cells_Abstract(int row) const { return m_store.cellsAbstract(row); }
    void SetCells_Abstract(int row, const QString& text);
    QString Cells_Subject(int row) const { return m_store.cellsSubject(row); }
    void SetCells_Subject(int row, const QString& text);
    QString Cells_SubjectCode(int row) const { return m_store.cellsSubjectCode(row); }
    void SetCells_SubjectCode(int row, const QString& text);
    QString Cells_Dept(int row) const { return m_store.cellsDept(row); }
    void SetCells_Dept(int row, const QString& text);
    double Cells_Debit(int row) const { return m_store.cellsDebit(row); }
    // False when the amount is refused (more than ten integer digits).
    bool SetCells_Debit(int row, double value);
    double Cells_Lend(int row) const { return m_store.cellsLend(row); }
    bool SetCells_Lend(int row, double value);
    double DebitTotal() { return m_store.DebitTotal(); }
    double LendTotal() { return m_store.LendTotal(); }
    void prcCalcTotal();
    void prcInsertRow(int row);
    void prcDeleteRow(int row);
    bool GetRowEditable(int row) const { return m_store.GetRowEditable(row); }
    void SetRowEditable(int row, bool editable);

    // Per-line values of the remarks band; writing refreshes the labels.
    double GetQty(int row) const { return m_store.GetQty(row); }
    void SetQty(int row, double value);
    double GetPrice(int row) const { return m_store.GetPrice(row); }
    void SetPrice(int row, double value);
    QString GetTicketNo(int row) const { return m_store.GetTicketNo(row); }
    void SetTicketNo(int row, const QString& text);
    QString GetTicketDate(int row) const { return m_store.GetTicketDate(row); }
    void SetTicketDate(int row, const QString& text);
    QString GetItem(int row) const { return m_store.GetItem(row); }
    void SetItem(int row, const QString& text);
    QString GetUnit(int row) const { return m_store.GetUnit(row); }
    void SetUnit(int row, const QString& text);
    QString GetPerson(int row) const { return m_store.GetPerson(row); }
    void SetPerson(int row, const QString& text);
    QString GetClient(int row) const { return m_store.GetClient(row); }
    void SetClient(int row, const QString& text);
    void SetYeWu(int row, const QString& text);
    QString GetDepartment(int row) const { return m_store.GetDepartment(row); }
    void SetDepartment(int row, const QString& text);
    QString GetRowBtypeCaption(int row) const { return m_store.GetRowBtypeCaption(row); }
    void SetRowBtypeCaption(int row, const QString& text);
    QString GetOutKind(int row) const { return m_store.GetOutKind(row); }
    void SetOutKind(int row, const QString& kind);
    double GetOutRate(int row) const { return m_store.GetOutRate(row); }
    void SetOutRate(int row, double rate);
    double GetOutMoneyValue(int row) const { return m_store.GetOutMoneyValue(row); }
    bool SetOutMoneyValue(int row, double value);

    // --- the current cell ------------------------------------------------------
    int Row() const { return m_store.row(); }
    void SetRow(int row);
    int Col() const { return m_store.col(); }
    void SetCol(int col);
    // The line check of the current visible line, with its warning.
    bool CheckCurrentRow();
    // "=" and the space swap on the current amount cell, when it may change.
    void AutoBalanceCurrent();
    void SwapDebitLendCurrent();

    // --- events -------------------------------------------------------------------
    std::function<void(TVtqBtnEdit* sender)> OnButtonClick;
    std::function<void(TVtqBtnEdit* sender)> OnButtonEditExit;
    // Enter in the editor (Sender = its inner edit) or in an amount cell; the
    // grid then leaves the move to the owner.
    std::function<void(QObject* sender)> OnEnterKeyDown;
    std::function<void(TNewAccountGrid2* sender, int row, int col)> OnSelectCells;
    std::function<void(TNewAccountGrid2* sender, Qt::MouseButton button, int row, int col)> OnMouseDownEventSelf;
    std::function<void(TNewAccountGrid2* sender, int row)> OnOutRateClick;
    // The nine remarks labels: item, department, person, partner, salesman,
    // quantity, price, bill number, bill date (Sender = the label).
    enum Remark { Item, Department, Person, Partner, Salesman, Quantity, Price, TicketNo, TicketDate, RemarkCount };
    std::array<std::function<void(QLabel* sender)>, RemarkCount> OnRemarkClick;

    // The two conflict warnings and the line check's warning; replaceable so
    // that the grid runs without a screen.
    std::function<void(const QString& text, const QString& caption)> ShowMessage;

    // --- the owned controls (visible lines 1..5) ---------------------------------
    TVtqVoucherEdit* debitCell(int line) const { return m_debit[std::size_t(line - 1)]; }
    TVtqVoucherEdit* lendCell(int line) const { return m_lend[std::size_t(line - 1)]; }
    TOutMoneyEdit* outMoneyCell(int line) const { return m_outCells[std::size_t(line - 1)]; }
    QWidget* abstractMemo(int line) const;
    QWidget* subjectMemo(int line) const;
    QString memoText(int line, int kind) const;
    TVtqVoucherEdit* debitTotalCell() const { return m_debitTotal; }
    TVtqVoucherEdit* lendTotalCell() const { return m_lendTotal; }
    TVtqBtnEdit* editor() const { return m_editor; }
    QScrollBar* scrollBar() const { return m_scroll; }
    QLabel* remarkLabel(Remark which) const { return m_remarks[std::size_t(which)]; }
    QWidget* debitColumn() const;
    QWidget* lendColumn() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void applyLayout();
    void centreCaptions();
    // Stores a caption text, shows it and centres the captions again; nothing when unchanged.
    void changeCaption(QString& stored, QLabel* label, const QString& text);
    void followStoreInEditor(int row);
    void applyLabelOptions();
    void refreshRemarks();
    void syncView();
    void showLine(int line);
    void updateReadOnlyState();
    void showTotals();
    void syncScroll();

    // The current cell and the editor.
    void showCurrentCell();
    void showEditor(int line, int kind);
    void leaveEditor();
    void selectMemo(int line, int kind);
    void selectAmount(int line, int kind);
    void selectOutCell(int line);
    void afterSelection(int oldRow, int oldCol);
    void runMove(const std::function<bool()>& move);
    void moveNext();
    void moveUp();
    void moveDown();
    void onScroll(int position);

    // The amount rules.
    void amountChanging(TVtqVoucherEdit* cell, int line, int col, double value, bool& canChange);
    void outMoneyChanging(int line, double value, bool& canChange);
    void amountKey(TVtqVoucherEdit* cell, int line, int col, int key, bool& handled);
    void balance(int line, int col);
    void swap(int line, int col);
    bool lineMayChange(int row) const;
    void warn(const QString& text);

    voucher::VoucherStore m_store;
    voucher::VoucherLayout m_layout;

    std::array<VoucherLineMemo*, kLines> m_abstractMemos{};
    std::array<VoucherLineMemo*, kLines> m_subjectMemos{};
    std::array<TVtqVoucherEdit*, kLines> m_debit{};
    std::array<TVtqVoucherEdit*, kLines> m_lend{};
    std::array<TOutMoneyEdit*, kLines> m_outCells{};
    std::array<VoucherShape*, kLines> m_abstractBacks{};
    std::array<VoucherShape*, kLines> m_subjectBacks{};
    VoucherShape* m_debitBack = nullptr;
    VoucherShape* m_lendBack = nullptr;
    VoucherShape* m_abstractHead = nullptr;
    VoucherShape* m_subjectHead = nullptr;
    VoucherShape* m_currencyHead = nullptr;
    VoucherShape* m_totalLeft = nullptr;
    TVtqVoucherEdit* m_debitTotal = nullptr;
    TVtqVoucherEdit* m_lendTotal = nullptr;
    TVtqVCHHeader* m_debitRuler = nullptr;
    TVtqVCHHeader* m_lendRuler = nullptr;
    QLabel* m_debitCaption = nullptr;
    QLabel* m_lendCaption = nullptr;
    QLabel* m_currencyCaption = nullptr;
    QLabel* m_abstractCaption = nullptr;
    QLabel* m_subjectCaption = nullptr;
    QLabel* m_totalCaption = nullptr;
    std::array<QLabel*, RemarkCount> m_remarks{};
    TVtqBtnEdit* m_editor = nullptr;
    QWidget* m_scrollPanel = nullptr;
    QScrollBar* m_scroll = nullptr;

    // The memo the editor covers (line, kind); line 0: none, which means the
    // first abstract memo.
    int m_coveredLine = 0;
    int m_coveredKind = 1;
    bool m_editorShown = false;
    // Clear while the grid writes into its own cells, so that their change
    // events do not write back into the store.
    bool m_ready = true;
    bool m_syncingScroll = false;
    bool m_selecting = false;
    bool m_hidingEditor = false;
    QString m_editorGivenText; // what the in-place editor was given to show

    QColor m_borderColor = Qt::black;
    QColor m_bkColor = Qt::white;
    QColor m_labelColor = Qt::blue;
    int m_defaultRowHeight = voucher::VoucherLayout::kRowHeight;
    int m_abstractWidth = 113;
    int m_subjectWidth = 241;
    int m_moneyWidth = 110;
    int m_abstractMaxLength = 0;
    bool m_newFormat = false;
    bool m_needQty = false;
    bool m_needTicket = false;
    bool m_outMoney = false;
    QString m_totalText;
    QString m_subjectText;
    QString m_abstractText;
    QString m_debitText;
    QString m_lendText;
    QString m_labelBtypeCaption;
};

} // namespace ledra::controls
