// The asset vouchers ("G_New_dj", "G_XG_dj"), the monthly depreciation run
// ("G_insert_zjb" stages the assets of a run in the session, "G_New_dj" 'Z'
// writes the run's rows, the card values and its voucher in one
// transaction) and its reversal ("G_FJTZJ").
#include "common/assets/Depreciation.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/LedgerSettings.h"
#include "db/procedures/assets/AssetRecords.h"
#include "db/procedures/assets/AssetVouchers.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QDate>
#include <QtCore/QHash>

namespace ledra::db {
namespace {

using namespace assets;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int Q = Decimal::kQuantityScale;

// Refusals of "G_New_dj" (the windows' messages).
constexpr int kFailed = -1, kModeWithoutAccount = -200;
constexpr int kRunDone = -2, kRunEmpty = -3, kRunBooksClosed = -11, kRunBeforePeriod = -12, kRunOutsideYear = -13, kRunAccountGone = -134;

Decimal zero()
{
    return Decimal(0, M);
}

// A money input rounded to the cent, as the windows round it.
Decimal cents(const ProcedureCall& call, QStringView name)
{
    return call.decimal(name).value_or(zero()).rescaled(2).rescaled(M);
}

void fail(ProcedureCall& call, int code, const QString& message = {})
{
    call.setValue(u"@ErrorMessage", message);
    call.setReturnValue(code);
}

// The department on the lines whose account keeps departments.
void placeDepartment(Connection& c, QList<QueueLine>& lines, const QString& proctid)
{
    if (proctid.isEmpty())
        return;
    QStringList acids;
    for (const QueueLine& l : lines)
        acids.append(l.acid);
    const QHash<QString, ledger::AccountFacts> facts = ledger::LedgerSettings::of(c).accounts(acids);
    for (QueueLine& l : lines)
        if (facts.value(l.acid).dept && l.proctid.isEmpty())
            l.proctid = proctid;
}

QueueLine debit(const QString& acid, const Decimal& amount)
{
    return {acid, {}, {}, {}, amount, zero()};
}
QueueLine credit(const QString& acid, const Decimal& amount)
{
    return {acid, {}, {}, {}, zero(), amount};
}

// The account an add/decrease mode brings; none when the mode is unknown.
std::optional<QString> modeAccount(Connection& c, qint64 mode)
{
    BoundQuery q(c, QStringLiteral("SELECT acid FROM D_Base WHERE trans_BH = :id AND mode = 2"));
    q.bind(QStringLiteral("id"), mode).exec();
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

// The lines of an event of kind A, D, C or V; the code when refused.
struct EventLines {
    int code = 0;
    QString message;
    QList<QueueLine> lines;
};

EventLines eventLines(Connection& c, QChar kind, const ProcedureCall& call, QStringView modeParam)
{
    const Decimal total = cents(call, u"@total");
    const Decimal second = cents(call, u"@lTmp");
    EventLines e;
    if (kind == u'A' || kind == u'D') {
        if (total <= zero() || second < zero() || second > total)
            return {kFailed, QStringLiteral("固定资产原值必须大于0，累计折旧不能为负数，也不能大于原值。"), {}};
        const QString initial = keyAccount(c, keys::kInitialValue);
        const QString depreciation = keyAccount(c, keys::kDepreciation);
        if (kind == u'A') {
            const std::optional<QString> from = modeAccount(c, call.integer(modeParam));
            if (!from)
                return {kFailed, QStringLiteral("固定资产增减方式不存在。"), {}};
            if (from->isEmpty())
                return {kModeWithoutAccount, {}, {}};
            e.lines = {debit(initial, total), credit(depreciation, second), credit(*from, total - second)};
        } else {
            e.lines = {debit(depreciation, second), debit(keyAccount(c, keys::kDisposal), total - second), credit(initial, total)};
        }
    } else {
        // C and V: the change of the book value, negative for a decrease.
        if (total.isZero())
            return {kFailed, QStringLiteral("变动金额为0，不需要生成凭证。"), {}};
        if (kind == u'C') {
            const std::optional<QString> from = modeAccount(c, call.integer(modeParam));
            if (!from)
                return {kFailed, QStringLiteral("固定资产增减方式不存在。"), {}};
            if (from->isEmpty())
                return {kModeWithoutAccount, {}, {}};
            e.lines = {debit(keyAccount(c, keys::kInitialValue), total), credit(*from, total)};
        } else {
            QString provision = call.text(u"@acid").trimmed();
            if (provision.isEmpty())
                provision = keyAccount(c, keys::kDevalue);
            e.lines = {debit(keyAccount(c, keys::kDevalueLoss), total), credit(provision, total)};
        }
    }
    // Lines of nothing (no accumulated depreciation) stay out of the voucher.
    QList<QueueLine> kept;
    for (const QueueLine& l : e.lines)
        if (!(l.dr.isZero() && l.cr.isZero()))
            kept.append(l);
    e.lines = kept;
    placeDepartment(c, e.lines, call.text(u"@Proctid").trimmed());
    return e;
}

QString eventSummary(QChar kind, const QString& text)
{
    const QString what = kind == u'A' ? QStringLiteral("固定资产增加")
        : kind == u'D'                ? QStringLiteral("固定资产减少")
        : kind == u'C'                ? QStringLiteral("固定资产变更")
                                      : QStringLiteral("固定资产减值准备");
    return text.isEmpty() ? what : QStringLiteral("%1：%2").arg(what, text.left(100));
}

// ---- the depreciation run ------------------------------------------------------

// One asset of a run as "G_insert_zjb" staged it, with the amount the server
// computed.
struct RunRow {
    qint64 asset = 0;
    Decimal amount;
    int months = 0;
};
// The runs a session has staged, by run number; a run goes with its voucher
// (or its refusal), and a session that ends leaves nothing.
struct StagedRuns {
    static constexpr int kMaxRows = 100000;
    QHash<qint64, QList<RunRow>> runs;
    int rows() const
    {
        int n = 0;
        for (const QList<RunRow>& r : runs)
            n += int(r.size());
        return n;
    }
};

StagedRuns& stagedRuns(Connection& c)
{
    return c.sessionState<StagedRuns>("assets.runs");
}

struct CardValues {
    qint64 asset = 0;
    QString method, depacid, proctid, dcid, zcid;
    qint64 department = 0;
    int doDepreciate = 0;
    Decimal initial, accumulated, net, salvageRate, salvage, impairment;
    int life = 0, used = 0;
    bool opening = false;
    int year = 0, period = 0;
    // An asset starts depreciating the period after the one it came in,
    // and an asset of an earlier year in any period.
    bool onBooksBefore(int currentYear, int current) const
    {
        return opening || year < currentYear || (year == currentYear && period < current);
    }
};

std::optional<CardValues> activeCard(Connection& c, qint64 asset)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT Degtion, Depacid, ProctID, dcid, zcid, DepartmentID, doGDBM, O_total, LS_dep, WL_val, PV_rate, "
                                "Pvalue, LES_GD, P_mon, A_mon, isStart, Period, Year FROM D_Gdmx WHERE dcode = :a AND Deled = 0"));
    q.bind(QStringLiteral("a"), asset).exec();
    if (!q.next())
        return std::nullopt;
    CardValues v;
    v.asset = asset;
    v.method = q.text(0);
    v.depacid = q.text(1).trimmed();
    v.proctid = q.text(2).trimmed();
    v.dcid = q.text(3).trimmed();
    v.zcid = q.text(4).trimmed();
    v.department = q.integer(5);
    v.doDepreciate = int(q.integer(6));
    v.initial = Decimal(q.integer(7), M);
    v.accumulated = Decimal(q.integer(8), M);
    v.net = Decimal(q.integer(9), M);
    v.salvageRate = Decimal(q.integer(10), M);
    v.salvage = Decimal(q.integer(11), M);
    v.impairment = Decimal(q.integer(12), M);
    v.life = int(q.integer(13));
    v.used = int(q.integer(14));
    v.opening = q.integer(15) == 0;
    v.period = int(q.integer(16));
    v.year = int(q.integer(17));
    return v;
}

bool depreciatedIn(Connection& c, qint64 asset, int year, int period)
{
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM D_detail WHERE F_Code = :a AND Year = :y AND Period = :p"));
    q.bind(QStringLiteral("a"), asset).bind(QStringLiteral("y"), year).bind(QStringLiteral("p"), period).exec();
    return q.next();
}

Decimal workloadOf(Connection& c, qint64 asset, int year, int period)
{
    BoundQuery q(c, QStringLiteral("SELECT Qty FROM D_GZL WHERE F_Code = :a AND Year = :y AND Period = :p"));
    q.bind(QStringLiteral("a"), asset).bind(QStringLiteral("y"), year).bind(QStringLiteral("p"), period).exec();
    return q.next() ? Decimal(q.integer(0), Q) : Decimal(0, Q);
}

// The period's amount of an asset as the run books it (the shared rule).
Decimal periodAmount(const CardValues& v, const Decimal& workload)
{
    ledra::assets::DepreciationInputs in;
    in.initialValue = v.initial;
    in.accumulated = v.accumulated;
    in.netValue = v.net;
    in.salvageRate = v.salvageRate;
    in.salvageValue = v.salvage;
    in.life = Decimal::fromInt(v.life);
    in.used = Decimal::fromInt(v.used);
    in.periodWorkload = workload;
    const Decimal amount = ledra::assets::periodDepreciation(v.method, in, v.impairment);
    return amount.rescaled(M);
}

// "G_insert_zjb": stages an asset for the run "@nOrder" of the current
// period. The amount is the server's (for the workload method from the
// workload entered for the period); "@fMDep" and "@lDepA_mon" are the
// window's own figures and are not trusted. 0 staged; -1 refused.
void stageDepreciation(ProcedureCall& call)
{
    Connection& c = call.connection();
    const ledger::BookState books = ledger::BookState::load(c);
    const qint64 asset = requiredInteger(call, u"@lFixID");
    const qint64 run = call.integer(u"@nOrder");
    StagedRuns& staged = stagedRuns(c);
    const std::optional<CardValues> card = activeCard(c, asset);
    if (!books.opened || call.integer(u"@lPeriod") != books.period || !card || card->doDepreciate != 1
        || !card->onBooksBefore(books.year, books.period) || depreciatedIn(c, asset, books.year, books.period)
        || staged.rows() >= StagedRuns::kMaxRows) {
        call.setReturnValue(kFailed);
        return;
    }
    const bool byWorkload = card->method.trimmed() == ledra::assets::kWorkload;
    const Decimal workload = byWorkload ? workloadOf(c, asset, books.year, books.period) : Decimal(0, Q);
    const Decimal amount = periodAmount(*card, workload);
    if (amount <= zero()) {
        call.setReturnValue(kFailed);
        return;
    }
    // Months, or the whole units of the workload (12.7 gives 12).
    const int months = byWorkload ? int(workload.units() / 100000000) : 1;
    QList<RunRow>& rows = staged.runs[run];
    rows.removeIf([&](const RunRow& r) { return r.asset == asset; });
    rows.append({asset, amount, months});
    call.setReturnValue(0);
}

// "G_New_dj" 'Z': the staged run "@Period" (the run number) into the books
// of the current period, dated "@Date": one voucher (Dr each asset's
// depreciation account, Cr accumulated depreciation), the rows and the
// cards' accumulated depreciation, net value and months, together.
void runDepreciation(ProcedureCall& call, const QDate& date)
{
    Connection& c = call.connection();
    StagedRuns& staged = stagedRuns(c);
    const qint64 run = call.integer(u"@Period");
    const QList<RunRow> rows = staged.runs.take(run); // a run goes with its voucher or its refusal
    takeAssetRunLock(c);
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::BookState books = ledger::BookState::load(c, calendar);
    if (!books.opened)
        return fail(call, kRunBooksClosed);
    const int period = calendar.periodOf(date);
    if (period == 0)
        return fail(call, kRunOutsideYear);
    if (period != books.period)
        return fail(call, kRunBeforePeriod);
    BoundQuery done(c, QStringLiteral("SELECT 1 FROM D_detail WHERE Year = :y AND Period = :p"));
    done.bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), period).exec();
    if (done.next())
        return fail(call, kRunDone);
    if (rows.isEmpty())
        return fail(call, kRunEmpty);

    QList<QueueLine> lines;
    Decimal sum = zero();
    QStringList acids;
    QList<CardValues> cards;
    for (const RunRow& r : rows) {
        const std::optional<CardValues> card = activeCard(c, r.asset);
        if (!card || card->depacid.isEmpty() || !usableAccount(c, card->depacid))
            return fail(call, kRunAccountGone);
        cards.append(*card);
        acids.append(card->depacid);
    }
    const QHash<QString, ledger::AccountFacts> facts = ledger::LedgerSettings::of(c).accounts(acids);
    for (int i = 0; i < rows.size(); ++i) {
        const CardValues& card = cards.at(i);
        const ledger::AccountFacts f = facts.value(card.depacid);
        QueueLine l = debit(card.depacid, rows.at(i).amount);
        if (f.dept)
            l.proctid = card.proctid.isEmpty() ? departmentDataId(c, card.department) : card.proctid;
        if (f.partner || f.client)
            l.dcid = card.dcid;
        if (f.employee)
            l.zcid = card.zcid;
        lines.append(l);
        sum += rows.at(i).amount;
    }
    lines.append(credit(keyAccount(c, keys::kDepreciation), sum));
    const AssetVoucherResult v = makeAssetVoucher(c, call.caller(), u'Z', date.toString(QStringLiteral("yyyy-MM-dd")),
                                                  QStringLiteral("计提第%1期固定资产折旧").arg(period), lines);
    if (v.code < 0)
        return fail(call, kFailed, v.message);
    for (const RunRow& r : rows) {
        BoundQuery(c,
                   QStringLiteral("INSERT INTO D_detail (F_Code, Year, Period, MDep, DepA_mon, nOrder, draft, Acc_code, ZDR) "
                                  "VALUES (:a, :y, :p, :m, :n, :o, 2, :v, :z)"))
            .bind(QStringLiteral("a"), r.asset)
            .bind(QStringLiteral("y"), books.year)
            .bind(QStringLiteral("p"), period)
            .bind(QStringLiteral("m"), r.amount.unitsAt(M))
            .bind(QStringLiteral("n"), r.months)
            .bind(QStringLiteral("o"), run)
            .bind(QStringLiteral("v"), v.code)
            .bind(QStringLiteral("z"), call.caller().operatorId)
            .exec();
        BoundQuery(c, QStringLiteral("UPDATE D_Gdmx SET LS_dep = LS_dep + :m, WL_val = WL_val - :m, A_mon = A_mon + :n WHERE dcode = :a"))
            .bind(QStringLiteral("m"), r.amount.unitsAt(M))
            .bind(QStringLiteral("n"), r.months)
            .bind(QStringLiteral("a"), r.asset)
            .exec();
    }
    call.setValue(u"@ErrorMessage", QString());
    call.setReturnValue(v.code);
}

// "G_New_dj": the asset voucher of an event; its id, or -1 with the reason
// in "@ErrorMessage", -200 an addition or change whose mode has no account,
// and for the run the codes of runDepreciation.
void newAssetVoucher(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QChar kind = kindLetter(call, u"@cType");
    callerOperator(call, u"@ZDR");
    const QDate date = requiredDate(call, u"@Date");
    if (kind == u'Z')
        return runDepreciation(call, date);
    const ledger::BookState books = ledger::BookState::load(c);
    if (!books.opened)
        return fail(call, kFailed, QStringLiteral("系统还未开账，不能生成固定资产凭证。"));
    const EventLines e = eventLines(c, kind, call, u"@Addmins");
    if (e.code != 0)
        return fail(call, e.code, e.message);
    const AssetVoucherResult v = makeAssetVoucher(c, call.caller(), kind, date.toString(QStringLiteral("yyyy-MM-dd")),
                                                  eventSummary(kind, call.text(u"@szTmp").trimmed()), e.lines);
    fail(call, v.code, v.message);
}

// "G_XG_dj": the addition voucher "@dcode" made again from the card's new
// values (the card holding it takes the new id); -1 when the old voucher is
// audited or posted or is not an addition's.
void rebuildAssetVoucher(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@ZDR");
    const QDate date = requiredDate(call, u"@Date");
    const qint64 old = requiredInteger(call, u"@dcode");
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM pz_qsd_lead WHERE qdcode = :q AND MS_zt = 2 AND SrcKind = 'A'"));
    q.bind(QStringLiteral("q"), old).exec();
    if (!q.next())
        return fail(call, kFailed, QStringLiteral("固定资产增加的凭证不存在。"));
    const EventLines e = eventLines(c, u'A', call, u"@A_minus");
    if (e.code != 0)
        return fail(call, e.code, e.message);
    QString message;
    if (const int removed = removeAssetVoucher(c, call.caller(), old, &message); removed != 0)
        return fail(call, kFailed, removed == -1 ? message : QStringLiteral("凭证已经审核或记账，不能修改。"));
    const AssetVoucherResult v = makeAssetVoucher(c, call.caller(), u'A', date.toString(QStringLiteral("yyyy-MM-dd")),
                                                  eventSummary(u'A', call.text(u"@szTmp").trimmed()), e.lines);
    if (v.code > 0)
        BoundQuery(c, QStringLiteral("UPDATE D_Gdmx SET Acc_code = :n WHERE Acc_code = :o"))
            .bind(QStringLiteral("n"), v.code)
            .bind(QStringLiteral("o"), old)
            .exec();
    fail(call, v.code, v.message);
}

CallRight voucherRight(const ProcedureCall& call)
{
    switch (kindLetter(call, u"@cType").unicode()) {
    case u'A':
        return {.changes = true, .functionRight = fn::kAddition};
    case u'D':
        return {.changes = true, .functionRight = fn::kDecrease};
    case u'C':
        return {.changes = true, .functionRight = fn::kChange};
    case u'V':
        return {.changes = true, .functionRight = fn::kImpairment};
    case u'Z':
        return {.changes = true, .functionRight = fn::kDepreciation};
    default:
        throw DbError(QStringLiteral("过程 G_New_dj 不认识参数 @cType 的值 '%1'。").arg(call.text(u"@cType")));
    }
}

// "G_FJTZJ": the depreciation of the current period undone: its voucher,
// its rows and the cards' values. 0 done; -1 not depreciated (or not the
// current period); -2 its voucher is posted; -101 audited; -3 a decrease of
// the period stands; -4 a change or impairment made after the period's run
// stands (one made before it keeps its values through the reversal, and is
// deleted once the run is gone).
void reverseDepreciation(ProcedureCall& call)
{
    Connection& c = call.connection();
    takeAssetRunLock(c);
    const ledger::BookState books = ledger::BookState::load(c);
    const int period = leadingInteger(call.text(u"@szPeriod"));
    BoundQuery rows(c, QStringLiteral("SELECT F_Code, MDep, DepA_mon, Acc_code FROM D_detail WHERE Year = :y AND Period = :p"));
    rows.bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), period).exec();
    struct Row {
        qint64 asset, amount;
        int months;
    };
    QList<Row> found;
    QList<qint64> vouchers;
    while (rows.next()) {
        found.append({rows.integer(0), rows.integer(1), int(rows.integer(2))});
        if (!vouchers.contains(rows.integer(3)))
            vouchers.append(rows.integer(3));
    }
    if (period != books.period || found.isEmpty()) {
        call.setReturnValue(-1);
        return;
    }
    for (const auto& [sql, code] : {std::pair{"SELECT 1 FROM D_Delte WHERE Year = :y AND Period = :p", -3},
                                    std::pair{"SELECT 1 FROM D_BG WHERE year = :y AND period = :p AND DepDone = 1", -4}}) {
        BoundQuery q(c, QString::fromLatin1(sql));
        q.bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), period).exec();
        if (q.next()) {
            call.setReturnValue(code);
            return;
        }
    }
    for (qint64 v : vouchers) {
        const int removed = removeAssetVoucher(c, call.caller(), v);
        if (removed != 0) {
            call.setReturnValue(removed == -1 ? -5 : removed);
            return;
        }
    }
    for (const Row& r : found)
        BoundQuery(c, QStringLiteral("UPDATE D_Gdmx SET LS_dep = LS_dep - :m, WL_val = WL_val + :m, A_mon = A_mon - :n WHERE dcode = :a"))
            .bind(QStringLiteral("m"), r.amount)
            .bind(QStringLiteral("n"), r.months)
            .bind(QStringLiteral("a"), r.asset)
            .exec();
    BoundQuery(c, QStringLiteral("DELETE FROM D_detail WHERE Year = :y AND Period = :p"))
        .bind(QStringLiteral("y"), books.year)
        .bind(QStringLiteral("p"), period)
        .exec();
    call.setReturnValue(0);
}

QList<ProcParam> voucherParams(bool rebuild)
{
    QList<ProcParam> p;
    if (rebuild)
        p.append(integer("@dcode"));
    p += {text("@cType", 1),
          text("@Date", 30),
          integer("@Period"),
          text("@ZDR", 25),
          text("@acid", 50),
          param::decimal("@total", M, param::In),
          text("@szTmp", 100),
          param::decimal("@lTmp", M, param::In),
          param::decimal("@lclear_Rk", M, param::In),
          param::decimal("@lclear_Ck", M, param::In),
          text("@Proctid", 25),
          integer(rebuild ? "@A_minus" : "@Addmins"),
          text("@ErrorMessage", 255, param::InOut)};
    return p;
}

} // namespace

void registerAssetVouchers(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("G_New_dj"),
                      .params = voucherParams(false),
                      .body = newAssetVoucher,
                      .description = QStringLiteral("makes the asset voucher of an addition, decrease, change, impairment or "
                                                    "depreciation run; its id"),
                      .commitRule = CommitRule::returnAtLeast(1),
                      .rightOfCall = voucherRight});
    c.procedures.add({.name = QStringLiteral("G_XG_dj"),
                      .params = voucherParams(true),
                      .body = rebuildAssetVoucher,
                      .description = QStringLiteral("makes the addition voucher of a changed asset card again; its new id"),
                      .functionRight = fn::kAddition,
                      .commitRule = CommitRule::returnAtLeast(1)});
    c.procedures.add({.name = QStringLiteral("G_insert_zjb"),
                      .params = {integer("@szCurOP_id"), integer("@lPeriod"), integer("@IsBaseInfo"), integer("@lFixID"),
                                 param::decimal("@fMDep", Q, param::In), integer("@lAcountid"), integer("@nOrder"), integer("@lDepA_mon")},
                      .body = stageDepreciation,
                      .description = QStringLiteral("stages an asset for the depreciation run of the current period"),
                      .functionRight = fn::kDepreciation,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("G_FJTZJ"),
                      .params = {text("@szPeriod", 10)},
                      .body = reverseDepreciation,
                      .description = QStringLiteral("undoes the depreciation of the current period with its voucher"),
                      .functionRight = fn::kReversal,
                      .commitRule = CommitRule::returnIs(0)});
}

} // namespace ledra::db
