/*
 * Fills the auxiliary books by running "PZ_KJZB_data" for a query and turning its rows into
 * display rows with subtotals, totals and balances. Each fill method first clears its own rows and
 * m_message, then opens its data through openBookData; the books that start from an opening read
 * it per account and item and carry the movement on from there. The account list in m_accounts is
 * shared: fillItemAccount and fillThreeColumn reload it, while fillDetail loads it only when it is
 * empty. A negative return is a failed call, 1 comes with a reason in m_message, and 0 means the
 * book is filled.
 */
#include "modules/auxbooks/AuxiliaryBooks.h"

#include "common/numeric/Decimal.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/ResultCodes.h"

#include <cstdlib>

namespace ledra::auxbooks {

namespace {

// All sums here are integers counted in the last decimal of their scale, amounts at M and
// quantities at Q. A quantity read without passing Q would be scaled as money, and its sums would
// no longer match the other quantities.
constexpr int M = Decimal::kMoneyScale;
constexpr int Q = Decimal::kQuantityScale;

// A variant that cannot be converted to Decimal yields a default-constructed one rather than an
// error.
qint64 unitsOf(const QVariant& v, int scale = M)
{
    return v.value<Decimal>().unitsAt(scale);
}

QString field(const DataPacket& d, int r, const char* name)
{
    return d.value(r, d.fieldIndex(QString::fromLatin1(name))).toString();
}

qint64 units(const DataPacket& d, int r, const char* name, int scale = M)
{
    return unitsOf(d.value(r, d.fieldIndex(QString::fromLatin1(name))), scale);
}

// "借" / "贷" / "平" of a balance signed on the account's side.
QString sideWord(bool debitAccount, qint64 balance)
{
    if (balance == 0)
        return QStringLiteral("平");
    // A positive balance lies on the account's own side, a negative one on the other. For a credit
    // account, 500 gives 贷 and -500 gives 借.
    return (balance > 0) == debitAccount ? QStringLiteral("借") : QStringLiteral("贷");
}

// Zero as a two-decimal text reads it.
bool showsZero(qint64 value, int scale)
{
    qint64 half = 50; // 0.005 at scale 4
    // Each decimal beyond the money scale multiplies the limit by ten, so two more decimals turn
    // 50 into 5000, still 0.005.
    for (int s = M; s < scale; ++s)
        half *= 10;
    // The comparison is strict: at scale 4, 49 (0.0049) reads 0.00, while 50 (0.005) rounds to
    // 0.01 and does not count as zero.
    return std::llabs(value) < half;
}

// Puts the item into the slot of its kind.
books::OpeningItems itemSlots(QChar kind, const QString& item)
{
    // Every slot starts as kAllItems, so only the query's own kind is narrowed to one item.
    books::OpeningItems s{kAllItems, kAllItems, kAllItems, kAllItems};
    switch (kind.unicode()) {
    case u'D':
        s.department = item;
        break;
    case u'E':
        s.employee = item;
        break;
    case u'M':
        s.project = item;
        break;
    // Customers and suppliers share the partner slot; a letter without a case of its own lands
    // here too.
    default:
        s.partner = item;
    }
    return s;
}

// A row's opening, the range's movement of a "PZ_KJZB_data" row and the
// closing on the row's side (debitAccount set before).
void setFigures(ItemAccountRow& row, const books::BookOpening& o, const DataPacket& data, int r)
{
    row.opening = o.balance;
    row.openingQty = o.qty;
    row.openingFx = o.fx;
    row.dr = units(data, r, "NJF_PR");
    row.cr = units(data, r, "NDF_PR");
    row.drQty = units(data, r, "NJF_TQTY", Q);
    row.crQty = units(data, r, "NDF_TQTY", Q);
    row.drFx = units(data, r, "wNJF_PR");
    row.crFx = units(data, r, "wNDF_PR");
    // The opening is signed on the account's side, so the movement has to be as well. A credit
    // account opening at 100 with debit 30 and credit 50 closes at 100 - (30 - 50) = 120.
    const int side = row.debitAccount ? 1 : -1;
    row.closing = row.opening + side * (row.dr - row.cr);
    row.closingQty = row.openingQty + side * (row.drQty - row.crQty);
    row.closingFx = row.openingFx + side * (row.drFx - row.crFx);
}

// Only periods before the current one read as finished months; the current period and later ones
// get the 当前 wording. With current period 6, period 5 gives 本月合计 and period 6 gives 当前合计.
QString monthCaption(int period, int currentPeriod)
{
    return period < currentPeriod ? QStringLiteral("本月合计") : QStringLiteral("当前合计");
}

QString yearCaption(int period, int currentPeriod)
{
    return period < currentPeriod ? QStringLiteral("本年累计") : QStringLiteral("当前累计");
}

} // namespace

// A total row is read on the debit side whatever its debitAccount says, because fillItemAccount
// turns each row's balance to that side before adding it.
QString ItemAccountRow::openingDirection() const
{
    return sideWord(total || debitAccount, opening);
}

QString ItemAccountRow::closingDirection() const
{
    return sideWord(total || debitAccount, closing);
}

analyses::MultiColumnConditions multiColumnConditions(const AuxBookQuery& q)
{
    analyses::MultiColumnConditions c;
    c.startDate = q.startDate;
    c.endDate = q.endDate;
    c.withUnposted = q.withUnposted;
    c.columnSetId = q.columnSetId;
    c.accountId = q.accountId;
    c.bookDirection = q.bookDirection;
    c.accountText = q.accountName;
    c.summaryFlags = q.summaryFlags;
    c.itemBook = true;
    // All four are reset first and the query's item is then written over one of them, so the order
    // of these steps matters.
    c.deptId = c.partnerId = c.employeeId = c.projectId = kAllItems;
    const QChar kind = q.itemKind();
    // The reference binds to the slot of the kind, with customers and suppliers both falling to
    // partnerId, the same split as in itemSlots.
    QString& slot = kind == u'D' ? c.deptId : kind == u'E' ? c.employeeId : kind == u'M' ? c.projectId : c.partnerId;
    slot = q.itemId;
    return c;
}

AuxiliaryBooks::AuxiliaryBooks(client::TdmClient& dm)
    : m_dm(dm)
{
}

// Returns the procedure's code without reporting it; openBookData is the variant that also reports
// failures.
int openAuxBookData(client::TdmClient& dm, const QString& mode, const AuxBookQuery& q, const QString& account, DataPacket& out)
{
    client::DataModuleServices services(dm);
    const books::OpeningItems items = itemSlots(q.itemKind(), q.itemId);
    client::ClientDataSet data;
    // Names and values are matched by position, so both lists must change together. A project book
    // sends its item level in the "@prm_Mcid" place instead of a project id, and the modes "SL"
    // and "SLM" send an empty item list.
    const int code = dm.OpenProcData(QStringLiteral("PZ_KJZB_data"),
                                     {QStringLiteral("@prm_AcTS_type"), QStringLiteral("@prm_Xtion"), QStringLiteral("@prm_Op_ID"),
                                      QStringLiteral("@prm_SummFlat"), QStringLiteral("@prm_acid"), QStringLiteral("@prm_Ddataid"),
                                      QStringLiteral("@prm_zcid"), QStringLiteral("@prm_dcid"), QStringLiteral("@prm_Mcid"),
                                      QStringLiteral("@prm_McidDL"), QStringLiteral("@prm_STime"), QStringLiteral("@prm_ETime"),
                                      QStringLiteral("@prm_Account"), QStringLiteral("@Prm_AtypeSQL")},
                                     {mode, QString(q.itemKind()), services.LoginOperatorId(), q.summaryFlags, account, items.department,
                                      items.employee, items.partner, q.projectBook() ? QString::number(q.itemLevel) : items.project,
                                      q.projectClassId, q.startDate, q.endDate, q.withUnposted,
                                      mode == u"SL" || mode == u"SLM" ? QString() : q.itemIdList},
                                     data);
    // On a failure the caller's packet keeps its earlier contents.
    if (code >= 0)
        out = data.data();
    return code;
}

int AuxiliaryBooks::openBookData(const AuxBookQuery& q, const QString& mode, const QString& account, DataPacket& out)
{
    const int code = openAuxBookData(m_dm, mode, q, account, out);
    // The failure is handed to CheckResultCode here once, so the fill methods can simply return a
    // negative code.
    if (code < 0) {
        client::DataModuleServices services(m_dm);
        forms::CheckResultCode(code, services);
    }
    return code;
}

// The item is a parameter of its own because books that list items need one opening per row, not
// the one of q.itemId. The unposted flag picks the source: 0 reads "ation_pz_DA", anything else
// "ation_pz_D".
int AuxiliaryBooks::readOpening(const AuxBookQuery& q, const QString& account, const QString& item, books::BookOpening& opening)
{
    return books::readBookOpening(m_dm, q.withUnposted == 0 ? QStringLiteral("ation_pz_DA") : QStringLiteral("ation_pz_D"), account,
                                  itemSlots(q.itemKind(), item), q.startDate, opening);
}

// Looks in m_accounts, which must have been loaded before; -1 means the id is not in the list.
// Callers need the row for the account's DIRECTION.
int AuxiliaryBooks::accountRow(const QString& acid) const
{
    for (int r = 0; r < m_accounts.rowCount(); ++r)
        if (field(m_accounts, r, "dataid") == acid)
            return r;
    return -1;
}

int AuxiliaryBooks::fillItemAccount(const AuxBookQuery& q, bool hideZeroRows)
{
    m_general.clear();
    m_message.clear();
    // In an "XK" book the rows are accounts of one item, otherwise items of one account. The row's
    // id therefore stands for the account in the first case and for the item in the second, and
    // the query supplies the other half.
    const bool byAccount = q.bookKind() == u"XK";
    int code = openBookData(q, QStringLiteral("A"), QString(), m_accounts);
    if (code < 0)
        return code;
    DataPacket data;
    code = openBookData(q, q.bookKind(), q.accountId, data);
    if (code < 0)
        return code;
    ItemAccountRow total;
    total.total = true;
    total.name = QStringLiteral("合计：");
    for (int r = 0; r < data.rowCount(); ++r) {
        ItemAccountRow row;
        row.id = field(data, r, "dataid");
        row.code = field(data, r, "aCODE");
        row.name = field(data, r, "wh_mc");
        const QString acid = byAccount ? row.id : q.accountId;
        const int a = accountRow(acid);
        // Without its account a row has no side and its closing cannot be signed, so the whole
        // book is dropped rather than shown with a gap.
        if (a < 0) {
            m_general.clear();
            m_message = kAccountNotFound;
            return 1;
        }
        row.debitAccount = field(m_accounts, a, "DIRECTION").trimmed().toLower() == u"d";
        books::BookOpening o;
        code = readOpening(q, acid, byAccount ? q.itemId : row.id, o);
        if (code < 0)
            return code;
        setFigures(row, o, data, r);
        // The skip comes before the totals are added, so the total equals the sum of the rows
        // listed. A row is hidden only if all twelve figures show as zero; one with equal debit
        // and credit movement but no balance stays.
        if (hideZeroRows) {
            const qint64 amounts[] = {row.opening, row.openingFx, row.dr, row.cr, row.drFx, row.crFx, row.closing, row.closingFx};
            const qint64 quantities[] = {row.openingQty, row.drQty, row.crQty, row.closingQty};
            if (std::all_of(std::begin(amounts), std::end(amounts), [](qint64 v) { return showsZero(v, M); })
                && std::all_of(std::begin(quantities), std::end(quantities), [](qint64 v) { return showsZero(v, Q); }))
                continue;
        }
        // The total's balances on the debit side.
        const int side = row.debitAccount ? 1 : -1;
        // Accounts of both sides can meet in one list, so balances are turned to the debit side
        // before adding. A debit account at 300 and a credit account at 200 give 300 - 200 = 100,
        // shown as 借.
        total.opening += side * row.opening;
        total.openingQty += side * row.openingQty;
        total.openingFx += side * row.openingFx;
        total.closing += side * row.closing;
        total.closingQty += side * row.closingQty;
        total.closingFx += side * row.closingFx;
        // Movements need no sign, as debit and credit have their own columns.
        total.dr += row.dr;
        total.cr += row.cr;
        total.drQty += row.drQty;
        total.crQty += row.crQty;
        total.drFx += row.drFx;
        total.crFx += row.crFx;
        m_general.append(row);
    }
    // Also reached when the data had rows but hideZeroRows dropped them all.
    if (m_general.isEmpty())
        m_message = kNoRows;
    m_general.append(total);
    // The total is appended even to an empty list, so a size of 1 means there are no item or
    // account rows.
    return m_general.size() > 1 ? 0 : 1;
}

namespace {

// Adds balances without turning their side, which holds only among rows that share one
// debitAccount, as those of a project book do.
void addFigures(ItemAccountRow& to, const ItemAccountRow& r)
{
    to.opening += r.opening;
    to.openingQty += r.openingQty;
    to.openingFx += r.openingFx;
    to.dr += r.dr;
    to.cr += r.cr;
    to.drQty += r.drQty;
    to.crQty += r.crQty;
    to.drFx += r.drFx;
    to.crFx += r.crFx;
    to.closing += r.closing;
    to.closingQty += r.closingQty;
    to.closingFx += r.closingFx;
}

} // namespace

// Lists project and item pairs of one account in two levels. An "MX" book groups by project with
// the items inside, any other by item with the projects inside; the subtotal labels and name
// columns swap accordingly.
int AuxiliaryBooks::fillProjectBook(const AuxBookQuery& q)
{
    m_project.clear();
    m_message.clear();
    const bool byProject = q.bookKind() == u"MX";
    DataPacket data;
    int code = openBookData(q, q.bookKind(), q.accountId, data);
    if (code < 0)
        return code;
    const AuxItemKind* kind = auxItemKind(q.itemKind());
    const QString itemSubtotal = (kind ? kind->word : QString()) + QStringLiteral("小计");
    // The openings: the project's view by project, the account's by item.
    const QString source = (byProject ? QStringLiteral("ation_pz_D") : QStringLiteral("ATYPECW_D"))
        + (q.withUnposted == 0 ? QStringLiteral("A") : QString());
    // The whole book concerns one account, so one side from the query serves every row, subtotal
    // and the total, and no account list is loaded.
    const bool debitBook = q.bookDirection.trimmed().toLower() == u"d";
    ProjectBookRow group, total;
    group.kind = ProjectBookRow::Kind::Subtotal;
    group.innerName = byProject ? QStringLiteral("项目小计") : itemSubtotal;
    total.kind = ProjectBookRow::Kind::Total;
    total.innerName = byProject ? QStringLiteral("合计") : QStringLiteral("合    计");
    group.figures.debitAccount = total.figures.debitAccount = debitBook;
    QString currentOuter;
    for (int r = 0; r < data.rowCount(); ++r) {
        ProjectBookRow row;
        row.projectId = field(data, r, "Mcid");
        row.itemId = field(data, r, "Xdataid");
        row.outerName = field(data, r, byProject ? "MName" : "XName");
        row.innerName = field(data, r, byProject ? "XName" : "MName");
        const QString outer = byProject ? row.projectId : row.itemId;
        // A subtotal is written when the outer id changes, so the data must arrive with the rows
        // of a group together; a group split in two would get two subtotals. The first row has no
        // group before it to close.
        if (r > 0 && outer != currentOuter) {
            m_project.append(group);
            // Resetting the figures also resets debitAccount, which must be set again or the
            // subtotal's direction words could come out on the wrong side.
            group.figures = ItemAccountRow{};
            group.figures.debitAccount = debitBook;
        }
        currentOuter = outer;
        group.outerName = row.outerName;
        // The opening is narrowed twice: itemSlots sets the crossed item, then the project goes
        // into its own slot.
        books::OpeningItems items = itemSlots(q.itemKind(), row.itemId);
        items.project = row.projectId;
        books::BookOpening o;
        code = books::readBookOpening(m_dm, source, q.accountId, items, q.startDate, o);
        if (code < 0)
            return code;
        ItemAccountRow& f = row.figures;
        f.debitAccount = debitBook;
        setFigures(f, o, data, r);
        addFigures(group.figures, f);
        addFigures(total.figures, f);
        m_project.append(row);
    }
    // The last group has no following row to trigger its subtotal. With no data at all, a zero
    // subtotal and a zero total are still listed, and the return is 1.
    m_project.append(group);
    m_project.append(total);
    if (data.rowCount() == 0) {
        m_message = kNoRows;
        return 1;
    }
    return 0;
}

// Lists the vouchers of each project and item pair with a running balance, a subtotal per pair,
// one per outer group and a grand total. No opening is read, so every balance here is the net of
// the listed movement alone.
int AuxiliaryBooks::fillProjectDetail(const AuxBookQuery& q)
{
    m_projectDetail.clear();
    m_message.clear();
    const bool byProject = q.bookKind() == u"MX";
    DataPacket data;
    const int code = openBookData(q, q.bookKind() + u'M', q.accountId, data);
    if (code < 0)
        return code;
    const AuxItemKind* kind = auxItemKind(q.itemKind());
    const QString itemSubtotal = (kind ? kind->word : QString()) + QStringLiteral("小计");
    const QString innerLabel = byProject ? itemSubtotal : QStringLiteral("项目小计");
    const QString outerLabel = byProject ? QStringLiteral("项目小计") : itemSubtotal;
    // The net of a row's movement (debit − credit) shown as a balance.
    auto balanceOf = [](books::BookRow& row, qint64 amount, qint64 qty, qint64 fx) {
        // The amount alone decides the direction, and the foreign amount follows its sign. An
        // amount of -200 with a foreign amount of -30 shows as 贷 200 and 30; the quantity is shown
        // without a sign.
        row.direction = amount > 0 ? QStringLiteral("借") : amount < 0 ? QStringLiteral("贷") : QStringLiteral("平");
        const int sign = amount < 0 ? -1 : 1;
        row.balance = sign * amount;
        row.qty = std::llabs(qty);
        row.fx = sign * fx;
    };
    // The sums are passed by value, so turning them into a subtotal row leaves the caller's
    // accumulator untouched; the caller resets it afterwards.
    auto closing = [&](books::BookRow sums, books::RowKind kind, const QString& label, const QString& outer, const QString& inner) {
        sums.kind = kind;
        sums.caption = label;
        sums.dcode = 0;
        balanceOf(sums, sums.dr - sums.cr, sums.drQty - sums.crQty, sums.drFx - sums.crFx);
        m_projectDetail.append({sums, outer, inner});
    };
    auto add = [](books::BookRow& to, const books::BookRow& l) {
        to.dr += l.dr;
        to.cr += l.cr;
        to.drQty += l.drQty;
        to.crQty += l.crQty;
        to.drFx += l.drFx;
        to.crFx += l.crFx;
    };
    // Each line is added to all three: pair restarts with every project and item pair, outer with
    // every outer group, and total runs to the end.
    books::BookRow pair, outer, total;
    QString pairKey, outerKey, outerName, innerName;
    for (int r = 0; r < data.rowCount(); ++r) {
        const QString project = field(data, r, "Mcid"), item = field(data, r, "Xdataid");
        const QString rowOuter = byProject ? project : item;
        // A change of either id closes the pair. A change of the outer id changes this key too, so
        // the inner subtotal is always written before the outer one below.
        if (r > 0 && project + u'|' + item != pairKey) {
            closing(pair, books::RowKind::MonthTotal, innerLabel, outerName, innerName);
            pair = books::BookRow{};
        }
        if (r > 0 && rowOuter != outerKey) {
            closing(outer, books::RowKind::MonthTotal, outerLabel, outerName, QString());
            outer = books::BookRow{};
        }
        // Keys and names move on only after the closings above, which still need the names of the
        // group that has just ended.
        pairKey = project + u'|' + item;
        outerKey = rowOuter;
        outerName = field(data, r, byProject ? "MName" : "XName");
        innerName = field(data, r, byProject ? "XName" : "MName");
        books::BookRow line;
        const QString date = field(data, r, "date");
        // Cuts month and day out of a "yyyy-mm-dd" text by position.
        line.month = date.mid(5, 2);
        line.day = date.mid(8, 2);
        line.voucher = field(data, r, "NUMBER");
        line.caption = field(data, r, "ZY");
        line.dcode = data.value(r, data.fieldIndex(QStringLiteral("dcode"))).toLongLong();
        line.dr = units(data, r, "JF_Ttotal");
        line.cr = units(data, r, "DF_Ttotal");
        line.drQty = units(data, r, "JF_Tqty", Q);
        line.crQty = units(data, r, "DF_Tqty", Q);
        line.drFx = units(data, r, "wJF_Ttotal");
        line.crFx = units(data, r, "wDF_Ttotal");
        // The line joins the sums before its balance is taken, so the balance includes it: a debit
        // of 100 and then a credit of 30 in one pair show 借 100 and 借 70.
        add(pair, line);
        add(outer, line);
        add(total, line);
        // The pair's running balance since its start.
        balanceOf(line, pair.dr - pair.cr, pair.drQty - pair.crQty, pair.drFx - pair.crFx);
        m_projectDetail.append({line, outerName, innerName});
    }
    // Closes what the loop left open, from the inside out. An empty result still gets these three
    // rows, with zero sums and 平.
    closing(pair, books::RowKind::MonthTotal, innerLabel, outerName, innerName);
    closing(outer, books::RowKind::MonthTotal, outerLabel, outerName, QString());
    closing(total, books::RowKind::YearTotal, QStringLiteral("合    计"), QString(), QString());
    if (data.rowCount() == 0) {
        m_message = kNoRows;
        return 1;
    }
    return 0;
}

// Builds one opening row, then two rows for each period in the data: the month's movement and the
// year's accumulated movement, both with the balance after that period. The balance runs from row
// to row, so the periods must arrive in ascending order.
int AuxiliaryBooks::fillThreeColumn(const AuxBookQuery& q)
{
    m_rows.clear();
    m_message.clear();
    int code = openBookData(q, QStringLiteral("A"), QString(), m_accounts);
    if (code < 0)
        return code;
    DataPacket data;
    code = openBookData(q, QStringLiteral("SL"), q.accountId, data);
    if (code < 0)
        return code;
    const int a = accountRow(q.accountId);
    if (a < 0) {
        m_message = kAccountNotFound;
        return 1;
    }
    const bool debitAccount = field(m_accounts, a, "DIRECTION").trimmed().toLower() == u"d";
    books::BookOpening o;
    code = readOpening(q, q.accountId, q.itemId, o);
    if (code < 0)
        return code;
    const int currentPeriod = m_dm.ReadSysValue(QStringLiteral("period")).toInt();
    books::BookRow opening;
    opening.kind = books::RowKind::Opening;
    opening.caption = QStringLiteral("期初余额");
    opening.direction = sideWord(debitAccount, o.balance);
    // The direction word carries the sign, so the figures are stored as absolute values.
    opening.balance = std::llabs(o.balance);
    opening.qty = std::llabs(o.qty);
    opening.fx = std::llabs(o.fx);
    m_rows.append(opening);
    // The running balance on the side its word names ('d' for 借; 平 runs
    // on the credit side).
    bool debitSide = opening.direction == u"借";
    qint64 amount = opening.balance, qty = opening.qty, fx = opening.fx;
    // Seeded with the year's figures from the opening, so a range that starts in mid-year still
    // shows totals for the year and not just for the range.
    books::BookRow year;
    year.dr = o.ytdDr;
    year.cr = o.ytdCr;
    year.drQty = o.ytdDrQty;
    year.crQty = o.ytdCrQty;
    year.drFx = o.ytdDrFx;
    year.crFx = o.ytdCrFx;
    auto addPeriod = [&](int period, const books::BookRow& movement) {
        books::BookRow month = movement;
        month.kind = books::RowKind::MonthTotal;
        // Pads to two digits: period 3 becomes "03".
        month.month = QStringLiteral("%1").arg(period, 2, 10, QLatin1Char('0'));
        month.caption = monthCaption(period, currentPeriod);
        const int sign = debitSide ? 1 : -1;
        amount += sign * (movement.dr - movement.cr);
        fx += sign * (movement.drFx - movement.crFx);
        qty += sign * (movement.drQty - movement.crQty);
        // The balance has crossed to the other side, so the side flips and all three figures
        // change sign together. A 借 balance of 100 with debit 20 and credit 150 gives 100 - 130 =
        // -30, which becomes 贷 30; the next period then counts on the credit side.
        if (amount < 0) {
            debitSide = !debitSide;
            amount = -amount;
            fx = -fx;
            qty = -qty;
        }
        month.direction = debitSide ? QStringLiteral("借") : QStringLiteral("贷");
        month.balance = amount;
        month.qty = qty;
        month.fx = fx;
        year.dr += movement.dr;
        year.cr += movement.cr;
        year.drQty += movement.drQty;
        year.crQty += movement.crQty;
        year.drFx += movement.drFx;
        year.crFx += movement.crFx;
        // A copy takes the caption and balance, so the accumulator goes on holding only movements.
        books::BookRow y = year;
        y.kind = books::RowKind::YearTotal;
        y.month = month.month;
        y.caption = yearCaption(period, currentPeriod);
        y.direction = month.direction;
        y.balance = month.balance;
        y.qty = month.qty;
        y.fx = month.fx;
        m_rows.append(month);
        m_rows.append(y);
    };
    for (int r = 0; r < data.rowCount(); ++r) {
        books::BookRow movement;
        movement.dr = units(data, r, "JF_TTOTAL");
        movement.cr = units(data, r, "DF_TTOTAL");
        movement.drQty = units(data, r, "JF_TQTY", Q);
        movement.crQty = units(data, r, "DF_TQTY", Q);
        movement.drFx = units(data, r, "wJF_TTOTAL");
        movement.crFx = units(data, r, "wDF_TTOTAL");
        addPeriod(data.value(r, data.fieldIndex(QStringLiteral("period"))).toInt(), movement);
    }
    // Without this the book would show the opening row alone. addPeriod words the balance by
    // debitSide, which is false for 平 and would give 贷, so the two rows it has just appended, at 1
    // and 2 after the opening, take the opening's word back.
    if (data.rowCount() == 0) {
        // No period moved: the end month's rows with the opening balance.
        addPeriod(q.endDate.mid(5, 2).toInt(), books::BookRow{});
        m_rows[1].direction = m_rows[2].direction = opening.direction;
    }
    return 0;
}

// Writes one ledger after another, one per account in an "XK" book and one per item in a "KX"
// book, each with its own opening.
int AuxiliaryBooks::fillDetail(const AuxBookQuery& q)
{
    m_rows.clear();
    m_groups.clear();
    m_message.clear();
    const QString book = q.bookKind();
    // A list left by an earlier fill is used again, without asking for the accounts once more.
    if (m_accounts.rowCount() == 0) {
        const int code = openBookData(q, QStringLiteral("A"), QString(), m_accounts);
        if (code < 0)
            return code;
    }
    DataPacket data;
    int code = openBookData(q, book + u'M', q.accountId, data);
    if (code < 0)
        return code;
    if (data.rowCount() == 0) {
        m_message = kNoRows;
        return 1;
    }
    const int currentPeriod = m_dm.ReadSysValue(QStringLiteral("period")).toInt();
    // Each pass takes the run of neighbouring rows with one dataid. The rows of an id must be
    // adjacent, or it would get a second ledger starting again from the opening.
    for (int first = 0; first < data.rowCount();) {
        const QString group = field(data, first, "dataid");
        int end = first;
        QList<books::BookLine> lines;
        for (; end < data.rowCount() && field(data, end, "dataid") == group; ++end) {
            books::BookLine l;
            l.period = data.value(end, data.fieldIndex(QStringLiteral("PERIOD"))).toInt();
            l.date = field(data, end, "DATE").left(10);
            l.voucher = field(data, end, "Notes");
            l.summary = field(data, end, "ZY");
            l.dr = units(data, end, "JF_TTOTAL");
            l.cr = units(data, end, "DF_TTOTAL");
            l.drQty = units(data, end, "JF_TQTY", Q);
            l.crQty = units(data, end, "DF_TQTY", Q);
            l.drFx = units(data, end, "WJF_TTOTAL");
            l.crFx = units(data, end, "WDF_TTOTAL");
            // A line counts as posted when ACCTE holds more than blanks.
            l.posted = !field(data, end, "ACCTE").trimmed().isEmpty();
            l.dcode = data.value(end, data.fieldIndex(QStringLiteral("dcode"))).toLongLong();
            lines.append(l);
        }
        // The group's id is the account in an "XK" book and the item in a "KX" book; the query
        // supplies whichever half the group does not.
        const QString acid = book == u"XK" ? group : q.accountId;
        const int a = accountRow(acid);
        if (a < 0) {
            m_rows.clear();
            m_groups.clear();
            m_message = kAccountNotFound;
            return 1;
        }
        books::BookOpening o;
        code = readOpening(q, acid, book == u"KX" ? group : q.itemId, o);
        if (code < 0)
            return code;
        QList<books::BookRow> rows = books::detailLedgerRows(field(m_accounts, a, "DIRECTION").trimmed().toLower() == u"d", o, lines,
                                                             q.startDate, currentPeriod);
        // Several items follow each other in a "KX" book, so the first row of each ledger is
        // captioned with the item's name to show where it begins.
        if (book == u"KX" && !rows.isEmpty())
            rows.first().caption = field(data, first, "wh_mc") + books::kOpeningCaption;
        // m_groups runs parallel to m_rows, the same index giving the row's account or item id, so
        // both must be appended to and cleared together.
        for (const books::BookRow& row : rows) {
            m_rows.append(row);
            m_groups.append(group);
        }
        // The inner loop always accepts at least the row it started on, so this moves forward and
        // the outer loop ends.
        first = end;
    }
    return 0;
}

} // namespace ledra::auxbooks
