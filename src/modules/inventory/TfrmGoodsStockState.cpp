/*
 * Shows how the stock of goods is spread over the warehouses of a group, as a walkable goods tree
 * or as a flat part list of one class. The entry functions create the window, show it, query it
 * and then end its setup, in that order. The group id lives in the btCustom01 condition: the query
 * uses it, the columns are made from it, and choosing another group replaces it and queries again.
 * Double clicks go down the tree until a row has no children, then open the ledger.
 */
#include "modules/inventory/TfrmGoodsStockState.h"

#include "controls/edits/Buttons.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/basedata/TfrmGroup.h"
#include "modules/inventory/StockDistribution.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kGoodsNameKind = 2;
// Shown by btnListClick() when the list of the current class is asked for on a row without
// children.
constexpr int kOnlyClassesMessage = 2247;

// The warehouse names of a group, in the order of the distribution's pairs.
QStringList groupNames(client::TdmClient& dm, const QString& groupId)
{
    client::ClientDataSet names;
    QStringList out;
    // A failed call gives an empty list, so no warehouse names reach the column builder.
    if (dm.OpenProcData(QStringLiteral("Suc_BB_ckzumc"), {QStringLiteral("@zu_ID"), QStringLiteral("@cMode"), QStringLiteral("@Oper_ID")},
                        {groupId, QString(), dm.login().LoginOperatorId}, names)
        < 0)
        return out;
    // The name is taken from the second field by position, and row order is kept because the
    // column pairs are matched to it.
    for (qsizetype r = 0; r < names.data().rowCount(); ++r)
        out.append(names.data().row(r).value(1).toString());
    return out;
}

forms::QueryDescription distributionDescription(client::TdmClient& dm, const QString& groupId, const QString& listClass)
{
    const bool partList = !listClass.isEmpty();
    forms::QueryDescription d;
    d.formName = partList ? QStringLiteral("frmGoodsStateLay") : QStringLiteral("frmGoodsStockState");
    d.functionCaption = QStringLiteral("库存分布表");
    d.title = partList ? QStringLiteral("当前库存分布情况表列表") : QStringLiteral("当前库存分布情况表");
    d.helpTopic = QStringLiteral("业务查询/库存分布表");
    d.procedure = QStringLiteral("Suc_BB_kcfb");
    // btCMode tells the procedure which form is wanted, N for the part list and L for one tree
    // level; btParID holds the class to list or the level to show.
    d.presets = {{btDBName, QStringLiteral("sckgoods")},
                 {btParID, partList ? listClass : QStringLiteral("00000")},
                 {btOperator, dm.login().LoginOperatorId},
                 {btCMode, partList ? QStringLiteral("N") : QStringLiteral("L")},
                 {btCustom01, groupId}};
    // The flat list has no tree condition to walk, hence -1.
    d.treeSlot = partList ? -1 : btParID;
    // Columns made from each result: one pair per warehouse of the group.
    d.columnsOf = [&dm](const DataPacket& result, const forms::TConditions& conditions) {
        // Runs for each result and reads the group from the conditions, so the headings follow a
        // changed group. dm is held by reference and must outlive the window.
        const DistributionTexts texts{dm.GetLibString(1491), dm.GetLibString(1525), dm.GetLibString(1266)};
        return distributionColumns(forms::fieldNames(result), groupNames(dm, conditions.text(btCustom01)), dm.GetSameCostModeCW() != 0,
                                   texts);
    };
    return d;
}

} // namespace

TfrmGoodsStockState::TfrmGoodsStockState(client::TdmClient& dm, const QString& groupId, const QString& listClass, QWidget* parent)
    : TfrmQueryWindow(dm, distributionDescription(dm, groupId, listClass), parent)
    , m_dm(dm)
    , m_partList(!listClass.isEmpty())
{
    // Listing, changing the group and going up belong to the tree alone. In the part list
    // tbtReturn therefore stays null.
    if (!m_partList) {
        AddCommand(QStringLiteral("ToolButton6"), QStringLiteral("库存列表"), gbtList, [this] { btnListClick(); });
        AddCommand(QStringLiteral("ToolButton1"), dm.GetLibString(1003), gbtCustom01, [this] { btnSelectGroupClick(); });
    }
    AddCommand(QStringLiteral("ToolButton2"), QStringLiteral("明细账"), gbtAccountDetail, [this] { btnDetailClick(); });
    AddPrintAndHelp();
    if (!m_partList)
        tbtReturn = AddCommand(QStringLiteral("tbtReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { WalkUp(); });
    AddCommand(QStringLiteral("ToolButton5"), m_partList ? QStringLiteral("退出") : QStringLiteral("关闭"), gbtExit, [this] { close(); });
}

void TfrmGoodsStockState::AfterQuery()
{
    // The null test is needed for the part list; in the tree the button is disabled at the top
    // level.
    if (tbtReturn)
        tbtReturn->setEnabled(!Tree().atTop());
}

void TfrmGoodsStockState::RowDoubleClicked()
{
    // A part list row opens the ledger even if it is a class, since the flat list cannot be
    // walked.
    if (m_partList || CurrentSons() <= 0)
        btnDetailClick();
    else
        WalkDown();
}

void TfrmGoodsStockState::btnListClick(int choice)
{
    if (CurrentId().isEmpty())
        return;
    // A negative choice asks the user; if it is still negative afterwards, the question was
    // cancelled and nothing opens.
    if (choice < 0)
        choice = basedata::SelectTotalKind(m_dm, CurrentCell(kGoodsNameKind), this);
    if (choice < 0)
        return;
    // Choice 0 keeps the id for all goods. Choice 1 on row 00001 replaces it with 00001, provided
    // that row has children.
    QString under = QString(forms::kAllRecordsId);
    if (choice == 1) {
        if (CurrentSons() <= 0)
            return Inform(m_dm.GetServerMessage(kOnlyClassesMessage));
        under = CurrentId();
    }
    ShowStockDistributionList(m_dm, under, Conditions.text(btCustom01));
}

void TfrmGoodsStockState::btnSelectGroupClick(const QString& groupId)
{
    QString group = groupId;
    // A cancelled selection leaves the present group and its columns as they are.
    if (group.isEmpty() && !basedata::SelectWarehouseGroup(m_dm, group, false, u'G', this))
        return;
    // Only the group changes here; btParID is not reset, so the tree level is kept in the
    // conditions.
    Conditions.set(btCustom01, group);
    Query();
}

void TfrmGoodsStockState::btnDetailClick(const QString& warehouse)
{
    const QString goods = CurrentId();
    if (goods.isEmpty())
        return;
    QString store = warehouse;
    // Without a given warehouse the user picks one, and the first entry picked is used; cancelling
    // or picking none opens no ledger.
    if (store.isEmpty()) {
        basedata::PickRequest request;
        request.kind = iface::sbtKType;
        request.options = TBaseSelectOption::bopSelectClass;
        basedata::TBaseArray picked;
        if (!basedata::SelectBase(m_dm, request, picked, this) || picked.isEmpty())
            return;
        store = picked.first().TypeID;
    }
    // The ledger is reached by routine name, so the arguments count by position. The first is 0
    // when GetSameCostModeCW() is nonzero and 5 when it is zero.
    client::runAreaRoutine(QStringLiteral("ShowStockDetailLedger"),
                           {m_dm.GetSameCostModeCW() != 0 ? QStringLiteral("0") : QStringLiteral("5"), goods, store, QString(), QString()},
                           QStringLiteral("明细账"));
}

void ShowStockDistribution(client::TdmClient& dm)
{
    // The group is chosen before the window is created, so cancelling leaves no empty window
    // behind.
    QString group;
    if (!basedata::SelectWarehouseGroup(dm, group, true, u'G'))
        return;
    auto* window = new TfrmGoodsStockState(dm, group);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
}

TfrmGoodsStockState* ShowStockDistributionList(client::TdmClient& dm, const QString& classId, const QString& groupId)
{
    // An empty class must become the all goods id, because the constructor takes an empty
    // listClass as a request for the tree window.
    auto* window = new TfrmGoodsStockState(dm, groupId, classId.isEmpty() ? QString(forms::kAllRecordsId) : classId);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::inventory
