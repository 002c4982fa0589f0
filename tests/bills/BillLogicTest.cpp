// The bill window's windowless rules: the bill-type sets, the records'
// lists, the two states and what they allow, the commands, the layout
// applied to header and grids, and bill numbers from their formats.
#include "modules/bills/BillLayout.h"
#include "modules/bills/BillNumberStyles.h"
#include "modules/bills/BillRecords.h"
#include "modules/bills/BillState.h"
#include "modules/bills/BillStyle.h"
#include "modules/bills/BillTypeSets.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::bills;

// Checks the bill rules as plain calls on values, without a window: type sets, record lists, the
// state machine, the commands, the layout and the number formats. Each test builds its own input,
// so the tests can run in any order. Within the state tests the order of calls matters, since each
// expectation starts from the status and edit mode the call before it left. Commands and layout
// take their options and rights as callbacks in a context, and the helpers here grant the options
// so that a test can withdraw single numbers. Number tests pass a fixed moment and counter, which
// keeps the expected text constant.
TEST(BillTypeSets, MembersAndNumbersAbove255)
{
    // This membership gives the wrap check below its force: 256 + 150 cut to a byte is 150 again,
    // which would wrongly count as an order.
    EXPECT_TRUE(inSet(150, BillTypeSet::Order));
    EXPECT_TRUE(inSet(49, BillTypeSet::Assembly));
    EXPECT_TRUE(inSet(165, BillTypeSet::NoDraft));
    EXPECT_FALSE(inSet(34, BillTypeSet::NoDraft));
    EXPECT_TRUE(inSet(27, BillTypeSet::Consignment));
    EXPECT_TRUE(inSet(164, BillTypeSet::SignedAmount));
    EXPECT_FALSE(inSet(11, BillTypeSet::SignedAmount));
    // 256 and the custom types would wrap onto members of a byte set.
    for (int n : {256 + 150, 1000, 1001, 256 + 4})
        for (BillTypeSet set : {BillTypeSet::Order, BillTypeSet::Settlement, BillTypeSet::NoRed})
            EXPECT_FALSE(inSet(n, set)) << n;
}

TEST(BillRecords, ListsGiveZeroedRowsOfOriginOneAndDetachLetsGo)
{
    // Created outside the inner block so that it can be used after the list is destroyed.
    auto* kept = new TBillDetailData;
    {
        TBillDetailDatas list;
        TBillDetailData* d = list.Add();
        EXPECT_EQ(d->UsedType, 1);
        EXPECT_EQ(d->Qty, 0.0);
        EXPECT_TRUE(d->scid.isEmpty());
        // SetItem swaps the pointer without deleting the record it replaces, so the test still
        // owns d and deletes it itself.
        list.SetItem(0, kept);
        delete d;
        // Detach must come before the closing brace: the list's destructor then leaves kept alone.
        // If it freed the record, the write and the delete below would touch freed memory.
        list.Detach(-1);
    }
    kept->Qty = 3; // still alive: the list only borrowed it
    EXPECT_EQ(kept->Qty, 3.0);
    delete kept;
    TBillSerialDatas serials;
    EXPECT_EQ(serials.Add()->usedtype, 1);
    EXPECT_EQ(serials.Count(), 1);
}

TEST(BillRecords, ThePriceTrackKeepsItsElementOrder)
{
    QVariantList packed{u"G1"_qs, u"A-1"_qs, u"纸"_qs};
    // Each number equals its own index in the list, so every expected value below is the position
    // its field is read from. For example, cbprice is element 13, and agi2 at 15 comes before agi
    // at 16. Swapping two elements in the unpacking shows up as a wrong number.
    for (int i = 3; i < 20; ++i)
        packed.append(double(i));
    TProductPrice p;
    VarToProductPrice(packed, p);
    EXPECT_EQ(p.GoodsID, u"G1"_qs);
    EXPECT_EQ(p.CostPrice, 3.0);
    EXPECT_EQ(p.ysPrice6, 9.0);
    EXPECT_EQ(p.Price9, 12.0);
    EXPECT_EQ(p.cbprice, 13.0);
    EXPECT_EQ(p.xsprice, 14.0);
    EXPECT_EQ(p.agi2, 15.0);
    EXPECT_EQ(p.agi, 16.0);
    EXPECT_EQ(p.zjPrice, 17.0);
    EXPECT_EQ(p.agizj_price, 18.0);
    EXPECT_EQ(p.JG_90, 19.0);
}

TEST(BillState, EachStatusSetsItsEditModeAndMark)
{
    struct Case {
        BillStatus status;
        EditMode mode;
        int mark;
    };
    for (const Case& c : {Case{bsBlank, emNone, 0}, Case{bsNew, emNew, 0}, Case{bsDraft, emViewing, 0}, Case{bsPosted, emViewing, 0},
                          Case{bsInAudit, emViewing, 0}, Case{bsReversed, emViewing, 2}, Case{bsRedWord, emViewing, 0},
                          Case{bsOrderDone, emViewing, 1}, Case{bsRefused, emViewing, 0}}) {
        BillStateMachine m;
        // Starting from bsNew makes every other status a real change, so the effects returned by
        // the second call describe the move into it.
        m.setBillStatus(bsNew);
        const BillStateMachine::Effects e = m.setBillStatus(c.status);
        EXPECT_EQ(m.editMode(), c.mode) << int(c.status);
        // For bsNew the second call repeats the status already set, so its effects are left
        // unchecked; only the edit mode is.
        if (c.status != bsNew) {
            EXPECT_EQ(e.mark, c.mark) << int(c.status);
        }
    }
}

TEST(BillState, ChangesCancelAndTheRedDisplay)
{
    BillStateMachine m;
    m.setEditMode(emNew);
    EXPECT_EQ(m.editMode(), emNone); // no bill: no mode
    m.setBillStatus(bsPosted);
    EXPECT_FALSE(m.noteChange()); // viewing: typing changes nothing
    EXPECT_EQ(m.editMode(), emViewing);
    m.setEditMode(emModifying);
    EXPECT_TRUE(m.noteChange());
    EXPECT_TRUE(m.isModified());
    // The same status again in mode 4 is not ignored.
    EXPECT_TRUE(m.setBillStatus(bsPosted).changed);
    // Setting the status also ended the modifying mode. The same call once more therefore meets
    // the same status in viewing mode and reports no change.
    EXPECT_EQ(m.editMode(), emViewing);
    EXPECT_FALSE(m.setBillStatus(bsPosted).changed);

    m.setEditMode(emModifying);
    m.noteChange();
    // What cancel asks for depends on the status: a stored bill is read again and goes back to
    // viewing, while a new one, having nothing stored to return to, is started afresh.
    EXPECT_EQ(m.cancel(), BillStateMachine::CancelFollowUp::Reload);
    EXPECT_EQ(m.editMode(), emViewing);
    m.setBillStatus(bsNew);
    m.noteChange();
    EXPECT_EQ(m.cancel(), BillStateMachine::CancelFollowUp::StartNew);

    // The red display is reported as a switch, on when bsRedWord is entered and off when it is
    // left, so a caller has to act on both effects.
    EXPECT_TRUE(m.setBillStatus(bsRedWord).redOn);
    const BillStateMachine::Effects back = m.setBillStatus(bsPosted);
    EXPECT_TRUE(back.redOff);
    EXPECT_FALSE(back.redOn);
}

namespace {

// Every option is on and right keeps its default, under which a posted bill of type 34 still shows
// its modify and red commands.
BillCommandContext context(int billstyle)
{
    BillCommandContext c;
    c.billstyle = billstyle;
    c.option = [](int) { return true; };
    return c;
}

} // namespace

TEST(BillCommands, WhatEachStateAllows)
{
    // A new purchase: nothing to print yet, saving waits for a change.
    BillCommands k = RefreshCommands(bsNew, emNew, context(34));
    EXPECT_FALSE(k.print.enabled);
    EXPECT_FALSE(k.save.enabled);
    EXPECT_TRUE(k.newBill.enabled);
    EXPECT_TRUE(k.loadFromOther.visible);
    EXPECT_TRUE(k.loadFromOther.enabled);
    EXPECT_FALSE(k.cancel.visible);
    // Only the edit mode differs from the call above, so the change from emNew to emChanged is
    // what enables saving and shows cancel.
    k = RefreshCommands(bsNew, emChanged, context(34));
    EXPECT_TRUE(k.save.enabled);
    EXPECT_TRUE(k.cancel.visible);
    // A posted purchase being viewed: change, reverse, payment process.
    k = RefreshCommands(bsPosted, emViewing, context(34));
    EXPECT_TRUE(k.modify.visible);
    EXPECT_TRUE(k.modify.enabled);
    EXPECT_TRUE(k.red.enabled);
    EXPECT_TRUE(k.rpProcess.enabled);
    EXPECT_EQ(k.rpCaption, u"付款过程"_qs);
    EXPECT_FALSE(k.deleteRow.enabled);
    // A posted consignment bill offers no change; a posted sales order does.
    EXPECT_FALSE(RefreshCommands(bsPosted, emViewing, context(27)).modify.visible);
    EXPECT_TRUE(RefreshCommands(bsPosted, emViewing, context(151)).modify.enabled);
    EXPECT_TRUE(RefreshCommands(bsPosted, emViewing, context(151)).forceClose.enabled);
    // No drafts of a transfer, no reversal of an order.
    EXPECT_FALSE(RefreshCommands(bsNew, emNew, context(21)).saveAs.visible);
    EXPECT_FALSE(RefreshCommands(bsPosted, emViewing, context(150)).red.visible);
}

TEST(BillCommands, ThePeriodEndStateStopsNewSaveAndReversal)
{
    BillCommandContext c = context(161);
    c.endStateIn = true;
    for (EditMode m : {emNew, emChanged, emViewing}) {
        // Viewing is paired with a posted bill and the two entry modes with a new one, so the
        // commands are asked for in combinations the state machine can reach.
        const BillCommands k = RefreshCommands(m == emViewing ? bsPosted : bsNew, m, c);
        EXPECT_FALSE(k.newBill.enabled);
        EXPECT_FALSE(k.save.enabled);
        EXPECT_FALSE(k.red.enabled);
        EXPECT_FALSE(k.esTurn.enabled);
    }
    // The earlier test finds forceClose enabled for a posted 151 without this flag, so the period
    // end state alone turns it off here.
    c.billstyle = 151;
    EXPECT_FALSE(RefreshCommands(bsPosted, emViewing, c).forceClose.enabled);
}

TEST(BillCommands, RightsHideTheirCommands)
{
    BillCommandContext c = context(34);
    // Three rights are withdrawn at once, so the test shows their joint effect and not which
    // number governs which command. Print is checked as disabled, the other two as hidden.
    c.right = [](int n) { return n != 92 && n != 4 && n != 2; };
    const BillCommands k = RefreshCommands(bsPosted, emViewing, c);
    EXPECT_FALSE(k.red.visible);
    EXPECT_FALSE(k.modify.visible);
    EXPECT_FALSE(k.print.enabled);
}

namespace {

TBills purchaseLayout()
{
    TBills l;
    l.billstyle = 34;
    // Bit 0 alone shows the main grid; the second grid is shown by bit 2, as the test with 0b00100
    // has it.
    l.SJZD = 1;
    l.ZY_gridtype = 2;
    auto title = [&](int i, const char* caption) {
        TBillTitle& t = l.Titles[size_t(i)];
        t.dis_fsName = QString::fromUtf8(caption);
        t.Visible = t.Enabled = true;
    };
    title(0, "录单日期");
    title(2, "供货单位");
    title(3, "仓    库");
    // n serves both as the index in Columns and as ColumnNo, while place gives the display order.
    // Entries not filled here keep their defaults and give no column.
    auto column = [&](int n, const char* caption, int place, const char* field) {
        TBillColumn& c = l.Columns[size_t(n)];
        c.ColumnNo = n;
        c.ZD_mc = QString::fromUtf8(caption);
        c.col_ord = place;
        c.Col_mc = QString::fromLatin1(field);
        c.Visible = c.Enabled = true;
    };
    column(6, "商品ID", 0, "scid");
    // The goods ID is hidden but stays in the layout with its field name: it must not appear among
    // the shown columns, while the goods key is still expected.
    l.Columns[6].Visible = false;
    column(8, "商品编号", 1, "ACode");
    column(9, "商品全名", 2, "Pwh_mc");
    column(27, "数量", 3, "qty");
    column(28, "单价", 4, "price");
    column(29, "金额", 5, "total");
    return l;
}

LayoutContext allOn()
{
    LayoutContext c;
    c.option = [](int) { return true; };
    c.right = [](int) { return true; };
    return c;
}

} // namespace

TEST(BillLayout, HeaderAndColumnsInDisplayOrderWithTheGoodsKey)
{
    TBills l = purchaseLayout();
    // The layout is passed as a variable because the call may write to it: another test reads
    // Readonly back from it afterwards.
    const BillFormLayout f = ApplyBillLayout(l, allOn());
    EXPECT_TRUE(f.head[hfPartner].visible);
    EXPECT_EQ(f.head[hfPartner].caption, u"供货单位"_qs);
    EXPECT_FALSE(f.head[hfGatheringDate].visible);
    EXPECT_TRUE(f.main.visible);
    EXPECT_FALSE(f.other.visible);
    // The row number comes first although no layout entry names it, and the hidden goods ID is
    // missing. The rest follow col_ord, 1 to 5.
    EXPECT_EQ(f.main.definitions, (QStringList{u"行号"_qs, u"商品编号"_qs, u"商品全名"_qs, u"数量"_qs, u"单价"_qs, u"金额"_qs}));
    // Each map entry joins the caption and the data field with a semicolon.
    EXPECT_TRUE(f.main.fieldMap.contains(u"数量;qty"_qs));
    EXPECT_EQ(f.main.key.idKind, 13);
    EXPECT_EQ(f.main.key.nameColumn, 9);
    EXPECT_TRUE(f.main.sixDecimalKinds.contains(361));
    EXPECT_TRUE(f.goodsActionVisible);
    EXPECT_TRUE(f.skippedColumns.isEmpty());
}

TEST(BillLayout, AnUnknownColumnIsSkippedAndALaterEntryTakesTheSamePlace)
{
    TBills l = purchaseLayout();
    TBillColumn& unknown = l.Columns[50];
    unknown.ColumnNo = 50;
    unknown.ZD_mc = QStringLiteral("没有这种列");
    unknown.col_ord = 6;
    unknown.Visible = unknown.Enabled = true;
    TBillColumn& notes = l.Columns[40];
    notes.ColumnNo = 40;
    notes.ZD_mc = QStringLiteral("备注");
    notes.col_ord = 5; // the same place as 金额: the later entry wins
    notes.Visible = notes.Enabled = true;
    TBillColumn& disabled = l.Columns[38];
    disabled.ZD_mc = QStringLiteral("价税合计");
    disabled.col_ord = 7;
    disabled.Visible = true; // visible but not enabled: no column
    const BillFormLayout f = ApplyBillLayout(l, allOn());
    // Exactly one entry: the column that lost its place to 备注 and the one not enabled drop out
    // without being reported; only the unknown caption is.
    ASSERT_EQ(f.skippedColumns.size(), 1);
    EXPECT_TRUE(f.skippedColumns.first().contains(u"没有这种列"));
    EXPECT_FALSE(f.main.definitions.contains(u"没有这种列"_qs));
    EXPECT_FALSE(f.main.definitions.contains(u"金额"_qs));
    EXPECT_TRUE(f.main.definitions.contains(u"备注"_qs));
    EXPECT_FALSE(f.main.definitions.contains(u"价税合计"_qs));
}

TEST(BillLayout, OptionsAndRightsChangeWhatShows)
{
    TBills l = purchaseLayout();
    l.billstyle = 11;
    l.Titles[hfOddment].Visible = true;
    l.Columns[1].ZD_mc = QStringLiteral("仓库编号");
    l.Columns[1].Visible = l.Columns[1].Enabled = true;
    LayoutContext c = allOn();
    // Options 70 and 79 are off together, each aimed at a different item: the oddment field in the
    // header and the warehouse code column.
    c.option = [](int n) { return n != 70 && n != 79; };
    c.right = [](int n) { return n != 1557; };
    const BillFormLayout f = ApplyBillLayout(l, c);
    EXPECT_FALSE(f.head[hfOddment].visible);                   // a sale without option 70
    EXPECT_FALSE(f.main.definitions.contains(u"仓库编号"_qs)); // nor option 79
    EXPECT_TRUE(l.Columns[28].Readonly);                       // prices without right 1557
    EXPECT_TRUE(f.main.readOnlyKinds.contains(361));

    // A fresh layout, since the call above has already changed l. Here type 34 keeps all options
    // and lacks only right 1519.
    TBills cost = purchaseLayout();
    LayoutContext noCost = allOn();
    noCost.right = [](int n) { return n != 1519; };
    EXPECT_TRUE(ApplyBillLayout(cost, noCost).main.maskedKinds.contains(385));
}

TEST(BillLayout, OnlyTheSecondGridFillsTheWindow)
{
    TBills l = purchaseLayout();
    l.SJZD = 0b00100;
    // Both grids get the same columns, so the main grid is hidden because its bit is clear and not
    // because it has nothing to show.
    l.OtherColumns = l.Columns;
    const BillFormLayout f = ApplyBillLayout(l, allOn());
    EXPECT_FALSE(f.main.visible);
    EXPECT_TRUE(f.other.visible);
    EXPECT_EQ(f.other.tag, 2);
    EXPECT_TRUE(f.other.definitions.contains(u"数量"_qs));
}

TEST(BillNumbers, FormatsTokensWordsAndTheCounter)
{
    // Month, day, minute and second are single digits so that padding shows: mm gives 03 where m
    // gives 3.
    const QDateTime moment(QDate(2006, 3, 5), QTime(14, 7, 9, 25));
    struct Case {
        const char* format;
        const char* prefix;
        qint64 counter;
        const char* number;
    };
    for (const Case& c : {
             // The counter holds the last number used, so 7 becomes 8, padded to the three zeros
             // in the brackets: 008.
             Case{"单据前缀yyyymmdd[000]", "XS", 7, "XS20060305008"},
             Case{"单据前缀yyyymmdd[000]", "YY", 0, "YY20060305001"}, // the prefix is no date token
             Case{"YYmmdd-[0000]", "XS", 0, "060305-0001"},           // typed letters are
             Case{"单据前缀\r-\ryyyy\r-\rmm\r-\rdd\r-\r[00000]\r", "JH", 41, "JH-2006-03-05-00042"},
             Case{"yy]x[00", "", 5, "06]x[00"},                                         // "]" before "[": no counter
             Case{"[0000]-[00]", "", 0, "0001-[00]"},                                   // only the first pair
             Case{"hh:mm:ss m/d", "", 0, "14:07:09 3-5"},                               // minutes after hours
             Case{"'yyyy'yy\"mm\"", "", 0, "yyyy06mm"},                                 // quoted text is copied
             Case{"操作员-机器名", "", 0, "张伟-PC1"}, Case{"a\nb[0]", "", 8, "a\nb9"}, // line feeds stay
         }) {
        // The machine name is passed before the operator, although the format 操作员-机器名 prints the
        // operator first. The carriage returns between stored parts vanish from the number, so the
        // JH case reads as one line.
        EXPECT_EQ(ComposeBillNumber(QString::fromUtf8(c.format), QString::fromUtf8(c.prefix), u"PC1"_qs, u"张伟"_qs, c.counter, moment),
                  QString::fromUtf8(c.number))
            << c.format;
    }
}

// The number format dialog's ten parts: the entries offered, the five
// styles with the samples beside them (the dialog's premises: 2004-01-01,
// prefix XS, machine PC1), the stored form and the style a format shows.
TEST(BillNumberStyles, TheFiveStylesGiveTheirSamplesAndAStoredFormatShowsItsStyle)
{
    // The two lists differ in more than length: the first offers the bill prefix, the second
    // literal words such as the year sign, and both keep their quotes as part of the entry.
    EXPECT_EQ(numberPartChoices(false).size(), 33);
    EXPECT_EQ(numberPartChoices(true).size(), 8);
    EXPECT_TRUE(numberPartChoices(false).contains(u"\"单据前缀\""_qs));
    EXPECT_TRUE(numberPartChoices(true).contains(u"\"年\""_qs));
    const QDateTime premise(QDate(2004, 1, 1), QTime(9, 30));
    const char* const samples[] = {"XS-2004-01-01-00001", "XS-2004-00001", "XS-01-01-00001", "XS-20040101-00001",
                                   "PC1-XS-2004-01-01-00001"};
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE(style);
        const NumberParts parts = numberStyle(style);
        // The sample composed from the parts and the fixed example must agree, so a changed style
        // has to be changed in both.
        EXPECT_EQ(numberSample(parts, u"XS"_qs, u"PC1"_qs, u"王"_qs, premise), QString::fromLatin1(samples[style - 1]));
        EXPECT_EQ(numberStyleExample(style), QString::fromLatin1(samples[style - 1]));
        const QString stored = joinNumberParts(parts);
        // Ten parts are joined by nine carriage returns even when some are empty. That keeps each
        // part at its position, so splitting gives back the same parts and the style is recognised
        // again.
        EXPECT_EQ(stored.count(u'\r'), 9);
        EXPECT_EQ(splitNumberFormat(stored), parts);
        EXPECT_EQ(recogniseNumberStyle(splitNumberFormat(stored)), style);
    }
    // Style 2 with more parts is still style 2 (loading it applies the
    // style, which empties them); a prefix typed in quotes is no style.
    NumberParts more = numberStyle(2);
    more[5] = u"-"_qs;
    more[6] = u"dd"_qs;
    EXPECT_EQ(recogniseNumberStyle(more), 2);
    NumberParts typed = numberStyle(2);
    // The prefix is now literal text, so the sample prints CG and ignores the XS passed in; 0 is
    // the answer for a format that matches no style.
    typed[0] = u"\"CG\""_qs;
    EXPECT_EQ(recogniseNumberStyle(typed), 0);
    EXPECT_EQ(numberSample(typed, u"XS"_qs, u"PC1"_qs, u"王"_qs, premise), u"CG-2004-00001"_qs);
    // The lines of a shorter format fill the first parts, the others keep theirs.
    const NumberParts kept = splitNumberFormat(u"A\rB"_qs, numberStyle(1));
    // Two lines replace parts 0 and 1; part 2 is still the yyyy of style 1, handed in as the parts
    // to fall back on.
    EXPECT_EQ(kept[0], u"A"_qs);
    EXPECT_EQ(kept[1], u"B"_qs);
    EXPECT_EQ(kept[2], u"yyyy"_qs);
}
