#pragma once

#include "controls/GridFixture.h"
#include "controls/billgrid/model/GeneralWGridModel.h"

#include <QtCore/QStringList>

#include <utility>
#include <vector>

namespace ledra::test {

// An editable grid with its layout file in a temporary folder, counting its
// totals events and collecting its messages.
struct WGridFixture {
    TempDir dir;
    billgrid::GeneralWGridModel grid;
    int totals = 0;
    std::vector<std::pair<QString, QString>> messages; // text, title

    WGridFixture()
    {
        grid.SetLayoutFile(dir.file(QStringLiteral("xtconfig.dat")));
        grid.CalcHejiEvent = [this] { ++totals; };
        grid.ShowMessage = [this](const QString& text, const QString& title) { messages.emplace_back(text, title); };
    }
    // Defines the columns, loads the rows (fields named by captions) and applies.
    void show(const QStringList& definitions, const QStringList& fields = {}, const std::vector<QStringList>& rows = {})
    {
        grid.FieldListAll() = definitions;
        if (!fields.isEmpty())
            grid.LoadFromDataSet(textPacket(fields, rows));
        grid.ApplyFieldList();
    }
    // A bill grid of goods lines.
    void bill(const QStringList& definitions, const QStringList& fields = {}, const std::vector<QStringList>& rows = {})
    {
        grid.SetVchtype(11);
        grid.SetBasicType(billgrid::LineBasicType::btPtype);
        show(definitions, fields, rows);
    }
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 1; r < grid.RowCount(); ++r)
            out.append(grid.ViewText(r, col));
        return out;
    }
    // Types text into a visible cell as the in-place editor leaves it.
    void type(int col, int row, const QString& text)
    {
        grid.SetCurrentCell(col, row);
        grid.SetViewText(row, col, text);
    }
};

} // namespace ledra::test
