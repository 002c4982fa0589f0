/*
 * Lists receivables past their due date and still open, bill by bill or by customer. The query
 * description supplies presets and columns, and the queries started here go through SetGrouped,
 * which writes the mode slot, queries and then hides the rows with nothing open. The condition
 * dialog and a successful cancellation both end there. The chkGroup box holds the mode and is also
 * read by CancelWarning, which works in bill mode only. ShowOverdueReceivables shows the window,
 * asks for the conditions and then calls EndSetup.
 */
#include "modules/receivables/TfrmCQYSKQuery.h"

#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

forms::QueryDescription overdueDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmCQYSKQuery");
    d.functionCaption = s(u"超期应收款");
    d.title = dm.GetLibString(1657);
    d.helpTopic = s(u"业务查询/超期应收款");
    d.procedure = QStringLiteral("Suc_BB_CQYSK");
    // Mode V is also what SetGrouped(false) writes, so the presets agree with a group box that
    // starts unticked. The end date begins as the login date in year-month-day form.
    d.presets = {{btCMode, s(u"V")},
                 {btCType, QStringLiteral("00000")},
                 {btDateEnd, dm.login().LoginDate.toString(QStringLiteral("yyyy-MM-dd"))},
                 {btOperator, dm.login().LoginOperatorId}};
    d.columns = overdueColumns(dm);
    return d;
}

// The dialog's two items: the customer (a button edit) and the date.
forms::TCondition overdueConditions(client::TdmClient& dm)
{
    forms::TCondition c;
    c.Title = dm.GetLibString(1008);
    forms::TConditionItem customer;
    customer.BasicType = btCType;
    customer.ControlType = forms::TCondControl::ButtonEdit;
    customer.DataType = forms::TCondDataType::dtString;
    forms::TConditionItem date;
    date.BasicType = btDateEnd;
    date.ControlType = forms::TCondControl::Date;
    c.Items = {customer, date};
    return c;
}

} // namespace

forms::QueryColumns overdueColumns(client::TdmClient& dm)
{
    forms::QueryColumns c;
    // A binding pairs a grid column with a result field; a shown entry names the column and, after
    // the semicolon, its heading.
    c.bindings = {s(u"单据编号;NUMBER"), s(u"客户名称;wh_Mc"),   s(u"单据类型;billstyle"), s(u"职员全名;Ewh_Mc"), s(u"部门全名;Dwh_Mc"),
                  s(u"金额;TOTAL"),      s(u"到期日期;DJSJ_RQ"), s(u"应收金额;SKTOTAL"),   s(u"字符串;Date"),     s(u"单内编;dCODE")};
    c.shown = {s(u"行号;FIX"),
               s(u"单据编号"),
               s(u"客户名称"),
               s(u"职员全名;") + dm.GetLibString(2761),
               s(u"部门全名"),
               s(u"字符串;业务发生时间"),
               s(u"到期日期;货款到期时间"),
               s(u"金额;销售金额"),
               s(u"金额1;已经结算金额"),
               s(u"应收金额;尚未结款金额")};
    // No result field is bound to this column; it is worked out from two others. A sale of 1000
    // with 300 still open shows 700 as settled.
    c.computed = {s(u"金额1;金额-应收金额")};
    return c;
}

TfrmCQYSKQuery::TfrmCQYSKQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, overdueDescription(dm), parent)
    , m_dm(dm)
{
    chkGroup = new QCheckBox(dm.GetLibString(1013), ToolBar);
    chkGroup->setObjectName(QStringLiteral("chkGroup"));
    ToolBar->addWidget(chkGroup);
    // The toggled signal fires for a click and for setChecked from code alike; SetGrouped relies
    // on the second case.
    connect(chkGroup, &QCheckBox::toggled, this, [this](bool on) { SetGrouped(on); });
    AddCommand(QStringLiteral("btnView"), QStringLiteral("查看"), gbtView, [this] {
        if (const int id = CurrentBillId(); id != 0)
            forms::drill::openBill(id, CurrentBillType());
    });
    AddCommand(QStringLiteral("btnCancel"), dm.GetLibString(1014), gbtCustom02, [this] { CancelWarning(); });
    AddCommand(QStringLiteral("btnGetCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

void TfrmCQYSKQuery::SetGrouped(bool grouped)
{
    // If the box disagrees with the argument, only the box is changed here. Its signal calls this
    // method again with both in agreement, and that inner call queries; going on after it would
    // run the query twice.
    if (chkGroup->isChecked() != grouped) {
        chkGroup->setChecked(grouped); // toggles back here
        return;
    }
    Conditions.set(btCMode, grouped ? s(u"C") : s(u"V"));
    Query();
    // The filter belongs to the rows just fetched, so it is set after each query. The open amount
    // may come as a Decimal or as a plain number, and each has its own test for zero.
    ShowRowsWhere([](const DataPacket& rows, qsizetype r) {
        const QVariant open = rows.value(r, rows.fieldIndex(QStringLiteral("SKTOTAL")));
        return !(open.userType() == qMetaTypeId<Decimal>() ? open.value<Decimal>().isZero() : open.toDouble() == 0);
    });
}

bool TfrmCQYSKQuery::AskConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, overdueConditions(m_dm), UnitType))
        return false;
    // Passing the box's own state skips the toggle branch, so the new conditions are queried at
    // once in the present mode.
    SetGrouped(chkGroup->isChecked());
    return true;
}

bool TfrmCQYSKQuery::CancelWarning()
{
    const QString caption = m_dm.GetServerMessage(1018);
    const int id = CurrentBillId();
    // This test comes first because a grouped row stands for a customer and not for one bill;
    // neither the question nor the server call is reached.
    if (chkGroup->isChecked()) {
        forms::ShowMsg(s(u"只能对单张单据取消报警!"), caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    if (id == 0)
        return false;
    if (forms::ShowMsg(m_dm.GetServerMessage(1016), caption, forms::TMsgKind::mkInformation,
                       forms::TMsgButtons(forms::TMsgButton::mbtOK) | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return false;
    // The server's answer decides everything after it: true shows message 1019 and refreshes the
    // list, false shows 1017 and leaves the rows as they are.
    const bool cleared = m_dm.call(u"ForceCloseExpireAr", {id}).result.toBool();
    forms::ShowMsg(m_dm.GetServerMessage(cleared ? 1019 : 1017), caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    // The box is known to be unticked here, so this is a plain new query in bill mode.
    if (cleared)
        SetGrouped(false);
    return cleared;
}

void TfrmCQYSKQuery::RowDoubleClicked()
{
    if (const int id = CurrentBillId(); id != 0 && CurrentBillType() != 0)
        forms::drill::openBill(id, CurrentBillType());
}

void ShowOverdueReceivables(client::TdmClient& dm)
{
    auto* window = new TfrmCQYSKQuery(dm);
    forms::ShowMdiChild(window);
    // After a cancelled first dialog the window stays open, but ticking the group box would start
    // a query on conditions that nobody confirmed, so the box is disabled.
    if (!window->AskConditions())
        window->chkGroup->setEnabled(false);
    window->EndSetup();
}

} // namespace ledra::receivables
