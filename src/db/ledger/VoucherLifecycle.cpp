// The life cycle of saved vouchers. Sections: helpers, audit and marks,
// cashier, void and restore, red reversal, batches, copies and unfinished
// vouchers, renumbering.
#include "db/ledger/VoucherLifecycle.h"

#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/Staging.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QSet>

namespace ledra::db::ledger {

namespace {

constexpr int kOptionAuditorNotMaker = 29;
constexpr int kOptionSignBeforeAudit = 62;
constexpr int kOptionOthersVouchers = 95;
constexpr int kOptionTradeVouchersFixed = 105;
constexpr int kSourceBills = 1;
constexpr int kUsedExchange = 3;
constexpr int kMessageReversedNotUnposted = 201;

// Marks are cleared by passing QString(), which is null. It becomes an empty but non-null string
// here, so the bound value is empty text and not a null one.
QString mark(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

bool hasCashFlowRows(Connection& c, qint64 dcode)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM pz_sd_ql WHERE cwPz_id = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    return q.next();
}

QString messageText(Connection& c, int number)
{
    SqlQuery q(c, QStringLiteral("SELECT messages FROM B_Mesglb WHERE Version = 1 AND mesgno = :n"));
    q.bind(QStringLiteral("n"), number).exec();
    return q.next() ? q.value(0).toString() : QString();
}

// The saved vouchers of the current period within the limits, under their
// row locks, in id order.
QList<VoucherState> periodVouchers(Connection& c, VoucherWriter& writer, const BookState& books, const BatchLimits& limits)
{
    // Each limit that is set adds a condition here and is bound further down under the same test.
    // The two series of tests must stay alike, or placeholders and values no longer match. A blank
    // date or a number of 0 or less leaves that end open, while year and period always come from
    // the books.
    QString sql = QStringLiteral("SELECT dcode FROM Pz_sd_lead WHERE Draft = 2 AND Year = :y AND Period = :p");
    if (!limits.startDate.trimmed().isEmpty())
        sql += QStringLiteral(" AND Date >= :sd");
    if (!limits.endDate.trimmed().isEmpty())
        sql += QStringLiteral(" AND Date <= :ed");
    if (limits.startNo > 0)
        sql += QStringLiteral(" AND pz_no >= :sn");
    if (limits.endNo > 0)
        sql += QStringLiteral(" AND pz_no <= :en");
    if (limits.tsType > 0)
        sql += QStringLiteral(" AND TS_type = :t");
    // A fixed order lets two batches over the same vouchers take their row locks in the same
    // sequence, so that neither ends up holding a row the other needs while waiting for one of its
    // rows.
    sql += QStringLiteral(" ORDER BY dcode");
    if (c.hasRowLocks())
        sql += QStringLiteral(" FOR UPDATE");
    SqlQuery q(c, sql);
    q.bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), books.period);
    if (!limits.startDate.trimmed().isEmpty())
        q.bind(QStringLiteral("sd"), dateText(parseDate(limits.startDate)));
    if (!limits.endDate.trimmed().isEmpty())
        q.bind(QStringLiteral("ed"), dateText(parseDate(limits.endDate)));
    if (limits.startNo > 0)
        q.bind(QStringLiteral("sn"), limits.startNo);
    if (limits.endNo > 0)
        q.bind(QStringLiteral("en"), limits.endNo);
    if (limits.tsType > 0)
        q.bind(QStringLiteral("t"), limits.tsType);
    q.exec();
    // The ids are read to the end before writer.state runs its own lookups. An id for which it
    // returns nothing is left out of the result.
    QList<qint64> ids;
    while (q.next())
        ids.append(q.value(0).toLongLong());
    QList<VoucherState> out;
    for (qint64 id : ids)
        if (std::optional<VoucherState> s = writer.state(id))
            out.append(*s);
    return out;
}

} // namespace

// ---- helpers ---------------------------------------------------------------

std::optional<VoucherState> VoucherLifecycle::lockedSaved(qint64 dcode)
{
    // A voucher that exists but is not in the saved state gives the same empty result as an
    // unknown id. Callers therefore answer both with one code, such as -101 from audit.
    std::optional<VoucherState> v = VoucherWriter(m_c, m_caller).state(dcode, true);
    if (v && v->draft != kDraftSaved)
        return std::nullopt;
    return v;
}

// Moves the lines that stand in state from over to state to, in the balances and on the lines
// themselves. 'X' stands for not counted and has no balance of its own: 'U' to 'P' takes a line
// out of U and adds it to P, 'U' to 'X' only takes it out, and 'X' to 'U' only adds it.
void VoucherLifecycle::moveLines(const QList<qint64>& dcodes, int year, char from, char to)
{
    AuxFlagCache flags(m_c);
    BalanceDeltas deltas(flags);
    for (qint64 dcode : dcodes)
        for (const auto& [line, layer] : voucherBalanceLines(m_c, dcode, year)) {
            // Lines in another layer are passed over, just as the State condition of the UPDATE
            // below passes over them. The two filters have to agree, or the balances would move
            // for lines whose state does not.
            if (layer != from)
                continue;
            if (from != 'X')
                deltas.add(line, from, -1);
            if (to != 'X')
                deltas.add(line, to, 1);
        }
    // The deltas of all vouchers are collected first and written in one go, while the lines still
    // carry their old state. Were the states changed first, the layer test above would no longer
    // find the lines to move.
    deltas.write(m_c);
    for (qint64 dcode : dcodes)
        SqlQuery(m_c, QStringLiteral("UPDATE Pz_sd SET State = :to WHERE dcode = :d AND State = :from"))
            .bind(QStringLiteral("to"), QString(QChar::fromLatin1(to)))
            .bind(QStringLiteral("d"), dcode)
            .bind(QStringLiteral("from"), QString(QChar::fromLatin1(from)))
            .exec();
}

// Sets one text column of the header without checking anything, so callers must have made their
// tests first. The column name goes into the SQL text itself and has to be a fixed name from the
// code, never input. The result is always 0, which lets callers return it as their own success
// code.
int VoucherLifecycle::setMark(qint64 dcode, const char* column, const QString& value)
{
    SqlQuery q(m_c, QStringLiteral("UPDATE Pz_sd_lead SET %1 = :v WHERE dcode = :d").arg(QLatin1StringView(column)));
    q.bind(QStringLiteral("v"), mark(value)).bind(QStringLiteral("d"), dcode).exec();
    return 0;
}

// The first auxiliary item a line's account keeps but the line lacks:
// department -184, supplier -185, employee -186, customer -187, project
// -192; 0 when every line is complete.
int VoucherLifecycle::missingAuxCode(qint64 dcode)
{
    SqlQuery q(m_c,
               QStringLiteral("SELECT a.JC_BM, l.proctid, a.JC_DW, a.JC_KH, l.dcid, a.JC_ZY, l.zcid, a.JC_Mtion, l.McID "
                              "FROM Pz_sd l JOIN ation_pz a ON a.dataid = l.acid WHERE l.dcode = :d ORDER BY l.LineNo"));
    q.bind(QStringLiteral("d"), dcode).exec();
    while (q.next()) {
        // The arguments are column positions in the SELECT above: the flag of the account, then
        // the item of the line. Supplier and customer both point at position 4, because dcid
        // serves either. A flag counts only when it is exactly 1, and an item of blanks counts as
        // empty.
        auto lacks = [&](int flag, int item) { return q.value(flag).toInt() == 1 && q.value(item).toString().trimmed().isEmpty(); };
        if (lacks(0, 1))
            return -184;
        if (lacks(2, 4))
            return -185;
        if (lacks(5, 6))
            return -186;
        if (lacks(3, 4))
            return -187;
        if (lacks(7, 8))
            return -192;
    }
    return 0;
}

// A custom item that must be entered (Pz_zdyationxm.NotNeed 1), is in use
// on a line's account (CUSSECT: item k is the k-th character from the
// right) and is empty on the line; items 11 to 14 are numbers and never
// count as missing.
bool VoucherLifecycle::missingRequiredCustomItem(qint64 dcode)
{
    QList<int> required;
    {
        SqlQuery q(m_c, QStringLiteral("SELECT ItemId FROM Pz_zdyationxm WHERE NotNeed = 1 AND ItemId BETWEEN 1 AND 16"));
        q.exec();
        while (q.next())
            if (const int k = q.value(0).toInt(); k < 11 || k > 14)
                required.append(k);
    }
    // Without required items no line can fail, so the join over the lines is spared.
    if (required.isEmpty())
        return false;
    // CUSSECT is column 0 and customItemColumns appends items 1 to 16 in order, so item k is read
    // as column k below. Another column put in between would shift them all. The LEFT JOIN keeps
    // lines without a Pz_sdsup row; their text items arrive as '' and count as missing when
    // required.
    SqlQuery q(m_c,
               QStringLiteral("SELECT a.CUSSECT") + customItemColumns()
                   + QStringLiteral(" FROM Pz_sd l JOIN ation_pz a ON a.dataid = l.acid LEFT JOIN Pz_sdsup s ON s.dj_jlid = l.dj_jlid "
                                    "WHERE l.dcode = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    while (q.next()) {
        const QString flags = q.value(0).toString();
        for (int k : required) {
            // With the flags "0100", item 3 is at position 4 - 3 = 1 and is in use. Item 5 would
            // be at -1: a string too short to reach an item means that the item is not in use.
            const qsizetype at = flags.size() - k;
            if (at >= 0 && flags.at(at) == u'1' && q.value(k).toString().trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

// ---- audit and marks -------------------------------------------------------

int VoucherLifecycle::auditCode(const VoucherState& v)
{
    if (v.isAudited() || v.isPosted())
        return -112;
    if (optionOn(m_c, kOptionAuditorNotMaker) && v.zdr == m_caller.operatorId)
        return -113;
    // An aggregate without GROUP BY gives one row even when the voucher has no lines, with sums of
    // NULL that COALESCE turns into 0. Such a voucher counts as balanced here and is caught by the
    // gross test.
    SqlQuery sums(m_c,
                  QStringLiteral("SELECT COALESCE(SUM(JF_TTotal), 0), COALESCE(SUM(DF_TTotal), 0), "
                                 "COALESCE(SUM(ABS(JF_TTotal)) + SUM(ABS(DF_TTotal)), 0) FROM Pz_sd WHERE dcode = :d"));
    sums.bind(QStringLiteral("d"), v.dcode).exec();
    const bool hasSums = sums.next();
    const qint64 dr = hasSums ? sums.value(0).toLongLong() : 0;
    const qint64 cr = hasSums ? sums.value(1).toLongLong() : 0;
    // The sum of absolute amounts tells a voucher of nothing but zeros from one whose amounts
    // cancel out. Debits of 500 and -500 give dr = cr = 0 but gross = 1000 and pass; all zeros
    // give gross = 0 and -202.
    const qint64 gross = hasSums ? sums.value(2).toLongLong() : 0;
    if (dr != cr)
        return -137;
    // The signature is asked for only on vouchers with a cash line; the others can be audited
    // unsigned even when the option is on.
    if (optionOn(m_c, kOptionSignBeforeAudit) && v.hasCash && v.skrid.isEmpty())
        return -164;
    if (!v.jcErr.isEmpty())
        return -178;
    if (const int aux = missingAuxCode(v.dcode); aux != 0)
        return aux;
    if (gross == 0)
        return -202;
    if (v.isVoid())
        return -204;
    if (missingRequiredCustomItem(v.dcode))
        return -191;
    return 0;
}

int VoucherLifecycle::audit(qint64 dcode)
{
    const std::optional<VoucherState> v = lockedSaved(dcode);
    if (!v)
        return -101;
    if (const int code = auditCode(*v); code != 0)
        return code;
    return setMark(dcode, "CHECKE", m_caller.operatorId);
}

int VoucherLifecycle::unaudit(qint64 dcode)
{
    const std::optional<VoucherState> v = lockedSaved(dcode);
    if (!v || !v->isAudited())
        return -102;
    // Only the operator who audited the voucher can take the audit back. This is tested before
    // posting, so another operator gets -114 even when the voucher is also posted.
    if (v->checke != m_caller.operatorId)
        return -114;
    if (v->isPosted())
        return -116;
    if (!v->jcErr.isEmpty())
        return -178;
    if (v->isReversed())
        return -200;
    return setMark(dcode, "CHECKE", QString());
}

int VoucherLifecycle::markError(qint64 dcode)
{
    const std::optional<VoucherState> v = lockedSaved(dcode);
    if (!v)
        return -101;
    // An error mark keeps a voucher from being audited and posted, so it has to come before the
    // audit. Once the voucher is audited, the audit must be taken back first.
    if (v->isAudited() || v->isPosted())
        return -181;
    if (v->isVoid())
        return -204;
    return setMark(dcode, "JC_err", m_caller.operatorId);
}

int VoucherLifecycle::clearError(qint64 dcode)
{
    const std::optional<VoucherState> v = lockedSaved(dcode);
    if (!v)
        return -101;
    if (v->jcErr.isEmpty())
        return -102;
    return setMark(dcode, "JC_err", QString());
}

// ---- cashier ---------------------------------------------------------------

int VoucherLifecycle::sign(qint64 dcode)
{
    const std::optional<VoucherState> v = lockedSaved(dcode);
    if (!v)
        return -101;
    if (!v->hasCash)
        return -207;
    if (v->isPosted())
        return -206;
    if (!v->skrid.isEmpty())
        return -102;
    // The same test as in auditCode, made here too so that a line lacking an auxiliary item stops
    // the voucher at the cashier already.
    if (const int aux = missingAuxCode(dcode); aux != 0)
        return aux;
    if (v->isVoid())
        return -204;
    return setMark(dcode, "skrid", m_caller.operatorId);
}

int VoucherLifecycle::unsign(qint64 dcode)
{
    const std::optional<VoucherState> v = lockedSaved(dcode);
    if (!v)
        return -101;
    if (v->isPosted())
        return -205;
    if (!v->skrid.isEmpty() && v->skrid != m_caller.operatorId)
        return -208;
    // With this option the audit relied on the signature. Removing it now would leave an audited
    // cash voucher unsigned, so the audit has to be undone first.
    if (optionOn(m_c, kOptionSignBeforeAudit) && v->isAudited())
        return -209;
    // A voucher without a signature passes the operator test above on purpose and ends here with
    // -102, unless one of the earlier refusals applies.
    if (v->skrid.isEmpty())
        return -102;
    return setMark(dcode, "skrid", QString());
}

// ---- void and restore ------------------------------------------------------

int VoucherLifecycle::setVoid(qint64 dcode)
{
    const std::optional<VoucherState> v = lockedSaved(dcode);
    if (!v || v->isVoid())
        return -101;
    if (v->isAudited() || v->isPosted())
        return -9528;
    if (!v->skrid.isEmpty())
        return -9530;
    if (v->usedType == kUsedExchange)
        return -9531;
    if (v->srcKind == u"K")
        return -9532;
    if (v->redNdx == u"T" || v->isRed())
        return -9533;
    if (v->msZt == kSourceBills && optionOn(m_c, kOptionTradeVouchersFixed))
        return -9534;
    if (BookState::load(m_c).isClosed(v->period))
        return -9535;
    // A voucher with no maker can be voided by every operator. One made by somebody else needs the
    // option that opens other operators' vouchers.
    if (!v->zdr.isEmpty() && v->zdr != m_caller.operatorId && !optionOn(m_c, kOptionOthersVouchers))
        return -9536;
    SqlQuery(m_c, QStringLiteral("UPDATE Pz_sd_lead SET Qxren_no = :op WHERE dcode = :d"))
        .bind(QStringLiteral("op"), m_caller.operatorId)
        .bind(QStringLiteral("d"), dcode)
        .exec();
    // Audited and posted vouchers were refused above, so the lines to move are in U. Taking them
    // to X removes their amounts from the balances, while the voucher and its number stay.
    moveLines({dcode}, v->year, 'U', 'X');
    return 0;
}

int VoucherLifecycle::restore(qint64 dcode)
{
    const std::optional<VoucherState> v = lockedSaved(dcode);
    if (!v || !v->isVoid())
        return -101;
    const BookState books = BookState::load(m_c);
    // Stricter than setVoid, which asks only that the voucher's own period is not closed: a void
    // voucher comes back only in the current period, since its lines add to the balances again.
    if (v->period != books.period || books.isClosed(v->period))
        return -9535;
    SqlQuery(m_c, QStringLiteral("UPDATE Pz_sd_lead SET Qxren_no = '', Hfren_no = :op WHERE dcode = :d"))
        .bind(QStringLiteral("op"), m_caller.operatorId)
        .bind(QStringLiteral("d"), dcode)
        .exec();
    moveLines({dcode}, v->year, 'X', 'U');
    return 0;
}

// ---- red reversal ----------------------------------------------------------

WriteResult VoucherLifecycle::reverse(qint64 dcode, const QString& today)
{
    auto code = [](int c) { return WriteResult{c, 0, {}}; };
    VoucherWriter writer(m_c, m_caller);
    const std::optional<VoucherState> v = lockedSaved(dcode);
    if (!v)
        return code(-109);
    if (v->isRed() || v->redNdx == u"T")
        return code(-116);
    if (!v->isPosted())
        return code(-141);
    if (v->usedType == kUsedExchange)
        return code(-142);
    if (v->srcKind == u"K")
        return code(-143);
    if (v->msZt == kSourceBills && optionOn(m_c, kOptionTradeVouchersFixed))
        return code(-144);
    if (v->msZt == kSourceBills && readSysValue(m_c, QStringLiteral("JXCAndCW"), SysValueSide::Finance).trimmed() != u"1")
        return code(-100);
    const Calendar cal = Calendar::load(m_c);
    const BookState books = BookState::load(m_c, cal);
    const QDate date = parseDate(today);
    const PeriodRange* current = cal.period(books.period);
    // A valid date before the current period gets its own code. It must be tested ahead of the
    // general date test below, which would otherwise answer -129 for a date that lies outside the
    // calendar altogether.
    if (date.isValid() && current && date < current->begin)
        return code(-114);
    // The date must fall in a period of the calendar, and the source voucher must belong to that
    // calendar's year; a voucher of another year cannot be reversed here.
    if (!date.isValid() || cal.periodOf(date) == 0 || v->year != cal.year())
        return code(-129);
    if (books.checkOut12)
        return code(-173);
    if (hasCashFlowRows(m_c, dcode))
        return code(-127);
    SqlQuery merged(m_c, QStringLiteral("SELECT COUNT(*) FROM Pz_PzHb WHERE dcode = :d"));
    merged.bind(QStringLiteral("d"), dcode).exec();
    if (merged.next() && merged.value(0).toInt() >= 2)
        return code(-117);
    if (v->srcKind == u"A")
        return code(-130);
    if (v->srcKind == u"Z")
        return code(-131);
    if (v->srcKind == u"C" || v->srcKind == u"V")
        return code(-132);
    if (v->srcKind == u"D")
        return code(-113);

    // The red voucher starts as a full copy of the source, and the header fields that tie it to
    // the old voucher are then replaced. It gets a fresh id, since the id becomes its dcode, and
    // number 0, which asks for the next free one.
    std::optional<VoucherDraft> red = writer.load(dcode);
    SqlQuery type(m_c, QStringLiteral("SELECT cwpz_jm FROM B_cwpz_lx WHERE cwpzid = :t"));
    type.bind(QStringLiteral("t"), v->tsType).exec();
    const QString shortName = type.next() ? type.value(0).toString() : QString();
    red->id = takeVoucherId(m_c);
    red->header.date = dateText(date);
    red->header.pzNo = 0;
    red->header.msZt = kSourceEntered;
    red->header.origin = 0;
    red->header.srcKind.clear();
    red->header.zdr = m_caller.operatorId;
    // For a type with the short name 记 and voucher number 12 the summary reads 红冲记_12. An unknown
    // type leaves the name out.
    red->header.zy = QStringLiteral("红冲") + shortName + QStringLiteral("_") + QString::number(v->pzNo);
    red->header.redZ = QStringLiteral("T");
    red->header.redNdx = QStringLiteral("T");
    red->header.redSource = dcode;
    // Amounts keep their side and change their sign: a debit of 1000 becomes a debit of -1000, not
    // a credit. This takes the sum back on the side where it was booked, so the turnover of both
    // sides falls as well. Price and rate stay positive, because the sign is carried by the
    // quantities and amounts.
    for (VoucherLine& l : red->lines) {
        l.dr = -l.dr;
        l.cr = -l.cr;
        l.drQty = -l.drQty;
        l.crQty = -l.crQty;
        l.drFx = -l.drFx;
        l.crFx = -l.crFx;
        l.redZ = QStringLiteral("T");
    }
    // The red voucher mirrors one that passed the type rule when saved.
    WriteOptions options;
    options.systemVoucher = true;
    const WriteResult made = writer.create(*red, options);
    if (!made.ok())
        return made;
    // The source is marked only after the red voucher has been created, so a refused creation
    // leaves it reversible. Both vouchers then carry the mark, and the test near the top answers
    // -116 for a second reversal of either.
    SqlQuery(m_c, QStringLiteral("UPDATE Pz_sd_lead SET RED_ndx = 'T' WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
    return {0, made.dcode, {}};
}

// ---- batches ---------------------------------------------------------------

BatchResult VoucherLifecycle::post(const BatchLimits& limits)
{
    const BookState books = BookState::load(m_c);
    if (!books.opened)
        return {-11, 0, 0, {}};
    BatchResult r;
    // A closed period is not an error for the batch: the result goes back with nothing considered
    // and nothing changed. Only books that are not opened give -11.
    if (books.isClosed(books.period))
        return r;
    VoucherWriter writer(m_c, m_caller);
    const bool signFirst = optionOn(m_c, kOptionSignBeforeAudit);
    QList<qint64> posted;
    for (const VoucherState& v : periodVouchers(m_c, writer, books, limits)) {
        ++r.considered;
        // Vouchers that are not ready are passed over without failing the batch. They still count
        // in considered, so the gap between considered and changed shows how many were left.
        if (!v.isAudited() || !v.jcErr.isEmpty() || v.isVoid() || v.isPosted() || (signFirst && v.hasCash && v.skrid.isEmpty()))
            continue;
        SqlQuery(m_c, QStringLiteral("UPDATE Pz_sd_lead SET accte = :op WHERE dcode = :d AND accte = ''"))
            .bind(QStringLiteral("op"), m_caller.operatorId)
            .bind(QStringLiteral("d"), v.dcode)
            .exec();
        posted.append(v.dcode);
    }
    // One call for the whole batch, so that the balance changes of all its vouchers are summed up
    // before they are written. The list holds just the vouchers marked above, which keeps accte
    // and the line states in step.
    moveLines(posted, books.year, 'U', 'P');
    r.changed = int(posted.size());
    return r;
}

BatchResult VoucherLifecycle::unpost(const BatchLimits& limits)
{
    const BookState books = BookState::load(m_c);
    if (!books.opened)
        return {-11, 0, 0, {}};
    BatchResult r;
    if (books.isClosed(books.period))
        return r;
    VoucherWriter writer(m_c, m_caller);
    QList<qint64> unposted;
    bool skippedReversed = false;
    for (const VoucherState& v : periodVouchers(m_c, writer, books, limits)) {
        ++r.considered;
        if (!v.isPosted())
            continue;
        // A posted voucher that has been reversed stays posted, because its red counterpart rests
        // on it. It is skipped, and a single message reports this however many there were.
        if (v.isReversed()) {
            skippedReversed = true;
            continue;
        }
        SqlQuery(m_c, QStringLiteral("UPDATE Pz_sd_lead SET accte = '' WHERE dcode = :d")).bind(QStringLiteral("d"), v.dcode).exec();
        unposted.append(v.dcode);
    }
    moveLines(unposted, books.year, 'P', 'U');
    r.changed = int(unposted.size());
    if (skippedReversed)
        r.message = messageText(m_c, kMessageReversedNotUnposted);
    return r;
}

BatchResult VoucherLifecycle::unauditAll(const BatchLimits& limits)
{
    const BookState books = BookState::load(m_c);
    if (!books.opened)
        return {-11, 0, 0, {}};
    BatchResult r;
    VoucherWriter writer(m_c, m_caller);
    for (const VoucherState& v : periodVouchers(m_c, writer, books, limits)) {
        ++r.considered;
        // These are the refusals of unaudit turned into reasons to skip: only the caller's own
        // audits are taken back. No balances move, as the audit mark does not change the state of
        // the lines.
        if (!v.isAudited() || v.checke != m_caller.operatorId || v.isPosted() || !v.jcErr.isEmpty() || v.isReversed())
            continue;
        setMark(v.dcode, "CHECKE", QString());
        ++r.changed;
    }
    return r;
}

// ---- copies and unfinished vouchers ----------------------------------------

WriteResult VoucherLifecycle::copyToDraft(qint64 dcode)
{
    VoucherWriter writer(m_c, m_caller);
    std::optional<VoucherDraft> copy = writer.load(dcode);
    if (!copy)
        return {-101, 0, {}};
    // The copy is a new entry of the calling operator, so id, number, source and maker are
    // replaced. Date, texts and amounts stay as they were loaded, ready to be edited in the
    // unfinished voucher.
    copy->id = takeVoucherId(m_c);
    copy->header.pzNo = 0;
    copy->header.msZt = kSourceEntered;
    copy->header.origin = 0;
    copy->header.srcKind.clear();
    copy->header.zdr = m_caller.operatorId;
    for (VoucherLine& l : copy->lines)
        l.redZ = QStringLiteral("F");
    return writer.createUnfinished(*copy);
}

WriteResult VoucherLifecycle::removeUnfinished(qint64 dcode)
{
    VoucherWriter writer(m_c, m_caller);
    const std::optional<VoucherState> v = writer.state(dcode, true);
    // The maker, or an operator holding the right to delete vouchers.
    auto mayRemove = [&](const QString& maker) {
        if (maker.isEmpty() || maker == m_caller.operatorId)
            return true;
        // The right is looked up by its caption. When no function has that caption there is no
        // right to hold, and only a manager may remove another operator's draft.
        const int right = functionNumberByCaption(m_c, QStringLiteral("凭证删除"));
        return right > 0 ? holdsFunction(m_c, m_caller.operatorId, right) : isManagerOperator(m_c, m_caller.operatorId);
    };
    if (v && v->draft == kDraftUnfinished) {
        if (!mayRemove(v->zdr))
            return {-1, 0, QStringLiteral("不能删除其他操作员录入的凭证草稿。")};
        // The dependent rows go first and the header last, so no line is left without a header
        // between the steps.
        for (const char* table : {"Pz_sdsup", "Pz_sd", "Pz_sd_lead"})
            SqlQuery(m_c, QStringLiteral("DELETE FROM %1 WHERE dcode = :d").arg(QLatin1StringView(table)))
                .bind(QStringLiteral("d"), dcode)
                .exec();
        return {0, dcode, {}};
    }
    // Queue entries take their ids from the same counter as vouchers, so an id unknown among the
    // vouchers may name a queue entry. One that has been taken already is kept.
    if (!v) {
        // A prepared voucher of the queue (the fixed assets' voucher id).
        SqlQuery entry(m_c, QStringLiteral("SELECT Taken, ZDR FROM pz_qsd_lead WHERE qdcode = :d"));
        entry.bind(QStringLiteral("d"), dcode).exec();
        if (entry.next()) {
            if (entry.value(0).toInt() != 0)
                return {-1, 0, QStringLiteral("这张凭证已经引入，不能删除。")};
            if (!mayRemove(entry.value(1).toString().trimmed()))
                return {-1, 0, QStringLiteral("不能删除其他操作员录入的凭证草稿。")};
            SqlQuery(m_c, QStringLiteral("DELETE FROM pz_qsd WHERE qdcode = :d")).bind(QStringLiteral("d"), dcode).exec();
            SqlQuery(m_c, QStringLiteral("DELETE FROM pz_qsd_lead WHERE qdcode = :d")).bind(QStringLiteral("d"), dcode).exec();
            return {0, dcode, {}};
        }
        return {-1, 0, QStringLiteral("凭证不存在，可能已经被删除。")};
    }
    return {-1, 0, QStringLiteral("这张凭证已经保存，不是凭证草稿。")};
}

// ---- renumbering -----------------------------------------------------------

int VoucherLifecycle::renumber(int period, RenumberOrder order)
{
    const BookState books = BookState::load(m_c);
    if (period == 0)
        period = books.period;
    // Only the open current period can be renumbered, and 0 stands for it. The same -102 is
    // returned when every number is right already; a positive result is the count of vouchers
    // changed.
    if (period != books.period || books.isClosed(period))
        return -102;
    const QString orderBy = order == RenumberOrder::DateNumberId ? QStringLiteral("Date, pz_no, dcode") : QStringLiteral("pz_no, dcode");
    SqlQuery q(m_c,
               QStringLiteral("SELECT dcode, TS_type, pz_no, accte FROM Pz_sd_lead WHERE Draft = 2 AND Year = :y AND Period = :p "
                              "ORDER BY TS_type, ")
                   + orderBy + (m_c.hasRowLocks() ? QStringLiteral(" FOR UPDATE") : QString()));
    q.bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), period).exec();
    struct Row {
        qint64 dcode;
        int type, number;
        bool posted;
    };
    QList<Row> rows;
    QHash<int, int> lastPosted; // type -> the largest posted number
    while (q.next()) {
        Row r{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), !q.value(3).toString().trimmed().isEmpty()};
        // All rows are read before a number is given out, because the largest posted number of a
        // type may come after unposted vouchers in the order of the query.
        if (r.posted)
            lastPosted[r.type] = std::max(lastPosted.value(r.type), r.number);
        rows.append(r);
    }
    QList<std::pair<qint64, int>> changes; // dcode -> its new number
    QHash<int, int> next;
    for (const Row& r : rows) {
        if (r.posted)
            continue;
        // Posted vouchers keep their numbers, and the unposted ones of the type follow the largest
        // of them. With 1, 2 and 5 posted and 3 and 7 unposted, 3 becomes 6 and 7 stays, so only
        // one change is recorded. A type with nothing posted starts at 1.
        const int number = lastPosted.value(r.type) + (++next[r.type]);
        if (number != r.number)
            changes.append({r.dcode, number});
    }
    if (changes.isEmpty())
        return -102;
    // Two passes: out of the way first (negative numbers), then the final
    // numbers, so the unique number index never sees a collision.
    for (qsizetype i = 0; i < changes.size(); ++i)
        SqlQuery(m_c, QStringLiteral("UPDATE Pz_sd_lead SET pz_no = :n WHERE dcode = :d"))
            .bind(QStringLiteral("n"), int(-1 - i))
            .bind(QStringLiteral("d"), changes[i].first)
            .exec();
    for (const auto& [dcode, number] : changes)
        SqlQuery(m_c, QStringLiteral("UPDATE Pz_sd_lead SET pz_no = :n WHERE dcode = :d"))
            .bind(QStringLiteral("n"), number)
            .bind(QStringLiteral("d"), dcode)
            .exec();
    return int(changes.size());
}

} // namespace ledra::db::ledger
