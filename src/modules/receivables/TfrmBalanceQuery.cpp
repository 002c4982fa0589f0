/*
 * Lists bills with what has been returned, settled and left open on each, and on request the steps
 * that led there. RunQuery loads the bills into cdsGetRecordSet; ShowRows filters that set, adds
 * the process rows under each bill and paints the grid, and the check boxes and radio buttons call
 * it again without reloading the bills. The grid mirrors m_rows position by position, and
 * OpenCurrent depends on this to find the bill behind the current row.
 */
#include "modules/receivables/TfrmBalanceQuery.h"

#include "common/format/NumberFormat.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

// The column of the amount due is not among these because it depends on the side; ShowRows picks
// it.
constexpr int kName = 171, kNumber = 99, kPartner = 27, kEmployee = 49, kDate = 83, kSummary = 91, kReturned = 418, kSettled = 419,
              kBalance = 420, kId = 97, kType = 98;

// The side decides the btCMode preset, the captions and the due column. The partner slots start at
// "00000" until the condition dialog sets them.
forms::QueryDescription settlementDescription(client::TdmClient& dm, bool customers)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmBalanceQuery");
    d.functionCaption = customers ? QStringLiteral("应收按单结算查询") : QStringLiteral("应付按单结算查询");
    d.title = d.functionCaption;
    d.procedure = QStringLiteral("Suc_BB_Adjscx");
    d.presets = {{btCType, QStringLiteral("00000")},
                 {btStype, QStringLiteral("00000")},
                 {btBtype, QStringLiteral("00000")},
                 {btCMode, customers ? QStringLiteral("1") : QStringLiteral("0")},
                 {btOperator, dm.login().LoginOperatorId}};
    const QString due = customers ? QStringLiteral("应收金额") : QStringLiteral("应付金额");
    d.columns.totals = false;
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("字符串;") + dm.GetLibString(1478),
                       QStringLiteral("单据编号;") + dm.GetLibString(1479),
                       QStringLiteral("单位全名;往来单位"),
                       QStringLiteral("职员全名;经办人"),
                       QStringLiteral("日期;") + dm.GetLibString(1463),
                       QStringLiteral("摘要;") + dm.GetLibString(1713),
                       due + u';' + due,
                       customers ? QStringLiteral("金额1;销售退回") : QStringLiteral("金额1;进货退回"),
                       customers ? QStringLiteral("金额2;已收金额") : QStringLiteral("金额2;已付金额"),
                       QStringLiteral("金额3;") + dm.GetLibString(1759)};
    return d;
}

// Keeps an absent amount apart from zero: no value gives an empty cell, while 0 is formatted like
// other amounts.
QString amount(const std::optional<double>& v)
{
    return v ? RoundTo4Str(*v) : QString();
}

} // namespace

// As in the description, a side other than 'C' is taken as 'S'. Neither radio button is checked at
// the start, so the first view shows bills without their process.
TfrmBalanceQuery::TfrmBalanceQuery(client::TdmClient& dm, QChar side, QWidget* parent)
    : TfrmQueryWindow(dm, settlementDescription(dm, side == u'C'), parent)
    , m_dm(dm)
    , m_side(side == u'C' ? u'C' : u'S')
{
    // The built-in caption stands in when the string library has no text for this number.
    chkDisplayNoOver = new QCheckBox(dm.GetLibString(1898).isEmpty() ? QStringLiteral("只显示未完成的单据") : dm.GetLibString(1898),
                                     ToolBar);
    chkDisplayInit = new QCheckBox(dm.GetLibString(1897).isEmpty() ? QStringLiteral("显示起初的数据") : dm.GetLibString(1897), ToolBar);
    GRBtnMoney = new QRadioButton(customers() ? QStringLiteral("显示收款过程") : QStringLiteral("显示付款过程"), ToolBar);
    GRBtnPtype = new QRadioButton(QStringLiteral("显示退货过程"), ToolBar);
    for (QWidget* w : {static_cast<QWidget*>(chkDisplayNoOver), static_cast<QWidget*>(chkDisplayInit), static_cast<QWidget*>(GRBtnMoney),
                       static_cast<QWidget*>(GRBtnPtype)})
        ToolBar->addWidget(w);
    // Switching from one radio button to the other toggles both, so ShowRows runs for the one
    // going off as well as for the one coming on.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(chkDisplayNoOver), static_cast<QAbstractButton*>(chkDisplayInit),
                               static_cast<QAbstractButton*>(GRBtnMoney), static_cast<QAbstractButton*>(GRBtnPtype)})
        connect(b, &QAbstractButton::toggled, this, [this](bool) { ShowRows(); });
    AddCommand(QStringLiteral("btnlook"), QStringLiteral("查看"), gbtView, [this] { OpenCurrent(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

// A negative code ends the call before ShowRows, leaving the rows shown before and handing the
// code to the caller.
int TfrmBalanceQuery::RunQuery()
{
    // The partner picked goes to the query as the partner slot.
    Conditions.set(btBtype, Conditions.value(customers() ? btCType : btStype));
    const int code = OpenQuery();
    if (code < 0)
        return code;
    ShowRows();
    InitControls();
    return code;
}

// Rebuilds m_rows from scratch, so it can be called as often as a button changes. The process rows
// are fetched anew each time and use the dates now in Conditions.
void TfrmBalanceQuery::ShowRows()
{
    // The buttons can be toggled before the first query has opened the set; there is nothing to
    // show then.
    if (!cdsGetRecordSet.active())
        return;
    const QList<SettlementRow> bills = billRows(cdsGetRecordSet.data(),
                                                SettlementFilter{chkDisplayInit->isChecked(), chkDisplayNoOver->isChecked()});
    // 1 asks for the payments, 2 for the returns and 0 for neither. The same number goes to the
    // detail procedure and to processRows, so both must agree on its meaning.
    const int process = GRBtnMoney->isChecked() ? 1 : GRBtnPtype->isChecked() ? 2 : 0;
    m_rows.clear();
    for (const SettlementRow& r : bills) {
        m_rows.append(r);
        // Only real bills have a process; rows of other kinds are copied without asking the
        // server.
        if (process == 0 || r.kind != SettlementRow::Bill)
            continue;
        client::ClientDataSet detail;
        // This is one server call for each bill shown: 200 bills left by the filter mean 200
        // calls. Filtering first keeps that number down.
        m_dm.OpenProcData(QStringLiteral("Suc_BB_AdjscxDetail"),
                          {QStringLiteral("@dCode"), QStringLiteral("@lMode"), QStringLiteral("@cMode"), QStringLiteral("@szBeginDate"),
                           QStringLiteral("@szEndDate")},
                          {r.id, process, QString(m_side), Conditions.text(btDateBegin), Conditions.text(btDateEnd)}, detail);
        m_rows.append(processRows(detail.data(), process, customers()));
    }
    GeneralGridModel& grid = GrdMain->Model();
    grid.ApplyFieldList();
    grid.ClearData();
    grid.SetDataRowCount(int(m_rows.size()));
    const int due = customers() ? 389 : 390;
    for (int i = 0; i < m_rows.size(); ++i) {
        const SettlementRow& r = m_rows[i];
        const int row = i + 1;
        // A spacer is left blank but keeps its place in the count. Taking it out here would shift
        // later rows against m_rows, and OpenCurrent would open the wrong bill.
        if (r.kind == SettlementRow::Spacer)
            continue;
        grid.SetDataCell(kName, row, r.vchName);
        grid.SetDataCell(kNumber, row, r.number);
        grid.SetDataCell(kPartner, row, r.partner);
        grid.SetDataCell(kEmployee, row, r.employee);
        grid.SetDataCell(kDate, row, r.date);
        grid.SetDataCell(kSummary, row, r.summary);
        grid.SetDataCell(due, row, amount(r.due));
        grid.SetDataCell(kReturned, row, amount(r.returned));
        grid.SetDataCell(kSettled, row, amount(r.settled));
        grid.SetDataCell(kBalance, row, amount(r.balance));
        grid.SetDataCell(kId, row, QString::number(r.id));
        // A type of 0 means the row has none and is shown as blank.
        grid.SetDataCell(kType, row, r.billstyle ? QString::number(r.billstyle) : QString());
        if (r.red)
            grid.SetDataRowRed(row, true);
    }
    grid.RenderView();
}

// Translates the grid's current row to a data row counted from 1, hence the row - 1 into m_rows.
// Rows outside the data and spacers are ignored silently.
void TfrmBalanceQuery::OpenCurrent()
{
    const int row = GrdMain->Model().DataRowOf(GrdMain->Model().GetCurrentRow());
    if (row < 1 || row > m_rows.size() || m_rows[row - 1].kind == SettlementRow::Spacer)
        return;
    const SettlementRow& r = m_rows[row - 1];
    // A row without a positive id has no bill behind it, so the user gets a message instead.
    if (r.id <= 0) {
        Inform(m_dm.GetServerMessage(8020));
        return;
    }
    forms::drill::openBill(int(r.id), r.billstyle);
}

// The dialog must come before RunQuery, which copies the partner chosen there into btBtype.
// Cancelling closes the window with no query run.
void ShowBillSettlementQuery(client::TdmClient& dm, QChar side)
{
    auto* window = new TfrmBalanceQuery(dm, side);
    forms::ShowMdiChild(window);
    if (!forms::ShowCondBox(dm, window->Conditions, forms::conditionSets().CondDates, window->UnitType)) {
        window->close();
        return;
    }
    window->RunQuery();
    window->EndSetup();
}

} // namespace ledra::receivables
