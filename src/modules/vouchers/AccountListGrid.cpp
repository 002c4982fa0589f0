/*
 * Copies a dataset of accounts into a string grid, and finds the one row that an id or a typed
 * text names. A single routine does the filling for both grid types, which hand it one callback
 * for sizing and one for setting a cell. The search relies on the column positions written by the
 * fill: 1 the code, 2 the name, 3 the id and 11 the mnemonic.
 */
#include "modules/vouchers/AccountListGrid.h"

#include "controls/plain/PlainGridCore.h"
#include "controls/plain/TSupGrids.h"
#include "session/ClientDataSet.h"

#include <QtCore/QStringList>

#include <functional>

namespace ledra::vouchers {

namespace {

constexpr int kMnemonicColumn = 11;

// The cell text of a field; a flag as "1" or "0".
QString fieldText(const client::ClientDataSet& rows, QStringView name, bool flag = false)
{
    // An absent field gives an empty cell, or "0" for a flag, so the columns after it keep their
    // positions.
    if (!rows.hasField(name))
        return flag ? QStringLiteral("0") : QString();
    const client::ClientField f = rows.fieldByName(name);
    if (flag)
        return f.asBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    return f.asString().trimmed();
}

// The rows into any string grid through its sizing and cell setters.
void fillRows(const client::ClientDataSet& accountsIn, const std::function<void(int rows, int cols)>& size,
              const std::function<void(int col, int row, const QString& text)>& setCell)
{
    client::ClientDataSet accounts = accountsIn; // a cursor of its own
    static const QStringList headings{QStringLiteral("行号"),     QStringLiteral("编号"),           QStringLiteral("全名"),
                                      QStringLiteral("科目ID号"), QStringLiteral("方向"),           QStringLiteral("核算数量"),
                                      QStringLiteral("使用外币"), QStringLiteral("外币币种ID号"),   QStringLiteral("项目大类ID号"),
                                      QStringLiteral("外币名称"), QStringLiteral("科目全路径名称"), QStringLiteral("科目助记码")};
    // Sizing down to the heading row first drops the rows of an earlier fill; an empty dataset
    // leaves just the headings.
    size(1, kMnemonicColumn + 1);
    for (int c = 0; c < headings.size(); ++c)
        setCell(c, 0, headings.at(c));
    int row = 0;
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        const QString id = fieldText(accounts, u"dataid");
        // Skipped before the counter moves, so the numbers in column 0 run without gaps and equal
        // the grid row.
        if (id.size() == 5)
            continue;
        ++row;
        // The row must exist before its cells are set; account 1 needs 2 rows because of the
        // headings.
        size(row + 1, kMnemonicColumn + 1);
        const QStringList cells{QString::number(row),
                                fieldText(accounts, u"aCODE"),
                                fieldText(accounts, u"wh_mc"),
                                id,
                                fieldText(accounts, u"DIRECTION"),
                                fieldText(accounts, u"JC_QTY", true),
                                fieldText(accounts, u"JC_WB", true),
                                fieldText(accounts, u"JC_wbid"),
                                fieldText(accounts, u"CheckMcID"),
                                fieldText(accounts, u"WaibiName"),
                                fieldText(accounts, u"Awh_mc"),
                                fieldText(accounts, u"mc_py")};
        for (int c = 0; c < cells.size(); ++c)
            setCell(c, row, cells.at(c));
    }
}

} // namespace

void FillAccountListGrid(const client::ClientDataSet& accounts, controls::PlainGridCore& grid)
{
    fillRows(
        accounts,
        [&](int rows, int cols) {
            grid.setRowCount(rows);
            grid.setColCount(cols);
        },
        [&](int col, int row, const QString& text) { grid.setCell(col, row, text); });
}

void FillAccountListGrid(const client::ClientDataSet& accounts, controls::TSupGrids& grid)
{
    fillRows(
        accounts,
        [&](int rows, int cols) {
            grid.SetRowCount(rows);
            grid.SetColCount(cols);
        },
        [&](int col, int row, const QString& text) { grid.SetCell(col, row, text); });
    // Width 0 hides the column but leaves it in the grid, so the column positions stay the same
    // for both grid types.
    grid.SetColWidth(kMnemonicColumn, 0);
}

int FindAccountRow(int mode, const QString& id, const QString& textIn, const controls::PlainGridCore& grid)
{
    // A text such as "1001 现金" is cut to "1001"; the id of mode 0 is compared uncut.
    const qsizetype blank = textIn.indexOf(u' ');
    const QString text = blank < 0 ? textIn : textIn.left(blank);
    // The loop goes on after a hit, since a second matching row makes the text ambiguous and turns
    // the result into 0. Row 0 holds the headings, so 0 can't be mistaken for an account.
    int found = 0, matches = 0;
    for (int r = 1; r < grid.rowCount(); ++r) {
        // A row counts once even when both its code and its name match; a mode other than 0 or 1
        // matches nothing.
        bool match = false;
        if (mode == 0)
            match = grid.cell(3, r) == id;
        else if (mode == 1)
            match = text == grid.cell(1, r) || text == grid.cell(2, r)
                || text.compare(grid.cell(kMnemonicColumn, r), Qt::CaseInsensitive) == 0;
        if (match) {
            found = r;
            ++matches;
        }
    }
    return matches == 1 ? found : 0;
}

} // namespace ledra::vouchers
