/*
 * Shows warehouse stock level by level down the goods tree, and lets opening quantities, serial
 * numbers and batch lines be entered while warehouse stock is not in use. All windows here work
 * through the Conditions slots: a mode letter in btCMode tells the stored procedure whether to
 * read or write, so each write sets its slots, calls ExecProc, puts the read letter back and
 * queries again. The main window opens the flat list, the ledger, the serial window and the modal
 * batch window. The batch window takes its values from a small input dialog, and its result tells
 * the main window whether to query again.
 */
#include "modules/inventory/TfrmQryFactGoodsStock.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/NumberParsers.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/inventory/StockDrills.h"
#include "modules/inventory/TfrmFactSerial.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Column kinds used to read the grid. Tracking is "1" for goods kept by batch and "2" for goods
// with serial numbers; the serial kind then separates the goods whose quantity may not be typed by
// hand ("0") from the others.
constexpr int kQtyKind = 311, kTrackingKind = 331, kSerialKindKind = 332, kIdKind = 78, kBatchKind = 10, kDateKind = 81;
constexpr int kOptionWarehouseSerials = 65; // warehouse stock keeps batches and serial numbers
// Counted in characters of the typed text, with sign and decimal point: "1234567.89" has 10 and
// passes, "12345678.90" has 11 and is refused.
constexpr int kMaxQuantityText = 10;
const QString kSpecificWarehouse = QStringLiteral("请选择一个具体的仓库。");

forms::QueryColumns stockColumns(bool list)
{
    forms::QueryColumns c;
    // Each binding pairs a column name with a field of the result set. The tree and the list share
    // all of them except the field behind 数量1, hs_pz for the tree and hz_pz for the list.
    c.bindings = {QStringLiteral("商品编号;Acode"),    QStringLiteral("商品全名;wh_mc"),
                  QStringLiteral("规格;GG"),           QStringLiteral("型号;Type"),
                  QStringLiteral("单位;Unit_mc1"),     QStringLiteral("产地;Area"),
                  QStringLiteral("数量;Qty"),          QStringLiteral("ID号;dataid"),
                  QStringLiteral("儿子数;child"),      list ? QStringLiteral("数量1;hz_pz") : QStringLiteral("数量1;hs_pz"),
                  QStringLiteral("数量2;xlh_pz"),      QStringLiteral("单位关系;Unit_pec1"),
                  QStringLiteral("辅助单位;Unit_pec2")};
    // The second auxiliary quantity sits in a different column in each window. The name is kept in
    // one variable because the shown and the computed entries must agree on it.
    const QString auxiliary = list ? QStringLiteral("数量4") : QStringLiteral("字符串4");
    c.shown = {QStringLiteral("行号;FIX"), QStringLiteral("商品编号"), QStringLiteral("商品全名"),
               QStringLiteral("规格"),     QStringLiteral("型号"),     QStringLiteral("单位")};
    c.shown += list ? QStringList{QStringLiteral("辅助单位"), QStringLiteral("单位关系")}
                    : QStringList{QStringLiteral("单位关系"), QStringLiteral("辅助单位")};
    c.shown += {QStringLiteral("产地"), QStringLiteral("数量;库存数量"), QStringLiteral("字符串3;辅助数量1"),
                auxiliary + QStringLiteral(";辅助数量2")};
    // The first formula divides the quantity by the unit relation: 25 pieces at 10 to the
    // auxiliary unit give 2.5. The other one builds a text from both units, the quantity and the
    // relation.
    c.computed = {auxiliary + QStringLiteral(";数量/单位关系"), QStringLiteral("字符串3;MZW:单位;辅助单位;数量;单位关系")};
    return c;
}

forms::QueryDescription stockDescription(client::TdmClient& dm, int mode)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryFactGoodsStock");
    d.functionCaption = mode == 0 ? QStringLiteral("仓库库存期初") : QStringLiteral("仓库库存状况");
    d.title = mode == 0 ? QStringLiteral("仓库库存期初") : dm.GetLibString(1021);
    d.procedure = QStringLiteral("Suc_BB_KC_swkccx");
    // "Q" is the reading mode; btnEditClick and btnGetQtyClick replace it for one call with "M" or
    // "A". btLMode carries the window mode to the procedure, so one procedure serves openings and
    // current stock.
    d.presets = {{btCMode, QStringLiteral("Q")},     {btLMode, mode}, {btPtype, QStringLiteral("00000")},
                 {btKtype, QStringLiteral("00000")}, {btQty, 0},      {btOperator, dm.login().LoginOperatorId}};
    // The tree keeps its current level in the goods slot. Code that borrows btPtype for a single
    // goods must therefore restore it before the next query.
    d.treeSlot = btPtype;
    d.columns = stockColumns(false);
    return d;
}

forms::QueryDescription listDescription(client::TdmClient& dm, const QString& goodsClass, const QString& store)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryFactStocksLay");
    d.functionCaption = QStringLiteral("仓库库存状况");
    d.title = QStringLiteral("仓库库存列表");
    d.procedure = QStringLiteral("Suc_BB_KC_swkccxLay");
    // The class and the warehouse are fixed when the list is opened. There is no tree slot here,
    // so the list does not walk through levels.
    d.presets = {{btPtype, goodsClass}, {btKtype, store}, {btOperator, dm.login().LoginOperatorId}};
    d.columns = stockColumns(true);
    return d;
}

forms::QueryDescription batchDescription(client::TdmClient& dm, const QString& goods, const QString& partner, const QString& store,
                                         const QString& table)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmGoodBatch");
    d.functionCaption = QStringLiteral("仓库库存期初");
    d.title = dm.GetLibString(1727);
    d.procedure = QStringLiteral("Suc_SPLJ");
    // "R" reads the lines. The quantity, date, batch and btCustom01 slots start empty or zero and
    // are filled by the add, edit and delete handlers before a write; btCustom01 carries the id of
    // the line to change.
    d.presets =
        {{btCMode, QStringLiteral("R")}, {btPtype, goods},       {btBtype, partner}, {btKtype, store}, {btDBName, table}, {btQty, 0},
         {btProDate, QString()},         {btBlockNo, QString()}, {btCustom01, 0}};
    d.columns.bindings = {QStringLiteral("数量;Qty"), QStringLiteral("批号;blockno"), QStringLiteral("生产日期;prodate"),
                          QStringLiteral("ID号;factgid")};
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("数量"), QStringLiteral("批号"), QStringLiteral("生产日期")};
    return d;
}

} // namespace

// ---- the status and opening window --------------------------------------------------

TfrmQryFactGoodsStock::TfrmQryFactGoodsStock(client::TdmClient& dm, int mode, QWidget* parent)
    : TfrmQueryWindow(dm, stockDescription(dm, mode), parent)
    , m_dm(dm)
    , m_mode(mode)
{
    LblKtype = AddSlotEdit(btKtype, QStringLiteral("仓     库 "), TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect);
    LblKtype->setObjectName(QStringLiteral("LblKtype"));
    btnEdit = AddCommand(QStringLiteral("btnEdit"), QStringLiteral("修改"), gbtEdit, [this] { btnEditClick(); });
    btnGetQty = AddCommand(QStringLiteral("btnGetQty"), dm.GetLibString(3468), gbtCustom01, [this] { btnGetQtyClick(); });
    btnSerial = AddCommand(QStringLiteral("btnSerial"), dm.GetLibString(1312), gbtCustom02, [this] { btnSerialClick(); });
    btnJobNumber = AddCommand(QStringLiteral("btnJobNumber"), dm.GetLibString(3382), gbtCustom03, [this] { btnJobNumberClick(); });
    btnlay = AddCommand(QStringLiteral("btnlay"), QStringLiteral("列表"), gbtList, [this] { btnLayClick(); });
    btnGetDetial = AddCommand(QStringLiteral("btnGetDetial"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { btnDetailClick(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QString()); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { btnExitClick(); });
    // Visibility is decided once, at construction. The handlers call openingsChangeable() again,
    // since the state may have changed and a double click does not go through the button.
    const bool changeable = openingsChangeable();
    btnEdit->setVisible(changeable);
    btnGetQty->setVisible(changeable);
    btnlay->setVisible(mode == 1);
    btnGetDetial->setVisible(mode == 1);
    // The modal steps are kept in replaceable functions, so the handlers can run without opening a
    // window. An invalid QVariant from this one means that the user cancelled.
    ask = [this](const QString& current) {
        return client::runAreaRoutine(QStringLiteral("InputBox"),
                                      {QStringLiteral("仓库库存期初"), QStringLiteral("请录入数量:"), current, 5},
                                      QStringLiteral("仓库库存期初"));
    };
    confirm = [](const QString& question) { return Confirmed(question); };
    openSerials = [this](const QString& goods, const QString& store, int m) { return ShowWarehouseSerials(m_dm, goods, store, m, this); };
    openBatches = [this](const QString& goods, const QString& store, const QString& table) {
        return ShowWarehouseBatches(m_dm, goods, QString(), store, table);
    };
}

bool TfrmQryFactGoodsStock::openingsChangeable() const
{
    // Opening quantities can be changed only in mode 0 and only until warehouse stock is taken
    // into use.
    return m_mode == 0 && m_dm.IsNotFactStocks();
}

bool TfrmQryFactGoodsStock::specificWarehouse() const
{
    // A write needs one real warehouse. An empty slot, the all-records id and a warehouse class,
    // which has sons, are all refused.
    const QString store = Conditions.text(btKtype).trimmed();
    return !store.isEmpty() && store != forms::kAllRecordsId && LblKtype->Binding().Sonnum <= 0;
}

void TfrmQryFactGoodsStock::RowDoubleClicked()
{
    if (CurrentId().isEmpty())
        return;
    // Goods classes open their next level; only a leaf can go on to the quantity entry.
    if (CurrentSons() > 0) {
        WalkDown();
        return;
    }
    if (openingsChangeable())
        btnEditClick();
}

void TfrmQryFactGoodsStock::btnEditClick()
{
    const QString goods = CurrentId();
    // A class has no quantity of its own to change, so it ends here without a message, like an
    // empty row or a window whose openings are locked.
    if (goods.isEmpty() || CurrentSons() > 0 || !openingsChangeable())
        return;
    if (!specificWarehouse()) {
        Inform(kSpecificWarehouse);
        return;
    }
    const QString tracking = CurrentCell(kTrackingKind).trimmed();
    // The quantity of goods kept by batch is entered through the batch lines, so a single typed
    // figure is refused.
    if (tracking == u"1") {
        Inform(QStringLiteral("该商品只管理批号，请用批次详情录入期初。"));
        return;
    }
    // Refused only when all three hold: serial goods, serial kind "0" and the system option on.
    // With the option off, or with another serial kind, the quantity may be typed.
    if (tracking == u"2" && CurrentCell(kSerialKindKind).trimmed() == u"0" && m_dm.SysOption(kOptionWarehouseSerials)) {
        Inform(QStringLiteral("该商品严格管理序列号，请使用序列号录入。"));
        return;
    }
    const QVariant typed = ask(CurrentCell(kQtyKind));
    if (!typed.isValid())
        return;
    if (typed.toString().size() > kMaxQuantityText) {
        Inform(QStringLiteral("请录入正确的合理的数量。"));
        return;
    }
    // btPtype holds the tree level on display, but the write needs the single goods there. The
    // level is saved first; without restoring it the following query would start from the edited
    // goods instead of the level the user was on.
    const QString level = Conditions.text(btPtype);
    Conditions.set(btCMode, QStringLiteral("M"));
    Conditions.set(btPtype, goods);
    Conditions.set(btQty, StrToFloat4B(typed.toString()));
    Conditions.set(btBlockNo, QString());
    Conditions.set(btDate, QString());
    ExecProc();
    Conditions.set(btPtype, level);
    // The read letter must be back before Query(), as it uses the same Conditions and would
    // otherwise ask for the change again.
    Conditions.set(btCMode, QStringLiteral("Q"));
    Query();
}

void TfrmQryFactGoodsStock::btnGetQtyClick()
{
    if (!openingsChangeable() || !confirm(QStringLiteral("系统将用账面库存的期初数量覆盖所有仓库库存的期初数量，是否继续?")))
        return;
    // "A" takes the book openings over into the warehouse openings, replacing what was entered
    // there, which is why the question comes first. The read mode is restored before the reload.
    Conditions.set(btCMode, QStringLiteral("A"));
    ExecProc();
    Conditions.set(btCMode, QStringLiteral("Q"));
    Query();
}

void TfrmQryFactGoodsStock::btnSerialClick()
{
    const QString goods = CurrentId();
    if (goods.isEmpty())
        return;
    // Serial numbers of openings belong to one warehouse, so mode 0 insists on it. In mode 1 the
    // slot is passed on as it is, even when it names all warehouses.
    if (m_mode == 0 && !specificWarehouse()) {
        Inform(kSpecificWarehouse);
        return;
    }
    if (CurrentSons() > 0) {
        Inform(QStringLiteral("不能查看某类商品的序列号。"));
        return;
    }
    if (CurrentCell(kTrackingKind).trimmed() != u"2") {
        Inform(QStringLiteral("此商品没有使用序列号功能。"));
        return;
    }
    // Only serial kind "1" needs a quantity before its serial numbers can be opened. Goods of kind
    // "0" pass with zero, since btnEditClick can send them here to enter their opening.
    if (CurrentCell(kSerialKindKind).trimmed() == u"1" && StrToFloat3(CurrentCell(kQtyKind)) == 0) {
        Inform(m_mode == 0 ? QStringLiteral("不能修改没有数量的商品的序列号。") : QStringLiteral("该商品数量为零，没有序列号。"));
        return;
    }
    // The grid is read again only when the serial window reports true.
    if (openSerials(goods, Conditions.text(btKtype), m_mode))
        Query();
}

void TfrmQryFactGoodsStock::btnJobNumberClick()
{
    const QString goods = CurrentId();
    if (goods.isEmpty())
        return;
    if (CurrentSons() > 0) {
        Inform(QStringLiteral("不能查看某类商品的批号详情"));
        return;
    }
    if (CurrentCell(kTrackingKind).trimmed() != u"1") {
        Inform(QStringLiteral("该商品没有使用批号管理"));
        return;
    }
    // As with the serial numbers, only openings need a definite warehouse; the current stock may
    // be looked at across several.
    if (m_mode == 0 && !specificWarehouse()) {
        Inform(kSpecificWarehouse);
        return;
    }
    // The table name selects the data and also the rights: TfrmGoodBatch shows its change buttons
    // only for "Qsw_kc", so the batches of mode 1 come without them.
    if (openBatches(goods, Conditions.text(btKtype), m_mode == 0 ? QStringLiteral("Qsw_kc") : QStringLiteral("sw_kc")))
        Query();
}

void TfrmQryFactGoodsStock::btnLayClick(int choice)
{
    // A negative choice asks the user; a caller that passes 1 or 2 skips the question. Any other
    // value, such as 0 for cancelled, falls through both branches and does nothing.
    if (choice < 0)
        choice = basedata::SelectOneOf(m_dm, description().title, {1627, 1628}, 1, this);
    if (choice == 1) {
        ShowWarehouseStockList(m_dm, forms::kAllRecordsId, Conditions.text(btKtype));
    } else if (choice == 2) {
        // Listing the current class needs a row with sons; a leaf has nothing below it to list.
        if (CurrentSons() <= 0) {
            Inform(QStringLiteral("没有儿子接点,不能进行列表"));
            return;
        }
        ShowWarehouseStockList(m_dm, CurrentId(), Conditions.text(btKtype));
    }
}

void TfrmQryFactGoodsStock::btnDetailClick()
{
    openWarehouseStockLedger(m_dm, CurrentId(), Conditions.text(btKtype));
}

bool TfrmQryFactGoodsStock::btnExitClick()
{
    // Leaving works level by level: below the top the button only walks up and returns false, and
    // the window closes at the top.
    if (Tree().atTop()) {
        close();
        return true;
    }
    WalkUp();
    return false;
}

void ShowWarehouseStock(client::TdmClient& dm, int mode)
{
    auto* window = new TfrmQryFactGoodsStock(dm, mode);
    forms::ShowMdiChild(window);
    // The first query runs with the preset slots, the top goods level and no chosen warehouse. The
    // warehouse edit then gets its text by hand, as no selection has filled it.
    window->Query();
    window->LblKtype->SetText(QStringLiteral("全部仓库"));
    window->EndSetup();
}

// ---- the list ------------------------------------------------------------------------

TfrmQryFactStocksLay::TfrmQryFactStocksLay(client::TdmClient& dm, const QString& goodsClass, const QString& store, QWidget* parent)
    : TfrmQueryWindow(dm, listDescription(dm, goodsClass, store), parent)
    , m_dm(dm)
{
    // The button shares the double click's handler, so both open the ledger of the current goods
    // in the list's warehouse.
    AddCommand(QStringLiteral("GBitbtn6"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { RowDoubleClicked(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QString()); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

void TfrmQryFactStocksLay::RowDoubleClicked()
{
    openWarehouseStockLedger(m_dm, CurrentId(), Conditions.text(btKtype));
}

void ShowWarehouseStockList(client::TdmClient& dm, const QString& goodsClass, const QString& store)
{
    auto* window = new TfrmQryFactStocksLay(dm, goodsClass, store);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
}

// ---- the batch lines -----------------------------------------------------------------

TfrmGoodBatch::TfrmGoodBatch(client::TdmClient& dm, const QString& goods, const QString& partner, const QString& store,
                             const QString& table, QWidget* parent)
    : TfrmQueryWindow(dm, batchDescription(dm, goods, partner, store, table), parent)
    , m_dm(dm)
{
    // ShowWarehouseBatches creates this window on the stack and reads Requery() after exec(), so
    // Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false); // modal, owned by its caller
    btnAdd = AddCommand(QStringLiteral("btnAdd"), QStringLiteral("新增"), gbtNew, [this] { btnAddClick(); });
    btnEdit = AddCommand(QStringLiteral("btnEdit"), QStringLiteral("修改"), gbtEdit, [this] { btnEditClick(); });
    btnDel = AddCommand(QStringLiteral("btnDel"), QStringLiteral("删除"), gbtDelete, [this] { btnDelClick(); });
    // Leaving by this button always asks the caller to query again, even when nothing was written.
    // Closing in another way reports true only if write() has set the flag.
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] {
        m_requery = true;
        accept();
    });
    // Changes are offered for the openings table alone, compared without regard to case, and only
    // while warehouse stock is not in use.
    const bool changeable = table.compare(u"Qsw_kc", Qt::CaseInsensitive) == 0 && dm.IsNotFactStocks();
    for (TGSpeedBtn* b : {btnAdd, btnEdit, btnDel})
        b->setVisible(changeable);
    input = [this](QString& batch, double& qty, QString& date) { return InputBatchQty(m_dm, batch, qty, date, this); };
}

// Runs one change with the slots the caller has filled: "A" adds, "M" modifies, "D" deletes. Code
// 6 is a refusal, shown as a message with the grid left as it is. After any other code the lines
// are read again and the caller's window will reload too, but only code 0 returns true.
bool TfrmGoodBatch::write(const QString& mode)
{
    Conditions.set(btCMode, mode);
    const int code = ExecProc();
    // Reset at once, before the result is looked at, so that the refusal path also leaves the
    // window in reading mode.
    Conditions.set(btCMode, QStringLiteral("R"));
    if (code == 6) {
        Inform(m_dm.GetServerMessage(2242));
        return false;
    }
    m_requery = true;
    Query();
    return code == 0;
}

void TfrmGoodBatch::btnAddClick()
{
    QString batch, date;
    double qty = 0;
    if (!input(batch, qty, date))
        return;
    // The input dialog itself refuses only quantities below zero, so a new line with zero has to
    // be stopped here.
    if (qty == 0) {
        Inform(QStringLiteral("数量不可以为零。"));
        return;
    }
    Conditions.set(btBlockNo, batch);
    Conditions.set(btQty, qty);
    Conditions.set(btProDate, date);
    write(QStringLiteral("A"));
}

void TfrmGoodBatch::btnEditClick()
{
    // The id column identifies the line to the procedure. Without a positive id there is no line
    // to change, and the handler ends before asking for input.
    const int line = StrToIntSafe(CurrentCell(kIdKind));
    if (line <= 0)
        return;
    // The current cells serve as starting values for the dialog, which overwrites them only when
    // it is confirmed.
    QString batch = CurrentCell(kBatchKind), date = CurrentCell(kDateKind);
    double qty = StrToFloat4B(CurrentCell(kQtyKind));
    if (!input(batch, qty, date))
        return;
    Conditions.set(btBlockNo, batch);
    Conditions.set(btQty, qty);
    Conditions.set(btProDate, date);
    // The modify mode needs the line id as well as the new values; adding works without it.
    Conditions.set(btCustom01, line);
    write(QStringLiteral("M"));
}

void TfrmGoodBatch::btnDelClick()
{
    const int line = StrToIntSafe(CurrentCell(kIdKind));
    if (line <= 0)
        return;
    // The line id is all that is set for a delete.
    Conditions.set(btCustom01, line);
    write(QStringLiteral("D"));
}

bool ShowWarehouseBatches(client::TdmClient& dm, const QString& goods, const QString& partner, const QString& store, const QString& table)
{
    TfrmGoodBatch dialog(dm, goods, partner, store, table);
    dialog.Query();
    dialog.EndSetup();
    // exec() blocks until the dialog closes, so the flag read below covers every change made while
    // it was open.
    dialog.exec();
    return dialog.Requery();
}

// ---- the batch line input ------------------------------------------------------------

TfrmFactGoodsInput1::TfrmFactGoodsInput1(client::TdmClient& dm, const QString& batchText, double qtyValue, const QString& dateText,
                                         QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , batch(batchText)
    , date(dateText)
    , qty(qtyValue)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmFactGoodsInput1"));
    FunctionCaption = QStringLiteral("仓库库存期初");
    SetTitle(dm.GetLibString(1727));
    auto* form = new QFormLayout(pnlEntry);
    // The quantity is shown as rounded text and read back by StrToFloat4B in btnOkClick, so
    // confirming without typing still passes through that conversion.
    lbeQty = new QLineEdit(RoundTo4Str(qtyValue), pnlEntry);
    lbePH = new QLineEdit(batchText, pnlEntry);
    lbeSCRQ = new QLineEdit(dateText, pnlEntry);
    form->addRow(dm.GetLibString(1491), lbeQty);
    form->addRow(dm.GetLibString(1410), lbePH);
    form->addRow(dm.GetLibString(1461), lbeSCRQ);
    // While warehouse stock is in use the line is only shown.
    for (QLineEdit* e : {lbeQty, lbePH, lbeSCRQ})
        e->setEnabled(dm.IsNotFactStocks());
    addOkCancel(this, pnlBottom, QStringLiteral("btnOk"), [this] { btnOkClick(); });
}

bool TfrmFactGoodsInput1::btnOkClick()
{
    const double typed = StrToFloat4B(lbeQty->text());
    // Zero is accepted here, so an existing line can be set to 0; btnAddClick refuses it for new
    // lines.
    if (typed < 0) {
        forms::TfrmQueryWindow::Inform(m_dm.GetServerMessage(2159));
        return false;
    }
    // The public fields change only after the check has passed, and before accept() ends the
    // dialog, because InputBatchQty reads them right after exec().
    qty = typed;
    batch = lbePH->text().trimmed();
    date = lbeSCRQ->text().trimmed();
    accept();
    return true;
}

bool InputBatchQty(client::TdmClient& dm, QString& batch, double& qty, QString& date, QWidget* parent)
{
    TfrmFactGoodsInput1 dialog(dm, batch, qty, date, parent);
    // On cancel the caller's variables keep their values, since they are assigned only after
    // acceptance.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    batch = dialog.batch;
    qty = dialog.qty;
    date = dialog.date;
    return true;
}

} // namespace ledra::inventory
