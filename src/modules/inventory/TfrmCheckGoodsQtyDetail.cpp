/*
 * Runs the counting sheet of one store: stock lines are loaded or picked into a grid, counted
 * quantities are typed, and the result is saved as a count or turned into draft bills. GridCells
 * lets the shared count functions work on the grid, and Conditions carries the count's id and
 * store between the steps. m_filling marks changes made by code, so that they are not taken for
 * typing, and m_loaded says whether closing must ask about saving. FirstLoad has to succeed before
 * the window is run.
 */
#include "modules/inventory/TfrmCheckGoodsQtyDetail.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "controls/plain/TSupGrids.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/bills/BillStorage.h"
#include "modules/bills/BillStyle.h"
#include "modules/inventory/StockCount.h"
#include "modules/inventory/TfrmJobNumberSerialAdjust.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QDateTime>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

namespace ledra::inventory {

using namespace countcol;
using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

namespace {

// Numbers of a server message, a library string and a right. Without the right the price and
// amount columns are hidden.
constexpr int kSaveFailed = 2222, kDraftMade = 1397, kCostRight = 1519;
const QString kCaption = QStringLiteral("库存盘点");

// Only the code, the name and (by the batch rules) the counted quantity are typed.
class CountCellDelegate : public QStyledItemDelegate {
public:
    CountCellDelegate(const bool& countedEditable, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_countedEditable(countedEditable)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Returning no editor is what keeps a cell from being typed in; code can still fill it
        // through SetCell.
        const int c = index.column();
        if (c == Code || c == Name || (c == Counted && m_countedEditable))
            return QStyledItemDelegate::createEditor(parent, option, index);
        return nullptr;
    }

private:
    // A reference to the window's flag, not a copy: applyBatchRule changes it row by row and the
    // next createEditor sees the new value. The flag must outlive this delegate.
    const bool& m_countedEditable;
};

// Adapts the grid to the CellGrid interface, so that the functions that fill, recompute and read
// count lines need not know the widget. It only refers to the grid and is made on the stack for
// each use.
class GridCells : public CellGrid {
public:
    explicit GridCells(controls::TSupGrids& g)
        : m_g(g)
    {
    }
    int rowCount() const override { return m_g.RowCount(); }
    int columnCount() const override { return m_g.ColCount(); }
    QString cell(int column, int row) const override { return m_g.Cells(column, row); }
    void setCell(int column, int row, const QString& text) override { m_g.SetCell(column, row, text); }
    void clearRow(int row) override { m_g.ClearRow(row); }

private:
    controls::TSupGrids& m_g;
};

} // namespace

TfrmCheckGoodsQtyDetail::TfrmCheckGoodsQtyDetail(client::TdmClient& dm, int countId, const QString& store, bool printable, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmCheckGoodsQtyDetail"));
    FunctionCaption = kCaption;
    HelpTopic = QStringLiteral("业务查询/库存盘点");
    // The count's id and store live in the conditions from here on. An id of 0 is a count not yet
    // stored; SaveCount puts the new id in the same place.
    Conditions.set(btTypeID, countId);
    Conditions.set(btKtype, store);
    SetTitle(dm.GetLibString(1020));
    auto* layout = new QVBoxLayout(pnlEntry);
    GrdMain = new controls::TSupGrids(pnlEntry);
    GrdMain->setObjectName(QStringLiteral("GrdMain"));
    GrdMain->SetColCount(Count);
    // Row 0 holds the captions, so data begins at row 1 and the loops over lines start there.
    GrdMain->SetRowCount(2);
    GrdMain->core().setFixedRows(1);
    GrdMain->core().setFixedCols(1);
    GrdMain->SetOptions(GrdMain->Options() | controls::GridOptions(controls::GridOption::goEditing));
    GrdMain->setItemDelegate(new CountCellDelegate(m_countedEditable, GrdMain));
    // Captions are placed by position, so their order must follow the column constants of
    // countcol.
    const QStringList captions{dm.GetLibString(1553),          dm.GetLibString(1401),          dm.GetLibString(3320),
                               dm.GetLibString(1403),          QStringLiteral("产地"),         QStringLiteral("基本单位"),
                               QStringLiteral("辅助单位"),     dm.GetLibString(1404),          QStringLiteral("单位关系"),
                               dm.GetLibString(1780),          QStringLiteral("批号"),         QStringLiteral("到期日期"),
                               QStringLiteral("辅助库存数量"), dm.GetLibString(1513),          dm.GetLibString(1676),
                               dm.GetLibString(1790),          QStringLiteral("辅助盘点数量"), dm.GetLibString(1791),
                               QStringLiteral("辅助盈亏数量"), dm.GetLibString(1792),          dm.GetLibString(3327)};
    for (int c = 0; c < captions.size(); ++c)
        GrdMain->SetCell(c, 0, captions[c]);
    // GoodsId and the columns after it hold working values. They are hidden but still read and
    // written through the grid, for instance by SaveCount.
    for (int c = GoodsId; c < Count; ++c)
        GrdMain->setColumnHidden(c, true);
    // Hiding touches only the display: SaveCount still sends the price of each line it stores.
    if (!dm.HasRight(kCostRight))
        for (int c : {Price, Amount, DifferenceAmount})
            GrdMain->setColumnHidden(c, true);
    // Batch and expiry are shown only when the cost mode is not 0.
    if (dm.GetSameCostModeCW() == 0)
        for (int c : {Batch, Expiry})
            GrdMain->setColumnHidden(c, true);
    GrdMain->SetFixedColor(QColor(229, 235, 247));
    layout->addWidget(GrdMain);
    connect(GrdMain->model(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex&) {
        // Without the m_filling test, cells written by a load or by afterEdit itself could start
        // afterEdit again. Other columns are ignored, since only these three can be typed.
        if (!m_filling && (from.column() == Counted || from.column() == Name || from.column() == Code))
            afterEdit(from.row());
    });
    // Whether the counted quantity can be typed depends on the line, so the rule is applied again
    // as the current cell moves.
    connect(GrdMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) { applyBatchRule(now.row()); });
    GrdMain->onKeyDown = [this](QKeyEvent* e) {
        // Enter in the code or name column opens the goods picker with the cell's text as the
        // search. Returning true marks the key as handled; other keys go their usual way.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (GrdMain->Col() == Code || GrdMain->Col() == Name)) {
            btnAddClick(GrdMain->Cells(GrdMain->Col(), GrdMain->Row()));
            return true;
        }
        return false;
    };

    auto* bottom = new QHBoxLayout(pnlBottom);
    // Buttons join the layout in the order of the calls, so the order below is their order on
    // screen.
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, pnlBottom);
        b->setObjectName(QString::fromLatin1(name));
        bottom->addWidget(b);
        return b;
    };
    btnJobNumber = button("btnJobNumber", QStringLiteral("批次详情"));
    btnJobNumber->setVisible(false);
    btnAdd = button("btnAdd", dm.GetLibString(1795));
    btnClear = button("btnClear", dm.GetLibString(1794));
    btnAll = button("btnAll", dm.GetLibString(1719));
    btnCreat = button("btnCreat", QStringLiteral("生成草稿"));
    btnHlp = button("btnHlp", QStringLiteral("帮助"));
    btnPrint = button("btnPrint", QStringLiteral("打印"));
    btnExit = button("btnExit", QStringLiteral("退出"));
    btnPrint->setVisible(printable);
    connect(btnJobNumber, &QPushButton::clicked, this, [this] { btnJobNumberClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(btnAll, &QPushButton::clicked, this, [this] { btnAllClick(); });
    connect(btnCreat, &QPushButton::clicked, this, [this] { btnCreatClick(); });
    connect(btnHlp, &QPushButton::clicked, this, [this] { ShowFormHelp(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { TemplatePrint(kCaption + QStringLiteral("明细")); });
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });

    Conditions.set(btOperator, dm.login().LoginOperatorId);
    // State for the first load: FirstLoad sends btCustom01 as 0 and then raises it to 1 for later
    // ones.
    Conditions.set(btLMode, 0);
    Conditions.set(btCustom01, 0);
    // Kept for the drafts, which are filled with this cost method.
    m_costMethod = dm.GetSameCostModeCW();
}

int TfrmCheckGoodsQtyDetail::CountId() const
{
    return int(Conditions.integer(btTypeID));
}

void TfrmCheckGoodsQtyDetail::setRows(int rows)
{
    GrdMain->SetRowCount(rows);
}

int TfrmCheckGoodsQtyDetail::loadLines(int mode)
{
    // The mode goes to the procedure as @lMode; FirstLoad passes 0 and btnAllClick 2.
    Conditions.set(btLMode, mode);
    client::ClientDataSet lines(QStringLiteral("cdsCountLines"));
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_BB_sckgoods_cx;1"),
                                       {QStringLiteral("@szdataid"), QStringLiteral("@szccID"), QStringLiteral("@lMode"),
                                        QStringLiteral("@zdy1"), QStringLiteral("@Oper_ID")},
                                       {QString::number(CountId()), Conditions.text(btKtype), mode, Conditions.integer(btCustom01),
                                        m_dm.login().LoginOperatorId},
                                       lines);
    // A negative code returns before the grid is touched, so a failed load leaves the lines as
    // they were.
    if (code < 0)
        return code;
    GridCells cells(*GrdMain);
    m_filling = true;
    // m_reloaded is still false on the first successful fill and true on later ones, which is how
    // fillCountLines tells them apart; it is therefore set only afterwards.
    fillCountLines(cells, lines.data(), m_reloaded, [this](int rows) { setRows(rows); });
    m_filling = false;
    m_reloaded = true;
    m_loaded = true;
    return code;
}

bool TfrmCheckGoodsQtyDetail::FirstLoad()
{
    const int code = loadLines(0);
    Conditions.set(btCustom01, 1);
    if (code < 0) {
        // A negative code carries the message number: -5 would show server message 5.
        ShowMsg(m_dm.GetServerMessage(-code), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
        return false;
    }
    return true;
}

bool TfrmCheckGoodsQtyDetail::btnAllClick()
{
    const int code = loadLines(2);
    Conditions.set(btLMode, 1);
    return code >= 0;
}

void TfrmCheckGoodsQtyDetail::btnAddClick(const QString& searchText)
{
    basedata::PickRequest request;
    request.kind = iface::sbtPType;
    request.searchType = u'~';
    request.searchText = searchText;
    request.kTypeId = Conditions.text(btKtype);
    request.options = TBaseSelectOption::bopDisplayQty | TBaseSelectOption::bopSelectClass; // the bits 1010
    basedata::TBaseArray picked;
    // Both a cancelled dialog and an empty pick leave the sheet alone. Otherwise only the first
    // record picked is used.
    if (!basedata::SelectBase(m_dm, request, picked, this) || picked.isEmpty())
        return;
    AddGoods(picked.first().TypeID);
}

bool TfrmCheckGoodsQtyDetail::AddGoods(const QString& goodsId)
{
    client::ClientDataSet rows(QStringLiteral("cdsOneGoods"));
    if (m_dm.OpenProcData(QStringLiteral("Suc_BB_onesp;1"), {QStringLiteral("@szdataid"), QStringLiteral("@szccID")},
                          {goodsId, Conditions.text(btKtype)}, rows)
        < 0)
        return false;
    GridCells cells(*GrdMain);
    m_filling = true;
    // With the cursor on the header or nowhere, row 1 is used instead, so the captions are not
    // overwritten. The callback lets the helper resize the grid, and the row it returns becomes
    // the current one.
    const int row = addGoodsLines(cells, rows.data(), std::max(GrdMain->Row(), 1), [this](int n) { setRows(n); });
    m_filling = false;
    GrdMain->SetRow(row);
    // Picked lines count as data too, so closing will ask whether to save.
    m_loaded = true;
    return true;
}

void TfrmCheckGoodsQtyDetail::SetCounted(int row, const QString& quantity)
{
    GrdMain->SetCell(Counted, row, quantity);
    // Called directly, so the line's results are up to date when SetCounted returns.
    afterEdit(row);
}

void TfrmCheckGoodsQtyDetail::applyBatchRule(int row)
{
    // With the option off, or on the header or no row, quantities are typed freely and no batch
    // button is offered.
    if (!m_dm.SysOption(64) || row < 1) {
        btnJobNumber->setVisible(false);
        m_countedEditable = true;
        return;
    }
    const QString kind = GrdMain->Cells(Tracking, row);
    if (kind == u"0" || kind.isEmpty()) {
        btnJobNumber->setVisible(false);
        m_countedEditable = true;
    } else if (kind == u"1") {
        btnJobNumber->setText(m_dm.GetLibString(1410));
        btnJobNumber->setVisible(true);
        // For goods of kind 1 the quantity cannot be typed; the button leads to the batches
        // instead.
        m_countedEditable = false;
    } else if (kind == u"2") {
        btnJobNumber->setText(m_dm.GetLibString(1312));
        btnJobNumber->setVisible(true);
        // For goods of kind 2 typing is allowed only on lines whose SerialFlag is 1.
        m_countedEditable = GrdMain->Cells(SerialFlag, row) == u"1";
    }
}

bool TfrmCheckGoodsQtyDetail::btnJobNumberClick()
{
    const int row = GrdMain->Row();
    const QString goods = row >= 1 ? GrdMain->Cells(GoodsId, row).trimmed() : QString();
    const QString kind = row >= 1 ? GrdMain->Cells(Tracking, row).trimmed() : QString();
    // Goods that are not tracked have no batches or serials to show, so the call ends here, as it
    // does on a row without goods.
    if (goods.isEmpty() || (kind != u"1" && kind != u"2"))
        return false;
    // The line's goods in the counted store: its batches ('J') or serials ('S') in stock.
    ShowGoodStockPh(m_dm, goods, Conditions.text(btKtype), kind == u"1" ? u'J' : u'S');
    return true;
}

// Recomputes the edited line, then looks through all lines for emptied names. Both steps write
// cells, so m_filling is held until they are done.
void TfrmCheckGoodsQtyDetail::afterEdit(int row)
{
    if (row < 1)
        return;
    GridCells cells(*GrdMain);
    m_filling = true;
    recomputeCountLine(cells, row);
    // Rows whose name was emptied are cleared and keep their number.
    for (int r = 1; r < GrdMain->RowCount(); ++r)
        if (GrdMain->Cells(Name, r).trimmed().isEmpty()) {
            // Clearing a row also wipes its number, which is put back. Emptying the name in row 3
            // leaves a blank row numbered 3, and the rows below do not move up.
            GrdMain->ClearRow(r);
            GrdMain->SetCell(RowNo, r, QString::number(r));
        }
    m_filling = false;
    btnClear->setEnabled(true);
}

// Makes at most one draft for each of the two bill types and returns how many were saved. A type
// without differences is skipped.
int TfrmCheckGoodsQtyDetail::btnCreatClick()
{
    GridCells cells(*GrdMain);
    int saved = 0;
    bool any = false;
    for (int billType : {14, 9}) {
        if (!anyCountDifference(cells, billType))
            continue;
        any = true;
        bills::TBills layout;
        layout.billstyle = billType;
        bills::LoadBillStyle(m_dm, layout);
        bills::TBillTitleData title;
        bills::TBillDetailDatas details;
        fillCountDraft({m_dm.login().LoginDateText, billType, m_dm.GetAccPeriod(), Conditions.text(btKtype), m_dm.login().LoginOperatorId,
                        m_costMethod},
                       cells, title, details);
        // The date comes from the login and the time from the clock, so the number follows the
        // business day of the session even if the computer's date differs.
        title.Number = bills::MakeBillNumber(m_dm, layout, QDateTime(m_dm.login().LoginDate, QTime::currentTime()));
        if (bills::SaveBillDraftNoSerials(bills::processBillOf(m_dm), false, title, details) < 0) {
            ShowMsg(m_dm.GetServerMessage(kSaveFailed), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
            // Stops at the first failure but keeps what is stored: if type 14 was saved and type 9
            // fails, the result is 1 and only the failure message appears.
            return saved;
        }
        ++saved;
    }
    // The message about missing differences appears only if neither type had any.
    if (saved > 0)
        ShowMsg(m_dm.GetLibString(kDraftMade), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
    else if (!any)
        ShowMsg(QStringLiteral("没盈亏数量，不能生成草稿"), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
    return saved;
}

void TfrmCheckGoodsQtyDetail::btnClearClick()
{
    if (ShowMsg(QStringLiteral("确信删除盘点数据吗？删除后将不能恢复！"), QString(), TMsgKind::mkConfirmation,
                TMsgButton::mbtOK | TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    for (int r = 1; r < GrdMain->RowCount(); ++r)
        GrdMain->ClearRow(r);
    // A count that was never stored has no lines on the server, so clearing the grid is enough.
    if (CountId() <= 0)
        return;
    m_dm.RunSQL(QStringLiteral("StockCount.ClearLines"), {{QStringLiteral("id"), CountId()}});
    releaseCount(false);
    // With nothing left to save, closing no longer asks.
    m_loaded = false;
}

void TfrmCheckGoodsQtyDetail::SaveCount()
{
    controls::TParams outputs;
    m_dm.ExecProc(QStringLiteral("Suc_BB_GX_pdsj"),
                  {QStringLiteral("@nId"), QStringLiteral("@sccID"), QStringLiteral("@sDate"), QStringLiteral("@sEType"),
                   QStringLiteral("@sRemark"), QStringLiteral("@nGX_Tag")},
                  {CountId(), Conditions.text(btKtype), m_dm.login().LoginDateText, m_dm.login().LoginOperatorId, QString(),
                   QStringLiteral("0")},
                  &outputs);
    // A new count gets its id from the procedure's output. This must happen before the loop,
    // because each line is sent with CountId().
    if (CountId() == 0)
        if (const controls::TParam* id = outputs.FindParam(u"@nId"))
            Conditions.set(btTypeID, id->AsInteger());
    for (int r = 1; r < GrdMain->RowCount(); ++r) {
        // Only lines with a goods and the state E are sent.
        if (GrdMain->Cells(GoodsId, r).trimmed().isEmpty() || GrdMain->Cells(State, r) != u"E")
            continue;
        controls::TParams line;
        m_dm.ExecProc(QStringLiteral("Suc_BB_save_pdsj;1"),
                      {QStringLiteral("@nId"), QStringLiteral("@sgtion"), QStringLiteral("@nJC_NUM"), QStringLiteral("@nGoodsstion"),
                       QStringLiteral("@nPrice"), QStringLiteral("@KC_SP_BH"), QStringLiteral("@Goods_RQ"), QStringLiteral("@DetailOrder")},
                      {QString::number(CountId()), GrdMain->Cells(GoodsId, r), RoundTo4Str(StrToFloat4(GrdMain->Cells(Counted, r))),
                       RoundTo4Str(StrToFloat4(GrdMain->Cells(Stock, r))), RoundTo4Str(StrToFloat4(GrdMain->Cells(Price, r))),
                       GrdMain->Cells(Batch, r), GrdMain->Cells(Expiry, r), GrdMain->Cells(DetailOrder, r).toInt()},
                      &line);
        // The order number from the server is kept in the line, so a later save sends that number.
        // The edit handler ignores this column.
        if (const controls::TParam* order = line.FindParam(u"@DetailOrder"))
            GrdMain->SetCell(DetailOrder, r, order->AsString());
    }
}

// Runs one of two named statements on the count's id: one after saving, the other for letting go
// of the count without saving.
void TfrmCheckGoodsQtyDetail::releaseCount(bool saved)
{
    m_dm.RunSQL(saved ? QStringLiteral("StockCount.Saved") : QStringLiteral("StockCount.Release"), {{QStringLiteral("id"), CountId()}});
}

bool TfrmCheckGoodsQtyDetail::AnswerClose(int answer)
{
    // Saving comes first, because a new count receives its id there and releaseCount sends that
    // id.
    if (answer == forms::mrYes)
        SaveCount();
    releaseCount(answer == forms::mrYes);
    if (answer == forms::mrCancel)
        return false;
    m_loaded = false;
    return true;
}

void TfrmCheckGoodsQtyDetail::closeEvent(QCloseEvent* event)
{
    // The exit button closes the window too, so it leads through the same question. An empty or
    // cleared sheet closes without asking.
    if (m_loaded) {
        const int answer = ShowMsg(QStringLiteral("是否保存当前仓库的盘点数据？"), QString(), TMsgKind::mkConfirmation,
                                   TMsgButton::mbtYes | TMsgButton::mbtNo | TMsgButton::mbtCancel);
        if (!AnswerClose(answer)) {
            // Ignoring the event keeps the window open with its lines.
            event->ignore();
            return;
        }
    }
    TfrmDialogParent::closeEvent(event);
}

void OpenCheckGoodsQtyDetail(client::TdmClient& dm, int countId, const QString& store, bool printable)
{
    // The window lives on the stack and exec blocks, so the call returns only after closing. If
    // the first load fails, its message is all the user sees.
    TfrmCheckGoodsQtyDetail window(dm, countId, store, printable);
    if (window.FirstLoad())
        window.exec();
}

} // namespace ledra::inventory
