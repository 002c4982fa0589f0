/*
 * Shows goods shipments for a range and lets the user walk the goods tree or switch to a flat
 * list. The position is held in m_level and m_parent: Down, CloseOrClimb and ToggleList change the
 * pair and then call Query, and OpenQuery copies it into the condition slots for the base class to
 * send. AfterQuery sets the faces of the close and list buttons to match the new position.
 * ToggleList saves the position before it enters the flat list, so that a second press returns to
 * the same class.
 */
#include "modules/statistics/TfrmGoodsSendQuery.h"

#include "controls/edits/Buttons.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/statistics/OpenWindow.h"
#include "modules/statistics/StatisticsConditions.h"
#include "session/TdmClient.h"

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// A level is counted in characters of the goods id, so the top is 5 and the next level 10.
// kFlatList goes out in place of a level to ask for the flat list.
constexpr int kLevelStep = 5, kFlatList = 100;
constexpr int kNoRowMessage = 2111, kNoClassMessage = 2247;

forms::TCondition shipmentConditions(client::TdmClient& dm)
{
    forms::TConditionItem kind;
    kind.BasicType = btLMode;
    kind.ControlType = forms::TCondControl::ComboBox;
    // Written here: the account set's text 1719 already names a stock count's kind.
    kind.ItemList = {s(u"发货"), s(u"委托代销"), s(u"发货和委托代销")};
    forms::TCondition set;
    set.Title = dm.GetLibString(1008);
    set.Items = {pickItem(btCType, classOrAll()), kind};
    addDateRange(set);
    return set;
}

} // namespace

TfrmGoodsSendQuery::TfrmGoodsSendQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmGoodsSendQuery");
            d.functionCaption = s(u"商品发货查询");
            d.title = dm.GetLibString(1356);
            d.procedure = QStringLiteral("Suc_BB_fhspcxtj");
            d.presets = {{btLMode, 0}, {btBtype, QStringLiteral("00000")}, {btCType, QStringLiteral("00000")}};
            d.columns.bindings = {s(u"商品编号;ACODE"), s(u"商品全名;wh_mc"), s(u"数量1;qichuQTY"), s(u"金额1;qichuTOTAL"),
                                  s(u"数量;QTY"),       s(u"金额;TOTAL"),     s(u"ID号;dataid"),    s(u"儿子数;child")};
            d.columns.shown = {s(u"行号;FIX"),       s(u"商品编号"),
                               s(u"商品全名"),       s(u"数量1;此前余量"),
                               s(u"金额1;此前余额"), s(u"数量;") + dm.GetLibString(2908),
                               s(u"单价"),           s(u"金额")};
            // The unit price is worked out per row from the two shown columns: an amount of 120
            // over a quantity of 4 gives 30.
            d.columns.computed = {s(u"单价;金额/数量")};
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    AskListRange = [this] { return basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this); };
    AddCommand(QStringLiteral("btnGetCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { ChooseConditions(); });
    btnList = AddCommand(QStringLiteral("btnList"), QStringLiteral("列表"), gbtList, [this] { ToggleList(); });
    AddPrintAndHelp();
    btnClose = AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { CloseOrClimb(); });
}

bool TfrmGoodsSendQuery::ChooseConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, shipmentConditions(m_dm), UnitType))
        return false;
    Query();
    return true;
}

int TfrmGoodsSendQuery::OpenQuery(controls::TParams* outputs)
{
    Conditions.set(btCustom01, m_level);
    Conditions.set(btPtype, m_parent);
    // The condition box fills btCType with the customer, and the same value has to go out in
    // btBtype too.
    Conditions.set(btBtype, Conditions.value(btCType));
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    return TfrmQueryWindow::OpenQuery(outputs);
}

void TfrmGoodsSendQuery::AfterQuery()
{
    // At the top 关闭 closes, below it climbs.
    const bool closes = m_list || m_level <= kLevelStep;
    btnClose->SetBtntype(closes ? gbtClose : gbtExit);
    btnList->SetBtntype(m_list ? gbtGroup : gbtList);
}

void TfrmGoodsSendQuery::RowDoubleClicked()
{
    Down();
}

bool TfrmGoodsSendQuery::Down()
{
    const QString id = CurrentId();
    // Only a row with children can be entered. From the top, row 00001 gives level 10 with parent
    // 00001.
    if (id.isEmpty() || CurrentSons() <= 0 || m_list)
        return false;
    m_level += kLevelStep;
    m_parent = id;
    Query();
    return true;
}

void TfrmGoodsSendQuery::CloseOrClimb()
{
    if (m_list || m_level <= kLevelStep) {
        close();
        return;
    }
    m_level -= kLevelStep;
    const QString p = m_parent.trimmed();
    // Dropping the last 5 characters gives the parent's parent: 0000100002 becomes 00001, and
    // 00001 becomes empty, the top. The lower bound of 0 matters because left() with a negative
    // length returns the whole string.
    m_parent = p.left(std::max<qsizetype>(0, p.size() - kLevelStep));
    Query();
}

void TfrmGoodsSendQuery::ToggleList()
{
    if (m_list) {
        m_parent = m_savedParent;
        m_level = m_savedLevel;
        m_list = false;
        Query();
        return;
    }
    if (CurrentId().isEmpty()) {
        Inform(m_dm.GetServerMessage(kNoRowMessage));
        return;
    }
    const int choice = AskListRange ? AskListRange() : -1;
    // Choice 2 lists the goods below the current row, so a row without children is refused before
    // any state changes.
    if (choice == 2 && CurrentSons() <= 0) {
        Inform(m_dm.GetServerMessage(kNoClassMessage));
        return;
    }
    if (choice != 1 && choice != 2)
        return;
    // Parent and level are saved before they are overwritten. CurrentId still reads the old grid
    // here, as Query runs last.
    m_savedParent = m_parent;
    m_parent = choice == 1 ? QString() : CurrentId();
    m_savedLevel = m_level;
    m_level = kFlatList;
    m_list = true;
    Query();
}

TfrmGoodsSendQuery* ShowGoodsShipmentQuery(client::TdmClient& dm)
{
    return showAfterConditions(new TfrmGoodsSendQuery(dm), &TfrmGoodsSendQuery::ChooseConditions);
}

} // namespace ledra::statistics
