/*
 * Holds the columns, rows and cell access of the list grid. ParseFieldList turns the definition
 * lines into kind records and columns, and loading fills the data store by kind and data row. A
 * view row carries a link to its data row, so a read goes from view row to link to store row; rows
 * without a link keep their texts as extras. Loading does not touch the view, so a render has to
 * follow before new rows appear. In paged mode view rows and data rows share their numbers, and
 * storeRowOf finds the place in the store.
 */
#include "controls/grid/model/GeneralGridModel.h"
#include "controls/grid/model/GeneralGridPaged.h"

#include "common/data/DataPacket.h"
#include "common/format/DateText.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/numeric/Decimal.h"
#include "common/routines/TrimText.h"
#include "controls/grid/model/FieldDefinition.h"
#include "controls/grid/model/XtConfigFile.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <charconv>
#include <cmath>

namespace ledra::controls {

using grid::TKindValueType;

namespace {

const std::vector<YtxGridCore::DefaultUiText>& defaultTexts()
{
    // Built once, on the first call. Some texts are pieces of a sentence: KindOfCaption joins
    // 1039, the caption and 1040, and uses 1036 as the title.
    static const std::vector<YtxGridCore::DefaultUiText> texts = {
        {1001, u"筛选"},
        {1002, u"列调整"},
        {1003, u"确定"},
        {1004, u"取消"},
        {1005, u"向上"},
        {1006, u"向下"},
        {1007, u"显示切换"},
        {1008, u"修改名称"},
        {1009, u"行号"},
        {1010, u"列名"},
        {1011, u"显示"},
        {1012, u"显示名称"},
        {1013, u"固定"},
        {1016, u"过滤条件"},
        {1017, u"从全部过滤"},
        {1018, u"从当前过滤"},
        {1019, u"选择列"},
        {1022, u"定位"},
        {1023, u"查找范围"},
        {1024, u"查找内容"},
        {1025, u"全部范围"},
        {1026, u"当前光标向上"},
        {1027, u"当前光标向下"},
        {1029, u"下一个"},
        {1035, u"没有找到满足条件的记录!"},
        {1036, u"提示"},
        {1037, u"使用了双表头，不能使用列调整功能！"},
        {1038, u"合计"},
        {1039, u"字段"},
        {1040, u"没有定义"},
    };
    return texts;
}

// "T", "True" and positive numbers are true, so "1" gives true while "0", "-1" and an empty text
// give false. The two words must match in case.
bool isBooleanTrueOnLoad(QStringView text)
{
    return text == u"T" || text == u"True" || StrToIntSafe(text) > 0;
}

void appendInteger(QString& out, qint64 v)
{
    // The longest qint64 has 20 characters with its sign, so the conversion cannot run out of
    // room. to_chars adds no terminating zero, hence the length taken from r.ptr.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(QLatin1StringView(buf, qsizetype(r.ptr - buf)));
}

void appendDate(QString& out, QDate d)
{
    out.append(SerialToDateStr(dayNumberOf(d)));
}

// The field's text as the data grid stores it: dates "yyyy-mm-dd", booleans
// "True"/"False", numbers as their plain text.
void fieldText(const DataPacket& p, qsizetype row, int column, FieldType type, QString& out)
{
    // The caller reuses one string for all cells, so the last value must go first. A null field
    // then simply stays empty.
    out.clear();
    if (p.isNull(row, column))
        return;
    const QVariant v = p.value(row, column);
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        appendInteger(out, v.toLongLong());
        return;
    case FieldType::Boolean:
        out.append(v.toBool() ? u"True" : u"False");
        return;
    case FieldType::Float:
        out.append(generalText(v.toDouble()));
        return;
    case FieldType::Decimal:
    case FieldType::Currency:
        out.append(v.value<Decimal>().normalized().toString());
        return;
    case FieldType::Date:
        appendDate(out, v.toDate());
        return;
    case FieldType::DateTime:
        // The time of day is dropped; a date and time is stored like a plain date.
        appendDate(out, v.toDateTime().date());
        return;
    case FieldType::Time:
        out.append(v.toDateTime().time().toString(QStringLiteral("HH:mm:ss")));
        return;
    default:
        out.append(v.toString());
        return;
    }
}

} // namespace

GeneralGridModel::GeneralGridModel(QObject* parent)
    : YtxGridCore(parent)
    , m_kinds(std::size_t(grid::kKindCount))
    , m_layoutFile(XtConfigFile::defaultPath())
{
    for (int k = 0; k <= grid::kLastKind; ++k)
        m_kinds[std::size_t(k)].width = grid::defaultKindWidth(k);
    setDefaultUiTexts(defaultTexts());
    m_view.resize(2); // header and one empty row, as a new grid shows
}

GeneralGridModel::~GeneralGridModel() = default;

// ---- kinds by caption -------------------------------------------------------

int GeneralGridModel::KindOfCaption(QStringView text) const
{
    const int kind = grid::KindOfCaption(text);
    // The report is optional and changes nothing in the result: callers get the unknown kind and
    // carry on with it.
    if (kind == grid::kUnknownCaptionKind && m_mesFieldNoDefine) {
        QStringView caption = trimRightText(text);
        if (const qsizetype semicolon = caption.indexOf(u';'); semicolon >= 0)
            caption = caption.left(semicolon);
        // Emitting a signal is a non-const call, while lookups like this one are const, hence the
        // cast.
        emit const_cast<GeneralGridModel*>(this)->message(UiText(1039) + caption.toString() + UiText(1040), UiText(1036));
    }
    return kind;
}

void GeneralGridModel::SetKindWidth(int kind, int width)
{
    kindRecord(kind).width = width;
}

// ---- definitions ---------------------------------------------------------------

void GeneralGridModel::ParseFieldList()
{
    for (int k = 1; k <= grid::kLastKind; ++k)
        m_kinds[std::size_t(k)].headGroup = 0;
    // Everything built from the old lines is emptied before the new ones are read; the loop below
    // appends only.
    m_visibleOrder.clear();
    m_allColumns.clear();
    m_defKinds.clear();
    Columns().Clear();
    const std::vector<FieldDefinition> defs = parseFieldDefinitions(LastFieldList(), grid::CatalogueGrid::List,
                                                                    [this](int kind) { return LanguageName(kind); });
    for (const FieldDefinition& d : defs) {
        // An unknown caption is logged but still gets its column. All such columns share one kind
        // and therefore the same cells.
        if (d.kind == grid::kUnknownCaptionKind) {
            qCInfo(lcGrid) << "grid" << m_noteFileName << "definition" << d.caption
                           << "names no column kind; its values share the column of unknown captions";
            KindOfCaption(d.caption); // reports it when MesFieldNoDefine is on
        }
        // There is one record per kind, so when two lines name the same kind the later one sets
        // its texts and flags. Columns() still receives an entry for each line.
        KindRecord& k = kindRecord(d.kind);
        k.caption = d.caption;
        k.definedDisplay = d.display;
        k.display = d.display;
        k.headGroup = d.group;
        if (d.visible)
            m_visibleOrder.append(d.caption);
        m_allColumns.append(d.visible ? d.caption : d.caption + QStringLiteral("@@@"));
        // Indexed by definition line, hidden ones included; GetDisplayText finds its kind here.
        m_defKinds.push_back(d.kind);
        k.fixed = d.fixed;
        // Row 0 of the store is the caption row, which clearing the data rows leaves alone.
        m_store.setCell(d.kind, 0, d.display);
        TGridColumn& c = Columns().Add(d.caption);
        c.Fixed = d.fixed;
        c.TotalCol = d.totalCol;
        c.Kind = d.kind;
        c.InterestRate = d.interestRate;
        c.Visible = d.visible;
        c.HeadGroup = d.group;
    }
    Columns().SetVisibleOrder(m_visibleOrder);
}

void GeneralGridModel::ApplyFieldList()
{
    // Lowers the counter again however the function is left. While it is raised,
    // ColumnWidthChanged stores widths without saving the layout, so rendering cannot overwrite
    // the layout just loaded.
    struct WidthGuard {
        int& counter;
        explicit WidthGuard(int& c)
            : counter(c)
        {
            ++counter;
        }
        ~WidthGuard() { --counter; }
    } guard(m_ignoreWidthChanges);
    m_definitionsApplied = true;
    LoadUiTexts();
    // The order matters from here on. The layout is checked against the parsed columns, the header
    // groups count the columns the layout left visible, and the view is rendered when both are
    // settled. Unchanged lines are not parsed again.
    if (FieldListChanged()) {
        rememberParsedList();
        ParseFieldList();
    }
    LoadLayout();
    if (m_headVisible)
        BuildHeadGroups();
    ApplyCalcColumns();
    RenderView(-1, QString());
    emit headGroupsChanged();
}

// ---- loading -------------------------------------------------------------------------

void GeneralGridModel::ClearData()
{
    // Ends paged mode and empties the data rows. The view is not rendered here.
    m_paged.reset();
    m_store.clearRows();
}

std::vector<int> GeneralGridModel::fieldKinds(const QList<FieldInfo>& fields) const
{
    std::vector<int> kinds;
    kinds.reserve(std::size_t(fields.size()));
    for (const FieldInfo& field : fields) {
        QString caption = field.name;
        for (const QString& line : std::as_const(m_fieldListNameVs)) {
            const qsizetype semicolon = line.indexOf(u';');
            if (semicolon < 0)
                continue;
            // A line "数量;Qty" sends a field named "qty" to the caption 数量. The first matching line
            // wins, and a field without one is looked up by its own name.
            if (trimRightText(QStringView(line).mid(semicolon + 1)).compare(field.name, Qt::CaseInsensitive) == 0) {
                caption = line.left(semicolon);
                break;
            }
        }
        // Unknown fields get an entry too, so the result runs parallel to the packet's fields.
        kinds.push_back(KindOfCaption(caption));
    }
    return kinds;
}

// Works column by column, so kind, type and target column are looked up once per field and not per
// cell. Packet row 0 goes to store row firstRow. If two fields share a kind, the later one
// overwrites the earlier.
void GeneralGridModel::storePacketRows(const DataPacket& packet, const std::vector<int>& kinds, int firstRow, bool blankMasked)
{
    const qsizetype rows = packet.rowCount();
    const int fields = std::min<int>(packet.fieldCount(), int(kinds.size()));
    QString text;
    for (int f = 0; f < fields; ++f) {
        const int kind = kinds[std::size_t(f)];
        const bool boolean = grid::KindValueType(kind) == TKindValueType::kvtBoolean;
        // With blankMasked on, the values of masked kinds never reach the store; their cells are
        // written empty.
        const bool masked = blankMasked && m_kinds[std::size_t(clampKind(kind))].masked;
        const FieldType type = packet.fields()[f].type;
        TextColumn& column = m_store.columnOf(kind);
        for (qsizetype r = 0; r < rows; ++r) {
            const int dataRow = firstRow + int(r);
            if (masked) {
                column.set(dataRow, QStringView());
                continue;
            }
            fieldText(packet, r, f, type, text);
            // Boolean kinds are stored as "T" or "F" whatever the field delivered, which is the
            // form ToggleBooleanCell works with.
            column.set(dataRow, boolean ? (isBooleanTrueOnLoad(text) ? u"T" : u"F") : QStringView(text));
            if (kind == grid::kRedCancelKind && text == u"T")
                m_store.setFont(dataRow, clRed);
        }
    }
}

void GeneralGridModel::LoadFromDataSet(const DataPacket& packet)
{
    m_paged.reset();
    const qsizetype rows = packet.rowCount();
    // Clears old rows before the columns are fetched and given room.
    m_store.reset(int(rows));
    const std::vector<int> kinds = fieldKinds(packet.fields());
    // One row more than the data because row 0 holds the caption. Eight characters per cell is an
    // estimate: 1,000 rows reserve 1,001 cells and 8,000 characters.
    for (int kind : kinds)
        m_store.columnOf(kind).reserve(int(rows) + 1, std::size_t(rows) * 8);
    // Masked kinds are stored with their real values here; GetDisplayText puts the mask text in
    // their place.
    storePacketRows(packet, kinds, 1, false);
    m_dataRowCount = int(rows);
    m_hasSnapshot = false;
}

// ---- cell access -------------------------------------------------------------------

int GeneralGridModel::dataRowOfLink(int viewRow) const
{
    // A result of -1 means that no data row stands behind the view row.
    if (viewRow < 0)
        return -1;
    // The totals row has a number like the others but no data, so it is ruled out by its position.
    if (m_paged)
        return viewRow <= m_paged->total && viewRow != m_totalRow ? viewRow : -1;
    if (std::size_t(viewRow) >= m_view.size() || viewRow == 0)
        return viewRow; // an unrendered row: link 0, the data row of the same number
    const int link = m_view[std::size_t(viewRow)].link;
    return link < 0 ? -1 : link;
}

// Stricter than dataRowOfLink: the header and rows beyond the view give -1 and not their own
// number. A link is returned as it is, so callers test for a value above 0.
int GeneralGridModel::DataRowOf(int viewRow) const
{
    if (m_paged)
        return viewRow > 0 && viewRow <= m_paged->total ? viewRow : -1;
    if (viewRow <= 0 || std::size_t(viewRow) >= m_view.size())
        return -1;
    return m_view[std::size_t(viewRow)].link;
}

QString GeneralGridModel::GetCell(int kind, int row) const
{
    // Row numbers are taken from the view and not from the store, so a hidden row number column
    // reads as empty.
    if (kind == grid::kRowNumberKind) {
        const int col = ViewColumnOfKind(kind);
        return col < 0 ? QString() : viewText(row, col);
    }
    const int d = dataRowOfLink(row);
    return d < 0 ? QString() : m_store.cell(clampKind(kind), storeRowOf(d)).toString();
}

// Writes the store first and then whatever the view holds of the cell itself. The view part, with
// its repaint signal, applies only to a visible column and a row below the header.
void GeneralGridModel::SetCell(int kind, int row, const QString& text)
{
    kind = clampKind(kind);
    const int d = dataRowOfLink(row);
    if (d >= 0)
        m_store.setCell(kind, storeRowOf(d), text); // a paged row keeps it while its page is held
    const int col = ViewColumnOfKind(kind);
    if (col >= 0 && row > 0 && row < RowCount()) {
        if (ViewRow* v = storedViewRow(row)) {
            // A row without a link can show a text only as an extra, so one is created. A linked
            // row reads the store, and just an extra that already exists is renewed; otherwise it
            // would go on hiding the new value.
            if (v->link <= 0 || kind == grid::kRowNumberKind)
                setExtra(row, col, FormatCell(text, kind, row));
            else if (QString* extra = extraCell(*v, col, false))
                *extra = FormatCell(text, kind, row);
        }
        emit rowsChanged(row, row);
    }
    // Done after the store has the new text, and also for hidden columns.
    if (isSummed(kind))
        RefreshKindTotal(kind);
}

void GeneralGridModel::SetCellByCaption(QStringView caption, int row, const QString& text)
{
    SetCell(KindOfCaption(caption), row, text);
}

QString GeneralGridModel::GetDataCell(int kind, int dataRow) const
{
    return m_store.cell(clampKind(kind), storeRowOf(dataRow)).toString();
}

// Goes past the view: no signal is sent and no total refreshed, unlike SetCell.
void GeneralGridModel::SetDataCell(int kind, int dataRow, const QString& text)
{
    m_store.setCell(clampKind(kind), storeRowOf(dataRow), text);
}

QString GeneralGridModel::GetCurrentID() const
{
    return GetCell(grid::kRecordIdKind, m_currentRow);
}

int GeneralGridModel::GetCurrentSonNum() const
{
    return StrToIntSafe(GetCell(grid::kChildCountKind, m_currentRow));
}

int GeneralGridModel::GetCurrentInnerNo() const
{
    return StrToIntSafe(GetCell(grid::kInnerNoKind, m_currentRow));
}

int GeneralGridModel::GetCurrentBillType() const
{
    return StrToIntSafe(GetCell(grid::kBillTypeKind, m_currentRow));
}

int GeneralGridModel::GetCurrentKind() const
{
    return VisibleKind(m_currentCol);
}

int GeneralGridModel::GetMouseKind() const
{
    return VisibleKind(m_mouseCol);
}

// The signal is sent for a real change only, so selecting the same row twice is silent. The row is
// not checked against the row count.
void GeneralGridModel::SetCurrentRow(int row)
{
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

// Exact comparison from the first data row on, so the first of several equal rows wins. The result
// is a data row, which after sorting or filtering is not the view row.
int GeneralGridModel::FindDataRow(int kind, QStringView text) const
{
    for (int d = 1; d <= m_dataRowCount; ++d)
        if (m_store.cell(clampKind(kind), storeRowOf(d)) == text)
            return d;
    return -1;
}

// Takes the cheapest source at hand: the totals row, then the paged totals, then a sum over the
// view. The column must be visible, or the result is 0.
double GeneralGridModel::GetColumnTotal(int kind) const
{
    const int col = ViewColumnOfKind(kind);
    if (col < 0)
        return 0;
    if (m_totalRow > 0)
        return StrToFloat4(viewText(m_totalRow, col));
    if (m_paged) {
        const double total = pagedColumnTotals()[std::size_t(col)];
        // A column without a paged total is marked by NaN, which would spoil any sum made by the
        // caller.
        return std::isnan(total) ? 0.0 : total;
    }
    double sum = 0;
    for (int r = 1; r < RowCount(); ++r)
        sum += StrToFloat4(viewText(r, col));
    return sum;
}

QString GeneralGridModel::GetDisplayText(int defIndex, int row) const
{
    // The index counts definition lines and not view columns, so hidden columns can be read as
    // well.
    if (defIndex < 0 || std::size_t(defIndex) >= m_defKinds.size())
        return QString();
    const int kind = m_defKinds[std::size_t(defIndex)];
    const KindRecord& k = Kind(kind);
    if (row == 0) {
        QString group;
        // The group caption goes in front: group "本期" with column "数量" gives "本期数量".
        if (m_headVisible && k.headGroup >= 0 && std::size_t(k.headGroup) < m_headGroups.size())
            group = m_headGroups[std::size_t(k.headGroup)].caption;
        return group + k.definedDisplay;
    }
    if (kind == grid::kRowNumberKind) {
        const int col = ViewColumnOfKind(kind);
        return col < 0 ? QString() : viewText(row, col);
    }
    const int d = dataRowOfLink(row);
    if (d < 0) {
        // The totals row and other rows of the view alone print what the
        // view shows.
        const int col = ViewColumnOfKind(kind);
        return col < 0 ? QString() : viewText(row, col);
    }
    // The header and the totals row pass by the mask, the latter having returned above.
    if (k.masked && d > 0)
        return m_maskText;
    const QStringView stored = m_store.cell(kind, storeRowOf(d));
    // These types look different on screen than in the store, so they are formatted; other kinds
    // give their stored text unless IsNoForTextKind asks for formatting.
    switch (grid::KindValueType(kind)) {
    case TKindValueType::kvtAmount:
    case TKindValueType::kvtPrice:
    case TKindValueType::kvtRatio:
    case TKindValueType::kvtBoolean:
        return FormatCell(stored, kind, row);
    default:
        return grid::IsNoForTextKind(kind) ? FormatCell(stored, kind, row) : stored.toString();
    }
}

void GeneralGridModel::ClearRow(int row)
{
    if (row < 1 || row >= RowCount())
        return;
    ViewRow* v = storedViewRow(row);
    const int d = dataRowOfLink(row);
    if (d >= 0) {
        // The text has to be copied into an extra before the store row is emptied, since a linked
        // row takes it from there.
        if (v && v->link > 0 && !m_visibleKinds.empty())
            setExtra(row, 0, viewText(row, 0)); // column 0 of the view keeps its text
        const int stored = storeRowOf(d);
        // The row link kind is spared. Kinds without a column are skipped, as their cells are
        // empty already.
        for (int kind = 0; kind <= grid::kLastKind; ++kind)
            if (kind != grid::kRowLinkKind && m_store.hasColumn(kind))
                m_store.setCell(kind, stored, QStringView());
    }
    // Extras hide the store, so they must be emptied too. Starting at 1 spares the text kept for
    // column 0.
    for (int col = 1; v && col < ColCount(); ++col)
        if (QString* extra = extraCell(*v, col, false))
            extra->clear();
    emit rowsChanged(row, row);
}

// Colours belong to the data row and so follow it through sorting. No signal is sent.
void GeneralGridModel::SetDataRowColor(int dataRow, TColor color)
{
    m_store.setBackground(storeRowOf(dataRow), color);
}

void GeneralGridModel::SetDataRowRed(int dataRow, bool red)
{
    m_store.setFont(storeRowOf(dataRow), red ? clRed : clBlack);
}

void GeneralGridModel::SetBooleanTexts(const QString& trueText, const QString& falseText)
{
    m_trueText = trueText;
    m_falseText = falseText;
}

void GeneralGridModel::SetAllRowsFlag(int kind, bool value)
{
    kind = clampKind(kind);
    if (m_paged && !FetchAllRows()) // marking every row needs them all
        return;
    // Runs over the view and stops at the first row without a link, a totals or filler row. After
    // a filter only the rows still shown are marked.
    int row = 1;
    for (; std::size_t(row) < m_view.size() && m_view[std::size_t(row)].link > 0; ++row)
        m_store.setCell(kind, m_view[std::size_t(row)].link, value ? u"T" : u"F");
    if (row > 1)
        emit rowsChanged(1, row - 1);
}

void GeneralGridModel::MaskKinds(std::initializer_list<int> kinds)
{
    // Adds to the kinds already masked; ResetMaskedKinds replaces them. Numbers outside 1 to
    // kLastKind are ignored.
    for (int k : kinds)
        if (k > 0 && k <= grid::kLastKind)
            m_kinds[std::size_t(k)].masked = true;
}

void GeneralGridModel::ResetMaskedKinds(std::initializer_list<int> kinds)
{
    ClearMaskedKinds();
    MaskKinds(kinds);
}

void GeneralGridModel::ClearMaskedKinds()
{
    for (KindRecord& k : m_kinds)
        k.masked = false;
}

void GeneralGridModel::SetRunningStart(int kind, double value)
{
    kindRecord(kind).runStart = value;
}

double GeneralGridModel::GetRunningEnd(int kind) const
{
    return Kind(kind).runEnd;
}

std::size_t GeneralGridModel::storageBytes() const
{
    // Counts reserved capacity, not just the part in use. For the extras the hash objects are
    // counted but not their contents, so the result is a lower estimate.
    std::size_t n = m_store.bytes() + (m_view.capacity() + m_snapshot.capacity()) * sizeof(ViewRow);
    n += m_extras.capacity() * sizeof(QHash<int, QString>);
    return n;
}

} // namespace ledra::controls
