/*
 * Shows purchase prices per supplier in a grid and, in a second window, their history as three
 * lines. AskAndQuery edits the conditions and runs the report; OpenGraph checks the cost right and
 * hands those conditions to the chart window. There AfterQuery rebuilds the chart from the rows of
 * the window's own grid, which is filled even while hidden, so chart and grid show the same data.
 * SwitchView only changes which of the two is visible and queries nothing.
 */
#include "modules/statistics/TfrmPurchasePriceAnalyse.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/TdmClient.h"

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolBar>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

constexpr int kCostViewRight = 1519;
// The grid columns FillChart reads: the date and the prices before discount, after discount and
// with tax.
constexpr int kDate = 83, kPrice = 368, kAgiPrice = 369, kTaxPrice = 370;

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// Every price column is cost: the kinds masked beside 成本单价.
const QList<int> kPriceKinds{368, 369, 370, 371, 372, 373, 366, 365};

} // namespace

// The grid has no columns of its own for these figures, so sale price columns are borrowed: 预设售价1
// carries ZDJJ1 and is captioned with library string 1680. A column's name therefore says nothing
// about its content here; the binding and the caption do.
forms::QueryColumns purchasePriceColumns(client::TdmClient& dm)
{
    forms::QueryColumns c;
    c.bindings = {s(u"单位编号;ACODE"),  s(u"单位全名;wh_mc"),  s(u"预设售价1;ZDJJ1"), s(u"预设售价2;PJJJ1"),
                  s(u"成本单价;ZJJJ1"),  s(u"预设售价3;ZDJJ2"), s(u"预设售价4;PJJJ2"), s(u"进货单价;ZJJJ2"),
                  s(u"预设售价5;ZDJJ3"), s(u"零售价;PJJJ3"),    s(u"销售单价;ZJJJ3")};
    // Three groups of three prices, before discount, after discount and with tax, each ending with
    // the latest price.
    c.shown = {s(u"行号;FIX"),
               s(u"单位编号"),
               s(u"单位全名"),
               s(u"预设售价1;") + dm.GetLibString(1680),
               s(u"预设售价2;") + dm.GetLibString(1681),
               s(u"成本单价;最近进价(折前)"),
               s(u"预设售价3;") + dm.GetLibString(1682),
               s(u"预设售价4;") + dm.GetLibString(1683),
               s(u"进货单价;最近进价(折后)"),
               s(u"预设售价5;") + dm.GetLibString(1684),
               s(u"零售价;") + dm.GetLibString(1685),
               s(u"销售单价;最近进价(税后)")};
    // The borrowed sale price columns hold purchase prices here, so they have to be in the masked
    // list as well.
    c.costKinds = kPriceKinds;
    // Unit prices of different suppliers have no meaningful sum: 10 and 12 would total 22.
    c.totals = false;
    return c;
}

TfrmPurchasePriceAnalyse::TfrmPurchasePriceAnalyse(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm] {
            // Built in a lambda that runs at once, because the base class needs the finished
            // description before m_dm is initialised; hence it uses the parameter dm.
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmPurchasePriceAnalyse");
            d.functionCaption = s(u"进价分析");
            d.title = s(u"进价分析");
            d.procedure = QStringLiteral("Suc_BB_jjhprice");
            d.presets = {{btPtype, QStringLiteral("00000")}, {btOperator, dm.login().LoginOperatorId}};
            d.columns = purchasePriceColumns(dm);
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskAndQuery(); });
    AddCommand(QStringLiteral("btnGraph"), dm.GetLibString(1686), gbtCustom01, [this] { OpenGraph(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

bool TfrmPurchasePriceAnalyse::AskAndQuery()
{
    // The dialog edits Conditions in place, so the copy has to be taken before it opens.
    const forms::TConditions kept = Conditions;
    // A copy of the shared condition set, so the title number set next affects this dialog only.
    forms::TCondition set = forms::conditionSets().CondProductDates;
    set.TitleNo = 1230;
    if (!forms::ShowCondBox(m_dm, Conditions, set, UnitType)) {
        Conditions = kept;
        return false;
    }
    // An emptied goods field falls back to the value preset in the constructor.
    if (Conditions.text(btPtype).trimmed().isEmpty())
        Conditions.set(btPtype, QStringLiteral("00000"));
    // After a refused query the former conditions return, so OpenGraph does not pass on conditions
    // that failed. The result is still true, as false is kept for a cancelled dialog.
    if (Query() < 0)
        Conditions = kept;
    return true;
}

TfrmPurchasePriceAnalyseGraph* TfrmPurchasePriceAnalyse::OpenGraph()
{
    // The chart window consists of purchase prices, so without the right it is not created at all,
    // and the caller gets nullptr.
    if (!m_dm.HasRight(kCostViewRight)) {
        Inform(s(u"对不起,你没有成本查看权限,因此不能使用此项功能!"));
        return nullptr;
    }
    return ShowPurchasePriceGraph(m_dm, Conditions);
}

TfrmPurchasePriceAnalyseGraph::TfrmPurchasePriceAnalyseGraph(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmPurchasePriceAnalyseGraph");
            d.title = dm.GetLibString(1688);
            d.helpTopic = s(u"业务查询/进价分析");
            d.procedure = QStringLiteral("Suc_BB_jjhpricetx");
            d.columns.bindings = {s(u"单位编号;ACODE"),     s(u"单位全名;wh_mc"), s(u"日期;DATE"),          s(u"数量;QTY"),
                                  s(u"预设售价1;PRICE"),    s(u"金额2;TOTAL"),    s(u"预设售价2;agiprice"), s(u"金额4;agitotal"),
                                  s(u"预设售价3;hs_price"), s(u"金额6;cj_total")};
            d.columns.shown = {s(u"行号;FIX"),
                               s(u"单位编号"),
                               s(u"单位全名"),
                               s(u"日期;进货日期"),
                               s(u"数量"),
                               s(u"预设售价1;") + dm.GetLibString(1698),
                               s(u"金额2;") + dm.GetLibString(2776),
                               s(u"预设售价2;") + dm.GetLibString(1699),
                               s(u"金额4;") + dm.GetLibString(2777),
                               s(u"预设售价3;") + dm.GetLibString(1700),
                               s(u"金额6;") + dm.GetLibString(2778)};
            d.columns.costKinds = kPriceKinds;
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    // The description above has no presets, so these conditions have to be in place before Query.
    // They are the window's own copy: a later change in the analysis window does not reach an open
    // chart.
    Conditions = conditions;
    Chart1 = new QChart();
    Chart1->setTitle(s(u"进价分析"));
    Chart1->legend()->setAlignment(Qt::AlignBottom);
    Winter = new QLineSeries(Chart1);
    Winter->setName(s(u"进价(折前)"));
    Winter->setColor(Qt::red);
    Summer = new QLineSeries(Chart1);
    Summer->setName(s(u"进价(折后)"));
    Summer->setColor(Qt::blue);
    Series1 = new QLineSeries(Chart1);
    Series1->setName(s(u"进价(税后)"));
    Series1->setColor(Qt::darkGreen);
    // The series join the chart once, here; FillChart later only clears and refills them, which
    // keeps the visibility chosen with the boxes.
    for (QLineSeries* series : {Winter, Summer, Series1})
        Chart1->addSeries(series);
    // The view takes ownership of the chart, which was created without a parent.
    ChartView = new QChartView(Chart1, pnlEntry);
    ChartView->setObjectName(QStringLiteral("Chart1"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    pnlEntry->layout()->addWidget(ChartView);
    GrdMain->setVisible(false);

    btnCovert = AddCommand(QStringLiteral("btnCovert"), dm.GetLibString(1067), gbtCustom01, [this] { SwitchView(); });
    btnPrint = AddPrintAndHelp();
    btnPrint->setEnabled(false);
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    auto box = [this](const QString& caption, bool on, auto onToggle) {
        auto* b = new QCheckBox(caption, ToolBar);
        // Set before the signal is connected, so building a box runs no handler. The starting
        // states match the Qt defaults: lines visible, point labels off.
        b->setChecked(on);
        ToolBar->addWidget(b);
        connect(b, &QCheckBox::toggled, this, onToggle);
        return b;
    };
    // The chart draws in the plane: no box offers a three-dimensional one.
    chkTotal = box(dm.GetLibString(1697), false, [this](bool on) {
        for (QLineSeries* series : {Winter, Summer, Series1})
            series->setPointLabelsVisible(on);
    });
    chkTotal1 = box(dm.GetLibString(1698), true, [this](bool on) { Winter->setVisible(on); });
    chkTotal2 = box(dm.GetLibString(1699), true, [this](bool on) { Summer->setVisible(on); });
    chkTotal3 = box(dm.GetLibString(1700), true, [this](bool on) { Series1->setVisible(on); });
}

// Asks for the explicit hidden state, because isVisible would also be false while the window
// itself is not on screen.
bool TfrmPurchasePriceAnalyseGraph::chartShown() const
{
    return !ChartView->isHidden();
}

void TfrmPurchasePriceAnalyseGraph::SwitchView()
{
    // Read once before anything changes, since the setVisible calls below alter the answer. With
    // the chart in front toGrid is true: the boxes go off, print goes on and the button takes
    // caption 1687.
    const bool toGrid = chartShown();
    for (QCheckBox* b : {chkTotal, chkTotal1, chkTotal2, chkTotal3})
        b->setEnabled(!toGrid);
    GrdMain->setVisible(toGrid);
    ChartView->setVisible(!toGrid);
    btnPrint->setEnabled(toGrid);
    btnCovert->setText(m_dm.GetLibString(toGrid ? 1687 : 1067));
}

void TfrmPurchasePriceAnalyseGraph::AfterQuery()
{
    FillChart();
}

void TfrmPurchasePriceAnalyseGraph::FillChart()
{
    const auto& m = GrdMain->Model();
    m_points.clear();
    // Data rows count from 1, the points in m_points from 0.
    for (int r = 1; r <= m.DataRowCount(); ++r)
        m_points.append(
            pricePoint(m.GetDataCell(kDate, r), m.GetDataCell(kPrice, r), m.GetDataCell(kAgiPrice, r), m.GetDataCell(kTaxPrice, r)));
    // Each query builds new axes, so the previous pair has to go or they would pile up. axes()
    // returns its own list, so removing inside the loop does not disturb it.
    for (QAbstractAxis* axis : Chart1->axes())
        Chart1->removeAxis(axis);
    for (QLineSeries* series : {Winter, Summer, Series1})
        series->clear();
    auto* dates = new QCategoryAxis(Chart1);
    dates->setTitleText(s(u"时间"));
    // Puts a label at its point instead of in the middle of the category.
    dates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto* amounts = new QValueAxis(Chart1);
    amounts->setTitleText(s(u"金额"));
    double top = 0;
    for (int i = 0; i < m_points.size(); ++i) {
        const PricePoint& p = m_points.at(i);
        // The x value is the row's index, not the date, so purchases stand evenly spaced however
        // many days lie between them.
        Winter->append(i, p.beforeDiscount);
        Summer->append(i, p.afterDiscount);
        Series1->append(i, p.withTax);
        // Counts all three lines, hidden ones included, so showing a line again needs no new
        // scale.
        top = std::max({top, p.beforeDiscount, p.afterDiscount, p.withTax});
        const QDate d = QDate::fromString(p.date, QStringLiteral("yyyy-MM-dd"));
        // Category labels must differ: a second purchase of a day gets its number.
        QString label = d.isValid() ? d.toString(QStringLiteral("yyyy-M-d")) : p.date;
        // QCategoryAxis ignores a label it already has, so each repeat gets one more trailing
        // blank: the third purchase of a day ends with two.
        while (dates->categoriesLabels().contains(label))
            label += u' ';
        dates->append(label, i);
    }
    // Keeps the axis at least 1 wide: five points give 0 to 4, one point or none gives 0 to 1.
    dates->setRange(0, std::max<qsizetype>(1, m_points.size() - 1));
    // Leaves a tenth of headroom, so a highest price of 20 gives 22; without a price above zero
    // the axis runs from 0 to 1.
    amounts->setRange(0, top > 0 ? top * 1.1 : 1);
    Chart1->addAxis(dates, Qt::AlignBottom);
    Chart1->addAxis(amounts, Qt::AlignLeft);
    // attachAxis works only with an axis already added to the chart, so this follows addAxis.
    for (QLineSeries* series : {Winter, Summer, Series1}) {
        series->attachAxis(dates);
        series->attachAxis(amounts);
    }
}

// Cancelling this first dialog closes the window again; a refused query leaves it open for another
// try.
void ShowPurchasePriceAnalysis(client::TdmClient& dm)
{
    auto* window = new TfrmPurchasePriceAnalyse(dm);
    forms::ShowMdiChild(window);
    if (!window->AskAndQuery()) {
        window->close();
        return;
    }
    window->EndSetup();
}

TfrmPurchasePriceAnalyseGraph* ShowPurchasePriceGraph(client::TdmClient& dm, const forms::TConditions& conditions)
{
    auto* window = new TfrmPurchasePriceAnalyseGraph(dm, conditions);
    forms::ShowMdiChild(window);
    if (window->Query() < 0) {
        window->close();
        return nullptr;
    }
    window->EndSetup();
    return window;
}

} // namespace ledra::statistics
