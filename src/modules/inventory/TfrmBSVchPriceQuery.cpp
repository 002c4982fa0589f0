/*
 * Lists the prices of a goods traded with a partner in a date range and opens the bill behind a
 * row. The constructor turns its arguments into query conditions; OpenBSVchPriceQuery then shows
 * the window, runs the query and ends the setup, in that order. One stored procedure serves both
 * sides, which btCMode tells apart.
 */
#include "modules/inventory/TfrmBSVchPriceQuery.h"

#include "common/grid/ColumnKindCatalogue.h"
#include "controls/edits/Buttons.h"
#include "session/TdmClient.h"

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kBillKind = 97, kTypeKind = 98;

forms::QueryDescription priceDescription(client::TdmClient& dm, QChar side)
{
    // A side other than 'B' counts as sales, here and in the constructor's btCMode.
    const bool buying = side == u'B';
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmBSVchPriceQuery");
    d.functionCaption = buying ? QStringLiteral("进货价格分析") : QStringLiteral("销售价格分析");
    d.title = d.functionCaption;
    d.procedure = QStringLiteral("Suc_BB_zxprice");
    d.helpTopic = buying ? QStringLiteral("业务查询/进货汇总表") : QStringLiteral("业务查询/销售汇总表");
    // The last two fields are bound but missing from the shown list below, so they belong to the
    // data without being listed as visible columns.
    d.columns.bindings = {QStringLiteral("单据编号;NUMBER"), QStringLiteral("日期;DATE"),  QStringLiteral("单位全名;wh_mc"),
                          QStringLiteral("商品全名;Pwh_mc"), QStringLiteral("单价;PRICE"), QStringLiteral("单据类型;billstyle"),
                          QStringLiteral("单内编;dCODE")};
    // The price keeps one caption for its binding and its cost kind; only the text after the
    // semicolon differs by side.
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("单据编号"),
                       QStringLiteral("日期"),     QStringLiteral("单位全名"),
                       QStringLiteral("商品全名"), QStringLiteral("单价;") + dm.GetLibString(buying ? 1200 : 1199)};
    // A purchase price is what stock costs.
    if (buying)
        d.columns.costKinds = {grid::KindOfCaption(u"单价")};
    return d;
}

} // namespace

TfrmBSVchPriceQuery::TfrmBSVchPriceQuery(client::TdmClient& dm, QChar side, const QString& partner, const QString& goods,
                                         const QString& begin, const QString& end, QWidget* parent)
    : TfrmQueryWindow(dm, priceDescription(dm, side), parent)
{
    Conditions.set(btCMode, QString(side == u'B' ? u'B' : u'S'));
    Conditions.set(btPtype, goods);
    Conditions.set(btBtype, partner);
    Conditions.set(btDateBegin, begin);
    Conditions.set(btDateEnd, end);
    Conditions.set(btOperator, dm.login().LoginOperatorId);
    AddCommand(QStringLiteral("btnView"), QStringLiteral("调阅单据"), gbtViewBill, [this] { btnViewClick(); });
    AddPrintAndHelp();
}

void TfrmBSVchPriceQuery::btnViewClick()
{
    // Empty or non-numeric text converts to 0, so a row without a bill number opens nothing.
    if (const int bill = CurrentCell(kBillKind).toInt(); bill != 0)
        forms::drill::openBill(bill, CurrentCell(kTypeKind).toInt());
}

void OpenBSVchPriceQuery(client::TdmClient& dm, QChar side, const QString& partner, const QString& goods, const QString& begin,
                         const QString& end)
{
    auto* window = new TfrmBSVchPriceQuery(dm, side, partner, goods, begin, end);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
}

} // namespace ledra::inventory
