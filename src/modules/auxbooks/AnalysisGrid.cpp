/*
 * Fetches the figures of an auxiliary analysis, lays them out in a table widget and turns that
 * table into rows for printing. The calls run in order: openAnalysisFigures fills a packet,
 * resetAnalysisGrid sets the five fixed columns, and writeAnalysisGrid adds a column per item and
 * the rows. Printing works from the cells, not from the packet, so the way amountItem shows a
 * negative, by red text, is part of the data that analysisPrintRows reads back.
 */
#include "modules/auxbooks/AnalysisGrid.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "forms/print/FormPrint.h"
#include "modules/books/AccountBooks.h"
#include "modules/auxbooks/ItemAccountAnalysis.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/ResultCodes.h"

#include <QtGui/QGuiApplication>

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

namespace ledra::auxbooks {

namespace {

const QColor kBandColor(219, 232, 238); // 15657179

// An amount as the grid shows it: grouped, blank for 0; negative in red
// as its magnitude.
QTableWidgetItem* amountItem(qint64 units, bool signedText = false)
{
    // Amounts arrive as integers in ten-thousandths: 12500 stands for 1.25. With signedText a
    // negative keeps its minus sign and the normal colour; otherwise -12500 is shown as 1.25 in
    // red.
    const double v = double(units) / 10000.0;
    auto* item = new QTableWidgetItem(FormatNumberGrouped(signedText || v >= 0 ? v : -v));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!signedText && v < 0)
        item->setForeground(Qt::red);
    return item;
}

QTableWidgetItem* centred(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

int openAnalysisFigures(client::TdmClient& dm, const QString& procedure, const QStringList& names, QVariantList values, DataPacket& figures)
{
    client::DataModuleServices services(dm);
    client::ClientDataSet data;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int code = dm.OpenProcData(procedure, names, values, data);
    // The cursor is restored before a result code is reported, so no message appears under the
    // hourglass.
    QGuiApplication::restoreOverrideCursor();
    if (code < 0 && code != -1)
        forms::CheckResultCode(code, services);
    // On a negative code the caller's figures stay as they were.
    if (code >= 0)
        figures = data.data();
    return code;
}

void resetAnalysisGrid(QTableWidget* grid, const QStringList& headings)
{
    // Removes headings as well as cells, which is why the five fixed headings are set again below.
    // The item columns of an earlier result go with the column count.
    grid->clear();
    grid->setRowCount(1);
    grid->setColumnCount(5);
    grid->setHorizontalHeaderLabels(
        {headings.value(0), headings.value(1), QStringLiteral("统计方式"), QStringLiteral("方向"), QStringLiteral("合计")});
    const int widths[5] = {120, 180, 60, 40, 120};
    for (int c = 0; c < 5; ++c)
        grid->setColumnWidth(c, widths[c]);
}

void writeAnalysisGrid(QTableWidget* grid, const DataPacket& d, const QString& rowFlags)
{
    // The items in their order: the first row item's rows name them all.
    QStringList items, names;
    // Collects item ids until one repeats. Rows with the ids A, B, C, A, B, C give three columns,
    // A, B and C, so the packet must list the full set of items for its first row item before
    // starting the next.
    for (int r = 0; r < d.rowCount(); ++r) {
        const QString id = d.value(r, d.fieldIndex(QStringLiteral("itemid"))).toString();
        if (items.contains(id))
            break;
        items.append(id);
        names.append(d.value(r, d.fieldIndex(QStringLiteral("itemname"))).toString());
    }
    const QList<AnalysisRow> rows = analysisRows(d, items, rowFlags);
    // The first five headings are not written here; they come from resetAnalysisGrid.
    grid->setColumnCount(5 + int(items.size()));
    for (int i = 0; i < names.size(); ++i) {
        grid->setHorizontalHeaderItem(5 + i, new QTableWidgetItem(names[i]));
        grid->setColumnWidth(5 + i, 120);
    }
    // An empty result still leaves one blank row.
    grid->setRowCount(std::max(1, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        const AnalysisRow& row = rows[r];
        grid->setItem(r, 0, new QTableWidgetItem(row.code));
        grid->setItem(r, 1, new QTableWidgetItem(row.name));
        grid->setItem(r, 2, centred(row.kind));
        grid->setItem(r, 3, centred(row.direction));
        // The total keeps its sign in the text, unlike the item cells, which turn red.
        grid->setItem(r, 4, amountItem(row.total, true));
        for (int i = 0; i < row.cells.size(); ++i)
            grid->setItem(r, 5 + i, amountItem(row.cells[i]));
        // Runs after the row's cells exist, since a background can be set only on an item;
        // positions without one are skipped.
        if (row.coloured)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QTableWidgetItem* item = grid->item(r, c))
                    item->setBackground(kBandColor);
    }
}

QList<QStringList> analysisPrintRows(const QTableWidget* grid)
{
    QList<QStringList> out;
    QStringList heading;
    for (int c = 0; c < grid->columnCount(); ++c)
        heading.append(grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString());
    out.append(heading);
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            const QString text = item ? item->text() : QString();
            if (c <= 3) {
                row.append(text);
                continue;
            }
            // Undoes amountItem: the grouping is parsed away and red text makes the value
            // negative, so a red 1.25 becomes -1.25. A signed total is not red and keeps the sign
            // of its text. Changing the colour in amountItem means changing this test too.
            const double v = StrToMoneyGrouped(text);
            row.append(RoundTo4Str(item && item->foreground().color() == Qt::red ? -v : v));
        }
        out.append(row);
    }
    return out;
}

bool printAnalysisGrid(client::TdmClient& dm, const QTableWidget* grid, const QString& title, const QString& month, QChar mode,
                       const QString& outputFile)
{
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), title, 40),
                                            forms::PrintHeadEntry(QStringLiteral("月份"), month),
                                            forms::PrintHeadEntry(QStringLiteral("单位"),
                                                                  dm.ReadSysValueCW(QStringLiteral("companyfullname")))};
    return books::printTable(title, head, analysisPrintRows(grid), mode, outputFile, true);
}

} // namespace ledra::auxbooks
