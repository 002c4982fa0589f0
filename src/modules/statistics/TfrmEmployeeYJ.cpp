/*
 * Shows sales, returns and collections per employee for a date range and works out the collection
 * rate of the rows on the client. OpenQuery sends the conditions, a parent id and the display mode
 * to the procedure; AfterQuery then filters the rows, writes the rates and sets the return button.
 * In tree mode 'T' the level shown is m_parent, moved by DrillDown and Climb. List mode 'L'
 * queries by m_queryParent instead, so the place in the tree survives a visit to the list.
 * Commands must set these fields before they call Query, because the query reads them.
 */
#include "modules/statistics/TfrmEmployeeYJ.h"

#include "modules/statistics/StatisticsConditions.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/statistics/StatisticsRates.h"
#include "session/TdmClient.h"
#include "common/routines/TreeCodes.h"

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

constexpr int kRate = 171, kCollected = 420, kNet = 421;
// The dataid of the row for what no employee handled; AfterQuery filters on it and OpenDetail
// refuses it.
const QString kNoEmployee = QStringLiteral("x");

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// An empty id counts as the top just as "00000" does.
bool isTop(const QString& id)
{
    return id.isEmpty() || id == u"00000";
}

// Shared by the entry routine and the 查询条件 button, so both ask the same conditions.
forms::TCondition performanceConditions(client::TdmClient& dm)
{
    forms::TCondition c;
    c.Title = dm.GetLibString(1057);
    addDateRange(c);
    c.Items += {pickItem(btCType, classOrAll()), pickItem(btDtype, classOrAll())};
    return c;
}

} // namespace

// Net and outstanding are computed from the bound amounts: sales 1000, returns 200 and collected
// 600 give net 800 and outstanding 200. 金额5 builds on 金额4, so a change to the net formula changes
// the outstanding amount too.
forms::QueryDescription employeePerformanceDescription()
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmEmployeeYJ");
    d.functionCaption = s(u"职员业绩统计表");
    d.title = s(u"职员业绩统计表");
    d.helpTopic = s(u"业务查询/职员业绩统计");
    d.procedure = QStringLiteral("Suc_BB_Zyyjtj");
    d.presets = {{btEtype, QStringLiteral("00000")}, {btDtype, QStringLiteral("00000")}, {btCType, QStringLiteral("00000")}};
    d.columns.bindings = {s(u"金额1;销售金额"), s(u"金额2;退货金额"), s(u"金额3;已收金额"), s(u"职员全名;wh_mc"),
                          s(u"职员编号;ACode"), s(u"ID号;dataid"),    s(u"儿子数;child")};
    d.columns.shown = {s(u"行号;FIX"),       s(u"职员编号"),       s(u"职员全名"),       s(u"金额1;销售金额"),  s(u"金额2;退货金额"),
                       s(u"金额4;销售净额"), s(u"金额3;已收金额"), s(u"金额5;未收金额"), s(u"字符串;回款率(%)")};
    // The rate is the window's (as text, rounded; the totals row's from the totals).
    d.columns.computed = {s(u"金额4;金额1-金额2"), s(u"金额5;金额4-金额3")};
    return d;
}

TfrmEmployeeYJ::TfrmEmployeeYJ(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, employeePerformanceDescription(), parent)
    , m_dm(dm)
{
    // Results below 1 become 0, which ToggleList takes as cancelled.
    AskListChoice = [this] {
        const int choice = basedata::SelectOneOf(m_dm, QString(), {1627, 1628}, 1, this);
        return choice < 1 ? 0 : choice;
    };
    tbCondit = AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, performanceConditions(m_dm), UnitType))
            Query();
    });
    // Going back from the list needs no choice, so the question is asked in tree mode only and 0
    // is passed otherwise.
    tbList = AddCommand(QStringLiteral("btnLay"), QStringLiteral("列表"), gbtList,
                        [this] { ToggleList(m_mode == u'L' ? 0 : AskListChoice()); });
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("销售明细"), gbtCustom01, [this] { OpenDetail(u'S'); });
    AddCommand(QStringLiteral("GBitbtn1"), QStringLiteral("收款明细"), gbtCustom02, [this] { OpenDetail(u'G'); });
    tbtReturn = AddCommand(QStringLiteral("btnReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { Climb(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("BbtnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    GrdMain->Model().SetDisplayZeroDataUse(true);
    GrdMain->Model().SetDisplayZeroData(false);
}

int TfrmEmployeeYJ::OpenQuery(controls::TParams* outputs)
{
    // Tree mode sends "00000" for an empty parent. List mode leaves its parent empty, which stands
    // for all employees.
    if (m_mode == u'T' && m_parent.isEmpty())
        m_parent = QStringLiteral("00000");
    const QString parent = m_mode == u'L' ? m_queryParent : m_parent;
    // Names and values are matched by position, so a parameter added to one list needs its value
    // at the same place in the other.
    return m_dm.OpenProcData(QStringLiteral("Suc_BB_Zyyjtj"),
                             {QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"), QStringLiteral("@szzcId"),
                              QStringLiteral("@szDdataid"), QStringLiteral("@szdcId"), QStringLiteral("@szPId"), QStringLiteral("@cMode")},
                             {Conditions.text(btDateBegin), Conditions.text(btDateEnd), Conditions.text(btEtype), Conditions.text(btDtype),
                              Conditions.text(btCType), parent, QString(m_mode)},
                             cdsGetRecordSet, outputs);
}

void TfrmEmployeeYJ::AfterQuery()
{
    // The row of what no employee handled belongs to the top and the list of all.
    const bool showNoEmployee = Conditions.text(btEtype) == u"00000" && (m_mode == u'L' ? m_queryParent.isEmpty() : isTop(m_parent));
    // Below the top, in the list of one class or with an employee condition set, the row with id
    // "x" is filtered out.
    if (!showNoEmployee)
        ShowRowsWhere(
            [](const DataPacket& rows, qsizetype r) { return rows.value(r, rows.fieldIndex(u"dataid")).toString() != kNoEmployee; });
    auto& m = GrdMain->Model();
    // Data rows count from 1. No result field is bound to the rate column, so its cells are
    // written here from collected and net.
    for (int r = 1; r <= m.DataRowCount(); ++r)
        m.SetDataCell(kRate, r, percentText(m.GetDataCell(kCollected, r).toDouble(), m.GetDataCell(kNet, r).toDouble()));
    // The total rate comes from the summed amounts, not from the row rates: 50 of 100 and 300 of
    // 300 make 350 of 400, not the mean of the two rates.
    if (m.TotalRowIndex() > 0)
        m.SetCell(kRate, m.TotalRowIndex(), totalPercentText(m.GetColumnTotal(kCollected), m.GetColumnTotal(kNet)));
    // Climb itself checks for the top but not for the mode, so disabling the button is what keeps
    // it from being used in the list.
    tbtReturn->setEnabled(!isTop(m_parent) && m_mode != u'L');
}

void TfrmEmployeeYJ::RowDoubleClicked()
{
    DrillDown();
}

void TfrmEmployeeYJ::DrillDown()
{
    // A leaf has no level below it, and the list does not query by m_parent, so a step there would
    // only move the place the tree returns to.
    if (CurrentSons() <= 0 || m_mode == u'L')
        return;
    m_parent = CurrentId();
    Query();
}

void TfrmEmployeeYJ::Climb()
{
    if (isTop(m_parent))
        return;
    const QString up = ParentCode5(m_parent);
    m_parent = up.isEmpty() ? QStringLiteral("00000") : up;
    if (isTop(m_parent))
        tbCondit->setEnabled(true);
    Query();
}

void TfrmEmployeeYJ::ToggleList(int choice)
{
    // The choice is ignored here. m_parent was not touched by the list, so the tree reopens at the
    // level it was left on.
    if (m_mode == u'L') {
        m_mode = u'T';
        Query();
        tbCondit->setEnabled(true);
        tbList->setText(QStringLiteral("列表"));
        return;
    }
    if (choice == 0)
        return;
    if (choice == 2) {
        // Refused before m_mode or m_queryParent changes, so the tree stays as it was.
        if (CurrentSons() == 0) {
            Inform(QStringLiteral("请选择一类进行列表！"));
            return;
        }
        // Taken before Query replaces the rows, while the current row is still the chosen class.
        m_queryParent = CurrentId();
    } else {
        m_queryParent.clear();
    }
    m_mode = u'L';
    Query();
    tbCondit->setEnabled(false);
    tbList->setText(QStringLiteral("分组"));
}

void TfrmEmployeeYJ::OpenDetail(QChar kind)
{
    const QString id = CurrentId();
    if (id.isEmpty() || id == kNoEmployee)
        return;
    // The ledger is for a single employee; a class row gets a message instead.
    if (CurrentSons() != 0) {
        Inform(m_dm.GetServerMessage(8022));
        return;
    }
    // The slots are read by position, and those not set here stay empty. Slot 12 gets a title for
    // the sales ledger only.
    std::array<QString, 13> texts;
    texts[2] = Conditions.text(btCType);
    texts[3] = id;
    texts[5] = Conditions.text(btDtype);
    texts[8] = Conditions.text(btDateBegin);
    texts[9] = Conditions.text(btDateEnd);
    if (kind == u'S')
        texts[12] = QStringLiteral("职员销售明细表");
    forms::drill::openLedger(kind, kind == u'S' ? -1 : 0, 0, texts);
}

void ShowEmployeePerformance(client::TdmClient& dm)
{
    // The window comes first because the condition box writes into its Conditions. Cancel closes
    // it before a query has run.
    auto* window = new TfrmEmployeeYJ(dm);
    forms::ShowMdiChild(window);
    if (!forms::ShowCondBox(dm, window->Conditions, performanceConditions(dm), window->UnitType)) {
        window->close();
        return;
    }
    window->Query();
    window->EndSetup();
}

} // namespace ledra::statistics
