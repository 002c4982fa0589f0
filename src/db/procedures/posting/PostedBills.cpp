/*
 * Loads all posted bills into two flat arrays and answers lookups on them. The heads are read
 * first, in posting order; the rows are then read by dcode and matched to the heads in a single
 * pass through an index sorted the same way. Each head keeps the start and length of its stretch
 * of rows, which billRows copies out, while findRow reaches a single row by its id. Heads and rows
 * must therefore keep their places once loaded.
 */
#include "db/procedures/posting/PostedBills.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/StoredUnits.h"

#include <QtCore/QSet>

#include <algorithm>
#include <numeric>

namespace ledra::db {

using namespace stored;

PostedBills readPostedBills(Connection& c)
{
    PostedBills out;
    // The heads and the rows apart: each head column is read once a bill,
    // not once a row.
    BoundQuery h(c,
                 QStringLiteral("SELECT dcode, PostSeq, Sourcedcode, billstyle, VchState, Red_Z, dcid, zcid, proctid, IF_DJSH "
                                "FROM sd_lead WHERE Draft = 2 ORDER BY PostSeq, dcode"));
    h.exec();
    while (h.next()) {
        PostedBillHead b;
        b.dcode = h.value(0).toLongLong();
        b.postSeq = h.value(1).toLongLong();
        b.original = h.value(2).toLongLong();
        b.billstyle = h.value(3).toInt();
        b.vchState = h.value(4).toInt();
        b.red = h.value(5).toString() == u"T";
        b.dcid = h.value(6).toString();
        b.zcid = h.value(7).toString();
        b.proctid = h.value(8).toString();
        b.purpose = h.value(9).toString().trimmed();
        out.heads.push_back(std::move(b));
    }
    // The goods that keep batches: a row's batch counts for them only.
    QSet<QString> batchGoods;
    // Fetched once into a set, so that the row query needs no join to the goods.
    BoundQuery g(c, QStringLiteral("SELECT dataid FROM gtion WHERE hz_pz = 1"));
    g.exec();
    while (g.next())
        batchGoods.insert(g.value(0).toString());
    // The rows by bill as the bill index keeps them (no join, no sort), the
    // rows of bills that are not posted passed over; each bill's rows end
    // up together in the flat array.
    const std::vector<qsizetype> order = out.byDcode();
    // The count includes rows of drafts, so it may reserve more than is filled, but the array does
    // not have to grow while it is loaded.
    BoundQuery n(c, QStringLiteral("SELECT COUNT(*) FROM dly"));
    out.rows.reserve(std::size_t(n.exec().scalar().toLongLong()));
    BoundQuery r(
        c,
        QStringLiteral(
            "SELECT dcode, dj_jlid, scid, ccid, ccid2, SP_PH, acid, dcid, usedtype, Sourcedj_jlid, qty, total, agitotal, "
            "cbtotal, cbprice, HS_total, CJ_total, price, agiprice, agi, ToQty, red_Z, RED_ndx, JF_Ttotal, DF_Ttotal FROM dly ORDER BY dcode, "
            "dj_jlid"));
    r.exec();
    // Heads and rows both run upwards by dcode, so the position only moves forward. With heads 3
    // and 7 and rows of 3, 5 and 7, row 3 matches at once, row 5 moves on to head 7 and is skipped
    // as unequal, and row 7 then matches. Changing either order would lose rows silently.
    auto at = order.cbegin();
    while (r.next()) {
        const qint64 dcode = r.integer(0);
        while (at != order.cend() && out.heads[std::size_t(*at)].dcode < dcode)
            ++at;
        // Every posted bill is behind us, and the rows still to come have higher dcodes, so none
        // of them can match.
        if (at == order.cend())
            break;
        PostedBillHead& b = out.heads[std::size_t(*at)];
        if (b.dcode != dcode)
            continue; // a draft's row
        // The start is noted before the bill's first row is appended. A bill without rows keeps 0
        // for both start and count, so the count has to be looked at first.
        if (b.rowCount == 0)
            b.firstRow = qsizetype(out.rows.size());
        ++b.rowCount;
        PostedBillRow& row = out.rows.emplace_back();
        row.id = r.integer(1);
        row.scid = r.text(2);
        row.ccid = r.text(3);
        row.ccid2 = r.text(4);
        row.batch = r.text(5);
        row.acid = r.text(6);
        row.dcid = r.text(7);
        row.usedType = int(r.integer(8));
        row.sourceRow = r.integer(9);
        row.qty = Decimal(r.integer(10), Q);
        row.total = Decimal(r.integer(11), M);
        row.agiTotal = Decimal(r.integer(12), M);
        row.cbTotal = Decimal(r.integer(13), M);
        row.cbPrice = Decimal(r.integer(14), Q);
        row.hsTotal = Decimal(r.integer(15), M);
        row.cjTotal = Decimal(r.integer(16), M);
        row.price = r.integer(17);
        row.agiPrice = r.integer(18);
        row.agi = r.integer(19);
        row.toQty = r.integer(20);
        // Both flags must be exactly 'F'; any other value makes the row not live.
        row.live = r.text(21) == u"F" && r.text(22) == u"F";
        row.jfTotal = Decimal(r.integer(23), M);
        row.dfTotal = Decimal(r.integer(24), M);
        row.batchGoods = !row.batch.isEmpty() && batchGoods.contains(row.scid);
    }
    return out;
}

// Sorts positions rather than the heads themselves, which stay in posting order.
std::vector<qsizetype> PostedBills::byDcode() const
{
    std::vector<qsizetype> order(heads.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return heads[a].dcode < heads[b].dcode; });
    return order;
}

// The head must come from this same object, since its firstRow is a position in these rows. Only
// the fields copied below are filled; the others of BillRow keep their defaults.
QList<BillRow> PostedBills::billRows(const PostedBillHead& bill) const
{
    QList<BillRow> out;
    out.reserve(bill.rowCount);
    for (qsizetype i = 0; i < bill.rowCount; ++i) {
        const PostedBillRow& p = rows[std::size_t(bill.firstRow + i)];
        BillRow& r = out.emplace_back();
        r.scid = p.scid;
        r.acid = p.acid;
        r.usedType = p.usedType;
        r.qty = p.qty;
        r.total = p.total;
        r.agiTotal = p.agiTotal;
        r.cbTotal = p.cbTotal;
        r.hsTotal = p.hsTotal;
        r.cjTotal = p.cjTotal;
        r.jfTotal = p.jfTotal;
        r.dfTotal = p.dfTotal;
    }
    return out;
}

PostedBillRow* PostedBills::findRow(qint64 id)
{
    // The index is rebuilt only when the number of rows has changed. Values in a row may be edited
    // through the returned pointer, but changing an id or reordering rows at the same count would
    // leave the index stale.
    if (m_rowIndex.size() != rows.size()) {
        m_rowIndex.clear();
        m_rowIndex.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            m_rowIndex.emplace_back(rows[i].id, qsizetype(i));
        std::sort(m_rowIndex.begin(), m_rowIndex.end());
    }
    // Positions start at 0, so {id, 0} sorts no later than any entry of that id. If the id is
    // missing, the search stops at the next larger one or at the end, hence both tests below. The
    // pointer holds only until the rows array reallocates.
    const auto it = std::lower_bound(m_rowIndex.begin(), m_rowIndex.end(), std::pair<qint64, qsizetype>{id, 0});
    return it != m_rowIndex.end() && it->first == id ? &rows[std::size_t(it->second)] : nullptr;
}

} // namespace ledra::db
