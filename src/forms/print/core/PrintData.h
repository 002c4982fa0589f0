#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The print head and the print body that every printable window fills
// before it hands them to the print layer: the head one record of named
// texts (title, company, the values of the window's labelled controls),
// the body one record per grid row. Both live for the whole process; each
// fill replaces the whole earlier content, and a failed fill leaves the
// dataset without fields. Every field is a text of a stated size in bytes
// (code page 936), and values are cut to it.
namespace ledra {
class CellGrid;
}
namespace ledra::controls {
class GeneralGridModel;
}
namespace ledra::billgrid {
class GeneralWGridModel;
}

namespace ledra::forms {

DataPacket& PrintHeadData();
DataPacket& PrintBodyData();

// One head entry as callers build them: Name up to 30 bytes, Width the
// longest value expected in bytes, Value up to 80 bytes. An entry with an
// empty Name is ignored.
struct TPrintHeadItem {
    QString Name;
    qint32 Width = 0;
    QString Value;
};

inline constexpr int kMaxHeadEntries = 200;
inline constexpr int kMaxBodyColumns = 256;
inline constexpr QStringView kQuantityTotalEntry = u"数量合计";

// Rebuilds the head from the first `count` entries: one field of size
// Width + 1 per named entry (except "数量合计"), one record.
void SetPrintHead(int count, const QList<TPrintHeadItem>& items);

// ---- field names ------------------------------------------------------------------------

// A heading as a field name: trailing blanks removed ("tpl" when empty), a
// name over 28 bytes cut to 28, or to 29 where byte 28 would split a
// double-byte character.
QString cutFieldName(const QString& heading);

// The names of one body, unique without regard to case: a name given
// before gets the digits of a counter (1, 2, ...) appended, and the test
// starts again, so three "金额" give "金额", "金额1", "金额2".
class FieldNameTable {
public:
    QString add(const QString& cutName);
    const QStringList& names() const { return m_names; }

private:
    bool contains(const QString& name) const;
    QStringList m_names;
};

// ---- body fillers -------------------------------------------------------------------------

// A plain string grid (row 0 the headings): the grid's columns, field
// sizes from the longest text, the totals test on the last data row.
void PrintBodyFromStringGrid(const CellGrid& grid);
void PrintBodyFromFinanceGrid(const CellGrid& grid);
// The same without the totals test; dropLastRow leaves the last data row out.
void PrintBodyFromSupGrid(const CellGrid& grid, bool dropLastRow);
// The list grid by its column definitions: with the totals test unless the
// grid prints its totals row (PrintTotal).
void PrintBodyFromGeneralGrid(const controls::GeneralGridModel& grid);
// Without the totals test, sizes one byte larger.
void PrintBodyFromGeneralGridB(const controls::GeneralGridModel& grid);
// Without the totals test; dropLastRow leaves the last data row out.
void PrintBodyFromGeneralGridEx(const controls::GeneralGridModel& grid, bool dropLastRow);
// The editable bill grid: fields of 100 bytes, the totals test.
void PrintBodyFromWideGrid(const billgrid::GeneralWGridModel& grid);
// A bill's main rows, then (when it has any) a separator record with the
// text in the second field, then the second grid's rows, in one body whose
// fields are the first grid's column kinds and the second's that the first
// lacks.
void PrintBodyFromTwoWideGrids(const billgrid::GeneralWGridModel& grid1, const billgrid::GeneralWGridModel& grid2,
                               const QString& separatorText);

// Whether the row is a closing totals row: column 0 trimmed, or column 1,
// 2 or 3 as it stands, is "合计", "合 计" or "合  计".
bool isTotalsRowText(const QStringList& cells);

// ---- the print settings file -----------------------------------------------------------

// The program folder's "CONFIG.CFG".
QString configCfgPath();
// The value of the key (upper-cased); a key the file lacks is added to it
// (before "END") and reads empty; a file that cannot be opened shows
// "配置文件…打开错误" and reads empty.
QString GetConfigCfg(const QString& key);
// Replaces the key's line; the file must be there (a file error reaches the
// caller as UserError).
void WriteConfigCfg(const QString& key, const QString& value);

} // namespace ledra::forms
