// The sales year/month/day report ("Suc_BB_nyrtj"): @cMode Y one row per
// month of the year in @Date ("yyyy"), M one row per day of the month
// @szPeriod of that year, D one row per sales bill of the day @Date; each
// with the money collected (HKTOTAL), the sales less returns (XSTOTAL),
// their stored cost (CBTOTAL, masked without right 1519), the expenses
// (FYTOTAL: 35, 36) and the payments (FKTOTAL: 66). @lMode: 2 marks a leap
// year (the client's reckoning, not needed here), 1 shows the rows of
// nothing; 0 and 2 leave them out.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/statistics/PostedSales.h"

#include <QtCore/QDate>

#include <map>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;
using stored::M;

// The order is that of the five money columns in the output, since append() writes the array from
// first to last; kFigures is the count.
enum Figure { kCollected, kSold, kCost, kExpenses, kPaid, kFigures };

// The running sums of one output row. Number and reversed are shown only in the bill list; in a
// year or month they just hold those of the last bill added.
struct Line {
    QString number;
    bool reversed = false;
    // One zero at money scale per figure; a new Figure needs another one here and another output
    // column.
    std::array<Decimal, kFigures> v{Decimal(0, M), Decimal(0, M), Decimal(0, M), Decimal(0, M), Decimal(0, M)};
};

void salesReport(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString type = call.text(u"@cMode").trimmed().toUpper();
    if (type != u"Y" && type != u"M" && type != u"D")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, type));
    const QString date = call.text(u"@Date").trimmed();
    const int year = date.left(4).toInt();
    // The period is read for a month report only.
    const int month = type == u"M" ? int(call.integer(u"@szPeriod")) : 0;
    // Only the lowest bit counts, so 1 shows empty rows while 0 and 2 do not.
    const bool showEmpty = (call.integer(u"@lMode") & 1) != 0;
    QString begin, end;
    if (type == u"Y") {
        begin = QStringLiteral("%1-01-01").arg(year, 4, 10, QChar(u'0'));
        end = QStringLiteral("%1-12-31").arg(year, 4, 10, QChar(u'0'));
    } else if (type == u"M") {
        // A period outside 1 to 12 is pulled to the nearest month, so 0 gives January and 13
        // December.
        const QDate first(year, std::clamp(month, 1, 12), 1);
        begin = first.toString(QStringLiteral("yyyy-MM-dd"));
        // The last day is found by going to the first of the next month and one day back, which
        // takes care of month lengths and leap years: 2024-02-01 goes to 2024-03-01 and then to
        // 2024-02-29.
        end = first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    } else {
        begin = end = requiredDate(call, u"@Date").toString(QStringLiteral("yyyy-MM-dd"));
    }
    const QString customer = treeCondition(call.text(u"@szdcid")), employee = treeCondition(call.text(u"@szzcid")),
                  store = treeCondition(call.text(u"@szccid")), department = treeCondition(call.text(u"@szDdataid"));
    // Each condition is matched as a prefix of the record's id, so choosing a class takes in the
    // records below it; an empty condition lets all pass.
    auto chosen = [&](const QString& partner, const QString& handler, const QString& dept) {
        return (customer.isEmpty() || partner.startsWith(customer)) && (employee.isEmpty() || handler.startsWith(employee))
            && (department.isEmpty() || dept.startsWith(department));
    };
    // The key of a row: the month, the day or the bill.
    std::map<QString, Line> rows;
    // For 2024-03-15 the key is "03" in a year report and the whole date in a month report. A bill
    // code is padded to 12 digits because the map sorts text: 42 becomes "000000000042" and comes
    // before 100, which unpadded it would not.
    auto keyOf = [&type](const QString& d, qint64 dcode) {
        return type == u"Y" ? d.mid(5, 2) : type == u"M" ? d : QStringLiteral("%1").arg(dcode, 12, 10, QChar(u'0'));
    };
    Connection& c = call.connection();
    forEachPostedSale(c, {begin, end, QString(), true}, [&](const SalesRow& b) {
        if (!chosen(b.partner, b.employee, b.department) || (!store.isEmpty() && !b.store.startsWith(store)))
            return;
        // The first bill of a key creates its row with zero sums and later ones add to it.
        Line& l = rows[keyOf(b.date, b.dcode)];
        l.number = b.number;
        l.reversed = b.red;
        l.v[kSold] += b.amount;
        l.v[kCost] += b.cost;
    });
    // A day's rows are single sales bills, to which collections and money bills are not assigned,
    // so their three columns stay zero there.
    if (type != u"D") {
        // The store narrows the goods bills only.
        forEachCollection(c, begin, end, [&](const Collection& k) {
            // The bill code may be 0 since the year and month keys use the date alone.
            if (chosen(k.partner, k.employee, k.department))
                rows[keyOf(k.date, 0)].v[kCollected] += k.amount;
        });
        forEachMoneyBill(c, {35, 36, 66}, begin, end, [&](const MoneyBill& b) {
            // Type 66 counts as paid; the other two requested, 35 and 36, as expenses.
            if (chosen(b.partner, b.employee, b.department))
                rows[keyOf(b.date, 0)].v[b.billstyle == 66 ? kPaid : kExpenses] += b.amount;
        });
    }
    QList<FieldInfo> f;
    // The leading columns must match the head cells passed to append() below: three for a bill,
    // one for a month or day.
    if (type == u"D")
        f = {num("dCODE"), str("NUMBER", 60), str("REDOLD", 1)};
    else
        f = {str(type == u"Y" ? "MONTH1" : "DATE", 10)};
    f += {dec("HKTOTAL", M), dec("XSTOTAL", M), dec("CBTOTAL", M), dec("FYTOTAL", M), dec("FKTOTAL", M)};
    DataPacket out(f);
    // Adds one output row, head cells first and then the figures. Only the bill list drops a row
    // whose figures are all zero; a year or month keeps its row for every period.
    auto append = [&](const QVariantList& head, const Line& l) {
        bool any = false;
        for (const Decimal& d : l.v)
            any = any || !d.isZero();
        if (!any && !showEmpty && type == u"D")
            return;
        QVariantList cells = head;
        for (const Decimal& d : l.v)
            cells.append(QVariant::fromValue(d.rescaled(M)));
        out.appendRow(cells);
    };
    if (type == u"Y") {
        // Indexing the map creates a zero row for a month without bills, so twelve rows come out.
        // The lookup uses the padded key, "03" for March, while the client gets "3".
        for (int m = 1; m <= 12; ++m)
            append({QString::number(m)}, rows[QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'))]);
    } else if (type == u"M") {
        for (QDate d = QDate::fromString(begin, QStringLiteral("yyyy-MM-dd")); d.toString(QStringLiteral("yyyy-MM-dd")) <= end;
             d = d.addDays(1))
            append({d.toString(QStringLiteral("yyyy-MM-dd"))}, rows[d.toString(QStringLiteral("yyyy-MM-dd"))]);
    } else {
        // The rows come in ascending bill code, and turning the key back into a number drops the
        // padding. A day without matching bills gives no rows.
        for (const auto& [key, l] : rows)
            append({key.toLongLong(), l.number, l.reversed ? QStringLiteral("T") : QStringLiteral("F")}, l);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerSalesReport(Catalogues& c)
{
    // The cost column is given by its output name, so renaming CBTOTAL in salesReport() means
    // renaming it here as well.
    c.procedures.add({.name = QStringLiteral("Suc_BB_nyrtj"),
                      .params = {text("@szdcid", 50), text("@szzcid", 50), text("@szccid", 50), text("@szDdataid", 50),
                                 text("@szPeriod", 10), text("@Date", 10), text("@cMode", 1), integer("@lMode"), text("@Oper_ID", 25)},
                      .body = salesReport,
                      .description = QStringLiteral("the collections, sales, stored cost, expenses and payments of a year by month, of "
                                                    "a month by day or of a day by sales bill"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("CBTOTAL")}}});
}

} // namespace ledra::db
