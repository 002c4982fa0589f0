/*
 * Shows sales by class along the goods or customer tree and opens a flat list of the records under
 * one class. Both windows take their columns from salesClassColumns, and the mode letter decides
 * which side the tree walks and which side the dialog asks for. After each accepted dialog
 * TakeOtherSide has to run before Query, because the asked side is sent in btBtype. The list
 * window asks nothing itself: it starts from the tree window's conditions and replaces the parent
 * class.
 */
#include "modules/statistics/TfrmSalesTendencyAnalysis.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/statistics/StatisticsConditions.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

QString titleOf(QChar mode)
{
    return mode == u'P' ? s(u"商品销售分类表") : s(u"客户销售分类表");
}

QString helpOf(QChar mode)
{
    return mode == u'P' ? s(u"业务查询/商品分析/商品销售趋势表") : s(u"业务查询/往来单位分析/客户趋势分析");
}

// The zero box of both windows: ticked hides the rows whose amounts are all zero.
QCheckBox* addZeroBox(client::TdmClient& dm, QToolBar* bar, controls::TGeneralGrid* grid)
{
    auto* box = new QCheckBox(dm.GetLibString(1189), bar);
    box->setObjectName(QStringLiteral("chkZero"));
    box->setChecked(true);
    bar->addWidget(box);
    // The box was ticked before the connection below is made, so no toggle reaches the grid; its
    // starting state is set by hand to match.
    grid->Model().SetDisplayZeroDataUse(true);
    grid->Model().SetDisplayZeroData(false);
    // Ticked means hide, hence the negation. With the grid as context object the connection ends
    // when the grid is destroyed, so the captured pointer is not used after that.
    QObject::connect(box, &QCheckBox::toggled, grid, [grid](bool on) { grid->Model().SetDisplayZeroData(!on); });
    return box;
}

} // namespace

forms::QueryColumns salesClassColumns(client::TdmClient& dm, QChar mode, bool tree)
{
    forms::QueryColumns c;
    const QString code = mode == u'P' ? s(u"商品编号") : s(u"单位编号"), name = mode == u'P' ? s(u"商品全名") : s(u"单位全名");
    // 数量1 and 金额1, the shipped figures, are bound but not shown; the computed totals read them.
    // With 2 shipped, 10 sold and 3 consigned, 数量5 becomes 2+10+3 = 15.
    c.bindings = {code + s(u";ACode"), name + s(u";wh_mc"), s(u"销售数量;XSSL"), s(u"销售金额;XSJE"),
                  s(u"数量1;FHSL"),    s(u"金额1;FHJE"),    s(u"数量2;WTSL"),    s(u"金额2;WTJE")};
    // Walking needs each row's id and son count; the flat list passes false and does without both.
    if (tree)
        c.bindings += {s(u"儿子数;child"), s(u"ID号;dataid")};
    c.shown = {s(u"行号;FIX"),
               code,
               name,
               s(u"销售数量"),
               s(u"销售金额"),
               s(u"数量2;") + dm.GetLibString(2909),
               s(u"金额2;") + dm.GetLibString(2934),
               s(u"数量5;") + dm.GetLibString(1323),
               s(u"金额5;") + dm.GetLibString(1324)};
    // Shipped + sold + consigned, each total in one line: a line naming its
    // own column would add itself again at every recalculation.
    c.computed = {s(u"数量5;数量1+销售数量+数量2"), s(u"金额5;金额1+销售金额+金额2")};
    return c;
}

forms::TCondition salesClassConditions(client::TdmClient& dm, QChar mode)
{
    forms::TCondition c;
    c.Title = dm.GetLibString(1008);
    // The first slot is the side the tree does not walk: customers for the goods tree, goods for
    // the customer tree.
    for (TBasicType slot : {mode == u'P' ? btCType : btPtype, btKtype, btDtype, btEtype})
        c.Items.append(pickItem(slot, classOrAll()));
    addDateRange(c);
    return c;
}

TfrmSalesTendencyAnalysis::TfrmSalesTendencyAnalysis(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm, mode] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmSalesTendencyAnalysis");
            d.functionCaption = titleOf(mode);
            d.title = titleOf(mode);
            d.helpTopic = helpOf(mode);
            d.procedure = QStringLiteral("Suc_BB_saleQSfx");
            const QString all = QStringLiteral("00000");
            d.presets =
                {{btCMode, QString(mode)}, {btParID, all}, {btCType, all}, {btKtype, all}, {btDtype, all},
                 {btEtype, all},           {btArea, all},  {btPtype, all}, {btBtype, all}, {btOperator, dm.login().LoginOperatorId}};
            // The tree walk uses btParID, preset to 00000; ShowList fills the same slot when it
            // opens the list for one class.
            d.treeSlot = btParID;
            d.columns = salesClassColumns(dm, mode, true);
            return d;
        }(),
        parent)
    , m_dm(dm)
    , m_mode(mode == u'B' ? u'B' : u'P')
{
    AddCommand(QStringLiteral("btnConfig"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, salesClassConditions(m_dm, m_mode), UnitType)) {
            TakeOtherSide();
            Query();
        }
    });
    AddCommand(QStringLiteral("GBitbtn1"), QStringLiteral("列表"), gbtList, [this] { ShowList(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("GBitbtn4"), QStringLiteral("退出"), gbtExit, [this] { CloseOrClimb(); });
    chkZero = addZeroBox(dm, ToolBar, GrdMain);
}

void TfrmSalesTendencyAnalysis::TakeOtherSide()
{
    // btBtype carries the other side in both modes. Without this step after a dialog, the query
    // would go out with the previous choice still in that slot.
    Conditions.set(btBtype, Conditions.value(m_mode == u'P' ? btCType : btPtype));
}

void TfrmSalesTendencyAnalysis::CloseOrClimb()
{
    // The same button climbs and closes: the window closes only when WalkUp reports that there was
    // no level to go up to.
    if (!WalkUp())
        close();
}

TfrmSalesTendencyAnalysisList* TfrmSalesTendencyAnalysis::ShowList()
{
    // A row with sons is listed by its own id. On a row without sons the level on screen is listed
    // instead, so the list covers that row's whole class.
    const QString classId = CurrentSons() > 0 ? CurrentId() : Tree().current();
    auto* list = new TfrmSalesTendencyAnalysisList(m_dm, m_mode, Conditions, classId);
    forms::ShowMdiChild(list);
    list->Query();
    list->EndSetup();
    return list;
}

TfrmSalesTendencyAnalysisList::TfrmSalesTendencyAnalysisList(client::TdmClient& dm, QChar mode, const forms::TConditions& conditions,
                                                             const QString& classId, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmSalesTendencyAnalysisList");
            d.functionCaption = titleOf(mode);
            d.title = titleOf(mode) + s(u"列表");
            d.helpTopic = helpOf(mode);
            d.procedure = QStringLiteral("Suc_BB_saleQSfx_List");
            d.columns = salesClassColumns(dm, mode, false);
            return d;
        }(),
        parent)
{
    // The order matters: assigning the whole set first keeps the dates, operator and other side of
    // the tree window, and the class then replaces its btParID. The other way round the class
    // would be overwritten.
    Conditions = conditions;
    Conditions.set(btParID, classId);
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    addZeroBox(dm, ToolBar, GrdMain);
}

void ShowSalesClassTable(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmSalesTendencyAnalysis(dm, mode);
    forms::ShowMdiChild(window);
    // The dialog writes straight into the window's Conditions, so the window must exist before the
    // question is asked and is closed again on a cancel.
    if (!forms::ShowCondBox(dm, window->Conditions, salesClassConditions(dm, mode), window->UnitType)) {
        window->close();
        return;
    }
    window->TakeOtherSide();
    window->Query();
    window->EndSetup();
}

} // namespace ledra::statistics
