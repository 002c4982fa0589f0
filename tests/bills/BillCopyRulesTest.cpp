// Rows taken from another stored bill (LoadRowsFromBill) against a real
// server on both engines: where the grids' current column stands after the
// copy, the unit names a copied row shows by the layout's unit column, and
// the batch lines a warehouse bill's rows bring into a bill of another kind.
#include "BillSavedWindowFixture.h"

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillCopy.h"
#include "modules/bills/BillLayout.h"
#include "session/ClientTables.h"

#include <QtCore/QScopeGuard>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::TestEngine;

namespace {

const QString kStore = QStringLiteral("0000000003");
const QString kSupplier = QStringLiteral("0000000007");

class BillCopyRules : public ledra::test::BillSavedWindowTest {
protected:
    // A second goods item no bill has moved yet, beside `goods`.
    QString otherGoods()
    {
        return sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid > :p1"
                                       " AND dataid NOT IN (SELECT scid FROM dly) AND dataid NOT IN (SELECT scid FROM cddraft)"
                                       " AND dataid NOT IN (SELECT scid FROM qsckgoods)"),
                        {goods})
            .toString();
    }
};

// The current column of each grid goes back to the key column (the goods'
// name) when it stood beside it; elsewhere it stays.
TEST_P(BillCopyRules, TheCurrentColumnGoesBackToTheKeyColumnFromItsNeighbours)
{
    const int bought = postedBill(34, {{goods, 4}});
    ASSERT_GT(bought, 0) << messages.all().toStdString();
    struct Case {
        int offset;
        bool back;
    };
    for (const Case c : {Case{1, true}, Case{-1, true}, Case{3, false}, Case{0, true}}) {
        SCOPED_TRACE(c.offset);
        TfrmBillParent* ret = newBill(34);
        auto& grid = ret->document().mainGrid();
        const int keyColumn = grid.ColumnOfKind(ret->document().formLayout().main.key.nameKind);
        ASSERT_GT(keyColumn, grid.FixedCols());
        grid.SetCurrentCell(keyColumn + c.offset, 1);
        ASSERT_EQ(grid.GetCurrentCol(), keyColumn + c.offset);
        ASSERT_TRUE(LoadRowsFromBill(dm(), ret->document(), 34, bought)) << messages.all().toStdString();
        EXPECT_EQ(grid.GetCurrentCol(), c.back ? keyColumn : keyColumn + c.offset);
        EXPECT_EQ(grid.GetDataCell(13, 1), goods);
    }
}

// The unit names of a copied row by the layout's unit column (14): without
// it a row of the second unit shows the first unit's name (its quantity is
// counted in the first unit); with it (two units, option 33) both names,
// whatever unit the row was entered in.
TEST_P(BillCopyRules, ACopiedRowShowsItsUnitNamesByTheUnitColumn)
{
    giveUnits(goods, u"个"_qs, u"箱"_qs, 12);
    const int bought = postedBill(34, {{goods, 24, 2}, {goods, 5, 1}});
    ASSERT_GT(bought, 0) << messages.all().toStdString();
    // The layout's unit column names the second unit, so that only the copy's rule shows the first.
    changeLayout(u"UPDATE J_Dj_col SET Col_mc = 'unit_mc2' WHERE billstyle = 6 AND SJ_dq = 0 AND columnno = 12"_qs,
                 u"UPDATE J_Dj_col SET Col_mc = 'unit_mc1' WHERE billstyle = 6 AND SJ_dq = 0 AND columnno = 12"_qs);
    const bool option33 = dm().SysOption(33);
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(33, option33); });
    struct Case {
        bool twoUnits;  // option 33 with column 14 shown
        QString first;  // kind 6 of the row in boxes, of the row in pieces
        QString second; // kind 6 of the row in pieces
        QString aux;    // kind 7 of both rows
    };
    for (const Case& c : {Case{false, u"个"_qs, u"箱"_qs, QString()}, Case{true, u"个"_qs, u"个"_qs, u"箱"_qs}}) {
        SCOPED_TRACE(c.twoUnits);
        dm().tables().setSysOption(33, c.twoUnits);
        if (c.twoUnits)
            // The unit column shown, filled by no field of its own.
            changeLayout(u"INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc) "
                         u"VALUES (6, 0, 14, '辅助单位', 19, '')"_qs,
                         u"DELETE FROM J_Dj_col WHERE billstyle = 6 AND SJ_dq = 0 AND columnno = 14"_qs);
        TfrmBillParent* ret = newBill(6);
        ASSERT_EQ(ret->document().layout().Columns[14].Visible, c.twoUnits);
        ASSERT_TRUE(LoadRowsFromBill(dm(), ret->document(), 34, bought)) << messages.all().toStdString();
        auto& grid = ret->document().mainGrid();
        EXPECT_EQ(grid.GetDataCell(6, 1), c.first);
        EXPECT_EQ(grid.GetDataCell(6, 2), c.second);
        EXPECT_EQ(grid.GetDataCell(7, 1), c.aux);
        EXPECT_EQ(grid.GetDataCell(7, 2), c.aux);
        if (!c.twoUnits)
            EXPECT_DOUBLE_EQ(grid.GetDataCell(311, 1).toDouble(), 24) << "counted in the first unit";
    }
}

// A warehouse bill's rows copied into a sale: a row of goods that keep
// batches brings its batch as one main batch line (goods, partner, store,
// batch, production date, quantity); a row of such goods without a batch
// brings none, and a row of goods without batches none either, whatever
// its batch cell holds. Every row comes.
TEST_P(BillCopyRules, AWarehouseBillsRowsBringTheBatchesOfGoodsThatKeepThem)
{
    const QString plain = otherGoods();
    ASSERT_FALSE(plain.isEmpty());
    // The warehouse stock is started, so that the receipt posts.
    const QString started = sqlValue(u"SELECT SubValue FROM SysData WHERE lower(SubName) = 'factstocks'"_qs).toString();
    for (const char* table : {"SysData", "Xb_xtdata_cw"}) {
        const QString set = u"UPDATE %1 SET SubValue = '%2' WHERE lower(SubName) = 'factstocks'"_qs;
        undo.prepend(set.arg(QLatin1StringView(table), started));
        sql(set.arg(QLatin1StringView(table), u"1"_qs));
    }
    const int received = postedBill(46, {{goods, 3, 1, u"B-7"_qs, u"2026-01-05"_qs}, {goods, 2}, {plain, 4, 1, u"B-8"_qs, QString()}});
    ASSERT_GT(received, 0) << messages.all().toStdString();
    sql(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = '%1'").arg(goods));
    undo.prepend(QStringLiteral("UPDATE gtion SET hz_pz = 0 WHERE dataid = '%1'").arg(goods));

    for (const int style : {11, 34}) {
        SCOPED_TRACE(style);
        TfrmBillParent* w = newBill(style);
        ASSERT_TRUE(LoadRowsFromBill(dm(), w->document(), 46, received)) << messages.all().toStdString();
        auto& grid = w->document().mainGrid();
        EXPECT_EQ(grid.GetDataCell(13, 1), goods);
        EXPECT_EQ(grid.GetDataCell(13, 2), goods);
        EXPECT_EQ(grid.GetDataCell(13, 3), plain);
        const auto& lines = w->document().batches(false);
        ASSERT_EQ(lines.size(), 1);
        const BillDocument::SideLine& line = lines[0];
        EXPECT_EQ(line[4], goods);
        EXPECT_EQ(line[2], u"B-7"_qs);
        EXPECT_EQ(line[3], u"2026-01-05"_qs);
        EXPECT_DOUBLE_EQ(line[1].toDouble(), 3);
        EXPECT_EQ(line[5], kStore);
        EXPECT_EQ(line[6], kSupplier);
        EXPECT_TRUE(w->document().batches(true).isEmpty());
    }
    // Into another warehouse bill the batches stay in the rows.
    TfrmBillParent* out = newBill(47);
    ASSERT_TRUE(LoadRowsFromBill(dm(), out->document(), 46, received)) << messages.all().toStdString();
    EXPECT_TRUE(out->document().batches(false).isEmpty());
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillCopyRules, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
