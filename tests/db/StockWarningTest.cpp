// Stock warning limits and the goods whose stock lies beyond them, on a
// real account set of each engine.
#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/LedgerBooks.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Checks the stored procedures that save stock limits and list the goods beyond them, calling both
// on an account set made anew for every test. SetUp fills the set with fixed warehouses, goods and
// stock rows. The tests save limits through limit() and read the outcome back, either from the
// limits table by SQL or as short texts from warned(). Everything goes over the one connection c.
// The expected lists hold only for the stock SetUp wrote, so a changed row there changes them too.
class StockWarning : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        set = std::make_unique<AccountSetFixture>(GetParam(), dir.file(QStringLiteral("db")));
        c = set->engine().connect(set->name());
        // Two warehouses under a class, three goods with 5, 50 and no stock in the first.
        for (const char* sql : {"INSERT INTO stion (dataid, Pid, child, wh_mc) VALUES ('00001', '00000', 2, '仓库类')",
                                "INSERT INTO stion (dataid, Pid, wh_mc) VALUES ('0000100001', '00001', '一号库')",
                                "INSERT INTO stion (dataid, Pid, wh_mc) VALUES ('0000100002', '00001', '二号库')",
                                "INSERT INTO gtion (dataid, Pid, ACode, wh_mc) VALUES ('00001', '00000', 'A', '甲')",
                                "INSERT INTO gtion (dataid, Pid, ACode, wh_mc) VALUES ('00002', '00000', 'B', '乙')",
                                "INSERT INTO gtion (dataid, Pid, ACode, wh_mc) VALUES ('00003', '00000', 'C', '丙')",
                                "INSERT INTO sckgoods (scid, ccid, qty, total) VALUES ('00001', '0000100001', 500000000, 0)",
                                "INSERT INTO sckgoods (scid, ccid, qty, total) VALUES ('00002', '0000100001', 3000000000, 0)",
                                "INSERT INTO sckgoods (scid, ccid, qty, total) VALUES ('00002', '0000100001', 2000000000, 0)"}) {
            // The texts carry Chinese names in UTF-8; fromLatin1, enough for the plain codes
            // below, would garble them.
            db::SqlQuery q(*c, QString::fromUtf8(sql));
            q.exec();
        }
    }
    // Limits go in as decimal text in whole units of goods, "0" meaning no limit on that side. An
    // accepted save returns 0, while a refused one surfaces as a DbError and yields no return
    // value.
    int limit(const char* goods, const char* store, const char* upper, const char* lower)
    {
        return runProcedure(*c, QStringLiteral("Suc_insertwar"),
                            {{QStringLiteral("@szscid"), QString::fromLatin1(goods)},
                             {QStringLiteral("@szccid"), QString::fromLatin1(store)},
                             {QStringLiteral("@zdy1"), QString::fromLatin1(upper)},
                             {QStringLiteral("@zdy2"), QString::fromLatin1(lower)}})
            ->returnValue();
    }
    // Shortens each report row to goods code, last digit of the warehouse and stock. One digit is
    // enough because the two warehouses end in 1 and 2. Rows stay in the report's order, which the
    // tests compare as well.
    QStringList warned(int mode, const char* store = "")
    {
        // Kept in a variable until the loop ends, since rows may refer to data it owns.
        auto call = runProcedure(*c, QStringLiteral("Suc_BB_Spwar"),
                                 {{QStringLiteral("@lMode"), mode},
                                  {QStringLiteral("@cMode"), QStringLiteral("4")},
                                  {QStringLiteral("@szccid"), QString::fromLatin1(store)},
                                  {QStringLiteral("@Oper_ID"), QStringLiteral("00000")}});
        const DataPacket& rows = call->result();
        QStringList out;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            out.append(rows.value(r, rows.fieldIndex(u"Acode")).toString() + u'@'
                       + rows.value(r, rows.fieldIndex(u"ccid")).toString().right(1) + u'='
                       + rows.value(r, rows.fieldIndex(u"QTY")).value<Decimal>().toString());
        return out;
    }

    // Members are destroyed in reverse order: the connection first, then the account set, then the
    // directory holding its files. Reordering them would pull the set away from under an open
    // connection.
    TempDir dir;
    std::unique_ptr<AccountSetFixture> set;
    std::unique_ptr<db::Connection> c;
};

// gtest appends this to the test names, so the labels must differ and hold only characters it
// accepts there.
std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return engineLabel(info.param);
}

} // namespace

TEST_P(StockWarning, LimitsAreKeptPerGoodsAndWarehouseAndRefusedWhenUpperIsNotAboveLower)
{
    EXPECT_EQ(limit("00001", "0000100001", "0", "10"), 0); // no upper limit
    EXPECT_EQ(limit("00002", "0000100001", "40", "0"), 0); // no lower limit
    EXPECT_EQ(limit("00003", "0000100002", "20", "5"), 0);
    EXPECT_EQ(limit("00003", "0000100002", "30", "5"), 0) << "saved again, the limits change";
    // Equal limits are refused, yet 0 with 10 passes above because an upper 0 is no limit.
    EXPECT_THROW(limit("00003", "0000100001", "10", "10"), db::DbError);
    EXPECT_THROW(limit("00003", "00001", "20", "5"), db::DbError) << "a class of warehouses";
    EXPECT_THROW(limit("00003", "0000100001", "-1", "0"), db::DbError);
    // Four accepted saves leave three rows: the second save for 00003 replaced the first, and the
    // refused ones added none. The highest limit, 40, is stored in units of 0.00000001 as
    // 4000000000.
    db::SqlQuery q(*c, QStringLiteral("SELECT count(*), max(w_up) FROM Xb_spwar"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toLongLong(), 4000000000LL);
}

TEST_P(StockWarning, ModeZeroListsEitherLimitBrokenModeOneTheLowerOnly)
{
    limit("00001", "0000100001", "0", "10"); // 5 under 10
    limit("00002", "0000100001", "40", "0"); // 50 over 40
    limit("00003", "0000100002", "20", "5"); // 0 under 5, in the second warehouse
    // B's 50 is the sum of two stock rows, 30 and 20. C has no stock row and still counts as 0,
    // below its limit of 5.
    EXPECT_EQ(warned(0),
              (QStringList{QStringLiteral("A@1=5.00000000"), QStringLiteral("B@1=50.00000000"), QStringLiteral("C@2=0.00000000")}));
    EXPECT_EQ(warned(1), (QStringList{QStringLiteral("A@1=5.00000000"), QStringLiteral("C@2=0.00000000")}));
    EXPECT_EQ(warned(0, "0000100002"), QStringList{QStringLiteral("C@2=0.00000000")});
    EXPECT_EQ(warned(0, "00001"), warned(0)) << "a class of warehouses stands for those below it";
    // With the upper limit raised to 60, B's 50 is within bounds again and only A remains in the
    // first warehouse.
    limit("00002", "0000100001", "60", "0");
    EXPECT_EQ(warned(0, "0000100001"), QStringList{QStringLiteral("A@1=5.00000000")});
}

INSTANTIATE_TEST_SUITE_P(Engines, StockWarning, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineName);
