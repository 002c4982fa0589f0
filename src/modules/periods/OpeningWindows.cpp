/*
 * Builds the windows for the figures an account set starts with: goods stock, partner and employee
 * receivables and payables, plus the dialogs that open the books or rebuild the system. A window
 * holds a logic object in m_logic; it copies typed text into that object, calls it to load or
 * save, and redraws from what it returns. Where the logic needs a further dialog it calls back
 * through hooks the constructor assigns, so the hooks are set before the user can act. Many edits
 * are offered just while booksNotOpened() holds. The list windows are MDI children that delete
 * themselves on close, while the dialogs run modally on the stack. The Show functions at the end
 * are the entry points.
 */
#include "modules/periods/OpeningWindows.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "common/numeric/Decimal.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/ToolButtons.h"
#include "forms/help/Help.h"
#include "modules/periods/WindowParts.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

namespace ledra::periods {
namespace {

QLineEdit* edit(QWidget* owner, const char* name, const QString& text = {})
{
    // The owner becomes the Qt parent and deletes the edit, so callers keep plain pointers. The
    // name is read as Latin-1, so it has to stay plain ASCII.
    auto* e = new QLineEdit(text, owner);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QTableWidget* table(QWidget* owner, const char* name)
{
    auto* t = new QTableWidget(owner);
    t->setObjectName(QString::fromLatin1(name));
    // Starts as a read-only table with one selectable row. Callers that let the user type, such as
    // TfrmIniGoodsStocksInputAvg and the serial list, set their own edit triggers afterwards.
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

// The list grid of an opening list: the field lists bound, the totals row.
controls::TGeneralGrid* listGrid(QWidget* owner, const char* name, const QStringList& bindings, const QStringList& shown,
                                 const QStringList& computed = {})
{
    auto* grid = new controls::TGeneralGrid(owner);
    grid->setObjectName(QString::fromLatin1(name));
    // An entry pairs a column kind with a record field, as in "金额1;SKTOTAL00". The shown list
    // pairs the same kind with the header to display, and a kind that is bound but not shown gets
    // no visible column.
    grid->Model().FieldListNameVs() = bindings;
    grid->FieldListAll() = shown;
    // Computed columns are written as kind and formula, as in "金额5;金额1+金额4". Nothing is applied
    // here: TfrmARAPIni and TfrmIniEARAPList call ApplyFieldList() themselves once the grid is
    // returned.
    grid->Model().FieldListCalc() = computed;
    grid->Model().SetNeedTotalRow(true);
    return grid;
}

// The rows into the window's only grid (cost columns masked without right 1519).
void showRows(forms::TfrmDialogParent& form, const DataPacket& rows)
{
    // LoadGrid() takes no rows as an argument, so the record set has to be opened with the new
    // ones first.
    form.cdsGetRecordSet.open(rows);
    form.LoadGrid();
}

// The same in an MDI list window: its loads keep the field list applied
// once, so the computed columns follow the new rows here.
void showRows(forms::TfrmQueryParent& form, controls::TGeneralGrid& grid, const DataPacket& rows)
{
    form.cdsGetRecordSet.open(rows);
    form.LoadGrid();
    // The computed columns are filled before the view is rendered; the other way round the drawing
    // would miss the new values.
    grid.Model().ApplyCalcColumns();
    grid.Model().RenderView();
}

// The print button with its menu before `before` in the bottom row: the
// window's grid under its caption.
QToolButton* printButton(forms::TfrmDialogParent& form, QPushButton* before)
{
    auto* b = new QToolButton(form.pnlBottom);
    b->setObjectName(QStringLiteral("btnPrint"));
    b->setText(QStringLiteral("打    印"));
    // The unchecked cast relies on buttons() having put its QHBoxLayout on pnlBottom, so that call
    // has to come first. If `before` is not in the row, indexOf() gives -1 and Qt appends the
    // button at the end.
    auto* row = static_cast<QHBoxLayout*>(form.pnlBottom->layout());
    row->insertWidget(row->indexOf(before), b);
    forms::attachPrintMenu(b, form);
    return b;
}

QString cellText(const QVariant& v)
{
    // Decimal is the program's own type, so it is unpacked here and written by RoundTo4Str like
    // the other figures in these windows. Other types use QVariant's own text, which is empty for
    // a null value.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return RoundTo4Str(v.value<Decimal>().toDouble());
    return v.toString();
}

QHBoxLayout* buttons(QWidget* panel, const QList<QPushButton*>& list)
{
    // Constructing the layout with the panel installs it there, and a widget takes just one
    // layout, so call this once per panel. The stretch sits at index 0 and pushes the buttons to
    // the right; TfrmSystemReBuild uses the returned row to insert its backup button before that
    // stretch.
    auto* row = new QHBoxLayout(panel);
    row->addStretch();
    for (QPushButton* b : list)
        row->addWidget(b);
    return row;
}

// 确定 and 取消 in the bottom row of an opening dialog; 确定 only while the
// account set is not opened (the openings change nothing after).
std::pair<QPushButton*, QPushButton*> openingOkCancel(client::TdmClient& dm, QWidget* panel)
{
    auto* ok = button(panel, "btnOK", QStringLiteral("确定"));
    auto* cancel = button(panel, "btnCancel", QStringLiteral("取消"));
    // Neither button is connected here; the dialogs wire them up after the call. 确定 exists even
    // when it is hidden, so the returned pointer can be connected without a test.
    buttons(panel, {ok, cancel});
    ok->setVisible(booksNotOpened(dm));
    return {ok, cancel};
}

// The id picked through the base-data picker of a letter ('E' employees,
// 'C' customers, 'S' suppliers), empty when nothing was picked.
QString pickBase(QChar letter)
{
    // The picker answers with a list of maps, and TypeID of the first entry is the result; further
    // entries are ignored. A result that is no list converts to an empty one and so counts as
    // nothing picked.
    const QVariant picked = client::runAreaRoutine(QStringLiteral("SelectBaseByLetter"), {QString(letter)}, QString());
    const QVariantList list = picked.toList();
    return list.isEmpty() ? QString() : list.first().toMap().value(QStringLiteral("TypeID")).toString();
}

// An amount asked under the window's caption (nothing when cancelled).
std::optional<QString> askText(QWidget* window, const QString& prompt)
{
    bool ok = false;
    // getText() returns an empty string on cancel as well as for an empty entry, so the ok flag
    // decides. A confirmed empty text comes back as an optional holding "", which callers treat as
    // an answer.
    const QString t = QInputDialog::getText(window, window->windowTitle(), prompt, QLineEdit::Normal, QString(), &ok);
    return ok ? std::optional<QString>(t) : std::nullopt;
}

} // namespace

// Fills a table from a packet, with the row number in column 0 and the listed fields from column 1
// on. Rows keep the packet's order, so a table row index is also the packet's row index, which
// TfrmIniGoodsStocksLines relies on to find a line's AutoID.
void fillTable(QTableWidget& t, const DataPacket& rows, const ColumnList& columns)
{
    // clear() deletes items and headers but keeps the old dimensions, so both counts are set anew
    // below. Pointers to earlier items are invalid from here on.
    t.clear();
    t.setColumnCount(int(columns.columns.size()) + 1);
    QStringList headers{QStringLiteral("行号")};
    for (const auto& [caption, field] : columns.columns)
        headers.append(caption);
    t.setHorizontalHeaderLabels(headers);
    t.setRowCount(int(rows.rowCount()));
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        t.setItem(int(r), 0, new QTableWidgetItem(QString::number(r + 1)));
        int c = 1;
        for (const auto& [caption, field] : columns.columns) {
            // A field the packet does not have leaves an empty cell instead of stopping the fill.
            const int f = rows.fieldIndex(field);
            t.setItem(int(r), c++, new QTableWidgetItem(f >= 0 ? cellText(rows.value(r, f)) : QString()));
        }
    }
    // Gives the row buttons a row to work on straight after a fill. An earlier selection is not
    // restored, so the selection returns to the top after a reload.
    if (rows.rowCount() > 0)
        t.selectRow(0);
}

// ---- the opening dialog ---------------------------------------------------------------------

TfrmIniO::TfrmIniO(client::TdmClient& dm, int mode, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm, mode)
{
    setObjectName(QStringLiteral("frmIniO"));
    // Title, explanation and the caption of the way back come from the logic, which was built with
    // the mode. The same title also serves as the caption of btnIni.
    const AccountSetOpening::Texts t = m_logic.texts();
    setWindowTitle(t.title);
    SetTitle(t.title);
    auto* entry = new QVBoxLayout(pnlEntry);
    memo1 = new QLabel(t.memo, pnlEntry);
    memo1->setObjectName(QStringLiteral("memo1"));
    memo1->setWordWrap(true);
    entry->addWidget(memo1);
    btnIni = button(pnlBottom, "btnIni", t.title);
    btnIniBack = button(pnlBottom, "btnIniBack", t.backCaption);
    btnExit = button(pnlBottom, "btnExit", QStringLiteral("退出"));
    buttons(pnlBottom, {btnIni, btnIniBack, btnExit});
    // The dialog closes just when start() reports success. On false it stays open, so the user can
    // try again or leave through 退出.
    connect(btnIni, &QPushButton::clicked, this, [this] {
        if (m_logic.start())
            accept();
    });
    connect(btnIniBack, &QPushButton::clicked, this, [this] {
        if (m_logic.back())
            accept();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The logic opens the finance opening window through this hook. It is assigned before the
    // dialog is shown, so it is in place by the time a button can run start() or back().
    m_logic.openFinanceOpening = [] { client::runAreaRoutine(QStringLiteral("ShowFinanceOpening"), {}, QStringLiteral("期初账务数据")); };
}

// ---- the system rebuild ---------------------------------------------------------------------

TfrmSystemReBuild::TfrmSystemReBuild(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmSystemReBuild"));
    setWindowTitle(QStringLiteral("系统重建"));
    SetTitle(QStringLiteral("系统重建"));
    auto* entry = new QVBoxLayout(pnlEntry);
    for (const char* line : {"系统重建是非常重要的操作，请用户根据需要选择重建选项：", "1 请根据需要选择重建的项目。",
                             "2 所有明细账和单据将不再存在！", "3 重建后不能查询重建以前的明细账和往来账！",
                             "4 在做系统重建前, 请先做数据备份！", "5 在重建期请不要使用机器和账套，不要按动键盘！"})
        entry->addWidget(new QLabel(QString::fromUtf8(line), pnlEntry));
    // box and combo capture the local layout by reference. That holds because both are called
    // within this constructor and are not stored.
    auto box = [&](const char* name, const char* caption) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), pnlEntry);
        b->setObjectName(QString::fromLatin1(name));
        entry->addWidget(b);
        return b;
    };
    auto combo = [&](const char* name, const char* label, const QStringList& items) {
        entry->addWidget(new QLabel(QString::fromUtf8(label), pnlEntry));
        auto* c = new QComboBox(pnlEntry);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        // Index 0 is the keeping choice in all three combos, and the check boxes start unchecked.
        // Confirming without touching anything therefore selects no optional clearing.
        c->setCurrentIndex(0);
        entry->addWidget(c);
        return c;
    };
    Begin_Box = box("Begin_Box", "清除库存商品和会计科目的期初值");
    Draft_Box = box("Draft_Box", "清除草稿库");
    Basic_Box = box("Basic_Box", "清除已停用的基本信息");
    // The choice travels as the bare index: 0 keeps, 1 clears the current data, 2 clears the
    // opening data too. Reordering these items would change what a selection makes the rebuild do.
    CnAtype_Box = combo("CnAtype_Box", "系统重建出纳管理选项",
                        {QStringLiteral("保留出纳管理"), QStringLiteral("清除当前出纳管理"), QStringLiteral("清除期初及当前出纳管理")});
    OrderBill_Box = combo("OrderBill_Box", "系统重建订单选项", {QStringLiteral("保留订单"), QStringLiteral("清除所有订单")});
    FactGoods_Box = combo("FactGoods_Box", "系统重建仓库库存选项",
                          {QStringLiteral("保留期初仓库库存"), QStringLiteral("清除期初仓库库存")});
    btnBackup = button(pnlBottom, "btnBackup", QStringLiteral("备份(&B)"));
    btnOK = button(pnlBottom, "btnOK", QStringLiteral("确定"));
    btnCancel = button(pnlBottom, "btnCancel", QStringLiteral("取消"));
    auto* row = buttons(pnlBottom, {btnOK, btnCancel});
    // Index 0 lies before the stretch added by buttons(), so the backup button stands at the left
    // edge, apart from 确定 and 取消.
    row->insertWidget(0, btnBackup);
    connect(btnBackup, &QPushButton::clicked, this, [this] { m_logic.backup(); });
    // choices() is read at the moment of the click, and a false from ok() leaves the dialog open
    // with the selections intact.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (m_logic.ok(choices()))
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_logic.openBackup = [] { client::runAreaRoutine(QStringLiteral("ShowBackup"), {}, QStringLiteral("备份")); };
}

RebuildChoices TfrmSystemReBuild::choices() const
{
    // The values fill RebuildChoices by position: three flags, then orders, warehouse stock and
    // cashier index. This is not the order on screen, where the cashier combo comes first, and
    // since the three indexes are all ints a swap would still compile.
    return {Begin_Box->isChecked(),        Draft_Box->isChecked(),        Basic_Box->isChecked(),
            OrderBill_Box->currentIndex(), FactGoods_Box->currentIndex(), CnAtype_Box->currentIndex()};
}

// ---- opening stock --------------------------------------------------------------------------

TfrmIniGoodsStocks::TfrmIniGoodsStocks(client::TdmClient& dm, bool average, QWidget* parent)
    : TfrmQueryParent(dm, parent)
    , m_logic(dm)
    , m_average(average)
{
    // One class serves two windows. The average variant has its own columns, hides the store
    // picker and the batch, difference and distribution tools, and sends 修改 to modifyAverage()
    // instead of modify().
    setObjectName(average ? QStringLiteral("frmIniGoodsStocksAvg") : QStringLiteral("frmIniGoodsStocks"));
    const QString title = average ? QStringLiteral("期初建账-库存商品") : libText(dm, 1284, QStringLiteral("帐面库存"));
    setWindowTitle(title);
    SetTitle(title);
    auto* entry = new QVBoxLayout(pnlEntry);
    auto* storeRow = new QHBoxLayout;
    // The store picker of the stock windows: classes and "all stores" may
    // be chosen (the list shows them; changes need one store).
    LblKtype = new controls::TLabelBtnEdit(pnlEntry);
    LblKtype->setObjectName(QStringLiteral("LblKtype"));
    LblKtype->Binding().BasicType = TBasicType(btKtype);
    LblKtype->Binding().ShowCustomCaption = true;
    LblKtype->SetCaption(QStringLiteral("仓     库 "));
    LblKtype->SelectOptions = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect | TBaseSelectOption::bopAllStrock;
    storeRow->addWidget(LblKtype);
    entry->addLayout(storeRow);
    // The picker is created in both variants and just hidden in the average one, so later code can
    // use LblKtype without testing for null.
    LblKtype->setVisible(!average);
    GrdMain = new controls::TGeneralGrid(pnlEntry);
    GrdMain->setObjectName(QStringLiteral("GrdMain"));
    // Needs GrdMain to exist, since it writes straight into that grid's model, and relies on
    // m_average having been set in the initializer list.
    setStockColumns(dm);
    entry->addWidget(GrdMain, 1);
    btnModify = m_tools.add(QStringLiteral("btnModify"), QStringLiteral("修改"), controls::gbtEdit);
    btnReturn = m_tools.add(QStringLiteral("btnReturn"), QStringLiteral("上一级"), controls::gbtNone);
    btnDJFS = m_tools.add(QStringLiteral("btnDJFS"), libText(dm, 2783, QStringLiteral("批号序列号管理")), controls::gbtNone);
    btnCe = m_tools.add(QStringLiteral("btnCe"), libText(dm, 3299, QStringLiteral("差异金额")), controls::gbtNone);
    btnSPFB = m_tools.add(QStringLiteral("btnSPFB"), QStringLiteral("商品分布"), controls::gbtGoodsDist);
    btnPrint = m_tools.add(QStringLiteral("btnPrint"), QStringLiteral("打    印"), controls::gbtPrint);
    btnHelp = m_tools.add(QStringLiteral("btnHelp"), QStringLiteral("帮助"), controls::gbtHelp);
    btnExit = m_tools.add(QStringLiteral("btnExit"), QStringLiteral("关闭"), controls::gbtClose);
    btnSPFB->setVisible(!average);
    // The goods' quantity in every store.
    connect(btnSPFB, &QAbstractButton::clicked, this, [this] {
        // Without a current goods the click does nothing; the distribution window needs an id to
        // be opened for.
        const QString id = GrdMain->GetCurrentID().trimmed();
        if (!id.isEmpty())
            client::runAreaRoutine(QStringLiteral("ShowGoodsDistribution"), {id, QStringLiteral("00000"), QStringLiteral("0")},
                                   QStringLiteral("商品分布"));
    });
    forms::attachPrintMenu(btnPrint, *this);
    connect(btnHelp, &QAbstractButton::clicked, this, [] { forms::ShowHelp(QStringLiteral("系统初始化/期初建账－库存商品")); });
    btnCe->setVisible(!average && m_logic.plannedCost());
    btnDJFS->setVisible(!average && dm.SysOption(64));
    // currentRow() is -1 when no row is current, and that value goes to the logic as it is. The
    // grid is redrawn afterwards whether or not anything was changed.
    connect(btnModify, &QAbstractButton::clicked, this, [this] {
        if (m_average)
            m_logic.modifyAverage(currentRow());
        else
            m_logic.modify(currentRow());
        reload();
    });
    // Going through click() gives the double click the same route as the button, including Qt's
    // rule that a disabled button ignores it.
    connect(GrdMain, &controls::TYtxGrid::OnDblClick, this, [this] { btnModify->click(); });
    connect(btnReturn, &QAbstractButton::clicked, this, [this] {
        m_logic.up();
        reload();
    });
    connect(btnDJFS, &QAbstractButton::clicked, this, [this] {
        m_logic.batchesOrSerials(currentRow());
        reload();
    });
    connect(btnCe, &QAbstractButton::clicked, this, [this] {
        m_logic.difference(currentRow());
        reload();
    });
    connect(btnExit, &QAbstractButton::clicked, this, &QWidget::close);
    Conditions.set(btKtype, QStringLiteral("00000"));
    InitControls();
    // A store can change by a pick, reported here, or by the edit's own OnChange below. Both lead
    // to storeChanged(), which returns early for an unchanged id, so two reports of one pick load
    // the rows once.
    OnAfterSelectBaseInfo = [this](QObject* sender, const QList<forms::BasePickedRecord>&) {
        if (sender == LblKtype)
            storeChanged();
    };
    LblKtype->OnChange = [this](QObject*) { storeChanged(); };
    // The hooks below run long after the constructor has returned, so they carry a copied pointer
    // to the client. The client has to outlive this window.
    client::TdmClient* d = &dm;
    // The store is asked from the logic when the dialog opens, not when the hook is set, so a
    // later change of store is respected. The logic learns from the result whether the dialog was
    // accepted.
    m_logic.openInput = [this, d](const QString& goods, double qty, double price, double amount) {
        TfrmIniGoodsStocksInput1 w(*d, goods, m_logic.store(), qty, price, amount, this);
        return w.exec() == QDialog::Accepted;
    };
    // The batch dialog writes its lines itself while it is open, so no result is handed back. The
    // false selects batches, and the serial flag after it has no meaning for them here.
    m_logic.openBatches = [this, d](const QString& goods, double qty) {
        TfrmIniGoodsStocksLines w(*d, goods, m_logic.store(), qty, false, 0, this);
        w.exec();
    };
    // A goods with a cost mode keeps its opening by batches with their own
    // costs: the stock tracking's batch detail window, open to changes.
    m_logic.openBatchDetail = [this](const QString& goods) {
        client::runAreaRoutine(QStringLiteral("ShowJobNumberDetail"), {m_logic.store(), goods, QString()}, QStringLiteral("商品批次详情"));
    };
    m_logic.openSerials = [this, d](const QString& goods, int flag, double qty) {
        TfrmIniGoodsStocksLines w(*d, goods, m_logic.store(), qty, true, flag, this);
        w.exec();
    };
    // The dialog reads its figures in the constructor. If that failed, loaded() is false and
    // exec() is skipped, so the window never appears and the logic gets false.
    m_logic.openDifference = [this, d](const QString& goods) {
        TfrmIniGoodsStocksInputJHCB w(*d, goods, this);
        return w.loaded() && w.exec() == QDialog::Accepted;
    };
    m_logic.openAverage = [this, d](const QString& goods, double qty, double amount) {
        TfrmIniGoodsStocksInputAvg w(*d, goods, qty, amount, this);
        if (w.loaded())
            w.exec();
    };
    // Loading comes last, when columns, hooks and handlers are in place. reload() has no load() of
    // its own, so the logic needs this first one before its rows are shown.
    m_logic.load();
    reload();
}

// Sets the grid's bindings, visible columns and formulas for the variant in m_average. It is
// called once from the constructor, and the loads that follow keep what it applied.
void TfrmIniGoodsStocks::setStockColumns(client::TdmClient& dm)
{
    // Joins a column kind with its header from the text library. For example, shown("金额2", 3298,
    // "计划金额") gives "金额2;计划金额" when the library supplies the fallback.
    auto shown = [&](const char* kind, int text, const char* fallback) {
        return QString::fromUtf8(kind) + u';' + libText(dm, text, QString::fromUtf8(fallback));
    };
    controls::GeneralGridModel& m = GrdMain->Model();
    if (m_average) {
        // ID号 and 儿子数 are bound but not in the shown list below. Removing them as unseen columns
        // would take these fields out of the grid's bindings.
        m.FieldListNameVs() = {QStringLiteral("商品编号;ACode"), QStringLiteral("商品全名;wh_mc"),   QStringLiteral("规格;GG"),
                               QStringLiteral("型号;Type"),      QStringLiteral("产地;Area"),        QStringLiteral("单位;Unit_mc1"),
                               QStringLiteral("数量;Qty"),       QStringLiteral("成本单价;CBPrice"), QStringLiteral("成本金额;Total"),
                               QStringLiteral("ID号;dataid"),    QStringLiteral("儿子数;child")};
        GrdMain->FieldListAll() = {QStringLiteral("行号;FIX"), QStringLiteral("商品编号"),
                                   QStringLiteral("商品全名"), QStringLiteral("规格"),
                                   QStringLiteral("型号"),     QStringLiteral("产地"),
                                   QStringLiteral("单位"),     QStringLiteral("数量;库存数量"),
                                   QStringLiteral("成本单价"), QStringLiteral("成本金额;库存金额")};
    } else {
        m.FieldListNameVs() = {QStringLiteral("商品编号;ACode"),    QStringLiteral("商品全名;wh_mc"),     QStringLiteral("规格;GG"),
                               QStringLiteral("型号;Type"),         QStringLiteral("产地;area"),          QStringLiteral("单位;Unit_mc1"),
                               QStringLiteral("辅助单位;Unit_mc2"), QStringLiteral("单位关系;Unit_pec1"), QStringLiteral("数量;Qty"),
                               QStringLiteral("成本单价;CBPrice"),  QStringLiteral("成本金额;Total"),     QStringLiteral("ID号;dataid"),
                               QStringLiteral("儿子数;child"),      QStringLiteral("成本模式;cbsf"),      QStringLiteral("数量1;hz_pz"),
                               QStringLiteral("数量2;xlh_pz"),      QStringLiteral("预设售价5;JHPrice"),  QStringLiteral("金额2;JHTotal"),
                               QStringLiteral("金额3;CBCY")};
        QStringList visible{QStringLiteral("行号;FIX"),
                            QStringLiteral("商品编号"),
                            QStringLiteral("商品全名"),
                            QStringLiteral("规格"),
                            QStringLiteral("型号"),
                            QStringLiteral("产地"),
                            QStringLiteral("单位"),
                            QStringLiteral("辅助单位"),
                            shown("数量", 1780, "数量"),
                            QStringLiteral("字符串3;辅助数量1"),
                            QStringLiteral("字符串4;辅助数量2"),
                            shown("成本单价", 1648, "成本单价"),
                            shown("成本金额", 1676, "成本金额")};
        // The planned price, amount and difference are bound above in any case, but they become
        // visible just for account sets that use planned cost. btnCe is tied to the same test.
        if (m_logic.plannedCost())
            visible += {shown("预设售价5", 3297, "计划单价"), shown("金额2", 3298, "计划金额"), shown("金额3", 3299, "差异金额")};
        GrdMain->FieldListAll() = visible;
        // Neither column exists in the rows; the grid works them out from other columns after a
        // load. The second divides 数量 by 单位关系: a quantity of 24 with a relation of 12 gives 2.
        m.FieldListCalc() = {QStringLiteral("字符串3;MZW:单位;辅助单位;数量;单位关系"), QStringLiteral("字符串4;数量/单位关系")};
    }
    m.SetNeedTotalRow(true);
    GrdMain->ApplyFieldList(); // once: the query parent's loads keep it
}

// Redraws the grid from the logic's current rows and then sets the way up, since whether there is
// a higher level depends on where the logic now stands. Handlers call it after any step that may
// have moved or changed the rows.
void TfrmIniGoodsStocks::reload()
{
    showRows(*this, *GrdMain, m_logic.rows());
    btnReturn->setEnabled(m_logic.upEnabled());
}

void TfrmIniGoodsStocks::storeChanged()
{
    // The edit's id: while a pick writes the edit, its text changes first.
    const QString store = LblKtype->Typeid().trimmed();
    // The window's conditions are updated before the early return, so they follow the edit even
    // when no new load is needed.
    Conditions.set(btKtype, store);
    // An entry with children is a class, not a single store. The logic is told so, since changes
    // need one store.
    const bool isClass = LblKtype->Binding().Sonnum > 0;
    if (store == m_logic.store())
        return;
    m_logic.setStore(store, isClass);
    reload();
}

// Maps the grid's current line to an index into the logic's rows by way of its id, not by its
// position on screen. The result is -1 when the grid has no current id.
int TfrmIniGoodsStocks::currentRow() const
{
    const QString id = GrdMain->GetCurrentID().trimmed();
    return id.isEmpty() ? -1 : int(m_logic.rowOf(id));
}

// Edits one goods' opening quantity, price and amount in one store. The three texts live in the
// logic: leaving a field copies them in, lets the logic adjust the others, and show3() writes the
// result back.
TfrmIniGoodsStocksInput1::TfrmIniGoodsStocksInput1(client::TdmClient& dm, const QString& goods, const QString& store, double qty,
                                                   double price, double amount, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm, goods, store, qty, price, amount)
{
    setObjectName(QStringLiteral("frmIniGoodsStocksInput1"));
    const QString title = libText(dm, 1195, QStringLiteral("修改期初库存"));
    setWindowTitle(title);
    SetTitle(title);
    auto* form = new QFormLayout(pnlEntry);
    // The number passed to GetParamFullName() selects the kind of id: in these windows 2 goes with
    // goods, 8 with stores, 7 with employees and 3 with partners.
    form->addRow(new QLabel(dm.GetParamFullName(2, goods) + QStringLiteral(" / ") + dm.GetParamFullName(8, store), pnlEntry));
    edtQty = edit(pnlEntry, "edtQty");
    edtPrice = edit(pnlEntry, "edtPrice");
    edtTotal = edit(pnlEntry, "edtTotal");
    form->addRow(libText(dm, 1780, QStringLiteral("数量")), edtQty);
    form->addRow(libText(dm, 1513, QStringLiteral("单价")), edtPrice);
    form->addRow(libText(dm, 1531, QStringLiteral("金额")), edtTotal);
    std::tie(btnOK, btnCancel) = openingOkCancel(dm, pnlBottom);
    show3();
    // Takes over all three texts, not just the one being left, so the leave methods and save()
    // work from exactly what is on screen.
    auto take = [this] {
        m_logic.quantity = edtQty->text();
        m_logic.price = edtPrice->text();
        m_logic.amount = edtTotal->text();
    };
    // editingFinished comes on Enter or loss of focus, not per keystroke. A half-typed number is
    // thus neither calculated with nor overwritten by show3() under the user's hands.
    connect(edtQty, &QLineEdit::editingFinished, this, [this, take] {
        take();
        m_logic.leaveQuantity();
        show3();
    });
    connect(edtTotal, &QLineEdit::editingFinished, this, [this, take] {
        take();
        m_logic.leaveAmount();
        show3();
    });
    connect(edtPrice, &QLineEdit::editingFinished, this, [this, take] {
        take();
        m_logic.leavePrice();
        show3();
    });
    // Takes the texts once more, so save() gets what the fields hold now, even if no
    // editingFinished was delivered since the last change.
    connect(btnOK, &QPushButton::clicked, this, [this, take] {
        take();
        if (m_logic.save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmIniGoodsStocksInput1::show3()
{
    // setText() does not emit editingFinished, so writing the three fields back cannot start the
    // leave handlers again.
    edtQty->setText(m_logic.quantity);
    edtPrice->setText(m_logic.price);
    edtTotal->setText(m_logic.amount);
}

// Edits the planned price of one goods and shows the amounts that follow from it. The price is the
// single input; quantity and cost are labels filled from what the logic read.
TfrmIniGoodsStocksInputJHCB::TfrmIniGoodsStocksInputJHCB(client::TdmClient& dm, const QString& goods, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm, goods)
{
    setObjectName(QStringLiteral("frmIniGoodsStocksInputJHCB"));
    const QString title = libText(dm, 3299, QStringLiteral("差异金额"));
    setWindowTitle(title);
    SetTitle(title);
    auto* form = new QFormLayout(pnlEntry);
    form->addRow(new QLabel(dm.GetParamFullName(2, goods), pnlEntry));
    lblQty = new QLabel(pnlEntry);
    edtPrice = edit(pnlEntry, "edtPrice");
    lblAmount = new QLabel(pnlEntry);
    lblDifference = new QLabel(pnlEntry);
    lblCost = new QLabel(pnlEntry);
    form->addRow(libText(dm, 1780, QStringLiteral("数量")), lblQty);
    form->addRow(libText(dm, 3297, QStringLiteral("计划单价")), edtPrice);
    form->addRow(libText(dm, 3298, QStringLiteral("计划金额")), lblAmount);
    form->addRow(libText(dm, 3299, QStringLiteral("差异金额")), lblDifference);
    form->addRow(libText(dm, 1531, QStringLiteral("金额")), lblCost);
    QPushButton* cancel = nullptr;
    std::tie(btnOK, cancel) = openingOkCancel(dm, pnlBottom);
    // A constructor cannot return a failure, so the outcome is kept for loaded(), and the caller
    // has to ask it before running the dialog.
    m_loaded = m_logic.read();
    // The price is written before textChanged is connected. Otherwise this first fill would
    // replace the price just read with its text rounded to four places.
    edtPrice->setText(RoundTo4Str(m_logic.plannedPrice));
    refresh();
    // Unlike in TfrmIniGoodsStocksInput1, the amounts follow each keystroke. That works because
    // refresh() writes labels only and leaves the edit and its cursor alone.
    connect(edtPrice, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_logic.plannedPrice = StrToFloat4(t);
        refresh();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (m_logic.save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmIniGoodsStocksInputJHCB::refresh()
{
    lblQty->setText(RoundTo4Str(m_logic.quantity));
    lblAmount->setText(RoundTo4Str(m_logic.plannedAmount()));
    lblDifference->setText(RoundTo4Str(m_logic.differenceAmount()));
    lblCost->setText(RoundTo4Str(m_logic.cost));
}

// Edits one goods' opening across the stores: a quantity per store in the grid, and one cost
// amount for the whole. Total quantity and unit price are derived by the logic and shown as
// labels.
TfrmIniGoodsStocksInputAvg::TfrmIniGoodsStocksInputAvg(client::TdmClient& dm, const QString& goods, double qty, double amount,
                                                       QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm, goods, amount)
{
    setObjectName(QStringLiteral("frmIniGoodsStocksInputAvg"));
    setWindowTitle(QStringLiteral("修改期初"));
    SetTitle(QStringLiteral("修改期初"));
    Q_UNUSED(qty);
    auto* entry = new QVBoxLayout(pnlEntry);
    entry->addWidget(new QLabel(dm.GetParamFullName(2, goods), pnlEntry));
    MainGrid = table(pnlEntry, "MainGrid");
    // Undoes the read-only default of table(). The code and name columns are locked again cell by
    // cell below.
    MainGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    entry->addWidget(MainGrid);
    auto* form = new QFormLayout;
    lblQty = new QLabel(pnlEntry);
    edtTotal = edit(pnlEntry, "edtTotal", m_logic.amount);
    lblPrice = new QLabel(pnlEntry);
    form->addRow(QStringLiteral("数量合计 : "), lblQty);
    form->addRow(QStringLiteral("成本金额:"), edtTotal);
    form->addRow(QStringLiteral("成本单价:"), lblPrice);
    entry->addLayout(form);
    QPushButton* cancel = nullptr;
    std::tie(btnOK, cancel) = openingOkCancel(dm, pnlBottom);
    // Has to run before the rows are built, because the table is sized and filled from
    // m_logic.stores.
    m_loaded = m_logic.load();
    MainGrid->setColumnCount(3);
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("仓库编号"), QStringLiteral("仓库全名"), QStringLiteral("库存数量")});
    MainGrid->setRowCount(int(m_logic.stores.size()));
    for (int r = 0; r < m_logic.stores.size(); ++r) {
        const auto& s = m_logic.stores.at(r);
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? s.code : c == 1 ? s.name : s.quantity);
            if (c < 2)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable); // only the quantity is typed
            MainGrid->setItem(r, c, item);
        }
    }
    // The first call fills the labels. cellChanged is connected after it, since filling the cells
    // above would otherwise call takeGrid() for a table that is still half built.
    takeGrid();
    connect(MainGrid, &QTableWidget::cellChanged, this, [this] { takeGrid(); });
    connect(edtTotal, &QLineEdit::textChanged, this, [this] { takeGrid(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        takeGrid();
        if (m_logic.save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the typed quantities and the amount into the logic and shows the new total and price.
// Grid row r belongs to stores[r], so the table must keep the order it was filled in. It writes
// labels only and therefore does not set off cellChanged or textChanged again.
void TfrmIniGoodsStocksInputAvg::takeGrid()
{
    // The row limit and the test for an item let this run on a table that lacks rows or cells;
    // such stores keep their quantity.
    for (int r = 0; r < m_logic.stores.size() && r < MainGrid->rowCount(); ++r)
        if (QTableWidgetItem* item = MainGrid->item(r, 2))
            m_logic.stores[r].quantity = item->text();
    m_logic.amount = edtTotal->text();
    lblQty->setText(RoundTo4Str(m_logic.totalQuantity()));
    lblPrice->setText(m_logic.priceText());
}

// Keeps a goods' opening lines in one store, either batches or serial numbers, as `serials` says.
// Batches are typed in a dialog of their own, serials through a range below the table or directly
// in a cell. Changes are stored as they are made, so there is no 确定, and leaving is subject to the
// logic's mayClose().
TfrmIniGoodsStocksLines::TfrmIniGoodsStocksLines(client::TdmClient& dm, const QString& goods, const QString& store, double qty,
                                                 bool serials, int serialFlag, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_goods(goods)
    , m_store(store)
    , m_logic(dm, goods, store, qty, serials)
    , m_serials(serials)
    , m_serialFlag(serialFlag)
{
    setObjectName(serials ? QStringLiteral("frmIniGoodsStocksXLH") : QStringLiteral("frmIniGoodsStocksPH"));
    const QString title = serials ? QStringLiteral("修改序列号期初") : libText(dm, 2786, QStringLiteral("修改批号期初"));
    setWindowTitle(title);
    SetTitle(title);
    auto* entry = new QVBoxLayout(pnlEntry);
    entry->addWidget(new QLabel(libText(dm, 2713, QStringLiteral("期初库存数量")) + QStringLiteral(": ") + RoundTo4Str(qty), pnlEntry));
    grdMain = table(pnlEntry, "grdMain");
    entry->addWidget(grdMain);
    auto* form = new QFormLayout;
    // These four inputs are created for serials only. Code that uses them has to be limited to
    // that mode, as add() does by returning early for batches.
    if (serials) {
        lbeHead = edit(pnlEntry, "lbeHead");
        seStep = new QSpinBox(pnlEntry);
        seStep->setObjectName(QStringLiteral("seStep"));
        seStep->setRange(0, 20);
        seStep->setValue(1);
        lbeBegin = edit(pnlEntry, "lbeBegin");
        lbeEnd = edit(pnlEntry, "lbeEnd");
        form->addRow(libText(dm, 2790, QStringLiteral("前缀")), lbeHead);
        form->addRow(libText(dm, 2788, QStringLiteral("数字位数")), seStep);
        form->addRow(libText(dm, 2791, QStringLiteral("起始数")), lbeBegin);
        form->addRow(libText(dm, 2792, QStringLiteral("终止数")), lbeEnd);
        for (QLineEdit* number : {lbeBegin, lbeEnd}) {
            // Both number fields start with the length of the spin box, which is 1, so a longer
            // number needs more digits set first.
            number->setMaxLength(seStep->value());
            connect(number, &QLineEdit::editingFinished, this,
                    [this, number] { number->setText(SerialRange::leftNumber(number->text(), seStep->value())); });
        }
        connect(seStep, &QSpinBox::valueChanged, this, [this](int digits) {
            for (QLineEdit* number : {lbeBegin, lbeEnd}) {
                // A length of 0 would stop the field from taking any input, hence the lower bound
                // of 1. setMaxLength() also cuts what is there: going from 3 digits to 2 turns 123
                // into 12 before leftNumber() sees it.
                number->setMaxLength(std::max(digits, 1));
                // An empty field is passed over, since add() reads two blank fields as a sign that
                // no range is wanted.
                if (!number->text().isEmpty())
                    number->setText(SerialRange::leftNumber(number->text(), digits));
            }
        });
    }
    entry->addLayout(form);
    btnAdd = button(pnlBottom, "btnAdd", QStringLiteral("新增"));
    btnModify = button(pnlBottom, "btnModify", QStringLiteral("修改"));
    btnDelete = button(pnlBottom, "btnDelete", QStringLiteral("删除"));
    btnClear = button(pnlBottom, "btnClear", libText(dm, 1794, QStringLiteral("清除")));
    btnExit = button(pnlBottom, "btnExit", QStringLiteral("退出"));
    buttons(pnlBottom, {btnAdd, btnModify, btnDelete, btnClear, btnExit});
    btnClear->setVisible(serials);
    btnModify->setVisible(!serials);
    const bool changeable = booksNotOpened(dm);
    // The loop only hides and never shows, so it cannot bring back 清除 or 修改 where the mode has
    // just hidden them. Once the books are opened, 退出 is the one button left.
    for (QPushButton* b : {btnAdd, btnModify, btnDelete, btnClear})
        if (!changeable)
            b->hide();
    connect(btnAdd, &QPushButton::clicked, this, [this] { add(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { modifyBatch(); });
    // Only batches open a dialog on a double click. In the serial list the same gesture starts
    // typing in the cell, as set further down.
    if (!serials && changeable)
        connect(grdMain, &QTableWidget::cellDoubleClicked, this, [this] { modifyBatch(); });
    // The current table row is also the row in the logic's packet, which yields the AutoID to
    // delete. Nothing is removed without a current row and an id above zero.
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        const int r = grdMain->currentRow();
        const qint64 id = m_logic.rows().value(r, m_logic.rows().fieldIndex(QStringLiteral("AutoID"))).toLongLong();
        if (r >= 0 && id > 0)
            m_logic.remove(id);
        reload();
    });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        m_logic.clear();
        reload();
    });
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    if (serials && changeable) {
        grdMain->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        connect(grdMain, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            const qint64 id = m_logic.rows().value(item->row(), m_logic.rows().fieldIndex(QStringLiteral("AutoID"))).toLongLong();
            // Column 2 is the serial: 0 holds the row number and 1 the quantity. Changes
            // elsewhere, or in a line without a stored id, are not written.
            if (item->column() != 2 || id <= 0)
                return;
            // The new serial is stored at once, but the refill is put off: fillTable() deletes the
            // table's items, and one of them is still being reported on here. With this dialog as
            // context, a queued refill is dropped if the dialog is gone by then.
            m_logic.renameSerial(id, item->text());
            // The table is filled again once the edit is over.
            QMetaObject::invokeMethod(
                this, [this] { reload(); }, Qt::QueuedConnection);
        });
    }
    // The rows are fetched after the handlers are connected; reload() silences the table while it
    // fills, so no rename is triggered.
    m_logic.load();
    reload();
}

void TfrmIniGoodsStocksLines::reload()
{
    // The blocker has to last for the whole method, because setFlags() further down reports an
    // item change just as filling a cell does.
    const QSignalBlocker quiet(grdMain); // filling is no edit of a serial
    if (m_serials) {
        fillTable(*grdMain, m_logic.rows(),
                  {{{QStringLiteral("数量"), QStringLiteral("QTY")}, {QStringLiteral("序列号"), QStringLiteral("xlh_no")}}});
        // Only the serial column is typed in, and only before the opening.
        for (int r = 0; r < grdMain->rowCount(); ++r)
            for (int c = 0; c < 2; ++c)
                if (QTableWidgetItem* item = grdMain->item(r, c))
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    } else
        fillTable(*grdMain, m_logic.rows(),
                  {{{QStringLiteral("数量"), QStringLiteral("Qty")},
                    {QStringLiteral("批号"), QStringLiteral("KC_SP_BH")},
                    {QStringLiteral("生产日期"), QStringLiteral("KC_SC_RQ")}}});
}

// Adds one batch through its dialog, or one or more serials from the range fields. The batch path
// loads again only after a save, and the serial path redraws once after its last number.
void TfrmIniGoodsStocksLines::add()
{
    if (!m_serials) {
        OpeningBatchLine line;
        line.goods = m_goods;
        line.store = m_store;
        if (ShowIniGoodsStocksInput2(m_dm, line, this)) {
            m_logic.load();
            reload();
        }
        return;
    }
    // toLongLong() gives 0 for a blank field as well as for a typed 0, so the numbers alone cannot
    // tell whether a range was entered. The next statement tests the texts for that reason.
    SerialRange range{lbeHead->text().trimmed(), seStep->value(), lbeBegin->text().toLongLong(), lbeEnd->text().toLongLong()};
    const QStringList numbers = lbeBegin->text().trimmed().isEmpty() && lbeEnd->text().trimmed().isEmpty() ? QStringList()
                                                                                                           : range.generate();
    // With prefix A and both numbers blank, the single serial A is added. With no prefix either,
    // the user is asked for one. A prefix is not added on its own when a start number was typed
    // but the range produced nothing.
    if (numbers.isEmpty()) {
        // No range: the prefix is the one serial.
        if (range.prefix.isEmpty())
            forms::ShowMsg(QStringLiteral("请录入序列号。"), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        else if (lbeBegin->text().trimmed().isEmpty())
            m_logic.addSerial(range.prefix);
    }
    for (const QString& n : numbers)
        m_logic.addSerial(n);
    reload();
}

// 修改 and the double click: the current batch line in its dialog.
void TfrmIniGoodsStocksLines::modifyBatch()
{
    const DataPacket& rows = m_logic.rows();
    const int r = grdMain->currentRow();
    const qint64 id = rows.value(r, rows.fieldIndex(QStringLiteral("AutoID"))).toLongLong();
    // Stops when no row is current, when the row lies outside the packet, or when the line has no
    // stored id to change.
    if (r < 0 || r >= rows.rowCount() || id <= 0)
        return;
    OpeningBatchLine line;
    // Together with the id set below, this marks the line as a change to an existing one. add()
    // leaves both at the struct's defaults.
    line.mode = u'M';
    line.goods = m_goods;
    line.store = m_store;
    line.batch = rows.value(r, rows.fieldIndex(QStringLiteral("KC_SP_BH"))).toString().trimmed();
    line.date = rows.value(r, rows.fieldIndex(QStringLiteral("KC_SC_RQ"))).toString().trimmed();
    // The quantity passes through cellText(), so the dialog starts from the figure the table
    // shows, whether the packet holds it as a Decimal or as another type.
    line.qty = StrToFloat4(cellText(rows.value(r, rows.fieldIndex(QStringLiteral("Qty")))));
    line.id = id;
    // By now everything has been copied out of the packet, so `rows` is not needed again after
    // load() changes what the logic holds.
    if (ShowIniGoodsStocksInput2(m_dm, line, this)) {
        m_logic.load();
        reload();
    }
}

// 退出 comes here, and so do Esc and the title bar's close button under QDialog's usual handling, so
// the logic's check applies to all of them. A false from mayClose() keeps the dialog open.
void TfrmIniGoodsStocksLines::reject()
{
    if (m_logic.mayClose(m_serialFlag))
        TfrmDialogParent::reject();
}

// Edits a single batch line. The line handed in is copied to m_line and stays unchanged, and the
// typed values are merged into a fresh copy on 确定.
TfrmIniGoodsStocksInput2::TfrmIniGoodsStocksInput2(client::TdmClient& dm, const OpeningBatchLine& line, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_line(line)
{
    setObjectName(QStringLiteral("frmIniGoodsStocksInput2"));
    const QString title = QStringLiteral("批号期初数据录入");
    setWindowTitle(title);
    SetTitle(title);
    auto* form = new QFormLayout(pnlEntry);
    lblKtype = new QLabel(dm.GetParamFullName(8, line.store), pnlEntry);
    lblKtype->setObjectName(QStringLiteral("lblKtype"));
    lblPtype = new QLabel(dm.GetParamFullName(2, line.goods), pnlEntry);
    lblPtype->setObjectName(QStringLiteral("lblPtype"));
    form->addRow(lblKtype);
    form->addRow(lblPtype);
    lbeQty = edit(pnlEntry, "lbeQty", RoundTo4Str(line.qty));
    lbePH = edit(pnlEntry, "lbePH", line.batch);
    lbeSCRQ = edit(pnlEntry, "lbeSCRQ", line.date);
    form->addRow(libText(dm, 1780, QStringLiteral("数量")), lbeQty);
    form->addRow(libText(dm, 1410, QStringLiteral("批号")), lbePH);
    form->addRow(libText(dm, 1461, QStringLiteral("生产日期")), lbeSCRQ);
    std::tie(btnOK, btnCancel) = openingOkCancel(dm, pnlBottom);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmIniGoodsStocksInput2::btnOKClick()
{
    // Starting from m_line carries over mode, goods, store and id, which the dialog does not let
    // the user edit. After a refusal the next attempt starts from the same original again.
    OpeningBatchLine typed = m_line;
    typed.qty = StrToFloat4(lbeQty->text());
    typed.batch = lbePH->text().trimmed();
    typed.date = lbeSCRQ->text().trimmed();
    // The check returns its own message, and an empty text means the line is acceptable. It runs
    // before saving, so a refused line causes no call to the server.
    if (const QString refusal = openingBatchLineRefusal(typed.qty, typed.batch); !refusal.isEmpty()) {
        forms::ShowMsg(refusal, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    if (!saveOpeningBatchLine(m_dm, typed))
        return false; // the server's message was shown; the dialog stays
    // Set before accept() closes the dialog, because saved() is what the caller reads to learn the
    // outcome.
    m_saved = true;
    accept();
    return true;
}

// Returns whether the line was stored, not how the dialog was closed. Callers use the result to
// decide whether to load their rows again.
bool ShowIniGoodsStocksInput2(client::TdmClient& dm, const OpeningBatchLine& line, QWidget* parent)
{
    TfrmIniGoodsStocksInput2 dialog(dm, line, parent);
    dialog.exec();
    return dialog.saved();
}

// ---- partner openings -----------------------------------------------------------------------

TfrmARAPIni::TfrmARAPIni(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmQueryParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm, mode)
    , m_mode(mode.toUpper() == u'S' ? u'S' : u'C')
{
    setObjectName(QStringLiteral("frmARAPIni"));
    setWindowTitle(m_logic.caption());
    SetTitle(m_logic.caption());
    auto* entry = new QVBoxLayout(pnlEntry);
    // The customer list sums 金额1 and 金额4 into 金额5, which is no field of the rows: 1000 and 200
    // show as 1200. 金额2 and 金额3 are bound without being in the shown list. Any mode other than S
    // gets this customer layout.
    if (m_mode == u'C')
        Main_GenGrid = listGrid(pnlEntry, "Main_GenGrid",
                                {QStringLiteral("客户编号;ACode"), QStringLiteral("客户全名;wh_mc"), QStringLiteral("金额1;SKTOTAL00"),
                                 QStringLiteral("金额2;FC_SP00"), QStringLiteral("金额3;FC_SPJ00"), QStringLiteral("金额4;WTJS"),
                                 QStringLiteral("儿子数;child"), QStringLiteral("ID号;dataid")},
                                {QStringLiteral("行号;FIX"), QStringLiteral("客户编号"), QStringLiteral("客户全名"),
                                 QStringLiteral("金额1;") + libText(dm, 1870, QStringLiteral("期初应收")),
                                 QStringLiteral("金额4;委托结算金额"), QStringLiteral("金额5;综合应收合计")},
                                {QStringLiteral("金额5;金额1+金额4")});
    else
        Main_GenGrid = listGrid(pnlEntry, "Main_GenGrid",
                                {QStringLiteral("供应商编号;ACode"), QStringLiteral("供应商全名;wh_mc"), QStringLiteral("金额1;FKTOTAL00"),
                                 QStringLiteral("儿子数;child"), QStringLiteral("ID号;dataid")},
                                {QStringLiteral("行号;FIX"), QStringLiteral("供应商编号"), QStringLiteral("供应商全名"),
                                 QStringLiteral("金额1;") + libText(dm, 1873, QStringLiteral("期初应付"))});
    // The consignment columns are cost figures.
    if (m_mode == u'C')
        CostMaskedKinds = {grid::KindOfCaption(u"金额2"), grid::KindOfCaption(u"金额3")};
    Main_GenGrid->ApplyFieldList(); // once: the query parent's loads keep it
    entry->addWidget(Main_GenGrid, 1);
    btnModify = m_tools.add(QStringLiteral("btnModify"), QStringLiteral("修改"), controls::gbtEdit);
    btnReturn = m_tools.add(QStringLiteral("btnReturn"), QStringLiteral("上一级"), controls::gbtNone);
    btnPrint = m_tools.add(QStringLiteral("btnPrint"), QStringLiteral("打    印"), controls::gbtPrint);
    btnHelp = m_tools.add(QStringLiteral("btnHelp"), QStringLiteral("帮助"), controls::gbtHelp);
    btnExit = m_tools.add(QStringLiteral("btnExit"), QStringLiteral("关闭"), controls::gbtClose);
    forms::attachPrintMenu(btnPrint, *this);
    connect(btnHelp, &QAbstractButton::clicked, this, [] { forms::ShowHelp(QStringLiteral("系统初始化/期初应收应付账款")); });
    btnModify->setVisible(m_logic.modifyVisible());
    connect(btnModify, &QAbstractButton::clicked, this, [this] {
        m_logic.modify(currentRow());
        reload();
    });
    // A row with a level below it is entered first, and only when drillDown() declines does the
    // double click count as 修改. The hidden test is needed because click() works on a hidden button
    // as well.
    connect(Main_GenGrid, &controls::TYtxGrid::OnDblClick, this, [this] {
        if (m_logic.drillDown(currentRow()))
            reload();
        else if (!btnModify->isHidden()) // not by the tool bar's overflow: hidden by the window
            btnModify->click();
    });
    connect(btnReturn, &QAbstractButton::clicked, this, [this] {
        m_logic.up();
        reload();
    });
    connect(btnExit, &QAbstractButton::clicked, this, &QWidget::close);
    client::TdmClient* d = &dm;
    // The amounts arrive by reference and are overwritten on acceptance only, so a cancelled
    // dialog leaves the logic's figures as they were.
    m_logic.askAmounts = [this, d](const QString&, PartnerOpeningList::Amounts& a) {
        TfrmARAPIniInput w(*d, m_mode, a, this);
        if (w.exec() != QDialog::Accepted)
            return false;
        a = w.amounts();
        return true;
    };
    m_logic.load();
    reload();
}

// Shows the level the logic currently stands on and enables the way up to match. It runs after
// drilling down, going up and changing amounts.
void TfrmARAPIni::reload()
{
    showRows(*this, *Main_GenGrid, m_logic.rows());
    btnReturn->setEnabled(m_logic.upEnabled());
}

// Finds the logic's row by the id of the grid's current line. It gives -1 when there is none,
// which modify() and drillDown() then receive.
int TfrmARAPIni::currentRow() const
{
    const QString id = Main_GenGrid->GetCurrentID().trimmed();
    return id.isEmpty() ? -1 : int(m_logic.rowOf(id));
}

// Asks for a partner's opening amounts: three for customers, one for suppliers. The dialog saves
// nothing itself; the caller collects the result from amounts() after acceptance.
TfrmARAPIniInput::TfrmARAPIniInput(client::TdmClient& dm, QChar mode, const PartnerOpeningList::Amounts& a, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmARAPIniInput"));
    const bool receivables = mode.toUpper() != u'S';
    const QString title = receivables ? libText(dm, 1870, QStringLiteral("期初应收")) : libText(dm, 1873, QStringLiteral("期初应付"));
    setWindowTitle(title);
    SetTitle(title);
    auto* form = new QFormLayout(pnlEntry);
    lbeTotal1 = edit(pnlEntry, "lbeTotal1", RoundTo4Str(a.opening));
    lbeTotal2 = edit(pnlEntry, "lbeTotal2", RoundTo4Str(a.consignedSettlement));
    lbeTotal3 = edit(pnlEntry, "lbeTotal3", RoundTo4Str(a.shipped));
    form->addRow(title, lbeTotal1);
    if (receivables) {
        form->addRow(libText(dm, 1872, QStringLiteral("委托结算金额")), lbeTotal2);
        form->addRow(libText(dm, 1871, QStringLiteral("发出商品金额")), lbeTotal3);
    } else {
        // The two edits are hidden but keep the amounts they were filled with. amounts() therefore
        // reads all three in either mode and hands these two back without the user touching them.
        lbeTotal2->hide();
        lbeTotal3->hide();
    }
    btnOK = button(pnlBottom, "btnOK", QStringLiteral("确定"));
    auto* cancel = button(pnlBottom, "btnCancel", QStringLiteral("取消"));
    buttons(pnlBottom, {btnOK, cancel});
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the edits with two decimals, so 12.344 becomes 12.34. The braces fill the struct by
// position, so this order must follow the order of its members.
PartnerOpeningList::Amounts TfrmARAPIniInput::amounts() const
{
    auto money = [](const QLineEdit* e) { return StrToFloatDigits(e->text(), 2); };
    return {money(lbeTotal1), money(lbeTotal2), money(lbeTotal3)};
}

// ---- employee openings ----------------------------------------------------------------------

TfrmIniEARAPList::TfrmIniEARAPList(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmQueryParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm, mode)
{
    // The mode is asked back from the logic, so window and logic agree on it; anything but P is
    // treated as receivables.
    const bool payables = m_logic.mode() == u'P';
    setObjectName(QStringLiteral("frmIniEARAP"));
    const QString title = payables ? QStringLiteral("职员期初应付 ") : QStringLiteral("职员期初应收 ");
    setWindowTitle(title);
    SetTitle(title);
    auto* entry = new QVBoxLayout(pnlEntry);
    // Both amounts are bound, and the mode decides which of them is shown.
    GrdMain = listGrid(pnlEntry, "GrdMain",
                       {QStringLiteral("职员部门;Dwh_mc"), QStringLiteral("职员编号;EACode"), QStringLiteral("职员全名;Ewh_mc"),
                        QStringLiteral("应收金额;ESKTotal00"), QStringLiteral("应付金额;EFKTotal00"), QStringLiteral("ID号;TypeID")},
                       {QStringLiteral("行号;FIX"), QStringLiteral("职员部门"), QStringLiteral("职员编号"), QStringLiteral("职员全名"),
                        payables ? QStringLiteral("应付金额") : QStringLiteral("应收金额")});
    GrdMain->ApplyFieldList(); // once: the query parent's loads keep it
    entry->addWidget(GrdMain, 1);
    btnAdd = m_tools.add(QStringLiteral("btnAdd"), QStringLiteral("新增"), controls::gbtNew);
    btnModify = m_tools.add(QStringLiteral("btnModify"), QStringLiteral("修改"), controls::gbtEdit);
    btnDelete = m_tools.add(QStringLiteral("btnDelete"), QStringLiteral("删除"), controls::gbtDelete);
    btnExam = m_tools.add(QStringLiteral("btnExam"), libText(dm, 3112, QStringLiteral("比较")), controls::gbtCompare);
    btnPrint = m_tools.add(QStringLiteral("btnPrint"), QStringLiteral("打    印"), controls::gbtPrint);
    btnHelp = m_tools.add(QStringLiteral("btnHelp"), QStringLiteral("帮助"), controls::gbtHelp);
    btnExit = m_tools.add(QStringLiteral("btnExit"), QStringLiteral("退出"), controls::gbtClose);
    forms::attachPrintMenu(btnPrint, *this);
    connect(btnHelp, &QAbstractButton::clicked, this, [] { forms::ShowHelp(QStringLiteral("系统初始(n)/初始设置/业务初始")); });
    connect(btnAdd, &QAbstractButton::clicked, this, [this] { add(); });
    // An employee opens its allocation over partners.
    auto allocate = [this] {
        const QString id = currentId();
        if (id.isEmpty())
            return;
        // Calling an empty hook would throw, hence the test. The list is fetched again afterwards,
        // since the allocation dialog can change the employee's amounts.
        if (m_logic.openAllocation)
            m_logic.openAllocation(id);
        reload();
    };
    connect(btnModify, &QAbstractButton::clicked, this, allocate);
    connect(GrdMain, &controls::TYtxGrid::OnDblClick, this, allocate);
    connect(btnDelete, &QAbstractButton::clicked, this, [this] { remove(); });
    // Opens the same dialog class as kind 2, a comparison without an employee. It changes nothing,
    // so the list is not reloaded.
    connect(btnExam, &QAbstractButton::clicked, this, [this] {
        TfrmIniEARAP w(m_dm, m_logic.mode(), 2, {}, this);
        w.exec();
    });
    connect(btnExit, &QAbstractButton::clicked, this, &QWidget::close);
    // pick and askAmount are replaceable members with these defaults, so the way of asking can be
    // exchanged without touching add().
    pick = [](QChar letter) { return pickBase(letter); };
    askAmount = [this](const QString& prompt) { return askText(this, prompt); };
    m_logic.openAllocation = [this](const QString& e) {
        TfrmIniEARAP w(m_dm, m_logic.mode(), 1, e, this);
        // These replace the defaults set by the dialog's constructor, so a pick or askAmount put
        // on the list also governs the allocation dialog. They must be assigned before exec().
        w.pick = pick;
        w.askAmount = askAmount;
        w.exec();
    };
    reload();
}

// Fetches the employees anew on each call and keeps them in m_rows, because add() passes the
// current list on to the logic.
void TfrmIniEARAPList::reload()
{
    m_rows = m_logic.employees();
    showRows(*this, *GrdMain, m_rows);
}

QString TfrmIniEARAPList::currentId() const
{
    return GrdMain->GetCurrentID().trimmed();
}

void TfrmIniEARAPList::add()
{
    // Tested before the picker opens, so the user does not choose an employee only to be turned
    // away.
    if (!booksNotOpened(m_dm)) {
        forms::ShowMsg(QStringLiteral("系统已经开账,不能新增数据。"), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return;
    }
    m_logic.addEmployee(pick(u'E'), m_rows);
    reload();
}

// Removes the current employee through the logic and fetches the list again; without a current row
// nothing happens.
void TfrmIniEARAPList::remove()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    m_logic.removeEmployee(id);
    reload();
}

// Serves two purposes: kind 1 allocates one employee's opening over partners, kind 2 compares the
// partners' openings with the allocated sums. Any kind but 2 is taken as 1. Kind 2 is for viewing,
// so its edit buttons are hidden and the edit methods test the kind too.
TfrmIniEARAP::TfrmIniEARAP(client::TdmClient& dm, QChar mode, int kind, const QString& employee, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm, mode)
    , m_kind(kind == 2 ? 2 : 1)
    , m_employee(employee)
{
    const bool payables = m_logic.mode() == u'P';
    setObjectName(m_kind == 1 ? QStringLiteral("frmIniEARAPFenPei") : QStringLiteral("frmEARAPExec"));
    const QString title = m_kind == 1 ? (payables ? QStringLiteral("职员期初应付") : QStringLiteral("职员期初应收"))
                                      : (payables ? QStringLiteral("职员期初应付比较") : QStringLiteral("职员期初应收比较"));
    setWindowTitle(title);
    SetTitle(title);
    auto* entry = new QVBoxLayout(pnlEntry);
    // Empty for the comparison, which has no employee. In the allocation this text also supplies
    // the employee's name in the prompts of add() and modify().
    lblE = new QLabel(m_kind == 1 ? dm.GetParamFullName(7, employee) : QString(), pnlEntry);
    lblE->setObjectName(QStringLiteral("lblE"));
    entry->addWidget(lblE);
    // The allocation binds receivable and payable amounts alike and shows the pair that fits the
    // mode. In the comparison the difference is the field ceTotal of the rows, not a formula of
    // the grid.
    if (m_kind == 1)
        GrdMain = listGrid(pnlEntry, "GrdMain",
                           {QStringLiteral("单位编号;ACode"), QStringLiteral("单位全名;wh_mc"), QStringLiteral("金额1;ESKTotal00"),
                            QStringLiteral("金额2;EFKTotal00"), QStringLiteral("金额3;BSKTotal00"), QStringLiteral("金额4;BFKTotal00"),
                            QStringLiteral("ID号;dataid")},
                           {QStringLiteral("行号;FIX"), QStringLiteral("单位编号"), QStringLiteral("单位全名"),
                            payables ? QStringLiteral("金额2;期初应付金额") : QStringLiteral("金额1;期初应收金额"),
                            payables ? QStringLiteral("金额4;单位期初应付") : QStringLiteral("金额3;单位期初应收")});
    else
        GrdMain = listGrid(pnlEntry, "GrdMain",
                           {QStringLiteral("单位编号;ACode"), QStringLiteral("单位全名;wh_mc"), QStringLiteral("金额1;Total00"),
                            QStringLiteral("金额2;Total"), QStringLiteral("金额3;ceTotal"), QStringLiteral("ID号;dataid")},
                           {QStringLiteral("行号;FIX"),
                            payables ? QStringLiteral("单位编号;供应商编号") : QStringLiteral("单位编号;客户编号"),
                            payables ? QStringLiteral("单位全名;供应商全名") : QStringLiteral("单位全名;客户全名"),
                            payables ? QStringLiteral("金额1;供应商期初应付") : QStringLiteral("金额1;客户期初应收"),
                            QStringLiteral("金额2;分配金额"), QStringLiteral("金额3;差额")});
    entry->addWidget(GrdMain, 1);
    btnAdd = button(pnlBottom, "btnAdd", QStringLiteral("新增"));
    btnModify = button(pnlBottom, "btnModify", QStringLiteral("修改"));
    btnDelete = button(pnlBottom, "btnDelete", QStringLiteral("删除"));
    btnExit = button(pnlBottom, "btnExit", QStringLiteral("退出"));
    buttons(pnlBottom, {btnAdd, btnModify, btnDelete, btnExit});
    // Has to follow buttons(), which creates the row that printButton() inserts into.
    btnPrint = printButton(*this, btnExit);
    for (QPushButton* b : {btnAdd, btnModify, btnDelete})
        b->setVisible(m_kind == 1);
    connect(btnAdd, &QPushButton::clicked, this, [this] { add(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { modify(); });
    // The double click calls modify() directly, not through the button. In the comparison it is
    // thus the kind test inside modify(), and not the hidden button, that stops it.
    connect(GrdMain, &controls::TYtxGrid::OnDblClick, this, [this] { modify(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { remove(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Defaults for a dialog opened on its own. TfrmIniEARAPList overwrites both after
    // construction, so the constructor itself must not ask the user anything.
    pick = [](QChar letter) { return pickBase(letter); };
    askAmount = [this](const QString& prompt) { return askText(this, prompt); };
    reload();
}

// Queries the logic on each call and keeps the rows in m_rows, which add() hands over together
// with the new partner.
void TfrmIniEARAP::reload()
{
    m_rows = m_kind == 1 ? m_logic.allocation(m_employee) : m_logic.comparison();
    showRows(*this, m_rows);
}

QString TfrmIniEARAP::currentId() const
{
    return GrdMain->GetCurrentID().trimmed();
}

// Asks first for a partner, then for the amount, and leaves storing to the logic. The opened state
// is tested before either question, so nothing is asked in vain.
void TfrmIniEARAP::add()
{
    const bool payables = m_logic.mode() == u'P';
    if (!booksNotOpened(m_dm)) {
        forms::ShowMsg(QStringLiteral("系统已经开账,不能新增数据。"), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return;
    }
    if (m_kind != 1)
        return;
    // Payables are allocated over suppliers and receivables over customers, so the mode decides
    // which picker opens.
    const QString partner = pick(payables ? u'S' : u'C');
    if (partner.isEmpty())
        return;
    const QString name = m_dm.GetParamFullName(3, partner);
    // The texts go into a single arg() call, which replaces the markers together. With chained
    // calls, a name containing something like %2 would be taken for a marker.
    const QString prompt = (payables ? QStringLiteral("请录入[%1]在[%2]的期初应付金额\r[%3]期初应付[%4]:")
                                     : QStringLiteral("请录入[%1]在[%2]的期初应收金额\r[%3]期初应收[%4]:"))
                               .arg(lblE->text(), name, name, QString());
    // A cancelled question skips the logic altogether, while a confirmed empty text still reaches
    // it. The amount is passed as typed; turning it into a number is left to the logic.
    if (const std::optional<QString> amount = askAmount(prompt))
        m_logic.addPartner(m_employee, partner, *amount, m_rows);
    reload();
}

void TfrmIniEARAP::modify()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    // Leaves silently before the opened state is tested, so a double click in the comparison
    // brings up no message.
    if (m_kind != 1)
        return;
    const bool payables = m_logic.mode() == u'P';
    if (!booksNotOpened(m_dm)) {
        forms::ShowMsg(QStringLiteral("系统已经开账,不能修改数据。"), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return;
    }
    // The grid's id is the partner's, and its name is looked up for the prompt. Again both names
    // are filled in by one arg() call.
    const QString prompt = (payables ? QStringLiteral("请录入[%1]在[%2]的期初应付金额:")
                                     : QStringLiteral("请录入[%1]在[%2]的期初应收金额:"))
                               .arg(lblE->text(), m_dm.GetParamFullName(3, id));
    if (const std::optional<QString> amount = askAmount(prompt))
        m_logic.changePartner(m_employee, id, *amount);
    reload();
}

void TfrmIniEARAP::remove()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    // Only an allocation has a partner line to remove; in the comparison this step is skipped and
    // the rows are just fetched again.
    if (m_kind == 1)
        m_logic.removePartner(m_employee, id);
    reload();
}

// ---- the entries ----------------------------------------------------------------------------

void ShowOpenAccounts(client::TdmClient& dm, int mode)
{
    // Any mode but 2 falls back to 1, so the dialog is always built with one of these two values.
    TfrmIniO w(dm, mode == 2 ? 2 : 1);
    w.exec();
}

void ShowSystemRebuild(client::TdmClient& dm)
{
    TfrmSystemReBuild w(dm);
    w.exec();
}

namespace {
void openStockList(client::TdmClient& dm, bool average)
{
    // Created without a parent and on the heap, because the window stays open after this function
    // returns. WA_DeleteOnClose frees it on closing, so no pointer to it should be kept.
    auto* window = new TfrmIniGoodsStocks(dm, average);
    window->setAttribute(Qt::WA_DeleteOnClose);
    forms::ShowMdiChild(window);
}
} // namespace

void ShowOpeningStock(client::TdmClient& dm)
{
    openStockList(dm, false);
}

void ShowOpeningStockAvg(client::TdmClient& dm)
{
    // Selects the variant without a store picker, in which one goods' quantities for the stores
    // are typed together in TfrmIniGoodsStocksInputAvg.
    openStockList(dm, true);
}

void ShowARAPOpening(client::TdmClient& dm, QChar mode)
{
    // The mode is passed on as given: TfrmARAPIni treats S in either case as suppliers and
    // anything else as customers.
    auto* window = new TfrmARAPIni(dm, mode);
    window->setAttribute(Qt::WA_DeleteOnClose);
    forms::ShowMdiChild(window);
}

void ShowEmployeeARAPOpening(client::TdmClient& dm, QChar mode)
{
    // The window keeps a reference to the client for as long as it is open, so the client must not
    // be destroyed before it.
    auto* window = new TfrmIniEARAPList(dm, mode);
    window->setAttribute(Qt::WA_DeleteOnClose);
    forms::ShowMdiChild(window);
}

} // namespace ledra::periods
