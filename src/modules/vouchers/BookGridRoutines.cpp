/*
 * Empties account book grids, blanks their zero cells and copies them into a plain string grid for
 * printing. layoutOf() describes the print columns of each head mode as a table, and
 * CopyBookToPrintGrid() walks that table for the headings and then for every data row. The font
 * colour of a book cell carries meaning on this path: red marks an amount to be printed as a
 * negative. Clearing therefore has to reset the colours along with the texts before a book is
 * filled again.
 */
#include "modules/vouchers/BookGridRoutines.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "controls/accountgrid/model/AccountGridModel.h"

#include <vector>

namespace ledra::vouchers {

using controls::AccountGridModel;
using controls::TAccountGridMode;

QString BookPrintGrid::cell(int column, int row) const
{
    // Callers name the column first while the storage is row first. A position outside the grid
    // reads as empty text, and setCell() ignores it.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns)
        return {};
    return m_rows[row].value(column);
}

void BookPrintGrid::setCell(int column, int row, const QString& text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns)
        return;
    m_rows[row][column] = text;
}

void BookPrintGrid::clearRow(int row)
{
    if (row >= 0 && row < m_rows.size())
        m_rows[row] = QStringList(m_columns, QString());
}

void BookPrintGrid::reset(int columns, int rows)
{
    // Old cells are all dropped, headings included. The row count must include the heading row, so
    // a book of 20 data rows needs 21.
    m_columns = columns;
    m_rows = QList<QStringList>(rows, QStringList(columns, QString()));
}

namespace {

// The highest book column, not a count: the loops run up to and including it, over 51 columns.
constexpr int kBookColumns = 50;
constexpr int kYear = -1; // the book's year, written into every row

// One print column: its heading (empty: taken from the book, see below),
// the book column it copies and whether a red cell prints as a negative.
struct PrintColumn {
    // nullptr and an empty text differ: nullptr has the heading read from the book, u"" prints an
    // empty heading.
    const char16_t* heading;
    // 0 and above is a column of the book, kYear gives the account year, and another negative
    // value such as -2 gives an empty cell.
    int source;
    bool red = false;
};

// The order of the entries is the order of the print columns. An empty result stands for a mode
// without a layout, and CopyBookToPrintGrid() then does nothing.
std::vector<PrintColumn> layoutOf(TAccountGridMode mode)
{
    using M = TAccountGridMode;
    const std::vector<PrintColumn> dated{{u"年", kYear}, {u"月", 23}, {u"日", 24}, {u"凭证号数", 1}};
    // Puts the four date columns in front of a copy of the tail, which so begins at print column
    // 4.
    const auto with = [&](std::vector<PrintColumn> tail) {
        std::vector<PrintColumn> all = dated;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const std::vector<PrintColumn> detailTail{{u"摘要", 4},
                                              {u"单价", 6},
                                              {u"借方数量", 7, true},
                                              {u"借方金额", 8, true},
                                              {u"借方外币", 9, true},
                                              {u"贷方数量", 10, true},
                                              {u"贷方金额", 11, true},
                                              {u"贷方外币", 12, true},
                                              {u"余额方向", 13},
                                              {u"余额数量", 19, true},
                                              {u"余额单价", 20},
                                              {u"余额金额", 21},
                                              {u"余额外币", 22}};
    // These two take their headings from the book itself: source 25 gets DepUsercode(), source 3
    // gets DepFullname().
    const std::vector<PrintColumn> depHead{{nullptr, 25}, {nullptr, 3}};
    switch (mode) {
    case M::agmDetail:
        return with(detailTail);
    case M::agmDetailSub: {
        // The two department columns go between the date and the details, so the summary moves
        // from print column 4 to 6.
        std::vector<PrintColumn> tail = depHead;
        tail.insert(tail.end(), detailTail.begin(), detailTail.end());
        return with(tail);
    }
    case M::agmCash: {
        auto all = with({{u"摘要", 4},
                         {u"对方科目", 5},
                         {u"借方金额", 8, true},
                         {u"借方外币", 9, true},
                         {u"贷方金额", 11, true},
                         {u"贷方外币", 12, true},
                         {u"余额方向", 13},
                         {u"余额金额", 21},
                         {u"余额外币", 22}});
        for (int i = 0; i < 4; ++i)
            all.push_back({u"", -2}); // columns 13 to 16 stay empty
        return all;
    }
    case M::agmDuoLan:
        return with({{u"摘要", 4}, {u"借方金额", 8, true}, {u"贷方金额", 11, true}, {u"余额方向", 13}, {u"余额金额", 21}});
    case M::agmDepZhongNoQty:
    case M::agmDepZhongNoQty02: {
        // No date columns here. Book column 13 holds the opening direction in this layout and 14
        // the closing one, whereas the detail layouts read the balance direction from 13.
        std::vector<PrintColumn> all = depHead;
        const std::vector<PrintColumn> tail{{u"期初方向", 13}, {u"期初数量", 15},       {u"期初单价", 16},       {u"期初金额", 17},
                                            {u"期初外币", 18}, {u"借方数量", 7},        {u"借方金额", 8, true},  {u"借方外币", 9, true},
                                            {u"贷方数量", 10}, {u"贷方金额", 11, true}, {u"贷方外币", 12, true}, {u"余额方向", 14},
                                            {u"余额数量", 19}, {u"余额单价", 20},       {u"余额金额", 21},       {u"余额外币", 22}};
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    }
    case M::agmYueBiao:
        return {{u"科目代码", 25},       {u"科目名称", 3},        {u"期初方向", 13},       {u"期初数量", 15},       {u"期初单价", 16},
                {u"期初余额", 17},       {u"期初外币", 18},       {u"本借数量", 7},        {u"本借金额", 8, true},  {u"本借外币", 9, true},
                {u"本贷数量", 10},       {u"本贷金额", 11, true}, {u"本贷外币", 12, true}, {u"累借数量", 29},       {u"累借金额", 30, true},
                {u"累借外币", 31, true}, {u"累贷数量", 26},       {u"累贷金额", 27, true}, {u"累贷外币", 28, true}, {u"余额方向", 14},
                {u"余额数量", 19},       {u"余额单价", 20},       {u"余额金额", 21},       {u"余额外币", 22}};
    case M::agmVoucherInk:
        return with({{u"摘要", 4},
                     {u"科目代码", 25},
                     {u"科目名称", 3},
                     {u"借方金额", 8, true},
                     {u"贷方金额", 11, true},
                     {u"制单人", 34},
                     {u"出纳签字人", 38},
                     {u"凭证说明", 36}});
    case M::agmVchOrderAccount:
        return with(
            {{u"科目代码", 25}, {u"科目名称", 3}, {u"摘要", 4}, {u"方向", 13}, {u"数量", 7, true}, {u"外币", 9, true}, {u"金额", 8, true}});
    case M::agmClassAccount:
        return {{u"科目代码", 25},       {u"科目名称", 3},        {u"期间", 23},          {u"摘要", 4},
                {u"借方数量", 7},        {u"借方金额", 8, true},  {u"借方外币", 9, true}, {u"贷方数量", 10},
                {u"贷方金额", 11, true}, {u"贷方外币", 12, true}, {u"余额方向", 13},      {u"余额汇率", 48},
                {u"余额数量", 19},       {u"余额单价", 20},       {u"余额金额", 21},      {u"余额外币", 22}};
    default:
        return {};
    }
}

bool isRed(const AccountGridModel& book, int column, int row)
{
    // A cell without a font, or with a font that sets no colour, counts as not red.
    const controls::TAccountCellFont* f = book.cellFont(column, row);
    return f && f->color && *f->color == controls::clRed;
}

} // namespace

void ClearBookGrid(AccountGridModel& book)
{
    for (int r = 1; r <= book.DataRowCount(); ++r) {
        book.SetRowColor(r, controls::clWhite);
        for (int c = 0; c <= kBookColumns; ++c) {
            book.SetCell(c, r, QString());
            // Only cells that already have a font need the reset. A red left over from the
            // previous book would make CopyBookToPrintGrid() turn the sign of the new amount.
            if (book.cellFont(c, r))
                book.GetCellFont(c, r).color = controls::clBlack;
        }
    }
}

void BlankZeroBookCells(AccountGridModel& book)
{
    // The comparison is with the exact text, so "0.00" stays.
    for (int r = 1; r <= book.DataRowCount(); ++r)
        for (int c = 0; c <= kBookColumns; ++c)
            if (book.GetCell(c, r) == u"0")
                book.SetCell(c, r, QString());
}

void CopyBookToPrintGrid(const AccountGridModel& book, BookPrintGrid& print)
{
    std::vector<PrintColumn> layout = layoutOf(book.HeadMode());
    // Leaving before reset() is what keeps the print grid's earlier content for a mode without a
    // layout.
    if (layout.empty())
        return;
    const bool multiColumn = book.HeadMode() == TAccountGridMode::agmDuoLan;
    const int extra = multiColumn ? book.DuoLanCount() : 0;
    const int rows = book.DataRowCount();
    print.reset(int(layout.size()) + extra, rows + 1);
    for (int c = 0; c < int(layout.size()); ++c) {
        const PrintColumn& p = layout[std::size_t(c)];
        QString heading = p.heading ? QString::fromUtf16(p.heading) : QString();
        if (!p.heading)
            heading = p.source == 25 ? book.DepUsercode() : book.DepFullname();
        print.setCell(c, 0, heading);
    }
    // The additional columns of a multi-column book start at its column 50 and take their headings
    // from its row 0. For k = 1, book column 50 goes to print column 9, right behind the four date
    // and five fixed columns.
    for (int k = 1; k <= extra; ++k)
        print.setCell(int(layout.size()) + k - 1, 0, book.GetCell(49 + k, 0));
    const auto copy = [&](int source, bool red, int row) -> QString {
        if (source == kYear)
            return book.AccountYear();
        if (source < 0)
            return {};
        const QString text = book.GetCell(source, row);
        // The colour is looked up at the source cell, not at the print column. A red 120.5 is
        // parsed, negated and written as the text of -120.5; uncoloured text is passed on without
        // being parsed.
        if (red && isRed(book, source, row))
            return RoundTo4Str(-StrToMoney(text));
        return text;
    };
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < int(layout.size()); ++c)
            print.setCell(c, r, copy(layout[std::size_t(c)].source, layout[std::size_t(c)].red, r));
        // The additional columns are amounts without an entry in the layout, so the red test is
        // switched on for them here.
        for (int k = 1; k <= extra; ++k)
            print.setCell(int(layout.size()) + k - 1, r, copy(49 + k, true, r));
    }
    // Runs after the copying so that it also catches a "0" produced by the conversion above. It
    // starts at row 1 to leave the headings alone, and covers every column, not just the amounts.
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < print.columnCount(); ++c)
            if (print.cell(c, r) == u"0")
                print.setCell(c, r, QString());
}

} // namespace ledra::vouchers
