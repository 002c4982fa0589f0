#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

class QTableWidget;

namespace ledra::client {
class TdmClient;
}

// The result grid the two auxiliary analyses share (item by account and
// project by item): five fixed columns (code, name, "统计方式", "方向",
// "合计") and one per column item, the bands of analysisRows with their
// colours and red amounts, and its print through the print layer.
namespace ledra::auxbooks {

// The analysis procedure's figures under the hourglass; a negative code
// other than −1 (nothing chosen) shown. The procedure's code.
int openAnalysisFigures(client::TdmClient& dm, const QString& procedure, const QStringList& names, QVariantList values,
                        DataPacket& figures);
// The grid emptied back to its five columns under the headings of the
// code and name columns.
void resetAnalysisGrid(QTableWidget* grid, const QStringList& headings);
// The figures' bands for the rows chosen ("1111" ...): a column per item
// in the figures' order (named by `itemname`), then the rows.
void writeAnalysisGrid(QTableWidget* grid, const DataPacket& figures, const QString& rowFlags);
// The grid as its print copy: the heading row and columns 0-3 as text,
// every amount plain (a red one negative, an empty one "0").
QList<QStringList> analysisPrintRows(const QTableWidget* grid);
// Prints the grid under the template named by the title, its head the
// title ("表名"), the range ("月份") and the company ("单位"): 'G' prints
// (with a file, a PDF), 'V' previews, 'P' opens the template; another
// mode prepares the data only. False after the print layer's message.
bool printAnalysisGrid(client::TdmClient& dm, const QTableWidget* grid, const QString& title, const QString& month, QChar mode,
                       const QString& outputFile = {});

} // namespace ledra::auxbooks
