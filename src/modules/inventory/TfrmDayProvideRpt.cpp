/*
 * Shows per goods the stock, the quantity issued in a date range, the average issue per day and
 * how many days the stock will last. The procedure delivers the raw quantities; OpenQuery then
 * rebuilds the result with three computed columns before the grid shows it. The conditions and the
 * choice of bill types both end in a new query, so the computed columns are made afresh each time.
 */
#include "modules/inventory/TfrmDayProvideRpt.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/inventory/QuantityFormula.h"
#include "modules/inventory/StockDrills.h"
#include "modules/inventory/TfrmDayProvideRptSet.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

#include <cmath>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Quantities closer to zero than this count as zero, both as a divisor and when testing whether
// anything was issued.
constexpr double kZero = 0.0001;

forms::QueryDescription dailySupplyDescription(const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmDayProvideRpt");
    d.functionCaption = QStringLiteral("日平均供应报表");
    d.title = QStringLiteral("日平均供应报表");
    d.procedure = QStringLiteral("Suc_BB_Daypjgy");
    d.helpTopic = QStringLiteral("业务查询/商品分析/日平均供应表");
    d.presets = {{btPtype, QStringLiteral("00000")}, {btOperator, operatorId}, {btLMode, 0}};
    d.columns.bindings = {QStringLiteral("商品编号;Acode"),    QStringLiteral("商品全名;wh_mc"),  QStringLiteral("规格;GG"),
                          QStringLiteral("型号;Type"),         QStringLiteral("金额;GTotal"),     QStringLiteral("数量;GQty"),
                          QStringLiteral("数量1;OutQty"),      QStringLiteral("辅助数量;Dayqty"), QStringLiteral("数量3;InOrderQty"),
                          QStringLiteral("数量4;OutOrderQty"), QStringLiteral("单价;AvgPrice"),   QStringLiteral("数量2;DailyQty"),
                          QStringLiteral("字符串;SupportDays")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("规格"),
                       QStringLiteral("型号"),
                       QStringLiteral("单价;库存均价"),
                       QStringLiteral("数量;库存数量"),
                       QStringLiteral("金额;库存金额"),
                       QStringLiteral("数量1;出库数量"),
                       QStringLiteral("数量2;每天发出量"),
                       QStringLiteral("数量3;进货订单未到数量"),
                       QStringLiteral("数量4;销售订单未到数量"),
                       QStringLiteral("字符串;支持天数")};
    d.columns.costKinds = {361, 385};
    return d;
}

// A division whose divisor lies within 0.0001 of zero gives 0.
double divided(double a, double b)
{
    return std::fabs(b) < kZero ? 0 : a / b;
}

} // namespace

// Divides the available stock by the daily issue. With stock 100, 20 on purchase order, 30 on
// sales order and 60 issued in 30 days, 90 is divided by 2 and gives 45. With 0 days the daily
// issue becomes 0, and so does the result. Sales orders larger than stock and purchases together
// give a negative number.
QString supportDaysText(double stock, double purchaseOrdered, double salesOrdered, double issued, qint64 days)
{
    // Tested first, because the guarded division would otherwise show 0 days for goods that simply
    // had no issues.
    if (std::fabs(issued) < kZero)
        return QStringLiteral("没出库量无法统计");
    return RoundTo4Str(divided(stock + purchaseOrdered - salesOrdered, divided(issued, double(days))));
}

TfrmDayProvideRpt::TfrmDayProvideRpt(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, dailySupplyDescription(dm.login().LoginOperatorId), parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnQryCont"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnBillFilter"), dm.GetLibString(2881), gbtCustom01, [this] { btnBillFilterClick(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(description().title); });
    AddCommand(QStringLiteral("btnHelp"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    Label1 = new QLabel(ToolBar);
    Label1->setObjectName(QStringLiteral("Label1"));
    ToolBar->addWidget(Label1);
    // The lambda refers to the client object itself, so the client must outlive this window.
    editBillTypes = [&dm] { ShowReportBillTypes(dm, u'M', report::kDailySupply); };
    ConditionRefusal = [this] {
        // The dates are compared as text, which follows the calendar only while both slots hold
        // the year first and zero-padded parts. Equal dates pass, giving a range of one day.
        return Conditions.text(btDateBegin) > Conditions.text(btDateEnd) ? QStringLiteral("开始日期不能大于结束日期！") : QString();
    };
}

bool TfrmDayProvideRpt::AskConditions()
{
    const forms::TCondition set = pickAndDatesConditions(btPtype, TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect,
                                                         1008);
    if (!forms::ShowCondBox(m_dm, Conditions, set, UnitType))
        return false;
    // Must come after the box is confirmed and before the query, which works from the same slots.
    forms::emptyPicksToAll(set, Conditions);
    Query();
    return true;
}

void TfrmDayProvideRpt::btnBillFilterClick()
{
    // The chooser returns nothing, so the query runs whether or not a tick was changed.
    editBillTypes();
    Query();
}

// Extends the base query: it lets the base fetch the rows, copies them into a wider packet and
// puts that packet in place of the fetched one. The base's return code is passed on unchanged.
int TfrmDayProvideRpt::OpenQuery(controls::TParams* outputs)
{
    const int code = TfrmQueryWindow::OpenQuery(outputs);
    // A negative code or a closed data set leaves nothing to compute; codes above 0 still go on.
    if (code < 0 || !cdsGetRecordSet.active())
        return code;
    // The average price, the daily issue and the days the stock lasts, per row.
    const DataPacket& rows = cdsGetRecordSet.data();
    QList<FieldInfo> fields = rows.fields();
    // The three fields must be appended in the same order as the values in the loop below, since a
    // row is matched to its fields by position. Their names are the ones the column bindings refer
    // to.
    fields.append({QStringLiteral("AvgPrice"), FieldType::Decimal, 0, 18, Decimal::kQuantityScale});
    fields.append({QStringLiteral("DailyQty"), FieldType::Decimal, 0, 18, Decimal::kQuantityScale});
    fields.append({QStringLiteral("SupportDays"), FieldType::String, 30});
    DataPacket out(fields);
    auto at = [&](qsizetype r, const char16_t* name) { return quantityOf(rows.value(r, rows.fieldIndex(name))); };
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        // The day count is read from each row and cut to a whole number.
        const qint64 days = qint64(at(r, u"Dayqty"));
        const double stock = at(r, u"GQty"), issued = at(r, u"OutQty");
        QVariantList row = rows.row(r);
        // Amount divided by quantity: 250 for 100 pieces gives 2.5. Goods with no stock get a
        // price of 0 instead of a division by zero.
        row.append(QVariant::fromValue(Decimal::fromDouble(divided(at(r, u"GTotal"), stock), Decimal::kQuantityScale)));
        row.append(QVariant::fromValue(Decimal::fromDouble(divided(issued, double(days)), Decimal::kQuantityScale)));
        row.append(supportDaysText(stock, at(r, u"InOrderQty"), at(r, u"OutOrderQty"), issued, days));
        out.appendRow(row);
    }
    // Done only after the loop, because rows may refer to the data set's own packet, which this
    // call replaces.
    cdsGetRecordSet.open(std::move(out));
    return code;
}

void TfrmDayProvideRpt::AfterQuery()
{
    // The label takes its number from the btLMode slot, preset to 0, and not from the Dayqty field
    // used in the computed columns.
    Label1->setText(QStringLiteral("天数 ") + QString::number(Conditions.integer(btLMode)) + QStringLiteral(" 天 "));
}

void ShowDailySupplyReport(client::TdmClient& dm)
{
    // The window exists before its conditions are asked, because the answers are stored in its own
    // slots.
    auto* window = new TfrmDayProvideRpt(dm);
    showWhenConfirmed(window, window->AskConditions());
}

} // namespace ledra::inventory
