/*
 * Builds and runs the detail ledger window of one mode letter. ledgerInputs gathers what a mode
 * needs, ledgerMode turns that into the LedgerMode, and this drives the query, the grid and the
 * opening label. A run has a fixed order: SetOpening gives the grid its closing balances as
 * running starts, Query loads the rows, and ShowOpeningLabel reads the running end the grid
 * reached. ShowDetailLedger creates the window, fills Conditions from the thirteen texts and then
 * starts the run.
 */
#include "modules/receivables/TfrmMemo.h"

#include "modules/receivables/TfrmEmployeeARARQuery.h"

#include "common/format/NumberFormat.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/conditions/core/ConditionSets.h"
#include "forms/conditions/TfrmCondBox.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

forms::QueryDescription memoDescription(const LedgerMode& m, const LedgerModeInputs& in, const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmMemo");
    d.functionCaption = QStringLiteral("明细账");
    d.title = m.title;
    d.procedure = m.procedure;
    d.presets = {{btCMode, QString(in.mode)},  {btVchType, m.queryBillType}, {btLevel, in.childCount}, {btAtype, in.account},
                 {btCustom06, in.customTitle}, {btOperator, operatorId},     {btCustom01, QString()}};
    // A direction of 0 adds no btLMode preset; another value goes in as text.
    if (m.direction != 0)
        d.presets.append({btLMode, QString::number(m.direction)});
    d.columns = m.columns;
    return d;
}

} // namespace

// The mode is upper-cased, so 'c' and 'C' choose the same ledger. The text function holds a
// reference to dm and must not be called once dm is gone.
LedgerModeInputs ledgerInputs(client::TdmClient& dm, QChar mode, int billType, int childCount, const QString& account, const QString& title)
{
    LedgerModeInputs in;
    in.mode = mode.toUpper();
    in.billType = billType;
    in.childCount = childCount;
    in.account = account.trimmed();
    in.customTitle = title;
    in.stockAccount = dm.AccountIdByNo(8);
    in.receivableAccount = dm.AccountIdByNo(9);
    in.salesAccount = dm.AccountIdByNo(21);
    in.text = [&dm](int n) { return dm.GetLibString(n); };
    return in;
}

// The base class is constructed before m_mode exists, so ledgerMode is called once for the
// description and once more for the member.
TfrmMemo::TfrmMemo(client::TdmClient& dm, const LedgerModeInputs& inputs, QWidget* parent)
    : TfrmQueryWindow(dm, memoDescription(ledgerMode(inputs), inputs, dm.login().LoginOperatorId), parent)
    , m_dm(dm)
    , m_mode(ledgerMode(inputs))
{
    // One saved column layout per mode.
    LayoutSuffix = QString(inputs.mode);
    GeneralGridModel& grid = GrdMain->Model();
    grid.SetDisplayRedWordUse(true);
    grid.SetDisplayRedWord(true);
    grid.SetSetUseNewRed(true);
    grid.BlankZeroKinds() = m_mode.blankZero;
    // Mode 'A' lists vouchers rather than bills; RowDoubleClicked makes the same distinction, so
    // the caption and the action must change together.
    btnVoucher = AddCommand(QStringLiteral("btnVoucher"), inputs.mode == u'A' ? QStringLiteral("调阅凭证") : QStringLiteral("调阅单据"),
                            inputs.mode == u'A' ? gbtViewVoucher : gbtViewBill, [this] { RowDoubleClicked(); });
    btnDate = AddCommand(QStringLiteral("GBitbtn1"), QStringLiteral("日期选择"), gbtDate, [this] { AskDates(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    lblOpening = new QLabel(ToolBar);
    lblOpening->setObjectName(QStringLiteral("LabelLabel3"));
    lblOpening->setText(m_mode.openingCaptionBefore);
    lblOpening->setVisible(m_mode.balanceLabel && m_mode.openingCaption != 0);
    ToolBar->addWidget(lblOpening);
}

bool TfrmMemo::SetOpening()
{
    GeneralGridModel& grid = GrdMain->Model();
    // A ledger without a select key or a running kind has no balance to start from. That counts as
    // success, and the rows are still queried.
    if (m_mode.selectKey.isEmpty() || m_mode.runningKind == 0)
        return true;
    // This key takes its closing figures from a procedure of its own, which hands back a quantity
    // and two totals for three running columns. The three zeros are the places of those output
    // parameters.
    if (m_mode.selectKey == u"FHDetail") {
        controls::TParams out;
        const int code = m_dm.ExecProc(QStringLiteral("Suc_memo_StWtFhJC;1"),
                                       {QStringLiteral("@scid"), QStringLiteral("@dcid"), QStringLiteral("@ccid"),
                                        QStringLiteral("@szEndDate"), QStringLiteral("@QueryType"), QStringLiteral("@JCQtyCount"),
                                        QStringLiteral("@JCcbTotal"), QStringLiteral("@JCagiTotal")},
                                       {Conditions.text(btPtype), Conditions.text(btBtype), Conditions.text(btKtype),
                                        Conditions.text(btDateEnd), Conditions.text(btCMode).toInt(), 0, 0, 0},
                                       &out);
        // A negative code leaves before a start value is set, and RunLedger then gives up the run.
        if (code < 0)
            return false;
        grid.SetRunningStart(331, out.ParamByName(u"@JCQtyCount").Value.toDouble());
        grid.SetRunningStart(420, out.ParamByName(u"@JCcbTotal").Value.toDouble());
        grid.SetRunningStart(419, out.ParamByName(u"@JCagiTotal").Value.toDouble());
        return true;
    }
    double qty = 0, total = 0;
    m_dm.GetCurTotal(m_mode.selectKey, Conditions.text(btAtype), Conditions.text(btPtype), Conditions.text(btBtype),
                     Conditions.text(btEtype), Conditions.text(btKtype), Conditions.text(btDateEnd), qty, total);
    // Mode 0 runs the quantity alone and mode 2 quantity and total side by side. Other modes run
    // the total, with its sign turned when negateOpening is set: 1500 starts the column at -1500.
    switch (m_mode.runningMode) {
    case 0:
        grid.SetRunningStart(m_mode.runningKind, qty);
        break;
    case 2:
        grid.SetRunningStart(311, qty);
        grid.SetRunningStart(385, total);
        break;
    default:
        grid.SetRunningStart(m_mode.runningKind, m_mode.negateOpening ? -total : total);
        break;
    }
    return true;
}

void TfrmMemo::ShowOpeningLabel()
{
    if (!m_mode.balanceLabel || m_mode.openingCaption == 0)
        return;
    const GeneralGridModel& grid = GrdMain->Model();
    // The kind must be one that SetOpening seeded: 331 is the quantity of the FHDetail branch, 311
    // the quantity of mode 2. A kind of 0 gives an empty text, which the label shows as 0.
    const int kind = m_mode.runningMode == -1 ? 331 : m_mode.runningMode == 2 ? 311 : m_mode.runningKind;
    QString value = kind > 0 ? RoundTo4Str(grid.GetRunningEnd(kind)) : QString();
    // The employee's ledger shows the receivable of the employee query's row that opened it.
    if (m_mode.labelFromEmployeeQuery)
        if (const std::optional<QString> fromQuery = employeeQueryRowReceivable())
            value = fromQuery->trimmed();
    lblOpening->setText(m_dm.GetLibString(m_mode.openingCaption) + QStringLiteral("：") + (value.isEmpty() ? QStringLiteral("0") : value));
}

int TfrmMemo::RunLedger()
{
    // This exit and the next come before Query and the label, so neither is touched when the mode
    // is unknown or the opening failed.
    if (!m_mode.known)
        return forms::kNotRun;
    if (!SetOpening())
        return forms::kNotRun;
    const int code = Query();
    ShowOpeningLabel();
    return code;
}

bool TfrmMemo::AskDates()
{
    if (!forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
        return false;
    RunLedger();
    return true;
}

void TfrmMemo::RowDoubleClicked()
{
    const int id = CurrentBillId();
    if (id == 0)
        return;
    // A voucher is opened by its id alone, while a bill also needs its type.
    if (Conditions.text(btCMode) == u"A")
        client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"), {125, id, QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("N")},
                               QStringLiteral("凭证录入"));
    else
        forms::drill::openBill(id, CurrentBillType());
}

void ShowDetailLedger(client::TdmClient& dm, QChar mode, int billType, int childCount, const std::array<QString, 13>& texts)
{
    auto* window = new TfrmMemo(dm, ledgerInputs(dm, mode, billType, childCount, texts[0], texts[12]));
    forms::ShowMdiChild(window);
    forms::TConditions& c = window->Conditions;
    // The order must match the first eight texts: text 0 is the account, text 2 the partner, text
    // 4 the store. Texts 8 and 9 are the dates, 10 and 11 go to btPinPai and btLMode, and 12 was
    // used above as the title.
    const int textSlots[] = {btAtype, btPtype, btBtype, btEtype, btKtype, btDtype, btArea, btPeriod};
    for (int i = 0; i < 8; ++i)
        c.set(textSlots[i], texts[std::size_t(i)]);
    c.set(btPinPai, texts[10]);
    c.set(btLMode, texts[11]);
    c.set(btCustom01, QString());
    c.set(btOperator, dm.login().LoginOperatorId);
    // Both dates must be given to skip the dialog; with one missing the user is asked. Dates fixed
    // by the caller also hide the date button.
    if (!texts[8].isEmpty() && !texts[9].isEmpty()) {
        c.set(btDateBegin, texts[8]);
        c.set(btDateEnd, texts[9]);
        window->btnDate->hide();
    } else if (!forms::ShowCondBox(dm, c, forms::conditionSets().CondDates, window->UnitType)) {
        // Cancelling leaves the window open without a run, so EndSetup is needed on this way out
        // too.
        window->EndSetup();
        return;
    }
    // A return of exactly 0 means the query ran and found nothing; other codes bring no message
    // here.
    if (window->RunLedger() == 0)
        forms::ShowMsg(QStringLiteral("没有查询到符合您条件的明细数据！"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
    window->EndSetup();
}

} // namespace ledra::receivables
