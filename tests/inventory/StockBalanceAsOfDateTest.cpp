// The stock balance as of a date ("Suc_BB_KC_splb" with "@szPeriod" a
// date) against a real server holding the demonstration business, on both
// engines: each goods' quantity and cost amount as of the end of a day
// equal the current totals as of that day ("Suc_HQ_Curtotal;1" with its
// end date), before and after the days the goods moved; a date before the
// books were opened is refused.
#include "bills/BillFixture.h"

#include "common/numeric/Decimal.h"
#include "session/ClientDataSet.h"

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

double number(const QVariant& v)
{
    return v.canConvert<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

class StockBalanceAsOfDate : public BillTest {
protected:
    int balance(const QString& parent, const QString& date, client::ClientDataSet& rows)
    {
        return dm().OpenProcData(QStringLiteral("Suc_BB_KC_splb"),
                                 {QStringLiteral("@szscid"), QStringLiteral("@szccid"), QStringLiteral("@szPeriod"),
                                  QStringLiteral("@Oper_ID"), QStringLiteral("@PriceMode")},
                                 {parent, QStringLiteral("00000"), date, dm().login().LoginOperatorId, 1}, rows);
    }
};

TEST_P(StockBalanceAsOfDate, EachGoodsAsOfADayIsItsCurrentTotalAsOfThatDay)
{
    // The class of the goods moved on the most days.
    const QString goods = sqlValue(QStringLiteral(
                                       "SELECT scid FROM kc_mx WHERE dcode <> 0 GROUP BY scid ORDER BY COUNT(DISTINCT Date) DESC, scid "
                                       "LIMIT 1"))
                              .toString();
    ASSERT_FALSE(goods.isEmpty());
    const QString parent = sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {goods}).toString();
    QStringList dates;
    db::SqlQuery q(*demo->db, QStringLiteral("SELECT DISTINCT Date FROM kc_mx WHERE scid = :g AND dcode <> 0 ORDER BY Date"));
    q.bind(QStringLiteral("g"), goods).exec();
    while (q.next())
        dates << q.value(0).toString();
    ASSERT_FALSE(dates.isEmpty());
    // The day before the first move, each day moved, and the year's end.
    QStringList asOf{QDate::fromString(dates.first(), Qt::ISODate).addDays(-1).toString(Qt::ISODate)};
    asOf << dates.mid(0, 3) << dates.last().left(4) + QStringLiteral("-12-31");
    const QString iniDate = dm().ReadSysValue(QStringLiteral("inidate")).trimmed();
    int compared = 0;
    for (const QString& date : asOf) {
        if (!iniDate.isEmpty() && date < iniDate)
            continue;
        client::ClientDataSet rows;
        ASSERT_GE(balance(parent, date, rows), 0) << date.toStdString() << messages.all().toStdString();
        const DataPacket& p = rows.data();
        const int id = p.fieldIndex(u"dataid"), child = p.fieldIndex(u"child"), qty = p.fieldIndex(u"Qty"), total = p.fieldIndex(u"TOTAL");
        for (qsizetype r = 0; r < p.rowCount(); ++r) {
            if (p.row(r).value(child).toInt() > 0)
                continue;
            double expectedQty = 0, expectedTotal = 0;
            dm().GetCurTotal(QStringLiteral("gtion"), QString(), p.row(r).value(id).toString(), QString(), QString(), QString(), date,
                             expectedQty, expectedTotal);
            EXPECT_NEAR(number(p.row(r).value(qty)), expectedQty, 1e-6)
                << p.row(r).value(id).toString().toStdString() << " " << date.toStdString();
            EXPECT_NEAR(number(p.row(r).value(total)), expectedTotal, 1e-2)
                << p.row(r).value(id).toString().toStdString() << " " << date.toStdString();
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);

    // Before the books were opened there was no stock: refused.
    client::ClientDataSet none;
    EXPECT_EQ(balance(parent, QStringLiteral("1990-01-01"), none), -2253);
}

INSTANTIATE_TEST_SUITE_P(Engines, StockBalanceAsOfDate, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
