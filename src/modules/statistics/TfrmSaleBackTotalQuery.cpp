#include "modules/statistics/TfrmSaleBackTotalQuery.h"
#include "session/AreaContext.h"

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

forms::QueryDescription collectionDescription(client::TdmClient& dm, QChar mode)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmSaleBackTotalQuery");
    d.functionCaption = mode == u'E' ? s(u"职员回款统计") : mode == u'D' ? s(u"部门回款统计") : s(u"客户回款统计");
    d.title = mode == u'E' ? dm.GetLibString(1192) : mode == u'D' ? dm.GetLibString(1329) : s(u"客户回款统计");
    d.procedure = QStringLiteral("Suc_BB_salehksumtj");
    const QString all = QStringLiteral("00000");
    d.presets = {{btCMode, QString(mode)}, {btLMode, 0},   {btBtype, all},
                 {btEtype, all},           {btDtype, all}, {btOperator, dm.login().LoginOperatorId}};
    d.treeSlot = treeSlotOf(mode);
    const QString code = codeCaptionOf(mode), name = nameCaptionOf(mode);
    d.columns.bindings = {code + s(u";ACODE"), name + s(u";wh_mc"),
                          s(u"金额;TOTAL"),    s(u"ID号;dataid"),
                          s(u"儿子数;child"),  (mode == u'E' ? s(u"职员ID") : mode == u'D' ? s(u"部门ID") : s(u"单位ID")) + s(u";PID")};
    d.columns.shown = {s(u"行号;FIX"), code, name, s(u"金额;") + dm.GetLibString(2773)};
    return d;
}

} // namespace

TfrmSaleBackTotalQuery::TfrmSaleBackTotalQuery(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TreeStatWindow(dm, collectionDescription(dm, mode), mode, parent)
    , m_dm(dm)
{
    btnView = AddCommand(QStringLiteral("btnView"), dm.GetLibString(1193), gbtCustom01, [this] { OpenEmployeeCustomers(); });
    btnView->setVisible(mode == u'E');
    btnView->setEnabled(mode == u'E');
    AddCommand(QStringLiteral("btnDate"), QStringLiteral("日期选择"), gbtDate, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
            Query();
    });
    // 单据配置: the bill types whose collections count; a change queries again, the zero filter off.
    AddCommand(QStringLiteral("btnConfig"), QStringLiteral("单据配置"), gbtVchConfig, [this] {
        if (!client::runAreaRoutine(QStringLiteral("ShowBillConfig"), {1}, QStringLiteral("单据配置")).toBool())
            return;
        Query();
        chkFilterZero->setChecked(false);
    });
    AddPrintAndHelp();
    AddCloseOrClimb();
    chkFilterZero = new QCheckBox(dm.GetLibString(1189), ToolBar);
    chkFilterZero->setObjectName(QStringLiteral("chkFilterZero"));
    ToolBar->addWidget(chkFilterZero);
    // The server leaves out the nodes that collected nothing.
    connect(chkFilterZero, &QCheckBox::toggled, this, [this](bool on) {
        Conditions.set(btLMode, on ? 1 : 0);
        Query();
    });
}

TfrmListEHKByCustom* TfrmSaleBackTotalQuery::OpenEmployeeCustomers()
{
    if (mode() != u'E')
        return nullptr;
    const QString id = CurrentId();
    if (id.isEmpty())
        return nullptr;
    if (CurrentSons() > 0) {
        Inform(m_dm.GetServerMessage(2102));
        return nullptr;
    }
    return ShowEmployeeCollectionsByCustomer(m_dm, id, Conditions.text(btDateBegin), Conditions.text(btDateEnd));
}

TfrmListEHKByCustom::TfrmListEHKByCustom(client::TdmClient& dm, const QString& employee, const QString& begin, const QString& end,
                                         QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmListEHKByCustom");
            d.title = dm.GetLibString(1193);
            d.helpTopic = s(u"业务查询/职员业绩分析/职员回款统计");
            d.procedure = QStringLiteral("Suc_BB_zyhkdw");
            d.presets = {{btEtype, employee}, {btDateBegin, begin}, {btDateEnd, end}, {btOperator, dm.login().LoginOperatorId}};
            d.columns.bindings = {s(u"单位编号;ACODE"), s(u"单位全名;wh_mc"), s(u"金额;TOTAL"), s(u"ID号;dataid")};
            d.columns.shown = {s(u"行号;FIX"), s(u"单位编号"), s(u"单位全名"), s(u"金额")};
            return d;
        }(),
        parent)
    , m_employee(employee)
{
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenLedger(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QString()); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

void TfrmListEHKByCustom::OpenLedger()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    std::array<QString, 13> texts;
    texts[0] = QStringLiteral("9999999999");
    texts[2] = id;
    texts[3] = m_employee;
    forms::drill::openLedger(u'E', 0, 0, texts);
}

void ShowCollectionStat(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmSaleBackTotalQuery(dm, mode);
    forms::ShowMdiChild(window);
    if (!forms::ShowCondBox(dm, window->Conditions, forms::conditionSets().CondDates, window->UnitType)) {
        window->close();
        return;
    }
    window->Query();
    window->EndSetup();
}

TfrmListEHKByCustom* ShowEmployeeCollectionsByCustomer(client::TdmClient& dm, const QString& employee, const QString& begin,
                                                       const QString& end)
{
    auto* window = new TfrmListEHKByCustom(dm, employee, begin, end);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::statistics
