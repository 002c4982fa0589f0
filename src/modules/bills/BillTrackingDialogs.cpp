/*
 * Runs the dialogs in which the batches or serial numbers of one goods are entered or chosen.
 * BatchEntry and SerialEntry hold the rows and the rules, and the forms only show those rows and
 * copy edits back. The entry routines at the end set the order: build the entry, open it from the
 * side lines, run the form, and write back after confirmation. A side line keeps quantity in field
 * 1, batch in 2, date in 3, goods in 4, warehouse in 5, partner in 6 and serial in 7. Serial
 * ranges come from a third form, whose generator is a plain function.
 */
#include "modules/bills/BillTrackingDialogs.h"

#include "session/TdmClient.h"
#include "common/misc/BasicTypes.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/NumberParsers.h"
#include "session/messages/Messages.h"

#include <QtGui/QBrush>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <limits>

namespace ledra::bills {
namespace {

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

// Short lists are padded to this many rows, which leaves blank rows for typing new batches on the
// way in.
constexpr int kMinBatchRows = 15;

double quantityOf(const QString& text)
{
    return StrToFloat4(text.trimmed());
}

void info(const QString& text, const QString& caption = {})
{
    ShowMsg(text, caption, TMsgKind::mkInformation, TMsgButton::mbtOK);
}

QString libText(client::TdmClient& dm, int number, const QString& fallback)
{
    // A caption missing from the library, or blank there, falls back to the built-in text.
    const QString t = dm.GetLibString(number);
    return t.trimmed().isEmpty() ? fallback : t;
}

// The first free line (goods empty), one past the end when none.
qsizetype freeLine(SideLines& lines)
{
    // Blanked lines are used again before the list grows, so repeated entry does not lengthen it
    // without need.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i][4].trimmed().isEmpty())
            return i;
    lines.append(BillDocument::SideLine{});
    return lines.size() - 1;
}

QTableWidget* makeTable(QWidget* parent, const QStringList& heads, const char* name)
{
    // The parent widget owns the table; the object name is set so that it can be found by name.
    auto* t = new QTableWidget(parent);
    t->setObjectName(QLatin1StringView(name));
    t->setColumnCount(int(heads.size()));
    t->setHorizontalHeaderLabels(heads);
    t->verticalHeader()->setVisible(true);
    return t;
}

QTableWidgetItem* item(const QString& text, bool editable)
{
    auto* i = new QTableWidgetItem(text);
    // Editing is barred cell by cell through the item flags, so one table can mix fixed and open
    // columns.
    if (!editable)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1StringView(name));
    layout->addWidget(b);
    return b;
}

} // namespace

// ---- BatchEntry ----------------------------------------------------------------------------

BatchEntry::BatchEntry(client::TdmClient& dm, const forms::TConditions& conditions, bool readOnly)
    : m_dm(dm)
    , m_conditions(conditions)
    , m_goods(conditions.text(btPtype).trimmed())
    , m_store(conditions.text(btKtype).trimmed())
    , m_readOnly(readOnly)
{
    const QString kind = conditions.text(btCustom01).trimmed().toUpper();
    // An unknown kind leaves a null character, which is neither S nor F.
    m_stock = kind == u"STOCK" ? u'S' : kind == u"FACTSTOCK" ? u'F' : QChar();
    m_out = conditions.text(btCMode).trimmed() == u"OUT";
}

void BatchEntry::open(const SideLines& lines)
{
    // Starts from an empty list, so open can be called again without doubling the rows.
    rows.clear();
    // A batch line belongs to this entry when goods and warehouse both match, so the same goods in
    // another warehouse is left alone.
    auto ofRow = [&](const BillDocument::SideLine& l) { return l[4].trimmed() == m_goods && l[5].trimmed() == m_store; };
    if (m_out) {
        // The filled slots travel under their parameter names.
        client::ClientDataSet stock(QStringLiteral("cdsBatches"));
        const int code = m_dm.OpenProcData(QStringLiteral("Suc_hq_dj_ph"),
                                           {QStringLiteral("@szscid"), QStringLiteral("@szdcid"), QStringLiteral("@szccid"),
                                            QStringLiteral("@cMode"), QStringLiteral("@zdy1")},
                                           {m_goods, m_conditions.text(btBtype), m_store, QStringLiteral("OUT"),
                                            m_conditions.text(btCustom01)},
                                           stock);
        if (code >= 0 && stock.active()) {
            // The two stock kinds return batch and date under different field names; quantity has
            // the same name in both.
            const bool f = m_stock == u'F';
            for (stock.first(); !stock.eof(); stock.next())
                rows.append({RoundTo4Str(stock.fieldByName(u"QTY").asFloat()),
                             stock.fieldByName(f ? u"SP_PH" : u"KC_SP_BH").asString().trimmed(),
                             stock.fieldByName(f ? u"SC_RQ" : u"KC_SC_RQ").asString().trimmed(), QString()});
        } else if (code < 0) {
            // After an error the user sees the server's message and the dialog still opens, with
            // blank rows.
            info(m_dm.GetServerMessage(-code));
        }
        // Puts the quantities already on the bill beside the stock batches. Batch and date must
        // both agree, since one batch number can occur with two dates.
        for (const BillDocument::SideLine& l : lines)
            if (ofRow(l))
                for (Row& r : rows)
                    if (r.batch == l[2].trimmed() && r.date == l[3].trimmed())
                        r.qty = l[1];
    } else {
        // On the way in, and when just viewing, the rows are the bill's own lines and the stock
        // quantity stays empty.
        for (const BillDocument::SideLine& l : lines)
            if (ofRow(l))
                rows.append({QString(), l[2], l[3], l[1]});
    }
    while (rows.size() < kMinBatchRows)
        rows.append(Row{});
}

bool BatchEntry::canModify(int column) const
{
    // Columns are 0 stock quantity, 1 batch, 2 date, 3 quantity. Going out, the batches are given
    // by stock and just the quantity is open; coming in, all but the stock quantity can be typed.
    if (m_readOnly)
        return false;
    if (m_out)
        return column == 3;
    return column >= 1;
}

BatchEntry::OkOutcome BatchEntry::ok(int currentRow)
{
    // Rows without a positive quantity are skipped, so the blank padding rows do not block OK.
    // Either a batch or a date is enough to identify a row.
    for (const Row& r : rows)
        if (quantityOf(r.qty) > 0 && r.batch.trimmed().isEmpty() && r.date.trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("到期日期和批号不能都为空!"), QStringLiteral("错误"), TMsgKind::mkInformation, TMsgButton::mbtOK);
            return OkOutcome::Refused;
        }
    if (physical() && m_out) {
        // Here OK takes the batch of the current row, so without a current row that has stock the
        // dialog stays open without a message.
        if (currentRow < 0 || currentRow >= rows.size() || rows[currentRow].stockQty.isEmpty())
            return OkOutcome::Stay;
        rows[currentRow].qty = rows[currentRow].stockQty;
    }
    return OkOutcome::Close;
}

bool BatchEntry::pick(int currentRow)
{
    // Returns false wherever a double click should do nothing, and the form then stays open.
    if (!(physical() && m_out) || currentRow < 0 || currentRow >= rows.size() || rows[currentRow].stockQty.isEmpty())
        return false;
    // Quantities of the other rows are cleared first, so exactly one batch is drawn, with its
    // whole stock quantity.
    for (Row& r : rows)
        r.qty.clear();
    rows[currentRow].qty = rows[currentRow].stockQty;
    return true;
}

int BatchEntry::search(const QString& batch) const
{
    // A blank search is ignored quietly; a batch that is not found gets a message. The match is
    // exact, including case and spaces.
    if (batch.isEmpty())
        return -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].batch == batch)
            return i;
    info(QStringLiteral("没有找到这个批号。"));
    return -1;
}

void BatchEntry::writeBack(SideLines& lines) const
{
    // The old lines are blanked in place and then written anew, so batches taken out in the dialog
    // disappear from the bill. Lines of other goods or warehouses keep their positions.
    for (BillDocument::SideLine& l : lines)
        if (l[4].trimmed() == m_goods && l[5].trimmed() == m_store)
            l = BillDocument::SideLine{};
    for (const Row& r : rows) {
        // Going out, a row needs stock behind it; this also drops the padding rows, whose stock
        // quantity is empty.
        if (m_out && quantityOf(r.stockQty) <= 0.0001)
            continue;
        // Blank, zero and negative quantities write no line.
        if (!(quantityOf(r.qty) > 0))
            continue;
        // The slot is looked up anew for each row, because adding a line may move the list in
        // memory and end earlier references.
        BillDocument::SideLine& l = lines[freeLine(lines)];
        l[4] = m_goods;
        l[5] = m_store;
        l[2] = r.batch;
        l[3] = r.date;
        l[1] = r.qty;
    }
}

// ---- SerialEntry -----------------------------------------------------------------------------

SerialEntry::SerialEntry(client::TdmClient& dm, QString goods, QString store, QString partner, QChar stockCode, QChar mode, int dcode,
                         int serialSetting)
    : m_dm(dm)
    , m_goods(goods.trimmed())
    , m_store(store.trimmed())
    , m_partner(partner.trimmed())
    , m_code(stockCode)
    , m_mode(mode)
    , m_dcode(dcode)
    , m_setting(serialSetting)
{
}

bool SerialEntry::open(const SideLines& lines)
{
    // Fills the rows in one of two ways. Mode W starts from serials stored with the bill and lays
    // the side lines over them; the other modes list what the server returns, and S then ticks
    // those already on the bill.
    rows.clear();
    m_stock.clear();
    if (m_mode == u'W') {
        // Serials already in stock (every store) and the bill's own stored ones.
        client::ClientDataSet stock(QStringLiteral("cdsStockSerials"));
        m_dm.OpenSQLData(m_code == u'1' || m_code == u'2' ? QStringLiteral("SerialEntry.BookStock")
                                                          : QStringLiteral("SerialEntry.FactStock"),
                         stock, {{QStringLiteral("scid"), m_goods}});
        // Each serial is kept with its warehouse, since the list beside the entry grid and the
        // duplicate check in ok look at this entry's warehouse alone.
        for (stock.first(); stock.active() && !stock.eof(); stock.next())
            m_stock.append({stock.fieldByName(u"xlh_no").asString().trimmed(), stock.fieldByName(u"ccid").asString().trimmed()});
        // Only codes 2 and 4 stand for a bill that has been stored, so a new bill skips this
        // query.
        if (m_code == u'2' || m_code == u'4') {
            client::ClientDataSet stored(QStringLiteral("cdsBillSerials"));
            m_dm.OpenSQLData(m_code == u'2' ? QStringLiteral("SerialEntry.DraftSerials")
                                            : QStringLiteral("SerialEntry.WarehouseDraftSerials"),
                             stored, {{QStringLiteral("dcode"), m_dcode}, {QStringLiteral("scid"), m_goods}});
            for (stored.first(); stored.active() && !stored.eof(); stored.next())
                rows.append({stored.fieldByName(u"xlh_no").asString(), QStringLiteral("1"), false, false});
        }
        // Side lines replace the stored serials from the top, as they are the newer state, and the
        // surplus is added: stored A, B with lines X, Y, Z gives X, Y, Z.
        int at = 0;
        for (const BillDocument::SideLine& l : lines) {
            if (l[4].trimmed() != m_goods)
                continue;
            if (at < rows.size())
                rows[at] = {l[7], QStringLiteral("1"), false, false};
            else
                rows.append({l[7], QStringLiteral("1"), false, false});
            ++at;
        }
        return true;
    }
    client::ClientDataSet list(QStringLiteral("cdsSerials"));
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_HQ_xlhdj"),
                                       {QStringLiteral("@szscID"), QStringLiteral("@szccID"), QStringLiteral("@cMode"),
                                        QStringLiteral("@dcode"), QStringLiteral("@zdy1")},
                                       {m_goods, m_store, QString(m_code), m_dcode, QString(m_mode)}, list);
    // A failed call leaves the rows empty and reports false.
    if (code < 0)
        return false;
    for (list.first(); list.active() && !list.eof(); list.next())
        rows.append({list.fieldByName(u"xlh_no").asString().trimmed(), RoundTo4Str(list.fieldByName(u"QTY").asFloat()), false, false});
    if (m_mode == u'S') {
        QStringList kept;
        for (const BillDocument::SideLine& l : lines) {
            if (l[4].trimmed() != m_goods || l[7].isEmpty())
                continue;
            bool found = false;
            // Serials are compared exactly as stored in the line, without trimming.
            for (Row& r : rows)
                if (r.serial == l[7]) {
                    r.ticked = true;
                    found = true;
                }
            // A serial on the bill that the server did not list is kept just under setting 1, the
            // same setting under which addSerials ticks new ones.
            if (!found && m_setting == 1)
                kept.append(l[7]);
        }
        // Added after the loop as ticked rows of quantity 1, so that writeBack puts them on the
        // bill again.
        for (const QString& s : kept)
            rows.append({s, QStringLiteral("1"), true, false});
    }
    return true;
}

QStringList SerialEntry::stockInStore() const
{
    QStringList out;
    // The stock list covers all warehouses; this narrows it to the one being entered.
    for (const auto& [serial, store] : m_stock)
        if (store == m_store)
            out.append(serial);
    return out;
}

int SerialEntry::usedRows() const
{
    // This is the position of the last filled row, not a count: serial, blank, serial gives 3.
    // Zero means nothing was entered.
    int used = 0;
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].serial.trimmed().isEmpty())
            used = i + 1;
    return used;
}

void SerialEntry::addSerials(const QStringList& serials)
{
    // Blank rows go first so that new serials follow the filled ones directly. Walking backwards
    // keeps the remaining indexes valid while rows are removed.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (rows[i].serial.trimmed().isEmpty())
            rows.removeAt(i);
    for (const QString& raw : serials) {
        const QString s = raw.trimmed();
        if (s.isEmpty())
            continue;
        bool listed = false;
        // The check also covers serials added earlier in this same call, so a repeat within the
        // input is added once.
        for (const Row& r : rows)
            listed = listed || r.serial == s;
        // In mode S under setting 1 a new serial arrives ticked, because writeBack skips unticked
        // rows in that mode.
        if (!listed)
            rows.append({s, QStringLiteral("1"), m_mode == u'S' && m_setting == 1, false});
    }
}

int SerialEntry::search(const QString& serial, bool tick)
{
    if (serial.isEmpty())
        return -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].serial == serial) {
            // Ticking by search applies to mode S alone and sets the tick without toggling it, so
            // entering a serial twice leaves it chosen.
            if (tick && m_mode == u'S')
                rows[i].ticked = true;
            return i;
        }
    info(QStringLiteral("没有找到这个序列号。"));
    return -1;
}

void SerialEntry::clearAll()
{
    // Typed serials can simply be dropped, leaving one blank row to type in. In the other modes
    // the rows are the server's list, so they stay and just lose their ticks.
    if (m_mode == u'W') {
        rows = {Row{}};
        return;
    }
    for (Row& r : rows)
        r.ticked = false;
}

bool SerialEntry::ok(int& currentRow)
{
    // Checks run in order: something entered, no repeats, nothing already in stock. The first
    // failure shows its message and keeps the dialog open.
    if (usedRows() == 0) {
        info(QStringLiteral("请输入序列号再确定，如果不输入，请按[取消]退出。"));
        return false;
    }
    if (m_mode == u'W') {
        // The bottom-most serial that is repeated; the row that first holds it.
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            // For A, B, A, B the walk from the bottom meets the last B first, finds it also in row
            // 1, and makes row 1 current. Blank rows may repeat.
            const QString s = rows[i].serial.trimmed();
            if (s.isEmpty())
                continue;
            for (int j = 0; j < i; ++j)
                if (rows[j].serial.trimmed() == s) {
                    ShowMsg(QStringLiteral("序列号不能重复"), QString(), TMsgKind::mkError, TMsgButton::mbtOK);
                    currentRow = j;
                    return false;
                }
        }
    }
    int yellow = 0;
    for (Row& r : rows) {
        // Marks are reset on each attempt, so a corrected serial turns white again.
        r.inStock = false;
        // The stock list is filled in mode W alone, so selecting serials for an outgoing bill
        // cannot fail here.
        for (const auto& [serial, store] : m_stock)
            if (store == m_store && serial == r.serial.trimmed() && !r.serial.trimmed().isEmpty())
                r.inStock = true;
        yellow += r.inStock ? 1 : 0;
    }
    if (yellow > 0) {
        info(QStringLiteral("系统检测到你输入的序列号在库存中已经存在，并以黄色标示(共%1个)，请调整序列号。").arg(yellow));
        return false;
    }
    return true;
}

void SerialEntry::writeBack(SideLines& lines) const
{
    // Serial lines are matched by goods alone, not by warehouse as batch lines are, so this
    // replaces all serial lines of the goods.
    for (BillDocument::SideLine& l : lines)
        if (l[4].trimmed() == m_goods)
            l = BillDocument::SideLine{};
    // Lines after the last used one go; the freed ones stay in place.
    while (!lines.isEmpty() && lines.last()[4].trimmed().isEmpty())
        lines.removeLast();
    for (const Row& r : rows) {
        // In mode S the list holds the offered serials too, and the tick tells which ones go onto
        // the bill.
        if (r.serial.trimmed().isEmpty() || (m_mode == u'S' && !r.ticked))
            continue;
        // New lines go to the end and do not fill freed slots, which keeps the serials in the
        // order of the dialog.
        BillDocument::SideLine l{};
        l[4] = m_goods;
        l[6] = m_partner;
        l[5] = m_store;
        // A row without a quantity counts as one piece.
        l[1] = r.qty.isEmpty() ? QStringLiteral("1") : r.qty;
        l[7] = r.serial;
        lines.append(l);
    }
}

// ---- serial ranges ---------------------------------------------------------------------------

int readRangeNumber(const QString& text)
{
    // Reads leading spaces, then digits up to the first other character: " 12a" gives 12, while
    // "-5" and "abc" give 0.
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    qint64 v = 0;
    bool any = false;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        v = v * 10 + text[i].digitValue();
        any = true;
        // Tested after each digit, so the 64-bit value cannot overflow on long input. 2147483647
        // is still accepted, 2147483648 gives 0.
        if (v > std::numeric_limits<qint32>::max())
            return 0;
    }
    return any ? int(v) : 0;
}

QString generateSerialRange(const QString& prefix, const QString& first, const QString& last, int width, QStringList& out, int* focus)
{
    // A refusal returns its message and tells the caller which field to focus: 1 for the start, 2
    // for the end, 0 for neither. Success returns an empty string.
    auto refuse = [&](const char* text, int f) {
        if (focus)
            *focus = f;
        return QString::fromUtf8(text);
    };
    if (focus)
        *focus = 0;
    if (width <= 0)
        return refuse("数字位数不能小于0。", 0);
    if (first.trimmed().isEmpty())
        return refuse("序列号起始值不能为空", 1);
    if (last.trimmed().isEmpty())
        return refuse("序列号终止值不能为空", 2);
    // The first of two length checks: this one covers prefix and digit width, the later one prefix
    // and the end value as typed, which may be longer than the width.
    if (width + prefix.size() > 20)
        return refuse("序列号头和数字位数之和不能大于20。", 0);
    // Held in 64 bits so that the loop below can step past the largest 32-bit number and end.
    const qint64 from = readRangeNumber(first), to = readRangeNumber(last);
    if (to < from)
        return refuse("序列号数字位的止数比起数小。", 0);
    if (prefix.trimmed().size() + last.trimmed().size() > 20)
        return refuse("序列号位数超长,总长度不要超过20位。", 0);
    // A difference of 10000 still passes, which makes 10001 serials at most.
    if (to - from >= 10001)
        return refuse("请不要录入过多的序列号。", 0);
    // Cleared after all checks, so a refused range leaves the caller's list as it was.
    out.clear();
    for (qint64 n = from; n <= to; ++n)
        out.append(prefix + QString::number(n).rightJustified(width, u'0'));
    return {};
}

// ---- TfrmBillBlockNo -----------------------------------------------------------------------------

TfrmBillBlockNo::TfrmBillBlockNo(client::TdmClient& dm, BatchEntry& entry, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("frmBillBlockNo"));
    SetTitle(QStringLiteral("批号录入"));
    auto* v = new QVBoxLayout(pnlEntry);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(libText(dm, 1410, QStringLiteral("批号")), pnlEntry));
    lbeInputBlockNo = new QLineEdit(pnlEntry);
    lbeInputBlockNo->setObjectName(QStringLiteral("lbeInputBlockNo"));
    search->addWidget(lbeInputBlockNo, 1);
    sbtSearch = button(pnlEntry, search, "sbtSearch", QStringLiteral("查 找"));
    v->addLayout(search);
    QStringList heads{QStringLiteral("库存数量"), QStringLiteral("批号"), QStringLiteral("到期日期"), QStringLiteral("数量")};
    maingrid = makeTable(pnlEntry, heads, "maingrid");
    // Incoming rows have no stock quantity, so that column is hidden for them. Hidden columns keep
    // their items, which toRows still reads.
    maingrid->setColumnHidden(0, !entry.outgoing());
    maingrid->setColumnHidden(3, !entry.quantityShown());
    v->addWidget(maingrid, 1);
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch(1);
    btnOK = button(pnlBottom, buttons, "btnOK", QStringLiteral("确定"));
    btnCancel = button(pnlBottom, buttons, "btnCancel", QStringLiteral("取消"));
    showRows();
    connect(maingrid, &QTableWidget::itemChanged, this, [this] { toRows(); });
    // Shared by the button and the Enter key. The focus returns to the input either way, ready for
    // the next search.
    auto find = [this] {
        const int row = m_entry.search(lbeInputBlockNo->text());
        if (row >= 0)
            maingrid->setCurrentCell(row, 1);
        lbeInputBlockNo->setFocus();
    };
    connect(sbtSearch, &QPushButton::clicked, this, find);
    connect(lbeInputBlockNo, &QLineEdit::returnPressed, this, find);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // The table is read before the check and shown again after it, because ok may fill in the
        // current row's quantity.
        toRows();
        const BatchEntry::OkOutcome o = m_entry.ok(maingrid->currentRow());
        showRows();
        if (o == BatchEntry::OkOutcome::Close)
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(maingrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // A double click closes the dialog when pick accepts the row; otherwise it has no effect
        // here.
        if (m_entry.pick(row))
            accept();
    });
}

void TfrmBillBlockNo::showRows()
{
    // Setting items fires itemChanged, which would make toRows copy a half-filled table over the
    // rows. The flag blocks that until all cells are set.
    m_showing = true;
    maingrid->setRowCount(int(m_entry.rows.size()));
    for (int r = 0; r < m_entry.rows.size(); ++r) {
        const BatchEntry::Row& row = m_entry.rows[r];
        const QString texts[] = {row.stockQty, row.batch, row.date, row.qty};
        // The order of the texts must match the column numbers used in canModify and toRows.
        for (int c = 0; c < 4; ++c)
            maingrid->setItem(r, c, item(texts[c], m_entry.canModify(c)));
    }
    m_showing = false;
}

void TfrmBillBlockNo::toRows()
{
    if (m_showing)
        return;
    // The smaller of the two row counts bounds the loop, and a cell without an item reads as
    // empty.
    for (int r = 0; r < m_entry.rows.size() && r < maingrid->rowCount(); ++r) {
        auto text = [&](int c) { return maingrid->item(r, c) ? maingrid->item(r, c)->text() : QString(); };
        m_entry.rows[r] = {text(0), text(1), text(2), text(3)};
    }
}

// ---- TfrmGoodStockPhVch ----------------------------------------------------------------------------

TfrmGoodStockPhVch::TfrmGoodStockPhVch(client::TdmClient& dm, SerialEntry& entry, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("frmGoodStockPhVch"));
    SetTitle(libText(dm, 3237, QStringLiteral("序列号录入")));
    const QString serialHead = libText(dm, 1312, QStringLiteral("序列号"));
    auto* v = new QVBoxLayout(pnlEntry);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(libText(dm, 2789, QStringLiteral("序列号")), pnlEntry));
    lbeSerialInput = new QLineEdit(pnlEntry);
    lbeSerialInput->setObjectName(QStringLiteral("lbeSerialInput"));
    lbeSerialInput->setToolTip(QStringLiteral("录入后回车即可选中你录入的序列号"));
    search->addWidget(lbeSerialInput, 1);
    sbtSearch = button(pnlEntry, search, "sbtSearch", QStringLiteral("查 找"));
    v->addLayout(search);
    auto* lists = new QHBoxLayout;
    QStringList heads{serialHead};
    // The tick column exists in mode S alone; showRows tests the same mode before writing to
    // column 1.
    if (entry.mode() == u'S')
        heads.append(libText(dm, 2772, QStringLiteral("选择")));
    GrdMain = makeTable(pnlEntry, heads, "GrdMain");
    lists->addWidget(GrdMain, 1);
    Read_GenGrid = makeTable(pnlEntry, {serialHead}, "Read_GenGrid");
    Read_GenGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lists->addWidget(Read_GenGrid, 1);
    v->addLayout(lists, 1);
    // When entering, the right-hand table shows what the warehouse already holds, for comparison.
    // The search box is for finding a row in a given list, so it appears in the other modes.
    const bool entering = entry.mode() == u'W';
    Read_GenGrid->setVisible(entering);
    lbeSerialInput->setVisible(!entering);
    sbtSearch->setVisible(!entering);
    auto* buttons = new QHBoxLayout(pnlBottom);
    btnNew = button(pnlBottom, buttons, "btnNew", QStringLiteral("新增"));
    btnDelete = button(pnlBottom, buttons, "btnDelete", QStringLiteral("删除"));
    btnClear = button(pnlBottom, buttons, "btnClear", libText(dm, 3379, QStringLiteral("清空")));
    buttons->addStretch(1);
    btnOk = button(pnlBottom, buttons, "btnOk", QStringLiteral("确定"));
    btnExit = button(pnlBottom, buttons, "btnExit", QStringLiteral("取消"));
    const bool viewing = entry.mode() == u'R';
    btnNew->setEnabled(!viewing && entry.newAllowed());
    // Rows may be deleted just where they are typed; in mode S a serial is left out by unticking
    // it.
    btnDelete->setEnabled(entering);
    btnOk->setEnabled(!viewing);
    btnClear->setEnabled(!viewing);
    // Filled once, since the stock list does not change while the dialog is open.
    const QStringList inStore = entry.stockInStore();
    Read_GenGrid->setRowCount(int(inStore.size()));
    for (int r = 0; r < inStore.size(); ++r)
        Read_GenGrid->setItem(r, 0, item(inStore[r], false));
    showRows();
    // Connected after the first showRows; later refreshes are covered by the m_showing flag.
    connect(GrdMain, &QTableWidget::itemChanged, this, [this] { toRows(); });
    connect(GrdMain, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Toggles the tick on any column of the row. The tick lives in the entry, so the table is
        // redrawn from there.
        if (m_entry.mode() == u'S' && row < m_entry.rows.size() && !m_entry.rows[row].serial.isEmpty()) {
            m_entry.rows[row].ticked = !m_entry.rows[row].ticked;
            showRows();
        }
    });
    connect(lbeSerialInput, &QLineEdit::returnPressed, this, [this] {
        // Enter finds the serial and ticks it in mode S, so the table is shown again before the
        // row is selected. The search button below merely moves to the row.
        const int row = m_entry.search(lbeSerialInput->text(), true);
        showRows();
        if (row >= 0)
            GrdMain->setCurrentCell(row, 0);
        lbeSerialInput->setFocus();
    });
    connect(sbtSearch, &QPushButton::clicked, this, [this] {
        const int row = m_entry.search(lbeSerialInput->text(), false);
        if (row >= 0)
            GrdMain->setCurrentCell(row, 0);
        lbeSerialInput->setFocus();
    });
    connect(btnNew, &QPushButton::clicked, this, [this, &dm] {
        QStringList serials;
        if (InputSerialRange(dm, serials, QString(), QString(), this)) {
            // Typed serials are taken over first, so that addSerials sees them when it looks for
            // repeats and the redraw does not lose them.
            toRows();
            m_entry.addSerials(serials);
            showRows();
        }
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        // Read back before removing, so that table rows and entry rows have the same numbering.
        toRows();
        const int row = GrdMain->currentRow();
        if (row >= 0 && row < m_entry.rows.size())
            m_entry.rows.removeAt(row);
        showRows();
    });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        m_entry.clearAll();
        showRows();
    });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        toRows();
        // ok may change this to the row of a repeated serial, which is then selected. The redraw
        // comes first, since it replaces the items and brings in the yellow marks.
        int current = GrdMain->currentRow();
        const bool closing = m_entry.ok(current);
        showRows();
        if (current >= 0)
            GrdMain->setCurrentCell(current, 0);
        if (closing)
            accept();
    });
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmGoodStockPhVch::showRows()
{
    m_showing = true;
    const bool entering = m_entry.mode() == u'W';
    // In entry mode at least one row is shown, so an empty list still has a place to type; toRows
    // creates the matching entry row.
    GrdMain->setRowCount(std::max(int(m_entry.rows.size()), entering ? 1 : 0));
    for (int r = 0; r < GrdMain->rowCount(); ++r) {
        // The extra blank row has no entry row behind it, so a default one is shown.
        const SerialEntry::Row row = r < m_entry.rows.size() ? m_entry.rows[r] : SerialEntry::Row{};
        auto* cell = item(row.serial, entering);
        cell->setBackground(row.inStock ? QBrush(Qt::yellow) : QBrush(Qt::white));
        GrdMain->setItem(r, 0, cell);
        if (m_entry.mode() == u'S')
            GrdMain->setItem(r, 1, item(row.ticked ? QStringLiteral("√") : QString(), false));
    }
    m_showing = false;
}

void TfrmGoodStockPhVch::toRows()
{
    // Outside mode W the table cannot be edited, and reading it back would gain nothing.
    if (m_showing || m_entry.mode() != u'W')
        return;
    // Typing a serial makes the row's quantity 1.
    for (int r = 0; r < GrdMain->rowCount(); ++r) {
        const QString text = GrdMain->item(r, 0) ? GrdMain->item(r, 0)->text() : QString();
        if (r >= m_entry.rows.size())
            m_entry.rows.append(SerialEntry::Row{});
        // An unchanged serial keeps its quantity, so a mere refresh does not reset it.
        if (m_entry.rows[r].serial != text) {
            m_entry.rows[r].serial = text;
            m_entry.rows[r].qty = QStringLiteral("1");
        }
    }
}

// ---- TfrmuSerialInput --------------------------------------------------------------------------------

TfrmuSerialInput::TfrmuSerialInput(client::TdmClient& dm, const QStringList& serials, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmuSerialInput"));
    // The library title is used when it is not blank, otherwise the built-in one.
    SetTitle(dm.GetLibStringByName(libText(dm, 2789, QStringLiteral("序列号"))).trimmed().isEmpty()
                 ? QStringLiteral("序列号录入")
                 : dm.GetLibStringByName(libText(dm, 2789, QStringLiteral("序列号"))));
    auto* v = new QVBoxLayout(pnlEntry);
    auto edit = [&](const char* name, const QString& caption) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, pnlEntry));
        auto* e = new QLineEdit(pnlEntry);
        e->setObjectName(QLatin1StringView(name));
        row->addWidget(e, 1);
        v->addLayout(row);
        return e;
    };
    lbeHead = edit("lbeHead", libText(dm, 2790, QStringLiteral("序列号头")));
    lbeHead->setMaxLength(30);
    lbeBegin = edit("lbeBegin", libText(dm, 2791, QStringLiteral("序列号起始值")));
    lbeEnd = edit("lbeEnd", libText(dm, 2792, QStringLiteral("序列号终止值")));
    auto* stepRow = new QHBoxLayout;
    stepRow->addWidget(new QLabel(libText(dm, 2788, QStringLiteral("数字位数:")), pnlEntry));
    seStep = new QSpinBox(pnlEntry);
    seStep->setObjectName(QStringLiteral("seStep"));
    // Starting at 1 means the width check in generateSerialRange passes for any value set here.
    seStep->setRange(1, 10);
    seStep->setValue(1);
    stepRow->addWidget(seStep);
    btnSetup = button(pnlEntry, stepRow, "btnSetup", libText(dm, 2787, QStringLiteral("生成")));
    v->addLayout(stepRow);
    grdMain = makeTable(pnlEntry, {libText(dm, 1312, QStringLiteral("序列号"))}, "grdMain");
    // At least 18 rows, and one blank row beyond the given serials for typing more.
    grdMain->setRowCount(std::max(18, int(serials.size()) + 1));
    for (int r = 0; r < serials.size(); ++r)
        grdMain->setItem(r, 0, item(serials[r], true));
    v->addWidget(grdMain, 1);
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch(1);
    btnOK = button(pnlBottom, buttons, "btnOK", QStringLiteral("确定"));
    btnCancel = button(pnlBottom, buttons, "btnCancel", QStringLiteral("取消"));
    // On leaving a field its text becomes the number that will be used: "007" turns into 7, "12x"
    // into 12, and text without leading digits into 0. The digit width restores leading zeros.
    for (QLineEdit* e : {lbeBegin, lbeEnd})
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(QString::number(readRangeNumber(e->text()))); });
    connect(btnSetup, &QPushButton::clicked, this, [this] { generate(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmuSerialInput::generate()
{
    QStringList out;
    int focus = 0;
    const QString refusal = generateSerialRange(lbeHead->text(), lbeBegin->text(), lbeEnd->text(), seStep->value(), out, &focus);
    // A refused range shows the reason and keeps the serials already in the table.
    if (!refusal.isEmpty()) {
        info(refusal);
        if (focus == 1)
            lbeBegin->setFocus();
        else if (focus == 2)
            lbeEnd->setFocus();
        return;
    }
    // The old cells are emptied first, as a shorter range would otherwise leave earlier serials
    // below the new ones.
    grdMain->clearContents();
    // Leaves at least two blank rows after the generated serials: 30 serials give 32 rows, 5 give
    // 18.
    grdMain->setRowCount(std::max(int(out.size()) + 2, 18));
    for (int r = 0; r < out.size(); ++r)
        grdMain->setItem(r, 0, item(out[r], true));
}

QStringList TfrmuSerialInput::serials() const
{
    QStringList out;
    // Reads the whole table, so serials typed by hand are returned with the generated ones; blank
    // rows are skipped.
    for (int r = 0; r < grdMain->rowCount(); ++r)
        if (const QTableWidgetItem* i = grdMain->item(r, 0); i && !i->text().trimmed().isEmpty())
            out.append(i->text());
    return out;
}

// ---- entry routines ------------------------------------------------------------------------------------

bool InputBillBlockNo(client::TdmClient& dm, const forms::TConditions& conditions, SideLines& lines, bool readOnly, QWidget* parent)
{
    BatchEntry entry(dm, conditions, readOnly);
    entry.open(lines);
    // The form works on the entry by reference, so the entry is declared first and outlives it.
    TfrmBillBlockNo form(dm, entry, parent);
    // Cancelling returns before writeBack, so edits made in the dialog do not reach the bill's
    // lines.
    if (form.exec() != QDialog::Accepted)
        return false;
    entry.writeBack(lines);
    return true;
}

bool InputBillSerialNo(client::TdmClient& dm, SideLines& lines, const QString& goods, const QString& store, const QString& partner,
                       QChar stockCode, QChar mode, int dcode, int serialSetting, QWidget* parent)
{
    SerialEntry entry(dm, goods, store, partner, stockCode, mode, dcode, serialSetting);
    entry.open(lines);
    TfrmGoodStockPhVch form(dm, entry, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Viewing leaves the lines alone; its rows come from the server and carry no ticks.
    if (mode != u'R')
        entry.writeBack(lines);
    return true;
}

bool InputSerialRange(client::TdmClient& dm, QStringList& serials, const QString& goods, const QString& store, QWidget* parent)
{
    Q_UNUSED(goods);
    Q_UNUSED(store);
    TfrmuSerialInput form(dm, serials, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The caller's list is replaced as a whole, and only after confirmation.
    serials = form.serials();
    return true;
}

} // namespace ledra::bills
