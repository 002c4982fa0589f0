/*
 * Shows stock movement one goods level at a time, or flat for one class, from a table held by the
 * window. The constructor sets store and dates as conditions, the first query builds the table
 * from them, and later queries only pick rows out of it, by btPtype or by the list's class. A list
 * window takes over the table of the window it was opened from and so runs no build of its own.
 */
#include "modules/inventory/TfrmJxcQNChangeQuery.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmDialogParent.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kIdKind = 78;
constexpr int kAllGoodsText = 1627, kClassGoodsText = 1628;
// Each level adds five characters to an id, so the parent of "0000100002" is its first five,
// "00001".
constexpr int kLevelLength = 5;
const QString kTop = QStringLiteral("00000");

QString titleOf(int variant, bool list)
{
    const QString title = variant != 0 ? QStringLiteral("库存余额汇总表") : QStringLiteral("库存数量汇总表");
    return list ? title + QStringLiteral("列表") : title;
}

forms::QueryDescription movementDescription(client::TdmClient& dm, int variant, bool list)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmJxcQNChangeQuery");
    d.functionCaption = QStringLiteral("进销存变动表");
    d.title = titleOf(variant, list);
    d.procedure = QStringLiteral("Suc_BB_BDzz");
    d.helpTopic = variant != 0 ? QStringLiteral("业务查询/库存汇总表") : QStringLiteral("业务查询/库存数量汇总表");
    d.presets = {{btPtype, kTop}, {btOperator, dm.login().LoginOperatorId}, {btLMode, 1}};
    d.treeSlot = btPtype;
    d.columns = stockMovementColumns(variant, dm.GetSameCostModeCW() != 0);
    return d;
}

} // namespace

TfrmJxcQNChangeQuery::TfrmJxcQNChangeQuery(client::TdmClient& dm, int variant, const QString& store, const QString& begin,
                                           const QString& end, QWidget* parent)
    : TfrmQueryWindow(dm, movementDescription(dm, variant, false), parent)
    , m_dm(dm)
    , m_variant(variant)
{
    // Set before the first query, because the table is built from these three values once and is
    // not rebuilt if they change later.
    Conditions.set(btKtype, store.isEmpty() ? kTop : store);
    Conditions.set(btDateBegin, begin);
    Conditions.set(btDateEnd, end);
    addTools(true);
}

// m_built starts true, so OpenQuery skips the build and returns the initial m_buildCode, 0. The
// source must therefore have been queried already, or the list has no rows to show.
TfrmJxcQNChangeQuery::TfrmJxcQNChangeQuery(client::TdmClient& dm, const TfrmJxcQNChangeQuery& source, const QString& classId,
                                           QWidget* parent)
    : TfrmQueryWindow(dm, movementDescription(dm, source.m_variant, true), parent)
    , m_dm(dm)
    , m_variant(source.m_variant)
    , m_table(source.m_table)
    , m_built(true)
    , m_listMode(true)
    , m_listClass(classId)
{
    // Must match the copied table: OpenDetail passes this store and range on for the ledger.
    for (int kind : {int(btKtype), int(btDateBegin), int(btDateEnd)})
        Conditions.set(kind, source.Conditions.value(kind));
    // Creates the button and check box that the next lines use. The list follows the box and not
    // the source's m_showAll, which may be true from drilling while the box is clear.
    addTools(source.GckChang->isChecked());
    GBitbtn1->setVisible(false);
    GckChang->setEnabled(false);
    m_showAll = GckChang->isChecked();
}

void TfrmJxcQNChangeQuery::addTools(bool showUnchanged)
{
    AddCommand(QStringLiteral("GBitbtn6"), QStringLiteral("明细账"), gbtCustom02, [this] { OpenDetail(); });
    GBitbtn1 = AddCommand(QStringLiteral("GBitbtn1"), QStringLiteral("列表"), gbtCustom01, [this] { OpenList(); });
    AddCommand(QStringLiteral("btnHlp"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(description().title); });
    tbtReturn = AddCommand(QStringLiteral("tbtReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { LevelUp(); });
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtExit, [this] { close(); });
    GckChang = new QCheckBox(QStringLiteral("显示没变化的商品"), ToolBar);
    GckChang->setObjectName(QStringLiteral("GckChang"));
    // Set before the signal is connected, so the starting state triggers no query.
    GckChang->setChecked(showUnchanged);
    ToolBar->addWidget(GckChang);
    connect(GckChang, &QCheckBox::toggled, this, [this](bool on) {
        if (m_listMode || SettingUp())
            return;
        m_showAll = on;
        Query();
    });
    AskListRange = [this] { return basedata::SelectOneOf(m_dm, description().title, {kAllGoodsText, kClassGoodsText}, 1, this); };
}

int TfrmJxcQNChangeQuery::OpenQuery(controls::TParams*)
{
    // Runs once per window, so the message for each unhandled type appears once and not again at
    // every level.
    if (!m_built) {
        m_buildCode = m_table.Build(m_dm, Conditions.text(btKtype), Conditions.text(btDateBegin), Conditions.text(btDateEnd));
        m_built = true;
        for (int type : m_table.UnhandledTypes())
            forms::ShowMsg(unhandledMovementText(type), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    }
    QList<StockMovementRow> rows = m_listMode ? m_table.List(m_listClass) : m_table.Level(Conditions.text(btPtype));
    // m_showAll can differ from the check box: OpenRow and LevelUp turn it on for the level they
    // go to, and the next toggle sets it from the box again.
    if (!m_showAll)
        rows.removeIf([](const StockMovementRow& r) { return r.unchanged(); });
    cdsGetRecordSet.open(stockMovementRows(rows));
    return m_buildCode;
}

void TfrmJxcQNChangeQuery::AfterQuery()
{
    const QString parent = Conditions.text(btPtype);
    // Disabled at the top of the tree, where LevelUp would close the window; in a list it stays
    // enabled, as closing is its purpose there.
    tbtReturn->setEnabled(m_listMode || (!parent.isEmpty() && parent != kTop));
}

void TfrmJxcQNChangeQuery::OpenRow()
{
    if (!m_listMode && CurrentSons() > 0) {
        // Set before the walk, so that the query for the child level already shows unchanged
        // goods.
        m_showAll = true;
        WalkDown();
        return;
    }
    OpenDetail();
}

void TfrmJxcQNChangeQuery::LevelUp()
{
    const QString parent = Conditions.text(btPtype);
    if (m_listMode || parent.isEmpty() || parent == kTop) {
        close();
        return;
    }
    // From "0000100002" this gives "00001"; from "00001" it gives an empty string, which is
    // shorter than one level and becomes "00000".
    QString up = parent.left(parent.size() - kLevelLength);
    if (up.size() < kLevelLength)
        up = kTop;
    Conditions.set(btPtype, up);
    // With unchanged rows hidden, the class just left could be missing from the level and the loop
    // below would not find it.
    m_showAll = true;
    Query();
    // Data rows count from 1. Without a match the current row stays where the query left it.
    for (int r = 1; r <= GrdMain->Model().DataRowCount(); ++r)
        if (Cell(kIdKind, r).trimmed() == parent) {
            GrdMain->SetCurrentRow(r);
            break;
        }
}

TfrmJxcQNChangeQuery* TfrmJxcQNChangeQuery::OpenList()
{
    if (m_listMode)
        return nullptr;
    // An unset AskListRange counts as 0, which like a cancelled choice opens nothing.
    const int choice = AskListRange ? AskListRange() : 0;
    if (choice != 1 && choice != 2)
        return nullptr;
    // Choice 2 needs a current row; with an empty id no window is made.
    const QString classId = choice == 1 ? kTop : CurrentId().trimmed();
    if (classId.isEmpty())
        return nullptr;
    auto* list = new TfrmJxcQNChangeQuery(m_dm, *this, classId);
    forms::ShowMdiChild(list);
    list->Query();
    list->EndSetup();
    return list;
}

void TfrmJxcQNChangeQuery::OpenDetail()
{
    const QString goods = CurrentId().trimmed();
    if (goods.isEmpty())
        return;
    // The first argument is "0" for the variant with amounts and "5" for quantities only. The id
    // goes as it stands, so the button also passes on a class row.
    client::runAreaRoutine(QStringLiteral("ShowStockDetailLedger"),
                           {m_variant != 0 ? QStringLiteral("0") : QStringLiteral("5"), goods, Conditions.text(btKtype),
                            Conditions.text(btDateBegin), Conditions.text(btDateEnd)},
                           QStringLiteral("明细账"));
}

void ShowStockChangeSummary(client::TdmClient& dm, int variant)
{
    forms::TConditions conditions;
    QString store = kTop;
    // With amounts and the same-cost mode off, no store is asked and "00000" is kept.
    if (variant == 0 || dm.GetSameCostModeCW() != 0) {
        basedata::PickRequest request;
        request.kind = iface::sbtKType;
        request.options = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
        basedata::TBaseArray picked;
        if (!basedata::SelectBase(dm, request, picked) || picked.isEmpty())
            return;
        // Just the first pick counts, and it may be a class, since the options allow one.
        store = picked.first().TypeID;
    }
    conditions.set(btDateBegin, dm.GetCurPeriodBegin());
    conditions.set(btDateEnd, dm.GetCurPeriodEnd());
    // Cancelling here leaves before a window exists, so nothing is built.
    if (!forms::ShowCondBox(dm, conditions, forms::conditionSets().CondDates, forms::TUnitType::utJxc))
        return;
    auto* window = new TfrmJxcQNChangeQuery(dm, variant, store, conditions.text(btDateBegin), conditions.text(btDateEnd));
    forms::ShowMdiChild(window);
    window->Query();
    // Ends the setup after the first query; until then the check box handler ignores toggles while
    // SettingUp() holds.
    window->EndSetup();
}

} // namespace ledra::inventory
