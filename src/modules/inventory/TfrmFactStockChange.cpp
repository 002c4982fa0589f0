/*
 * Shows what one store held before a period, received, issued and held at its end, either level by
 * level through the goods tree or as a flat list. OpenFactStockChange() asks for store and dates,
 * then opens the window and queries it; OpenQuery() builds m_table on the first query and
 * afterwards just cuts rows out of it. Moving through the tree changes the btPtype condition and
 * queries again. OpenList() opens a second window that copies the table, so its figures match the
 * source window without another build.
 */
#include "modules/inventory/TfrmFactStockChange.h"

#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmDialogParent.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/inventory/StockDrills.h"
#include "modules/inventory/TfrmCheckGoodsQtyNdx.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// The first two are offered in this order by AskListRange, and OpenList() takes 1 as all goods and
// 2 as the current class, so their order matters.
constexpr int kAllGoodsText = 1627, kClassGoodsText = 1628, kShowZeroText = 3332;
constexpr int kLevelLength = 5; // a tree id grows by 5 characters a level

forms::QueryDescription listDescription(const QString& operatorId)
{
    forms::QueryDescription d = factStockChangeDescription(operatorId);
    d.title = QStringLiteral("仓库变动表列表");
    return d;
}

} // namespace

forms::QueryDescription factStockChangeDescription(const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmFactStockChange");
    d.functionCaption = QStringLiteral("仓库库存变动表");
    d.title = QStringLiteral("仓库变动表");
    d.procedure = QStringLiteral("Suc_BB_KC_swstion");
    d.helpTopic = QStringLiteral("仓库管理(n)/业务查询/仓库库存查询");
    d.presets = {{btPtype, QStringLiteral("00000")}, {btOperator, operatorId}, {btLMode, 1}};
    d.treeSlot = btPtype;
    // Each binding ties a column key to a field that OpenQuery() creates, so the field names must
    // agree in both places. The shown list uses the same keys with a heading of their own: 数量1 is
    // bound to RQty and headed 本期入库数量. The id and the child count are bound but not shown.
    d.columns.bindings = {QStringLiteral("商品编号;ACODE"), QStringLiteral("商品全名;wh_mc"), QStringLiteral("规格;GG"),
                          QStringLiteral("型号;TYPE"),      QStringLiteral("产地;AREA"),      QStringLiteral("单位;UNIT_mc1"),
                          QStringLiteral("数量;BQty"),      QStringLiteral("数量1;RQty"),     QStringLiteral("数量2;IQty"),
                          QStringLiteral("数量3;EQty"),     QStringLiteral("ID号;dataid"),    QStringLiteral("儿子数;child")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("规格"),
                       QStringLiteral("型号"),
                       QStringLiteral("产地"),
                       QStringLiteral("单位"),
                       QStringLiteral("数量;上期数量"),
                       QStringLiteral("数量1;本期入库数量"),
                       QStringLiteral("数量2;本期出库数量"),
                       QStringLiteral("数量3;本期存量")};
    return d;
}

TfrmFactStockChange::TfrmFactStockChange(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end,
                                         QWidget* parent)
    : TfrmQueryWindow(dm, factStockChangeDescription(dm.login().LoginOperatorId), parent)
    , m_dm(dm)
{
    // OpenQuery() reads these three conditions when it builds the table, so they must be set
    // before the caller runs Query().
    Conditions.set(btKtype, store);
    Conditions.set(btDateBegin, begin);
    Conditions.set(btDateEnd, end);
    addTools();
}

// m_built starts true because the table is copied from the source, so OpenQuery() never calls
// Build() here and m_buildCode stays 0. The source must have been queried before, or the copy has
// no rows to list.
TfrmFactStockChange::TfrmFactStockChange(client::TdmClient& dm, const TfrmFactStockChange& source, const QString& classId, QWidget* parent)
    : TfrmQueryWindow(dm, listDescription(dm.login().LoginOperatorId), parent)
    , m_dm(dm)
    , m_table(source.m_table)
    , m_built(true)
    , m_listMode(true)
    , m_listClass(classId)
{
    // OpenDetail() still needs the store in the list window, so the source's conditions are
    // carried over along with the table.
    for (int kind : {int(btKtype), int(btDateBegin), int(btDateEnd)})
        Conditions.set(kind, source.Conditions.value(kind));
    addTools();
    // Must follow addTools(), which creates the button. OpenList() also returns at once in list
    // mode.
    GBitbtn1->setVisible(false);
}

void TfrmFactStockChange::addTools()
{
    GBitbtn1 = AddCommand(QStringLiteral("GBitbtn1"), QStringLiteral("列表"), gbtCustom01, [this] { OpenList(); });
    GBitbtn6 = AddCommand(QStringLiteral("GBitbtn6"), QStringLiteral("明细账"), gbtCustom02, [this] { OpenDetail(); });
    AddCommand(QStringLiteral("btnHlp"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QStringLiteral("仓库变动表")); });
    btnExit = AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { LevelUp(); });
    GCheckBox1 = new QCheckBox(m_dm.GetLibString(kShowZeroText), ToolBar);
    GCheckBox1->setObjectName(QStringLiteral("GCheckBox1"));
    // Set before the signal is connected, so the handler does not run for it; the model gets the
    // same starting value directly below.
    GCheckBox1->setChecked(true);
    ToolBar->addWidget(GCheckBox1);
    GrdMain->Model().SetDisplayZeroDataUse(true);
    GrdMain->Model().SetDisplayZeroData(true);
    // Switching zero display changes the grid model alone and runs no query.
    connect(GCheckBox1, &QCheckBox::toggled, this, [this](bool on) { GrdMain->Model().SetDisplayZeroData(on); });
    AskListRange = [this] { return basedata::SelectOneOf(m_dm, description().title, {kAllGoodsText, kClassGoodsText}, 1, this); };
}

TfrmFactStockChange* TfrmFactStockChange::OpenList()
{
    if (m_listMode)
        return nullptr;
    // A missing AskListRange counts as choice 0, which like a cancelled question opens nothing.
    const int choice = AskListRange ? AskListRange() : 0;
    if (choice != 1 && choice != 2)
        return nullptr;
    // On an empty grid choice 2 yields an empty id, and no window is opened.
    const QString classId = choice == 1 ? QStringLiteral("00000") : CurrentId().trimmed();
    if (classId.isEmpty())
        return nullptr;
    auto* list = new TfrmFactStockChange(m_dm, *this, classId);
    forms::ShowMdiChild(list);
    list->Query();
    list->EndSetup();
    return list;
}

// Passes on the goods and the store, but not the period of this table.
void TfrmFactStockChange::OpenDetail()
{
    openWarehouseStockLedger(m_dm, CurrentId().trimmed(), Conditions.text(btKtype));
}

// Goes up by cutting the current row's id, not by a remembered path. With row 000010000200003 the
// grid shows the children of 0000100002; cutting 10 of the 15 characters gives 00001, whose
// children are shown next. A 10 character id leads to 00000, the top.
void TfrmFactStockChange::LevelUp()
{
    const QString id = CurrentId().trimmed();
    // Covers an empty grid, where the id has length 0, and top level rows such as 00001, which
    // have no level above them.
    if (m_listMode || id.size() <= kLevelLength) {
        close();
        return;
    }
    // The level above the current row's own: its grandparent's children.
    Conditions.set(btPtype, id.size() == 2 * kLevelLength ? QStringLiteral("00000") : id.left(id.size() - 2 * kLevelLength));
    Query();
}

// Rows with children open their level, others the ledger; in the flat list even a class row goes
// to the ledger.
void TfrmFactStockChange::RowDoubleClicked()
{
    if (!m_listMode && CurrentSons() > 0)
        WalkDown();
    else
        OpenDetail();
}

int TfrmFactStockChange::OpenQuery(controls::TParams*)
{
    // Changing store or dates after the first query has no effect on the figures, because the
    // table is not built again. The code of that one build is returned by later queries too.
    if (!m_built) {
        m_buildCode = m_table.Build(m_dm, Conditions.text(btKtype), Conditions.text(btDateBegin), Conditions.text(btDateEnd));
        m_built = true;
    }
    auto text = [](const QString& name, int size) { return FieldInfo{name, FieldType::String, size}; };
    auto quantity = [](const QString& name) { return FieldInfo{name, FieldType::Decimal, 0, 18, Decimal::kQuantityScale}; };
    // appendRow() below fills these fields by position, so a field added or moved here needs the
    // same change there.
    DataPacket out({text(QStringLiteral("ACODE"), 50), text(QStringLiteral("wh_mc"), 66), text(QStringLiteral("GG"), 20),
                    text(QStringLiteral("TYPE"), 20), text(QStringLiteral("AREA"), 30), text(QStringLiteral("UNIT_mc1"), 8),
                    quantity(QStringLiteral("BQty")), quantity(QStringLiteral("RQty")), quantity(QStringLiteral("IQty")),
                    quantity(QStringLiteral("EQty")), text(QStringLiteral("dataid"), 50),
                    FieldInfo{QStringLiteral("child"), FieldType::Integer}});
    // The table holds doubles; they are converted at the same scale the quantity fields declare.
    auto q = [](double v) { return QVariant::fromValue(Decimal::fromDouble(v, Decimal::kQuantityScale)); };
    const QList<StockChangeRow> rows = m_listMode ? m_table.List(m_listClass) : m_table.Level(Conditions.text(btPtype));
    for (const StockChangeRow& r : rows)
        out.appendRow(
            {r.code, r.name, r.spec, r.model, r.area, r.unit, q(r.before), q(r.received), q(r.issued), q(r.end), r.id, r.children});
    cdsGetRecordSet.open(std::move(out));
    return m_buildCode;
}

void OpenFactStockChange(client::TdmClient& dm)
{
    forms::TConditions conditions;
    if (!forms::ShowCondBox(dm, conditions, storeRangeConditions(), forms::TUnitType::utJxc))
        return;
    auto* window = new TfrmFactStockChange(dm, conditions.text(btKtype), conditions.text(btDateBegin), conditions.text(btDateEnd));
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
}

} // namespace ledra::inventory
