/*
 * Builds a ledger that spreads an account's lines over several columns, with an opening row, month
 * totals, year-to-date rows and a running balance. One server procedure first lists the columns
 * and then delivers the same lines again for each pair of columns, which are merged by row
 * position. A second procedure gives the openings of the book and of each column, which seed the
 * year figures. The rows are then laid out month by month, and the balance is carried through them
 * last, since it needs the final opening row. Each run replaces the rows and captions of the one
 * before.
 */
#include "modules/analyses/MultiColumnLedger.h"

#include "common/numeric/Decimal.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/ResultCodes.h"

#include <QtCore/QDate>

namespace ledra::analyses {

namespace {

constexpr int kMaxColumns = 200;

// A Decimal is unwrapped by hand, because QVariant converts a custom type to a number only where a
// conversion has been registered.
double moneyOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toDouble();
    return v.toDouble();
}

// Sums kept in money units: the ledger adds many lines.
qint64 unitsOf(double value)
{
    // One unit is a ten-thousandth: 0.1 and 0.2 become 1000 and 2000 and add up to exactly 3000.
    // Rounding, not truncating, absorbs the binary error of the double.
    return qRound64(value * 10000);
}
double valueOf(qint64 units)
{
    return double(units) / 10000;
}

} // namespace

MultiColumnLedger::MultiColumnLedger(client::TdmClient& dm)
    : m_dm(dm)
{
}

// Fetches the balance and the year's amounts up to and including the day given as before. The
// names and values are matched by position, so the two lists must be changed together.
MultiColumnLedger::Opening MultiColumnLedger::opening(const MultiColumnConditions& c, const QString& account, const QString& source,
                                                      const QString& before) const
{
    controls::TParams out;
    // Partner, employee, department and project narrow the opening for an item book only; other
    // books send empty texts.
    const auto item = [&](const QString& id) { return c.itemBook ? id : QString(); };
    m_dm.ExecProc(QStringLiteral("PZ_HQ_Qctotal"),
                  {QStringLiteral("@prm_select"), QStringLiteral("@prm_acid"), QStringLiteral("@prm_dcid"), QStringLiteral("@prm_zcid"),
                   QStringLiteral("@prm_ddataid"), QStringLiteral("@prm_mcid"), QStringLiteral("@prm_enddate")},
                  {source, account, item(c.partnerId), item(c.employeeId), item(c.deptId), item(c.projectId), before}, &out);
    const auto value = [&](const char* name) {
        const controls::TParam* p = out.FindParam(QString::fromLatin1(name));
        // An output parameter the server did not return counts as 0.
        return p ? moneyOf(p->Value) : 0.0;
    };
    // The year's amounts are crossed: DF carries the debit.
    return {value("@prm_qicyue"), value("@prm_ljDF_T"), value("@prm_ljJF_T")};
}

// False means that the column list failed or was too long, and rows and captions are then empty. A
// range without lines is no failure: it returns true with the opening row alone.
bool MultiColumnLedger::run(const MultiColumnConditions& c)
{
    m_rows.clear();
    m_captions.clear();
    const QString op = m_dm.login().LoginOperatorId;
    const QStringList names{QStringLiteral("@cMode"),       QStringLiteral("@Op_ID"),    QStringLiteral("@DbName"),
                            QStringLiteral("@STime"),       QStringLiteral("@ETime"),    QStringLiteral("@lCheck"),
                            QStringLiteral("@Acid"),        QStringLiteral("@Ddataid"),  QStringLiteral("@dcid"),
                            QStringLiteral("@zcid"),        QStringLiteral("@Mcid"),     QStringLiteral("@wh_mc"),
                            QStringLiteral("@lOrderIdNdx"), QStringLiteral("@lOrderId"), QStringLiteral("@DidTimes"),
                            QStringLiteral("@prm_SummFlat")};
    // Serves both the column list and the line passes, which differ in the object name. The column
    // list gets empty item filters, the lines the conditions' items or "00000" when it is no item
    // book. The sixteen values follow the order of names.
    const auto call = [&](const QString& object, int pass, client::ClientDataSet& rows) {
        const bool lines = object != u"ASONCOL";
        const auto item = [&](const QString& id) { return !lines ? QString() : c.itemBook ? id : QStringLiteral("00000"); };
        return m_dm.OpenProcData(QStringLiteral("PZ_HQ_soncolation"), names,
                                 {QStringLiteral("R"), op, object, c.startDate, c.endDate, c.withUnposted, QString(), item(c.deptId),
                                  item(c.partnerId), item(c.employeeId), item(c.projectId),
                                  lines && !c.itemBook ? QStringLiteral("00000") : QString(), c.columnSetId, c.columnSetId, pass,
                                  c.summaryFlags},
                                 rows);
    };
    client::ClientDataSet list;
    const int code = call(QStringLiteral("ASONCOL"), 0, list);
    if (code < 0) {
        client::DataModuleServices services(m_dm);
        forms::CheckResultCode(code, services);
        return false;
    }
    struct Column {
        QString account, code, direction;
    };
    // Index k means the same column here, in m_captions, in columnOpenings and in the columns of a
    // row.
    QList<Column> columns;
    for (list.first(); !list.eof(); list.next()) {
        columns.append(
            {list.fieldByName(u"dataid").asString(), list.fieldByName(u"aCODE").asString(), list.fieldByName(u"direction").asString()});
        m_captions.append(list.fieldByName(u"wh_mc").asString());
    }
    const int n = int(columns.size());
    if (n > kMaxColumns) {
        // The captions were filled while reading the list, so they are dropped again before the
        // refusal.
        m_captions.clear();
        forms::ShowMsg(QStringLiteral("您选择查询的多栏账簿的栏目不能超过200个！"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    const bool debitBook = c.bookDirection == u"d";
    // The opening is asked for as of the day before the range begins, so the first day's lines are
    // not counted twice. The conditions write dates with dashes, this procedure is given slashes.
    const QString before = QDate::fromString(c.startDate, QStringLiteral("yyyy-MM-dd")).addDays(-1).toString(QStringLiteral("yyyy/MM/dd"));
    // A value that is no number gives 0, and closeMonth then labels its months as current.
    const int currentPeriod = m_dm.ReadSysValue(QStringLiteral("period")).trimmed().toInt();

    // The passes: two columns each, the same lines in the same order.
    QList<MultiColumnRow> lines;
    bool hadLines = true;
    // Rounded up: five columns need three passes. At least one pass runs, so the lines are fetched
    // even when there is no column.
    const int passes = std::max(1, (n + 1) / 2);
    for (int pass = 0; pass < passes; ++pass) {
        client::ClientDataSet data;
        if (call(QStringLiteral("CW_ASONCOLNDX"), pass, data) != 0 || data.data().rowCount() == 0) {
            // The first pass alone decides whether the range has lines.
            if (pass == 0)
                hadLines = false;
            break;
        }
        const DataPacket& d = data.data();
        const auto cell = [&](int r, const QString& f) { return d.value(r, d.fieldIndex(f)); };
        for (int r = 0; r < d.rowCount(); ++r) {
            // The first pass creates the rows; later passes only fill in their two columns and add
            // to the line's sums.
            if (pass == 0) {
                MultiColumnRow line;
                const QString date = cell(r, QStringLiteral("DATE")).toString();
                // Cut out by position: the text must hold a four-digit year, then two digits each
                // for month and day, with one separator between them.
                line.month = date.mid(5, 2).toInt();
                line.day = date.mid(8, 2).toInt();
                line.notes = cell(r, QStringLiteral("Notes")).toString();
                line.label = cell(r, QStringLiteral("NUMBER")).toString();
                line.voucher = cell(r, QStringLiteral("dcode")).toLongLong();
                line.posted = !cell(r, QStringLiteral("accte")).toString().trimmed().isEmpty();
                // Sized for all columns at once, because later passes write by index.
                line.columns = QList<double>(n, 0.0);
                lines.append(line);
            }
            // Rows beyond those of the first pass have no line to go to and are left out.
            if (r >= lines.size())
                break;
            MultiColumnRow& line = lines[r];
            // Pass 2 covers the columns 4 and 5; with five columns the second bound stops it after
            // 4.
            for (int k = 2 * pass; k < 2 * pass + 2 && k < n; ++k) {
                const double dr = moneyOf(cell(r, QStringLiteral("DF_T") + columns[k].code));
                const double cr = moneyOf(cell(r, QStringLiteral("JF_T") + columns[k].code));
                // The column shows the net amount on the book's side: debit 100 and credit 30 give
                // 70 in a debit book and -70 in a credit book. The line's own debit and credit add
                // up over all passes.
                line.columns[k] = debitBook ? dr - cr : cr - dr;
                line.debit = valueOf(unitsOf(line.debit) + unitsOf(dr));
                line.credit = valueOf(unitsOf(line.credit) + unitsOf(cr));
            }
        }
    }

    // The opening row: the ledger's account, and each column's own opening
    // (the item books name their sources by whether lines came back).
    const bool unposted = c.withUnposted != 0;
    QString bookSource = unposted ? QStringLiteral("ation_pzDLZ") : QStringLiteral("ation_pz_ADLZ");
    QString columnSource = unposted ? QStringLiteral("ation_pz") : QStringLiteral("ation_pz_A");
    // The source names depend on hadLines, so the openings can be fetched only after the passes.
    if (c.itemBook) {
        bookSource = !unposted ? QStringLiteral("ation_pz_DADLZ")
            : hadLines         ? QStringLiteral("ation_pz__DDLZ")
                               : QStringLiteral("ation_pz_DDLZ");
        columnSource = hadLines ? (unposted ? QStringLiteral("ation_pz__D") : QStringLiteral("ation_pz__DA"))
                                : (unposted ? QStringLiteral("ation_pz_D") : QStringLiteral("ation_pz_DA"));
    }
    MultiColumnRow open;
    open.kind = MultiColumnRow::Kind::Opening;
    open.label = QStringLiteral("期初余额");
    open.direction = debitBook ? QStringLiteral("借") : QStringLiteral("贷");
    const Opening book = opening(c, c.accountId, bookSource, before);
    open.balance = book.balance;
    QList<Opening> columnOpenings;
    for (const Column& col : columns) {
        const Opening o = opening(c, col.account, columnSource, before);
        columnOpenings.append(o);
        // The opening is fetched even when it is not shown, because its year amounts seed the
        // year-to-date rows. A column on the other side than the book is negated: a credit column
        // with 40 shows -40 in a debit book.
        const bool shown = c.showSubBalances == 1 || c.itemBook;
        open.columns.append(shown ? (col.direction == c.bookDirection ? o.balance : -o.balance) : 0.0);
    }
    if (!hadLines) {
        m_rows = {open}; // the range has no line: the opening alone
        return true;
    }

    // The rows: the opening, the lines, at every change of month its total
    // and year-to-date rows; then the sums and the running balance.
    m_rows.append(open);
    // The year sums start with what was booked before the range, so the first year-to-date row
    // covers the whole year so far.
    qint64 yearDr = unitsOf(book.yearDebit), yearCr = unitsOf(book.yearCredit);
    QList<qint64> columnYearDr, columnYearCr;
    for (const Opening& o : columnOpenings) {
        columnYearDr.append(unitsOf(o.yearDebit));
        columnYearCr.append(unitsOf(o.yearCredit));
    }
    qint64 monthDr = 0, monthCr = 0;
    QList<qint64> monthColumns(n, 0);
    // Appends the total and year-to-date rows for the lines gathered since the last call. The
    // month is added to the year before that row is written, and the month sums are then reset for
    // the next one.
    const auto closeMonth = [&](int month) {
        // A month before the current period is labelled as finished, the current one and later
        // ones as still running.
        const bool past = currentPeriod > month;
        MultiColumnRow total;
        total.kind = MultiColumnRow::Kind::MonthTotal;
        total.label = past ? QStringLiteral("本月合计") : QStringLiteral("当前合计");
        total.month = month;
        total.debit = valueOf(monthDr);
        total.credit = valueOf(monthCr);
        for (int k = 0; k < n; ++k)
            total.columns.append(valueOf(monthColumns[k]));
        m_rows.append(total);
        MultiColumnRow year;
        year.kind = MultiColumnRow::Kind::YearTotal;
        year.label = past ? QStringLiteral("本年累计") : QStringLiteral("当前累计");
        year.month = month;
        yearDr += monthDr;
        yearCr += monthCr;
        year.debit = valueOf(yearDr);
        year.credit = valueOf(yearCr);
        // The month's column sums are already net on the book's side, so they are added to that
        // side alone. In a debit book, year debit 500 and credit 200 with a month of 70 give 570 -
        // 200 = 370.
        for (int k = 0; k < n; ++k) {
            (debitBook ? columnYearDr : columnYearCr)[k] += monthColumns[k];
            year.columns.append(valueOf(debitBook ? columnYearDr[k] - columnYearCr[k] : columnYearCr[k] - columnYearDr[k]));
        }
        m_rows.append(year);
        monthDr = monthCr = 0;
        monthColumns.fill(0);
    };
    // Starting with the first line's month avoids a total before the first line.
    int month = lines.isEmpty() ? 0 : lines.first().month;
    for (const MultiColumnRow& line : lines) {
        if (line.month != month) {
            closeMonth(month);
            month = line.month;
        }
        monthDr += unitsOf(line.debit);
        monthCr += unitsOf(line.credit);
        for (int k = 0; k < n; ++k)
            monthColumns[k] += unitsOf(line.columns[k]);
        m_rows.append(line);
    }
    // The loop closes a month only when another begins, so the last one is closed here.
    if (!lines.isEmpty())
        closeMonth(month);
    // The opening balance becomes the sum of the column openings. This has to happen before the
    // running balance below takes its start from that row.
    if (c.showSubBalances == 1) {
        qint64 sum = 0;
        for (double v : m_rows.first().columns)
            sum += unitsOf(v);
        m_rows.first().balance = valueOf(sum);
    }
    // The running balance from the opening on its side; exactly 0 keeps its side.
    qint64 balance = unitsOf(m_rows.first().balance);
    bool debitSide = debitBook;
    for (int r = 1; r < m_rows.size(); ++r) {
        MultiColumnRow& row = m_rows[r];
        if (row.kind == MultiColumnRow::Kind::Line) {
            // The balance is kept as an amount and a side. With 100 on the debit side, a credit of
            // 130 gives -30, which becomes 30 on the credit side; a further credit of 20 then
            // makes it 50.
            balance += debitSide ? unitsOf(row.debit) - unitsOf(row.credit) : unitsOf(row.credit) - unitsOf(row.debit);
            if (balance < 0) {
                debitSide = !debitSide;
                balance = -balance;
            }
        }
        // Total rows do not move the balance; they repeat that of the last line above them.
        row.balance = valueOf(balance);
        row.direction = debitSide ? QStringLiteral("借") : QStringLiteral("贷");
    }
    return true;
}

} // namespace ledra::analyses
