/*
 * Shows the monthly figures of one goods in a table with a leading column and twelve month
 * columns. ChooseGoods asks for the goods and hands it to ShowGoods, which sets the title and the
 * goods slot and queries. AfterQuery then rewrites the ratio rows as text in the grid itself.
 * ShowSingleGoodsAnalysis opens the window only for users with the cost right.
 */
#include "modules/statistics/TfrmOneGoodsAssay.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/GoodsPick.h"
#include "modules/statistics/StatisticsRates.h"
#include "session/TdmClient.h"

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

constexpr int kCostViewRight = 1519;

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// The kinds of the leading column and the twelve months.
const int kMonthKinds[13] = {171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 186};

} // namespace

forms::QueryColumns singleGoodsColumns(client::TdmClient& dm)
{
    forms::QueryColumns c;
    c.bindings = {s(u"科目编号;Item")};
    c.shown = {s(u"行号;FIX"), s(u"科目编号;") + dm.GetLibString(1287)};
    // Column 0 is the leading text column and 1 to 12 are the months. Month 3, for example, binds
    // 字符串3 to Month3 and takes its caption from text 1255.
    for (int m = 0; m <= 12; ++m) {
        const QString kind = m == 0 ? s(u"字符串") : s(u"字符串") + QString::number(m);
        c.bindings.append(kind + QStringLiteral(";Month%1").arg(m));
        c.shown.append(kind + u';' + dm.GetLibString(m == 0 ? 1288 : 1252 + m));
    }
    c.totals = false;
    return c;
}

TfrmOneGoodsAssay::TfrmOneGoodsAssay(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmOneGoodsAssay");
            d.functionCaption = s(u"单品分析");
            d.title = dm.GetLibString(1327);
            d.helpTopic = s(u"业务查询/单品分析");
            d.procedure = QStringLiteral("Suc_BB_DPFX");
            d.columns = singleGoodsColumns(dm);
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    PickGoods = [this](QString& id, QString& name) { return pickOneGoods(m_dm, TBaseSelectOptions(8), this, id, name); };
    AddCommand(QStringLiteral("GBitbtn1"), dm.GetLibString(1289), gbtCustom01, [this] { ChooseGoods(); });
    AddPrintAndHelp([this] { TemplatePrint(s(u"单品分析")); });
    AddCommand(QStringLiteral("BtnExit"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

bool TfrmOneGoodsAssay::ChooseGoods()
{
    QString id, name;
    // An unset picker counts as a cancel, and the table shown before stays.
    if (!PickGoods || !PickGoods(id, name))
        return false;
    ShowGoods(id, name);
    return true;
}

int TfrmOneGoodsAssay::ShowGoods(const QString& id, const QString& name)
{
    // The title is built from the library text each time, so a second goods replaces the first
    // one's name.
    SetTitle(m_dm.GetLibString(1327) + QStringLiteral(" : ") + name);
    Conditions.set(btPtype, id);
    return Query();
}

void TfrmOneGoodsAssay::AfterQuery()
{
    auto& m = GrdMain->Model();
    // The first three rows keep their figures; the ratios start at row 4. Cells are read and
    // written in place, so this must run once per loaded table, or text already converted would be
    // converted again.
    for (int r = 4; r <= m.DataRowCount(); ++r)
        for (int kind : kMonthKinds)
            m.SetDataCell(kind, r, ratioCellText(m.GetDataCell(kind, r)));
}

TfrmOneGoodsAssay* ShowSingleGoodsAnalysis(client::TdmClient& dm)
{
    // Checked before the window is built, so a refused user gets the message and no window or
    // query.
    if (!dm.HasRight(kCostViewRight)) {
        forms::TfrmQueryWindow::Inform(s(u"你没有成本查看权限，不能使用该模块"));
        return nullptr;
    }
    auto* window = new TfrmOneGoodsAssay(dm);
    forms::ShowMdiChild(window);
    // Without a goods there is nothing to show, so cancelling this first pick closes the window
    // again.
    if (!window->ChooseGoods()) {
        window->close();
        return nullptr;
    }
    window->EndSetup();
    return window;
}

} // namespace ledra::statistics
