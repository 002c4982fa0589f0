// Cell formatting, computed columns, rendering, zero-row removal, totals and
// row colours of the list grid.
#include "controls/grid/model/GeneralGridModel.h"
#include "controls/grid/model/GeneralGridPaged.h"

#include "common/format/DateText.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/format/NumberScan.h"
#include "common/routines/TrimText.h"
#include "controls/grid/model/GridFormulas.h"

#include <cmath>

namespace ledra::controls {

using grid::TKindValueType;

namespace {

// Turns the stored cell texts of the data store into the rows, texts and colours the grid shows.
// RenderView links view rows to data rows in m_view and adds the total row, and viewText and the
// colour methods follow those links when a cell is asked for. Texts that belong to a view row
// rather than to data, such as totals, sit in m_extras under the row's extra index. Computed
// columns have to be filled before rendering, because filters and totals read the store.
// Magnitudes below kZero count as zero.
constexpr double kZero = 0.0001;

bool isNumericType(TKindValueType t)
{
    return t == TKindValueType::kvtQuantity || t == TKindValueType::kvtAmount || t == TKindValueType::kvtRatio
        || t == TKindValueType::kvtInteger || t == TKindValueType::kvtPrice;
}

// The number at the start of a cell, with all its digits (display keeps what
// the value has; only the pattern rounds).
double fullValue(QStringView text)
{
    // Text without a readable number gives 0, the same as a real zero, so a caller that must tell
    // them apart tests for blank text first, as FormatCell does.
    const format::NumberScan scan = format::scanNumber(text);
    return scan.outcome == format::NumberScan::Outcome::Number ? scan.digits.toDouble() : 0.0;
}

// A strict number: the whole text, blanks around allowed.
bool strictNumber(QStringView text, double& value)
{
    // Unlike fullValue, trailing characters make this fail: "12" is a number here, "12 kg" is not.
    bool ok = false;
    value = trimText(text).toDouble(&ok);
    return ok;
}

} // namespace

// ---- formatting ---------------------------------------------------------------------

QString GeneralGridModel::noForText(int kind, QString text) const
{
    const QString before = text;
    if (OnFieldNoForText)
        OnFieldNoForText(kind, text);
    // The base hook gets its turn only when the first one left the text as it was, so a handler
    // that answers with the same text counts as not having answered.
    if (text == before && OnFieldNoForTextBase)
        OnFieldNoForTextBase(kind, text);
    return text;
}

// Each way out goes through done, so a caller that passes a cell finds the same text in it as in
// the return value. The order of the tests matters: mask, floor at zero, text hooks, blank
// handling, then the pattern of the value type.
QString GeneralGridModel::FormatCell(QStringView text, int kind, int, const TFormatCellInfo*, TGridCell* cell) const
{
    kind = clampKind(kind);
    auto done = [cell](QString result) {
        if (cell)
            cell->Text = result;
        return result;
    };
    const KindRecord& record = m_kinds[std::size_t(kind)];
    // Tested before anything reads the text, so a masked kind shows the mask text whatever is
    // stored and its value does not reach the hooks.
    if (record.masked)
        return done(m_maskText);
    // These two kinds do not show negative values: a stored -5 goes on as 0.00.
    if ((kind == 394 || kind == 395) && StrToFloat4(text) < kZero)
        text = u"0.00";
    if (grid::IsNoForTextKind(kind))
        return done(noForText(kind, text.toString()));
    const TKindValueType type = grid::KindValueType(kind);
    double value = 0;
    if (isNumericType(type)) {
        // Blank has to leave here, since fullValue would turn it into 0 and the cell would show a
        // formatted zero.
        if (isTrimmedEmpty(text))
            return done(QString());
        value = fullValue(text);
        if (std::fabs(value) < kZero && std::find(m_blankZeroKinds.begin(), m_blankZeroKinds.end(), kind) != m_blankZeroKinds.end())
            return done(QString());
    }
    QString result;
    switch (type) {
    case TKindValueType::kvtQuantity:
        result = FloatToStrDec(m_qtyDigits, value);
        break;
    case TKindValueType::kvtAmount:
        result = FloatToStrDec(m_totalDigits, value);
        break;
    case TKindValueType::kvtPrice:
        result = FloatToStrDec(kind == 362 ? m_taxPriceDigits : m_priceDigits, value);
        break;
    case TKindValueType::kvtRatio:
        // Ratios are stored as fractions, as CalcRatioColumn writes them: 0.125 is multiplied to
        // 12.5 before the percent text is added.
        result = RoundTo4Str(value * 100) + m_percent;
        break;
    case TKindValueType::kvtBoolean:
        result = text == u"T" || text == u"True" || StrToIntSafe(text) == 1 ? m_trueText : m_falseText;
        break;
    case TKindValueType::kvtInteger:
        // Read from the text again; the value parsed above served only the blank-zero test.
        result = QString::number(StrToIntSafe(text));
        break;
    case TKindValueType::kvtDate:
        if (isTrimmedEmpty(text)) {
            result.clear();
        } else {
            const Converted<int> day = DateStrToSerial(text);
            result = day.ok() ? SerialToDateStr(day.value) : text.toString(); // a damaged date shows as stored
        }
        break;
    case TKindValueType::kvtText:
        result = text.toString();
        break;
    }
    const TGridColumn* column = Columns().FindByKind(kind);
    // A rate column is scaled after formatting, so the factor applies to the rounded figure. Text
    // that already has a percent sign is left alone, and so is text that is not a number as a
    // whole.
    if (column && column->InterestRate && !result.contains(u'%') && !isTrimmedEmpty(result)) {
        double v = 0;
        if (strictNumber(result, v))
            result = RoundTo4Str(v * column->RateFactor) + m_percent;
    }
    return done(result);
}

// ---- computed columns ------------------------------------------------------------------

void GeneralGridModel::ApplyCalcColumns()
{
    // Only the blocks held now are worked out here; pages read later get their computed columns in
    // loadPage.
    if (m_paged) {
        for (std::size_t block = 0; block < m_paged->blockPage.size(); ++block) {
            const int first = int(block) * m_paged->pageRows + 1;
            applyCalcLines(first, first + m_paged->pageRows - 1, false);
        }
        return;
    }
    applyCalcLines(1, m_dataRowCount, true);
}

// first and last are rows of the store, not data rows; the two differ in paged mode. Lines run in
// list order, so an expression can use a column that an earlier line has just filled. wholeRows
// tells whether the store holds the full result.
void GeneralGridModel::applyCalcLines(int first, int last, bool wholeRows)
{
    for (const QString& line : std::as_const(m_fieldListCalc)) {
        const qsizetype semicolon = line.indexOf(u';');
        if (semicolon < 0) {
            qCWarning(lcGrid) << "computed column" << line << "ignored: no ';' between target and expression";
            continue;
        }
        const QStringView targetCaption = trimText(QStringView(line).left(semicolon));
        const QStringView expression = trimText(QStringView(line).mid(semicolon + 1));
        const int target = KindOfCaption(targetCaption);
        const TKindValueType type = grid::KindValueType(target);
        // A ratio needs the sum over the whole result, so a single page cannot supply it.
        // RenderView reads every row when such a line exists and then calculates with wholeRows
        // set.
        if (type == TKindValueType::kvtRatio) {
            if (wholeRows)
                CalcRatioColumn(target, expression);
            continue;
        }
        // The source caption stands before "@@" and the direction after it, put in upper case
        // because CalcRunning compares it with "UP".
        if (const qsizetype at = expression.indexOf(u"@@"); at >= 0) {
            if (wholeRows)
                CalcRunning(target, KindOfCaption(trimText(expression.left(at))), trimText(expression.mid(at + 2)).toString().toUpper());
            continue;
        }
        int row = 0;
        // The lambda holds row by reference, so the loops below must step this very variable; a
        // loop with its own counter would evaluate the same row over and over.
        const KindCellFn cell = [this, &row](int kind) { return m_store.cell(kind, row); };
        TextColumn& out = m_store.columnOf(target);
        if (type == TKindValueType::kvtDate) {
            const GridDateFormula formula(expression);
            for (row = first; row <= last; ++row)
                out.set(row, formula.evaluate(cell));
            continue;
        }
        const GridFormula formula(expression);
        if (!formula.unknownCaptions().isEmpty())
            qCWarning(lcGrid) << "computed column" << line << "reads captions outside the catalogue:" << formula.unknownCaptions();
        if (formula.truncated())
            qCWarning(lcGrid) << "computed column" << line << "has more than" << GridFormula::kMaxOperands
                              << "operands; the rest is ignored";
        // The same two kinds that FormatCell floors at zero; here a result below kZero is stored
        // as empty text.
        const bool blankBelowZero = target == 394 || target == 395;
        for (row = first; row <= last; ++row) {
            QString result = formula.evaluate(cell);
            if (blankBelowZero && StrToFloat4(result) < kZero)
                result.clear();
            out.set(row, result);
        }
    }
}

void GeneralGridModel::CalcRatioColumn(int kind, QStringView baseCaption)
{
    const int base = KindOfCaption(baseCaption);
    // The sum must be complete before the first share is written. Base values 30 and 70 give 0.3
    // and 0.7. A sum at or below kZero, negative ones included, gives 0.00 in each row instead of
    // a division.
    double total = 0;
    for (int d = 1; d <= m_dataRowCount; ++d)
        total += m_store.number(base, d);
    TextColumn& out = m_store.columnOf(clampKind(kind));
    for (int d = 1; d <= m_dataRowCount; ++d)
        out.set(d, total <= kZero ? QStringLiteral("0.00") : RoundTo4Str(m_store.number(base, d) / total));
}

// Downwards a row shows the balance after its own value, upwards the balance before its value is
// taken off. With values 10, 20, 30 and a start of 0, going down writes 10, 30, 60. With "UP" and
// a start of 60, the last row gets 60, then 30, then 10, and the run ends at 0.
void GeneralGridModel::CalcRunning(int kind, int sourceKind, QStringView suffix)
{
    kind = clampKind(kind);
    sourceKind = clampKind(sourceKind);
    KindRecord& record = m_kinds[std::size_t(kind)];
    double running = record.runStart;
    const bool skipRed = m_displayRedWordUse && !m_displayRedWord;
    TextColumn& out = m_store.columnOf(kind);
    // A skipped row keeps the text it had and does not move the balance, which is why
    // SetDisplayRedWord calculates again before it renders.
    auto skipped = [&](int d) { return skipRed && m_store.cell(grid::kRedCancelKind, d) == u"T"; };
    if (suffix == u"UP") {
        for (int d = m_dataRowCount; d >= 1; --d) {
            if (skipped(d))
                continue;
            out.set(d, RoundTo4Str(running));
            running -= m_store.number(sourceKind, d);
        }
    } else {
        for (int d = 1; d <= m_dataRowCount; ++d) {
            if (skipped(d))
                continue;
            running += m_store.number(sourceKind, d);
            out.set(d, RoundTo4Str(running));
        }
    }
    record.runEnd = running;
}

// ---- the view ------------------------------------------------------------------------

int GeneralGridModel::VisibleKind(int viewColumn) const
{
    if (viewColumn < 0 || std::size_t(viewColumn) >= m_visibleKinds.size())
        return -1;
    return m_visibleKinds[std::size_t(viewColumn)];
}

int GeneralGridModel::ViewColumnOfKind(int kind) const
{
    // If a kind is shown twice, the leftmost column is the one found.
    for (std::size_t i = 0; i < m_visibleKinds.size(); ++i)
        if (m_visibleKinds[i] == kind)
            return int(i);
    return -1;
}

int GeneralGridModel::rowNumberColumn() const
{
    return ViewColumnOfKind(grid::kRowNumberKind);
}

bool GeneralGridModel::firstColumnIsRowNumber() const
{
    return !m_visibleKinds.empty() && m_visibleKinds.front() == grid::kRowNumberKind;
}

void GeneralGridModel::refreshVisibleKinds()
{
    // The position in this list is the view column number; the totals vectors and m_viewWidths are
    // indexed the same way, so they must be built again when it changes.
    m_visibleKinds.clear();
    for (const QString& caption : std::as_const(m_visibleOrder))
        m_visibleKinds.push_back(grid::KindOfCaption(caption));
}

void GeneralGridModel::prepareBlankZeroKinds()
{
    m_blankZeroKinds.clear(); // a list emptied since leaves none behind
    // With an empty list FormatCell blanks no small values, and negatedRed is false for each kind.
    if (!m_useNewRed)
        return;
    for (const QString& caption : std::as_const(m_blankZeroCaptions)) {
        const int kind = KindOfCaption(caption);
        if (kind > 0)
            m_blankZeroKinds.push_back(kind);
    }
}

bool GeneralGridModel::isSummed(int kind) const
{
    const TGridColumn* column = Columns().FindByKind(kind);
    return grid::IsSummedKind(kind, TotalMode(), column && column->TotalCol);
}

bool GeneralGridModel::isClassRow(int dataRow) const
{
    // In paged mode this lookup may read a page from the source and replace another one, so text
    // views taken from other pages should not be kept across it.
    return StrToIntSafe(m_store.cell(grid::kChildCountKind, storeRowOf(dataRow))) > 0;
}

bool GeneralGridModel::negatedRed(int kind, int dataRow) const
{
    return m_useNewRed && m_store.cell(grid::kRedCancelKind, storeRowOf(dataRow)) == u"T"
        && std::find(m_blankZeroKinds.begin(), m_blankZeroKinds.end(), kind) != m_blankZeroKinds.end();
}

QString GeneralGridModel::dataCellText(int kind, int dataRow) const
{
    const QStringView stored = m_store.cell(kind, storeRowOf(dataRow));
    // Only the shown text changes sign: a stored 12.5 is formatted as -12.5, while totals go on
    // adding the stored 12.5.
    if (negatedRed(kind, dataRow)) // the page read above is held: the text stays where it is
        return FormatCell(FormatFloatRound(u"0.0000", -StrToFloat4(stored)), kind, dataRow);
    return FormatCell(stored, kind, dataRow);
}

// A negative extra means the row has no texts of its own yet; with create set it gets an entry in
// m_extras on first use. The returned pointer should be used at once, since a later insertion can
// move the text.
QString* GeneralGridModel::extraCell(ViewRow& row, int viewColumn, bool create)
{
    if (row.extra < 0) {
        if (!create)
            return nullptr;
        row.extra = int(m_extras.size());
        m_extras.emplace_back();
    }
    QHash<int, QString>& cells = m_extras[std::size_t(row.extra)];
    if (!create) {
        const auto it = cells.find(viewColumn);
        return it == cells.end() ? nullptr : &*it;
    }
    return &cells[viewColumn];
}

void GeneralGridModel::setExtra(int viewRow, int viewColumn, const QString& text)
{
    // The heading row is refused here, and storedViewRow gives null for the data rows of a paged
    // grid, so in that mode only the total row can take a text.
    ViewRow* row = viewRow > 0 ? storedViewRow(viewRow) : nullptr;
    if (row)
        *extraCell(*row, viewColumn, true) = text;
}

QString GeneralGridModel::rowText(const ViewRow& row, int viewColumn) const
{
    // A text of the row's own wins over the data, even when it is empty. Rows without a link, such
    // as the total row and the filler rows, show nothing else.
    if (row.extra >= 0) {
        const QHash<int, QString>& cells = m_extras[std::size_t(row.extra)];
        const auto it = cells.constFind(viewColumn);
        if (it != cells.constEnd())
            return *it;
    }
    if (row.link <= 0)
        return QString();
    const int kind = VisibleKind(viewColumn);
    if (kind < 0)
        return QString();
    if (kind == grid::kRowNumberKind) {
        QString n = QString::number(row.number);
        if (row.dots)
            n += QStringLiteral("..");
        return n;
    }
    QString text = dataCellText(kind, row.link);
    // The indentation is added after formatting, so it does not disturb filters, which do not go
    // through here.
    if (row.indent > 0 && grid::IsTreeNameKind(kind))
        text.prepend(QString(row.indent, u' '));
    return text;
}

QString GeneralGridModel::viewText(int viewRow, int viewColumn) const
{
    // Row 0 is the heading and shows the kind's display caption.
    if (viewRow == 0) {
        const int kind = VisibleKind(viewColumn);
        return kind < 0 ? QString() : Kind(kind).display;
    }
    if (viewRow < 0 || viewRow >= RowCount())
        return QString();
    return rowText(viewRowAt(viewRow), viewColumn);
}

TColor GeneralGridModel::RowColor(int viewRow, int dataRow, TColor color) const
{
    // The subtotal flag comes first, then a colour set on the row itself, then the alternating
    // pair. A row colour equal to the default counts as not set. View row 1 takes m_color1, row 2
    // takes m_color2.
    if (m_store.cell(grid::kSubtotalFlagKind, storeRowOf(dataRow)) == u"T")
        return m_subtotalColor;
    if (!m_useTwoColors)
        return color;
    if (color != m_defaultRowColor)
        return color;
    return viewRow % 2 == 1 ? m_color1 : m_color2;
}

TColor GeneralGridModel::ViewRowBackground(int viewRow) const
{
    if (viewRow <= 0 || viewRow >= RowCount())
        return m_defaultRowColor;
    // Must come before the link test, because the total row has no data row and would end up with
    // the default colour.
    if (viewRow == m_totalRow)
        return m_totalColor;
    const int link = viewRowAt(viewRow).link;
    if (link <= 0)
        return m_defaultRowColor;
    return RowColor(viewRow, link, m_store.background(storeRowOf(link)));
}

TColor GeneralGridModel::ViewCellFont(int viewRow, int viewColumn) const
{
    if (viewRow > 0 && viewRow == m_totalRow)
        return m_totalFontColor;
    if (viewRow <= 0 || viewRow >= RowCount())
        return clBlack;
    const int link = viewRowAt(viewRow).link;
    const int kind = VisibleKind(viewColumn);
    // The same test that reverses the sign in dataCellText, so red font and negated text go
    // together.
    if (link > 0 && kind >= 0 && negatedRed(kind, link))
        return clRed;
    return clBlack;
}

grid::TMyAlign GeneralGridModel::ViewColumnAlignment(int viewColumn) const
{
    const int kind = VisibleKind(viewColumn);
    return kind < 0 ? grid::TMyAlign::alLeft : grid::KindAlignment(kind);
}

int GeneralGridModel::ViewColumnWidth(int viewColumn) const
{
    if (viewColumn < 0 || std::size_t(viewColumn) >= m_viewWidths.size())
        return m_defaultColWidth;
    return m_viewWidths[std::size_t(viewColumn)];
}

// totals needs one entry per visible column, in view order. A column that does not sum itself
// supplies its own text instead, and NaN leaves the cell empty.
void GeneralGridModel::fillTotalRow(ViewRow& row, const std::vector<double>& totals)
{
    QHash<int, QString>& cells = m_extras[std::size_t(row.extra)];
    cells.clear();
    for (int col = 0; col < int(m_visibleKinds.size()); ++col) {
        const int kind = m_visibleKinds[std::size_t(col)];
        TGridColumn* column = Columns().VisibleItem(col);
        QString text;
        if (column && !column->SumsItself())
            text = FormatCell(column->TotalText(), kind);
        else if (isSummed(kind) && !std::isnan(totals[std::size_t(col)])) // NaN: no total known
            text = FormatCell(RoundTo4Str(totals[std::size_t(col)]), kind);
        if (column)
            column->TotalShown = text;
        if (!text.isEmpty())
            cells.insert(col, text);
    }
    // Inserted last, so the label replaces a total in that column; the column's TotalShown still
    // holds the replaced text.
    cells.insert(m_totalCol, UiText(1038));
}

int GeneralGridModel::appendTotalRow(const std::vector<double>& totals)
{
    ViewRow total;
    // The index is taken before the entry is added, so it names the new last element. Call this
    // before finishRowCount, or the total would land below the filler rows.
    total.extra = int(m_extras.size());
    m_extras.emplace_back();
    m_view.push_back(total);
    m_totalRow = int(m_view.size()) - 1;
    fillTotalRow(m_view.back(), totals);
    return m_totalRow;
}

void GeneralGridModel::finishRowCount(int lastUsed)
{
    // lastUsed is an index and row 0 is the heading. With 5 data rows and m_needRowCount 20, the
    // view gets 21 rows, of which 6 to 20 are filler. Without a required count there is at least
    // one row under the heading.
    int rows = lastUsed + 1;
    rows = std::max(rows, m_needRowCount > 0 ? m_needRowCount + 1 : 2);
    m_view.resize(std::size_t(rows));
    for (int r = lastUsed + 1; r < rows; ++r)
        m_view[std::size_t(r)] = ViewRow{};
}

void GeneralGridModel::renumberRows()
{
    const int last = m_totalRow > 0 ? m_totalRow - 1 : RowCount() - 1;
    int n = 0;
    for (int r = 1; r <= last; ++r) {
        ViewRow& v = m_view[std::size_t(r)];
        if (v.link > 0)
            v.number = ++n;
    }
}

void GeneralGridModel::emitReset()
{
    emit viewReset();
}

void GeneralGridModel::prepareViewColumns()
{
    Columns().SetVisibleOrder(m_visibleOrder);
    if (m_headVisible)
        BuildHeadGroups();
    prepareBlankZeroKinds();
    // A render lists the rows in data order, so an earlier sort mark no longer applies.
    m_sortColumn = -1;
    refreshVisibleKinds();
    const int columns = int(m_visibleKinds.size());
    m_viewWidths.assign(std::size_t(ColCount()), m_defaultColWidth);
    for (int c = 0; c < columns; ++c) {
        const int w = Kind(m_visibleKinds[std::size_t(c)]).width;
        if (w > 0)
            m_viewWidths[std::size_t(c)] = w;
    }
}

void GeneralGridModel::RenderView(int filterColumn, const QString& filterText)
{
    if (m_paged) {
        // A filter, or a setting that depends on other rows, ends paged mode for this result. When
        // reading fails, readAllRows has already put the paged view back, so nothing more is
        // drawn.
        if (filterColumn < 0 && !needsEveryRow()) {
            renderPaged();
            return;
        }
        if (!readAllRows())
            return;
        // readAllRows stores only the source's fields, so the computed columns are filled now,
        // before filter and totals read them.
        ApplyCalcColumns();
    }
    prepareViewColumns();
    const int columns = int(m_visibleKinds.size());
    m_extras.clear();
    m_view.assign(1, ViewRow{});
    m_view.reserve(std::size_t(m_dataRowCount) + 2);
    m_totalRow = 0;

    // The filter test of a data row.
    const int filterKind = filterColumn >= 0 ? VisibleKind(filterColumn) : -1;
    const TKindValueType filterType = filterKind >= 0 ? grid::KindValueType(filterKind) : TKindValueType::kvtText;
    const bool filterText_ = !isTrimmedEmpty(filterText);
    auto passes = [&](int d) {
        if (filterKind < 0)
            return true;
        const QStringView stored = m_store.cell(filterKind, d);
        if (filterType == TKindValueType::kvtDate) {
            // The time of day is cut off so that the last day counts in full: 45000.75 passes when
            // m_filterTo is 45000.
            const double day = std::trunc(StrToDateDef(stored, 0));
            return day >= m_filterFrom && day <= m_filterTo;
        }
        if (isNumericType(filterType)) {
            const double v = StrToFloat4(stored);
            return v >= m_filterMin && v <= m_filterMax;
        }
        if (!filterText_)
            return true;
        // These kinds are matched against the text the hooks make of them, which is what the user
        // sees, not against the stored text.
        if (grid::IsNoForTextKind(filterKind))
            return FormatCell(stored, filterKind).contains(filterText);
        return stored.contains(filterText);
    };
    const bool hideOldRed = m_displayRedWordUse && !m_displayRedWord;
    const bool tree = m_gridDataType == TGridDataType::gdtTree;
    const bool indentNames = tree && m_gridDataClass;
    const bool listMarks = m_gridDataType == TGridDataType::gdtList;
    std::vector<int> summedColumns;
    for (int c = 0; c < columns; ++c)
        if (isSummed(m_visibleKinds[std::size_t(c)]))
            summedColumns.push_back(c);
    std::vector<double> totals(std::size_t(columns), 0.0);
    int indent = 0;
    qsizetype previousIdLength = 0; // the first row compares with an empty id

    for (int d = 1; d <= m_dataRowCount; ++d) {
        if (!passes(d))
            continue;
        if (hideOldRed && m_store.cell(grid::kRedOldRowKind, d) == u"T")
            continue;
        ViewRow v;
        v.link = d;
        // The heading already takes index 0, so the size before the push is the row's own view
        // number, starting at 1.
        v.number = int(m_view.size());
        const bool classRow = isClassRow(d);
        v.dots = classRow && listMarks;
        if (indentNames) {
            const qsizetype idLength = m_store.cell(grid::kRecordIdKind, d).size();
            // Depth follows the length of the record id against the last row kept. Id lengths 5,
            // 10, 10, 5 give indents 2, 4, 4, 2. The cap keeps the value within qint16.
            if (idLength > previousIdLength)
                indent += 2;
            else if (idLength < previousIdLength)
                indent = std::max(0, indent - 2);
            previousIdLength = idLength;
            v.indent = qint16(std::min(indent, 32000));
        }
        // Class rows of a tree are shown but not added to the totals.
        if (m_needTotalRow && !(tree && classRow))
            for (int c : summedColumns)
                totals[std::size_t(c)] += m_store.number(m_visibleKinds[std::size_t(c)], d);
        m_view.push_back(v);
    }
    int lastUsed = int(m_view.size()) - 1;
    if (m_needTotalRow) {
        lastUsed = appendTotalRow(totals);
    }
    finishRowCount(lastUsed);
    m_hasSnapshot = false;
    // The view just built becomes the snapshot from which SetDisplayZeroData can rebuild without
    // reading the data again. The total row is made a second time in RebuildView, over the rows
    // that remain.
    if (m_displayZeroDataUse && m_dataRowCount > 0) {
        SnapshotView();
        RebuildView();
        return; // RebuildView reports the new view
    }
    emitReset();
    emit sortMarkChanged();
}

void GeneralGridModel::SnapshotView()
{
    const int last = m_totalRow > 0 ? m_totalRow : RowCount() - 1;
    // Stops at the total row when there is one; otherwise filler rows are copied too, and
    // RebuildView drops them by their missing link.
    m_snapshot.assign(m_view.begin(), m_view.begin() + std::min<std::ptrdiff_t>(last + 1, std::ptrdiff_t(m_view.size())));
    m_hasSnapshot = true;
}

void GeneralGridModel::RebuildView()
{
    if (!m_hasSnapshot)
        return;
    const int columns = int(m_visibleKinds.size());
    std::vector<int> zeroColumns;
    for (int c = 0; c < columns; ++c) {
        const int kind = m_visibleKinds[std::size_t(c)];
        const TKindValueType t = grid::KindValueType(kind);
        if (t != TKindValueType::kvtQuantity && t != TKindValueType::kvtAmount && t != TKindValueType::kvtInteger
            && t != TKindValueType::kvtPrice)
            continue;
        // The handler may take a kind out of the zero test; without a handler the column counts.
        bool include = true;
        if (OnGetZeroFieldEvent)
            OnGetZeroFieldEvent(kind, include);
        if (include)
            zeroColumns.push_back(c);
    }
    std::vector<ViewRow> rows(1);
    rows.reserve(m_snapshot.size() + 1);
    // Starts from the snapshot rather than the current view, so rows left out earlier come back
    // when zero rows are shown again.
    for (std::size_t i = 1; i < m_snapshot.size(); ++i) {
        const ViewRow& v = m_snapshot[i];
        if (v.link <= 0)
            continue; // the total row and filler rows
        if (!m_displayZeroData) {
            // The test reads the shown text, so rounding matters: 0.004 shown with two digits
            // counts as zero.
            bool nonZero = false;
            for (int c : zeroColumns)
                if (std::fabs(StrToFloat4(rowText(v, c))) > kZero) {
                    nonZero = true;
                    break;
                }
            if (!nonZero)
                continue;
        }
        rows.push_back(v);
    }
    m_view.swap(rows);
    m_totalRow = 0;
    int lastUsed = int(m_view.size()) - 1;
    if (m_needTotalRow) {
        const bool tree = m_gridDataType == TGridDataType::gdtTree;
        std::vector<double> totals(std::size_t(columns), 0.0);
        for (std::size_t r = 1; r < m_view.size(); ++r) {
            const int d = m_view[r].link;
            if (tree && isClassRow(d))
                continue;
            for (int c = 0; c < columns; ++c)
                if (isSummed(m_visibleKinds[std::size_t(c)]))
                    totals[std::size_t(c)] += m_store.number(m_visibleKinds[std::size_t(c)], d);
        }
        lastUsed = appendTotalRow(totals);
    }
    finishRowCount(lastUsed);
    // Leaving rows out tears gaps in the numbers taken over from the snapshot; they are closed
    // only when the row number is the first column.
    if (firstColumnIsRowNumber())
        renumberRows();
    emitReset();
    emit sortMarkChanged();
}

void GeneralGridModel::RefreshKindTotal(int kind)
{
    if (!m_needTotalRow || !isSummed(kind) || m_paged) // a paged grid's totals are the source's
        return;
    double sum = 0;
    // Goes by the rows in view, so data rows filtered out or left out as zero do not count.
    for (int r = 1; r < m_totalRow; ++r) {
        const int d = m_view[std::size_t(r)].link;
        if (d > 0)
            sum += m_store.number(kind, d);
    }
    const int col = ViewColumnOfKind(kind);
    if (m_totalRow > 0 && col >= 0) {
        setExtra(m_totalRow, col, RoundTo4Str(sum));
        emit rowsChanged(m_totalRow, m_totalRow);
    }
}

void GeneralGridModel::ColumnChanged(TGridColumn& column, int code)
{
    if (code != TGridColumn::kTotalTextChanged || !m_needTotalRow)
        return;
    // Such a column brings its own total text, which is written straight into the total row; the
    // others are summed again from the view.
    if (!column.SumsItself()) {
        const int col = column.VisibleIndex();
        if (m_totalRow > 0 && col >= 0) {
            setExtra(m_totalRow, col, column.TotalText());
            emit rowsChanged(m_totalRow, m_totalRow);
        }
        return;
    }
    RefreshKindTotal(column.Kind);
}

void GeneralGridModel::SetDisplayZeroData(bool v)
{
    m_displayZeroData = v;
    // Without a snapshot the setting is only kept, and the next RenderView uses it.
    if (m_dataRowCount > 0 && m_hasSnapshot)
        RebuildView();
}

void GeneralGridModel::SetDisplayRedWord(bool v)
{
    m_displayRedWord = v;
    if (m_definitionsApplied) {
        // Running balances depend on which rows are skipped, so they are worked out before the
        // view. The render is unfiltered, so a filter in force is dropped.
        ApplyCalcColumns();
        RenderView(-1, QString());
    }
}

void GeneralGridModel::SetHeadVisible(bool v)
{
    m_headVisible = v;
    if (v)
        BuildHeadGroups();
    emit headGroupsChanged();
}

} // namespace ledra::controls
