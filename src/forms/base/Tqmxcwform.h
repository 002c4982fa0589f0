#pragma once

#include "forms/base/TLedraForm.h"

#include <QtCore/QList>
#include <QtCore/QString>

class QBoxLayout;
namespace ledra {
class DataPacket;
}
namespace ledra::controls {
class TQmxDoubleGrid;
class TQueryDataSet;
} // namespace ledra::controls
class QPushButton;
class QTableWidget;
class QWidget;

// The base of the labelled finance windows: a body its descendants fill
// and a bottom panel with 退出 (bound by each descendant) and 打印. 打印
// writes the captions and values of the visible labelled controls into the
// local table "table_b1.dbf" and the rows of each visible grid into
// "table_m1.dbf" (both in the data folder, rewritten at each print, for
// whatever reads them beside the program), then prints the template
// `YtxFile` over the same captions, values and rows.
namespace ledra::forms {

// One print entry: a caption (at most 30 characters, a field name of the
// table), the field width, a value (at most 80 characters).
struct QmxPrintEntry {
    QString caption;
    int width = 0;
    QString value;
};

inline constexpr int kMaxQmxPrintEntries = 40;

// The caption as a field name unique among the first `filled` entries:
// "Ytx" for none, cut to 8 bytes (9 where the eighth byte opens a two-byte
// character), then the cut caption followed by 1, 2, ... while taken.
QString UniqueCaption(const QList<QmxPrintEntry>& entries, int filled, const QString& caption);

// A grid as the export reads it: the headings, the widths in pixels and
// the rows of cells (blank rows included).
struct QmxGridRows {
    QStringList headings;
    QList<int> widths;
    QList<QStringList> rows;
};
QmxGridRows gridRowsOf(const QTableWidget& grid);
// A double grid's columns (hidden ones included) and its data rows.
QmxGridRows gridRowsOf(const controls::TQmxDoubleGrid& grid);

// The look-up of the query's types set that names records of a base kind
// ("Atype", "Ptype", ...); empty for a kind without one.
QString lookupOfKind(int basicType);

// Fills the double grid from the rows by its column definitions: the part
// after "##" names the field; "行号" numbers the rows from 1, followed by
// ".." where the rest names a field above 0 in the row. The rows after
// the last are emptied, then the grid's saved layout is applied.
void FillDoubleGrid(const DataPacket& rows, controls::TQmxDoubleGrid& grid);

// The local tables of a print; false when a table could not be started or
// opened (OpenLocalTable shows its own message).
bool WriteLabelTable(const QList<QmxPrintEntry>& entries);
bool WriteGridTable(const QmxGridRows& grid);

class Tqmxcwform : public TLedraForm {
    Q_OBJECT
public:
    explicit Tqmxcwform(client::TdmClient& dm, QWidget* parent = nullptr);

    // The print template, without its extension; the window's title when empty.
    QString YtxFile;

    // Opens the query the descendant set up (procedure, parameters and the
    // look-ups' parameter lists fetched): the ids of the visible labelled
    // controls go to the look-ups of their kinds (not for ftDataSet), their
    // names come back into the controls, and every visible double grid is
    // filled from the rows (not for ftTypes). Controls of one kind share a
    // look-up: the last id set wins. The dataset is closed again.
    void ResolveControlNames(controls::TQueryDataSet& query);

    // 打印: the two tables, then the template.
    void BitBtn2Click();
    // The two tables alone; false when one of them failed.
    bool writePrintTables();

    QWidget* pnlBody = nullptr;
    QWidget* pnlBottom = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

protected:
    // The bottom panel's row, where a descendant adds its own buttons
    // before 退出 and 打印.
    QBoxLayout* bottomRow() { return m_bottomRow; }

private:
    QList<QmxPrintEntry> labelledEntries() const;
    // The visible grids, plain and double, in component order.
    QList<QmxGridRows> visibleGridRows() const;
    QBoxLayout* m_bottomRow = nullptr;
};

} // namespace ledra::forms
