#pragma once

#include "common/data/DataPacket.h"
#include "controls/grid/model/GeneralGridModel.h"
#include "support/TempDir.h"

#include <QtCore/QStringList>

#include <vector>

namespace ledra::test {

// A text packet whose field names are the given captions (or field names).
inline DataPacket textPacket(const QStringList& fields, const std::vector<QStringList>& rows)
{
    QList<FieldInfo> infos;
    for (const QString& f : fields)
        infos.append({f, FieldType::String, 50});
    DataPacket p(infos);
    for (const QStringList& row : rows) {
        QVariantList cells;
        for (const QString& c : row)
            cells.append(c.isEmpty() ? QVariant() : QVariant(c));
        p.appendRow(cells);
    }
    return p;
}

// A list grid with its layout file in a temporary folder.
struct GridFixture {
    TempDir dir;
    controls::GeneralGridModel grid;

    GridFixture() { grid.SetLayoutFile(dir.file(QStringLiteral("xtconfig.dat"))); }

    // Defines the columns, loads the rows (fields named by the captions of
    // `fields`) and renders.
    void show(const QStringList& definitions, const QStringList& fields, const std::vector<QStringList>& rows)
    {
        grid.FieldListAll() = definitions;
        grid.LoadFromDataSet(textPacket(fields, rows));
        grid.ApplyFieldList();
    }
    // The texts of one view column, rows 1..RowCount-1.
    QStringList column(int viewColumn) const
    {
        QStringList out;
        for (int r = 1; r < grid.RowCount(); ++r)
            out.append(grid.ViewText(r, viewColumn));
        return out;
    }
    QStringList links() const
    {
        QStringList out;
        for (int r = 1; r < grid.RowCount(); ++r)
            out.append(QString::number(grid.DataRowOf(r)));
        return out;
    }
};

} // namespace ledra::test
