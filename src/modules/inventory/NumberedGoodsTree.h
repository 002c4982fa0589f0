#pragma once

#include "session/ClientDataSet.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <algorithm>

namespace ledra::client {
class TdmClient;
}

// The goods tree as "Suc_BB_KC_Bdbase" numbers it (REC, with the number of
// each record's parent in F_jlid): the working table of the windows that
// add figures per goods along the tree (the store stock change table, the
// stock movement summary). Row is a GoodsTreeRow with the window's figures.
namespace ledra::inventory {

struct GoodsTreeRow {
    QString code, name, area, unit, spec, model;
    QString parentId, id;
    int children = 0;
    int parentRec = 0;
};

// The procedures of these tables, one call each with the store, the range
// and the mode as the operator; the first negative code is kept in
// `failure`. True when the rows came.
class NumberedFigures {
public:
    NumberedFigures(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end);
    bool Open(const QString& procedure, int mode, client::ClientDataSet& rows);
    int Failure() const { return m_failure; }

private:
    client::TdmClient& m_dm;
    QVariantList m_values;
    int m_failure = 0;
};

template <typename Row> class NumberedGoodsTree {
public:
    // The rows of the numbered tree, indexed by their record number.
    void Load(client::ClientDataSet& tree)
    {
        int largest = 0;
        for (tree.first(); !tree.eof(); tree.next())
            largest = std::max(largest, int(tree.fieldByName(u"REC").asInteger()));
        m_rows.resize(largest + 10);
        for (tree.first(); !tree.eof(); tree.next()) {
            const int rec = int(tree.fieldByName(u"REC").asInteger());
            if (rec <= 0)
                continue;
            Row& r = m_rows[rec];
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
    void Clear() { m_rows.clear(); }

    // Runs `add` on the record and each record above it; a chain that loops
    // stops after as many steps as the table has rows.
    template <typename Add> void AlongChain(int rec, Add add)
    {
        for (qsizetype steps = 0; rec > 0 && rec < m_rows.size() && steps < m_rows.size(); ++steps) {
            add(m_rows[rec]);
            rec = m_rows[rec].parentRec;
        }
    }

    // The rows whose parent is `parent` (one level of the tree).
    QList<Row> Level(const QString& parent) const
    {
        QList<Row> out;
        for (const Row& r : m_rows)
            if (!r.id.trimmed().isEmpty() && r.parentId == parent && r.id != parent) // the root is no child of its own
                out.append(r);
        return out;
    }
    // The goods rows under the class (every goods for "00000"; a goods id
    // lists that goods alone).
    QList<Row> List(const QString& classId) const
    {
        QList<Row> out;
        for (const Row& r : m_rows)
            if (!r.id.trimmed().isEmpty() && r.children <= 0 && (classId == u"00000" || r.id.startsWith(classId)))
                out.append(r);
        return out;
    }
    // The row of an id; nullptr when the table has none.
    const Row* Find(const QString& id) const
    {
        for (const Row& r : m_rows)
            if (!r.id.isEmpty() && r.id == id)
                return &r;
        return nullptr;
    }

    QVector<Row>& Rows() { return m_rows; }
    const QVector<Row>& Rows() const { return m_rows; }

private:
    QVector<Row> m_rows; // index: the server's record number
};

} // namespace ledra::inventory
