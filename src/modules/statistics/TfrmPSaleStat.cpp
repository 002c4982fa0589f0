/*
 * Shows sales, cost, profit and net result per node of a customer, employee or department tree,
 * with one window class serving the three. The mode letter decides the captions, help topic, tree
 * slot and code and name columns in saleStatDescription, which the constructor hands to
 * TreeStatWindow. ShowSaleStat creates the window, has the date range written into its Conditions
 * and then runs the first query.
 */
#include "modules/statistics/TfrmPSaleStat.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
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

} // namespace

forms::QueryDescription saleStatDescription(client::TdmClient& dm, QChar mode)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmPSaleStatQuery");
    // A mode other than E or D takes the customer texts; the title and help topic below follow the
    // same rule.
    const QString caption = mode == u'E' ? s(u"职员销售统计") : mode == u'D' ? s(u"部门销售统计") : s(u"客户销售统计");
    d.functionCaption = caption;
    d.title = mode == u'E' ? dm.GetLibString(2745) : mode == u'D' ? dm.GetLibString(2746) : caption;
    d.helpTopic = mode == u'E' ? s(u"业务查询/职员业绩分析/职员销售统计")
        : mode == u'D'         ? s(u"业务查询/部门地区/部门销售统计")
                               : s(u"业务查询/往来单位分析/客户销售统计");
    d.procedure = QStringLiteral("Suc_BB_spsaletj");
    // Every tree's parent is sent; the procedure reads its mode's.
    d.presets = {{btCMode, QString(mode)}, {btLMode, 0},         {btBtype, QString()},
                 {btEtype, QString()},     {btDtype, QString()}, {btOperator, dm.login().LoginOperatorId}};
    d.treeSlot = treeSlotOf(mode);
    // The same two captions go into the bindings and the shown columns, and they must stay equal
    // for a column to find its field.
    const QString code = codeCaptionOf(mode), name = nameCaptionOf(mode);
    d.columns.bindings = {code + s(u";ACODE"), name + s(u";wh_mc"), s(u"销售金额;SALE"), s(u"成本金额;XSCB"), s(u"金额1;QTSR"),
                          s(u"金额;FYHJ"),     s(u"金额2;HKTOTAL"), s(u"ID号;dataid"),   s(u"儿子数;child")};
    d.columns.shown = {s(u"行号;FIX"),
                       code,
                       name,
                       s(u"销售金额;") + dm.GetLibString(2747),
                       s(u"成本金额;") + dm.GetLibString(1714),
                       s(u"利润额;") + dm.GetLibString(2749),
                       s(u"金额;") + dm.GetLibString(2751),
                       s(u"金额2;") + dm.GetLibString(2752),
                       s(u"金额4;") + dm.GetLibString(2753)};
    // The formulas build on each other: sales 1000, cost 700, other income 50 and expenses 80 give
    // 利润额 300, 金额3 350 and 金额4 270. 金额3 is an intermediate value and is not shown.
    d.columns.computed = {s(u"利润额;销售金额-成本金额"), s(u"金额3;利润额+金额1"), s(u"金额4;金额3-金额")};
    d.columns.costKinds = {393, 421}; // 利润额, 金额4
    return d;
}

TfrmPSaleStatQuery::TfrmPSaleStatQuery(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TreeStatWindow(dm, saleStatDescription(dm, mode), mode, parent)
{
    AddCommand(QStringLiteral("btnDate"), QStringLiteral("查询条件"), gbtQueryCond, [this, &dm] {
        if (forms::ShowCondBox(dm, Conditions, forms::conditionSets().CondDates, UnitType))
            Query();
    });
    AddPrintAndHelp();
    AddCloseOrClimb();
    chkFilterZero = new QCheckBox(dm.GetLibString(1189), ToolBar);
    chkFilterZero->setObjectName(QStringLiteral("chkFilterZero"));
    // Ticked before the signal is connected, so the handler does not run here and the model is set
    // by hand below to the matching state, zero rows hidden. Later toggles change the display
    // without a new query.
    chkFilterZero->setChecked(true);
    ToolBar->addWidget(chkFilterZero);
    GrdMain->Model().SetDisplayZeroDataUse(true);
    GrdMain->Model().SetDisplayZeroData(false);
    connect(chkFilterZero, &QCheckBox::toggled, this, [this](bool on) { GrdMain->Model().SetDisplayZeroData(!on); });
}

void ShowSaleStat(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmPSaleStatQuery(dm, mode);
    forms::ShowMdiChild(window);
    // The window has to exist first because the box writes into its Conditions; a cancel closes it
    // before any query has run.
    if (!forms::ShowCondBox(dm, window->Conditions, forms::conditionSets().CondDates, window->UnitType)) {
        window->close();
        return;
    }
    window->Query();
    window->EndSetup();
}

} // namespace ledra::statistics
