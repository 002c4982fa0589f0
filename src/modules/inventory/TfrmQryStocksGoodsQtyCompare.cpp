/*
 * Compares, goods by goods, the stock in the books with the stock the warehouse bills give, and
 * lets the user group bills until the two sides agree. Control runs from the list of
 * reconciliations to the summary of the chosen one, and from there to a modal detail for one goods
 * in one warehouse. Two numbers travel together along that path: the reconciliation id, which
 * selects the summary and is what gets marked done, and its highest bill id, which selects the
 * detail's bills. The detail saves as the user works and hands back just one fact, whether the
 * goods was marked done. While it writes its own grids it raises m_filling, so that those writes
 * are not taken for typing.
 */
#include "modules/inventory/TfrmQryStocksGoodsQtyCompare.h"

#include "common/bills/StockChangeTypes.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "controls/dataset/QueryDataSet.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/plain/TSupGrids.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/inventory/StockReconciliation.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

namespace ledra::inventory {

using namespace ledra::controls;
using namespace reconcile;

namespace {

const QString kCaption = QStringLiteral("仓库库存对账");
constexpr int kNegativeGroupText = 3591; // the refusal of a group that is no whole number of 0 or more
// Cells are read and written by these kind numbers, not by column position, so the shown columns
// can be reordered freely. A kind works only in a window whose description binds it: the first two
// serve the list, the others the summary.
constexpr int kInnerNoKind = 97, kTextKind = 171, kFullNameKind = 2, kQtyKind = 311, kQty1Kind = 331, kStateKind = 190;

forms::QueryDescription chooserDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryStocksGoodsQtyCompareCond");
    d.functionCaption = kCaption;
    d.title = dm.GetLibString(2875);
    d.procedure = QStringLiteral("Suc_CKDZXX");
    // One procedure lists, adds and deletes, and the mode tells it which. "N" is the resting mode;
    // runMode puts "A" or "D" there for a single query. The id, date and name start empty and are
    // filled just before such a query.
    d.presets = {{btCMode, QStringLiteral("N")},
                 {btVchCode, 0},
                 {btDate, QString()},
                 {btFullName, QString()},
                 {btOperator, dm.login().LoginOperatorId}};
    // 单内编 and 字符串 are bound but left out of the shown columns. They carry the row's id and its
    // highest bill id for btnSelectClick, so they are needed although the user does not see them.
    d.columns.bindings = {QStringLiteral("日期;Date"), QStringLiteral("BOM名称;Name"), QStringLiteral("单内编;dcode"),
                          QStringLiteral("字符串;MaxVch")};
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("日期"), QStringLiteral("BOM名称;名称")};
    return d;
}

forms::QueryDescription summaryDescription(client::TdmClient& dm, qint64 reconciliation)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryStocksGoodsQtyCompare");
    d.functionCaption = kCaption;
    d.title = dm.GetLibString(2876);
    d.procedure = QStringLiteral("Suc_HQ_discrp");
    // The reconciliation id is a preset so that the first Query already has it; btnQueryCondClick
    // later overwrites the same slot when another one is chosen.
    d.presets = {{btPtype, QString()}, {btKtype, QString()}, {btVchCode, reconciliation}, {btOperator, dm.login().LoginOperatorId}};
    // GQty is the book quantity and FQty the warehouse quantity. The difference comes ready from
    // the server as DiscRep and is not computed here. Over is a raw flag that AfterQuery turns
    // into words.
    d.columns.bindings = {QStringLiteral("商品编号;ACode"), QStringLiteral("商品全名;wh_mc"), QStringLiteral("规格;GG"),
                          QStringLiteral("型号;Type"),      QStringLiteral("数量;GQty"),      QStringLiteral("数量1;FQty"),
                          QStringLiteral("数量2;DiscRep"),  QStringLiteral("状态;Over"),      QStringLiteral("ID号;scid")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("规格"),
                       QStringLiteral("型号"),
                       QStringLiteral("数量;") + dm.GetLibString(2872),
                       QStringLiteral("数量1;") + dm.GetLibString(2873),
                       QStringLiteral("数量2;数量差异"),
                       QStringLiteral("状态;完成否")};
    return d;
}

// Only the group number of a bill row is typed.
class GroupCellDelegate : public QStyledItemDelegate {
public:
    GroupCellDelegate(int groupColumn, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_column(groupColumn)
    {
    }
    // Returning no editor is what makes a cell read-only, since editing is switched on for the
    // whole grid. With 3 bills the model has 5 rows (heading, 3 bills, total), so bills is 4 and
    // rows 1 to 3 can be typed in. With no bills there are 2 rows and nothing can be edited.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int bills = index.model()->rowCount() - 1; // the last row is the total row
        return index.column() == m_column && index.row() > 0 && index.row() < bills
            ? QStyledItemDelegate::createEditor(parent, option, index)
            : nullptr;
    }

private:
    int m_column;
};

// False for an empty slot as well as for the id that stands for all records. The detail fetches
// and saves under a single warehouse id, so both cases have to be turned away before it is used.
bool singleWarehouse(const QString& warehouse)
{
    return !warehouse.trimmed().isEmpty() && warehouse.trimmed() != forms::kAllRecordsId;
}

} // namespace

// ---- the list ------------------------------------------------------------------------

TfrmQryStocksGoodsQtyCompareCond::TfrmQryStocksGoodsQtyCompareCond(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, chooserDescription(dm), parent)
    , m_dm(dm)
{
    // SelectReconciliation keeps this window on the stack and reads the choice after exec has
    // returned. Were deletion on close left on, Qt would try to free an object that was never
    // allocated on the heap.
    setAttribute(Qt::WA_DeleteOnClose, false); // modal, owned by its caller
    AddCommand(QStringLiteral("btnSelect"), QStringLiteral("选中"), gbtSelected, [this] { btnSelectClick(); });
    AddCommand(QStringLiteral("btnAdd"), QStringLiteral("新增"), gbtNew, [this] { btnAddClick(); });
    AddCommand(QStringLiteral("btnDel"), QStringLiteral("删除"), gbtDelete, [this] { btnDelClick(); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { reject(); });
}

// The query itself carries out the add or delete and brings back the list, so no separate refresh
// is needed. The caller must have put the values for that mode into Conditions beforehand. Returns
// the code of the query.
int TfrmQryStocksGoodsQtyCompareCond::runMode(const QString& mode)
{
    Conditions.set(btCMode, mode);
    const int code = Query();
    // Without going back to "N", the next plain Query of this window would send the add or delete
    // a second time.
    Conditions.set(btCMode, QStringLiteral("N"));
    return code;
}

void TfrmQryStocksGoodsQtyCompareCond::btnAddClick()
{
    forms::TConditionItem name;
    name.BasicType = btFullName;
    name.ControlType = forms::TCondControl::PlainEdit;
    name.DataType = forms::TCondDataType::dtString;
    forms::TConditionItem date;
    date.BasicType = btDate;
    date.ControlType = forms::TCondControl::Date;
    date.DataType = forms::TCondDataType::dtDate;
    forms::TCondition set;
    set.TitleNo = 3139;
    set.Items = {name, date};
    // The box works on the window's own Conditions, so the name and date entered are already in
    // place when runMode sends them. If it is cancelled, no query runs.
    if (forms::ShowCondBox(m_dm, Conditions, set, UnitType))
        runMode(QStringLiteral("A"));
}

int TfrmQryStocksGoodsQtyCompareCond::AddNamed(const QString& name, const QString& date)
{
    Conditions.set(btFullName, name);
    Conditions.set(btDate, date);
    return runMode(QStringLiteral("A"));
}

// Returns 0 without calling the server when the current row has no id, because an empty or
// non-numeric cell converts to 0. A result of 0 therefore does not prove that something was
// deleted.
int TfrmQryStocksGoodsQtyCompareCond::btnDelClick()
{
    const qint64 id = CurrentCell(kInnerNoKind).toLongLong();
    if (id == 0)
        return 0;
    Conditions.set(btVchCode, id);
    return runMode(QStringLiteral("D"));
}

bool TfrmQryStocksGoodsQtyCompareCond::btnSelectClick()
{
    const qint64 id = CurrentCell(kInnerNoKind).toLongLong();
    if (id == 0)
        return false;
    // Both values are copied before accept, because the caller picks them up once the dialog has
    // closed. The highest bill id arrives in a text column and has to be converted.
    m_id = id;
    m_highestBill = StrToIntSafe(CurrentCell(kTextKind));
    accept();
    return true;
}

// On a cancel the two output arguments are left as they were, so callers must test the result
// before using them. The list is queried before exec so that it opens filled.
bool SelectReconciliation(client::TdmClient& dm, qint64& id, qint64& highestBill)
{
    TfrmQryStocksGoodsQtyCompareCond list(dm);
    list.Query();
    list.EndSetup();
    if (list.exec() != QDialog::Accepted)
        return false;
    id = list.ChosenId();
    highestBill = list.ChosenHighestBill();
    return true;
}

// ---- the summary ---------------------------------------------------------------------

TfrmQryStocksGoodsQtyCompare::TfrmQryStocksGoodsQtyCompare(client::TdmClient& dm, qint64 reconciliation, qint64 highestBill,
                                                           QWidget* parent)
    : TfrmQueryWindow(dm, summaryDescription(dm, reconciliation), parent)
    , m_dm(dm)
    , m_highestBill(highestBill)
{
    // The edit is tied to the btKtype slot, and btnDetailClick reads the warehouse from that slot
    // rather than from the edit.
    edtKtype = AddSlotEdit(btKtype, QStringLiteral("仓     库 "), TBaseSelectOptions());
    edtKtype->setObjectName(QStringLiteral("edtKtype"));
    AddCommand(QStringLiteral("btnQueryCond"), dm.GetLibString(2871), gbtQueryCond, [this] { btnQueryCondClick(); });
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { btnDetailClick(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QString()); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    // The default opens the real dialog. The lambda keeps a reference to dm and not a copy, so dm
    // must outlive this window.
    openDetail = [&dm](const QString& warehouse, const QString& goods, const QString& name, qint64 id, qint64 highest, const QString& book,
                       const QString& fact) { return ShowReconcileDetail(dm, warehouse, goods, name, id, highest, book, fact); };
}

// Runs over the data rows, which are counted from 1, and replaces each raw done flag with its
// text. It has to happen after each query, as a query brings the raw flags back.
void TfrmQryStocksGoodsQtyCompare::AfterQuery()
{
    auto& model = GrdMain->Model();
    for (int r = 1; r <= model.DataRowCount(); ++r)
        GrdMain->SetCell(kStateKind, r, doneText(model.GetDataCell(kStateKind, r)));
}

void TfrmQryStocksGoodsQtyCompare::btnQueryCondClick()
{
    qint64 id = 0, highest = 0;
    if (!SelectReconciliation(m_dm, id, highest))
        return;
    // The id and the highest bill id must change together. If one were left behind, the detail
    // would show the bills of one reconciliation and mark another as done.
    Conditions.set(btVchCode, id);
    m_highestBill = highest;
    Query();
}

// Needs a single warehouse and a current goods row. A missing warehouse is explained to the user,
// while a missing goods id just ends the click. The quantities are handed over as the text in the
// cells, so the detail's heading shows the same figures as this row.
void TfrmQryStocksGoodsQtyCompare::btnDetailClick()
{
    const QString warehouse = Conditions.text(btKtype);
    if (!singleWarehouse(warehouse)) {
        Inform(QStringLiteral("库存对账明细只能对单仓库进行对账,请选择仓库"));
        return;
    }
    const QString goods = CurrentId();
    if (goods.isEmpty())
        return;
    if (openDetail(warehouse.trimmed(), goods, CurrentCell(kFullNameKind), Conditions.integer(btVchCode), m_highestBill,
                   CurrentCell(kQtyKind), CurrentCell(kQty1Kind)))
        GrdMain->SetCell(kStateKind, GrdMain->GetCurrentRow(), doneText(QStringLiteral("T")));
}

// The order matters: the stock setting is checked first, then a reconciliation is chosen, and the
// window is created last. A refusal or a cancel therefore leaves no empty window behind.
void ShowStockReconcile(client::TdmClient& dm)
{
    if (dm.IsNotFactStocks()) {
        forms::TfrmQueryWindow::Inform(QStringLiteral("没有启用仓库库存,不能进行仓库库存对账!"));
        return;
    }
    qint64 id = 0, highest = 0;
    if (!SelectReconciliation(dm, id, highest))
        return;
    auto* window = new TfrmQryStocksGoodsQtyCompare(dm, id, highest);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
}

// ---- the detail ----------------------------------------------------------------------

TfrmuQryStocksGoodsQtyCompareMx::TfrmuQryStocksGoodsQtyCompareMx(client::TdmClient& dm, const QString& warehouse, const QString& goods,
                                                                 const QString& fullName, qint64 reconciliation, qint64 highestBill,
                                                                 const QString& bookQty, const QString& warehouseQty, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_warehouse(warehouse)
    , m_goods(goods)
    , m_reconciliation(reconciliation)
    , m_highestBill(highestBill)
{
    setObjectName(QStringLiteral("frmuQryStocksGoodsQtyCompareMx"));
    FunctionCaption = kCaption;
    Conditions.set(btKtype, warehouse);
    Conditions.set(btPtype, goods);
    // Here the slot holds the highest bill id, whereas in the summary the same slot holds the
    // reconciliation id. The reconciliation id lives in m_reconciliation and is used when the
    // goods is marked done.
    Conditions.set(btVchCode, highestBill);
    SetTitle(dm.GetLibString(2877));

    auto* layout = new QVBoxLayout(pnlEntry);
    auto* heads = new QHBoxLayout;
    // Adds a caption and an empty value label side by side and stores the value label in the
    // member passed by reference. The order of the calls below is the order on screen.
    auto label = [&](const QString& caption, QLabel*& value) {
        heads->addWidget(new QLabel(caption, pnlEntry));
        value = new QLabel(pnlEntry);
        heads->addWidget(value);
    };
    label(QString(), lblFullName);
    label(dm.GetLibString(3395), lblGqtyS);
    label(dm.GetLibString(2898), lblFqtyS);
    label(dm.GetLibString(3393), lblGqty);
    label(dm.GetLibString(3394), lblFqty);
    layout->addLayout(heads);
    lblFullName->setText(shortName(fullName));
    // These two show what the summary passed in. lblGqty and lblFqty are filled later by
    // showOpenings and stay blank if its call fails.
    lblGqtyS->setText(bookQty);
    lblFqtyS->setText(warehouseQty);

    auto grid = [&](const char* name, bool book) {
        auto* g = new TSupGrids(pnlEntry);
        g->setObjectName(QString::fromLatin1(name));
        // Both grids get the same number of columns although their headings differ: the book side
        // has 9 and the warehouse side 10, because of the extra source number. Equal width lets
        // kBillIdColumn mean the same column in both; whatever lies beyond the headings is hidden
        // below.
        g->SetColCount(kColumnCount);
        g->SetRowCount(2);
        g->core().setFixedRows(1);
        g->core().setFixedCols(1);
        g->SetOptions(g->Options() | GridOptions(GridOption::goEditing));
        QStringList heading{dm.GetLibString(1553), dm.GetLibString(1002), dm.GetLibString(1479)};
        if (!book)
            heading.append(dm.GetLibString(3116));
        heading << dm.GetLibString(1478) << QStringLiteral("变化类型") << dm.GetLibString(1491) << dm.GetLibString(1406)
                << dm.GetLibString(3115) << dm.GetLibString(3114);
        for (int c = 0; c < heading.size(); ++c)
            g->SetCell(c, 0, heading[c]);
        for (int c = int(heading.size()); c < kColumnCount; ++c)
            g->setColumnHidden(c, true);
        layout->addWidget(g);
        const int groupColumn = book ? kBookColumns.group : kWarehouseColumns.group;
        // A Qt view does not own its delegate, so the grid is given as parent to have the delegate
        // freed with it.
        g->setItemDelegate(new GroupCellDelegate(groupColumn, g));
        connect(g->model(), &QAbstractItemModel::dataChanged, this,
                [this, g, book, groupColumn](const QModelIndex& from, const QModelIndex&) {
                    // Saving hangs on the model's change signal, which fires for writes by the
                    // code as well as by the user. Without the m_filling test, loading the grid
                    // would send a save for group cells nobody typed. Changes in other columns are
                    // ignored.
                    if (!m_filling && from.column() == groupColumn)
                        SetGroup(book, from.row(), g->Cells(groupColumn, from.row()));
                });
        return g;
    };
    GrdMainG = grid("GrdMainG", true);
    GrdMainF = grid("GrdMainF", false);

    auto* bottom = new QHBoxLayout(pnlBottom);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, pnlBottom);
        b->setObjectName(QString::fromLatin1(name));
        bottom->addWidget(b);
        return b;
    };
    chkDisplayHide = new QCheckBox(QStringLiteral("显示余量为0单据"), pnlBottom);
    chkDisplayHide->setObjectName(QStringLiteral("chkDisplayHide"));
    // Set before toggled is connected, so it does not trigger ShowBalanced; the grids are filled
    // once, by the Load at the end of the constructor.
    chkDisplayHide->setChecked(true);
    bottom->addWidget(chkDisplayHide);
    btnAutoGroup = button("btnAutoGroup", dm.GetLibString(3105));
    btnHideGroup = button("btnHideGroup", dm.GetLibString(3104));
    btnSetOver = button("btnSetOver", dm.GetLibString(3106));
    btnPrint = button("btnPrint", QStringLiteral("打印"));
    btnExit = button("btnExit", QStringLiteral("退出"));
    connect(btnAutoGroup, &QPushButton::clicked, this, [this] { btnAutoGroupClick(); });
    connect(btnHideGroup, &QPushButton::clicked, this, [this] {
        const QVariant typed = client::runAreaRoutine(QStringLiteral("InputBox"),
                                                      {QStringLiteral("请输入"), QStringLiteral("请输入隐藏组号"), QString(), 5},
                                                      QStringLiteral("隐藏组"));
        if (typed.isValid())
            HideGroup(typed.toString());
    });
    connect(chkDisplayHide, &QCheckBox::toggled, this, [this](bool shown) { ShowBalanced(shown); });
    connect(btnSetOver, &QPushButton::clicked, this, [this] { btnSetOverClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { TemplatePrint(QString()); });
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    Load();
    showOpenings();
}

// Loads one side, mode "G" for the book bills and "F" for the warehouse bills. The grid gets a
// heading, one row per bill and a total row. A failed call is sized like an empty result, which
// leaves just the heading and the total row.
void TfrmuQryStocksGoodsQtyCompareMx::fill(TSupGrids& grid, bool book)
{
    client::ClientDataSet rows(QStringLiteral("cdsBills"));
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_KCBJMX"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@szscid"), QStringLiteral("@szccid"),
                                        QStringLiteral("@dcode"), QStringLiteral("@Oper_ID")},
                                       {book ? QStringLiteral("G") : QStringLiteral("F"), m_goods, m_warehouse, m_highestBill,
                                        m_dm.login().LoginOperatorId},
                                       rows);
    const int n = code >= 0 && rows.active() ? rows.recordCount() : 0;
    const SideColumns& side = book ? kBookColumns : kWarehouseColumns;
    // For example, the bill type goes to column 3 on the book side and column 4 on the warehouse
    // side, and the unit to 6 and 7. Quantity and group come from SideColumns, because other
    // methods need those positions too.
    const int shift = book ? 0 : 1; // the warehouse grid has the source number's column after the number
    grid.SetRowCount(n + 2);
    // A row that held a bill before a reload may now be the total row, which gets just two cells
    // written. Old text would otherwise remain in the rest of it.
    for (int r = 1; r <= n + 1; ++r)
        grid.ClearRow(r);
    QStringList& groups = m_groupsBefore[book ? 0 : 1];
    // Indexed by grid row, so SetGroup can use a row number directly. The entries for the heading
    // and the total row stay empty.
    groups = QStringList(n + 2);
    double total = 0;
    int r = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        ++r;
        const double qty = rows.fieldByName(u"QTY").asFloat();
        const qint64 group = rows.fieldByName(u"zu_id").asInteger();
        // The exact quantities are summed and only the texts are rounded, so rounding errors of
        // single rows do not pile up in the total.
        total += qty;
        grid.SetCell(0, r, QString::number(r));
        grid.SetCell(1, r, rows.fieldByName(u"Date").asString());
        grid.SetCell(2, r, rows.fieldByName(u"Number").asString());
        if (!book)
            grid.SetCell(3, r, rows.fieldByName(u"stionnumber").asString());
        grid.SetCell(3 + shift, r, rows.fieldByName(u"VchName").asString());
        grid.SetCell(4 + shift, r, stockChangeText(stockChangeOf(int(rows.fieldByName(u"billstyle").asInteger()))));
        grid.SetCell(side.qty, r, RoundTo4Str(qty));
        grid.SetCell(6 + shift, r, rows.fieldByName(u"Unit_mc1").asString());
        // Group 0 means that the bill has no group and is shown as an empty cell. The same text is
        // remembered, so that a later edit can be compared with it and undone.
        groups[r] = group == 0 ? QString() : QString::number(group);
        grid.SetCell(side.group, r, groups[r]);
        grid.SetCell(kBillIdColumn, r, rows.fieldByName(u"dcode").asString());
    }
    grid.SetCell(1, n + 1, QStringLiteral("合计"));
    grid.SetCell(side.qty, n + 1, RoundTo4Str(total));
}

// The recomputation comes after both fills because a group can have bills on either side. All rows
// are fetched anew, so rows cleared from the screen come back.
void TfrmuQryStocksGoodsQtyCompareMx::Load()
{
    m_filling = true;
    fill(*GrdMainG, true);
    fill(*GrdMainF, false);
    recomputeAll(*GrdMainG, *GrdMainF);
    m_filling = false;
}

// The two quantities come back through output parameters; the zeros passed in are placeholders. A
// negative code leaves both labels alone, and a parameter that is absent leaves its own label
// alone.
void TfrmuQryStocksGoodsQtyCompareMx::showOpenings()
{
    controls::TParams out;
    if (m_dm.ExecProc(QStringLiteral("Suc_HQ_spqcqty"),
                      {QStringLiteral("@szscID"), QStringLiteral("@szccID"), QStringLiteral("@QtyG"), QStringLiteral("@QtyF")},
                      {m_goods, m_warehouse, 0, 0}, &out)
        < 0)
        return;
    if (const controls::TParam* g = out.FindParam(u"@QtyG"))
        lblGqty->setText(RoundTo4Str(g->Value.toDouble()));
    if (const controls::TParam* f = out.FindParam(u"@QtyF"))
        lblFqty->setText(RoundTo4Str(f->Value.toDouble()));
}

// The mode decides what id and value mean. With "G" or "F" they are a bill and its group number;
// with "O" they are the reconciliation and 1. Callers count only 0 as saved. A positive code is
// also the number of the message shown, while a negative one is returned without a message.
int TfrmuQryStocksGoodsQtyCompareMx::save(const QString& mode, qint64 id, int value)
{
    const int code = m_dm.ExecProc(QStringLiteral("Suc_KCBJsave"),
                                   {QStringLiteral("@Mode"), QStringLiteral("@dcode"), QStringLiteral("@scID"), QStringLiteral("@ccID"),
                                    QStringLiteral("@QTY1")},
                                   {mode, id, m_goods, m_warehouse, value});
    if (code > 0)
        forms::TfrmQueryWindow::Inform(m_dm.GetLibString(code));
    return code;
}

// Calls the procedure directly instead of through save, because it needs @QTY1 back: that
// parameter returns the number of pairs made. The id sent is the highest bill id, not a single
// bill. Any non-zero code gives 0, and the grids are reloaded only if something was paired.
int TfrmuQryStocksGoodsQtyCompareMx::btnAutoGroupClick()
{
    controls::TParams out;
    const int code = m_dm.ExecProc(QStringLiteral("Suc_KCBJsave"),
                                   {QStringLiteral("@Mode"), QStringLiteral("@dcode"), QStringLiteral("@scID"), QStringLiteral("@ccID"),
                                    QStringLiteral("@QTY1")},
                                   {QStringLiteral("A"), m_highestBill, m_goods, m_warehouse, 0}, &out);
    if (code != 0) {
        if (code > 0)
            forms::TfrmQueryWindow::Inform(m_dm.GetLibString(code));
        return 0;
    }
    const controls::TParam* pairs = out.FindParam(u"@QTY1");
    const int n = pairs ? pairs->AsInteger() : 0;
    if (n > 0)
        Load();
    return n;
}

// The remembered text decides the outcome. With "3" remembered, typing "5" saves 5, remembers "5"
// and recomputes that group; typing "2.5" shows the message and puts "3" back. Text that equals
// the remembered one after trimming returns true without a server call.
bool TfrmuQryStocksGoodsQtyCompareMx::SetGroup(bool book, int row, const QString& text)
{
    TSupGrids& grid = book ? *GrdMainG : *GrdMainF;
    const SideColumns& side = book ? kBookColumns : kWarehouseColumns;
    QStringList& before = m_groupsBefore[book ? 0 : 1];
    if (row <= 0 || row >= before.size())
        return false;
    const QString typed = text.trimmed();
    if (typed == before[row])
        return true;
    // The total row passes the range check above but has no bill id, so this gives 0 and the bill
    // > 0 test below keeps it from being saved.
    const qint64 bill = grid.Cells(kBillIdColumn, row).toLongLong();
    m_filling = true;
    // Needed when the method is called directly and not from the cell editor. m_filling is already
    // set, so this write does not start SetGroup again.
    if (grid.Cells(side.group, row) != text)
        grid.SetCell(side.group, row, text);
    // A group number is a whole number of 0 or more (empty: none); read
    // leniently, "-3" or "a" would have saved the bill out of its group.
    bool isNumber = true;
    const qint64 number = typed.isEmpty() ? 0 : typed.toLongLong(&isNumber);
    bool saved = false;
    // The upper limit is the largest 32-bit int, which is what save takes. Without it the cast
    // would wrap: 4294967297 would be stored as group 1.
    if (!isNumber || number < 0 || number > 2147483647)
        forms::TfrmQueryWindow::Inform(m_dm.GetLibString(kNegativeGroupText));
    else
        saved = bill > 0 && save(book ? QStringLiteral("G") : QStringLiteral("F"), bill, int(number)) == 0;
    if (saved) {
        before[row] = typed;
        recomputeGroup(*GrdMainG, *GrdMainF, typed);
    } else {
        grid.SetCell(side.group, row, before[row]);
    }
    m_filling = false;
    return saved;
}

// Takes the group's rows off both grids on screen and saves nothing. m_filling is essential here,
// as emptying a group cell would otherwise look like the user removing that bill from its group.
// Asking for the group already hidden does nothing.
void TfrmuQryStocksGoodsQtyCompareMx::HideGroup(const QString& group)
{
    const QString g = group.trimmed();
    if (g == m_hiddenGroup)
        return;
    m_hiddenGroup = g;
    m_filling = true;
    ClearGridRowsMatching(*GrdMainG, kBookColumns.group, g);
    ClearGridRowsMatching(*GrdMainF, kWarehouseColumns.group, g);
    m_filling = false;
}

// Hiding discards the rows whose remaining cell reads exactly "0", so they cannot be put back from
// the grid. Showing them again therefore means a full Load from the server.
void TfrmuQryStocksGoodsQtyCompareMx::ShowBalanced(bool shown)
{
    if (shown) {
        Load();
        return;
    }
    m_filling = true;
    ClearGridRowsMatching(*GrdMainG, kBookColumns.remaining, u"0");
    ClearGridRowsMatching(*GrdMainF, kWarehouseColumns.remaining, u"0");
    m_filling = false;
}

// The warehouse is tested again because the dialog takes any warehouse its caller passes. The
// dialog is accepted only once the save has returned 0; after a failure it stays open for another
// try.
bool TfrmuQryStocksGoodsQtyCompareMx::btnSetOverClick()
{
    if (!singleWarehouse(m_warehouse)) {
        forms::TfrmQueryWindow::Inform(QStringLiteral("对不起只能对单仓库对帐，和设置完成"));
        return false;
    }
    if (save(QStringLiteral("O"), m_reconciliation, 1) != 0)
        return false;
    accept();
    return true;
}

// Blocks until the dialog closes. Its exit button rejects, so leaving that way gives false even if
// groups were changed, and those changes are already saved.
bool ShowReconcileDetail(client::TdmClient& dm, const QString& warehouse, const QString& goods, const QString& fullName,
                         qint64 reconciliation, qint64 highestBill, const QString& bookQty, const QString& warehouseQty)
{
    TfrmuQryStocksGoodsQtyCompareMx detail(dm, warehouse, goods, fullName, reconciliation, highestBill, bookQty, warehouseQty);
    return detail.exec() == QDialog::Accepted;
}

} // namespace ledra::inventory
