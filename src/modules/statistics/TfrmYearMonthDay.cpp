/*
 * Shows the sales or purchase trend as a year, a month and a day table that lead into one another.
 * One load reads the calendar and all matching rows into m_levels, and Open and Up then only
 * change the level and take another table from it, without asking the server again. Reload is the
 * way to force a new load and returns to the year table. m_period and m_day remember the path
 * down, so they must be set before the level that uses them is shown.
 */
#include "modules/statistics/TfrmYearMonthDay.h"

#include "modules/statistics/StatisticsConditions.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "session/TdmClient.h"

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

QString titleOf(bool sales, QChar level)
{
    const QString part = level == u'D' ? s(u"日报") : level == u'M' ? s(u"月报") : s(u"年报");
    return (sales ? s(u"销售趋势表--") : s(u"进货趋势表--")) + part;
}

// A condition slot as the statement takes it: null (no condition) for none or "00000".
QVariant prefixValue(const forms::TConditions& c, int slot)
{
    // The id is trimmed first, so a blank slot counts as no condition, just like 00000; an id such
    // as 00001 is passed on as it is.
    const QString id = c.text(slot).trimmed();
    return id.isEmpty() || id == u"00000" ? QVariant() : QVariant(id);
}

} // namespace

forms::QueryColumns trendColumns(bool sales, QChar level)
{
    forms::QueryColumns c;
    c.bindings = {s(u"字符串;label"), s(u"销售金额;agitotal"), s(u"税额;hs_total"), s(u"价税合计;cj_total"), s(u"金额;cbtotal")};
    // Only the day table has one row per bill, so only there are the bill's number and its
    // red-entry marks bound.
    if (level == u'D')
        c.bindings += {s(u"单内编;dcode"), s(u"红冲;Red_Z"), s(u"红冲旧行;Red_ndx")};
    const QString label = level == u'D' ? s(u"字符串;单据编号") : level == u'M' ? s(u"字符串;日期") : s(u"字符串;月份");
    if (sales) {
        c.shown = {s(u"行号;FIX"),      label, s(u"销售金额;销售收入"), s(u"税额;销项税额"), s(u"价税合计"), s(u"金额;销售成本"),
                   s(u"金额1;销售毛利")};
        // Margin is revenue less cost: 120.00 sold at a cost of 90.00 shows 30.00. The purchase
        // side has no such column.
        c.computed = {s(u"金额1;销售金额-金额")};
        c.costKinds = {385, 418}; // 金额, 金额1
    } else {
        c.shown = {s(u"行号;FIX"), label, s(u"销售金额;进货金额"), s(u"税额;进项税额"), s(u"价税合计")};
        c.costKinds = {401, 386, 387}; // what the goods cost
    }
    return c;
}

forms::TCondition trendConditions(client::TdmClient& dm, bool sales)
{
    forms::TCondition c;
    c.Title = dm.GetLibString(1057);
    for (TBasicType slot : {sales ? btCType : btStype, btPtype, btDtype, btKtype, btEtype})
        c.Items.append(pickItem(slot, classOrAll()));
    return c;
}

TfrmYearMonthDay::TfrmYearMonthDay(client::TdmClient& dm, QChar side, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [side] {
            const bool sales = side != u'I';
            forms::QueryDescription d;
            d.formName = sales ? QStringLiteral("frmYearMonthDay") : QStringLiteral("frmBuyYearMonthDay");
            d.functionCaption = sales ? s(u"销售趋势表") : s(u"进货趋势表");
            d.title = titleOf(sales, u'Y');
            d.helpTopic = sales ? s(u"业务查询/销售趋势表") : s(u"业务查询/进货趋势表");
            d.columns = trendColumns(sales, u'Y');
            return d;
        }(),
        parent)
    , m_dm(dm)
    , m_sales(side != u'I')
{
    btnQuery = AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, trendConditions(m_dm, m_sales), UnitType))
            Reload();
    });
    btnLoadBill = AddCommand(QStringLiteral("btnLoadBill"), QStringLiteral("调单"), gbtViewBill, [this] { Open(); });
    btnReturn = AddCommand(QStringLiteral("btnReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { Up(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("BbtnExit"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

int TfrmYearMonthDay::Reload()
{
    // Changed conditions make the loaded levels stale, so the flag forces both statements to run
    // again. Level and columns go back to the year before Query, as the query fills whichever
    // level is set.
    m_reload = true;
    m_level = u'Y';
    SetColumns(trendColumns(m_sales, m_level));
    return Query();
}

int TfrmYearMonthDay::OpenQuery(controls::TParams*)
{
    // The flag is cleared only once both statements have succeeded. After a failure, which returns
    // -1, the next query tries the load again instead of showing figures for older conditions.
    if (m_reload || !m_levels) {
        client::ClientDataSet calendar, rows;
        if (!m_dm.OpenSQLData(QStringLiteral("Trend.Calendar"), calendar))
            return -1;
        QList<TrendPeriod> periods;
        const DataPacket& cal = calendar.data();
        // Each calendar row gives a period number with its first and last date; the dates must
        // come as yyyy-MM-dd, as fromString yields an invalid date for anything else.
        for (qsizetype r = 0; r < cal.rowCount(); ++r)
            periods.append({cal.value(r, 0).toInt(), QDate::fromString(cal.value(r, 1).toString(), QStringLiteral("yyyy-MM-dd")),
                            QDate::fromString(cal.value(r, 2).toString(), QStringLiteral("yyyy-MM-dd"))});
        const QVariant partner = prefixValue(Conditions, m_sales ? btCType : btStype), goods = prefixValue(Conditions, btPtype),
                       department = prefixValue(Conditions, btDtype), store = prefixValue(Conditions, btKtype),
                       employee = prefixValue(Conditions, btEtype);
        // Each condition is supplied under two names with the same value, so a new condition needs
        // both entries.
        const client::StatementValues values{{QStringLiteral("partner"), partner},       {QStringLiteral("partner2"), partner},
                                             {QStringLiteral("goods"), goods},           {QStringLiteral("goods2"), goods},
                                             {QStringLiteral("department"), department}, {QStringLiteral("department2"), department},
                                             {QStringLiteral("store"), store},           {QStringLiteral("store2"), store},
                                             {QStringLiteral("employee"), employee},     {QStringLiteral("employee2"), employee}};
        if (!m_dm.OpenSQLData(m_sales ? QStringLiteral("SaleTrend.Rows") : QStringLiteral("PurchaseTrend.Rows"), rows, values))
            return -1;
        m_levels = std::make_unique<TrendLevels>(periods, rows.data());
        m_reload = false;
    }
    // Moving between levels arrives here with the flag clear and reads from memory alone.
    cdsGetRecordSet.open(m_level == u'D' ? m_levels->day(m_day) : m_level == u'M' ? m_levels->month(m_period) : m_levels->year());
    return 0;
}

void TfrmYearMonthDay::AfterQuery()
{
    SetTitle(titleOf(m_sales, m_level));
    // Conditions can be changed only at the year level, and a bill can be opened only at the day
    // level.
    btnQuery->setEnabled(m_level == u'Y');
    btnLoadBill->setEnabled(m_level == u'D');
    // The day level leaves the return button alone: it is reached from the month table, where the
    // button was already enabled.
    if (m_level != u'D')
        btnReturn->setEnabled(m_level == u'M');
}

void TfrmYearMonthDay::Show(QChar level)
{
    m_level = level;
    // The columns are exchanged before the query, so the grid is ready for the fields of the new
    // level.
    SetColumns(trendColumns(m_sales, level));
    Query();
}

void TfrmYearMonthDay::Open()
{
    const QString label = CurrentCell(171).trimmed();
    // A row without a label, or no row at all, leads nowhere and is ignored.
    if (label.isEmpty())
        return;
    if (m_level == u'Y') {
        // In the year table the label is the period number itself; the month table takes its rows
        // by it.
        m_period = label.toInt();
        Show(u'M');
    } else if (m_level == u'M') {
        m_day = label;
        Show(u'D');
    } else if (const int id = CurrentBillId(); id > 0) {
        // Rows without a bill id are passed over; the others open with their bill type.
        forms::drill::openBill(id, CurrentBillType());
    }
}

void TfrmYearMonthDay::Up()
{
    // m_period is still set from the way down, so going up from a day shows the month it came
    // from. At the year level nothing happens.
    if (m_level == u'D')
        Show(u'M');
    else if (m_level == u'M')
        Show(u'Y');
}

namespace {

void showTrend(client::TdmClient& dm, QChar side)
{
    auto* window = new TfrmYearMonthDay(dm, side);
    forms::ShowMdiChild(window);
    if (!forms::ShowCondBox(dm, window->Conditions, trendConditions(dm, side != u'I'), window->UnitType)) {
        window->close();
        return;
    }
    // Reload and not a plain Query, so the first load takes the same path as every later change of
    // conditions.
    window->Reload();
    window->EndSetup();
}

} // namespace

void ShowSaleTrend(client::TdmClient& dm)
{
    showTrend(dm, u'S');
}

void ShowPurchaseTrend(client::TdmClient& dm)
{
    showTrend(dm, u'I');
}

} // namespace ledra::statistics
