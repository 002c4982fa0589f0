// Changes and impairments of an asset (D_BG, "G_new_BG1"), their history
// ("G_XG_History") and the deletion of the current period's one
// ("G_dele_BG"), and the asset list report ("G_LB").
#include "common/assets/AssetValueRules.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/assets/AssetRecords.h"
#include "db/procedures/assets/AssetVouchers.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {
namespace {

using namespace assets;
using param::integer;
using param::text;

// Runs four stored-procedure bodies over the asset card table D_Gdmx and its change records in
// D_BG. Storing a change writes a record holding the new and the old value of each changed column,
// then updates the card. Deleting one copies the old values back and removes the record, so the
// two bodies undo each other only while both work from the same column list. Both take the current
// year and period from the book state and look for that period's depreciation row in D_detail. The
// history and the asset list only read. The function at the end registers the four bodies with
// their parameters and commit rules.
constexpr int M = Decimal::kMoneyScale;
// The two quantity parameters, @JF_Tqty and @DF_Tqty, are declared at this scale and valueOf
// converts them with it, so both places must stay on the same constant. The other decimals here
// are declared with M.
constexpr int Q = Decimal::kQuantityScale;

// The columns a change sets on the card, as (card column, parameter).
const std::pair<const char*, const char16_t*> kChanged[] = {
    {"DepartmentID", u"@DepartmentID"},
    {"StateID", u"@StateID"},
    {"O_total", u"@O_total"},
    {"LES_GD", u"@LES_GD"},
    {"PV_rate", u"@PV_rate"},
    {"Pvalue", u"@Pvalue"},
    {"Degtion", u"@Degtion"},
    {"P_mon", u"@P_mon"},
    {"Depacid", u"@Depacid"},
    {"doGDBM", u"@doGDBM"},
    {"Month_Rate", u"@Month_Rate"},
    {"Monthdep", u"@Monthdep"},
    // The auxiliary items of the depreciation account (the run's voucher lines take them).
    {"dcid", u"@dcID"},
    {"zcid", u"@zcID"},
    {"ProctID", u"@ProctID"},
    {"mcid", u"@McID"},
    {"JF_TQty", u"@JF_Tqty"},
    {"DF_TQty", u"@DF_Tqty"},
    {"Total", u"@total"},
};

// Gives the column order that the card SELECT, the D_BG insert and the restore in deleteChange
// share. For each name listed here D_BG needs a column of that name and one with the prefix Old_.
QStringList changedColumns()
{
    QStringList out;
    for (const auto& [column, param] : kChanged)
        out.append(QString::fromLatin1(column));
    // The net value has no entry in kChanged because storeChange calculates it. It must stay last:
    // storeChange reads its old value from the position that follows the kChanged columns.
    out.append(QStringLiteral("WL_val"));
    return out;
}

// Picks the conversion by the card column's name, compared with case, so "dcid" matches and "dcID"
// would not. A column added to kChanged without a branch here is treated as money. storeChange
// calls this once for the record and once for the card, which gives both the same value.
QVariant valueOf(const ProcedureCall& call, const char* column, const char16_t* param)
{
    const QString c = QString::fromLatin1(column);
    if (c == u"Degtion" || c == u"Depacid" || c == u"dcid" || c == u"zcid" || c == u"ProctID" || c == u"mcid") {
        const QString text = call.text(param).trimmed();
        return text.isNull() ? QStringLiteral("") : text; // a parameter not sent is no item, never NULL
    }
    // Quantities become integer units at scale Q, and a parameter without a value counts as 0.
    if (c == u"JF_TQty" || c == u"DF_TQty")
        return qint64(call.decimal(param).value_or(Decimal()).unitsAt(Q));
    if (c == u"DepartmentID" || c == u"StateID" || c == u"P_mon")
        return call.integer(param);
    // Any non-zero number is stored as 1, so the column holds only 0 or 1 after a change.
    if (c == u"doGDBM")
        return call.integer(param) != 0 ? 1 : 0;
    // What remains are the amounts and also the rates PV_rate and Month_Rate, which are held in
    // the same units as money.
    return moneyUnits(call, param);
}

// "G_new_BG1": a change ('C') or impairment ('D') of an asset on the books
// in the current period: the card takes the new values (its net value is
// initial value - accumulated depreciation - impairment) and D_BG keeps
// both sides. The record's id; -1 no such asset, a voucher of another kind
// or a net value below 0; -4 the depreciation account, -5 the department,
// -6 the usage state is gone. The card after the change keeps the value
// rules of a card, refused with their message.
void storeChange(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QChar kind = kindLetter(call, u"@CHG_lx");
    const qint64 asset = requiredInteger(call, u"@F_code");
    const ledger::BookState books = ledger::BookState::load(c);
    // Reads the card as it stands before the change. Positions 0 and 1 are the accumulated
    // depreciation and the months used, and the old values of changedColumns() follow from
    // position 2. A card marked as deleted is not found.
    BoundQuery card(c,
                    QStringLiteral("SELECT LS_dep, A_mon, ") + changedColumns().join(QStringLiteral(", "))
                        + QStringLiteral(" FROM D_Gdmx WHERE dcode = :a AND Deled = 0"));
    card.bind(QStringLiteral("a"), asset).exec();
    const qint64 voucher = call.integer(u"@Acc_code");
    // The voucher's SrcKind must fit the record: 'C' for a change but 'V' for an impairment,
    // although D_BG itself marks an impairment with 'D'.
    BoundQuery v(c, QStringLiteral("SELECT 1 FROM pz_qsd_lead WHERE qdcode = :q AND MS_zt = 2 AND SrcKind = :k"));
    v.bind(QStringLiteral("q"), voucher).bind(QStringLiteral("k"), kind == u'C' ? QStringLiteral("C") : QStringLiteral("V")).exec();
    // card.next() has to come first, since it also moves to the row that the later card reads use.
    // A voucher of 0 means none was given, and then the voucher query is not consulted.
    if (!card.next() || (voucher != 0 && !v.next())) {
        call.setReturnValue(-1);
        return;
    }
    const qint64 state = call.integer(u"@StateID");
    // A state of 0 means no state and skips the lookup; department 0 and an empty account below
    // are let through in the same way.
    if (state != 0 && !baseRecordExists(c, state, baseMode(u'U'))) {
        call.setReturnValue(-6);
        return;
    }
    const qint64 department = call.integer(u"@DepartmentID");
    // The department must also have child = 0, so one with another value there is refused with -5
    // just like a deleted one.
    BoundQuery d(c, QStringLiteral("SELECT 1 FROM department WHERE Rec = :r AND deled = 0 AND child = 0"));
    d.bind(QStringLiteral("r"), department).exec();
    if (department != 0 && !d.next()) {
        call.setReturnValue(-5);
        return;
    }
    const QString depacid = call.text(u"@Depacid").trimmed();
    if (!depacid.isEmpty() && !usableAccount(c, depacid)) {
        call.setReturnValue(-4);
        return;
    }
    // Accumulated depreciation comes from the card and not from the call; a change leaves LS_dep
    // as it is.
    const qint64 accumulated = card.integer(0);
    // With an initial value of 10000, accumulated depreciation of 3000 and an impairment of 500,
    // the net value is 6500. The figure is worked out in integer money units, so nothing is
    // rounded.
    const qint64 net = moneyUnits(call, u"@O_total") - accumulated - moneyUnits(call, u"@LES_GD");
    // The impairment needs its own test because a negative one raises the net value: 10000 - 3000
    // - (-500) gives 7500, which would pass the first condition.
    if (net < 0 || moneyUnits(call, u"@LES_GD") < 0) {
        call.setReturnValue(-1);
        return;
    }
    // The card after the change keeps the value rules of a card.
    const QString refusal = ledra::assets::assetValuesRefusal({.method = call.text(u"@Degtion").trimmed(),
                                                               .initialValue = moneyUnits(call, u"@O_total"),
                                                               .accumulated = accumulated,
                                                               .impairment = moneyUnits(call, u"@LES_GD"),
                                                               .salvageRate = moneyUnits(call, u"@PV_rate"),
                                                               .salvageValue = moneyUnits(call, u"@Pvalue"),
                                                               .life = call.integer(u"@P_mon"),
                                                               .used = card.integer(1)});
    // This refusal leaves by exception because it carries a text, while the checks above answer
    // with a return code. Nothing has been written to D_BG or the card at this point.
    if (!refusal.isEmpty())
        throw DbError(refusal);
    const QStringList columns = changedColumns();
    // Notes whether the asset already has a depreciation row for the current period. deleteChange
    // later needs this to tell a run made before the change from one made after it.
    BoundQuery dep(c, QStringLiteral("SELECT 1 FROM D_detail WHERE F_Code = :a AND Year = :y AND Period = :p"));
    dep.bind(QStringLiteral("a"), asset).bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), books.period).exec();
    const int depreciatedBefore = dep.next() ? 1 : 0;
    // These nine names take placeholders v0 to v8, and the bindNext calls below must follow
    // exactly this order. Adding a name here means adding its value at the same place there.
    QStringList names = {QStringLiteral("F_code"), QStringLiteral("CHG_lx"), QStringLiteral("year"),
                         QStringLiteral("period"), QStringLiteral("Date"),   QStringLiteral("Acc_code"),
                         QStringLiteral("Notes"),  QStringLiteral("ZDR"),    QStringLiteral("DepDone")};
    // Each column is followed at once by its Old_ twin, so v9 is the new DepartmentID and v10 the
    // old one. With 19 entries in kChanged plus WL_val the insert has 49 values, v0 to v48.
    for (const QString& col : columns)
        names << col << QStringLiteral("Old_") + col;
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks.append(QStringLiteral(":v%1").arg(i));
    BoundQuery insert(
        c, QStringLiteral("INSERT INTO D_BG (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    int i = 0;
    // The counter advances with each call, so a value left out or swapped would shift the
    // following ones into the wrong columns.
    const auto bindNext = [&](const QVariant& value) { insert.bind(QStringLiteral("v%1").arg(i++), value); };
    bindNext(asset);
    bindNext(kind == u'C' ? QStringLiteral("C") : QStringLiteral("D"));
    // Year and period are those of the books, which is what deleteChange compares when it looks
    // for a record of the current period.
    bindNext(books.year);
    bindNext(books.period);
    bindNext(nowText().left(10));
    bindNext(voucher);
    bindNext(call.text(u"@Notes").trimmed().left(100));
    bindNext(call.caller().operatorId);
    bindNext(depreciatedBefore);
    // Skips LS_dep and A_mon, the two leading columns of the card query.
    int column = 2;
    for (const auto& [name, param] : kChanged) {
        bindNext(valueOf(call, name, param));
        bindNext(card.value(column++));
    }
    // The new and old net value close the list. The loop has moved column from 2 to 21 by now,
    // which is the position of WL_val in the card row.
    bindNext(net);
    bindNext(card.value(column));
    insert.exec();
    // Each placeholder bears the name of its column, so the bindings below can run over the same
    // table in any order.
    QStringList sets;
    for (const auto& [name, param] : kChanged)
        sets.append(QStringLiteral("%1 = :%1").arg(QString::fromLatin1(name)));
    BoundQuery update(c, QStringLiteral("UPDATE D_Gdmx SET %1, WL_val = :WL_val WHERE dcode = :a").arg(sets.join(QStringLiteral(", "))));
    for (const auto& [name, param] : kChanged)
        update.bind(QString::fromLatin1(name), valueOf(call, name, param));
    update.bind(QStringLiteral("WL_val"), net).bind(QStringLiteral("a"), asset).exec();
    // Takes the asset's highest record number as the id of the row just inserted. deleteChange
    // relies on the same rising order of dcode when it walks from the newest record back.
    BoundQuery id(c, QStringLiteral("SELECT MAX(dcode) FROM D_BG WHERE F_code = :a"));
    id.bind(QStringLiteral("a"), asset).exec();
    call.setReturnValue(id.next() ? int(id.integer(0)) : -1);
}

// Chooses the right by the letter of the call: one for changes, another for impairments. Letters
// other than 'C' and 'D' are refused here; the two bodies have no such check, and storeChange
// would record any letter but 'C' as an impairment.
CallRight changeRight(const ProcedureCall& call)
{
    const QChar kind = kindLetter(call, u"@CHG_lx");
    if (kind != u'C' && kind != u'D')
        throw DbError(QStringLiteral("固定资产变更的类型 '%1' 不存在。").arg(call.text(u"@CHG_lx")));
    return {.changes = true, .functionRight = kind == u'C' ? fn::kChange : fn::kImpairment};
}

// "G_dele_BG": the asset's last change (or impairment) of the current
// period deleted with its voucher, the card's values put back: 0; -101 none
// in the current period; -103 a later change or impairment stands; -104 the
// period's depreciation was computed from the changed values (the run came
// after the change: reverse it first); -3 its voucher is audited
// or posted; -1 its voucher could not go (message says why).
void deleteChange(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QChar kind = kindLetter(call, u"@CHG_lx");
    const qint64 asset = requiredInteger(call, u"@f_code");
    const ledger::BookState books = ledger::BookState::load(c);
    // Newest first and without a filter on the kind, because a later record of the other kind
    // matters too.
    BoundQuery last(c,
                    QStringLiteral(
                        "SELECT dcode, CHG_lx, year, period, Acc_code, DepDone FROM D_BG WHERE F_code = :a ORDER BY dcode DESC"));
    last.bind(QStringLiteral("a"), asset).exec();
    std::optional<qint64> record, voucher;
    bool depreciatedBefore = false;
    bool laterOther = false;
    while (last.next()) {
        // Stops at the first record outside the current period, so older periods are never
        // searched or restored.
        if (last.integer(2) != books.year || last.integer(3) != books.period)
            break;
        // The newest record of the wanted kind ends the search. If record 7 is an impairment and
        // record 6 a change, both of this period, deleting the change passes 7 first, sets
        // laterOther and then stops at 6.
        if (last.text(1) == QString(kind)) {
            record = last.integer(0);
            voucher = last.integer(4);
            depreciatedBefore = last.integer(5) != 0;
            break;
        }
        laterOther = true;
    }
    // This test precedes the one on laterOther: when the period holds only records of the other
    // kind, the answer is -101 and not -103.
    if (!record) {
        call.setReturnValue(-101);
        return;
    }
    // Every record keeps the old values of the whole column list, so restoring an earlier one
    // would also wipe out what the later one put on the card.
    if (laterOther) {
        call.setReturnValue(-103);
        return;
    }
    BoundQuery dep(c, QStringLiteral("SELECT 1 FROM D_detail WHERE F_Code = :a AND Year = :y AND Period = :p"));
    dep.bind(QStringLiteral("a"), asset).bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), books.period).exec();
    // A depreciation row blocks the deletion only if the record was stored without one. Run first
    // and then change gives DepDone 1 and passes; change first and then run gives DepDone 0 and
    // ends in -104.
    if (dep.next() && !depreciatedBefore) {
        call.setReturnValue(-104);
        return;
    }
    QString message;
    // The voucher goes before the card and the record are touched, so a refusal returns with both
    // unchanged. A result of -1 is passed on, and any other non-zero result becomes -3.
    if (const int removed = removeAssetVoucher(c, call.caller(), *voucher, &message); removed != 0) {
        call.setValue(u"@ErrorMessage", message);
        call.setReturnValue(removed == -1 ? -1 : -3);
        return;
    }
    // Builds one assignment per column, each reading its Old_ value from the record. They all use
    // the same placeholder :r, so a single binding serves them.
    QStringList sets;
    for (const QString& col : changedColumns())
        sets.append(QStringLiteral("%1 = (SELECT Old_%1 FROM D_BG WHERE dcode = :r)").arg(col));
    BoundQuery(c, QStringLiteral("UPDATE D_Gdmx SET %1 WHERE dcode = :a").arg(sets.join(QStringLiteral(", "))))
        .bind(QStringLiteral("r"), *record)
        .bind(QStringLiteral("a"), asset)
        .exec();
    // Must come after the update: with the record gone, the subqueries would find no row and set
    // the card's columns to NULL.
    BoundQuery(c, QStringLiteral("DELETE FROM D_BG WHERE dcode = :r")).bind(QStringLiteral("r"), *record).exec();
    call.setReturnValue(0);
}

// "G_XG_History": the changes ('C', shown "变更") or impairments ('D',
// "减值") of an asset, oldest first, with the number of the voucher.
void changeHistory(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QChar kind = kindLetter(call, u"@szCHG_lx");
    // The left joins keep a record whose department, state, account or voucher is missing, with an
    // empty text in its place. The voucher number takes two steps, from Acc_code to pz_qsd_lead
    // and from its Fdcode to Pz_sd_lead, and stays empty if either finds nothing. Amounts and
    // terms are the record's new values, while asset number and name come from the card as it is
    // now.
    BoundQuery q(
        c,
        QStringLiteral(
            "SELECT b.dcode, b.Acc_code, CASE b.CHG_lx WHEN 'C' THEN '变更' ELSE '减值' END, g.Acode, b.year, b.period, g.wh_mc, COALESCE(d.wh_mc, ''), "
            "COALESCE(s.wh_mc, ''), b.O_total, b.PV_rate, b.Pvalue, b.Degtion, b.P_mon, COALESCE(a.wh_mc, ''), "
            "b.doGDBM, b.LES_GD, COALESCE(CAST(h.pz_no AS VARCHAR(20)), ''), b.Notes "
            "FROM D_BG b JOIN D_Gdmx g ON g.dcode = b.F_code "
            "LEFT JOIN department d ON d.Rec = b.DepartmentID AND b.DepartmentID <> 0 "
            "LEFT JOIN D_Base s ON s.trans_BH = b.StateID "
            "LEFT JOIN ation_pz a ON a.dataid = b.Depacid AND b.Depacid <> '' "
            "LEFT JOIN pz_qsd_lead e ON e.qdcode = b.Acc_code AND b.Acc_code <> 0 "
            "LEFT JOIN Pz_sd_lead h ON h.dcode = e.Fdcode AND e.Fdcode <> 0 "
            "WHERE b.F_code = :a AND b.CHG_lx = :k ORDER BY b.dcode"));
    q.bind(QStringLiteral("a"), requiredInteger(call, u"@szFixID")).bind(QStringLiteral("k"), QString(kind)).exec();
    // Fields match the SELECT by position, since several names differ from the SQL ones; the
    // voucher number, for example, arrives as Notes1. A column added to one list needs its partner
    // at the same place in the other.
    DataPacket rows = q.fetchPacket({{QStringLiteral("dcode"), FieldType::Integer},
                                     {QStringLiteral("acc_code"), FieldType::Integer},
                                     {QStringLiteral("Ctype"), FieldType::String, 10},
                                     {QStringLiteral("facode"), FieldType::String, 25},
                                     {QStringLiteral("Year"), FieldType::Integer},
                                     {QStringLiteral("Period"), FieldType::Integer},
                                     {QStringLiteral("fwh_mc"), FieldType::String, 50},
                                     {QStringLiteral("dname"), FieldType::String, 66},
                                     {QStringLiteral("StateName"), FieldType::String, 50},
                                     {QStringLiteral("o_total"), FieldType::Decimal, 0, 18, M},
                                     {QStringLiteral("PV_rate"), FieldType::Decimal, 0, 18, M},
                                     {QStringLiteral("Pvalue"), FieldType::Decimal, 0, 18, M},
                                     {QStringLiteral("Degtion"), FieldType::String, 20},
                                     {QStringLiteral("p_mon"), FieldType::Integer},
                                     {QStringLiteral("awh_mc"), FieldType::String, 60},
                                     {QStringLiteral("doGDBM"), FieldType::Integer},
                                     {QStringLiteral("LES_GD"), FieldType::Decimal, 0, 18, M},
                                     {QStringLiteral("Notes1"), FieldType::String, 20},
                                     {QStringLiteral("Notes"), FieldType::String, 100}});
    // The row count must be read before the packet is moved into the result. An empty packet is
    // still handed over along with -1.
    call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(rows));
}

// "G_LB": the asset list: the cards on the books ("@lM1" 0) or those added
// in the period "@lM1", of the department "@szDepID" and those below it
// ('' or "0" every department), with this year's depreciation and the net
// value at the start of the year. -1 when there is none.
void assetList(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 period = call.integer(u"@lM1");
    QString department = call.text(u"@szDepID").trimmed();
    // "0" is turned into the empty text, so the two later tests on the department need to know
    // only one form of "every department".
    if (department == u"0")
        department.clear();
    QString where = QStringLiteral("g.Deled = 0");
    // A condition added here brings a placeholder with it, so the binding further down repeats the
    // same test. The two must be changed together.
    if (period != 0)
        where += QStringLiteral(" AND g.isStart = 1 AND g.Period = :p");
    // A prefix match on the department's dataid: "01" finds "01" and "0102". Cards without a
    // department have no dataid to compare and drop out once this filter is set.
    if (!department.isEmpty())
        where += QStringLiteral(" AND d.dataid LIKE :dep");
    // Depreciation is summed per asset before the join, so each card gets at most one sum and no
    // duplicate rows from its monthly entries. The value for the start of the year adds that sum
    // back to the net value: 6500 now with 1200 depreciated this year shows 7700. A card without
    // depreciation this year counts 0.
    BoundQuery q(c,
                 QStringLiteral("SELECT g.dcode, g.Acode, g.wh_mc, g.GG, COALESCE(d.wh_mc, ''), COALESCE(m.wh_mc, ''), "
                                "COALESCE(s.wh_mc, ''), g.Degtion, g.Date, g.O_total, COALESCE(y.dep, 0), g.LES_GD, "
                                "g.WL_val + COALESCE(y.dep, 0), g.P_mon, g.Pvalue, g.LS_dep, g.WL_val "
                                "FROM D_Gdmx g LEFT JOIN department d ON d.Rec = g.DepartmentID AND g.DepartmentID <> 0 "
                                "LEFT JOIN D_Base m ON m.trans_BH = g.A_minus LEFT JOIN D_Base s ON s.trans_BH = g.StateID "
                                "LEFT JOIN (SELECT F_Code, SUM(MDep) AS dep FROM D_detail WHERE Year = :y GROUP BY F_Code) y "
                                "ON y.F_Code = g.dcode WHERE ")
                     + where + QStringLiteral(" ORDER BY g.Acode"));
    // This placeholder stands in the fixed part of the statement and is bound on every call,
    // unlike the two that follow.
    q.bind(QStringLiteral("y"), ledger::BookState::load(c).year);
    if (period != 0)
        q.bind(QStringLiteral("p"), period);
    if (!department.isEmpty())
        q.bind(QStringLiteral("dep"), department + u'%');
    q.exec();
    // Seventeen fields in the order of the SELECT; YearDep and YearWL_val are the two that rest on
    // the yearly sum.
    DataPacket rows = q.fetchPacket({{QStringLiteral("dcode"), FieldType::Integer},
                                     {QStringLiteral("acode"), FieldType::String, 25},
                                     {QStringLiteral("wh_mc"), FieldType::String, 50},
                                     {QStringLiteral("GG"), FieldType::String, 50},
                                     {QStringLiteral("dname"), FieldType::String, 66},
                                     {QStringLiteral("AddType"), FieldType::String, 50},
                                     {QStringLiteral("UseState"), FieldType::String, 50},
                                     {QStringLiteral("Degtion"), FieldType::String, 20},
                                     {QStringLiteral("nday"), FieldType::String, 10},
                                     {QStringLiteral("o_total"), FieldType::Decimal, 0, 18, M},
                                     {QStringLiteral("YearDep"), FieldType::Decimal, 0, 18, M},
                                     {QStringLiteral("LES_GD"), FieldType::Decimal, 0, 18, M},
                                     {QStringLiteral("YearWL_val"), FieldType::Decimal, 0, 18, M},
                                     {QStringLiteral("P_mon"), FieldType::Integer},
                                     {QStringLiteral("Pvalue"), FieldType::Decimal, 0, 18, M},
                                     {QStringLiteral("LS_dep"), FieldType::Decimal, 0, 18, M},
                                     {QStringLiteral("WL_val"), FieldType::Decimal, 0, 18, M}});
    call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(rows));
}

} // namespace

// Ties each procedure name to its body. The parameter names must agree with those the bodies and
// kChanged ask for.
void registerAssetChanges(Catalogues& c)
{
    // The body reports failure with a negative number and success with the record's id, hence a
    // commit rule of at least 0 rather than exactly 0.
    c.procedures.add({.name = QStringLiteral("G_new_BG1"),
                      .params = {integer("@szCurOP_id"),
                                 integer("@dcode"),
                                 integer("@F_code"),
                                 integer("@DepartmentID"),
                                 integer("@StateID"),
                                 param::decimal("@O_total", M, param::In),
                                 param::decimal("@PV_rate", M, param::In),
                                 param::decimal("@Pvalue", M, param::In),
                                 text("@Degtion", 20),
                                 integer("@P_mon"),
                                 text("@Depacid", 50),
                                 integer("@doGDBM"),
                                 param::decimal("@LES_GD", M, param::In),
                                 integer("@Acc_code"),
                                 text("@Notes", 100),
                                 integer("@period"),
                                 integer("@Year"),
                                 param::decimal("@Month_Rate", M, param::In),
                                 param::decimal("@Monthdep", M, param::In),
                                 param::decimal("@WL_val", M, param::In),
                                 text("@CHG_lx", 1),
                                 text("@dcID", 25),
                                 text("@zcID", 25),
                                 text("@ProctID", 25),
                                 text("@McID", 50),
                                 param::decimal("@JF_Tqty", Q, param::In),
                                 param::decimal("@DF_Tqty", Q, param::In),
                                 param::decimal("@total", M, param::In)},
                      .body = storeChange,
                      .description = QStringLiteral("records a change or an impairment of an asset and sets the card's new values"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = changeRight});
    // Here 0 is the only success. @ErrorMessage is declared in both directions because the body
    // writes the reason into it when the voucher cannot be removed.
    c.procedures.add(
        {.name = QStringLiteral("G_dele_BG"),
         .params = {integer("@f_code"), text("@CHG_lx", 1), integer("@year"), integer("@period"), text("@ErrorMessage", 255, param::InOut)},
         .body = deleteChange,
         .description = QStringLiteral("deletes the current period's change or impairment of an asset with its voucher"),
         .commitRule = CommitRule::returnIs(0),
         .rightOfCall = changeRight});
    // The two read procedures are marked read-only and have neither a commit rule nor a right
    // chosen by the call; their -1 just means that no row was found.
    c.procedures.add({.name = QStringLiteral("G_XG_History"),
                      .params = {integer("@szCurOperateID"), integer("@szCurOP_id"), integer("@szFixID"), text("@szCHG_lx", 1)},
                      .body = changeHistory,
                      .description = QStringLiteral("the changes or impairments of an asset"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("G_LB"),
                      .params = {integer("@szCurOP_id"), integer("@lM1"), integer("@lM2"), text("@szDepID", 25)},
                      .body = assetList,
                      .description = QStringLiteral("the asset list of the books or of a period's additions, by department"),
                      .readOnly = true});
}

} // namespace ledra::db
