/*
 * Lists the goods of one tree level with their sales in the warehouses of a chosen group. The
 * group, the date range and the tree's parent id live in Conditions; the commands change them and
 * call Query. The columns depend on the group, so they are built from the result's fields and the
 * group's warehouse names. A double click walks down a class or, on a leaf, asks for a warehouse
 * and opens the sales ledger.
 */
#include "modules/statistics/TfrmGetSaleLay.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/TfrmGroup.h"
#include "modules/statistics/GoodsPick.h"
#include "modules/statistics/WarehouseSalesColumns.h"
#include "session/AreaContext.h"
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

constexpr int kWarehouseKind = 10;

// The warehouse names of a group, in the order of the result's pairs.
QStringList groupNames(client::TdmClient& dm, const QString& group)
{
    // A local data set keeps the names apart from the rows of the window's own query.
    client::ClientDataSet names(QStringLiteral("names"));
    QStringList out;
    // A negative result means the call failed; the caller then gets an empty list rather than an
    // error.
    if (dm.OpenProcData(QStringLiteral("Suc_BB_ckzumc"), {QStringLiteral("@zu_ID"), QStringLiteral("@cMode"), QStringLiteral("@Oper_ID")},
                        {group, QString(), dm.login().LoginOperatorId}, names)
        < 0)
        return out;
    // The name is the second field. The row order must be kept because names are matched to the
    // result by position.
    for (qsizetype r = 0; r < names.data().rowCount(); ++r)
        out.append(names.data().value(r, 1).toString());
    return out;
}

} // namespace

TfrmGetSaleLay::TfrmGetSaleLay(client::TdmClient& dm, const QString& group, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm, group] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmGetSaleLay");
            d.functionCaption = s(u"仓库销售分布表");
            d.title = s(u"仓库销售分布表");
            d.procedure = QStringLiteral("Suc_BB_xsfb");
            d.presets = {{btCustom01, group}, {btParID, QStringLiteral("00000")}, {btOperator, dm.login().LoginOperatorId}};
            d.treeSlot = btParID;
            // The group is read from the conditions at the time of the call, not from the captured
            // `group`, so picking another group also changes the warehouse names in the columns.
            d.columnsOf = [&dm](const DataPacket& result, const forms::TConditions& conditions) {
                return warehouseSalesColumns(forms::fieldNames(result), groupNames(dm, conditions.text(btCustom01)), dm.GetLibString(1491),
                                             dm.GetLibString(1525));
            };
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    const QString begin = dm.GetCurPeriodBegin(), end = dm.GetCurPeriodEnd();
    // The range starts as the current period. Each end falls back to the login date on its own, so
    // a period with a begin but no end runs from that begin to the login date.
    Conditions.set(btDateBegin, begin.isEmpty() ? dm.login().LoginDateText : begin);
    Conditions.set(btDateEnd, end.isEmpty() ? dm.login().LoginDateText : end);
    // OpenLedger calls the picker through this member, so another function can be assigned after
    // construction.
    PickWarehouse = [this](QString& warehouse) {
        QString name;
        return pickOneRecord(m_dm, kWarehouseKind, TBaseSelectOption::bopAllSelect, this, warehouse, name);
    };
    AddCommand(QStringLiteral("BtnSelectGroup"), dm.GetLibString(1003), gbtGroup, [this] {
        QString id;
        if (basedata::SelectWarehouseGroup(m_dm, id, false, u'G', this)) {
            Conditions.set(btCustom01, id);
            Query();
        }
    });
    // Asks for the dates; the group is not part of this condition set.
    AddCommand(QStringLiteral("btnSelectDate"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
            Query();
    });
    // 单据配置: the bill types the operator chose; a change queries again.
    AddCommand(QStringLiteral("btnBillConfig"), QStringLiteral("单据配置"), gbtVchConfig, [this] {
        if (client::runAreaRoutine(QStringLiteral("ShowBillConfig"), {2}, QStringLiteral("单据配置")).toBool())
            Query();
    });
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenLedger(); });
    GBitbtn1 = AddCommand(QStringLiteral("GBitbtn1"), QStringLiteral("上一级"), gbtCustom20, [this] { WalkUp(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
    // The box starts unchecked, which matches the false given to SetDisplayZeroData below.
    // Toggling it changes that grid setting without a new query.
    GCheckBox1 = new QCheckBox(s(u"显示所有商品"), ToolBar);
    GCheckBox1->setObjectName(QStringLiteral("GCheckBox1"));
    ToolBar->addWidget(GCheckBox1);
    GrdMain->Model().SetDisplayZeroDataUse(true);
    GrdMain->Model().SetDisplayZeroData(false);
    connect(GCheckBox1, &QCheckBox::toggled, this, [this](bool on) { GrdMain->Model().SetDisplayZeroData(on); });
}

void TfrmGetSaleLay::AfterQuery()
{
    // At the top there is no level to go up to.
    GBitbtn1->setEnabled(!Tree().atTop());
}

void TfrmGetSaleLay::RowDoubleClicked()
{
    if (CurrentSons() > 0)
        WalkDown();
    else
        OpenLedger();
}

bool TfrmGetSaleLay::OpenLedger()
{
    const QString id = CurrentId();
    QString warehouse;
    // The order of the tests matters: without a current row the picker does not open, and an unset
    // picker is caught before the call, since calling an empty std::function throws.
    if (id.isEmpty() || !PickWarehouse || !PickWarehouse(warehouse))
        return false;
    // The ledger reads these slots by position; those not set stay empty. The goods id goes in
    // slot 1 and the picked warehouse in slot 4.
    std::array<QString, 13> texts;
    texts[0] = QStringLiteral("21");
    texts[1] = id;
    texts[4] = warehouse;
    texts[5] = texts[6] = QStringLiteral("00000");
    texts[7] = QString::number(m_dm.GetAccPeriod());
    texts[12] = s(u"商品销售明细账");
    forms::drill::openLedger(u'S', 0, 0, texts);
    return true;
}

TfrmGetSaleLay* ShowWarehouseSaleDistribution(client::TdmClient& dm)
{
    QString group;
    // The group is asked before the window exists, so a cancelled choice returns null and leaves
    // nothing to close.
    if (!basedata::SelectWarehouseGroup(dm, group, true, u'G'))
        return nullptr;
    auto* window = new TfrmGetSaleLay(dm, group);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::statistics
