/*
 * Builds the two packets that printing works from, a head of one record and a body of many, and
 * reads and writes keys of the configuration file. The body fillers describe their grid as a
 * BodyGrid and choose FillRules; fillBody then derives the fields from the headings, finds the
 * last filled row and copies the texts. Joining two wide grids has its own field mapping but
 * shares the row copying. Body builds run through buildBody, which empties the shared packet first
 * and turns standard exceptions into a message box, so a failed build leaves an empty body and the
 * caller gets no exception.
 */
#include "forms/print/core/PrintData.h"

#include "common/error/UserError.h"
#include "common/format/FileRoutines.h"
#include "common/misc/CellGridRoutines.h"
#include "common/routines/ConfigCfgFile.h"
#include "common/text/Cp936.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/grid/model/GeneralGridModel.h"
#include "session/messages/Messages.h"

#include <QtCore/QDir>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

namespace ledra::forms {

// One packet for the whole program, created on first use. Fillers assign to it in place, so a
// reference stays valid while its fields and rows change with the next fill.
DataPacket& PrintHeadData()
{
    static DataPacket head;
    return head;
}

DataPacket& PrintBodyData()
{
    static DataPacket body;
    return body;
}

namespace {

// A field of the print data refused (a build with no field at all).
struct FieldsFailed : std::runtime_error {
    // A type of its own lets buildBody tell missing fields from other failures and choose the
    // message.
    FieldsFailed()
        : std::runtime_error("no fields")
    {
    }
};

const QString kBodyCaption = QStringLiteral("表体");
const QString kHeadCaption = QStringLiteral("表头");

// Appends a record of texts, each cut to its field's size in bytes; missing
// cells stay empty.
void appendRecord(DataPacket& packet, const QStringList& cells)
{
    QVariantList row;
    row.reserve(packet.fieldCount());
    for (int f = 0; f < packet.fieldCount(); ++f) {
        // A null text becomes a null value, while an empty but non-null text stays a text. An
        // empty list therefore gives a record of nulls, and cells beyond the last field are
        // dropped.
        if (f >= cells.size() || cells[f].isNull()) {
            row.append(QVariant());
            continue;
        }
        const int size = packet.fields()[f].size;
        // Sizes are bytes, not characters: two double-byte characters take 4 bytes, so a field of
        // size 3 keeps just the first.
        row.append(cp936::byteLength(cells[f]) > size ? cp936::leftBytes(cells[f], size) : cells[f]);
    }
    packet.appendRow(row);
}

// An empty text counts as blank. Only the plain space does so otherwise; a tab or a full-width
// space is data.
bool blankCell(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

// What a filler reads of a grid: columns, rows (row 0 the headings) and the
// text of a cell.
struct BodyGrid {
    // The text function refers to the grid it was made from, so a BodyGrid must not outlive that
    // grid.
    int columns = 0;
    int rows = 0;
    std::function<QString(int column, int row)> text;
};

// How a field gets its size: the longest text of the column in bytes (at least 2), the same plus
// one, or 100 without measuring.
enum class SizeRule { Longest, LongestPlusOne, Fixed100 };

// The fillers set these by position, so changing the order of the members changes the meaning of
// their calls.
struct FillRules {
    SizeRule size = SizeRule::Longest;
    bool totalsTest = true;
    bool dropLastRow = false;
};

// The last row from the bottom with a non-blank cell in columns 1 on; 0 when none.
int lastDataRow(const BodyGrid& g)
{
    // Column 0 is not looked at, so a row with nothing but a row number there counts as blank.
    // Blank rows above the last filled one are kept.
    for (int r = g.rows - 1; r >= 1; --r)
        for (int c = 1; c < g.columns; ++c)
            if (!blankCell(g.text(c, r)))
                return r;
    return 0;
}

QStringList rowCells(const BodyGrid& g, int row)
{
    QStringList cells;
    cells.reserve(g.columns);
    for (int c = 0; c < g.columns; ++c)
        cells.append(g.text(c, row));
    return cells;
}

// Appends rows 1..last; the last becomes an empty record when it is a totals row.
void appendRows(DataPacket& body, const BodyGrid& g, int last, bool totalsTest,
                const std::function<QStringList(const QStringList&)>& toFields)
{
    // The test sees the grid's own cells, before toFields rearranges them, because it depends on
    // column positions. Only the last row is tested; a subtotal further up is copied. The emptied
    // row still counts, so last = 5 gives 5 records.
    for (int r = 1; r <= last; ++r) {
        const QStringList cells = rowCells(g, r);
        if (r == last && totalsTest && isTotalsRowText(cells))
            appendRecord(body, {});
        else
            appendRecord(body, toFields(cells));
    }
}

// Runs a body build with the failure rules of the print data.
void buildBody(const std::function<DataPacket()>& build)
{
    DataPacket& body = PrintBodyData();
    // Cleared before building, so that a failure cannot leave the previous print's rows to be
    // printed under a new head.
    body = DataPacket();
    try {
        // The build works on a packet of its own, and the shared one receives it only when
        // complete. FieldsFailed must be caught before std::exception, which it derives from.
        body = build();
    } catch (const FieldsFailed&) {
        body = DataPacket();
        SystemMessageBox(QStringLiteral("生成表体字段失败！"), kBodyCaption, SystemIcon::Error);
    } catch (const std::exception&) {
        body = DataPacket();
        SystemMessageBox(QStringLiteral("生成表体打印数据失败！"), kBodyCaption, SystemIcon::Error);
    }
}

void fillBody(const BodyGrid& g, const FillRules& rules)
{
    buildBody([&] {
        // Columns beyond the limit are dropped without a message; a grid with no columns is
        // reported as a failure of the fields.
        const int columns = std::min(g.columns, kMaxBodyColumns);
        if (columns <= 0)
            throw FieldsFailed();
        FieldNameTable names;
        QList<FieldInfo> fields;
        for (int c = 0; c < columns; ++c) {
            FieldInfo f;
            f.name = names.add(cutFieldName(g.text(c, 0)));
            f.type = FieldType::String;
            if (rules.size == SizeRule::Fixed100) {
                f.size = 100;
            } else {
                // The heading row is measured too, and so are rows that are later left out. A
                // longest text of 7 bytes gives size 7, or 8 with LongestPlusOne; a column of
                // empty texts gives 2 or 3.
                qsizetype longest = 0;
                for (int r = 0; r < g.rows; ++r)
                    longest = std::max(longest, cp936::byteLength(g.text(c, r)));
                f.size = int(std::max<qsizetype>(longest, 2)) + (rules.size == SizeRule::LongestPlusOne ? 1 : 0);
            }
            fields.append(f);
        }
        DataPacket body(fields);
        // Narrowed to the columns that became fields, so a row with text only beyond the limit
        // does not count as filled.
        const BodyGrid limited{columns, g.rows, g.text};
        int last = lastDataRow(limited);
        // Drops the last filled row, not the last row of the grid: with rows 8 and 9 blank, row 7
        // is the one that goes. With no filled row there is nothing to drop.
        if (rules.dropLastRow && last > 0)
            --last;
        appendRows(body, limited, last, rules.totalsTest, [](const QStringList& cells) { return cells; });
        return body;
    });
}

BodyGrid cellGridOf(const CellGrid& grid)
{
    return {grid.columnCount(), grid.rowCount(), [&grid](int c, int r) { return grid.cell(c, r); }};
}

// The number of columns comes from the field definitions. Row 0 of GetDisplayText serves as the
// headings, as in the cell grids.
template <typename Model> BodyGrid definitionGridOf(const Model& grid)
{
    return {int(grid.FieldListAll().size()), grid.RowCount(), [&grid](int c, int r) { return grid.GetDisplayText(c, r); }};
}

// The part before the first semicolon: "Name;80" gives "Name", a text without a semicolon is taken
// whole, and ";80" gives an empty kind name.
QString kindNameOf(const QString& definition)
{
    const qsizetype semicolon = definition.indexOf(u';');
    return semicolon < 0 ? definition : definition.left(semicolon);
}

} // namespace

// ---- head -----------------------------------------------------------------------------------

void SetPrintHead(int count, const QList<TPrintHeadItem>& items)
{
    DataPacket& head = PrintHeadData();
    // A count of zero or less leaves the head empty without a message, which is how a caller
    // clears it.
    head = DataPacket();
    if (count <= 0)
        return;
    const int n = std::min<int>(count, int(items.size()));
    // Entries with an empty name and the quantity total entry make no field.
    auto taken = [&](const TPrintHeadItem& item) { return !item.Name.isEmpty() && item.Name != kQuantityTotalEntry; };
    try {
        QList<FieldInfo> fields;
        QStringList values;
        for (int i = 0; i < n; ++i) {
            if (!taken(items[i]))
                continue;
            // A negative width is refused, and so is the largest one, because the field takes
            // Width + 1 and that would overflow. One such entry costs the whole head: the
            // exception ends below with an empty packet and a message.
            if (items[i].Width < 0 || items[i].Width == std::numeric_limits<qint32>::max())
                throw std::invalid_argument("no field of that width");
            // One byte more than the width, so a width of 10 makes a field of 11. Name and value
            // are appended together because appendRecord matches values to fields by position.
            fields.append(FieldInfo{items[i].Name, FieldType::String, items[i].Width + 1});
            values.append(items[i].Value);
        }
        // Reached when entries were given but all of them were skipped, which unlike a count of
        // zero is reported.
        if (fields.isEmpty()) {
            SystemMessageBox(QStringLiteral("生成表头字段失败！"), kHeadCaption, SystemIcon::Error);
            return;
        }
        DataPacket built(fields);
        appendRecord(built, values);
        head = built;
    } catch (const std::exception&) {
        head = DataPacket();
        SystemMessageBox(QStringLiteral("生成表头打印数据失败！"), kHeadCaption, SystemIcon::Error);
    }
}

// ---- field names ------------------------------------------------------------------------------

QString cutFieldName(const QString& heading)
{
    // Only trailing spaces go; leading ones stay part of the name. Headings that are blank
    // throughout become "tpl", which FieldNameTable numbers as tpl, tpl1, tpl2.
    QString name = heading;
    while (!name.isEmpty() && name.back() == u' ')
        name.chop(1);
    if (name.isEmpty())
        return QStringLiteral("tpl");
    constexpr qsizetype kCut = 28;
    if (cp936::byteLength(name) <= kCut)
        return name;
    // 28 bytes, or 29 when a double-byte character straddles byte 28: it
    // stays whole.
    const QString cut = cp936::leftBytes(name, kCut);
    if (cp936::byteLength(cut) == kCut)
        return cut;
    // For one single-byte letter followed by 20 double-byte characters, the cut at 28 gives 27
    // bytes, so 29 are taken: the letter and 14 whole characters.
    return cp936::leftBytes(name, kCut + 1);
}

// Names that differ only in case clash, so "Qty" and "QTY" cannot both be fields.
bool FieldNameTable::contains(const QString& name) const
{
    return std::any_of(m_names.begin(), m_names.end(), [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

QString FieldNameTable::add(const QString& cutName)
{
    QString name = cutName;
    // The number goes onto the cut name, not onto the last attempt: A, A1, A2 and not A12.
    // Numbered names are tested as well, so if a heading "A1" is already in, the second A becomes
    // A2. The result is not cut again and can be longer than cutFieldName allows.
    for (int counter = 1; contains(name); ++counter)
        name = cutName + QString::number(counter);
    m_names.append(name);
    return name;
}

// Column 0 is compared without surrounding spaces, columns 1 to 3 exactly as they stand; text
// further right is not looked at. Between the two characters none, one or two spaces are accepted.
bool isTotalsRowText(const QStringList& cells)
{
    static const QStringList kTotals = {QStringLiteral("合计"), QStringLiteral("合 计"), QStringLiteral("合  计")};
    if (!cells.isEmpty() && kTotals.contains(cells[0].trimmed()))
        return true;
    for (int c = 1; c <= 3 && c < cells.size(); ++c)
        if (kTotals.contains(cells[c]))
            return true;
    return false;
}

// ---- fillers ----------------------------------------------------------------------------------

void PrintBodyFromStringGrid(const CellGrid& grid)
{
    fillBody(cellGridOf(grid), {SizeRule::Longest, true, false});
}

void PrintBodyFromFinanceGrid(const CellGrid& grid)
{
    PrintBodyFromStringGrid(grid);
}

void PrintBodyFromSupGrid(const CellGrid& grid, bool dropLastRow)
{
    // Without the totals test the last row is copied as it is, unless the caller has it dropped.
    fillBody(cellGridOf(grid), {SizeRule::Longest, false, dropLastRow});
}

void PrintBodyFromGeneralGrid(const controls::GeneralGridModel& grid)
{
    // A totals row is emptied only when the grid is not set to print its total.
    fillBody(definitionGridOf(grid), {SizeRule::Longest, !grid.PrintTotal(), false});
}

void PrintBodyFromGeneralGridB(const controls::GeneralGridModel& grid)
{
    fillBody(definitionGridOf(grid), {SizeRule::LongestPlusOne, false, false});
}

void PrintBodyFromGeneralGridEx(const controls::GeneralGridModel& grid, bool dropLastRow)
{
    fillBody(definitionGridOf(grid), {SizeRule::Longest, false, dropLastRow});
}

void PrintBodyFromWideGrid(const billgrid::GeneralWGridModel& grid)
{
    // With the fixed size there is no measuring pass over the rows; texts longer than 100 bytes
    // are cut.
    fillBody(definitionGridOf(grid), {SizeRule::Fixed100, true, false});
}

// Puts the rows of both grids into one body whose fields are the kinds of grid 1 followed by those
// found only in grid 2. Grid 2's rows come below grid 1's, after a separator record.
void PrintBodyFromTwoWideGrids(const billgrid::GeneralWGridModel& grid1, const billgrid::GeneralWGridModel& grid2,
                               const QString& separatorText)
{
    buildBody([&] {
        const QStringList& defs1 = grid1.FieldListAll();
        const QStringList& defs2 = grid2.FieldListAll();
        QStringList kinds;
        // Duplicates within grid 1 are kept on purpose of position: index c in kinds must stay
        // column c of grid 1, which the copying below relies on. Grid 2 adds just the kinds not
        // yet listed.
        for (const QString& d : defs1)
            kinds.append(kindNameOf(d));
        for (const QString& d : defs2)
            if (!kinds.contains(kindNameOf(d)))
                kinds.append(kindNameOf(d));
        kinds = kinds.mid(0, kMaxBodyColumns - 1);

        // Field of each kind name (an empty kind name makes none).
        FieldNameTable names;
        QList<FieldInfo> fields;
        // Runs parallel to kinds, with -1 for a kind without a field; the two indexes drift apart
        // after the first empty kind name.
        QList<int> fieldOfKind;
        for (const QString& kind : std::as_const(kinds)) {
            if (kind.isEmpty()) {
                fieldOfKind.append(-1);
                continue;
            }
            fieldOfKind.append(int(fields.size()));
            fields.append(FieldInfo{names.add(cutFieldName(kind)), FieldType::String, 100});
        }
        if (fields.isEmpty())
            throw FieldsFailed();
        DataPacket body(fields);

        // Grid 1: column c goes to the field of its kind.
        const BodyGrid g1 = definitionGridOf(grid1);
        appendRows(body, g1, lastDataRow(g1), true, [&](const QStringList& cells) {
            // The list starts as null texts, so fields that grid 1 has no column for become null
            // values. Columns past the shortened kinds list are left out.
            QStringList out(body.fieldCount());
            for (int c = 0; c < cells.size() && c < kinds.size(); ++c)
                if (fieldOfKind[c] >= 0)
                    out[fieldOfKind[c]] = cells[c];
            return out;
        });

        // Grid 2: a column goes to the field its heading names, else to the
        // field of its own kind; a column with neither is skipped.
        const BodyGrid g2 = definitionGridOf(grid2);
        const int last2 = lastDataRow(g2);
        // An empty second grid adds neither rows nor separator.
        if (last2 == 0)
            return body;
        QList<int> target;
        for (int c = 0; c < g2.columns; ++c) {
            // The heading is tried first, so a column can land in a field of grid 1 even when its
            // kind differs. When two columns reach the same field, the one further right wins.
            int f = body.fieldIndex(g2.text(c, 0));
            if (f < 0) {
                const qsizetype k = kinds.indexOf(kindNameOf(defs2.value(c)));
                f = k < 0 ? -1 : fieldOfKind[k];
            }
            target.append(f);
        }
        // The separator text stands in the second field, so a body with a single field gets no
        // separator record.
        if (body.fieldCount() > 1) {
            QStringList separator(body.fieldCount());
            separator[1] = separatorText;
            appendRecord(body, separator);
        }
        appendRows(body, g2, last2, true, [&](const QStringList& cells) {
            QStringList out(body.fieldCount());
            for (int c = 0; c < cells.size(); ++c)
                if (target[c] >= 0)
                    out[target[c]] = cells[c];
            return out;
        });
        return body;
    });
}

// ---- CONFIG.CFG -----------------------------------------------------------------------------

QString configCfgPath()
{
    return GetExeDir() + u'/' + kConfigCfgFileName.toString();
}

QString GetConfigCfg(const QString& key)
{
    const QString path = configCfgPath();
    // The lookup and the appended line use the same upper-case key.
    const QString k = key.toUpper();
    const ConfigCfgMatch match = findConfigCfgKey(path, k);
    // A file that cannot be opened is reported; a missing key is not. Both give an empty text, so
    // the caller cannot tell them apart by the result.
    if (!match.opened) {
        SystemMessageBox(QStringLiteral("配置文件") + QDir::toNativeSeparators(path) + QStringLiteral("打开错误"),
                         QStringLiteral("提示信息(GetConfig)"), SystemIcon::Error);
        return {};
    }
    if (match.found)
        return match.value;
    // Reading has a side effect: a key that was not found is added to the file.
    appendConfigCfgKey(path, k);
    return {};
}

void WriteConfigCfg(const QString& key, const QString& value)
{
    // Uses the same path as GetConfigCfg, so both work on the one file in the program's directory.
    writeConfigCfgKey(configCfgPath(), key, value);
}

} // namespace ledra::forms
