/*
 * Lists purchase orders for side 'I' or sales orders otherwise, and opens, adds, deletes, stops
 * and resumes them. Conditions and ProcName are shared by the list query and the server commands:
 * a command writes its own parameters and procedure name there, runs ExecProc, and Load then puts
 * the query's values back. A path that changes them without reaching Load must restore the
 * procedure name itself. The due date is kept apart in m_deliveryDate, because its slot is reused
 * as a flag.
 */
#include "modules/inventory/TfrmVchOrderQuery.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/inventory/OrderTables.h"
#include "modules/inventory/StockDrills.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kNumberKind = 99, kDoneKind = 158, kBillKind = 97, kStoppedKind = 171;
constexpr int kAskQuestion = 2003;

// The condition box keeps the partner in a slot that depends on the side; Load copies it to
// btBtype, so the query finds it in one place for both.
int partnerSlot(QChar side)
{
    return side == u'I' ? btStype : btCType;
}

forms::QueryDescription orderQueryDescription(client::TdmClient& dm, QChar side)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmVchOrderQuery");
    d.functionCaption = side == u'I' ? QStringLiteral("进货订单查询") : QStringLiteral("销售订单查询");
    d.title = side == u'I' ? dm.GetLibString(1383) : QStringLiteral("销售订单查询");
    d.procedure = QStringLiteral("Suc_BB_djordertj");
    d.helpTopic = side == u'I' ? QStringLiteral("业务查询/进货订单查询") : QStringLiteral("业务查询/销售订单查询");
    d.refreshOn = {1}; // the bill window saved or posted an order
    // The last four fields, zcid to USERDOOVER, are bound but not shown as columns.
    d.columns.bindings = {QStringLiteral("日期;DATE"),      QStringLiteral("单据编号;NUMBER"),  QStringLiteral("单位全名;BNAME"),
                          QStringLiteral("职员全名;ENAME"), QStringLiteral("到期日期;TODATE"),  QStringLiteral("是否;ORDEROVER"),
                          QStringLiteral("备注;ZY"),        QStringLiteral("职员编号;zcid"),    QStringLiteral("单位编号;dcid"),
                          QStringLiteral("单内编;dCODE"),   QStringLiteral("字符串;USERDOOVER")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("日期"),
                       QStringLiteral("单据编号;") + dm.GetLibString(2814),
                       QStringLiteral("单位全名"),
                       QStringLiteral("职员全名;") + dm.GetLibString(2761),
                       QStringLiteral("到期日期;") + dm.GetLibString(1064),
                       QStringLiteral("是否;") + dm.GetLibString(2815),
                       QStringLiteral("备注;摘要")};
    return d;
}

} // namespace

// Builds the items of the condition box, used both before the window opens and from its own
// command. The third date, captioned with text 1064 like the due date column, shares slot
// btCustom01 with the stop and resume flag.
forms::TCondition orderQueryConditions(client::TdmClient& dm, QChar side)
{
    forms::TConditionItem state;
    state.BasicType = btLMode;
    state.ControlType = forms::TCondControl::ComboBox;
    state.ItemList = {QStringLiteral("所有订单"), QStringLiteral("已完成订单"), QStringLiteral("未完成订单")};
    Q_UNUSED(dm);
    forms::TCondition c;
    c.TitleNo = 1008;
    c.Items = {orderPickItem(partnerSlot(side)), orderPickItem(btEtype),          orderDateItem(btDateBegin),
               orderDateItem(btDateEnd),         orderDateItem(btCustom01, 1064), state};
    return c;
}

TfrmVchOrderQuery::TfrmVchOrderQuery(client::TdmClient& dm, QChar side, const forms::TConditions& conditions, QWidget* parent)
    : TfrmQueryWindow(dm, orderQueryDescription(dm, side), parent)
    , m_dm(dm)
    , m_side(side)
{
    Conditions = conditions;
    // Saved before a command can overwrite the slot.
    m_deliveryDate = Conditions.text(btCustom01);
    AddCommand(QStringLiteral("btnQCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnView"), QStringLiteral("调阅单据"), gbtViewBill, [this] { btnViewClick(); });
    AddCommand(QStringLiteral("btnNew"), QStringLiteral("新增"), gbtNew, [this] { btnNewClick(); });
    AddCommand(QStringLiteral("btnMod"), QStringLiteral("修改"), gbtEdit, [this] { btnModClick(); });
    AddCommand(QStringLiteral("btnDel"), QStringLiteral("删除"), gbtDelete, [this] { btnDelClick(); });
    AddCommand(QStringLiteral("btnfinish"), QStringLiteral("终止执行"), gbtStop, [this] { btnfinishClick(); });
    AddCommand(QStringLiteral("hfbtn"), QStringLiteral("恢复执行"), gbtCustom01, [this] { hfbtnClick(); });
    AddPrintAndHelp();
}

// Sets up the whole query anew, whatever a command left behind, and returns Query's result. Call
// this rather than Query after the conditions or ProcName have changed.
int TfrmVchOrderQuery::Load()
{
    Conditions.set(btCMode, QString(m_side));
    Conditions.set(btBtype, Conditions.text(partnerSlot(m_side)));
    Conditions.set(btCustom01, m_deliveryDate); // the stop and resume calls use the slot for their flag
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    ProcName = QStringLiteral("Suc_BB_djordertj");
    return Query();
}

bool TfrmVchOrderQuery::AskConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, orderQueryConditions(m_dm, m_side), UnitType))
        return false;
    // Must come before Load, which would otherwise write the former date over the one just
    // entered.
    m_deliveryDate = Conditions.text(btCustom01);
    Load();
    return true;
}

// Stops or resumes the current order. The done flag decides first: "T" refuses a stop and "F"
// refuses a resume, both before the user is asked to confirm.
void TfrmVchOrderQuery::stopOrResume(bool stop)
{
    const QString bill = CurrentCell(kBillKind).trimmed();
    if (bill.isEmpty() || GrdMain->Model().DataRowCount() == 0)
        return;
    const QString done = CurrentCell(kDoneKind);
    if (stop && done == u"T")
        return Inform(QStringLiteral("该订单已经完成！"));
    if (!stop && done == u"F")
        return Inform(QStringLiteral("该订单没有完成！"));
    if (!Confirmed(
            forms::fillMessage(m_dm.GetServerMessage(kAskQuestion), {stop ? QStringLiteral("终止执行") : QStringLiteral("恢复执行")})))
        return;
    Conditions.set(btVchCode, bill);
    // Replaces the due date in this slot with 1 for a stop or 0 for a resume; the Load below puts
    // the date back.
    Conditions.set(btCustom01, stop ? 1 : 0);
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    ProcName = stop ? QStringLiteral("Suc_BB_wcorder") : QStringLiteral("Suc_BB_hforder");
    ExecProc();
    Load();
}

void TfrmVchOrderQuery::btnfinishClick()
{
    stopOrResume(true);
}

void TfrmVchOrderQuery::hfbtnClick()
{
    stopOrResume(false);
}

// Deletes the current order after two refusals and a question. The stopped flag is tested before
// the done flag, so an order with both gets the message about being stopped. True means the delete
// ran and the list was loaded again.
bool TfrmVchOrderQuery::btnDelClick()
{
    const QString bill = CurrentCell(kBillKind).trimmed();
    if (bill.isEmpty() || GrdMain->Model().DataRowCount() == 0)
        return false;
    if (CurrentCell(kStoppedKind) == u"T") {
        Inform(QStringLiteral("订单：%1已被终止执行，不能删除!").arg(CurrentCell(kNumberKind)));
        return false;
    }
    if (CurrentCell(kDoneKind) == u"T") {
        Inform(QStringLiteral("订单：%1已完成，不能删除!").arg(CurrentCell(kNumberKind)));
        return false;
    }
    if (!Confirmed(forms::fillMessage(m_dm.GetServerMessage(kAskQuestion), {m_dm.GetLibString(1027)})))
        return false;
    Conditions.set(btVchCode, bill);
    ProcName = QStringLiteral("Suc_BB_delsaledd");
    if (ExecProc() < 0) {
        // This path skips Load, so the query's procedure is put back here; otherwise a later plain
        // Query would call the delete procedure.
        ProcName = QStringLiteral("Suc_BB_djordertj");
        return false;
    }
    Load();
    return true;
}

void TfrmVchOrderQuery::btnModClick()
{
    const int bill = CurrentCell(kBillKind).toInt();
    // toInt gives 0 for a blank or unreadable cell, which stands for no order.
    if (bill == 0)
        return;
    // Anything but "F" refuses the change, a blank flag included.
    if (CurrentCell(kDoneKind) != u"F")
        return Inform(QStringLiteral("该订单已经完成，不能修改！"));
    forms::drill::openOrder(bill);
}

void TfrmVchOrderQuery::btnViewClick()
{
    // Unlike btnModClick this does not look at the done flag, so finished orders open too.
    if (const int bill = CurrentCell(kBillKind).toInt(); bill != 0)
        forms::drill::openOrder(bill);
}

void TfrmVchOrderQuery::RowDoubleClicked()
{
    btnViewClick();
}

void TfrmVchOrderQuery::btnNewClick()
{
    // Bill type 150 for side 'I', 151 for the other side.
    bills::NewBill(m_dm, m_side == u'I' ? 150 : 151);
}

void OpenOrderQuery(client::TdmClient& dm, QChar side)
{
    forms::TConditions conditions;
    conditions.set(btLMode, 0);
    conditions.set(partnerSlot(side), QStringLiteral("00000"));
    conditions.set(btEtype, QStringLiteral("00000"));
    // Offers the end of the current period as the due date; the user can change it in the box.
    conditions.set(btCustom01, dm.GetCurPeriodEnd());
    // Cancelling the box ends here, before a window is made.
    if (!forms::ShowCondBox(dm, conditions, orderQueryConditions(dm, side), forms::TUnitType::utJxc))
        return;
    auto* window = new TfrmVchOrderQuery(dm, side, conditions);
    forms::ShowMdiChild(window);
    // Load rather than Query, because the side, the partner in btBtype and the operator are not
    // yet in the conditions.
    window->Load();
    window->EndSetup();
}

} // namespace ledra::inventory
