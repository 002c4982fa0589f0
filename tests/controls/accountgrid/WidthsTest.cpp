// Saved widths from "xtconfig.dat", and head bar and body keeping their
// widths and scroll position in step.
#include "controls/accountgrid/model/AccountGridModel.h"
#include "controls/grid/model/XtConfigFile.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledra::controls;
using M = TAccountGridMode;

namespace {

struct SavedWidths : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(u"xtconfig.dat"_qs);
    AccountGridModel g;

    SavedWidths()
    {
        g.SetLayoutFile(path);
        g.SetNoteFileName(u"frmCashBook"_qs);
    }
    // A slot of widths by data column (others 0).
    void save(const QString& key, const std::map<int, int>& widths)
    {
        LayoutRecordWriter w;
        for (int dataCol = 1; dataCol <= 160; ++dataCol) {
            const auto it = widths.find(dataCol);
            w.writeInt32(it == widths.end() ? 0 : it->second);
        }
        QString error;
        ASSERT_TRUE(XtConfigFile(path).writeSlot(key, w.bytes(), &error)) << error.toStdString();
    }
};

} // namespace

TEST_F(SavedWidths, SlotOfTheModeAndVariantReplacesLayoutWidths)
{
    save(u"frmCashBookca"_qs, {{4, 200}, {8, -5}, {21, 0}, {13, 33}});
    save(u"frmCashBookcaO"_qs, {{4, 111}});
    g.SetHeadMode(M::agmCash);
    g.ApplyHead();
    EXPECT_EQ(g.bodyColWidth(3), 200); // 摘要
    EXPECT_EQ(g.headColWidth(2), 200);
    EXPECT_EQ(g.bodyColWidth(5), 90); // 0 or below keeps the layout
    EXPECT_EQ(g.bodyColWidth(8), 90);
    EXPECT_EQ(g.bodyColWidth(7), 33);
    EXPECT_EQ(g.SavedWidth(4), 200);

    // The variant has its own slot; saved widths of the others survive.
    g.SetOutMoney(true);
    EXPECT_EQ(g.bodyColWidth(3), 111);
    EXPECT_EQ(g.SavedWidth(13), 33);
    EXPECT_EQ(g.bodyColWidth(9), 33); // direction: still the earlier saved width
}

TEST_F(SavedWidths, MissingFileOrKeyLeavesTheLayout)
{
    g.SetHeadMode(M::agmDetail);
    g.ApplyHead();
    EXPECT_EQ(g.bodyColWidth(3), 350);
    save(u"otherGridde"_qs, {{4, 10}});
    g.ApplyHead();
    EXPECT_EQ(g.bodyColWidth(3), 350);
}

// Resizing the voucher-number cell of a dated head left the body column
// under it at its old width, so every caption after it stood off its column.
TEST_F(SavedWidths, VoucherNumberColumnFollowsTheHeadBar)
{
    g.SetHeadMode(M::agmCash);
    g.setHeadColWidth(1, 80);
    EXPECT_EQ(g.bodyColWidth(2), 80);
    save(u"frmCashBookca"_qs, {{1, 75}});
    g.ApplyHead();
    EXPECT_EQ(g.headColWidth(1), 75);
    EXPECT_EQ(g.bodyColWidth(2), 75);
}

TEST(AccountGridSync, HeadBarWidthsAndScrollFollowTheBody)
{
    AccountGridModel g;
    g.SetLayoutFile(QString());
    int barEvents = 0;
    QObject::connect(&g, &AccountGridModel::barColWidthChanged, [&] { ++barEvents; });

    // Dated head: head bar column i sits over body column i + 1.
    g.SetHeadMode(M::agmDetail);
    g.setHeadColWidth(4, 150);
    EXPECT_EQ(g.bodyColWidth(5), 150);
    EXPECT_EQ(barEvents, 1);
    // Head bar column 0 covers month and day: they keep their widths.
    g.setHeadColWidth(0, 80);
    EXPECT_EQ(g.bodyColWidth(0), 22);
    EXPECT_EQ(g.bodyColWidth(1), 22);
    // The body's own resizing stays in the body.
    g.setBodyColWidth(7, 10);
    EXPECT_EQ(g.headColWidth(6), 100);

    g.setBodyLeftCol(5);
    EXPECT_EQ(g.headLeftCol(), 4);

    // Account-list head: the columns match one for one.
    g.SetHeadMode(M::agmYueBiao);
    EXPECT_EQ(g.bodyLeftCol(), 2);
    EXPECT_EQ(g.headLeftCol(), 2);
    g.setHeadColWidth(0, 55);
    EXPECT_EQ(g.bodyColWidth(0), 55);
    g.setBodyLeftCol(6);
    EXPECT_EQ(g.headLeftCol(), 6);
    g.setBodyLeftCol(99);
    EXPECT_EQ(g.bodyLeftCol(), g.bodyColCount() - 1);
}

// Switching the variant of a head scrolled to its right end left the body
// past its last column, showing nothing beside the fixed columns, and the
// head bar on its filler.
TEST(AccountGridSync, NewVariantStartsAtTheLeftEnd)
{
    AccountGridModel g;
    g.SetLayoutFile(QString());
    g.SetHeadMode(M::agmDetail);
    g.SetOutMoney(true);
    g.setBodyLeftCol(10);
    ASSERT_EQ(g.headLeftCol(), 9);
    g.SetOutMoney(false);
    ASSERT_EQ(g.bodyColCount(), 8);
    EXPECT_EQ(g.bodyLeftCol(), 3);
    EXPECT_EQ(g.headLeftCol(), 2);

    g.setBodyLeftCol(6);
    g.SetQtyTotal(true);
    EXPECT_EQ(g.bodyLeftCol(), 3);
    EXPECT_EQ(g.headLeftCol(), 2);
}
