// The account postings of a bill under each cost method: which accounts a
// bill type posts to, on which side, and what the moving average leaves to
// the month-end carry-forward.
#include "db/procedures/posting/VoucherQueue.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::db;

namespace {

Decimal money(qint64 yuan)
{
    return Decimal(yuan * 10000, Decimal::kMoneyScale);
}
Decimal qty(qint64 units)
{
    return Decimal(units * 100000000, Decimal::kQuantityScale);
}

const GoodsAccounts kClass{QStringLiteral("1405"), QStringLiteral("6001"), QStringLiteral("6401"), QStringLiteral("6402"),
                           QStringLiteral("1408")};

QString key(int no)
{
    switch (no) {
    case keyacct::kReceivable:
        return QStringLiteral("1122");
    case keyacct::kPayable:
        return QStringLiteral("2202");
    case keyacct::kOutputTax:
        return QStringLiteral("222101");
    case keyacct::kInputTax:
        return QStringLiteral("222102");
    default:
        return QStringLiteral("key%1").arg(no);
    }
}

// A goods row as the posting stores it: signed by the stock direction.
BillRow goodsRow(int sign, qint64 agi, qint64 tax, qint64 cost)
{
    BillRow r;
    r.scid = QStringLiteral("P");
    r.qty = sign < 0 ? -qty(10) : qty(10);
    r.agiTotal = sign < 0 ? -money(agi) : money(agi);
    r.total = r.agiTotal;
    r.hsTotal = sign < 0 ? -money(tax) : money(tax);
    r.cjTotal = sign < 0 ? -money(agi + tax) : money(agi + tax);
    r.cbTotal = sign < 0 ? -money(cost) : money(cost);
    return r;
}

BillRow moneyRow(qint64 amount)
{
    BillRow r;
    r.acid = QStringLiteral("1001");
    r.usedType = 2;
    r.total = money(amount);
    return r;
}

struct Expected {
    QString acid;
    qint64 dr, cr;
};

struct Case {
    const char* name;
    int billstyle;
    int costMode;
    bool red;
    QList<BillRow> rows;
    QList<Expected> lines;
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.name;
}

class QueueLinesTest : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(QueueLinesTest, PostsToTheAccountsOfItsType)
{
    const Case& c = GetParam();
    QueueBill bill;
    bill.billstyle = c.billstyle;
    bill.red = c.red;
    bill.dcid = QStringLiteral("C1");
    bill.rows = c.rows;
    const QList<QueueLine> lines = queueLines(
        bill, c.costMode, [](const QString&) { return kClass; }, key);
    QList<std::tuple<QString, QString, QString>> got, want;
    Decimal dr(0, Decimal::kMoneyScale), cr(0, Decimal::kMoneyScale);
    for (const QueueLine& l : lines) {
        got.append({l.acid, l.dr.normalized().toString(), l.cr.normalized().toString()});
        dr += l.dr;
        cr += l.cr;
    }
    for (const Expected& e : c.lines)
        want.append({e.acid, money(e.dr).normalized().toString(), money(e.cr).normalized().toString()});
    EXPECT_EQ(got, want);
    EXPECT_EQ(dr, cr) << "every entry balances";
}

INSTANTIATE_TEST_SUITE_P(
    Types, QueueLinesTest,
    testing::Values(
        // Specific identification: the sale of 1,170.00 with its cost 95.00.
        Case{"sale_mode3",
             11,
             3,
             false,
             {goodsRow(-1, 1000, 170, 95)},
             {{"1122", 1170, 0}, {"6001", 0, 1000}, {"222101", 0, 170}, {"6401", 95, 0}, {"1405", 0, 95}}},
        // The moving average leaves the sale's cost to the carry-forward.
        Case{"sale_mode0", 11, 0, false, {goodsRow(-1, 1000, 170, 95)}, {{"1122", 1170, 0}, {"6001", 0, 1000}, {"222101", 0, 170}}},
        // Received on the bill: the receivable nets to what stays open.
        Case{"sale_received",
             11,
             0,
             false,
             {goodsRow(-1, 1000, 170, 95), moneyRow(300)},
             {{"1122", 870, 0}, {"6001", 0, 1000}, {"222101", 0, 170}, {"1001", 300, 0}}},
        // A sales return posts the sale's lines the other way round.
        Case{"sales_return_mode3",
             45,
             3,
             false,
             {goodsRow(1, 100, 17, 9)},
             {{"1122", 0, 117}, {"6001", 100, 0}, {"222101", 17, 0}, {"6401", 0, 9}, {"1405", 9, 0}}},
        // A red reversal keeps the original's sides with negative amounts.
        Case{"red_sale_mode3",
             11,
             3,
             true,
             {goodsRow(1, 1000, 170, 95)},
             {{"1122", -1170, 0}, {"6001", 0, -1000}, {"222101", 0, -170}, {"6401", -95, 0}, {"1405", 0, -95}}},
        Case{"purchase",
             34,
             0,
             false,
             {goodsRow(1, 500, 85, 500), moneyRow(100)},
             {{"1405", 500, 0}, {"222102", 85, 0}, {"2202", 0, 485}, {"1001", 0, 100}}},
        // A purchase return leaves stock at its cost; the rest is a cost difference.
        Case{"purchase_return_mode3", 6, 3, false, {goodsRow(-1, 60, 0, 50)}, {{"1405", 0, 50}, {"6402", 0, 10}, {"2202", 60, 0}}},
        Case{"loss_mode3", 9, 3, false, {goodsRow(-1, 0, 0, 40)}, {{"6401", 40, 0}, {"1405", 0, 40}}},
        Case{"loss_mode0", 9, 0, false, {goodsRow(-1, 0, 0, 40)}, {}},
        Case{"gift_out_mode0", 139, 0, false, {goodsRow(-1, 0, 0, 40)}, {{"6401", 40, 0}, {"1405", 0, 40}}},
        Case{"gain_mode0", 14, 0, false, {goodsRow(1, 0, 0, 40)}, {{"6402", 0, 40}, {"1405", 40, 0}}},
        // Goods out for processing stay on the outsourcing account until they
        // come back, processed (163) or unused (169); production does not.
        Case{"outsourced_issue", 168, 0, false, {goodsRow(-1, 0, 0, 40)}, {{"1408", 40, 0}, {"1405", 0, 40}}},
        Case{"outsourced_return", 169, 0, false, {goodsRow(1, 0, 0, 15)}, {{"1408", 0, 15}, {"1405", 15, 0}}},
        Case{"outsourced_receipt", 163, 3, false, {goodsRow(1, 0, 0, 60)}, {{"1408", 0, 60}, {"1405", 60, 0}}},
        Case{"production_issue", 166, 0, false, {goodsRow(-1, 0, 0, 40)}, {{"6401", 40, 0}, {"1405", 0, 40}}},
        Case{"production_receipt", 162, 0, false, {goodsRow(1, 0, 0, 40)}, {{"6402", 0, 40}, {"1405", 40, 0}}},
        Case{"receipt", 4, 0, false, {moneyRow(500)}, {{"1001", 500, 0}, {"1122", 0, 500}}},
        Case{"payment", 66, 0, false, {moneyRow(500)}, {{"2202", 500, 0}, {"1001", 0, 500}}},
        Case{"transfer_mode0", 17, 0, false, {goodsRow(-1, 0, 0, 40)}, {}}),
    [](const auto& info) { return std::string(info.param.name); });
