// The period end of the books: the exchange gain and loss (the list of the
// foreign-currency accounts, their transfer account and the voucher saved
// through "Pz_Createbilltwo") and the profit and loss carry-forward (the
// P&L accounts, the saved pairs with their profit accounts and the one
// voucher "Pz_JZSYAtype01" makes).
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/Staging.h"
#include "db/ledger/VoucherWriter.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/VoucherQueue.h"
#include "db/procedures/vouchers/VoucherLists.h"

#include <map>

namespace ledra::db {
namespace {

using namespace ledger;
using param::InOut;
using param::integer;
using param::text;

// The two rights guard the procedures and statements registered at the end: one for the exchange
// window, one for the carry-forward. The Chinese names beside them are exchange gain and loss, and
// profit and loss carry-forward.
constexpr int kExchangeRight = 1217;     // 汇兑损益
constexpr int kCarryForwardRight = 3303; // 结转损益
// Stamped on voucher lines as their used type. The search for an earlier carry-forward voucher in
// carryForward writes this 2 directly in its SQL, so the two must change together.
constexpr int kUsedCarryForward = 2;
constexpr int kUsedExchange = 3;
// Attribute classes of Pz_szationlb. Income and expense also stand as the literal "5, 6" in the
// SQL conditions below, so a change here does not reach those.
constexpr int kIncome = 5, kExpense = 6, kProfit = 9;

// Leaves of the chart holding an attribute class (a class given to an
// account holds for the accounts below it).
QString leavesOfClass(const QString& classes)
{
    // The caller's query must name ation_pz "a". The match is by id prefix: a class given to
    // account 5001 also covers 500101, while child = 0 keeps the leaves only. The argument is
    // pasted into the IN list, so it may be numbers such as "5, 6" or the name of a bind value.
    return QStringLiteral("a.child = 0 AND a.deled = 0 AND EXISTS (SELECT 1 FROM Pz_szationlb s WHERE s.SX_ID IN (%1) "
                          "AND substr(a.dataid, 1, length(s.acid)) = s.acid)")
        .arg(classes);
}

// ---- exchange gain and loss --------------------------------------------------

// "@szPeriod": per leaf kept in a foreign currency its foreign and home
// balance (Dr - Cr) at the end of the period, saved vouchers included (so a
// saved exchange voucher leaves no difference behind), the period's
// adjustment rate (the book rate when none) and the currency's transfer
// account.
void exchangeList(ProcedureCall& call)
{
    Connection& c = call.connection();
    const Calendar calendar = Calendar::load(c);
    // Text that is no number turns into 0 and is then raised to period 1; 13 is lowered to 12.
    const int period = std::clamp(int(call.text(u"@szPeriod").trimmed().toInt()), 1, 12);
    // The left joins keep an account in the list even when its currency, its rate for the period
    // or its transfer account is not set up. Such a row shows rate 0, two decimals or empty names
    // instead of dropping out.
    SqlQuery q(c,
               QStringLiteral("SELECT a.dataid, a.aCode, a.wh_mc, a.JC_WBid, COALESCE(w.Name, ''), COALESCE(w.Flat, 2), "
                              "COALESCE(r.Rate, 0), COALESCE(r.tzRate, 0), COALESCE(w.Hacid, ''), COALESCE(h.wh_mc, ''), "
                              "COALESCE(h.aCode, '') FROM ation_pz a LEFT JOIN Pz_Wb w ON w.Wbid = a.JC_WBid "
                              "LEFT JOIN Pz_Wbrate r ON r.Wbid = a.JC_WBid AND r.Year = :y AND r.Period = :p "
                              "LEFT JOIN ation_pz h ON h.dataid = w.Hacid "
                              "WHERE a.JC_WB = 1 AND a.child = 0 AND a.deled = 0 ORDER BY a.aCode"));
    q.bind(QStringLiteral("y"), calendar.year()).bind(QStringLiteral("p"), period).exec();
    struct Row {
        // Filled by position in the append below, in this order and not in the order of the
        // query's columns. Several members share a type, so a swap would compile and put values in
        // the wrong column.
        QString acid, code, name, currency, hacid, hname, hcode;
        int wbid = 0, flat = 2;
        qint64 rate = 0;
    };
    // The accounts are read to the end first, so the account query is finished before the balances
    // are asked for one by one.
    QList<Row> accounts;
    while (q.next()) {
        // A stored adjustment rate of 0 counts as none: with tzRate 0 and Rate 71000 the row gets
        // 71000. With neither set the rate stays 0.
        const qint64 rate = q.value(7).toLongLong() != 0 ? q.value(7).toLongLong() : q.value(6).toLongLong();
        accounts.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(4).toString(), q.value(8).toString(),
                         q.value(9).toString(), q.value(10).toString(), q.value(3).toInt(), q.value(5).toInt(), rate});
    }
    // The values below are appended by position, so this list and the appends must keep the same
    // order.
    DataPacket rows({textField("IsSelect", 1), textField("AcID"), textField("aCode", 25), textField("wh_mc", 60), textField("wbName", 30),
                     intField("Flat"), decField("JzRate", Decimal::kQuantityScale), decField("wbttl", Decimal::kMoneyScale),
                     decField("bbttl", Decimal::kMoneyScale), textField("hdAcID"), textField("hdationname", 60), textField("hdacode", 25),
                     intField("Wbid")});
    Balances balances(c, calendar.year());
    for (const Row& a : accounts) {
        const Opening open = balances.open(a.acid);
        // The movement runs from period 1 and not just the chosen one; together with the opening
        // it makes the balance at the period's end.
        const Measures moved = balances.mov(a.acid, 1, period, Layers::WithUnposted);
        rows.beginRow();
        // Each row starts unticked ("F" under IsSelect).
        for (const QString& v : {QStringLiteral("F"), a.acid, a.code, a.name, a.currency})
            rows.appendText(v.toUtf8());
        rows.appendInteger(a.flat);
        rows.appendInteger(a.rate);
        // In Opening the Jf members are the debit side, as they pair with the debit movement. An
        // opening debit of 100.00 with 50.00 debited and 30.00 credited since gives 120.00; a
        // credit balance comes out negative.
        rows.appendInteger(open.wJfPr00 - open.wDfPr00 + moved.drFx - moved.crFx);
        rows.appendInteger(open.net() + moved.net());
        for (const QString& v : {a.hacid, a.hname, a.hcode})
            rows.appendText(v.toUtf8());
        rows.appendInteger(a.wbid);
    }
    // The row count has to be read before the packet is moved into the result. An empty list
    // returns -1 but still hands over the packet with its columns.
    call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(rows));
}

// The staged exchange voucher saved: its lines marked as exchange lines,
// and the voucher noted as the period's exchange voucher of the currencies
// its lines are kept in.
void createExchangeVoucher(ProcedureCall& call)
{
    Connection& c = call.connection();
    // The draft must have been staged in this session under "@ndcode". Without it nothing is
    // written, and the user is told that the draft is no longer valid and must be saved again.
    std::optional<VoucherDraft> draft = SessionDrafts::of(c).take(call.integer(u"@ndcode"));
    if (!draft) {
        call.setValue(u"@errormessage", QStringLiteral("凭证草稿已失效，请重新保存。"));
        call.setReturnValue(-2);
        return;
    }
    // 0 means not given and leaves the staged header's own value in place.
    if (const qint64 ms = call.integer(u"@nMS_zt"); ms != 0)
        draft->header.msZt = int(ms);
    // Marking and rounding come before create, so that the writer receives the lines in their
    // final form.
    for (VoucherLine& l : draft->lines)
        l.usedType = kUsedExchange;
    roundToFen(draft->lines);
    const WriteResult r = VoucherWriter(c, call.caller()).create(*draft);
    // Message and code go back on success and failure alike. The rate rows are touched only after
    // a successful save.
    call.setValue(u"@errormessage", r.message);
    call.setReturnValue(r.code);
    if (!r.ok())
        return;
    // Year and period are read back from the saved header, so the mark lands on the period the
    // voucher was really stored in, not on one the window had in mind.
    SqlQuery v(c, QStringLiteral("SELECT Year, Period FROM Pz_sd_lead WHERE dcode = :d"));
    v.bind(QStringLiteral("d"), r.dcode).exec();
    if (!v.next())
        return;
    // Only lines on accounts kept in a foreign currency name a currency. A voucher with one line
    // on a dollar account and one on a home-currency transfer account marks just the dollar's rate
    // row. It is an update only, so a currency without a rate row for that period gets no mark.
    SqlQuery(c,
             QStringLiteral("UPDATE Pz_Wbrate SET if_jcdj = :d WHERE Year = :y AND Period = :p AND Wbid IN "
                            "(SELECT a.JC_WBid FROM Pz_sd l JOIN ation_pz a ON a.dataid = l.acid WHERE l.dcode = :d2 AND a.JC_WB = 1)"))
        .bind(QStringLiteral("d"), r.dcode)
        .bind(QStringLiteral("y"), v.value(0))
        .bind(QStringLiteral("p"), v.value(1))
        .bind(QStringLiteral("d2"), r.dcode)
        .exec();
}

// ---- profit and loss carry-forward ------------------------------------------

// The five auxiliary flags of an account as the window reads them:
// department, partner (supplier), employee, customer, project.
const char* kFlagColumns = "a.JC_BM, a.JC_DW, a.JC_ZY, a.JC_KH, a.JC_Mtion, COALESCE(m.wh_mc, '')";

// Reads five columns in a row starting at "first", in the order of kFlagColumns. An account kept
// by department and customer gives "10010"; a value other than 0 counts as 1. A query using this
// must keep the five columns together and in that order.
QString flagText(const SqlQuery& q, int first)
{
    QString flags;
    for (int i = 0; i < 5; ++i)
        flags += q.value(first + i).toInt() != 0 ? u'1' : u'0';
    return flags;
}

// "@SX_ID" 5 (income) or 6 (expense): the leaves of that class.
void profitAndLossAccounts(ProcedureCall& call)
{
    Connection& c = call.connection();
    const int klass = int(requiredInteger(call, u"@SX_ID"));
    // Another class ends with -1 and no result packet, whereas a valid class without accounts
    // returns -1 with an empty one.
    if (klass != kIncome && klass != kExpense) {
        call.setReturnValue(-1);
        return;
    }
    // kFlagColumns expands to six columns, so the flags are read from 5 to 9 and the project class
    // name from 10; a column added before them shifts these positions. The class is bound twice
    // because the join and the leaf condition use separate names.
    SqlQuery q(c,
               QStringLiteral("SELECT a.Rec, a.dataid, COALESCE(t.MutexGroup, 0), a.wh_mc, a.aCode, %1 FROM ation_pz a "
                              "LEFT JOIN Mtion m ON m.dataid = a.Checkmcid LEFT JOIN Pz_SetAtypeType t ON t.sx_ID = :k "
                              "WHERE %2 ORDER BY a.aCode")
                   .arg(QLatin1StringView(kFlagColumns), leavesOfClass(QStringLiteral(":k2"))));
    q.bind(QStringLiteral("k"), klass).bind(QStringLiteral("k2"), klass).exec();
    DataPacket rows({intField("Rec"), textField("AcID"), intField("MutexGroup"), intField("sx_id"), textField("ationname", 60),
                     textField("aCode", 25), textField("fzhs", 5), textField("JC_MtionName", 66)});
    while (q.next()) {
        rows.beginRow();
        rows.appendInteger(q.value(0).toLongLong());
        rows.appendText(q.value(1).toString().toUtf8());
        rows.appendInteger(q.value(2).toLongLong());
        // The class comes from the argument and not from the query, so the rows show it even when
        // Pz_SetAtypeType has no row for it; the mutex group is then 0.
        rows.appendInteger(klass);
        rows.appendText(q.value(3).toString().toUtf8());
        rows.appendText(q.value(4).toString().toUtf8());
        rows.appendText(flagText(q, 5).toUtf8());
        rows.appendText(q.value(10).toString().toUtf8());
    }
    call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(rows));
}

// The saved pairs with the profit account's record, names and flags.
void savedPairs(ProcedureCall& call)
{
    // Left joins again: a pair whose P&L or profit account no longer exists is still listed, with
    // record 0 and, for the profit account, empty names and flags "00000". The window can so show
    // it and have it changed.
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT COALESCE(s.Rec, 0), j.ConID, j.SYAcID, j.NRAcID, COALESCE(a.Rec, 0), COALESCE(a.wh_mc, ''), "
                              "COALESCE(a.aCode, ''), COALESCE(a.JC_BM, 0), COALESCE(a.JC_DW, 0), COALESCE(a.JC_ZY, 0), "
                              "COALESCE(a.JC_KH, 0), COALESCE(a.JC_Mtion, 0), COALESCE(m.wh_mc, ''), j.ifselect, j.SX_id "
                              "FROM pz_Jzsy j LEFT JOIN ation_pz s ON s.dataid = j.SYAcID LEFT JOIN ation_pz a ON a.dataid = j.NRAcID "
                              "LEFT JOIN Mtion m ON m.dataid = a.Checkmcid ORDER BY j.ConID"));
    q.exec();
    DataPacket rows({intField("syrec"), intField("ConID"), textField("SYAcID"), textField("NRAcID"), intField("nrRec"),
                     textField("NRName", 60), textField("NRaCode", 25), textField("nfzhs", 5), textField("nJC_MtionName", 66),
                     intField("ifselect"), intField("SX_id")});
    while (q.next()) {
        rows.beginRow();
        rows.appendInteger(q.value(0).toLongLong());
        rows.appendInteger(q.value(1).toLongLong());
        for (int i : {2, 3})
            rows.appendText(q.value(i).toString().toUtf8());
        rows.appendInteger(q.value(4).toLongLong());
        for (int i : {5, 6})
            rows.appendText(q.value(i).toString().toUtf8());
        // The profit account's flags sit in columns 7 to 11, its project class name in 12.
        rows.appendText(flagText(q, 7).toUtf8());
        rows.appendText(q.value(12).toString().toUtf8());
        rows.appendInteger(q.value(13).toLongLong());
        rows.appendInteger(q.value(14).toLongLong());
    }
    // Having no saved pairs is a normal state here and returns 0, unlike the account lists, which
    // return -1 when empty.
    call.setReturnValue(0);
    call.setResult(std::move(rows));
}

bool isLeafOfClass(Connection& c, const QString& acid, const QString& classes)
{
    // The account is bound, the classes become part of the SQL text; the callers pass fixed lists
    // only. An empty or unknown id finds no row and gives false.
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM ation_pz a WHERE a.dataid = :a AND %1").arg(leavesOfClass(classes)));
    q.bind(QStringLiteral("a"), acid).exec();
    return q.next();
}

// One pair saved: "@ConID" 0 adds it (or changes the pair of the P&L
// account when it has one), else changes that row. -1 for a P&L account
// that is no leaf of class 5 or 6 or a profit account that is no leaf of
// class 9; the result is the row's id.
void savePair(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString sy = call.text(u"@SYAcID").trimmed();
    const QString nr = call.text(u"@NRAcID").trimmed();
    // Both accounts are checked before anything is written, so a refused pair leaves the table as
    // it was.
    if (!isLeafOfClass(c, sy, QStringLiteral("5, 6")) || !isLeafOfClass(c, nr, QString::number(kProfit))) {
        call.setReturnValue(-1);
        return;
    }
    qint64 conId = call.integer(u"@ConID");
    // If pair 7 already belongs to this P&L account, saving it with "@ConID" 0 turns into an
    // update of 7, so a repeated save does not carry the account twice. With several rows the
    // lowest id is taken.
    if (conId == 0) {
        SqlQuery own(c, QStringLiteral("SELECT ConID FROM pz_Jzsy WHERE SYAcID = :s ORDER BY ConID LIMIT 1"));
        own.bind(QStringLiteral("s"), sy).exec();
        conId = own.next() ? own.value(0).toLongLong() : 0;
    }
    const QVariant selected = call.value(u"@ifselect");
    // The tick may arrive as text or as a number. Of texts only "T" (either case, blanks around it
    // ignored) and "1" tick the pair, so "true" does not; of other types each value but 0 does.
    const int ticked = selected.typeId() == QMetaType::QString
        ? (selected.toString().trimmed().toUpper() == u"T" || selected.toString().trimmed() == u"1" ? 1 : 0)
        : (selected.toInt() != 0 ? 1 : 0);
    // Stored as sent. carryForward does not read this column: it finds the class of an account
    // through leavesOfClass.
    const int klass = int(call.integer(u"@SX_id"));
    if (conId == 0) {
        SqlQuery(c, QStringLiteral("INSERT INTO pz_Jzsy (SYAcID, NRAcID, ifselect, SX_id) VALUES (:s, :n, :t, :k)"))
            .bind(QStringLiteral("s"), sy)
            .bind(QStringLiteral("n"), nr)
            .bind(QStringLiteral("t"), ticked)
            .bind(QStringLiteral("k"), klass)
            .exec();
        // The lookup above found no pair for this account, so the highest id under it is that of
        // the row just added.
        SqlQuery id(c, QStringLiteral("SELECT MAX(ConID) FROM pz_Jzsy WHERE SYAcID = :s"));
        id.bind(QStringLiteral("s"), sy).exec();
        call.setReturnValue(id.next() ? id.value(0).toInt() : 0);
        return;
    }
    SqlQuery update(c, QStringLiteral("UPDATE pz_Jzsy SET SYAcID = :s, NRAcID = :n, ifselect = :t, SX_id = :k WHERE ConID = :c"));
    update.bind(QStringLiteral("s"), sy)
        .bind(QStringLiteral("n"), nr)
        .bind(QStringLiteral("t"), ticked)
        .bind(QStringLiteral("k"), klass)
        .bind(QStringLiteral("c"), conId)
        .exec();
    // An id that matches no row changes nothing and returns -1.
    call.setReturnValue(update.rowsAffected() > 0 ? int(conId) : -1);
}

// One ticked pair: the P&L account to empty and the profit account that takes its balance.
struct CarryAccount {
    QString acid, profit;
};

// "@lAccount" 1 carries the saved vouchers' balances too, -1 the posted
// ones only. One voucher dated the period's last day: per ticked P&L
// account and auxiliary combination a line that brings its balance to
// zero, per profit account (its own auxiliary kinds) one line with the
// opposite sum. -165 books not opened; -123 (posted only) a saved voucher of
// the period on a P&L account not posted yet; -124 nothing left to carry
// while the period holds a carry-forward voucher; -102 nothing to carry.
void carryForward(ProcedureCall& call)
{
    Connection& c = call.connection();
    // There is no period argument: year and period are the ones the books stand in.
    const BookState books = BookState::load(c);
    // The message is an in-out parameter; clearing it keeps the caller's old text from coming back
    // with a result that has none.
    call.setValue(u"@ErrORMessage", QString());
    if (!books.opened) {
        call.setReturnValue(-165);
        return;
    }
    // Each value other than 1 means posted only, not just -1.
    const bool postedOnly = call.integer(u"@lAccount") != 1;
    const int period = books.period;
    if (postedOnly) {
        // This looks at all income and expense leaves, ticked or not. Carry-forward vouchers are
        // not left out, so one that is saved but not yet posted stops a second posted-only run
        // here, before the same balances could be carried again.
        SqlQuery unposted(c,
                          QStringLiteral("SELECT 1 FROM Pz_sd_lead h WHERE h.Draft = 2 AND h.Year = :y AND h.Period = :p "
                                         "AND h.accte = '' AND h.Qxren_no = '' AND EXISTS (SELECT 1 FROM Pz_sd l "
                                         "JOIN ation_pz a ON a.dataid = l.acid WHERE l.dcode = h.dcode AND %1) LIMIT 1")
                              .arg(leavesOfClass(QStringLiteral("5, 6"))));
        unposted.bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), period).exec();
        if (unposted.next()) {
            call.setReturnValue(-123);
            return;
        }
    }
    QList<CarryAccount> pairs;
    // The accounts are checked again because they may have changed since the pair was saved: a P&L
    // account that has gained accounts below it or lost its class, or a deleted profit account,
    // drops out. The order by code becomes the order of the voucher's lines.
    SqlQuery ticked(c,
                    QStringLiteral("SELECT j.SYAcID, j.NRAcID FROM pz_Jzsy j JOIN ation_pz a ON a.dataid = j.SYAcID "
                                   "JOIN ation_pz n ON n.dataid = j.NRAcID WHERE j.ifselect = 1 AND n.deled = 0 AND %1 ORDER BY a.aCode")
                        .arg(leavesOfClass(QStringLiteral("5, 6"))));
    ticked.exec();
    while (ticked.next())
        pairs.append({ticked.value(0).toString(), ticked.value(1).toString()});

    // The same choice of layers is made again as an enum for accounts without auxiliary kinds;
    // both must agree, or the two sorts of account would be carried on different bases.
    const QString layers = postedOnly ? QStringLiteral("('P')") : QStringLiteral("('P', 'U')");
    AuxFlagCache flags(c);
    Balances balances(c, books.year);
    const QString summary = QStringLiteral("结转损益");
    QList<VoucherLine> lines;
    // The key is profit account plus auxiliary combination, so several P&L accounts that go to one
    // profit account share one line. The value is their signed sum, debit positive.
    std::map<std::pair<QString, AuxKey>, qint64> toProfit; // the profit lines: net of the lines that carry to them
    // The map sorts by key; this list keeps the order in which the profit lines first came up.
    QList<std::pair<QString, AuxKey>> profitOrder;
    // Each line in fen; the profit line takes the sum of the rounded lines,
    // so the voucher balances without a rounding line of its own. What that
    // leaves of a balance with four places (at most half a fen) is carried.
    auto carry = [&](const QString& acid, const QString& profit, const AuxKey& key, qint64 balance) {
        // Also keeps lines without an amount out of the voucher: 0.0030 makes no line, while
        // 100.0030 makes one of 100.00 and leaves 0.0030 on the account.
        if (!beyondHalfFen(balance))
            return;
        // A positive balance is a debit one and is cleared by a credit, a negative one by a debit:
        // an expense of 500.00 is credited 500.00, an income of -800.00 is debited 800.00. The
        // amount written is therefore never negative.
        const qint64 net = roundedToFen(balance);
        VoucherLine l;
        l.acid = acid;
        l.proctid = key.proctid;
        l.dcid = key.dcid;
        l.zcid = key.zcid;
        l.mcid = key.mcid;
        (net > 0 ? l.cr : l.dr) = net > 0 ? net : -net;
        l.notes = summary;
        l.usedType = kUsedCarryForward;
        lines.append(l);
        // The key is cut down to the kinds the profit account itself keeps. Two departments stay
        // two profit lines if it is kept by department, and fall into one if not.
        const AuxKey profitKey = flags.of(profit).keyOf(key.proctid, key.dcid, key.zcid, key.mcid);
        const auto k = std::make_pair(profit, profitKey);
        // This test must come before the sum below, since indexing the map creates the entry.
        if (!toProfit.contains(k))
            profitOrder.append(k);
        toProfit[k] += net;
    };
    for (const CarryAccount& p : pairs) {
        if (!flags.of(p.acid).any()) {
            // Without auxiliary kinds the whole balance at the period's end goes in one line with
            // an empty key.
            carry(p.acid, p.profit, {}, balances.balEnd(p.acid, period, postedOnly ? Layers::Posted : Layers::WithUnposted));
            continue;
        }
        // All periods up to this one are summed, so a remainder from an earlier period is carried
        // too, not just this period's movement.
        SqlQuery aux(c,
                     QStringLiteral("SELECT proctid, dcid, zcid, McID, SUM(DrAmt) - SUM(CrAmt) FROM Pz_AuxBal WHERE Year = :y "
                                    "AND acid = :a AND Period <= :p AND Layer IN %1 GROUP BY proctid, dcid, zcid, McID "
                                    "ORDER BY proctid, dcid, zcid, McID")
                         .arg(layers));
        aux.bind(QStringLiteral("y"), books.year).bind(QStringLiteral("a"), p.acid).bind(QStringLiteral("p"), period).exec();
        // The combinations are collected first, so this query is read to its end before carry
        // looks up the profit account's flags.
        QList<std::pair<AuxKey, qint64>> parts;
        while (aux.next())
            parts.append({{aux.value(0).toString(), aux.value(1).toString(), aux.value(2).toString(), aux.value(3).toString()},
                          aux.value(4).toLongLong()});
        for (const auto& [key, net] : parts)
            carry(p.acid, p.profit, key, net);
    }
    for (const auto& k : profitOrder) {
        // The profit line repeats the side of the net balance. Income -800.00 and expense 500.00
        // give -300.00, a credit of 300.00, so the voucher has 800.00 debit against 500.00 +
        // 300.00 credit. If the sum is 0, the P&L lines already balance among themselves and no
        // profit line is needed.
        const qint64 net = toProfit[k];
        if (net == 0)
            continue;
        VoucherLine l;
        l.acid = k.first;
        l.proctid = k.second.proctid;
        l.dcid = k.second.dcid;
        l.zcid = k.second.zcid;
        l.mcid = k.second.mcid;
        (net > 0 ? l.dr : l.cr) = net > 0 ? net : -net;
        l.notes = summary;
        l.usedType = kUsedCarryForward;
        lines.append(l);
    }
    if (lines.isEmpty()) {
        // This only picks the return code. With the saved vouchers counted, a repeated run finds
        // the balances already at zero and ends here with -124.
        SqlQuery done(c,
                      QStringLiteral("SELECT 1 FROM Pz_sd_lead WHERE Draft = 2 AND Year = :y AND Period = :p AND UsedType = 2 "
                                     "AND Qxren_no = '' LIMIT 1"));
        done.bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), period).exec();
        call.setReturnValue(done.next() ? -124 : -102);
        return;
    }
    // Set in one pass at the end, so that P&L lines and profit lines both get it.
    for (VoucherLine& l : lines)
        l.ifKH = partnerKind(c, l.dcid);
    const Calendar calendar = Calendar::load(c);
    // The calendar may hold no such period; the pointer is then null and the voucher goes to the
    // writer with an empty date.
    const PeriodRange* range = calendar.period(period);
    VoucherDraft draft;
    draft.id = nextVoucherId(c);
    draft.header.date = range ? dateText(range->end) : QString();
    draft.header.zy = summary;
    draft.header.tsType = systemVoucherType(c);
    draft.header.zdr = callerOperator(call, u"@OP_id");
    draft.lines = lines;
    WriteOptions options;
    options.systemVoucher = true;
    const WriteResult r = VoucherWriter(c, call.caller()).create(draft, options);
    // The writer's own code is not passed on: each of its failures becomes -101, and the message
    // tells them apart.
    if (!r.ok()) {
        call.setValue(u"@ErrORMessage", r.message);
        call.setReturnValue(-101);
        return;
    }
    // Success returns the voucher's id and the refusals above are all negative; the commit rule in
    // the registration relies on that difference.
    call.setReturnValue(int(r.dcode));
}

} // namespace

void registerPeriodEnd(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_HQ_HDSJList"),
                      .params = {text("@szPeriod", 10)},
                      .body = exchangeList,
                      .description = QStringLiteral("the foreign-currency accounts' balances, the period's rate and the transfer account"),
                      .readOnly = true,
                      .functionRight = kExchangeRight});
    // Sets the account that exchangeList returns as the currency's transfer account, in hdAcID.
    c.statements.add({.name = QStringLiteral("PE_SetCurrencyHacid"),
                      .sql = QStringLiteral("UPDATE Pz_Wb SET Hacid = :acid WHERE Wbid = :wbid"),
                      .description = QStringLiteral("sets the exchange gain and loss account of a currency"),
                      .readOnly = false,
                      .functionRight = kExchangeRight});
    c.statements.add({.name = QStringLiteral("PE_UnpostedLines"),
                      .sql = QStringLiteral("SELECT COUNT(*) AS num FROM Pz_sd_lead h JOIN Pz_sd l ON l.dcode = h.dcode WHERE h.Draft = 2 "
                                            "AND h.Period = :period AND h.accte = '' AND h.Qxren_no = ''"),
                      .description = QStringLiteral("the lines of the period's saved vouchers not posted (the exchange window's check)"),
                      .readOnly = true,
                      .functionRight = kExchangeRight});
    // The handler reports a lost draft or a refused save below 0, and the commit rule keeps a
    // transaction only from 0 up. A new failure code must therefore be negative.
    c.procedures.add({.name = QStringLiteral("Pz_Createbilltwo;1"),
                      .params = {integer("@ndcode"), integer("@nMS_zt"), integer("@nOrigindcode"), text("@errormessage", 255, InOut)},
                      .body = createExchangeVoucher,
                      .description = QStringLiteral("saves a staged exchange gain and loss voucher; the result is its id"),
                      .functionRight = kExchangeRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_AtypeSubList"),
                      .params = {integer("@SX_ID")},
                      .body = profitAndLossAccounts,
                      .description = QStringLiteral("the income (5) or expense (6) leaves with their auxiliary flags"),
                      .readOnly = true,
                      .functionRight = kCarryForwardRight});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_JZSYcon"),
                      .params = {},
                      .body = savedPairs,
                      .description = QStringLiteral("the saved carry-forward pairs with their profit accounts"),
                      .readOnly = true,
                      .functionRight = kCarryForwardRight});
    // The same rule holds for pairs: a row id commits, the -1 for a wrong account or an unknown id
    // does not.
    c.procedures.add({.name = QStringLiteral("Pz_UpJZSYCon"),
                      .params = {integer("@ConID"), text("@ifselect", 5), text("@SYAcID", 50), text("@NRAcID", 50), integer("@SX_id")},
                      .body = savePair,
                      .description = QStringLiteral("saves one carry-forward pair (0 adds); the result is its id"),
                      .functionRight = kCarryForwardRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    // The second condition is needed for accounts that are gone from the chart altogether, which
    // the first subquery cannot list. Only the P&L side is looked at; a deleted profit account is
    // skipped by carryForward itself.
    c.statements.add(
        {.name = QStringLiteral("PE_CleanJzsy"),
         .sql = QStringLiteral("DELETE FROM pz_Jzsy WHERE SYAcID IN (SELECT dataid FROM ation_pz WHERE child <> 0 OR deled = 1) "
                               "OR SYAcID NOT IN (SELECT dataid FROM ation_pz)"),
         .description = QStringLiteral("removes the carry-forward pairs whose P&L account is no leaf or is deleted"),
         .readOnly = false,
         .functionRight = kCarryForwardRight});
    // Builds the flag string in SQL in the same order as flagText, so the window can read it just
    // like the flags from the lists. The two must be changed together.
    c.statements.add(
        {.name = QStringLiteral("PE_CarryAccount"),
         .sql = QStringLiteral("SELECT a.Rec, a.wh_mc, a.aCode, CAST(a.JC_BM AS VARCHAR(1)) || CAST(a.JC_DW AS VARCHAR(1)) || "
                               "CAST(a.JC_ZY AS VARCHAR(1)) || CAST(a.JC_KH AS VARCHAR(1)) || CAST(a.JC_Mtion AS VARCHAR(1)) AS fzhs, "
                               "COALESCE(m.wh_mc, '') AS JC_MtionName FROM ation_pz a LEFT JOIN Mtion m ON m.dataid = a.Checkmcid "
                               "WHERE a.dataid = :acid"),
         .description = QStringLiteral("one account's record, names, auxiliary flags and project class (the carry-forward's pairs)"),
         .readOnly = true,
         .functionRight = kCarryForwardRight});
    c.procedures.add(
        {.name = QStringLiteral("Pz_JZSYAtype01"),
         .params = {integer("@lAccount"), text("@OP_id", 25), text("@ErrORMessage", 255, InOut)},
         .body = carryForward,
         .description = QStringLiteral("carries the ticked income and expense balances of the period to profit; its voucher id"),
         .functionRight = kCarryForwardRight,
         .commitRule = CommitRule::returnAtLeast(0)});
}

} // namespace ledra::db
