/*
 * Shows the sales report by year, month or day in one window whose title and columns change with
 * the report type. SetOptions is the common path for the opening options and for those from the
 * dialog: it stores them, rebuilds the title and columns and queries. OpenQuery then copies the
 * stored options into the procedure's slots, so m_options, not Conditions, holds the report's
 * type, date, month and mode.
 */
#include "modules/statistics/TfrmPSellStatRep.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/statistics/StatisticsConditions.h"
#include "modules/statistics/TfrmPSellStatRepConfig.h"
#include "session/TdmClient.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

QString titleOf(QChar type)
{
    // A type other than D or M is treated as the year report, here and in the columns.
    return type == u'D' ? s(u"销售日报表") : type == u'M' ? s(u"销售月报表") : s(u"销售年报表");
}

} // namespace

forms::QueryColumns salesReportColumns(client::TdmClient& dm, QChar type)
{
    forms::QueryColumns c;
    // The day report has a row per bill, so it binds the bill number, dCODE and REDOLD, of which
    // the number alone is shown. The other types bind just their period column.
    if (type == u'D') {
        c.bindings = {s(u"单据编号;NUMBER"), s(u"单内编;dCODE"), s(u"红冲;REDOLD")};
        c.shown = {s(u"行号;FIX"), s(u"单据编号")};
    } else {
        c.bindings = {type == u'M' ? s(u"日期;DATE") : s(u"字符串;MONTH1")};
        c.shown = {s(u"行号;FIX"), type == u'M' ? s(u"日期") : s(u"字符串;月份")};
    }
    c.bindings += {s(u"金额;HKTOTAL"), s(u"销售金额;XSTOTAL"), s(u"成本金额;CBTOTAL"), s(u"金额1;FYTOTAL"), s(u"金额2;FKTOTAL")};
    c.shown += {s(u"金额;") + dm.GetLibString(2773),   s(u"销售金额;") + dm.GetLibString(2747), s(u"成本金额;") + dm.GetLibString(2811),
                s(u"利润额;") + dm.GetLibString(2749), s(u"金额1;") + dm.GetLibString(2812),    s(u"金额2;") + dm.GetLibString(2813)};
    // Worked out in the grid from two bound columns: sales 500 and cost 320 give 180.
    c.computed = {s(u"利润额;销售金额-成本金额")};
    c.costKinds = {393}; // 利润额
    return c;
}

TfrmPSellStatRep::TfrmPSellStatRep(client::TdmClient& dm, QChar type, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm, type] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmPSellStatRep");
            d.functionCaption = s(u"销售年月日报表");
            d.title = titleOf(type);
            d.procedure = QStringLiteral("Suc_BB_nyrtj");
            const QString all = QStringLiteral("00000");
            d.presets = {{btCType, all}, {btBtype, all}, {btEtype, all},
                         {btDtype, all}, {btKtype, all}, {btOperator, dm.login().LoginOperatorId}};
            d.columns = salesReportColumns(dm, type);
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    // Set here so that OpenQuery has the right type even before SetOptions is called.
    m_options.type = type;
    AskOptions = [this](TGetCfgParams& params) { return AskSaleYMDReportOptions(m_dm, params, this); };
    AddCommand(QStringLiteral("btnGetCond"), dm.GetLibString(1799), gbtConfig, [this] { ChangeOptions(); });
    AddCommand(QStringLiteral("btnQCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        forms::TCondition set;
        set.Title = m_dm.GetLibString(1008);
        // btBtype is not asked for, because OpenQuery fills it from btCType.
        for (TBasicType slot : {btCType, btEtype, btDtype, btKtype})
            set.Items.append(pickItem(slot, classOrAll()));
        if (forms::ShowCondBox(m_dm, Conditions, set, UnitType))
            Query();
    });
    AddCommand(QStringLiteral("GBitbtn1"), QStringLiteral("调阅单据"), gbtViewBill, [this] { RowDoubleClicked(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
    GrdMain->Model().SetDisplayZeroDataUse(true);
    lblDate = new QLabel(ToolBar);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    ToolBar->addWidget(lblDate);
}

bool TfrmPSellStatRep::ChangeOptions()
{
    // The dialog works on this separate record, so a cancel leaves m_options and the list
    // unchanged.
    TGetCfgParams params = configOf(m_options);
    if (!AskOptions || !AskOptions(params))
        return false;
    SetOptions(optionsAfter(m_options, params, m_dm.GetAccPeriod()));
    lblDate->setText(params.date);
    return true;
}

int TfrmPSellStatRep::SetOptions(const SalesReportOptions& options)
{
    // Stored before the query because OpenQuery reads m_options; the columns also change first, so
    // the rows arrive in the layout of their own type.
    m_options = options;
    SetTitle(titleOf(options.type));
    SetColumns(salesReportColumns(m_dm, options.type));
    return Query();
}

int TfrmPSellStatRep::OpenQuery(controls::TParams* outputs)
{
    // The slots are rewritten at each run, so the values from the condition box stay in force for
    // the class slots, while type, date, month and mode follow m_options.
    Conditions.set(btBtype, Conditions.value(btCType));
    Conditions.set(btCMode, QString(m_options.type));
    Conditions.set(btDate, m_options.date);
    Conditions.set(btPeriod, m_options.month);
    Conditions.set(btLMode, m_options.mode);
    // The rows of nothing are hidden by the day, shown by the month and the year.
    GrdMain->Model().SetDisplayZeroData(m_options.type != u'D');
    return TfrmQueryWindow::OpenQuery(outputs);
}

void TfrmPSellStatRep::RowDoubleClicked()
{
    // An empty or non-numeric cell reads as 0 and opens nothing. The 调阅单据 button takes this path
    // too.
    if (const int id = CurrentCell(97).toInt(); id != 0)
        forms::drill::openBill(id, 11);
}

SalesReportOptions openingOptions(client::TdmClient& dm, QChar type)
{
    // The account set's current year (the log-in date's where it has none).
    QString year = dm.GetCurrentYear().trimmed();
    // Blank, zero or non-numeric text falls back to the log-in year: a log-in date in March 2024
    // gives "2024". The opening date text is the year alone, for each report type.
    if (year.toInt() <= 0)
        year = QString::number(dm.login().LoginDate.year());
    SalesReportOptions o;
    o.type = type;
    o.date = year;
    o.month = QString::number(dm.GetAccPeriod());
    o.mode = reportMode(year.toInt(), 1);
    return o;
}

void ShowSaleYMDReport(client::TdmClient& dm, QChar type)
{
    auto* window = new TfrmPSellStatRep(dm, type);
    forms::ShowMdiChild(window);
    window->SetOptions(openingOptions(dm, type));
    // SetOptions does not touch the label, so it is filled here, as ChangeOptions does for its own
    // path.
    window->lblDate->setText(window->options().date);
    window->EndSetup();
}

} // namespace ledra::statistics
