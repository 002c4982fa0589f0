// The voucher text files' side of the account set: the account-code table
// and the export rows ("Pz_HQ_DjExport"), the look-up of one file line's
// texts ("Pz_Import_jc") and the auxiliary flags of an account the import
// reads for each line (statement VF_AccountFlags).
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Voucher.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/vouchers/VoucherLists.h"

namespace ledra::db {
namespace {

using param::InOut;
using param::text;

constexpr int kImportRight = 3462; // 导入凭证
constexpr int kExportRight = 3463; // 导出凭证
const char* kNotFound = "#~HaveNo~#.";

// The permission check in rightOfCall and the body both read the mode through here, so " s" and
// "S" count as the same mode in both places. Reading the raw parameter in one of them could let a
// call run under the right of another mode.
QString mode(const ProcedureCall& call)
{
    return call.text(u"@Mode").trimmed().toUpper();
}

// A money or scale-8 amount as a plain decimal text ("" for zero, so that
// empty file fields stay empty).
QString amountText(qint64 units, int scale)
{
    return units == 0 ? QStringLiteral("0") : Decimal(units, scale).normalized().toString();
}

// "S" the rows of a mapping kind (-1 none), "D" the kind emptied, "I" one
// row added, "A" the export rows of the dates with the account codes of
// the kind ("3": the system's own codes).
void voucherFileRows(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString m = mode(call);
    const QString kind = call.text(u"@Type").trimmed();
    if (m == u"S") {
        // The LEFT JOIN keeps a mapping row whose AcID1 matches no account; its aCode and wh_mc
        // then come out as empty texts.
        SqlQuery q(c,
                   QStringLiteral("SELECT k.ID, k.AcID1, k.AcID2, COALESCE(a.aCode, ''), COALESCE(a.wh_mc, '') FROM Pz_KmDz k "
                                  "LEFT JOIN ation_pz a ON a.dataid = k.AcID1 WHERE k.Type = :t ORDER BY k.ID"));
        q.bind(QStringLiteral("t"), kind).exec();
        DataPacket rows = q.fetchPacket(
            {intField("ID"), textField("AcID1"), textField("AcID2"), textField("aCode", 25), textField("wh_mc", 60)});
        // The row count has to be taken before the packet is moved into the result. The -1 means
        // an empty kind, not a failure; the registration's commit rule starts at -1 for that
        // reason.
        call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
        call.setResult(std::move(rows));
        return;
    }
    // Only the rows of the given kind go, and the result is 0 even when there were none. Refilling
    // a kind takes one further "I" call for each row.
    if (m == u"D") {
        SqlQuery(c, QStringLiteral("DELETE FROM Pz_KmDz WHERE Type = :t")).bind(QStringLiteral("t"), kind).exec();
        call.setReturnValue(0);
        return;
    }
    if (m == u"I") {
        SqlQuery(c, QStringLiteral("INSERT INTO Pz_KmDz (AcID1, AcID2, Type) VALUES (:a, :b, :t)"))
            .bind(QStringLiteral("a"), call.text(u"@AcID1").trimmed())
            .bind(QStringLiteral("b"), call.text(u"@AcID2").trimmed())
            .bind(QStringLiteral("t"), kind)
            .exec();
        call.setReturnValue(0);
        return;
    }
    // Any other text, an empty one included, ends here with an error, so everything below belongs
    // to mode "A" alone.
    if (m != u"A")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @Mode 的值 %2。").arg(call.definition().name, m));
    // The grouped subquery k yields at most one row per account, so the join cannot multiply
    // voucher lines: an account mapped to both "1001" and "1002" in one kind is exported once, as
    // "1001". Kind "3" has no branch of its own: wherever the kind has no non-empty AcID2 for an
    // account, COALESCE falls back to the account's aCode. The other LEFT JOINs keep lines whose
    // department, employee or other record is absent. Only headers with Draft 2 and an empty
    // Qxren_no are taken. The loop below reads the columns by position, so their order is fixed.
    SqlQuery q(c,
               QStringLiteral(
                   "SELECT h.Date, COALESCE(t.cwpz_jm, ''), h.pz_no, h.Attach, CASE WHEN l.Notes <> '' THEN l.Notes ELSE h.ZY END, "
                   "COALESCE(k.AcID2, a.aCode, ''), l.JF_TTotal, l.DF_TTotal, l.wJF_TTotal, l.wDF_TTotal, l.JF_TQTY, "
                   "l.DF_TQTY, COALESCE(z.wh_mc, ''), l.if_KH, COALESCE(d.ACode, ''), COALESCE(d.wh_mc, ''), "
                   "COALESCE(e.aCode, ''), COALESCE(e.wh_mc, ''), COALESCE(p.ACode, ''), COALESCE(p.wh_mc, ''), "
                   "COALESCE(m.ACode, ''), COALESCE(m.wh_mc, ''), COALESCE(j.ACode, ''), COALESCE(j.wh_mc, ''), "
                   "l.JDate, l.J_djNo")
                   + ledger::customItemColumns()
                   + QStringLiteral(" FROM Pz_sd_lead h JOIN Pz_sd l ON l.dcode = h.dcode LEFT JOIN B_cwpz_lx t ON t.cwpzid = h.TS_type "
                                    "LEFT JOIN ation_pz a ON a.dataid = l.acid "
                                    "LEFT JOIN (SELECT AcID1, MIN(AcID2) AS AcID2 FROM Pz_KmDz WHERE Type = :t AND AcID2 <> '' "
                                    "GROUP BY AcID1) k ON k.AcID1 = l.acid "
                                    "LEFT JOIN etion z ON z.dataid = h.ZDR LEFT JOIN department d ON d.dataid = l.proctid "
                                    "LEFT JOIN etion e ON e.dataid = l.zcid LEFT JOIN ction p ON p.dataid = l.dcid "
                                    "LEFT JOIN Mtion m ON m.dataid = l.McID LEFT JOIN jtion j ON j.dataid = l.jcid "
                                    "LEFT JOIN Pz_sdsup s ON s.dj_jlid = l.dj_jlid "
                                    "WHERE h.Draft = 2 AND h.Qxren_no = '' AND h.Date >= :b AND h.Date <= :e "
                                    "ORDER BY h.Date, h.TS_type, h.pz_no, h.dcode, l.LineNo"));
    // Both dates are inclusive: the same day given twice exports that one day.
    q.bind(QStringLiteral("t"), kind)
        .bind(QStringLiteral("b"), call.text(u"@StartDate").trimmed())
        .bind(QStringLiteral("e"), call.text(u"@EndDate").trimmed())
        .exec();
    // These 26 names stand in the order of select columns 0 to 25, and the custom items follow. A
    // column added to the statement needs its name at the same place here and its value at the
    // same place in the loop.
    QList<FieldInfo> out;
    for (const char* n : {"BillDate", "pzlbz",  "PZH",    "FJZS",      "ZY",     "KMCODE", "JFTOTAL", "DFTOTAL", "wJFTOTAL",
                          "wDFTOTAL", "jfqyt",  "dfqyt",  "zd_ewh_mc", "if_kh",  "daCode", "dwh_mc",  "eaCode",  "ewh_mc",
                          "baCode",   "bwh_mc", "maCode", "mwh_mc",    "jaCode", "jwh_mc", "jdate",   "J_djNo"})
        out.append(textField(n, 250));
    for (int k = 1; k <= ledger::kCustomItems; ++k)
        out.append(textField(QStringLiteral("zdyxm%1").arg(k).toLatin1().constData(), 120));
    DataPacket rows(out);
    const int M = Decimal::kMoneyScale, Q = Decimal::kQuantityScale;
    while (q.next()) {
        rows.beginRow();
        // Columns 6 to 9 are money and 10 to 11 quantities, held as scaled integers, so each needs
        // its own scale before it becomes text. The rest of the first fourteen are copied as they
        // are.
        const QStringList cells{q.value(0).toString(),       q.value(1).toString(),        q.value(2).toString(),
                                q.value(3).toString(),       q.value(4).toString(),        q.value(5).toString(),
                                amountText(q.integer(6), M), amountText(q.integer(7), M),  amountText(q.integer(8), M),
                                amountText(q.integer(9), M), amountText(q.integer(10), Q), amountText(q.integer(11), Q),
                                q.value(12).toString(),      q.value(13).toString()};
        for (const QString& v : cells)
            rows.appendText(v.toUtf8());
        for (int i = 14; i <= 25; ++i)
            rows.appendText(q.value(i).toString().toUtf8());
        for (int k = 1; k <= ledger::kCustomItems; ++k) {
            // The fixed columns end at 25, so item 1 is read from column 26 and item 11 from
            // column 36.
            const QVariant v = q.value(25 + k);
            // Items 11 and 12 are quantities stored as integers at the quantity scale; without the
            // conversion the file would show the raw units.
            rows.appendText((k == 11 || k == 12 ? amountText(v.toLongLong(), Q) : v.toString()).toUtf8());
        }
    }
    // Unlike "S", a date range without vouchers still returns 0, with an empty packet.
    call.setReturnValue(0);
    call.setResult(std::move(rows));
}

// The id of the record a file's text names, by code or by full name.
QString lookUp(Connection& c, const QString& sql, const QString& textValue)
{
    // The same text is bound to both :v and :v2. An empty string comes back when no row matches,
    // which checkFileLine takes as "not found".
    SqlQuery q(c, sql);
    q.bind(QStringLiteral("v"), textValue).bind(QStringLiteral("v2"), textValue).exec();
    return q.next() ? q.value(0).toString() : QString();
}

// Each non-empty text of a file line replaced by the id of the record it
// names, or "#~HaveNo~#." (and the result -1) when the account set has
// none: the maker by name, the account by code (a leaf in use), the
// others by code or full name.
void checkFileLine(ProcedureCall& call)
{
    Connection& c = call.connection();
    // One parameter of the file line and the statement that resolves it. The statement must use
    // both :v and :v2 and return the id as its first column.
    struct Lookup {
        const char16_t* param;
        const char* sql;
    };
    // The maker must also have a row in B_ZYqx, and is matched by name or code without the child
    // and deled tests. The account matches by code only; its ":v2 = :v2" is always true and is
    // there because lookUp binds both names. @ction and @Ctype search the same table. Where a text
    // fits several records, the ORDER BY makes the lowest dataid win.
    static const Lookup lookups[] = {
        {u"@InputOperName",
         "SELECT e.dataid FROM etion e JOIN B_ZYqx o ON o.zcid = e.dataid WHERE e.wh_mc = :v OR e.aCode = :v2 "
         "ORDER BY e.dataid LIMIT 1"},
        {u"@Etype", "SELECT dataid FROM etion WHERE child = 0 AND deled = 0 AND (aCode = :v OR wh_mc = :v2) ORDER BY dataid LIMIT 1"},
        {u"@Dtype", "SELECT dataid FROM department WHERE child = 0 AND deled = 0 AND (ACode = :v OR wh_mc = :v2) ORDER BY dataid LIMIT 1"},
        {u"@Kmcode", "SELECT dataid FROM ation_pz WHERE child = 0 AND deled = 0 AND aCode = :v AND :v2 = :v2 LIMIT 1"},
        {u"@ction", "SELECT dataid FROM ction WHERE child = 0 AND deled = 0 AND (ACode = :v OR wh_mc = :v2) ORDER BY dataid LIMIT 1"},
        {u"@Ctype", "SELECT dataid FROM ction WHERE child = 0 AND deled = 0 AND (ACode = :v OR wh_mc = :v2) ORDER BY dataid LIMIT 1"},
        {u"@Mtion", "SELECT dataid FROM Mtion WHERE child = 0 AND deled = 0 AND (ACode = :v OR wh_mc = :v2) ORDER BY dataid LIMIT 1"},
        {u"@Jtion", "SELECT dataid FROM jtion WHERE deled = 0 AND (ACode = :v OR wh_mc = :v2) ORDER BY dataid LIMIT 1"},
    };
    // One missing record makes the result -1 for the whole line, but the loop goes on, so a single
    // call marks every missing field.
    int code = 0;
    for (const Lookup& l : lookups) {
        const QStringView name(l.param);
        const QString value = call.text(name).trimmed();
        // An optional field left empty stays empty and does not affect the result. The account is
        // required: an empty @Kmcode skips the query and is marked as not found.
        if (value.isEmpty() && name != u"@Kmcode")
            continue;
        const QString id = value.isEmpty() ? QString() : lookUp(c, QString::fromLatin1(l.sql), value);
        if (id.isEmpty())
            code = -1;
        // The answer overwrites the text that was passed in, which is why these parameters are
        // registered as InOut.
        call.setValue(name, id.isEmpty() ? QString::fromLatin1(kNotFound) : id);
    }
    call.setReturnValue(code);
}

} // namespace

void registerVoucherFiles(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_HQ_DjExport"),
                      .params = {text("@ID", 20), text("@AcID1", 50), text("@AcID2", 50), text("@Mode", 1), text("@Type", 1),
                                 text("@StartDate", 10), text("@EndDate", 10)},
                      .body = voucherFileRows,
                      .description = QStringLiteral("the account-code table of the voucher files (S, D, I) and the export rows (A)"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(-1),
                      .rightOfCall = [](const ProcedureCall& call) {
                          // Listing a kind asks for no function right, and the export has its own.
                          // "D", "I" and unknown modes all fall to the last return, so a mode
                          // added to the body counts as a change under the import right until it
                          // gets a case here.
                          const QString m = mode(call);
                          if (m == u"S")
                              return CallRight{};
                          if (m == u"A")
                              return CallRight{.functionRight = kExportRight};
                          return CallRight{.changes = true, .functionRight = kImportRight};
                      }});
    QList<ProcParam> lineParams;
    // These names must match the lookup table in checkFileLine, which reads and writes the
    // parameters by name.
    for (const char* n : {"@InputOperName", "@Etype", "@Dtype", "@Kmcode", "@ction", "@Ctype", "@Mtion", "@Jtion"})
        lineParams.append(text(n, 66, InOut));
    c.procedures.add({.name = QStringLiteral("Pz_Import_jc"),
                      .params = lineParams,
                      .body = checkFileLine,
                      .description = QStringLiteral("the records a voucher file line names (-1 and \"#~HaveNo~#.\" for what is missing)"),
                      .readOnly = true,
                      .functionRight = kImportRight});
    // The reader of hesuan must go by position: eight one-character flags in the order of the
    // SELECT, then CUSSECT from the ninth character on. An account with only JC_BM and JC_QTY set
    // to 1 gives "10010000" followed by its CUSSECT. Reordering the columns would silently change
    // what each position means.
    c.statements.add({.name = QStringLiteral("VF_AccountFlags"),
                      .sql = QStringLiteral("SELECT CAST(JC_BM AS VARCHAR(1)) || CAST(JC_DW AS VARCHAR(1)) || CAST(JC_ZY AS VARCHAR(1)) || "
                                            "CAST(JC_QTY AS VARCHAR(1)) || CAST(JC_KH AS VARCHAR(1)) || CAST(JC_Mtion AS VARCHAR(1)) || "
                                            "CAST(JC_WB AS VARCHAR(1)) || CAST(JC_jtion AS VARCHAR(1)) || CUSSECT AS hesuan "
                                            "FROM ation_pz WHERE dataid = :acid"),
                      .description = QStringLiteral("an account's auxiliary flags and custom-item flags as one text (the voucher import)"),
                      .readOnly = true,
                      .functionRight = kImportRight});
}

} // namespace ledra::db
