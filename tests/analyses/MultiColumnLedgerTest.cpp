// The multi-column ledger's rows on a real server holding the demonstration
// set, both engines: the liability class as the index account, one column
// per liability leaf (more than two, so several passes fill a line), the
// period's lines spread over their columns, the month and year-to-date
// rows, and the running balance ending where the balance table's
// liability subtotal ends; a range without lines gives the opening alone.
#include "analyses/AnalysesFixture.h"

#include "modules/analyses/MultiColumnLedger.h"
#include "session/ClientDataSet.h"

using namespace ledra;
using namespace ledra::test;

namespace {

class MultiColumnLedgerTest : public AnalysesTest {
protected:
    int soncolation(const QString& mode, const QString& object, const QString& acid, const QString& caption, int definition, int column,
                    client::ClientDataSet* rows = nullptr)
    {
        const QStringList names{QStringLiteral("@cMode"),    QStringLiteral("@Op_ID"),       QStringLiteral("@DbName"),
                                QStringLiteral("@Acid"),     QStringLiteral("@wh_mc"),       QStringLiteral("@lOrderIdNdx"),
                                QStringLiteral("@lOrderId"), QStringLiteral("@prm_SummFlat")};
        const QVariantList values{mode, dm().login().LoginOperatorId, object, acid, caption, definition, column, QString(28, u'1')};
        if (rows)
            return dm().OpenProcData(QStringLiteral("PZ_HQ_soncolation"), names, values, *rows);
        return dm().ExecProc(QStringLiteral("PZ_HQ_soncolation"), names, values);
    }
    // The liability class's definition with its proposed columns saved.
    int liabilityDefinition()
    {
        client::ClientDataSet list;
        soncolation(QStringLiteral("R"), QStringLiteral("ASONCOLNDX"), QString(), QString(), 0, 0, &list);
        for (list.first(); !list.eof(); list.next())
            if (list.fieldByName(u"dataid").asString() == u"00002")
                return int(list.fieldByName(u"ORDERID").asInteger());
        client::ClientDataSet proposed;
        EXPECT_EQ(soncolation(QStringLiteral("C"), QStringLiteral("ASONCOL"), QStringLiteral("00002"), QString(), 0, 0, &proposed), 0);
        const int id = soncolation(QStringLiteral("A"), QStringLiteral("ASONCOLNDX"), QStringLiteral("00002"), QStringLiteral("负债多栏"),
                                   0, 0);
        EXPECT_GT(id, 0);
        for (proposed.first(); !proposed.eof(); proposed.next())
            EXPECT_EQ(soncolation(QStringLiteral("A"), QStringLiteral("ASONCOL"), proposed.fieldByName(u"dataid").asString(),
                                  proposed.fieldByName(u"wh_mc").asString(), id, int(proposed.fieldByName(u"ORDERID").asInteger())),
                      0);
        return id;
    }
};

double roundedMoney(double v)
{
    return std::round(v * 10000) / 10000;
}

} // namespace

TEST_P(MultiColumnLedgerTest, ThePeriodsLinesSpreadOverTheirColumnsWithTotalsAndBalance)
{
    const int definition = liabilityDefinition();
    ASSERT_GT(definition, 0);
    analyses::MultiColumnConditions c;
    c.startDate = from;
    c.endDate = to;
    c.columnSetId = definition;
    c.accountId = QStringLiteral("00002");
    c.bookDirection = QStringLiteral("c");
    analyses::MultiColumnLedger ledger(dm());
    ASSERT_TRUE(ledger.run(c)) << messages.all().toStdString();
    const QString wages = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {k2211}).toString();
    const int wagesColumn = int(ledger.captions().indexOf(wages));
    ASSERT_GE(wagesColumn, 2) << "more than one pass";
    const QList<analyses::MultiColumnRow>& rows = ledger.rows();
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.first().kind, analyses::MultiColumnRow::Kind::Opening);
    EXPECT_EQ(rows.first().label, QStringLiteral("期初余额"));

    // Every line's debit and credit are the sums of its columns' sides; its
    // column on the index side.
    const int posted = sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE substr(acid, 1, 5) = '00002' AND State = 'P' "
                                               "AND Date BETWEEN :p1 AND :p2"),
                                {from, to})
                           .toInt();
    int lines = 0;
    double sumDr = 0, sumCr = 0;
    bool wagesCredit = false, wagesDebit = false;
    for (const analyses::MultiColumnRow& r : rows) {
        if (r.kind != analyses::MultiColumnRow::Kind::Line)
            continue;
        ++lines;
        sumDr += r.debit;
        sumCr += r.credit;
        double net = 0;
        for (double v : r.columns)
            net += v;
        EXPECT_DOUBLE_EQ(roundedMoney(net), roundedMoney(r.credit - r.debit)) << r.label.toStdString();
        EXPECT_GT(r.voucher, 0);
        EXPECT_TRUE(r.posted);
        wagesCredit = wagesCredit || r.columns.value(wagesColumn) == 800;
        wagesDebit = wagesDebit || r.columns.value(wagesColumn) == -300;
    }
    EXPECT_EQ(lines, posted);
    EXPECT_TRUE(wagesCredit && wagesDebit) << "Cr 2211 800.00 and Dr 2211 300.00 on their column";

    // The month total and the year-to-date row close the month.
    const analyses::MultiColumnRow& month = rows[rows.size() - 2];
    const analyses::MultiColumnRow& year = rows.last();
    EXPECT_EQ(month.kind, analyses::MultiColumnRow::Kind::MonthTotal);
    EXPECT_EQ(month.label, QStringLiteral("当前合计")) << "the current period";
    EXPECT_EQ(year.label, QStringLiteral("当前累计"));
    EXPECT_DOUBLE_EQ(roundedMoney(month.debit), roundedMoney(sumDr));
    EXPECT_DOUBLE_EQ(roundedMoney(month.credit), roundedMoney(sumCr));
    EXPECT_GE(year.credit, month.credit);

    // The balance ends where the balance table's liability subtotal does.
    analyses::AccountBalance table(dm());
    analyses::BalanceConditions b = wholeChart();
    b.SPeriod = b.EPeriod = period;
    ASSERT_TRUE(table.run(b));
    qint64 liabilities = 0;
    for (const analyses::BalanceRow& r : table.rows())
        if (r.kind == analyses::BalanceRow::Kind::Account && r.dataid.size() == 10 && r.dataid.startsWith(u"00002"))
            liabilities += r.close;
    const double expected = -double(liabilities) / 10000; // on the credit side
    const double ours = year.direction == u"贷" ? year.balance : -year.balance;
    EXPECT_DOUBLE_EQ(roundedMoney(ours), roundedMoney(expected));
    EXPECT_DOUBLE_EQ(roundedMoney(rows.first().balance + sumCr - sumDr), roundedMoney(ours)) << "opening plus movements";

    // A range without lines: the opening alone.
    analyses::MultiColumnConditions empty = c;
    empty.startDate = empty.endDate = QStringLiteral("%1-01-01").arg(from.left(4).toInt() - 1);
    ASSERT_TRUE(ledger.run(empty));
    ASSERT_EQ(ledger.rows().size(), 1);
    EXPECT_EQ(ledger.rows().first().kind, analyses::MultiColumnRow::Kind::Opening);
}

INSTANTIATE_TEST_SUITE_P(Engines, MultiColumnLedgerTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
