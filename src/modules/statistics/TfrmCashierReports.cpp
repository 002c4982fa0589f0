/*
 * Provides two query windows on a common base: the amounts per cashier for a warehouse group, and
 * the sales bills with a rounded-off amount. Each constructor hands the base class a query
 * description and adds commands that change Conditions and then call Query. The first window
 * derives its columns from each result, while the second has fixed columns and filters its rows
 * after the query. The two Show functions ask at different moments: the cashier report needs its
 * group before a window exists, the round-off report shows its window first.
 */
#include "modules/statistics/TfrmCashierReports.h"

#include "modules/statistics/StatisticsConditions.h"

#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/TfrmGroup.h"
#include "modules/statistics/CashierColumns.h"
#include "session/TdmClient.h"

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

} // namespace

TfrmEmpleeDateCash::TfrmEmpleeDateCash(client::TdmClient& dm, const QString& group, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmEmpleeDateCash");
            d.functionCaption = s(u"收银员日报");
            d.title = s(u"收银员日报");
            d.procedure = QStringLiteral("Suc_BB_zycashday");
            // An empty group is sent as "0". Both dates start at the log-in day, so the first
            // query needs no date dialog.
            d.presets = {{btCustom01, group.isEmpty() ? QStringLiteral("0") : group},
                         {btCMode, QStringLiteral("S")},
                         {btEtype, QStringLiteral("00000")},
                         {btDateBegin, dm.login().LoginDateText},
                         {btDateEnd, dm.login().LoginDateText},
                         {btOperator, dm.login().LoginOperatorId}};
            // The columns cannot be listed in advance: they are made from the field names of the
            // result that has just arrived.
            d.columnsOf = [](const DataPacket& result, const forms::TConditions&) { return cashierColumns(forms::fieldNames(result)); };
            return d;
        }(),
        parent)
{
    AddCommand(QStringLiteral("BtnSelectDate"), QStringLiteral("日期选择"), gbtDate, [this, &dm] {
        if (forms::ShowCondBox(dm, Conditions, forms::conditionSets().CondDates, UnitType))
            Query();
    });
    AddCommand(QStringLiteral("BtnSelectGroup"), dm.GetLibString(1003), gbtCustom01, [this, &dm] {
        QString groupId;
        // A cancelled choice leaves both the group in Conditions and the rows as they were.
        if (basedata::SelectWarehouseGroup(dm, groupId, false, u'A', this)) {
            Conditions.set(btCustom01, groupId);
            Query();
        }
    });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    GrdMain->Model().SetDisplayZeroDataUse(true);
    GrdMain->Model().SetDisplayZeroData(false);
}

// Describes the query dialog: a date range and five pick items, the same five slots the window
// presets to "00000".
forms::TCondition roundOffConditions(client::TdmClient& dm)
{
    forms::TCondition c;
    c.Title = dm.GetLibString(1008);
    addDateRange(c);
    // Texts 1472 and 1473 also head the 制单人 and 经手人 columns of the grid, so dialog and grid use
    // the same words. The other slots pass 0.
    for (TBasicType slot : {btCType, btEtype, btEType2, btDtype, btKtype})
        c.Items.append(pickItem(slot, TBaseSelectOption::bopAllSelect, slot == btEtype ? 1472 : slot == btEType2 ? 1473 : 0));
    return c;
}

TfrmSaleZeroStat::TfrmSaleZeroStat(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmSaleZeroStat");
            d.functionCaption = s(u"销售抹零统计");
            d.title = s(u"销售单抹零统计");
            d.helpTopic = s(u"业务查询/销售分析/销售单抹零统计");
            d.procedure = QStringLiteral("Suc_BB_saleZero");
            const QString all = QStringLiteral("00000");
            // These values stand until the dialog replaces them, so the slots are filled from the
            // start.
            d.presets = {{btEType2, all}, {btEtype, all}, {btCType, all}, {btKtype, all}, {btDtype, all}};
            d.columns.bindings = {s(u"单内编;dCODE"),       s(u"日期;Date"),        s(u"单据编号;number"), s(u"摘要;ZY"),
                                  s(u"金额1;ATotal"),       s(u"金额2;Dtotal"),     s(u"红冲;RED_ndx"),    s(u"经手人;EType2name"),
                                  s(u"部门全名;DTypename"), s(u"制单人;ETypename"), s(u"单位;ctionname")};
            d.columns.shown = {s(u"行号;FIX"),       s(u"日期;单据日期"),
                               s(u"单据编号"),       s(u"摘要"),
                               s(u"金额"),           s(u"金额1;实收金额"),
                               s(u"金额2;抹零金额"), s(u"经手人;") + dm.GetLibString(1473),
                               s(u"部门全名;部门"),  s(u"制单人;") + dm.GetLibString(1472),
                               s(u"单位;往来单位")};
            // The bill's amount is not bound to a server field but added up from the received and
            // the rounded-off part: 99.50 and 0.50 show as 100.
            d.columns.computed = {s(u"金额;金额1+金额2")};
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnQryCont"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, roundOffConditions(m_dm), UnitType))
            Query();
    });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

// The dialog offers btCType but not btBtype, so the chosen value is copied across before each
// opening; copying it once would miss later choices.
int TfrmSaleZeroStat::OpenQuery(controls::TParams* outputs)
{
    Conditions.set(btBtype, Conditions.value(btCType));
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    return TfrmQueryWindow::OpenQuery(outputs);
}

void TfrmSaleZeroStat::AfterQuery()
{
    // Only the bills with something rounded off.
    ShowRowsWhere([](const DataPacket& rows, qsizetype r) {
        // The amount may arrive as a Decimal, tested exactly, or as another type, tested through
        // double. A row with 0.00 is hidden; 0.30 and -0.30 both stay.
        const QVariant v = rows.value(r, rows.fieldIndex(u"Dtotal"));
        return !(v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().isZero() : v.toDouble() == 0);
    });
}

void TfrmSaleZeroStat::RowDoubleClicked()
{
    // A cell that is empty or not a number converts to 0, so a double click on such a row opens
    // nothing.
    if (const int id = CurrentCell(97).toInt(); id != 0)
        forms::drill::openBill(id, 11);
}

// Cancelling the group choice returns before the window is created, so there is nothing to close.
void ShowCashierDailyReport(client::TdmClient& dm)
{
    QString group;
    if (!basedata::SelectWarehouseGroup(dm, group, true, u'A'))
        return;
    auto* window = new TfrmEmpleeDateCash(dm, group);
    forms::ShowMdiChild(window);
    // Runs straight away on the preset log-in day and the group just picked.
    window->Query();
    window->EndSetup();
}

void ShowRoundOffStat(client::TdmClient& dm)
{
    auto* window = new TfrmSaleZeroStat(dm);
    forms::ShowMdiChild(window);
    // Cancel leaves the window open and empty.
    if (forms::ShowCondBox(dm, window->Conditions, roundOffConditions(dm), window->UnitType))
        window->Query();
    // Reached whether the dialog was accepted or cancelled, so setup is finished for the empty
    // window too.
    window->EndSetup();
}

} // namespace ledra::statistics
