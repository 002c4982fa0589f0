// Vouchers other modules prepared in the queue (fixed assets MS_zt 2,
// payroll 3, the interface programs 11 and 12): their lists with their
// lines, the take of one into a voucher ("Pz_InnerVoucher") and the delete
// of an interface voucher not taken.
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/VoucherWriter.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/VoucherQueue.h"
#include "db/procedures/system/SysValues.h"
#include "db/procedures/vouchers/VoucherLists.h"

namespace ledra::db {
namespace {

using namespace ledger;
using param::InOut;
using param::integer;
using param::text;

// The lists and the delete are registered with one of these rights each, while Pz_InnerVoucher
// picks between the two on every call, from the kind it is asked for.
constexpr int kTakeRight = 3310;      // 提取凭证
constexpr int kInterfaceRight = 3298; // 接口凭证引入
// The numbers 11 and 12 also stand as literals in kindsOf and in the SQL of
// deleteInterfaceVoucher, so a change here has to be repeated there.
constexpr int kBills = 1, kAssets = 2, kPayroll = 3, kInterfaceA = 11, kInterfaceB = 12;
// Shared by both ways of taking: takeEntry returns it itself, and takePrepared compares the result
// of takeIntoVoucher with it, so callers see one code for an entry or bill taken before.
constexpr int kAlreadyTaken = -8138;

// Decides which right a take needs; the lists do not use it and choose their kinds through
// kindsOf.
bool isInterface(qint64 kind)
{
    return kind == kInterfaceA || kind == kInterfaceB;
}

QString kindName(int kind)
{
    // The names go to the client as the name column of the lists. A kind without a case, such as
    // 1, gives an empty name and its row is still listed.
    switch (kind) {
    case kAssets:
        return QStringLiteral("固定资产");
    case kPayroll:
        return QStringLiteral("工资");
    case kInterfaceA:
        return QStringLiteral("明岳版");
    case kInterfaceB:
        return QStringLiteral("松雅汇");
    default:
        return {};
    }
}

// The kinds a list asks for: 0 and 5 both interface kinds.
QString kindsOf(qint64 kind)
{
    // The result is spliced into "IN (%1)", as a list cannot be bound to one parameter. Only this
    // fixed text or the digits of an integer can come out, so no caller text reaches the SQL: 0
    // gives "11, 12", 2 gives "2".
    if (kind == 0 || kind == 5)
        return QStringLiteral("11, 12");
    return QString::number(kind);
}

// The head of a queue entry. Callers name an entry by kind and origin; qdcode is the queue's own
// key, which leads to the lines in pz_qsd and picks the row to update.
struct EntryRef {
    qint64 qdcode = 0, origin = 0;
    int kind = 0, billstyle = 0;
    bool taken = false, deleted = false;
    QString date, zy, srcKind;
};

std::optional<EntryRef> entryOf(Connection& c, qint64 kind, qint64 origin)
{
    // Ordering by deled first makes a live entry win over a deleted one of the same kind and
    // origin. With qdcode 5 deleted and 9 live, 9 is returned; a deleted entry comes back only
    // when there is no live one, so the caller still has to test that flag.
    SqlQuery q(c,
               QStringLiteral("SELECT qdcode, Origindcode, MS_zt, billstyle, Taken, deled, Date, ZY, SrcKind FROM pz_qsd_lead "
                              "WHERE MS_zt = :k AND Origindcode = :o ORDER BY deled, qdcode LIMIT 1"));
    q.bind(QStringLiteral("k"), kind).bind(QStringLiteral("o"), origin).exec();
    if (!q.next())
        return std::nullopt;
    // Filled by position: the fields of EntryRef, the columns of the SELECT and these values must
    // keep the same order.
    return EntryRef{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt(),    q.value(3).toInt(),   q.value(4).toInt() != 0,
                    q.value(5).toInt() != 0, q.value(6).toString(),   q.value(7).toString(), q.value(8).toString()};
}

// ---- lists -----------------------------------------------------------------

// The entries of the kinds in the date range ("@bHaveifselect" 1 with the
// taken ones), or with "@dcode" an entry's id its lines. The interface
// window reads its columns, the picker of the voucher window its own.
enum class ListShape { Interface, Picker };

void entryList(ProcedureCall& call, ListShape shape)
{
    Connection& c = call.connection();
    const qint64 kind = call.integer(u"@MS_zt");
    const QString kinds = kindsOf(kind);
    const qint64 entry = call.integer(u"@dcode");
    // The probe ignores dates and both flags: a kind whose entries are all taken or deleted counts
    // as in use and gives an empty list, not -2. The picker has no such probe and returns an empty
    // list for an unused kind.
    if (shape == ListShape::Interface) {
        SqlQuery used(c, QStringLiteral("SELECT 1 FROM pz_qsd_lead WHERE MS_zt IN (%1) LIMIT 1").arg(kinds));
        used.exec();
        if (!used.next()) {
            call.setReturnValue(-2); // the kind is not in use
            return;
        }
    }
    if (entry == 0) {
        // An empty bound switches its date condition off, so either end of the range may be left
        // open. The left join with COALESCE keeps entries whose ZDR has no row in etion, with an
        // empty name.
        SqlQuery q(c,
                   QStringLiteral("SELECT h.Origindcode, h.Date, h.ZY, h.ZDR, COALESCE(e.wh_mc, ''), h.MS_zt, h.billstyle, h.qdcode "
                                  "FROM pz_qsd_lead h LEFT JOIN etion e ON e.dataid = h.ZDR WHERE h.MS_zt IN (%1) AND h.deled = 0 "
                                  "AND (:all = 1 OR h.Taken = 0) AND (:b = '' OR h.Date >= :b2) AND (:e = '' OR h.Date <= :e2) "
                                  "ORDER BY h.Date, h.qdcode")
                       .arg(kinds));
        // Cuts off a time part and brings the separators to one form: "2024/03/05 00:00:00"
        // becomes "2024-03-05", which the query can compare with the Date column.
        const QString begin = call.text(u"@szBeginDate").trimmed().left(10).replace(u'/', u'-');
        const QString end = call.text(u"@szEndDate").trimmed().left(10).replace(u'/', u'-');
        // Only exactly 1 adds the taken entries; any other value is bound as 0. Each date is bound
        // twice because the query names it under two parameters.
        q.bind(QStringLiteral("all"), call.integer(u"@bHaveifselect") == 1 ? 1 : 0)
            .bind(QStringLiteral("b"), begin)
            .bind(QStringLiteral("b2"), begin)
            .bind(QStringLiteral("e"), end)
            .bind(QStringLiteral("e2"), end)
            .exec();
        // The rows below are appended by position, so each field list must match the order and
        // types of the append calls in its branch.
        DataPacket rows(shape == ListShape::Interface
                            ? QList<FieldInfo>{intField("vchcode"), textField("Date", 10), textField("summary", 250),
                                               textField("inputno", 25), textField("inputname", 60), textField("name", 30),
                                               intField("vchtype"), intField("ModeNo"), intField("Originvchcode")}
                            : QList<FieldInfo>{intField("dcode"), textField("Date", 10), textField("Number", 30), textField("ZY", 250),
                                               textField("ZDR_name", 60), intField("billstyle"), textField("Name", 30)});
        while (q.next()) {
            const int rowKind = q.value(5).toInt();
            rows.beginRow();
            // The id handed out is Origindcode in both shapes. It is the value the client sends
            // back as "@dcode" to open the lines or to take the entry; qdcode would not find it.
            rows.appendInteger(q.value(0).toLongLong());
            rows.appendText(q.value(1).toString().toUtf8());
            if (shape == ListShape::Interface) {
                rows.appendText(q.value(2).toString().toUtf8());
                rows.appendText(q.value(3).toString().toUtf8());
                rows.appendText(q.value(4).toString().toUtf8());
                rows.appendText(kindName(rowKind).toUtf8());
                rows.appendInteger(q.value(6).toLongLong());
                rows.appendInteger(rowKind);
                rows.appendInteger(q.value(0).toLongLong());
            } else {
                // The Number column shows the queue key as text, since the entry has no voucher
                // number of its own in this query.
                rows.appendText(QString::number(q.value(7).toLongLong()).toUtf8());
                rows.appendText(q.value(2).toString().toUtf8());
                rows.appendText(q.value(4).toString().toUtf8());
                rows.appendInteger(q.value(6).toLongLong());
                rows.appendText(kindName(rowKind).toUtf8());
            }
        }
        call.setReturnValue(0);
        call.setResult(std::move(rows));
        return;
    }
    // Here the kinds and the origin alone select; dates, Taken and deled do not narrow the result,
    // so a taken entry can still be opened. A line with empty or NULL Notes shows the summary of
    // the head. etion is joined twice, as e for the line's zcid and as z for the head's ZDR.
    SqlQuery q(c,
               QStringLiteral("SELECT h.Origindcode, h.billstyle, h.MS_zt, CASE WHEN l.Notes <> '' THEN l.Notes ELSE h.ZY END, l.acid, "
                              "COALESCE(a.wh_mc, ''), l.JF_Ttotal, l.DF_Ttotal, l.dcid, COALESCE(p.wh_mc, ''), l.zcid, "
                              "COALESCE(e.wh_mc, ''), l.proctid, COALESCE(d.wh_mc, ''), COALESCE(z.wh_mc, ''), h.Date, l.LineNo "
                              "FROM pz_qsd_lead h JOIN pz_qsd l ON l.qdcode = h.qdcode LEFT JOIN ation_pz a ON a.dataid = l.acid "
                              "LEFT JOIN ction p ON p.dataid = l.dcid LEFT JOIN etion e ON e.dataid = l.zcid "
                              "LEFT JOIN department d ON d.dataid = l.proctid LEFT JOIN etion z ON z.dataid = h.ZDR "
                              "WHERE h.MS_zt IN (%1) AND h.Origindcode = :o ORDER BY l.LineNo")
                   .arg(kinds));
    q.bind(QStringLiteral("o"), entry).exec();
    // Amounts are appended as the stored integers; the scale declared on the column tells the
    // reader where the decimal point goes.
    const int M = Decimal::kMoneyScale;
    DataPacket rows(shape == ListShape::Interface
                        ? QList<FieldInfo>{intField("Rec"), textField("name", 30), textField("ZY", 250), textField("awh_mc", 60),
                                           decField("JF_Ttotal", M), decField("DF_Ttotal", M), textField("bwh_mc", 66),
                                           textField("ewh_mc", 60), textField("dwh_mc", 66), textField("ZDR_name", 60),
                                           textField("Date", 10)}
                        : QList<FieldInfo>{intField("dcode"), intField("billstyle"), textField("Name", 30), textField("ZY", 250),
                                           textField("AcID"), textField("Awh_mc", 60), decField("JF_TTotal", M), decField("DF_TTotal", M),
                                           textField("dcID", 25), textField("Bwh_mc", 66), textField("zcID", 25), textField("Ewh_mc", 60),
                                           textField("ProctID", 25), textField("Dwh_mc", 66)});
    while (q.next()) {
        rows.beginRow();
        const QString name = kindName(q.value(2).toInt());
        if (shape == ListShape::Interface) {
            rows.appendInteger(q.value(16).toLongLong());
            for (const QString& v : {name, q.value(3).toString(), q.value(5).toString()})
                rows.appendText(v.toUtf8());
            rows.appendInteger(q.value(6).toLongLong());
            rows.appendInteger(q.value(7).toLongLong());
            // Query columns in the order of the fields from bwh_mc to Date: the names for dcid,
            // zcid and proctid, then the name for ZDR and the head's date. The ids at 8, 10 and 12
            // are left out, as this shape has no columns for them.
            for (int i : {9, 11, 13, 14, 15})
                rows.appendText(q.value(i).toString().toUtf8());
        } else {
            rows.appendInteger(q.value(0).toLongLong());
            rows.appendInteger(q.value(1).toLongLong());
            // -1 is no query column but a marker for the kind's name, which lets Name, ZY, AcID
            // and Awh_mc go through one loop.
            for (int i : {-1, 3, 4, 5})
                rows.appendText((i < 0 ? name : q.value(i).toString()).toUtf8());
            rows.appendInteger(q.value(6).toLongLong());
            rows.appendInteger(q.value(7).toLongLong());
            // Ids and names alternate here, as in the field list: 8 and 9 fill dcID and Bwh_mc, 10
            // and 11 the zcID pair, 12 and 13 the ProctID pair.
            for (int i : {8, 9, 10, 11, 12, 13})
                rows.appendText(q.value(i).toString().toUtf8());
        }
    }
    call.setReturnValue(0);
    call.setResult(std::move(rows));
}

// ---- the take ----------------------------------------------------------------

// The first voucher type of the voucher group.
int groupFirstType(Connection& c)
{
    // A setting that reads as 0 or less counts as group 1.
    const int group = std::max(1, leadingInteger(readSysValue(c, QStringLiteral("vtGroupNo"), SysValueSide::Finance)));
    SqlQuery q(c, QStringLiteral("SELECT cwpzid FROM B_cwpz_lx WHERE zu_No = :g ORDER BY cwpzid LIMIT 1"));
    q.bind(QStringLiteral("g"), group).exec();
    // A group without any type falls back to type 1, so the draft always gets a type number.
    return q.next() ? q.value(0).toInt() : 1;
}

// What takeEntry returns is either code 0 with the voucher's id and no message, or a negative code
// with voucher 0 and the text for the user.
struct Taken {
    int code = 0;
    qint64 voucher = 0;
    QString message;
};

// The entry of (kind, origin) made a saved voucher: its own date (a
// prepared voucher belongs to its period), lines and source; the entry is
// marked taken in the same transaction.
Taken takeEntry(Connection& c, const CallerInfo& caller, qint64 kind, qint64 origin, const QString& fallbackDate)
{
    const std::optional<EntryRef> e = entryOf(c, kind, origin);
    // Missing and deleted share one code and message. This test comes before the one for taken, so
    // a deleted entry is reported as gone even if its taken flag is set.
    if (!e || e->deleted)
        return {-2, 0, QStringLiteral("凭证不存在，可能已经被删除。")};
    if (e->taken)
        return {kAlreadyTaken, 0, QStringLiteral("单据【%1】已经引入凭证，不能再次引入。").arg(origin)};
    VoucherDraft draft;
    // The id is drawn only after the refusals above, so a refused take does not ask for one.
    draft.id = nextVoucherId(c);
    // The caller's date serves only an entry that has none. An entry dated 2024-01-31 taken with
    // "2024-02-15" still becomes a voucher of 2024-01-31.
    draft.header.date = e->date.isEmpty() ? fallbackDate : e->date;
    draft.header.msZt = e->kind;
    draft.header.origin = e->origin;
    draft.header.zy = e->zy;
    draft.header.srcKind = e->srcKind;
    // Fixed assets and payroll get the system voucher type; the other kinds that come here, such
    // as 11 and 12, get the first type of the configured group.
    draft.header.tsType = e->kind == kAssets || e->kind == kPayroll ? systemVoucherType(c) : groupFirstType(c);
    draft.header.zdr = caller.operatorId;
    SqlQuery lines(c,
                   QStringLiteral("SELECT acid, dcid, zcid, proctid, McID, JF_Ttotal, DF_Ttotal, JF_Tqty, DF_Tqty, wJF_Ttotal, "
                                  "wDF_Ttotal, W_Sl, Notes, USEDTYPE, TYPE FROM pz_qsd WHERE qdcode = :q ORDER BY LineNo"));
    lines.bind(QStringLiteral("q"), e->qdcode).exec();
    while (lines.next()) {
        VoucherLine l;
        l.acid = lines.value(0).toString();
        l.dcid = lines.value(1).toString();
        l.zcid = lines.value(2).toString();
        l.proctid = lines.value(3).toString();
        l.mcid = lines.value(4).toString();
        l.dr = lines.value(5).toLongLong();
        l.cr = lines.value(6).toLongLong();
        l.drQty = lines.value(7).toLongLong();
        l.crQty = lines.value(8).toLongLong();
        l.drFx = lines.value(9).toLongLong();
        l.crFx = lines.value(10).toLongLong();
        l.rate = lines.value(11).toLongLong();
        // The same fallback as in the list of lines, so the saved line carries the summary the
        // user saw there.
        l.notes = lines.value(12).toString().isEmpty() ? e->zy : lines.value(12).toString();
        l.usedType = lines.value(13).toInt();
        l.type = lines.value(14).toInt();
        draft.lines.append(l);
    }
    // A second pass, because partnerKind works on the connection too: it runs once the query for
    // the lines has been read to its end. The reference is needed, as ifKH is written into the
    // draft.
    for (VoucherLine& l : draft.lines)
        l.ifKH = partnerKind(c, l.dcid);
    // Takes all lines at once and has to run before create, which writes the amounts as the draft
    // then holds them.
    roundToFen(draft.lines);
    WriteOptions options;
    options.systemVoucher = true;
    options.srcKind = e->srcKind;
    const WriteResult written = VoucherWriter(c, caller).create(draft, options);
    // The writer's refusal ends the take before the queue is touched: no link row is written and
    // the entry can be taken again once the cause is removed.
    if (!written.ok())
        return {-1, 0, written.message};
    // Links the queue entry with the voucher made of it. It can only follow create, since the
    // voucher's id comes from the result.
    SqlQuery(c, QStringLiteral("INSERT INTO Pz_PzHb (MS_zt, Origindcode, billstyle, dcode, qdcode) VALUES (:k, :o, :b, :d, :q)"))
        .bind(QStringLiteral("k"), e->kind)
        .bind(QStringLiteral("o"), e->origin)
        .bind(QStringLiteral("b"), e->billstyle)
        .bind(QStringLiteral("d"), written.dcode)
        .bind(QStringLiteral("q"), e->qdcode)
        .exec();
    // This mark is what makes the next take of the entry end with kAlreadyTaken and the delete
    // refuse it; Fdcode keeps the voucher it went into.
    SqlQuery(c, QStringLiteral("UPDATE pz_qsd_lead SET Taken = 1, Fdcode = :d WHERE qdcode = :q"))
        .bind(QStringLiteral("d"), written.dcode)
        .bind(QStringLiteral("q"), e->qdcode)
        .exec();
    return {0, written.dcode, {}};
}

// "@MS_zt" the kind, "@dcode" the prepared voucher (a bill's id for kind
// 1): the voucher made of it, or a refusal with its reason.
void takePrepared(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 kind = requiredInteger(call, u"@MS_zt");
    const qint64 source = requiredInteger(call, u"@dcode");
    // For a bill this date is passed on to takeIntoVoucher; for a queue entry it is only the
    // fallback when the entry has no date.
    const QString date = call.text(u"@szEndDate").trimmed().left(10).replace(u'/', u'-');
    Taken t;
    if (kind == kBills) {
        const TakeResult r = takeIntoVoucher(c, call.caller(), source, date, 0);
        t = {r.code, r.voucher, r.message};
        // Three known codes get fixed texts for the user; a result with any other code keeps the
        // message that came with it. The code itself is returned unchanged in each case.
        if (r.code == kAlreadyTaken)
            t.message = QStringLiteral("单据【%1】已经引入凭证，不能再次引入。").arg(source);
        else if (r.code == -6052)
            t.message = QStringLiteral("单据不存在，可能已经被删除。");
        else if (r.code == -8098)
            t.message = QStringLiteral("凭证借贷方均无数据，不能生成凭证。");
    } else {
        t = takeEntry(c, call.caller(), kind, source, date);
    }
    // Set on success as well, so for a queue entry the caller gets an empty text and no leftover
    // of its own input.
    call.setValue(u"@ErrorMessage", t.message);
    // One number carries both outcomes: below 0 a refusal, otherwise the voucher's id. The commit
    // rule of the procedure relies on this, as it commits from 0 upwards; a refusal must therefore
    // stay negative.
    call.setReturnValue(t.code < 0 ? t.code : int(t.voucher));
}

// "@dcode" an interface voucher not taken yet: marked deleted.
void deleteInterfaceVoucher(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 origin = requiredInteger(call, u"@dcode");
    // Unlike the take, the delete gets no kind and searches both interface kinds by origin alone.
    // Entries of fixed assets or payroll with the same origin are not matched.
    SqlQuery q(c, QStringLiteral("SELECT qdcode, Taken FROM pz_qsd_lead WHERE MS_zt IN (11, 12) AND Origindcode = :o AND deled = 0"));
    q.bind(QStringLiteral("o"), origin).exec();
    // Clears the in-out parameter first, so that success leaves no text; each refusal below sets
    // its own.
    call.setValue(u"@ErrorMessage", QString());
    if (!q.next()) {
        call.setValue(u"@ErrorMessage", QStringLiteral("凭证不存在，可能已经被删除。"));
        call.setReturnValue(-1);
        return;
    }
    if (q.value(1).toInt() != 0) {
        call.setValue(u"@ErrorMessage", QStringLiteral("凭证已经引入，不能删除。"));
        call.setReturnValue(-2);
        return;
    }
    // The row stays in the table and is only flagged: the entry list leaves it out and takeEntry
    // refuses it. Repeating Taken = 0 keeps an entry from being flagged if it was taken after the
    // read above. The key comes from q, which must still stand on its row.
    SqlQuery(c, QStringLiteral("UPDATE pz_qsd_lead SET deled = 1 WHERE qdcode = :q AND Taken = 0"))
        .bind(QStringLiteral("q"), q.value(0))
        .exec();
    call.setReturnValue(0);
}

} // namespace

void registerPreparedVouchers(Catalogues& c)
{
    // Both list procedures share these parameters because entryList reads them by name for either
    // shape.
    const QList<ProcParam> listParams{integer("@MS_zt"), text("@szBeginDate", 10), text("@szEndDate", 10), integer("@bHaveifselect"),
                                      integer("@dcode")};
    c.procedures.add({.name = QStringLiteral("P_cw_GetintfVoucher;1"),
                      .params = listParams,
                      .body = [](ProcedureCall& call) { entryList(call, ListShape::Interface); },
                      .description = QStringLiteral("the interface vouchers of a kind and date range, or one's lines (-2 kind not in use)"),
                      .readOnly = true,
                      .functionRight = kInterfaceRight});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_PZLB;1"),
                      .params = listParams,
                      .body = [](ProcedureCall& call) { entryList(call, ListShape::Picker); },
                      .description = QStringLiteral("the vouchers fixed assets (2) or payroll (3) prepared, or one's lines"),
                      .readOnly = true,
                      .functionRight = kTakeRight});
    // Takes bills as well as queue entries; takePrepared branches on the kind. returnAtLeast(0)
    // lets the voucher, the link row and the taken mark be committed together when an id is
    // returned.
    c.procedures.add({.name = QStringLiteral("Pz_InnerVoucher"),
                      .params = {integer("@MS_zt"), integer("@dcode"), integer("@billstyle"), text("@szzcID", 25), text("@szEndDate", 10),
                                 text("@ErrorMessage", 255, InOut)},
                      .body = takePrepared,
                      .description = QStringLiteral("takes a prepared voucher into a saved voucher; the result is its id"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          // The right depends on the argument, so it is worked out per call: kind
                          // 11 needs the interface right, kinds 1, 2 and 3 the take right.
                          return CallRight{.changes = true,
                                           .functionRight = isInterface(call.integer(u"@MS_zt")) ? kInterfaceRight : kTakeRight};
                      }});
    // Only 0 commits; the refusals -1 and -2 return before the update and change nothing.
    c.procedures.add({.name = QStringLiteral("Pz_IntfDel_pz"),
                      .params = {integer("@dcode"), text("@ErrorMessage", 255, InOut)},
                      .body = deleteInterfaceVoucher,
                      .description = QStringLiteral("deletes an interface voucher not taken yet"),
                      .functionRight = kInterfaceRight,
                      .commitRule = CommitRule::returnIs(0)});
}

} // namespace ledra::db
