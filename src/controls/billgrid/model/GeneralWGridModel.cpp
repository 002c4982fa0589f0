// Properties, definitions, loading, the view, formats, computed columns, rows
// and cells of the editable grid.
//
// Sections: construction and properties; interface texts; definitions
// (ParseFieldList, ApplyFieldList); loading (LoadFromDataSet); the view
// (RenderView, the total row, numbering, widths); computed columns; rows
// (refresh, row count, clear, delete); cells.
#include "controls/billgrid/model/GeneralWGridModel.h"

#include "common/data/DataPacket.h"
#include "common/format/DateText.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/numeric/Decimal.h"
#include "common/routines/TrimText.h"
#include "controls/grid/model/XtConfigFile.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <cmath>

namespace ledra::billgrid {

using controls::clBlack;
using controls::clRed;
using controls::clWhite;
using controls::lcGrid;

namespace {

// Formula results beyond this are not amounts the grid can hold.
constexpr double kMaxFormulaValue = 1e14;

// An inclusive range of kinds that share one default width: {33, 39, 50} gives kinds 33 to 39 a
// width of 50. A kind with no entry keeps width 0 in its record, and RenderView then falls back to
// kDefaultColWidth.
struct KindWidth {
    int first;
    int last;
    int width;
};

// The editable grid's own default widths (pixels).
constexpr KindWidth kDefaultWidths[] = {
    {1, 1, 50},     {9, 9, 50},     {26, 26, 50},   {33, 39, 50},   {46, 46, 50},   {50, 52, 50},   {54, 54, 50},   {57, 57, 50},
    {76, 79, 50},   {92, 98, 50},   {156, 157, 50}, {311, 313, 50}, {329, 334, 50}, {361, 362, 50}, {364, 374, 50}, {2, 2, 120},
    {27, 27, 120},  {3, 7, 30},     {11, 11, 30},   {8, 8, 20},     {10, 10, 40},   {12, 12, 40},   {183, 183, 40}, {32, 32, 100},
    {91, 91, 100},  {47, 47, 90},   {49, 49, 90},   {58, 58, 90},   {55, 55, 110},  {80, 80, 150},  {81, 84, 70},   {99, 99, 70},
    {187, 187, 65}, {385, 387, 65}, {389, 391, 65}, {393, 395, 65}, {401, 401, 65}, {418, 421, 65},
};

// These kinds are kept as "T" or "F" in the data rows. LoadFromDataSet normalises them on the way
// in, and GetDisplayText formats them on the way out.
bool isBooleanKind(int kind)
{
    return kind >= 158 && kind <= 162;
}

// Decides which columns get a sum in the total row, and which kinds make SetCell refresh that row
// and raise the total event. Both ends are inclusive, so 350 is summed and 351 is not.
bool isSummedKind(int kind)
{
    return (kind >= 311 && kind <= 350) || (kind >= 385 && kind <= 440);
}

// Accepts the "True" that fieldText writes for boolean fields as well as text fields holding "T"
// or a number above zero. "1" therefore loads as true, "0" and "-1" as false.
bool isBooleanTrueOnLoad(QStringView text)
{
    return text == u"T" || text == u"True" || StrToIntSafe(text) > 0;
}

// An invalid date becomes empty text, so no day number is computed from it.
QString dateText(QDate d)
{
    return d.isValid() ? SerialToDateStr(dayNumberOf(d)) : QString();
}

// A field's text as the data rows keep it: dates "yyyy-mm-dd", booleans
// "True"/"False", numbers as their plain text.
QString fieldText(const DataPacket& p, qsizetype row, int column, FieldType type)
{
    // A null field loads as empty text whatever its type, so it stays distinct from a stored 0 or
    // "False".
    if (p.isNull(row, column))
        return {};
    const QVariant v = p.value(row, column);
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(v.toLongLong());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
        return generalText(v.toDouble());
    case FieldType::Decimal:
    case FieldType::Currency:
        return v.value<Decimal>().normalized().toString();
    case FieldType::Date:
        return dateText(v.toDate());
    case FieldType::DateTime:
        // Only the day is kept; the time of day is dropped on loading.
        return dateText(v.toDateTime().date());
    default:
        return v.toString();
    }
}

} // namespace

// The calculation works on the same row store as the grid, so m_rows has to stay declared before
// m_calc in the class. The callbacks set up below link the store and the calculation back to this
// object.
GeneralWGridModel::GeneralWGridModel(QObject* parent)
    : YtxGridCore(parent)
    , m_rows(2)
    , m_calc(m_rows)
    , m_layoutFile(controls::XtConfigFile::defaultPath())
{
    // Fills the width of each listed kind record before any definition is parsed. ParseFieldList
    // does not touch widths, so these hold until the layout or CaptureWidths changes them.
    for (const KindWidth& w : kDefaultWidths)
        for (int k = w.first; k <= w.last; ++k)
            m_kinds[std::size_t(k)].width = w.width;
    setDefaultUiTexts({{1036, u"提示"}, {1039, u"字段"}, {1040, u"没有定义"}});
    // A change in one row can alter a ratio column in all the others, so the row number is ignored
    // and the computed columns are worked out for every used row.
    m_rows.beforeRefresh = [this](int) { ApplyCalcColumns(); };
    m_rows.onRowRefreshed = [this](int row) { rowRefreshed(row); };
    // The public handler is looked up when the event fires, not here, so callers may set or
    // replace it after construction. This route does not test ReadOnly, unlike FireCalcHeji.
    m_calc.CalcHejiEvent = [this] {
        if (CalcHejiEvent)
            CalcHejiEvent();
    };
    m_calc.ShowMessage = [this](const QString& text, const QString& title) {
        if (ShowMessage)
            ShowMessage(text, title);
    };
}

GeneralWGridModel::~GeneralWGridModel() = default;

// Only records the flag and signals. The groups themselves are built by ApplyFieldList when the
// flag is set, so set it before that call.
void GeneralWGridModel::SetHeadVisible(bool v)
{
    m_headVisible = v;
    emit headGroupsChanged();
}

void GeneralWGridModel::SetHeadHeight(int v)
{
    m_headHeight = v;
    emit headGroupsChanged();
}

// Maps any kind outside the table to the unknown-caption record, so the returned reference is
// always a valid slot. Writing through it for a bad kind changes the record that all unknown
// captions share.
WKindRecord& GeneralWGridModel::kindRecord(int kind)
{
    if (kind < 0 || kind > grid::kLastKind)
        kind = grid::kUnknownCaptionKind;
    return m_kinds[std::size_t(kind)];
}

const WKindRecord& GeneralWGridModel::Kind(int kind) const
{
    // Reuses the range check of kindRecord; the cast does no harm because the record is handed out
    // as const.
    return const_cast<GeneralWGridModel*>(this)->kindRecord(kind);
}

// Looks the caption up and can also tell the user that it is undefined. Code that only needs the
// number, such as refreshVisibleKinds, calls the catalogue function directly, so one bad
// definition does not raise the message again.
int GeneralWGridModel::KindOfCaption(QStringView caption) const
{
    const int kind = grid::KindOfCaption(caption, grid::CatalogueGrid::Bill);
    if (kind == grid::kUnknownCaptionKind && m_mesFieldNoDefine && ShowMessage) {
        QStringView name = trimRightText(caption);
        if (const qsizetype semicolon = name.indexOf(u';'); semicolon >= 0)
            name = name.left(semicolon);
        ShowMessage(UiText(1039) + name.toString() + UiText(1040), UiText(1036));
    }
    return kind;
}

// ---- definitions ---------------------------------------------------------------------

void GeneralWGridModel::ParseFieldList()
{
    m_visibleOrder.clear();
    m_allColumns.clear();
    m_defKinds.clear();
    Columns().Clear();
    for (const QString& whole : LastFieldList()) {
        QStringView line = whole;
        int group = 0;
        // The group number is cut off first, so the first "#" ends the rest of the definition
        // wherever it stands; the flags below are compared without it.
        if (const qsizetype hash = line.indexOf(u'#'); hash >= 0) {
            group = StrToIntSafe(line.mid(hash + 1));
            line = line.left(hash);
        }
        QString caption = line.toString();
        QString display;
        bool visible = true;
        bool fixed = false;
        bool button = false;
        // Stays true only while the definition gives no heading of its own. A two-semicolon line
        // turns it off even if its heading is empty, and then the caption is used instead.
        bool askLanguage = true;
        if (const qsizetype semi = line.indexOf(u';'); semi >= 0) {
            caption = line.left(semi).toString();
            const QStringView rest = line.mid(semi + 1);
            if (const qsizetype second = rest.indexOf(u';'); second >= 0) {
                display = rest.left(second).toString();
                // In the long form the flags are searched as substrings, so they may be combined
                // in any order. Here SHOWBUTTON does not fix the column by itself; in the short
                // form below it does.
                const QStringView flags = rest.mid(second + 1);
                visible = !flags.contains(u"NO");
                fixed = flags.contains(u"FIX");
                button = flags.contains(u"SHOWBUTTON");
                askLanguage = false;
            } else if (rest == u"NO") {
                visible = false;
            } else if (rest == u"NOFIX" || rest == u"FIXNO") {
                visible = false;
                fixed = true;
            } else if (rest == u"FIX") {
                fixed = true;
            } else if (rest == u"SHOWBUTTON") {
                fixed = true;
                button = true;
            } else {
                // A single part that is none of the known flags is taken as the heading, so a
                // misspelt or lower-case flag shows up as heading text.
                display = rest.toString();
                askLanguage = false;
            }
        }
        const int kind = KindOfCaption(caption);
        if (askLanguage)
            display = LanguageName(kind);
        if (display.isEmpty())
            display = caption;
        if (kind == grid::kUnknownCaptionKind)
            qCInfo(lcGrid) << "editable grid" << m_noteFileName << "definition" << caption << "names no column kind";

        // Captions without a kind share one record, so the last such definition decides the texts
        // kept in it.
        WKindRecord& k = kindRecord(kind);
        k.caption = caption;
        k.definedDisplay = display;
        k.display = display;
        k.headGroup = group;
        k.fixed = fixed;
        if (visible)
            m_visibleOrder.append(caption);
        // The full list keeps hidden columns too, marked by the "@@@" suffix, while m_visibleOrder
        // holds only the visible ones. m_defKinds gets one entry per definition in the same order,
        // which GetDisplayText indexes.
        m_allColumns.append(visible ? caption : caption + QStringLiteral("@@@"));
        m_defKinds.push_back(kind);
        // Row 0 of the data rows carries the headings, which is why records start at row 1
        // throughout.
        m_rows.setDataCell(kind, 0, display);
        controls::TGridColumn& c = Columns().Add(caption);
        c.Fixed = fixed;
        c.Kind = kind;
        c.Visible = visible;
        c.HeadGroup = group;
        c.SetShowButton(button);
    }
    refreshVisibleKinds(false);
}

// The order of steps matters. The layout is restored after parsing because it works on the parsed
// columns, and the head groups follow the restored layout. The computed columns are filled before
// RenderView because the view copies its texts from the data rows. The edit cell is set last, when
// its column and row exist.
void GeneralWGridModel::ApplyFieldList()
{
    m_definitionsApplied = true;
    // An unchanged list is not parsed again, so the existing column objects and kind records
    // survive repeated calls, as when ClearData calls this twice.
    if (FieldListChanged()) {
        rememberParsedList();
        ParseFieldList();
    }
    LoadUiTexts();
    LoadLayout();
    if (m_headVisible)
        BuildHeadGroups();
    emit headGroupsChanged();
    ApplyCalcColumns();
    // Column 0 is the fixed one as soon as there are two columns, so the cursor starts at column
    // 1; a single column leaves only 0.
    m_currentCol = m_visibleOrder.size() > 1 ? 1 : 0;
    m_currentRow = 1;
    RenderView();
    NumberRows();
    m_editCol = m_currentCol;
    m_rows.setEditCell(VisibleKind(m_editCol), 1);
    rememberEditText();
    emit currentChanged(m_currentCol, m_currentRow);
}

// Passes the visible order on to the row store and the column collection together. Both must
// follow m_visibleOrder, since a column index is used for either of them.
void GeneralWGridModel::refreshVisibleKinds(bool refresh)
{
    std::vector<int> kinds;
    kinds.reserve(std::size_t(m_visibleOrder.size()));
    for (const QString& caption : std::as_const(m_visibleOrder))
        kinds.push_back(grid::KindOfCaption(caption, grid::CatalogueGrid::Bill));
    m_rows.setShownKinds(std::move(kinds), refresh);
    Columns().SetVisibleOrder(m_visibleOrder);
}

// ---- loading ----------------------------------------------------------------------------

void GeneralWGridModel::LoadFromDataSet(const DataPacket& packet)
{
    const QList<FieldInfo>& fields = packet.fields();
    std::vector<int> kinds;
    for (const FieldInfo& f : fields) {
        QString caption = f.name;
        // A line "caption;field" renames a field: with "Amount;qty" the field QTY loads into the
        // column Amount. Case and trailing spaces of the field part are ignored, the first match
        // wins, and an unmatched field is looked up by its own name.
        for (const QString& line : std::as_const(m_fieldListNameVs)) {
            const qsizetype semi = line.indexOf(u';');
            if (semi < 0)
                continue;
            if (trimRightText(QStringView(line).mid(semi + 1)).compare(f.name, Qt::CaseInsensitive) == 0) {
                caption = line.left(semi);
                break;
            }
        }
        kinds.push_back(grid::KindOfCaption(caption, grid::CatalogueGrid::Bill));
    }
    const int records = int(packet.rowCount());
    // One row more than the records, for the heading row. The store is only enlarged here;
    // RenderView sets the final number of rows.
    if (m_rows.rowCount() < records + 1)
        m_rows.setRowCount(records + 1);
    // Colours are reset on all rows before the records are read, so a line that was red in the
    // previous load does not stay red.
    for (int r = 1; r < m_rows.rowCount(); ++r) {
        m_rows.setDataFont(r, clBlack);
        m_rows.setDataBackground(r, controls::clWindow);
    }
    for (int i = 0; i < records; ++i) {
        const int row = i + 1;
        for (int c = 0; c < int(kinds.size()); ++c) {
            const int kind = kinds[std::size_t(c)];
            const QString text = fieldText(packet, i, c, fields[c].type);
            if (isBooleanKind(kind))
                m_rows.setDataCell(kind, row, isBooleanTrueOnLoad(text) ? QStringLiteral("T") : QStringLiteral("F"));
            else
                m_rows.setDataCell(kind, row, text);
            // The cell is read back after storing, so a boolean kind is compared in its normalised
            // form. Only the font of that data row changes; RenderView carries it to the visible
            // row.
            if (kind == grid::kRedCancelKind && m_rows.dataCell(kind, row) == u"T")
                m_rows.setDataFont(row, clRed);
        }
        m_rows.setDataCell(kLinkKind, row, QStringLiteral("-1"));
    }
    m_usedRowCount = records;
}

// ---- the view -------------------------------------------------------------------------------

int GeneralWGridModel::lastFilledDataRow() const
{
    for (int r = m_rows.rowCount() - 1; r > 0; --r)
        if (m_rows.dataRowFilled(r))
            return r;
    return 0;
}

// Rebuilds the visible rows from the data rows: first the filled lines, then the optional total
// row, then blank lines. Any sort is undone, because each visible row is linked again to the data
// row of the same number.
void GeneralWGridModel::RenderView()
{
    m_sortColumn = -1;
    m_sorted = false;
    emit sortMarkChanged();
    refreshVisibleKinds(false);
    const int cols = m_rows.columnCount();
    // Widths start from the kind records each time, so a width the user dragged is lost here
    // unless CaptureWidths stored it first.
    m_viewWidths.assign(std::size_t(std::max(cols, 1)), kDefaultColWidth);
    for (int c = 0; c < cols; ++c)
        if (const int w = Kind(VisibleKind(c)).width; w > 0)
            m_viewWidths[std::size_t(c)] = w;

    // A line that holds data stays in view, even when nothing refreshed it.
    const int shown = std::max(m_usedRowCount, lastFilledDataRow());
    m_usedRowCount = shown;
    const int filled = shown + (m_needTotalRow ? 1 : 0);
    // Row 0 is the heading, hence the extra one. With 3 lines and a total row, filled is 4 and the
    // grid gets 5 rows; with m_needRowCount 10 it gets 11. An empty grid still gets 2 rows, so one
    // blank line can be typed into.
    const int rows = m_needRowCount > 0 ? std::max(filled + 1, m_needRowCount + 1) : std::max(filled + 1, 2);
    m_rows.setRowCount(rows);

    for (int r = 1; r <= shown; ++r) {
        m_rows.setLink(r, r);
        for (int c = 0; c < cols; ++c) {
            const int kind = VisibleKind(c);
            QString text;
            if (kind == grid::kRowNumberKind) {
                text = QString::number(r);
                if (StrToIntSafe(m_rows.dataCell(grid::kChildCountKind, r)) >= 1)
                    text += QStringLiteral("..");
            } else {
                text = FormatCell(m_rows.dataCell(kind, r), kind);
            }
            m_rows.setVisibleCell(c, r, text);
        }
        m_rows.setRowColors(r, m_redWord ? clRed : m_rows.dataFont(r), m_rows.dataBackground(r));
    }
    // Zero means that there is no total row; it cannot clash with a real one because row 0 is the
    // heading.
    m_totalRow = 0;
    if (m_needTotalRow) {
        m_totalRow = shown + 1;
        m_rows.clearDataRow(m_totalRow);
        m_rows.setDataCell(kLinkKind, m_totalRow, QStringLiteral("-1"));
        m_rows.setRowColors(m_totalRow, clBlack, controls::clBtnFace);
        refreshTotalRow();
    }
    for (int r = filled + 1; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            m_rows.setVisibleCell(c, r, QString());
        m_rows.setRowColors(r, clBlack, clWhite);
        m_rows.setLink(r, r);
    }
    if (m_usedRowCount > 0)
        rememberEditText();
    emit viewReset();
}

// Works out every cell of the total row afresh. A column that does not sum itself supplies its own
// text, a summed kind is added up, and other columns become empty.
void GeneralWGridModel::refreshTotalRow()
{
    if (m_totalRow <= 0 || m_totalRow >= m_rows.rowCount())
        return;
    const int cols = m_rows.columnCount();
    for (int c = 0; c < cols; ++c) {
        const int kind = VisibleKind(c);
        QString text;
        const controls::TGridColumn* column = Columns().VisibleItem(c);
        if (column && !column->SumsItself()) {
            text = FormatCell(column->TotalText(), kind);
        } else if (isSummedKind(kind)) {
            double sum = 0;
            // Adds the stored cells of the rows above the total row, not their displayed texts, so
            // display formats do not affect the sum.
            for (int r = 1; r < m_totalRow; ++r)
                sum += StrToFloat4(m_rows.cell(kind, r));
            text = FormatCell(RoundTo4Str(sum), kind);
        }
        m_rows.setVisibleCell(c, m_totalRow, text);
    }
    // Written after the loop so that the caption replaces whatever the column itself produced. A
    // negative m_totalCol leaves the caption out.
    if (m_totalCol >= 0 && m_totalCol < cols)
        m_rows.setVisibleCell(m_totalCol, m_totalRow, QStringLiteral("合计"));
}

void GeneralWGridModel::NumberRows()
{
    // Column 0 is numbered only when it really is the row number column; otherwise its cells hold
    // data that must not be overwritten.
    if (VisibleKind(0) != grid::kRowNumberKind)
        return;
    // The totals row keeps its caption.
    for (int r = 1; r < m_rows.rowCount(); ++r)
        if (r != m_totalRow || m_totalRow <= 0)
            m_rows.setVisibleCell(0, r, QString::number(r));
    emitRows(1, m_rows.rowCount() - 1);
}

QString GeneralWGridModel::ViewText(int row, int col) const
{
    // Headings come from the kind record rather than from a visible cell, so a changed heading
    // shows without rendering the rows again.
    if (row == 0)
        return col >= 0 && col < m_rows.columnCount() ? Kind(VisibleKind(col)).display : QString();
    return m_rows.visibleCell(col, row);
}

void GeneralWGridModel::SetViewText(int row, int col, const QString& text)
{
    m_rows.setVisibleCell(col, row, text);
}

TColor GeneralWGridModel::ViewFont(int row) const
{
    // The red setting overrides row colours when they are read, so it takes effect without a new
    // RenderView.
    return m_redWord ? clRed : m_rows.rowFont(row);
}

// The ranges here are separate from those of isSummedKind, so changing which kinds are summed does
// not change how they are aligned.
grid::TMyAlign GeneralWGridModel::ColumnAlignment(int col) const
{
    const int kind = VisibleKind(col);
    if (kind == 156 || kind == 157 || (kind >= 361 && kind <= 380) || (kind >= 385 && kind <= 440))
        return grid::TMyAlign::alRight;
    if (kind >= 81 && kind <= 84)
        return grid::TMyAlign::alCenter;
    return grid::TMyAlign::alLeft;
}

int GeneralWGridModel::ColumnWidth(int col) const
{
    return col >= 0 && col < int(m_viewWidths.size()) ? m_viewWidths[std::size_t(col)] : kDefaultColWidth;
}

void GeneralWGridModel::ColumnWidthChanged(int col, int width)
{
    if (col >= 0 && col < int(m_viewWidths.size()))
        m_viewWidths[std::size_t(col)] = width;
}

// Moves the widths of the view into the kind records. All data kinds are zeroed first, so a hidden
// kind ends with 0 and gets kDefaultColWidth when it is shown again.
void GeneralWGridModel::CaptureWidths()
{
    for (int k = 0; k < kDataKindCount; ++k)
        m_kinds[std::size_t(k)].width = 0;
    for (int c = 0; c < m_rows.columnCount(); ++c)
        kindRecord(VisibleKind(c)).width = ColumnWidth(c);
}

// ---- computed columns -------------------------------------------------------------------

void GeneralWGridModel::ApplyCalcColumns()
{
    for (const QString& line : std::as_const(m_fieldListCalc)) {
        const qsizetype semi = line.indexOf(u';');
        if (semi < 0)
            continue;
        const int kind = grid::KindOfCaption(line.left(semi), grid::CatalogueGrid::Bill);
        const QStringView expression = QStringView(line).mid(semi + 1);
        // For these two kinds the text after the semicolon is not a formula but the caption of the
        // column whose shares are wanted.
        if (kind == 156 || kind == 157) {
            CalcRatioColumn(kind, expression);
            continue;
        }
        for (int j = 1; j <= m_usedRowCount && j < m_rows.rowCount(); ++j)
            m_rows.setDataCell(kind, j, EvalFormula(expression, j));
    }
}

// Gives each line its share of the column total, which needs a full pass before any share can be
// written. Source values 30 and 10 add up to 40 and yield 0.75 and 0.25. A total of zero or below
// gives "0.00" on every line instead of a division.
void GeneralWGridModel::CalcRatioColumn(int kind, QStringView sourceCaption)
{
    const int source = grid::KindOfCaption(sourceCaption, grid::CatalogueGrid::Bill);
    const int last = std::min(m_usedRowCount, m_rows.rowCount() - 1);
    double total = 0;
    for (int j = 1; j <= last; ++j)
        total += StrToFloat4(m_rows.dataCell(source, j));
    for (int j = 1; j <= last; ++j)
        m_rows.setDataCell(kind, j,
                           total <= 0.0001 ? QStringLiteral("0.00") : RoundTo4Str(StrToFloat4(m_rows.dataCell(source, j)) / total));
}

// Evaluates one operator between two operands on one data row. With Qty 3 and Price 2.5,
// "Qty*Price" gives 7.5 and "Qty*2" gives 6. The left side is always read as a caption. Text
// without an operator returns "error".
QString GeneralWGridModel::EvalFormula(QStringView expression, int dataRow) const
{
    qsizetype at = -1;
    QChar op;
    // Operators are tried in this order, not by their position in the text, so a "+" anywhere is
    // chosen before a "*". Captions used in formulas should therefore contain none of these signs.
    for (QChar candidate : {u'+', u'-', u'*', u'/'}) {
        at = expression.indexOf(candidate);
        if (at >= 0) {
            op = candidate;
            break;
        }
    }
    if (at < 0)
        return QStringLiteral("error");
    auto valueOf = [&](QStringView caption) {
        return StrToFloat4(m_rows.dataCell(grid::KindOfCaption(caption, grid::CatalogueGrid::Bill), dataRow));
    };
    const double left = valueOf(expression.left(at));
    const QStringView rightText = expression.mid(at + 1);
    const double number = StrToFloat4(rightText);
    // The right side counts as a number only if it reads as at least 0.0001 in size; anything
    // smaller, including a literal 0, is looked up as a caption.
    const double right = std::fabs(number) >= 0.0001 ? number : valueOf(rightText);
    double result = 0;
    switch (op.unicode()) {
    case u'+':
        result = left + right;
        break;
    case u'-':
        result = left - right;
        break;
    case u'*':
        result = left * right;
        break;
    default:
        // A divisor this close to zero yields "0.00", so an empty divisor cell does not mark the
        // line as an error.
        if (std::fabs(right) <= 0.0001)
            return QStringLiteral("0.00");
        result = left / right;
        break;
    }
    // A product beyond what an amount can hold is no amount at all.
    if (!std::isfinite(result) || std::fabs(result) > kMaxFormulaValue)
        return QStringLiteral("error");
    return RoundTo4Str(result);
}

// ---- rows -------------------------------------------------------------------------------------

void GeneralWGridModel::rowRefreshed(int row)
{
    m_usedRowCount = std::max(m_usedRowCount, row);
    if (m_totalRow > 0 && row != m_totalRow)
        refreshTotalRow();
    emitRows(row, row);
    if (m_totalRow > 0)
        emitRows(m_totalRow, m_totalRow);
    if (OnDataModifyed)
        OnDataModifyed();
    if (OnAfterCalcOneRow)
        OnAfterCalcOneRow();
}

// Drops empty ranges and ranges that end at the heading, so callers may pass rowCount() - 1 even
// when the grid has no lines.
void GeneralWGridModel::emitRows(int first, int last)
{
    if (last >= first && last >= 1)
        emit rowsChanged(first, last);
}

void GeneralWGridModel::SetRowCount(int count)
{
    // The heading row adds one: with 5 used lines the floor is 6, and a request for 3 rows gives
    // 6.
    const int floor = std::max(lastFilledDataRow(), m_usedRowCount) + 1;
    if (count < floor) {
        qCInfo(lcGrid) << "editable grid" << m_noteFileName << "keeps" << floor << "rows: lines below" << count << "hold data";
        count = floor;
    }
    // A total row that no longer fits is forgotten, so refreshTotalRow and NumberRows do not treat
    // a later line at that index as the totals.
    if (m_totalRow >= count)
        m_totalRow = 0;
    m_rows.setRowCount(count);
    if (m_definitionsApplied)
        NumberRows();
    emit viewReset();
}

void GeneralWGridModel::ClearRow(int row)
{
    if (row < 0 || row >= m_rows.rowCount())
        return;
    // The row is a visible row, so its data row is found through the link. The loop below starts
    // at column 1 and leaves the first column, normally the row number, in place.
    m_rows.clearDataRow(m_rows.linkedRow(row));
    for (int c = 1; c < m_rows.columnCount(); ++c)
        m_rows.setVisibleCell(c, row, QString());
    // The edit cell of a cleared line remembers its empty text, so leaving it
    // neither shows nor commits what it held before.
    if (m_editCol >= 0 && row == m_rows.editRow())
        rememberEditText();
    emitRows(row, row);
}

void GeneralWGridModel::ClearData()
{
    for (int r = 1; r < m_rows.rowCount(); ++r) {
        m_rows.clearDataRow(r);
        m_rows.setDataCell(kLinkKind, r, QString());
        m_rows.setDataFont(r, clBlack);
    }
    // The typed text and the remembered text are both emptied before ApplyFieldList runs, so the
    // old contents of the edit cell do not count as a pending edit.
    if (m_editCol >= 0)
        m_rows.setVisibleCell(m_editCol, m_rows.editRow(), QString());
    m_rows.setRememberedText(QString());
    ApplyFieldList();
    // RenderView never shows fewer lines than this count, so it must be zero before the second
    // call for the view to shrink. The first call still runs with the old count.
    m_usedRowCount = 0;
    ApplyFieldList();
}

void GeneralWGridModel::DeleteRow(int row)
{
    if (row <= 0 || row >= m_rows.rowCount())
        return;
    // The line's own data row goes, whichever row shows it: after a sort the
    // visible row and its data row differ.
    const int dataRow = m_rows.linkedRow(row);
    m_rows.removeDataRow(dataRow);
    m_rows.removeVisibleRow(row);
    // Data rows below the removed one moved up by one, so links pointing past it are lowered. With
    // links 3, 1, 2, deleting visible row 2 removes data row 1 and leaves 3, 2, which become 2, 1.
    for (int r = 1; r + 1 < m_rows.rowCount(); ++r) {
        const int link = StrToIntSafe(m_rows.linkText(r));
        if (link > dataRow)
            m_rows.setLink(r, link - 1);
    }
    if (m_totalRow > row) {
        --m_totalRow;
        refreshTotalRow();
    }
    rememberEditText();
    NumberRows();
    emitRows(row, m_rows.rowCount() - 1);
    FireCalcHeji();
}

void GeneralWGridModel::DeleteCurrentRow()
{
    DeleteRow(m_currentRow);
    // The edit position now holds a different line, so it is selected again through the normal
    // path.
    CellSelected(m_editCol, m_rows.editRow());
}

// ---- cells ------------------------------------------------------------------------------------

QString GeneralWGridModel::GetCell(int kind, int row) const
{
    // Row numbers exist only in the view, so they are read from the visible cell; other kinds come
    // from the stored data.
    if (kind == grid::kRowNumberKind)
        return m_rows.visibleText(kind, row);
    return m_rows.cell(kind, row);
}

void GeneralWGridModel::SetCell(int kind, int row, const QString& text)
{
    m_rows.setCell(kind, row, text);
    // The store keeps the raw text and the view gets the formatted one. A hidden kind has no
    // visible cell to update.
    if (m_rows.isShown(kind))
        m_rows.setVisibleText(kind, row, FormatCell(text, kind));
    emitRows(row, row);
    if (isSummedKind(kind)) {
        refreshTotalRow();
        FireCalcHeji();
    }
    // The written cell may be the edit cell, so its text is remembered anew and the change is not
    // taken for something typed.
    rememberEditText();
}

// Takes an index into the definition list, not a visible column, so hidden columns can be printed
// too. Most values come back as stored; only the kinds tested near the end are formatted first.
QString GeneralWGridModel::GetDisplayText(int defIndex, int row) const
{
    if (defIndex < 0 || defIndex >= int(m_defKinds.size()))
        return {};
    const int kind = m_defKinds[std::size_t(defIndex)];
    if (row == 0)
        return Kind(kind).definedDisplay;
    // The totals row prints what it shows.
    if (row == m_totalRow && m_totalRow > 0) {
        const int col = ColumnOfKind(kind);
        return col < 0 ? QString() : ViewText(row, col);
    }
    // The row number and a masked kind print what their own column shows; a
    // masked value never leaves the grid.
    if (kind == grid::kRowNumberKind)
        return GetCell(kind, row);
    if (m_rows.isMasked(kind))
        return FormatCell(QString(), kind);
    const QString value = m_rows.cell(kind, row);
    if (kind == grid::kBillTypeKind || (kind >= 190 && kind <= 196) || isBooleanKind(kind))
        return FormatCell(value, kind);
    return value;
}

QString GeneralWGridModel::GetCurrentID() const
{
    // A row whose link reads as 0 shows no data row, so it has no record id to return.
    if (StrToIntSafe(m_rows.linkText(m_currentRow)) == 0)
        return {};
    return m_rows.cell(grid::kRecordIdKind, m_currentRow);
}

void GeneralWGridModel::FocusKind(int kind)
{
    const int col = ColumnOfKind(kind);
    // A hidden kind has a negative column and is ignored, as is the fixed first column.
    if (col >= FixedCols())
        SetCurrentCell(col, m_currentRow);
}

void GeneralWGridModel::SetCurrentRow(int row)
{
    SetCurrentCell(m_currentCol, row);
}

// Returns a data row, or -1 if none matches exactly. After a sort this number differs from the
// visible row, so it must not be passed to methods that expect visible rows.
int GeneralWGridModel::FindDataRow(int kind, QStringView text) const
{
    const int last = std::min(m_usedRowCount, m_rows.rowCount() - 1);
    for (int r = 1; r <= last; ++r)
        if (m_rows.dataCell(kind, r) == text)
            return r;
    return -1;
}

int GeneralWGridModel::CountFilledRows(int kind) const
{
    int count = 0;
    // Runs over all visible lines, blank ones included; a cell with only spaces counts as empty.
    for (int r = 1; r < m_rows.rowCount(); ++r)
        if (!GetCell(kind, r).trimmed().isEmpty())
            ++count;
    return count;
}

// Adds to the masks already set; use ClearMaskedKinds first to start afresh. No signal is sent
// from here, so the view is not told to repaint.
void GeneralWGridModel::MaskKinds(std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (k > 0)
            m_rows.setMasked(k, true);
}

void GeneralWGridModel::ClearMaskedKinds()
{
    for (int k = 1; k <= grid::kLastKind; ++k)
        m_rows.setMasked(k, false);
}

void GeneralWGridModel::SetDataRowColor(int dataRow, TColor color)
{
    // Stored by data row, so the colour belongs to the line itself; RenderView copies it to the
    // visible row.
    m_rows.setDataBackground(dataRow, color);
}

EditOutcome GeneralWGridModel::ApplyEditText(int kind, int row)
{
    // The line is recomputed as if that cell had just been typed: the text is
    // the cell's own (the edit cell's only when it is that cell), and a hidden
    // kind counts with its stored value.
    return m_calc.CellEdited(kind, row, m_rows.isShown(kind) ? m_rows.visibleText(kind, row) : m_rows.cell(kind, row));
}

void GeneralWGridModel::FireCalcHeji()
{
    // A read-only grid does not raise the total event from here, so deleting rows or setting cells
    // in one leaves the caller's totals alone.
    if (!ReadOnly() && CalcHejiEvent)
        CalcHejiEvent();
}

} // namespace ledra::billgrid
