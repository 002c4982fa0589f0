#pragma once

#include "session/ClientDataSet.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/BillRecords.h"
#include "modules/bills/BillState.h"

#include <QtCore/QDate>

#include <array>
#include <functional>

namespace ledra::client {
class TdmClient;
}
namespace ledra::billgrid {
class GeneralWGridModel;
}

namespace ledra::bills {

// The bill window without its widgets: one bill type's layout applied to the
// two grid models and the header values, the bill's state and commands, a
// new bill with its number, and a stored bill loaded and moved through.
class BillDocument {
public:
    BillDocument(client::TdmClient& dm, int billstyle, bool isOrder, billgrid::GeneralWGridModel& mainGrid,
                 billgrid::GeneralWGridModel& otherGrid);

    // Loads and applies the type's layout: 1, or LoadBillStyle's -1 / -2
    // (the window then says so and closes).
    int setUp();
    bool layoutLoaded() const { return m_layoutLoaded; }
    // A custom bill type's header settings (read at set-up; empty for the others).
    const TCustomBill& customBill() const { return m_customBill; }
    const TBills& layout() const { return m_layout; }
    const BillFormLayout& formLayout() const { return m_form; }

    int billstyle() const { return m_billstyle; }
    bool isOrder() const { return m_isOrder; }
    // An order's window whose bill is stored as a draft (sd_lead: a draft,
    // or waiting in the audit flow) until it is stored as an order.
    void setHoldsOrderDraft(bool on) { m_holdsOrderDraft = on; }
    // Whether the bill shown is a stored order (sd_leadorder).
    bool holdsStoredOrder() const { return m_isOrder && !m_holdsOrderDraft; }
    int dcode() const { return m_dcode; }
    void setDcode(int dcode) { m_dcode = dcode; }

    BillStateMachine& state() { return m_state; }
    const BillStateMachine& state() const { return m_state; }
    // Sets the status; the red display and the mark follow (onStatusEffects).
    void setBillStatus(BillStatus status);
    // `allocationPending`: a posted bill's settlement is being entered again (重新结算).
    BillCommands commands(bool allocationPending = false) const;
    // Whether the operator audits a level of the shown bill (the window
    // reads it from the audit engine when a bill in the flow is shown).
    void setOperatorAudits(bool audits) { m_operatorAudits = audits; }
    // 结算税率 of a delivery settlement (24), as typed (percent).
    const QString& settlementTaxRate() const { return m_settlementTaxRate; }
    void setSettlementTaxRate(const QString& rate) { m_settlementTaxRate = rate; }
    // 应收结算金额 of a delivery settlement (24): the customer's receivable
    // used to settle, as typed; it counts in the amount to allocate.
    const QString& settledReceivable() const { return m_settledReceivable; }
    void setSettledReceivable(const QString& amount) { m_settledReceivable = amount; }
    // 当前应收款 of a delivery settlement's customer, as read when his
    // shipments or the stored settlement were listed (4-decimal text).
    const QString& currentReceivable() const { return m_currentReceivable; }
    void setCurrentReceivable(const QString& amount) { m_currentReceivable = amount; }
    // The receipt type (收款类型) of a receipt or payment: the header's
    // choice, type 1 (settled against the open bills) when none is chosen;
    // 0 for other bill types.
    int receiptType() const;
    std::function<void(const BillStateMachine::Effects&)> onStatusEffects;

    // A new empty bill: the header emptied with today's log-in date, the
    // grids cleared to their row count, numbered when option 13 is on.
    bool startNew();
    // A new number for the bill when option 13 is on (AssignBillNumber):
    // made from the bill date and the time of day; with option 48 a number
    // already taken moves the counter on once.
    void assignBillNumber();
    // The bill date box entered (dtpBillDateEnter): its text is remembered.
    void billDateEntered() { m_enteredBillDate = headValue(hfBillDate).trimmed(); }
    // The box left (dtpBillDateExit): a new or draft bill whose date text
    // changed takes a new number; true when it did.
    bool billDateLeft();
    // A day chosen from the calendar (dtpBillDateCloseUp): the bill's date,
    // and always a new number.
    void billDatePicked(const QDate& day);
    // The stored bill `dcode` on screen; 0, or the negative code of the
    // refusal (-6052 gone) after which the form is an empty new bill.
    int showBill(int dcode);
    // 首张, 上张, 下张, 末张: the bill found (0 when it stays where it is).
    int goFirst() { return moveTo(0); }
    int goPrev() { return moveTo(1); }
    int goNext() { return moveTo(2); }
    int goLast() { return moveTo(3); }

    // ---- the header ------------------------------------------------------------
    // The value of a header field (an id for the fields of a base kind, else
    // its text) and what it shows (the record's name for an id).
    QString headValue(int field) const { return m_headValue.at(size_t(field)); }
    QString headText(int field) const { return m_headText.at(size_t(field)); }
    void setHeadValue(int field, const QString& value, const QString& text = {});
    // The record number of the business type (业务类型) picked or stored
    // (the bill keeps it in zdy2; its account in IF_DJSH).
    int operatingTypeRec() const { return m_operatingTypeRec; }
    void setOperatingTypeRec(int rec) { m_operatingTypeRec = rec; }
    // ShowOperatingTypeText: without a business type its record number is
    // 0; for the types that show one, its text is the memo (Xb_OType.wh_mc)
    // of the bill type and record number (kept when there is none). A read
    // that fails is told ("提取[%s]的%s失败。") and changes nothing.
    void showOperatingTypeText();
    QString billNumber() const { return headValue(hfNumber); }
    QString makerId() const { return m_makerId; }
    QString makerName() const { return m_makerName; }
    bool rowsTaken() const { return m_rowsTaken; }
    bool returnFromSource() const { return m_returnFromSource; }
    // Set after rows were taken from another bill (选单).
    void setReturnFromSource(bool taken) { m_returnFromSource = taken; }
    // The stored bill was saved with 指定成本 ticked (read only when the box is shown).
    bool costSpecified() const { return m_costSpecified; }
    int sourceDcode() const { return m_sourceDcode; }
    int sourceBillstyle() const { return m_sourceBillstyle; }
    // The bill this one was made from (选单).
    void setSource(int dcode, int billstyle)
    {
        m_sourceDcode = dcode;
        m_sourceBillstyle = billstyle;
    }
    int attachCount() const { return m_attach; }
    // The basis a fee allocation bill (160, 165) spreads its fees by, kept
    // in its header: 0 by amount, 1 by quantity.
    int feeBasis() const { return m_feeBasis; }
    void setFeeBasis(int basis) { m_feeBasis = basis; }
    const QString& serialText1() const { return m_serialText1; }
    const QString& serialText2() const { return m_serialText2; }
    int mainRowCount() const { return m_mainRows; }
    int otherRowCount() const { return m_otherRows; }
    // The lines of the four side grids (serials and batches of both grids):
    // col 1 quantity, 2 batch, 3 production date, 4 goods, 5 warehouse,
    // 6 partner, 7 serial number.
    using SideLine = std::array<QString, 8>;
    const QList<SideLine>& serials(bool other) const { return other ? m_otherSerials : m_mainSerials; }
    const QList<SideLine>& batches(bool other) const { return other ? m_otherBatches : m_mainBatches; }
    // The same lines for the batch and serial entry of a row to rewrite.
    QList<SideLine>& sideLines(bool other, bool serial)
    {
        return serial ? (other ? m_otherSerials : m_mainSerials) : (other ? m_otherBatches : m_mainBatches);
    }
    billgrid::GeneralWGridModel& grid(bool other) { return other ? m_other : m_main; }
    const billgrid::GeneralWGridModel& grid(bool other) const { return other ? m_other : m_main; }
    client::TdmClient& dataModule() { return m_dm; }

    // The text of a layout column in a grid row (the fixed kinds of the fixed
    // columns, else its caption's); the default when blank.
    QString columnValueText(bool other, int row, int columnNo, const QString& defaultText = {}) const;

    // The records of the bill as loaded (header and the stored rows in
    // their order, numbers in base units), as PostBill hands them to the
    // save calls.
    void buildRecords(TBillTitleData& title, TBillDetailDatas& details) const;
    // The header record of the bill on screen (FillBillTitle).
    void fillTitle(TBillTitleData& title) const;

    // The two grids, for the row builders of the save.
    billgrid::GeneralWGridModel& mainGrid() const { return m_main; }
    billgrid::GeneralWGridModel& otherGrid() const { return m_other; }
    // Right n of the bill type's function (granted when not configured).
    bool hasBillRight(int n) const;

    // The field of each layout column in a row set (-1: none): enabled
    // columns with a field name the rows have.
    static std::vector<int> layoutFields(const TBillColumns& columns, const client::ClientDataSet& rows);
    // Record `record` of the rows into grid row `row` by the layout columns:
    // integers in the integer columns, the numeric columns at 6 decimals
    // (signed when keepSign, else their absolute value), text elsewhere;
    // column 130 and the columns skip() names are left.
    static void writeLayoutRow(billgrid::GeneralWGridModel& grid, const TBillColumns& columns, const client::ClientDataSet& rows,
                               qsizetype record, int row, const std::vector<int>& fieldOf, bool keepSign,
                               const std::function<bool(int)>& skip = {});

    // The summary the bill is stored with (GetSummaryText): the typed one;
    // when that is blank and option 6 is on, the default one.
    QString summaryText() const;
    // The type's summary template (message zyno) with the header's names,
    // the first goods and account of the rows, the total and the receipt
    // type put in for its markers; a bill made from an order starts with
    // "订单号:【number】" (BuildDefaultSummary).
    QString defaultSummary() const;

    // The bill total of the main grid (价税合计 when column 38 is shown, else 折后金额).
    double billTotal() const;

private:
    int moveTo(int mode);
    void clearBill();
    void readHeader(const client::ClientDataSet& head, int& draft, bool& red, bool& redCancelled, bool& orderDone);
    void readRows(const client::ClientDataSet& rows, int draft);
    void readSerials(const client::ClientDataSet& serial, bool red);
    QString nameOf(int field, const QString& id) const;
    // Layout column `columnNo` of the first main row whose kind is filled.
    QString firstRowText(int filledKind, int columnNo) const;

    client::TdmClient& m_dm;
    int m_billstyle;
    bool m_isOrder;
    bool m_holdsOrderDraft = false;
    billgrid::GeneralWGridModel& m_main;
    billgrid::GeneralWGridModel& m_other;
    TBills m_layout;
    BillFormLayout m_form;
    bool m_layoutLoaded = false;
    TCustomBill m_customBill;
    BillStateMachine m_state;
    int m_dcode = 0;
    std::array<QString, kBillTitleCount> m_headValue;
    std::array<QString, kBillTitleCount> m_headText;
    QString m_makerId, m_makerName;
    QString m_enteredBillDate;
    int m_sourceDcode = 0, m_sourceBillstyle = 0, m_attach = 0, m_feeBasis = 0;
    bool m_rowsTaken = false, m_returnFromSource = false, m_costSpecified = false;
    bool m_operatorAudits = false;
    QString m_settlementTaxRate;
    QString m_settledReceivable, m_currentReceivable;
    int m_operatingTypeRec = 0;
    QString m_serialText1, m_serialText2;
    int m_mainRows = 0, m_otherRows = 0;
    QList<SideLine> m_mainSerials, m_otherSerials, m_mainBatches, m_otherBatches;
    client::ClientDataSet m_cdsTitle{QStringLiteral("cdsTitle")};
    client::ClientDataSet m_cdsDetail{QStringLiteral("cdsDetail")};
    client::ClientDataSet m_cdsSerial{QStringLiteral("cdsSerial")};
};

using SideLines = QList<BillDocument::SideLine>;

} // namespace ledra::bills
