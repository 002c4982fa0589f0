/*
 * Builds the voucher journal, one row per voucher line within a range of dates, numbers and
 * voucher type. The WHERE text and its binds are put together from the same range fields, and the
 * result is fetched through a field list that follows the SELECT column by column. A second packet
 * with two fields renamed gives lineSummary the names it reads, and the summary it returns
 * replaces Notes2 in the rows handed back. A range without vouchers gives an empty packet that
 * still has its fields.
 */
#include "db/procedures/periods/VoucherJournal.h"

#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Voucher.h"
#include "db/procedures/vouchers/VoucherLists.h"

namespace ledra::db {

DataPacket voucherJournalRows(Connection& c, const JournalRange& range)
{
    // These two limits apply to every call, and BETWEEN includes both end numbers.
    QString condition = QStringLiteral("h.Draft = 2 AND h.pz_no BETWEEN :n1 AND :n2");
    // An empty or zero field adds no condition. Each placeholder added here needs its bind below
    // under the same test: with only an end date given, the query holds :n1, :n2 and :to, and
    // nothing else may be bound.
    if (!range.from.isEmpty())
        condition += QStringLiteral(" AND h.Date >= :from");
    if (!range.to.isEmpty())
        condition += QStringLiteral(" AND h.Date <= :to");
    if (range.type > 0)
        condition += QStringLiteral(" AND h.TS_type = :t");
    // Only the voucher head is an inner join. The account, department, employee and other names
    // come by left joins, so a line without them stays in the journal with empty names and zero
    // flags. l.Notes is selected twice on purpose: the first copy is replaced by the summary, the
    // second keeps the line's own text. The sort ends with dcode and LineNo, which keeps a
    // voucher's lines together and in order.
    SqlQuery q(c,
               QStringLiteral("SELECT h.dcode, h.TS_type, h.Date, h.pz_no, COALESCE(a.aCode, ''), COALESCE(a.wh_mc, ''), l.Notes, h.ZY, "
                              "l.Notes, h.CHECKE, h.accte, h.ZDR, h.RED_ndx, h.MS_zt, l.acid, COALESCE(a.JC_BM, 0), l.proctid, "
                              "COALESCE(a.JC_ZY, 0), l.zcid, COALESCE(a.JC_KH, 0), l.dcid, COALESCE(a.JC_DW, 0), "
                              "COALESCE(a.JC_Mtion, 0), l.McID, COALESCE(a.JC_jtion, 0), l.jcid, l.JDate, l.J_djNo, l.JF_TQTY, "
                              "l.JF_TTotal, l.wJF_TTotal, l.DF_TQTY, l.DF_TTotal, l.wDF_TTotal, COALESCE(d.wh_mc, ''), "
                              "COALESCE(e.wh_mc, ''), COALESCE(p.wh_mc, ''), COALESCE(j.wh_mc, ''), COALESCE(t.wh_mc, '')")
                   + ledger::customItemColumns()
                   + QStringLiteral(" FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = l.dcode LEFT JOIN ation_pz a ON a.dataid = l.acid "
                                    "LEFT JOIN Pz_sdsup s ON s.dj_jlid = l.dj_jlid LEFT JOIN department d ON d.dataid = l.proctid "
                                    "LEFT JOIN etion e ON e.dataid = l.zcid LEFT JOIN ction p ON p.dataid = l.dcid "
                                    "LEFT JOIN Mtion j ON j.dataid = l.McID LEFT JOIN jtion t ON t.dataid = l.jcid WHERE ")
                   + condition + QStringLiteral(" ORDER BY h.Date, h.TS_type, h.pz_no, h.dcode, l.LineNo"));
    q.bind(QStringLiteral("n1"), range.firstNumber).bind(QStringLiteral("n2"), range.lastNumber);
    if (!range.from.isEmpty())
        q.bind(QStringLiteral("from"), range.from);
    if (!range.to.isEmpty())
        q.bind(QStringLiteral("to"), range.to);
    if (range.type > 0)
        q.bind(QStringLiteral("t"), range.type);
    q.exec();
    constexpr int Q = Decimal::kQuantityScale, M = Decimal::kMoneyScale;
    // Matched to the SELECT by position, not by name: pz_no arrives as "number", the seventh
    // column, l.Notes, as Notes2 and the ninth, l.Notes again, as Notes1. A column added or moved
    // in one list has to be added or moved in the other.
    QList<FieldInfo> fields{intField("dcode"),
                            intField("TS_TYPE"),
                            textField("date", 10),
                            intField("number"),
                            textField("acode", 25),
                            textField("awh_mc", 60),
                            textField("Notes2", 500),
                            textField("ZY", 250),
                            textField("Notes1", 250),
                            textField("checke", 25),
                            textField("accte", 25),
                            textField("ZDR", 25),
                            textField("red_ndx", 1),
                            intField("ms_zt"),
                            textField("acid"),
                            intField("JC_BM"),
                            textField("proctid", 25),
                            intField("JC_ZY"),
                            textField("zcid", 25),
                            intField("JC_KH"),
                            textField("dcid", 25),
                            intField("JC_DW"),
                            intField("JC_Mtion"),
                            textField("McID"),
                            intField("JC_Jtion"),
                            textField("JcID", 25),
                            textField("JDate", 10),
                            textField("J_djNo", 30),
                            decField("JF_Tqty", Q),
                            decField("JF_Ttotal", M),
                            decField("wJF_Ttotal", M),
                            decField("DF_Tqty", Q),
                            decField("DF_Ttotal", M),
                            decField("wDF_Ttotal", M),
                            textField("deptname", 66),
                            textField("empname", 60),
                            textField("partnername", 66),
                            textField("projectname", 66),
                            textField("settlename", 66)};
    // Comes last because customItemColumns stands at the end of the SELECT list; the two must
    // agree in number and order.
    fields += customItemFields();
    DataPacket rows = q.fetchPacket(fields);
    // The summary the flags ask for, from the line's notes and items
    // (lineSummary reads "Notes", "j_djno" and the items by name).
    QList<FieldInfo> named = rows.fields();
    // Only the copied field list is renamed. The positions are looked up in rows, which keeps the
    // names the caller receives.
    named[rows.fieldIndex(u"Notes2")].name = QStringLiteral("Notes");
    named[rows.fieldIndex(u"J_djNo")].name = QStringLiteral("j_djno");
    DataPacket reading(named);
    // Every row is copied in order, so row r of reading is the same voucher line as row r of rows.
    // The summary loop relies on that.
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        reading.appendRow(rows.row(r));
    // Valid for out as well, which is built from the same field list.
    const int notes2 = rows.fieldIndex(u"Notes2");
    DataPacket out(rows.fields());
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        QVariantList row = rows.row(r);
        // The summary is read from reading while the changed copy goes to out, so a finished
        // summary is never taken for a line's notes.
        row[notes2] = lineSummary(reading, int(r), range.summaryFlags);
        out.appendRow(row);
    }
    return out;
}

} // namespace ledra::db
