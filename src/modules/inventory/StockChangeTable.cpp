#include "modules/inventory/StockChangeTable.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::inventory {
namespace {

double rounded4(double value)
{
    return StrToFloat4(RoundTo4Str(value));
}

} // namespace

template <typename Add> void StockChangeTable::alongChain(int rec, Add add)
{
    for (qsizetype steps = 0; rec > 0 && rec < m_rows.size() && steps < m_rows.size(); ++steps) {
        add(m_rows[rec]);
        rec = m_rows[rec].parentRec;
    }
}

int StockChangeTable::Build(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end)
{
    m_rows.clear();
    const QStringList names{QStringLiteral("@szccid"), QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"),
                            QStringLiteral("@lMode"), QStringLiteral("@Oper_ID")};
    int failure = 0;
    auto run = [&](const QString& procedure, int mode, client::ClientDataSet& rows) {
        const int code = dm.OpenProcData(procedure, names, {store, begin, end, mode, dm.login().LoginOperatorId}, rows);
        if (code < 0 && failure == 0)
            failure = code;
        return code >= 0;
    };

    client::ClientDataSet tree(QStringLiteral("cdsTree"));
    if (run(QStringLiteral("Suc_BB_KC_Bdbase"), 1, tree)) {
        int largest = 0;
        for (tree.first(); !tree.eof(); tree.next())
            largest = std::max(largest, int(tree.fieldByName(u"REC").asInteger()));
        m_rows.resize(largest + 10);
        for (tree.first(); !tree.eof(); tree.next()) {
            const int rec = int(tree.fieldByName(u"REC").asInteger());
            if (rec <= 0)
                continue;
            StockChangeRow& r = m_rows[rec];
            r.code = tree.fieldByName(u"ACODE").asString();
            r.name = tree.fieldByName(u"wh_mc").asString();
            r.area = tree.fieldByName(u"AREA").asString();
            r.unit = tree.fieldByName(u"UNIT_mc1").asString();
            r.spec = tree.fieldByName(u"GG").asString();
            r.model = tree.fieldByName(u"TYPE").asString();
            r.parentId = tree.fieldByName(u"PID").asString();
            r.id = tree.fieldByName(u"dataid").asString();
            r.children = int(tree.fieldByName(u"child").asInteger());
            r.parentRec = int(tree.fieldByName(u"F_jlid").asInteger());
        }
    }

    // Each (REC, QTY) row of a result added along the chain.
    auto addEach = [&](client::ClientDataSet& rows, auto add) {
        for (rows.first(); !rows.eof(); rows.next()) {
            const double q = rows.fieldByName(u"QTY").asFloat();
            alongChain(int(rows.fieldByName(u"REC").asInteger()), [&](StockChangeRow& r) { add(r, q); });
        }
    };
    client::ClientDataSet moves(QStringLiteral("cdsMoves"));
    if (run(QStringLiteral("Suc_BB_KC_swstion"), 1, moves))
        addEach(moves, [](StockChangeRow& r, double q) {
            if (q > 0)
                r.received = rounded4(r.received + q);
            else
                r.issued = rounded4(r.issued - q);
        });
    client::ClientDataSet after(QStringLiteral("cdsAfter"));
    if (run(QStringLiteral("Suc_BB_KC_swstion"), 2, after))
        addEach(after, [](StockChangeRow& r, double q) { r.end = rounded4(r.end - q); });
    client::ClientDataSet now(QStringLiteral("cdsNow"));
    if (run(QStringLiteral("Suc_BB_KC_swsckgoods"), 2, now))
        addEach(now, [](StockChangeRow& r, double q) { r.end = rounded4(r.end + q); });

    for (StockChangeRow& r : m_rows)
        r.before = rounded4(r.end - r.received + r.issued);
    return failure;
}

QList<StockChangeRow> StockChangeTable::Level(const QString& parent) const
{
    QList<StockChangeRow> out;
    for (const StockChangeRow& r : m_rows)
        if (!r.id.trimmed().isEmpty() && r.parentId == parent && r.id != parent) // the root is no child of its own
            out.append(r);
    return out;
}

QList<StockChangeRow> StockChangeTable::List(const QString& classId) const
{
    QList<StockChangeRow> out;
    for (const StockChangeRow& r : m_rows)
        if (!r.id.trimmed().isEmpty() && r.children <= 0 && (classId == u"00000" || r.id.startsWith(classId)))
            out.append(r);
    return out;
}

const StockChangeRow* StockChangeTable::Find(const QString& id) const
{
    for (const StockChangeRow& r : m_rows)
        if (!r.id.isEmpty() && r.id == id)
            return &r;
    return nullptr;
}

} // namespace ledra::inventory
