/*
 * Reads one month of salary data and works out a row for each employee with entries in it. The
 * column list from monthItems goes into monthRows, which finds a value for each employee and item
 * and lets OpenMonthRow or LockedMonthRow form the totals. Stored values, piece-work sums and tax
 * brackets are held in memory before the employee query runs, so the row loop sends no SQL. The
 * same month and locked flag should go to both calls, or the columns and the totals follow
 * different rules.
 */
#include "db/procedures/payroll/SalaryMonth.h"

#include "common/payroll/SalaryItems.h"
#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>

#include <utility>

namespace ledra::db::payroll {
namespace {

QList<ledra::payroll::TaxBracket> taxBrackets(Connection& c)
{
    BoundQuery q(c, QStringLiteral("SELECT Id, Min, Max, Rate, Tax FROM Z_Gr_tax ORDER BY Id"));
    q.exec();
    QList<ledra::payroll::TaxBracket> brackets;
    // Every amount column is an integer that gets its scale only here; the rate is read at money
    // scale like the limits.
    const auto money = [&](int column) { return Decimal(q.integer(column), Decimal::kMoneyScale); };
    while (q.next())
        brackets.append({int(q.integer(0)), money(1), money(2), money(3), money(4)});
    return brackets;
}

} // namespace

bool markerIn(Connection& c, int marker, const ledger::PeriodRange& month)
{
    // A marker is a row whose ETypeRec and Gz_id both hold the same negative number, for example
    // -100 for a saved month. The salary queries below ask for ETypeRec > 0, which keeps these
    // rows out of the employees' data.
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM Z_gz_dj WHERE ETypeRec = :m AND Gz_id = :m AND Date BETWEEN :b AND :e"));
    q.bind(QStringLiteral("m"), marker)
        .bind(QStringLiteral("b"), ledger::dateText(month.begin))
        .bind(QStringLiteral("e"), ledger::dateText(month.end))
        .exec();
    return q.next();
}

QString accruedWagesAccount(Connection& c)
{
    BoundQuery q(c, QStringLiteral("SELECT acid FROM Pz_KMDB WHERE LOWER(dbxm_mcEn) = 'accruedwages_id'"));
    q.exec();
    // No row and a blank account give the same empty result.
    return q.next() ? q.text(0).trimmed() : QString();
}

QString monthItemsSql(bool locked)
{
    // The built-in items by their names, which never change.
    const QString olderFormItems = QStringLiteral("x.Name IN ('基本工资', '计件工资')");
    // The join gives an item once for every row that holds it, so DISTINCT reduces it to one
    // column. AND binds before OR: only a row of item -1 brings in the two built-in items.
    if (locked)
        return QStringLiteral("SELECT DISTINCT x.OrderID, x.Id AS Id, x.Name AS Name, x.Type AS Type, x.Tax AS Tax, x.acid AS acid "
                              "FROM Z_gz_dj d JOIN Z_Gz_xm x ON x.Id = d.SalaryID OR (d.Gz_id = -1 AND %1) "
                              "WHERE d.ETypeRec > 0 AND d.Date BETWEEN :b AND :e ORDER BY x.OrderID, x.Id")
            .arg(olderFormItems);
    // EXISTS adds the built-in items even when they are not enabled, and without repeating an item
    // per salary row. Both branches use :b and :e, so monthItems binds them without knowing which
    // one it got.
    return QStringLiteral("SELECT x.OrderID, x.Id AS Id, x.Name AS Name, x.Type AS Type, x.Tax AS Tax, x.acid AS acid FROM Z_Gz_xm x "
                          "WHERE x.State = 'Enabled' OR (%1 AND EXISTS (SELECT 1 FROM Z_gz_dj d WHERE d.ETypeRec > 0 "
                          "AND d.Gz_id = -1 AND d.Date BETWEEN :b AND :e)) ORDER BY x.OrderID, x.Id")
        .arg(olderFormItems);
}

QList<MonthItem> monthItems(Connection& c, const ledger::PeriodRange& month, bool locked)
{
    BoundQuery q(c, monthItemsSql(locked));
    q.bind(QStringLiteral("b"), ledger::dateText(month.begin)).bind(QStringLiteral("e"), ledger::dateText(month.end));
    q.exec();
    QList<MonthItem> items;
    // Column 0 is OrderID, selected for the sort and not kept, so reading starts at column 1.
    while (q.next())
        items.append({q.integer(1), q.text(2).trimmed(), q.text(3).trimmed(), q.integer(4) == 1, q.text(5).trimmed()});
    return items;
}

QList<EmployeeMonth> monthRows(Connection& c, const ledger::PeriodRange& month, bool locked, const QList<MonthItem>& items)
{
    const QString first = ledger::dateText(month.begin), last = ledger::dateText(month.end);
    // Keyed by employee record and item. If a pair occurs twice in the month, the row read last
    // replaces the earlier one; nothing is added up.
    QHash<std::pair<qint64, qint64>, qint64> values;
    QHash<qint64, qint64> basicPay; // the older form's rows of item -1, by employee record
    BoundQuery v(c, QStringLiteral("SELECT ETypeRec, Gz_id, Total FROM Z_gz_dj WHERE ETypeRec > 0 AND Date BETWEEN :b AND :e"));
    v.bind(QStringLiteral("b"), first).bind(QStringLiteral("e"), last).exec();
    while (v.next()) {
        if (v.integer(1) == kBasicPayOfRecord)
            basicPay.insert(v.integer(0), v.integer(2));
        else
            values.insert({v.integer(0), v.integer(1)}, v.integer(2));
    }
    QHash<QString, qint64> pieceWork;
    // Piece work is keyed by the employee's dataid, unlike the salary rows, which use the record
    // number. The sum is taken at the stored scale, so the change to money scale happens once per
    // employee and not once per entry.
    BoundQuery p(c, QStringLiteral("SELECT zcid, SUM(total) FROM Z_Gz_pce WHERE Date BETWEEN :b AND :e GROUP BY zcid"));
    p.bind(QStringLiteral("b"), first).bind(QStringLiteral("e"), last).exec();
    while (p.next())
        pieceWork.insert(p.text(0), p.integer(1));

    const QString threshold = readSysValue(c, QStringLiteral("TaxIniJe"), SysValueSide::Finance);
    // LockedMonthRow takes no brackets, so a locked month does not read them.
    const QList<ledra::payroll::TaxBracket> brackets = locked ? QList<ledra::payroll::TaxBracket>{} : taxBrackets(c);
    // The employees come from the month's own salary rows. The left joins keep one whose etion or
    // department record is gone: the texts turn empty, the type becomes '1' and the paid flag 0.
    BoundQuery e(c,
                 QStringLiteral("SELECT r.ETypeRec, COALESCE(dp.wh_mc, ''), COALESCE(e.Department, ''), COALESCE(e.aCode, ''), "
                                "COALESCE(e.dataid, ''), COALESCE(e.wh_mc, ''), COALESCE(e.Account, ''), "
                                "CASE WHEN e.ICBY = 1 AND e.deled = 0 THEN 1 ELSE 0 END, COALESCE(e.Gc_lx, '1') "
                                "FROM (SELECT DISTINCT ETypeRec FROM Z_gz_dj WHERE ETypeRec > 0 AND Date BETWEEN :b AND :e) r "
                                "LEFT JOIN etion e ON e.Rec = r.ETypeRec LEFT JOIN department dp ON dp.dataid = e.Department "
                                "ORDER BY r.ETypeRec"));
    e.bind(QStringLiteral("b"), first).bind(QStringLiteral("e"), last).exec();
    QList<EmployeeMonth> rows;
    while (e.next()) {
        EmployeeMonth row;
        row.rec = e.integer(0);
        row.departName = e.text(1);
        row.department = e.text(2);
        row.code = e.text(3);
        row.dataid = e.text(4);
        row.name = e.text(5);
        row.account = e.text(6);
        row.paid = e.integer(7) == 1;
        row.personnelType = e.text(8).trimmed();
        // A sum of 12345000000 at scale 8 stands for 123.45. An employee without piece work gets
        // 0.
        const Decimal pieceWorkPay = Decimal(pieceWork.value(row.dataid), kPieceWorkScale).rescaled(Decimal::kMoneyScale);
        // A row the older form saved (it holds the basic pay of item -1) is
        // computed as that form computes it: its basic pay and the month's
        // piece-work pay are incomes beside the items, every item (计件工资
        // too) counts as stored and the tax is the stored one.
        const auto basic = basicPay.constFind(row.rec);
        // The presence of the row decides, not its amount: a stored basic pay of 0 still makes
        // this an older-form row.
        row.olderForm = basic != basicPay.constEnd();
        QList<ledra::payroll::SalaryItemValue> cells;
        for (const MonthItem& item : items) {
            // Outside the older form the piece-work item shows the current sum, in a locked month
            // too, and its stored value is ignored.
            const Decimal value = item.name == ledra::payroll::kPieceWorkItem && !row.olderForm
                ? pieceWorkPay
                : Decimal(values.value({row.rec, item.id}), Decimal::kMoneyScale);
            row.values.append(value);
            cells.append({item.name, item.type, item.taxable, value});
        }
        if (row.olderForm) {
            row.basicPay = Decimal(basic.value(), Decimal::kMoneyScale);
            cells.append({QString(), QStringLiteral("I"), true, row.basicPay});
            cells.append({QString(), QStringLiteral("I"), true, pieceWorkPay});
            // Totals come from cells and not from row.values, so raising the columns below counts
            // nothing twice.
            row.totals = ledra::payroll::LockedMonthRow(cells);
            // Its columns show what it counts: the basic pay in 基本工资, the
            // month's piece-work pay in 计件工资 (both incomes), so that a
            // window adding up the columns finds the row's totals.
            for (qsizetype i = 0; i < items.size(); ++i) {
                // row.values follows the order of items, so one index serves both. With 100 stored
                // in 计件工资 and 120 of piece work the column shows 220, which is what the totals
                // counted as two cells.
                if (items.at(i).name == ledra::payroll::kBasicPayItem)
                    row.values[i] += row.basicPay;
                else if (items.at(i).name == ledra::payroll::kPieceWorkItem)
                    row.values[i] += pieceWorkPay;
            }
        } else {
            row.totals = locked ? ledra::payroll::LockedMonthRow(cells) : ledra::payroll::OpenMonthRow(cells, threshold, brackets);
        }
        rows.append(row);
    }
    return rows;
}

} // namespace ledra::db::payroll
