/*
 * Compares the sale prices of one goods across its customers (mode 'P') or of one customer across
 * its goods (mode 'B'). The mode given at opening picks the columns, the titles and the one
 * required condition, and does not change afterwards. ShowSalePriceAnalysis asks for the
 * conditions before the first query. OpenQuery then runs the same procedure twice, and
 * salePriceRows makes the displayed rows out of both results.
 */
#include "modules/statistics/TfrmSaleAnalyse.h"

#include "modules/statistics/StatisticsConditions.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/statistics/SalePriceRows.h"
#include "session/TdmClient.h"

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

} // namespace

// The mode names the side that is fixed, so the leading columns describe the other side: 'P' fixes
// a goods and lists customers, otherwise the rows are goods with 规格, 型号 and 产地.
forms::QueryColumns salePriceColumns(QChar mode)
{
    forms::QueryColumns c;
    const bool byCustomer = mode == u'P';
    if (byCustomer) {
        c.bindings = {s(u"客户编号;ACODE"), s(u"客户全名;wh_mc")};
        c.shown = {s(u"行号;FIX"), s(u"客户编号"), s(u"客户全名")};
    } else {
        c.bindings = {s(u"商品编号;ACODE"), s(u"商品全名;wh_mc"), s(u"规格;GG"), s(u"型号;TYPE"), s(u"产地;AREA")};
        c.shown = {s(u"行号;FIX"), s(u"商品编号"), s(u"商品全名"), s(u"规格"), s(u"型号"), s(u"产地")};
    }
    c.bindings += {s(u"字符串;date1"),    s(u"数量;qty1"),  s(u"单价;price1"), s(u"字符串1;date2"), s(u"数量1;qty2"),
                   s(u"含税单价;price2"), s(u"数量2;qty3"), s(u"金额;total3"), s(u"折后单价;avg3")};
    // The suffixes #1 to #3 match the positions in headings below: 日期#1 stands under 最低价, 单价#2
    // under 最高价 and 金额#3 under 合计. Position 0 is empty.
    c.shown += {s(u"字符串;日期#1"),   s(u"数量;数量#1"),  s(u"单价;单价#1"), s(u"字符串1;日期#2"),   s(u"数量1;数量#2"),
                s(u"含税单价;单价#2"), s(u"数量2;数量#3"), s(u"金额;金额#3"), s(u"折后单价;平均价#3")};
    c.headings = {QString(), s(u"最低价"), s(u"最高价"), s(u"合计")};
    c.totals = false;
    return c;
}

forms::TCondition salePriceConditions(client::TdmClient& dm, QChar mode)
{
    forms::TCondition c;
    c.Title = dm.GetLibString(mode == u'P' ? 1230 : 3354);
    forms::TConditionItem pick = pickItem(mode == u'P' ? btPtype : btCType, {});
    // The rows make sense for one goods or one customer only, so the box must have this pick;
    // OpenQuery passes it as @scid in mode 'P' and as @dcid in mode 'B'.
    pick.Required = true;
    c.Items.append(pick);
    addDateRange(c);
    return c;
}

TfrmSaleAnalyse::TfrmSaleAnalyse(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [mode] {
            // Built by a lambda called at once, since the base class needs the description before
            // m_mode is initialised; that is why it captures the parameter.
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmSaleAnalyse");
            d.functionCaption = mode == u'P' ? s(u"商品价格分析") : s(u"客户价格分析");
            d.title = d.functionCaption;
            d.helpTopic = mode == u'P' ? s(u"业务查询/商品价格分析") : s(u"业务查询/客户价格分析");
            d.presets = {{btCMode, QString(mode)}};
            d.columns = salePriceColumns(mode);
            return d;
        }(),
        parent)
    , m_dm(dm)
    , m_mode(mode == u'B' ? u'B' : u'P')
{
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, salePriceConditions(m_dm, m_mode), UnitType))
            Query();
    });
    AddPrintAndHelp([this] { TemplatePrint(m_mode == u'P' ? s(u"客户销售分析") : s(u"商品销售分析")); });
    AddCommand(QStringLiteral("BbtnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

int TfrmSaleAnalyse::OpenQuery(controls::TParams*)
{
    const QStringList names{QStringLiteral("@dcid"), QStringLiteral("@scid"), QStringLiteral("@szStartDate"), QStringLiteral("@szStopDate"),
                            QStringLiteral("@cMode")};
    // @cMode is the window's mode plus a digit, so mode 'P' sends "P2" in the first run and "P1"
    // in the second; the other values are the same.
    auto values = [this](const char* which) {
        return QVariantList{Conditions.text(btCType), Conditions.text(btPtype), Conditions.text(btDateBegin), Conditions.text(btDateEnd),
                            QString(m_mode) + QLatin1String(which)};
    };
    client::ClientDataSet lines;
    const int linesCode = m_dm.OpenProcData(QStringLiteral("Suc_BB_salepricefx"), names, values("2"), lines);
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_BB_salepricefx"), names, values("1"), cdsGetRecordSet);
    // One failed run fails the whole query: codes 0 and -1 return -1, and the rows are not merged.
    if (code < 0 || linesCode < 0)
        return std::min(code, linesCode);
    cdsGetRecordSet.open(salePriceRows(cdsGetRecordSet.data(), lines.data(), m_mode == u'P'));
    return 0;
}

void ShowSalePriceAnalysis(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmSaleAnalyse(dm, mode);
    forms::ShowMdiChild(window);
    if (!forms::ShowCondBox(dm, window->Conditions, salePriceConditions(dm, mode), window->UnitType)) {
        window->close();
        return;
    }
    window->Query();
    window->EndSetup();
}

} // namespace ledra::statistics
