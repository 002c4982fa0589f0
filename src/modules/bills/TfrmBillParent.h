#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/bills/BillActions.h"
#include "modules/bills/BillDocument.h"
#include "modules/bills/BillRowFill.h"

#include <QtCore/QPointer>

#include <array>
#include <memory>

class QAction;
class QBoxLayout;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ledra::billgrid {
class TGeneralWGrid;
}
namespace ledra::controls {
class TLabelBtnEdit;
}

namespace ledra::bills {

// The one bill window of every bill type: the header fields, the main grid
// and the second grid laid out by the type's layout, over a BillDocument
// that holds the bill and its states.
class TfrmBillParent : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    // A window for a bill type (bill name: the type's name) or for a stored
    // bill (`name` given by the entry routine).
    TfrmBillParent(client::TdmClient& dm, int billstyle, bool isOrder, const QString& name, int dcode, QWidget* parent = nullptr);
    ~TfrmBillParent() override;

    // Loads and applies the layout; false after the message of a missing
    // layout (the caller closes the window then).
    bool FormCreate();
    bool CreatedOk() const { return m_createdOk; }

    // A new empty bill; false when it cannot start.
    bool StartNewBill();
    // The bill of dcode() on screen; false after the message of a refusal.
    bool ShowBill();
    void GoFirstBill() { move(&BillDocument::goFirst); }
    void GoPrevBill() { move(&BillDocument::goPrev); }
    void GoNextBill() { move(&BillDocument::goNext); }
    void GoLastBill() { move(&BillDocument::goLast); }

    BillDocument& document() { return *m_doc; }
    // Saving, drafts, change, reversal, delete and the question on leaving.
    BillActions& actions() { return *m_actions; }
    bool SaveCurrentBill() { return runAction(&BillActions::SaveCurrentBill); }
    bool StoreAsDraft();
    bool BeginModify() { return runAction(&BillActions::BeginModify); }
    bool RedReverse() { return runAction(&BillActions::RedReverse); }
    bool DeleteCurrentBill() { return runAction(&BillActions::DeleteCurrentBill); }
    // 转单: the bill on screen again in a window of its own.
    bool ReopenBill();
    // 审核 ('D') / 消审 ('U') of the bill waiting in the business flow at the
    // operator's level; the engine's answer, -1 refused.
    int AuditBill(QChar action);
    // 调阅凭证: the voucher made from the bill (a changed bill is saved
    // first where option 97 allows it).
    void ViewVoucher();
    // The button of 单据编号: a new number unless the bill is changed.
    void NumberButtonClick();
    // 删除一行: the current row of the grid that has the focus (the main
    // grid unless the second one has it).
    bool DeleteCurrentRow();
    // 终止执行 of an order.
    bool ForceCloseOrder();
    // 选单: the condition box, the source-bill picker, then the chosen
    // bill's rows into this bill; true when rows were taken.
    // 选单 of 162, 163 (the ticked production or outsourcing tasks) and 166,
    // 168 (the material list of a task) through the task picker.
    bool PickProductionTask();
    bool LoadFromOther();
    // 调用模板 (16): the template picker, then the chosen template's rows
    // into both grids; true when a template was chosen.
    bool LoadProductionTemplate();
    // 估价冲回转采购: the purchase made of the estimate opens in a window of
    // its own and this one closes; the purchase's code, 0 when not turned.
    int TurnEstimateToPurchase();
    // The bill to the print layer with the template `name` (empty: the
    // window's title): 'P' print (into pdfFile when one is given), 'V'
    // preview, 'G' the template designer; any other letter only builds the
    // print data. 打印, 打印预览 and 打印设置 run it with the type's name
    // after their checks (PrintCommand).
    bool PrintBill(const QString& name, QChar mode, const QString& pdfFile = {});
    bool PrintCommand(QChar mode, const QString& pdfFile = {});
    // 单据查找: the dates asked, then the stored bills of the type of the
    // header's partner, employee and warehouse in the source-bill picker;
    // the chosen one is shown in this window (its code; 0 when none was).
    int OpenBillFinder();
    // The commands of 功能 that open another window: 批号 and 序列号 of the
    // current row, and the record of the bill's 单位, 经手人, 部门, 仓库 or
    // the row's 商品.
    bool EditRowBatches();
    bool EditRowSerials();
    enum class RecordView { Partner, Employee, Department, Warehouse, Goods };
    void ViewRecord(RecordView which);
    // 科目详情: the account postings of the stored bill (the vouchers area's
    // window); a bill not stored yet has none, so nothing opens. True when
    // the window was asked for.
    bool ViewBillPostings();
    // 自动分配: the amount received or paid (the adjustment's total) over
    // the listed open bills.
    void AutoAllocate();
    // 收款类型 of receipts and payments (4, 66): the types of the bill type
    // into the box (false when it has none), the item of a type number
    // chosen, the chosen number (0 without a choice), and the window set up
    // for the chosen type: its default account (fixed for the advance
    // types), the partner's open bills listed again when `reload` (types
    // that settle) or the second grid cleared and locked (types that do not).
    bool LoadDetailTypes();
    void SelectDetailTypeItem(int detailNo);
    int GetDetailType() const;
    void ApplyDetailType(bool reload);
    // 重新结算 of a posted receipt, payment or adjustment: its stored
    // settlement cleared and the partner's open bills listed to allocate
    // again; 保存结算 checks and stores that allocation and shows the bill
    // again. True when done.
    bool ReSettle();
    bool SaveSettle();
    // A settlement entered again (重新结算) and not stored yet.
    bool AllocationPending = false;
    // 复制 / 剪切 / 粘贴 on the text field of this window that had the focus
    // last (cut and paste only where it may be typed into); false when
    // there is none.
    enum class TextEdit { Copy, Cut, Paste };
    bool EditCommand(TextEdit which);
    int billstyle() const { return m_doc->billstyle(); }
    int dcode() const { return m_doc->dcode(); }
    BillStatus billStatus() const { return m_doc->state().billStatus(); }
    EditMode editMode() const { return m_doc->state().editMode(); }
    bool OpenFlag = false; // kept from OpenBill; the window does not act on it

    // Shows the commands as the states allow.
    void RefreshCommands();

    // The header field of a number (caption and edit), nullptr for 19 and 20.
    QWidget* headField(int field) const { return m_fields.at(size_t(field)).box; }
    QLabel* headCaption(int field) const { return m_fields.at(size_t(field)).caption; }
    QLineEdit* headEdit(int field) const { return m_fields.at(size_t(field)).edit; }
    // The button edit of a header field that names a base record, else nullptr.
    controls::TLabelBtnEdit* headPicker(int field) const { return m_fields.at(size_t(field)).picker; }
    // The value shown by a footer label (合计数量 and the totals).
    QString footerText(int field) const;

    // Picking, double clicks, edit rules and totals of the rows.
    BillRowFill& rowFill() { return *m_rowFill; }
    // The checks before saving (the save, the draft and the post call it);
    // true: the save may go on.
    bool CheckBillBeforeSave(int a, int b);
    // Runs the header field's picker as its button does (the typed text
    // searches first).
    void PickHeaderField(int field);
    // The header lock of edit mode 3: the pick buttons, the edits, typing
    // into the pickers, the receipt type, 指定成本 and the grids.
    void SetReadOnlyMode(bool readOnly);
    bool HeaderEditable() const { return m_headerEditable; }
    // 指定成本 of an other issue (141): ticked, prices may be typed.
    QCheckBox* cbSetCost = nullptr;
    QLabel* lblMark = nullptr;
    QLabel* lblBillState = nullptr; // in the status bar: 草稿, 过账单据, 等待审核

    billgrid::TGeneralWGrid* MainGrid = nullptr;
    billgrid::TGeneralWGrid* OtherGrid = nullptr;
    QGroupBox* grpOther = nullptr;
    // The fee allocation of 160 and 165 (above the goods grid): the basis
    // (按金额比例 / 按数量比例) and the button that spreads the fees.
    QWidget* pnlFeeAllot = nullptr;
    QRadioButton* rdoTotalScale = nullptr;
    QRadioButton* rdoQtyScale = nullptr;
    QPushButton* btnFeeAllot = nullptr;
    // The receivable part of a delivery settlement (24), above its list of
    // delivery bills: 当前应收款, the hidden 用应收款结算 with 应收结算金额,
    // and 结算税率.
    QWidget* btypear = nullptr;
    QLabel* btypear2 = nullptr;
    QWidget* pnlBtypeCheck = nullptr;
    QCheckBox* btypecheck = nullptr;
    QLineEdit* btypeedit = nullptr;
    QWidget* pnlTax = nullptr;
    QLineEdit* edittax = nullptr;
    // Leaving 应收结算金额: 合计 and 可分配金额 with the receivable used.
    void btypeeditExit();
    void btnFeeAllotClick();
    // Either radio button: the basis changed, what was allocated is cleared.
    void rdoTotalScaleClick();
    QAction* acNew = nullptr;
    QAction* acFirst = nullptr;
    QAction* acPrev = nullptr;
    QAction* acNext = nullptr;
    QAction* acLast = nullptr;
    QAction* acCancel = nullptr;
    QAction* acClose = nullptr;
    QAction* acSave = nullptr;
    QAction* acSaveAs = nullptr;
    QAction* acModify = nullptr;
    QAction* acRed = nullptr;
    QAction* acDelete = nullptr;
    QAction* acTransferBill = nullptr;
    QAction* acAuditing = nullptr;   // 审  核
    QAction* acUnAuditing = nullptr; // 消审
    QAction* acViewVoucher = nullptr;
    QAction* acNumber = nullptr; // the button of 单据编号
    QAction* acDeleteRow = nullptr;
    QAction* acForceClose = nullptr;
    QAction* acESTurn = nullptr;
    QAction* acRPProcess = nullptr; // 收款过程 / 付款过程
    QAction* acPrint = nullptr;
    QAction* acPreview = nullptr;
    QAction* acPrinterSetup = nullptr;
    QAction* acLoadBill = nullptr;
    QAction* acBlockNo = nullptr;
    QAction* acSerialNo = nullptr;
    QAction* acBType = nullptr;
    QAction* acEType = nullptr;
    QAction* acDType = nullptr;
    QAction* acKType = nullptr;
    QAction* acPType = nullptr;
    QAction* acBillStat = nullptr;      // 单据统计
    QAction* acAccountDetail = nullptr; // 科目详情
    QAction* acAutoAllocate = nullptr;  // 自动分配
    QAction* acReSettle = nullptr;      // 重新结算
    QAction* acSaveSettle = nullptr;    // 保存结算
    QComboBox* cbxDetailType = nullptr; // 收款类型
    QAction* acLoadFromOther = nullptr; // 选单
    QAction* acLoadTemplate = nullptr;  // 调用模板
    QAction* acCopy = nullptr;          // 复制, 剪切, 粘贴 (编辑)
    QAction* acCut = nullptr;
    QAction* acPaste = nullptr;
    QAction* acCalculator = nullptr; // 计算器, 日历, 帮助 (工具)
    QAction* acCalendar = nullptr;
    QAction* acHelp = nullptr;
    // The bill date's calendar: its button and the popup it opens.
    QToolButton* btnBillDate = nullptr;
    QCalendarWidget* calBillDate = nullptr;

protected:
    // The bill date box entered and left (a changed date renumbers a new bill).
    bool eventFilter(QObject* watched, QEvent* event) override;
    // FormCloseQuery: a changed bill is saved, kept as draft or dropped first.
    void closeEvent(QCloseEvent* e) override;
    // Esc leaves the bill as closing the window does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Field {
        QWidget* box = nullptr;
        QLabel* caption = nullptr;
        QLineEdit* edit = nullptr;
        QLabel* value = nullptr;                   // the footer's total labels
        controls::TLabelBtnEdit* picker = nullptr; // fields of a base kind
    };
    void buildControls();
    void buildSetCostBox(Field& f);
    void buildBillDateCalendar(Field& f, QHBoxLayout* row);
    void pickCommonAbstract();
    void buildFeeAllotPanel(QBoxLayout* into);
    void refreshFeeAllotPanel(const BillCommands& k);
    void buildSettlementTaxPanel(QBoxLayout* into);
    void refreshSettlementTaxPanel(const BillCommands& k);
    void showReceivablePart(); // 当前应收款 and 应收结算金额 of the shown bill
    bool loadFeeAllocationGoods();
    // After 选单 copied a bill: its gifts, what follows an order's other
    // partner or store, the totals, and the focus on the partner (its price
    // level read again), else the second store, the employee or the department.
    void afterRowsTaken(int sourceType, const QString& partnerBefore, const QString& storeBefore, bool linesTaken);
    qsizetype sideLineCount() const; // the batch and serial lines of both grids
    void applyHeadLayout();
    // The header fields into their places by bill type (placeHeaderFields).
    void placeHeader();
    QGridLayout* m_headerGrid = nullptr;
    QHBoxLayout* m_footerRow = nullptr;
    void showHeader();
    void showTotals();
    // The exit handling of the footer's typed amounts: 抹零 shows 实收金额
    // anew, 实收金额 gives the oddment, 金额 of a receipt or payment the
    // assignable amount; 结算税率 does nothing. Run when the field is left
    // and when a save starts while it has the focus, so that what was
    // typed counts in the save.
    void bindFooterExits();
    void leaveFooterAmount(int field);
    void leaveFocusedAmount();
    void applyEffects(const BillStateMachine::Effects& e);
    void cancel();
    void move(int (BillDocument::*step)());
    void showRefusal(int code);
    void buildSaveActions();
    void buildAuditCommands();
    void refreshAuditCommands(const BillCommands& k);
    void buildLeaveCommands();
    void buildRowAndOrderCommands();
    void refreshRowAndOrderCommands(const BillCommands& k);
    void buildPrintCommands();
    void buildLoadFromOtherCommand();
    void refreshLoadFromOtherCommand(const BillCommands& k);
    void buildLoadTemplateCommand();
    void refreshLoadTemplateCommand(const BillCommands& k);
    QString m_templateText; // the description of the template last called
    void refreshPrintCommands(const BillCommands& k);
    void buildViewCommands();
    void buildEditAndToolCommands();
    void applyButtonTypes();
    QPointer<QLineEdit> m_lastTextField; // the field 复制 / 剪切 / 粘贴 act on
    // The allocation of a receipt, payment or adjustment: 自动分配 and its
    // storing after the post.
    void bindSettlement();
    void buildDetailTypeBox(Field& f);
    void refreshSettlementCommands(const BillCommands& k);
    // The header and commands after the receipt type was chosen in the box.
    void detailTypeChosen();
    void refreshViewCommands(const BillCommands& k);
    // The grid that last had the focus is the second one.
    bool otherGridLast() const;
    bool editRowTracking(bool (BillTracking::*enter)(bool other, int row));
    void refreshSaveCommands(const BillCommands& k);
    static void keepPlace(QAction* action, const BillCommand& command);
    bool runAction(bool (BillActions::*operation)());
    void completeEdits();
    bool startNewBillSteps();

    void bindRows();
    void afterShown();

    std::unique_ptr<BillDocument> m_doc;
    std::unique_ptr<BillActions> m_actions;
    std::unique_ptr<BillRowFill> m_rowFill;
    QString m_billName;
    std::array<Field, kBillTitleCount> m_fields;
    int m_custom1Rec = 0; // the record number of the item last picked into custom field 1
    bool m_createdOk = false;
    bool m_showing = false;
    bool m_headerEditable = true;
    bool m_otherGridLast = false;
};

// The words the window's status bar shows for the state of its bill.
QString billStateText(BillStatus status, bool isOrder);

// The entry routines: a stored bill in a new window (nullptr after the
// message of a missing bill or a refused right), a new bill of a type, and
// posting a stored bill without leaving it for editing (false: not posted).
TfrmBillParent* OpenBill(client::TdmClient& dm, int dcode, bool isOrder, bool flag);
TfrmBillParent* NewBill(client::TdmClient& dm, int billstyle);
bool PostBill(client::TdmClient& dm, QChar mode, int billstyle, int dcode);

} // namespace ledra::bills
