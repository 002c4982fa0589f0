// Voucher staging and save, loading, navigation and the number calls.
// Sections: staging, save and replace, loading, navigation and numbers,
// the voucher of a source, the account rights of a voucher, registration.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/Staging.h"
#include "db/ledger/VoucherWriter.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/vouchers/VoucherLists.h"

#include <QtCore/QStringList>

#include <array>

namespace ledra::db {

// Builds the path from the account's own id: the first level takes ten characters and each further
// level five more, so every prefix of such a length is the id of an ancestor. "000010000200001"
// looks up "0000100002" and then the full id, and joins the two names. An id shorter than ten
// characters gives an empty path. The caller owns names and passes the same hash for many
// accounts, so that shared ancestors are read from the table once.
QString accountPath(Connection& c, const QString& acid, QHash<QString, QString>& names)
{
    QStringList parts;
    for (qsizetype len = 10; len <= acid.size(); len += 5) {
        const QString id = acid.left(len);
        auto it = names.find(id);
        if (it == names.end()) {
            SqlQuery q(c, QStringLiteral("SELECT Name FROM ation_pz WHERE dataid = :a"));
            q.bind(QStringLiteral("a"), id).exec();
            // An account without a row is cached as an empty name too. It is not queried again,
            // and it still takes its place in the path, which then shows an empty level.
            it = names.insert(id, q.next() ? q.value(0).toString() : QString());
        }
        parts.append(*it);
    }
    return parts.join(QStringLiteral("→"));
}

// An empty id returns 0 without a query, which matters because stageLine calls this for each
// staged line. An id that is not in the table also gives 0, so the result cannot tell "no partner"
// from "unknown partner".
int partnerKind(Connection& c, const QString& dcid)
{
    if (dcid.isEmpty())
        return 0;
    SqlQuery q(c, QStringLiteral("SELECT if_KH FROM ction WHERE dataid = :d"));
    q.bind(QStringLiteral("d"), dcid).exec();
    return q.next() ? q.value(0).toInt() : 0;
}

// Describes the custom items for reading. Items 1 to 10 are texts of 120, 11 and 12 decimals with
// 8 places, 13 and 14 integers, the rest texts of 10. stageLine and lineParams split the numbers
// the same way, so a change of one item's type has to be made in all three.
QList<FieldInfo> customItemFields()
{
    QList<FieldInfo> fields;
    for (int k = 1; k <= ledger::kCustomItems; ++k) {
        const QByteArray name = QByteArray("zdyxm") + QByteArray::number(k);
        if (k == 11 || k == 12)
            fields.append(decField(name.constData(), 8));
        else if (k == 13 || k == 14)
            fields.append(intField(name.constData()));
        else
            fields.append(textField(name.constData(), k <= 10 ? 120 : 10));
    }
    return fields;
}

namespace {

using namespace ledger;
using param::decimal;
using param::InOut;
using param::integer;
using param::text;

constexpr int kVoucherEntryRight = 3287; // 凭证录入
// Kept apart from -1, so that the caller of voucherOfSource can tell a bill that no longer exists
// from a bill that has no voucher.
constexpr int kBillGone = -6052;
constexpr int kDraftInvalid = -1;

// ---- staging ---------------------------------------------------------------

qint64 money(const ProcedureCall& call, QStringView name)
{
    // Amounts are handled as whole units of four decimals: 12.5 becomes 125000. A parameter
    // without a value counts as 0, which stageLine reads as "nothing on this side".
    const std::optional<Decimal> d = call.decimal(name);
    return d ? d->unitsAt(Decimal::kMoneyScale) : 0;
}

qint64 scale8(const ProcedureCall& call, QStringView name)
{
    // As money(), but in units of eight decimals for quantities and rates: 2.5 becomes 250000000.
    const std::optional<Decimal> d = call.decimal(name);
    return d ? d->unitsAt(Decimal::kQuantityScale) : 0;
}

// The first non-empty of the given parameters (a parameter and its alias).
QString firstText(const ProcedureCall& call, std::initializer_list<QStringView> names)
{
    // The order of the list is the precedence. A parameter holding blanks alone counts as empty
    // and lets the next one through, and the text found is returned trimmed.
    for (QStringView n : names) {
        const QString v = call.text(n).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return {};
}

// The header of a voucher being saved; the result is its draft id.
void stageHeader(ProcedureCall& call)
{
    VoucherHeader h;
    h.date = call.text(u"@Date").trimmed();
    h.msZt = int(call.integer(u"@MS_zt"));
    h.origin = call.integer(u"@Origindcode");
    h.zy = call.text(u"@ZY");
    // Without a value the voucher gets type 1, the same default voucherNumbers uses for "@cwpzid".
    h.tsType = int(call.integer(u"@TS_type", 1));
    h.pzNo = int(call.integer(u"@pz_no"));
    h.attach = int(call.integer(u"@attach"));
    h.zdr = callerOperator(call, u"@ZDR");
    // The header goes into the draft store of this connection and not into a table. The id
    // returned is what the client then passes as "@dcode" with each line, and as "@ndcode" or
    // "@nNewdcode" when it saves.
    call.setReturnValue(int(SessionDrafts::of(call.connection()).stage(call.connection(), std::move(h))));
}

// One line of a staged voucher: -1 when the draft is not this session's or
// holds the most lines a voucher may have.
void stageLine(ProcedureCall& call)
{
    VoucherLine l;
    l.acid = call.text(u"@acid").trimmed();
    l.dcid = call.text(u"@dcid").trimmed();
    l.zcid = call.text(u"@zcid").trimmed();
    l.proctid = call.text(u"@proctid").trimmed();
    l.dr = money(call, u"@JF_Ttotal");
    l.cr = money(call, u"@DF_Ttotal");
    // There is a single quantity parameter, so the amount decides the side: with a debit amount it
    // is the debit quantity, otherwise the credit quantity, also when both amounts are 0.
    // loadLines picks its Qty column by the same test, so the quantity comes back as it was
    // entered.
    const qint64 qty = scale8(call, u"@qty");
    (l.dr != 0 ? l.drQty : l.crQty) = qty;
    // The price is derived from amount and quantity, not taken from the client. An amount of
    // 2460.00 over a quantity of 200 gives 12.3, kept as 1230000000 units of eight decimals.
    // Without a quantity there is nothing to divide by, and the price keeps its initial value.
    if (qty != 0) {
        const Decimal amount(l.dr != 0 ? l.dr : l.cr, Decimal::kMoneyScale);
        l.price = amount.divide(Decimal(qty, Decimal::kQuantityScale), Decimal::kQuantityScale).units();
    }
    // The debit foreign amount travels in @DF_TForeignTotal, the credit one
    // in @JF_TForeignTotal.
    l.drFx = money(call, u"@DF_TForeignTotal");
    l.crFx = money(call, u"@JF_TForeignTotal");
    l.rate = scale8(call, u"@RateForeign");
    // "@Notes" wins over "@BZ" when both are filled; likewise "@J_djNo" over "@JBillNo" below.
    l.notes = firstText(call, {u"@Notes", u"@BZ"});
    l.memo = call.text(u"@memo").trimmed();
    l.mcid = call.text(u"@Mcid").trimmed();
    l.jcid = call.text(u"@Jcid").trimmed();
    l.jdjNo = firstText(call, {u"@J_djNo", u"@JBillNo"});
    l.jDate = call.text(u"@JDate").trimmed();
    const int used = int(call.integer(u"@usedtype"));
    // Values other than 2 and 3 are folded into 0, so the draft never carries a kind outside these
    // three.
    l.usedType = used == 2 || used == 3 ? used : 0;
    // A "t" or "T" marks the line read-only; an empty or different text becomes "F", so the field
    // holds one of two values.
    l.readOnly = call.text(u"@readonly").trimmed().toUpper() == u"T" ? QStringLiteral("T") : QStringLiteral("F");
    // Built on the first call and then shared, because this procedure runs once per line and would
    // otherwise format the same names again and again. Slot 0 holds "@zdyxm1", hence the k - 1 in
    // the loops.
    static const std::array<QString, kCustomItems> customNames = [] {
        std::array<QString, kCustomItems> names;
        for (int k = 1; k <= kCustomItems; ++k)
            names[std::size_t(k - 1)] = QStringLiteral("@zdyxm%1").arg(k);
        return names;
    }();
    // The kind of each item depends on its number alone. Items 11 and 12 are stored as units of
    // eight decimals, so 1.5 is kept as 150000000, 13 and 14 as integers and the others as trimmed
    // text.
    for (int k = 1; k <= kCustomItems; ++k) {
        const QString& name = customNames[std::size_t(k - 1)];
        if (k == 11 || k == 12)
            l.custom[k - 1] = scale8(call, name);
        else if (k == 13 || k == 14)
            l.custom[k - 1] = call.integer(name);
        else
            l.custom[k - 1] = call.text(name).trimmed();
    }
    // The partner kind is read from the catalogue by the line's own partner id and is not accepted
    // from the client. It has to be set before the line is moved into the draft below.
    l.ifKH = partnerKind(call.connection(), l.dcid);
    // "@dcode" is the draft id from stageHeader here, not the id of a saved voucher. The line is
    // moved away, so l must not be used after this call, whether or not the draft took it.
    const bool added = SessionDrafts::of(call.connection()).addLine(call.integer(u"@dcode"), std::move(l));
    call.setReturnValue(added ? 0 : kDraftInvalid);
}

// ---- save and replace ------------------------------------------------------

const char* kDraftGone = "凭证草稿已失效，请重新保存。";

// Hands the outcome to the client in two places: the text in the message parameter and the code as
// return value. The commit rule of the saving procedures looks at that return value, so a negative
// code also decides against the commit. The parameter name is passed in because the two procedures
// declare it with different capitals.
void answer(ProcedureCall& call, const WriteResult& r, QStringView messageParam)
{
    call.setValue(messageParam, r.message);
    call.setReturnValue(r.code);
}

void createVoucher(ProcedureCall& call)
{
    // The id is looked up among this connection's drafts. If none is found, the client gets -2 and
    // the request to save again, and the writer is not called.
    std::optional<VoucherDraft> draft = SessionDrafts::of(call.connection()).take(call.integer(u"@ndcode"));
    if (!draft) {
        answer(call, {-2, 0, QString::fromUtf8(kDraftGone)}, u"@errormessage");
        return;
    }
    // A status or origin given at saving replaces the one staged with the header. 0 means "not
    // given", so these parameters cannot reset a staged value to 0.
    if (const qint64 ms = call.integer(u"@nMS_zt"); ms != 0)
        draft->header.msZt = int(ms);
    if (const qint64 origin = call.integer(u"@nOrigindcode"); origin != 0)
        draft->header.origin = origin;
    // The overrides have to be in the header by now, since the writer works from the draft alone.
    // Its code and message go out unchanged.
    answer(call, VoucherWriter(call.connection(), call.caller()).create(*draft), u"@errormessage");
}

// "@nNewdcode" a staged draft: replaces the voucher "@nOlddcode" with it;
// 0: deletes the voucher (the hidden right "凭证删除").
void replaceVoucher(ProcedureCall& call)
{
    Connection& c = call.connection();
    // Required for both uses of the procedure. "@nNewdcode" is read as optional, so a call that
    // leaves it out gives 0 and takes the deleting branch.
    const qint64 old = requiredInteger(call, u"@nOlddcode");
    const qint64 draftId = call.integer(u"@nNewdcode");
    VoucherWriter writer(c, call.caller());
    if (draftId == 0) {
        // Deleting asks for this right on top of the voucher entry right the procedure is
        // registered with. The check stands before remove(), so a refusal leaves the voucher
        // untouched.
        requireFunctionRight(c, call.caller(), QStringLiteral("凭证删除"));
        answer(call, writer.remove(old), u"@ErrorMessage");
        return;
    }
    // The draft is fetched before the old voucher is touched. With an outdated draft id the call
    // ends with -2 and the old voucher stays as it was.
    std::optional<VoucherDraft> draft = SessionDrafts::of(c).take(draftId);
    if (!draft) {
        answer(call, {-2, 0, QString::fromUtf8(kDraftGone)}, u"@ErrorMessage");
        return;
    }
    answer(call, writer.replace(old, *draft), u"@ErrorMessage");
}

// ---- loading ---------------------------------------------------------------

void loadHeader(ProcedureCall& call)
{
    // The type table is joined from the left, so a header whose type has no entry is still found
    // and shows empty type names.
    SqlQuery q(call.connection(),
               QStringLiteral(
                   "SELECT h.dcode, h.billstyle, h.Draft, h.Year, h.Period, h.Date, h.TS_type, h.pz_no, h.Attach, h.ZY, h.MS_zt, "
                   "h.Origindcode, h.RED_Z, h.RED_ndx, h.ZDR, h.CHECKE, h.accte, h.skrid, h.Qxren_no, h.Hfren_no, h.JC_err, "
                   "h.XJLL_lock, h.XJLL_eid, h.XJLL_JS, h.RedSrcdcode, h.SrcKind, h.UsedType, h.HasCash, h.RowVer, "
                   "COALESCE(t.cwpz_jm, ''), COALESCE(t.cwpz_qm, '') FROM Pz_sd_lead h LEFT JOIN B_cwpz_lx t ON t.cwpzid = h.TS_type "
                   "WHERE h.dcode = :d"));
    q.bind(QStringLiteral("d"), requiredInteger(call, u"@dcode")).exec();
    // The fields are matched to the selected columns by position, so a column added to the query
    // needs its field at the same place here.
    const QList<FieldInfo> fields{intField("dcode"),       intField("billstyle"),    intField("Draft"),         intField("Year"),
                                  intField("Period"),      textField("Date", 10),    intField("TS_type"),       intField("pz_no"),
                                  intField("Attach"),      textField("ZY", 250),     intField("MS_zt"),         intField("Origindcode"),
                                  textField("RED_Z", 1),   textField("RED_ndx", 1),  textField("ZDR", 25),      textField("CHECKE", 25),
                                  textField("accte", 25),  textField("skrid", 25),   textField("Qxren_no", 25), textField("Hfren_no", 25),
                                  textField("JC_err", 25), intField("XJLL_lock"),    textField("XJLL_eid", 25), intField("XJLL_JS"),
                                  intField("RedSrcdcode"), textField("SrcKind", 1),  intField("UsedType"),      intField("HasCash"),
                                  intField("RowVer"),      textField("cwpz_jm", 10), textField("cwpz_qm", 30)};
    DataPacket rows = q.fetchPacket(fields);
    // Zero rows mean that the id is unknown, reported as -1 along with the empty packet. The count
    // is read first because the next line moves the packet away.
    call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(rows));
}

void loadLines(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString custom = customItemColumns();
    // The catalogues are joined from the left: a line without partner, department, employee or
    // other item, or with one that has no entry, must still appear, with an empty name. The
    // foreign currency comes from the line's account, and 2 is used for Flat when the account has
    // none.
    SqlQuery q(c,
               QStringLiteral("SELECT l.acid, COALESCE(a.aCode, ''), COALESCE(a.wh_mc, ''), l.Price, l.JF_TTotal, l.DF_TTotal, l.JF_TQTY, "
                              "l.DF_TQTY, CASE WHEN l.JF_TTotal <> 0 THEN l.JF_TQTY ELSE l.DF_TQTY END, COALESCE(a.QtyUnit, ''), "
                              "l.wJF_TTotal, l.wDF_TTotal, l.W_Sl, COALESCE(w.Flat, 2), l.Notes, COALESCE(p.wh_mc, ''), l.dcid, l.if_KH, "
                              "COALESCE(d.wh_mc, ''), COALESCE(e.wh_mc, ''), l.zcid, l.proctid, l.McID, COALESCE(m.wh_mc, ''), l.jcid, "
                              "COALESCE(j.wh_mc, ''), l.J_djNo, l.JDate, l.USEDTYPE, l.TYPE, l.READONLY, l.LineNo, l.dj_jlid, l.memo, "
                              "l.State, l.red_Z")
                   + custom
                   + QStringLiteral(" FROM Pz_sd l LEFT JOIN ation_pz a ON a.dataid = l.acid LEFT JOIN Pz_Wb w ON w.Wbid = a.JC_WBid "
                                    "LEFT JOIN ction p ON p.dataid = l.dcid LEFT JOIN department d ON d.dataid = l.proctid "
                                    "LEFT JOIN etion e ON e.dataid = l.zcid LEFT JOIN Mtion m ON m.dataid = l.McID "
                                    "LEFT JOIN jtion j ON j.dataid = l.jcid LEFT JOIN Pz_sdsup s ON s.dj_jlid = l.dj_jlid "
                                    "WHERE l.dcode = :d ORDER BY l.LineNo"));
    q.bind(QStringLiteral("d"), requiredInteger(call, u"@dcode")).exec();
    // Same order as the select list above, with the custom items last in both. The positions
    // matter again further down, where two columns are inserted by index.
    QList<FieldInfo> fields{textField("acid"),        textField("AaCode", 25),  textField("Awh_mc", 60),   decField("Price", 8),
                            decField("JF_TTotal", 4), decField("DF_TTotal", 4), decField("JF_TQTY", 8),    decField("DF_TQTY", 8),
                            decField("Qty", 8),       textField("QTYUNIT", 26), decField("WJF_TTotal", 4), decField("WDF_TTotal", 4),
                            decField("W_Sl", 8),      intField("Flat"),         textField("Notes", 250),   textField("Bwh_mc", 66),
                            textField("dcid", 25),    intField("if_KH"),        textField("Dwh_mc", 66),   textField("Ewh_mc", 60),
                            textField("zcid", 25),    textField("proctid", 25), textField("McID"),         textField("Mwh_mc", 66),
                            textField("jcid", 25),    textField("jwh_mc", 66),  textField("J_djNo", 30),   textField("JDate", 10),
                            intField("USEDTYPE"),     intField("TYPE"),         textField("READONLY", 1),  intField("LineNo"),
                            intField("dj_jlid"),      textField("memo", 250),   textField("State", 1),     textField("red_Z", 1)};
    fields += customItemFields();
    DataPacket rows = q.fetchPacket(fields);
    // The names of the levels, and the department name under its second name.
    QList<FieldInfo> out = fields;
    // The two positions build on each other. Once "ationname" sits at 3, behind Awh_mc, Dwh_mc has
    // moved from 18 to 19, so 20 is the place right behind it. The rows below repeat the inserts
    // in the same order; exchanging them would shift values under the wrong names.
    out.insert(3, textField("ationname", 255));
    out.insert(20, textField("DFwh_mc", 66));
    // Inside this method the packet hides the helper answer(), which therefore cannot be called
    // here.
    DataPacket answer(out);
    // One cache for the whole voucher: lines on the same account, or on accounts under a common
    // parent, cost no further queries for names already read.
    QHash<QString, QString> names;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row = rows.row(r);
        row.insert(3, accountPath(c, row.at(0).toString(), names));
        row.insert(20, row.at(19)); // Dwh_mc, after the insert above
        answer.appendRow(row);
    }
    call.setResult(std::move(answer));
    // A voucher without lines, or an unknown id, gives an empty packet and still 0. Whether the
    // voucher exists is told by loadHeader.
    call.setReturnValue(0);
}

// ---- navigation and numbers ------------------------------------------------

// "@nMode" 0 the voucher of the type with the number; 1 first, 2 the one
// before "@ndCode", 3 the one after it, 4 last: saved vouchers of the
// period in (type, number, id) order. "@nReturndcode" 0 when there is none.
void navigate(ProcedureCall& call)
{
    Connection& c = call.connection();
    const int mode = int(requiredInteger(call, u"@nMode"));
    // The year is that of the books and cannot be chosen by the client; only the period can.
    const int year = Calendar::load(c).year();
    const int period = int(call.integer(u"@nPeriod"));
    // Common to all modes, so that staging or unsaved states are not reached: Draft 2 marks a
    // saved voucher. Each mode appends its own condition and order.
    const QString base = QStringLiteral("SELECT dcode FROM Pz_sd_lead WHERE Draft = 2 AND Year = :y AND Period = :p");
    QString sql;
    // Set for the modes that move relative to a voucher. They need its position first, so their
    // query is built after the switch. From there on an empty sql means that nothing is left to
    // run.
    bool reference = false;
    switch (mode) {
    case 0:
        // Should several vouchers hold the same type and number, the lowest id is taken, so that
        // repeated calls give the same answer.
        sql = base + QStringLiteral(" AND TS_type = :t AND pz_no = :n ORDER BY dcode LIMIT 1");
        break;
    case 1:
        sql = base + QStringLiteral(" ORDER BY TS_type, pz_no, dcode LIMIT 1");
        break;
    case 4:
        // All three keys are turned round, not just the first. Otherwise "last" would land on the
        // first number of the last type.
        sql = base + QStringLiteral(" ORDER BY TS_type DESC, pz_no DESC, dcode DESC LIMIT 1");
        break;
    case 2:
    case 3:
        reference = true;
        break;
    default:
        throw DbError(QStringLiteral("过程 %1 不认识参数 @nMode 的值 %2。").arg(call.definition().name).arg(mode));
    }
    qint64 found = 0;
    if (reference) {
        // Looked up by id without year or period. The search that follows still applies those of
        // the request, so the reference gives a position in the order and not the range.
        SqlQuery ref(c, QStringLiteral("SELECT TS_type, pz_no, dcode FROM Pz_sd_lead WHERE dcode = :d AND Draft = 2"));
        ref.bind(QStringLiteral("d"), call.integer(u"@ndCode")).exec();
        // Moving forwards from an unsaved voucher leaves sql empty, so found stays 0: nothing
        // comes after it.
        if (!ref.next()) {
            // A voucher not yet saved: the move backwards reaches the last one.
            sql = mode == 2 ? base + QStringLiteral(" ORDER BY TS_type DESC, pz_no DESC, dcode DESC LIMIT 1") : QString();
        } else {
            const QVariant type = ref.value(0), number = ref.value(1), dcode = ref.value(2);
            // Compares the triple (type, number, id) as one key. Going forwards from type 1,
            // number 5, id 70, it accepts a higher type, type 1 with a number above 5, or type 1,
            // number 5 with an id above 70. Number 5 with id 80 qualifies, number 4 with id 90
            // does not. The id as last key lets the move pass through vouchers with equal numbers
            // without skipping one.
            const QString tuple = QStringLiteral("(TS_type %1 :t OR (TS_type = :t2 AND (pz_no %1 :n OR (pz_no = :n2 AND dcode %1 :d))))");
            // Comparison and sort direction belong together. For "<" the order is descending, so
            // LIMIT 1 gives the nearest smaller key; ascending it would give the first voucher of
            // the period.
            sql = base + QStringLiteral(" AND ") + tuple.arg(mode == 2 ? QStringLiteral("<") : QStringLiteral(">"))
                + (mode == 2 ? QStringLiteral(" ORDER BY TS_type DESC, pz_no DESC, dcode DESC LIMIT 1")
                             : QStringLiteral(" ORDER BY TS_type, pz_no, dcode LIMIT 1"));
            SqlQuery q(c, sql);
            // Type and number occur twice in the condition and are bound under two names each.
            q.bind(QStringLiteral("y"), year)
                .bind(QStringLiteral("p"), period)
                .bind(QStringLiteral("t"), type)
                .bind(QStringLiteral("t2"), type)
                .bind(QStringLiteral("n"), number)
                .bind(QStringLiteral("n2"), number)
                .bind(QStringLiteral("d"), dcode)
                .exec();
            found = q.next() ? q.value(0).toLongLong() : 0;
            // The query has already run. Clearing the text keeps the general branch below from
            // running it again without its extra values.
            sql.clear();
        }
    }
    // Reached with a query by modes 0, 1 and 4, and by mode 2 when the reference is not a saved
    // voucher.
    if (!sql.isEmpty()) {
        SqlQuery q(c, sql);
        q.bind(QStringLiteral("y"), year).bind(QStringLiteral("p"), period);
        // Only the query of mode 0 contains :t and :n, so they are bound for that mode alone.
        if (mode == 0)
            q.bind(QStringLiteral("t"), call.integer(u"@nTS_Type")).bind(QStringLiteral("n"), call.integer(u"@nVchNo"));
        q.exec();
        found = q.next() ? q.value(0).toLongLong() : 0;
    }
    // The id goes out through the parameter, and the return value is 0 even when no voucher was
    // found. The caller has to test "@nReturndcode".
    call.setValue(u"@nReturndcode", found);
    call.setReturnValue(0);
}

// "@nWork" 1: "@szDate" "pp-n" -> "yes" when another saved voucher of the
// type ("@szNumberin" the voucher's own id) holds the number in period pp;
// 2: the next free number for the date "@szDate"; 3: "@szDate" the period,
// "@szNumberin" a number -> "@szNumber" the date of the voucher with the
// greatest lower number, "@szDate2" that of the smallest higher, "0" none.
void voucherNumbers(ProcedureCall& call)
{
    Connection& c = call.connection();
    const int work = int(requiredInteger(call, u"@nWork"));
    const int type = int(call.integer(u"@cwpzid", 1));
    const Calendar cal = Calendar::load(c);
    VoucherWriter writer(c, call.caller());
    // Cleared for all kinds of work, so that the client's input is not returned as if it were an
    // answer; case 3 alone fills it.
    call.setValue(u"@szDate2", QString());
    switch (work) {
    case 1: {
        // "03-12" asks for number 12 in period 3. A text without exactly one dash gives 0 for
        // both, and so does a part that is not a number, each for itself.
        const QStringList parts = call.text(u"@szDate").trimmed().split(u'-');
        const int period = parts.size() == 2 ? parts[0].toInt() : 0;
        const int number = parts.size() == 2 ? parts[1].toInt() : 0;
        // The voucher's own id is passed on so that an edited voucher does not collide with
        // itself. An empty or unreadable text gives 0, as for a voucher without an id yet.
        const qint64 own = call.text(u"@szNumberin").trimmed().toLongLong();
        call.setValue(u"@szNumber",
                      writer.numberTaken(cal.year(), period, type, number, own) ? QStringLiteral("yes") : QStringLiteral("no"));
        break;
    }
    case 2: {
        const QDate d = parseDate(call.text(u"@szDate"));
        // An invalid date and a date that belongs to no period both end as period 0 and are
        // answered with "0" instead of a number.
        const int period = d.isValid() ? cal.periodOf(d) : 0;
        call.setValue(u"@szNumber", period == 0 ? QStringLiteral("0") : QString::number(writer.nextNumber(cal.year(), period, type)));
        break;
    }
    case 3: {
        const int period = call.text(u"@szDate").trimmed().toInt();
        const int number = call.text(u"@szNumberin").trimmed().toInt();
        // Operator and direction must fit: "<" with DESC finds the closest lower number, ">" with
        // ASC the closest higher one. With vouchers 3, 5 and 9 and the number 6, the dates are
        // those of 5 and 9. The comparison is strict, so a voucher with the number itself is left
        // out. Both texts are literals from the calls below, placed into the SQL because an
        // operator cannot be bound as a value.
        auto neighbour = [&](const char* cmp, const char* order) {
            SqlQuery q(c,
                       QStringLiteral("SELECT Date FROM Pz_sd_lead WHERE Year = :y AND Period = :p AND TS_type = :t AND Draft = 2 "
                                      "AND pz_no %1 :n ORDER BY pz_no %2 LIMIT 1")
                           .arg(QLatin1StringView(cmp), QLatin1StringView(order)));
            q.bind(QStringLiteral("y"), cal.year())
                .bind(QStringLiteral("p"), period)
                .bind(QStringLiteral("t"), type)
                .bind(QStringLiteral("n"), number)
                .exec();
            return q.next() ? q.value(0).toString() : QStringLiteral("0");
        };
        call.setValue(u"@szNumber", neighbour("<", "DESC"));
        call.setValue(u"@szDate2", neighbour(">", "ASC"));
        break;
    }
    default:
        throw DbError(QStringLiteral("过程 %1 不认识参数 @nWork 的值 %2。").arg(call.definition().name).arg(work));
    }
    call.setReturnValue(0);
}

// ---- the voucher of a source -------------------------------------------------

// "@nMode" the source kind (1 bills, 2 fixed assets, 3 payroll, 11/12
// interfaces), "@olddcode" the source's id: the voucher its queue entry
// went into. None: 0 for fixed assets, -1 otherwise; a bill that is gone
// first -6052.
void voucherOfSource(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 mode = requiredInteger(call, u"@nMode");
    const qint64 source = requiredInteger(call, u"@olddcode");
    // Bills alone are checked for existence first; the other kinds go straight to the queue.
    if (mode == 1) {
        SqlQuery bill(c, QStringLiteral("SELECT 1 FROM sd_lead WHERE dcode = :d"));
        bill.bind(QStringLiteral("d"), source).exec();
        if (!bill.next()) {
            call.setReturnValue(kBillGone);
            return;
        }
    }
    // The inner join demands that the voucher still has a header. A queue entry without a voucher,
    // or pointing to one that is gone, counts as "none".
    SqlQuery q(c,
               QStringLiteral("SELECT h.dcode FROM Pz_PzHb m JOIN Pz_sd_lead h ON h.dcode = m.dcode "
                              "WHERE m.MS_zt = :mode AND m.Origindcode = :source"));
    q.bind(QStringLiteral("mode"), mode).bind(QStringLiteral("source"), source).exec();
    // The voucher id itself is the return value, so the "none" and "gone" answers are 0 or
    // negative to stay apart from ids.
    if (q.next())
        call.setReturnValue(int(q.value(0).toLongLong()));
    else
        call.setReturnValue(mode == 2 ? 0 : -1);
}

// "@nResult" 1 when the session's operator lacks the right to an account of
// the voucher "@dcode"; only a right granted on the account itself counts,
// the manager holds every right.
void voucherAccountRights(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@szInputid");
    // Set before the early exit, so the manager gets 0, meaning no account is barred. A voucher
    // without lines, or an unknown id, ends with 0 as well.
    call.setValue(u"@nResult", 0);
    call.setReturnValue(0);
    if (isManagerOperator(c, op))
        return;
    // Searches for a line that violates the rule instead of counting granted ones, so one barred
    // account is enough. Lines with an empty account are passed over.
    SqlQuery q(c,
               QStringLiteral("SELECT 1 FROM Pz_sd l WHERE l.dcode = :d AND l.acid <> '' AND NOT EXISTS (SELECT 1 FROM B_ETypeRt r "
                              "WHERE r.zcid = :op AND r.RBaseType = 'A' AND r.RTID = l.acid)"));
    q.bind(QStringLiteral("d"), requiredInteger(call, u"@dcode")).bind(QStringLiteral("op"), op).exec();
    if (q.next())
        call.setValue(u"@nResult", 1);
}

// Declares what stageLine reads. Aliases such as "@Notes" and "@BZ" are separate parameters here,
// and firstText chooses between them.
QList<ProcParam> lineParams()
{
    QList<ProcParam> p{integer("@dcode"),
                       text("@date", 10),
                       integer("@period"),
                       text("@acid", 50),
                       text("@dcid", 25),
                       text("@zcid", 25),
                       text("@proctid", 25),
                       decimal("@JF_Ttotal", Decimal::kMoneyScale, param::In),
                       decimal("@DF_Ttotal", Decimal::kMoneyScale, param::In),
                       decimal("@total", Decimal::kMoneyScale, param::In),
                       decimal("@qty", Decimal::kQuantityScale, param::In),
                       integer("@usedtype"),
                       integer("@billstyle"),
                       integer("@bilstyle"),
                       text("@red_Z", 1),
                       text("@Notes", 250),
                       text("@BZ", 250),
                       text("@readonly", 1),
                       text("@memo", 250),
                       text("@Mcid", 50),
                       text("@Jcid", 25),
                       text("@J_djNo", 30),
                       text("@JBillNo", 30),
                       text("@JDate", 10)};
    // The types have to match the reads in stageLine: decimal for 11 and 12, integer for 13 and
    // 14, text otherwise. The lengths of the texts are those of customItemFields, so what can be
    // entered can also be loaded.
    for (int k = 1; k <= kCustomItems; ++k) {
        const QByteArray name = QByteArray("@zdyxm") + QByteArray::number(k);
        if (k == 11 || k == 12)
            p.append({QString::fromLatin1(name), FieldType::Decimal, param::In, 0, 18, Decimal::kQuantityScale});
        else if (k == 13 || k == 14)
            p.append({QString::fromLatin1(name), FieldType::Integer, param::In, 0, 10});
        else
            p.append({QString::fromLatin1(name), FieldType::String, param::In, k <= 10 ? 120 : 10});
    }
    p.append(decimal("@DF_TForeignTotal", Decimal::kMoneyScale, param::In));
    p.append(decimal("@JF_TForeignTotal", Decimal::kMoneyScale, param::In));
    p.append(decimal("@RateForeign", Decimal::kQuantityScale, param::In));
    return p;
}

} // namespace

// A client saves in a fixed order: Pz_insert_sd_lead gives a draft id, Pz_insert_cddraft adds
// lines to it, and Pz_Createbill or Pz_CreatebillAgain turns the draft into a voucher. All of
// these calls must use the same connection, because the draft lives with it.
void registerVouchers(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_insert_sd_lead;1"),
                      .params = {text("@Date", 10), integer("@MS_zt"), integer("@Origindcode"), integer("@billstyle"), text("@ZY", 250),
                                 integer("@TS_type"), integer("@pz_no"), text("@red_Z", 1), text("@red_ndx", 1), integer("@Period"),
                                 text("@checke", 25), text("@accte", 25), text("@ZDR", 25), integer("@draft"), integer("@attach"),
                                 text("@szTemp1", 50), text("@szTemp2", 50)},
                      .body = stageHeader,
                      .description = QStringLiteral("stages the header of a voucher being saved; the result is its draft id"),
                      .functionRight = kVoucherEntryRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Pz_insert_cddraft;1"),
                      .params = lineParams(),
                      .body = stageLine,
                      .description = QStringLiteral("stages one line of a voucher being saved"),
                      // The line goes to the session's draft only: no write
                      // transaction (and no write lock) per staged line.
                      .readOnly = true,
                      .functionRight = kVoucherEntryRight});
    // A lost draft answers -2, which is below the limit of the commit rule, so such a call commits
    // nothing.
    c.procedures.add({.name = QStringLiteral("Pz_Createbill;1"),
                      .params = {integer("@ndcode"), integer("@nMS_zt"), integer("@nOrigindcode"), text("@errormessage", 255, InOut)},
                      .body = createVoucher,
                      .description = QStringLiteral("checks, numbers and saves a staged voucher; the result is its id"),
                      .functionRight = kVoucherEntryRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Pz_CreatebillAgain;1"),
                      .params = {integer("@nOlddcode"), integer("@nNewdcode"), text("@ErrorMessage", 255, InOut)},
                      .body = replaceVoucher,
                      .description = QStringLiteral("replaces a saved voucher with a staged one, or deletes it (new id 0)"),
                      .functionRight = kVoucherEntryRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    // From here on the procedures only read, so they are marked readOnly and need no commit rule.
    c.procedures.add({.name = QStringLiteral("Pz_Loadsd_lead;1"),
                      .params = {integer("@dcode")},
                      .body = loadHeader,
                      .description = QStringLiteral("the header row of a voucher"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_Loadsd;1"),
                      .params = {integer("@dcode")},
                      .body = loadLines,
                      .description = QStringLiteral("the lines of a voucher with the names of their account and items"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_OneVch;1"),
                      .params = {integer("@nMode"), integer("@nTS_Type"), integer("@nVchNo"), text("@szzcID", 25), integer("@nPeriod"),
                                 integer("@ndCode"), integer("@nReturndcode", InOut)},
                      .body = navigate,
                      .description = QStringLiteral("the first, previous, next, last or numbered voucher of a period"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_DjBH;1"),
                      .params = {integer("@nWork"), integer("@nbillstyle"), text("@szDate", 20), text("@szNumberin", 20),
                                 integer("@cwpzid"), text("@szNumber", 20, InOut), text("@szDate2", 20, InOut)},
                      .body = voucherNumbers,
                      .description = QStringLiteral("voucher numbers: duplicate test, next free number, neighbour dates"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_FGdcode;1"),
                      .params = {integer("@nMode"), integer("@olddcode")},
                      .body = voucherOfSource,
                      .description = QStringLiteral("the voucher made from a bill or a prepared voucher"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_KMLimit;1"),
                      .params = {integer("@dcode"), text("@szInputid", 25), integer("@nResult", InOut)},
                      .body = voucherAccountRights,
                      .description = QStringLiteral("whether the session's operator may see every account of a voucher"),
                      .readOnly = true});
}

} // namespace ledra::db
