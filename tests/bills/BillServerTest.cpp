// The layout, the numbers and the loading of bills against a real server
// whose account set holds the demonstration business, on both engines.
#include "BillFixture.h"

#include "common/bills/BillPacket.h"
#include "common/routines/BillKindNames.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillDocument.h"
#include "modules/bills/BillLoader.h"
#include "modules/bills/BillStorage.h"
#include "modules/bills/BillStyle.h"
#include "modules/bills/BillTypeSets.h"

#include <QtCore/QRegularExpression>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// The grid models a BillDocument works on. The tests read cells straight from them after the
// document has loaded a bill, so they must be the same objects the document was given. In each
// test they are declared before the document, so C++ destroys them after it.
struct Grids {
    billgrid::GeneralWGridModel main, other;
};

} // namespace

TEST_P(BillTest, EveryBuiltInBillTypeHasItsLayout)
{
    int checked = 0;
    // An ASSERT in this loop leaves the whole test at the first bad type, while an EXPECT goes on
    // to the next one. The billstyle streamed into the messages tells which type failed.
    for (const BillKindNameEntry& e : billKindNames()) {
        TBills layout;
        // LoadBillStyle takes the type from this field, so it is set before the call. The result
        // is 1 for a type with a layout and -1 for one without, as with 4321 in the next test.
        layout.billstyle = e.billstyle;
        ASSERT_EQ(LoadBillStyle(dm(), layout), 1) << e.billstyle;
        EXPECT_TRUE(layout.Titles[hfBillDate].Visible) << e.billstyle;
        EXPECT_TRUE(layout.Titles[hfNumber].Visible) << e.billstyle;
        EXPECT_TRUE(layout.flag(0)) << e.billstyle;
        EXPECT_FALSE(layout.DJBH_FORT.isEmpty()) << e.billstyle;
        // Every grid column a layout names is a kind the bill grid knows.
        Grids g;
        // The third argument says whether the type is an order. Here it comes from the type set
        // because the loop runs over mixed types; the tests with a fixed type pass false outright.
        BillDocument doc(dm(), e.billstyle, inSet(e.billstyle, BillTypeSet::Order), g.main, g.other);
        ASSERT_EQ(doc.setUp(), 1) << e.billstyle;
        EXPECT_TRUE(doc.formLayout().skippedColumns.isEmpty()) << doc.formLayout().skippedColumns.join(u", ").toStdString();
        EXPECT_GT(g.main.DefinitionKinds().size(), 3u) << e.billstyle;
        ++checked;
    }
    // The exact count makes a type added to or dropped from billKindNames() show up here, and it
    // keeps an empty list from passing with no check run at all.
    EXPECT_EQ(checked, 57);
}

TEST_P(BillTest, PurchaseAndSalesLayoutsNameTheirFieldsAndColumns)
{
    TBills purchase;
    purchase.billstyle = 34;
    ASSERT_EQ(LoadBillStyle(dm(), purchase), 1);
    // The layout's prefix reaches the bill number: the numbering test below expects a new bill of
    // type 34 to begin with "JH-".
    EXPECT_EQ(purchase.DJ_head, u"JH"_qs);
    EXPECT_EQ(purchase.ZY_gridtype, 2);
    EXPECT_TRUE(purchase.Titles[hfPartner].Visible);
    EXPECT_TRUE(purchase.Titles[hfPartner].Required);
    EXPECT_TRUE(purchase.Titles[hfWarehouse].Visible);
    EXPECT_FALSE(purchase.Titles[hfWarehouse2].Visible);
    EXPECT_EQ(purchase.Columns[9].ZD_mc, u"商品全名"_qs);
    // The index is the column's own number, not its place on the screen. Number 27 is the
    // quantity, and the posted sale test reads it by the same 27 through columnValueText.
    EXPECT_EQ(purchase.Columns[27].Col_mc, u"qty"_qs);
    EXPECT_TRUE(purchase.Columns[6].Enabled);
    EXPECT_FALSE(purchase.Columns[6].Visible); // the goods id is loaded, not shown

    TBills sale;
    sale.billstyle = 11;
    ASSERT_EQ(LoadBillStyle(dm(), sale), 1);
    EXPECT_TRUE(sale.Titles[hfGatheringDate].Visible);

    TBills assembly;
    assembly.billstyle = 16;
    ASSERT_EQ(LoadBillStyle(dm(), assembly), 1);
    EXPECT_TRUE(assembly.flag(2));
    // OtherColumns is a separate table indexed by the same numbers, so 27 is the quantity here as
    // it is in Columns.
    EXPECT_EQ(assembly.OtherColumns[27].ZD_mc, u"数量"_qs);

    TBills none;
    none.billstyle = 4321;
    EXPECT_EQ(LoadBillStyle(dm(), none), -1);
}

TEST_P(BillTest, ARowOutsideTheLayoutOrNamingAnUnknownKindIsSkipped)
{
    // Three bad rows of different sorts: a header field numbered 44, a column with the known name
    // 数量 but the number 200, and a column with the usable number 60 but a name the grid does not
    // know. They go in before the document is built, so that its layout is loaded with them
    // present.
    sql(QStringLiteral("INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName) VALUES (9, 44, 'x')"));
    sql(QStringLiteral("INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord) VALUES (9, 0, 200, '数量', 1)"));
    sql(QStringLiteral("INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc) VALUES (9, 0, 60, '不是列', 30, 'qty')"));
    Grids g;
    BillDocument doc(dm(), 9, false, g.main, g.other);
    EXPECT_EQ(doc.setUp(), 1);
    // Of the three rows just the unknown name is reported. The two with a number outside the
    // layout are passed over without an entry, so the list holds one item and not three.
    ASSERT_EQ(doc.formLayout().skippedColumns.size(), 1);
    EXPECT_TRUE(doc.formLayout().skippedColumns.first().contains(u"不是列"));
    // Skipped rows do not make the type unusable: setUp still answers 1 and a new bill can be
    // started.
    EXPECT_TRUE(doc.startNew());
    sql(QStringLiteral("DELETE FROM J_Dj_head WHERE billstyle = 9 AND head_ord = 44"));
    sql(QStringLiteral("DELETE FROM J_Dj_col WHERE billstyle = 9 AND columnno IN (200, 60)"));
}

TEST_P(BillTest, ANewBillIsNumberedFromTheTypesCounter)
{
    // Option 13 decides whether a new bill gets a number. Its old value is read first so the end
    // of the test can put it back. The UPDATE goes straight to the table, so LoadSysOptions has to
    // follow for dm() to take up the change.
    const int option13 = sqlValue(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 13")).toInt();
    sql(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 13"));
    dm().LoadSysOptions();
    Grids g;
    BillDocument doc(dm(), 34, false, g.main, g.other);
    ASSERT_EQ(doc.setUp(), 1);
    ASSERT_TRUE(doc.startNew());
    EXPECT_EQ(doc.state().billStatus(), bsNew);
    EXPECT_EQ(doc.state().editMode(), emNew);
    const QString first = doc.billNumber();
    // The date inside the number is the login date, not the clock of the machine running the test.
    const QString day = dm().login().LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(first.startsWith(u"JH-"_qs + day + u'-')) << first.toStdString();
    // The counter moved on (a bill stored): the next number is one more.
    ASSERT_TRUE(dm().GetVchNumber3(34, day));
    ASSERT_TRUE(doc.startNew());
    const QString second = doc.billNumber();
    // The date has hyphens of its own, so the counter is taken from the end: section -1 of
    // "JH-2026-12-19-00004" is "00004", which toInt turns into 4.
    EXPECT_EQ(second.section(u'-', -1).toInt(), first.section(u'-', -1).toInt() + 1) << first.toStdString() << " " << second.toStdString();
    // Without the option a new bill gets no number of its own.
    sql(QStringLiteral("UPDATE Xb_syscon SET Stats = 0 WHERE conid = 13"));
    dm().LoadSysOptions();
    // The same document still held a number from the start before, so the empty result also shows
    // that startNew clears the old one.
    ASSERT_TRUE(doc.startNew());
    EXPECT_TRUE(doc.billNumber().isEmpty());
    sql(QStringLiteral("UPDATE Xb_syscon SET Stats = %1 WHERE conid = 13").arg(option13));
    dm().LoadSysOptions();
}

// Regression: the demonstration bills were numbered "XS-20261219-001"
// while a bill entered in the window is "XS-2026-12-19-00004": one format,
// the type's own, and the counter goes on after them.
TEST_P(BillTest, TheDemonstrationBillsAreNumberedAsTheWindowNumbersANewBill)
{
    // Ordering by dcode and stopping after nine rows picks the bills with the lowest codes.
    db::SqlQuery q(*demo->db, QStringLiteral("SELECT Number, Date, billstyle FROM sd_lead ORDER BY dcode"));
    q.exec();
    QStringList numbers;
    // Group 2 is the hyphenated date, which is compared with the bill's own Date below.
    // "XS-20261219-001" fails twice over: its date has no hyphens and its counter has three digits
    // instead of five.
    const QRegularExpression format(QStringLiteral("^(JH|XS|SK)-(\\d{4}-\\d{2}-\\d{2})-\\d{5}$"));
    for (int n = 0; n < 9 && q.next(); ++n) {
        const QString number = q.value(0).toString();
        const QRegularExpressionMatch m = format.match(number);
        ASSERT_TRUE(m.hasMatch()) << number.toStdString();
        EXPECT_EQ(m.captured(2), q.value(1).toString()) << number.toStdString();
        numbers.append(number);
    }
    // The loop also ends when the query runs out of rows, so the count is checked to be sure nine
    // numbers were really compared.
    EXPECT_EQ(numbers.size(), 9);
    const int option13 = sqlValue(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 13")).toInt();
    sql(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 13"));
    dm().LoadSysOptions();
    Grids g;
    BillDocument doc(dm(), 11, false, g.main, g.other);
    ASSERT_EQ(doc.setUp(), 1);
    ASSERT_TRUE(doc.startNew());
    EXPECT_TRUE(format.match(doc.billNumber()).hasMatch()) << doc.billNumber().toStdString();
    EXPECT_FALSE(numbers.contains(doc.billNumber())) << doc.billNumber().toStdString();
    // A lower bound, because the counter may already stand further on. Four sales numbered 1 to 4
    // make 5 the smallest number a new sale can get.
    EXPECT_GE(doc.billNumber().section(u'-', -1).toInt(), 5) << "four sales of the demonstration come first";
    sql(QStringLiteral("UPDATE Xb_syscon SET Stats = %1 WHERE conid = 13").arg(option13));
    dm().LoadSysOptions();
}

// A type whose number format is empty numbers its bills with the empty
// number; with option 48 the server is asked whether that number is taken,
// and an empty number never is (every bill of the type has it).
TEST_P(BillTest, ATypeWithAnEmptyNumberFormatOpensANewBillWithAnEmptyNumber)
{
    // Everything this test changes is read before the first UPDATE: the format, both options and,
    // further down, the number of the bill it borrows.
    const QString format = sqlValue(QStringLiteral("SELECT DJBH_FORT FROM Xb_billstyle WHERE billstyle = 34")).toString();
    const int option13 = sqlValue(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 13")).toInt();
    const int option48 = sqlValue(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 48")).toInt();
    sql(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid IN (13, 48)"));
    sql(QStringLiteral("UPDATE Xb_billstyle SET DJBH_FORT = '' WHERE billstyle = 34"));
    dm().LoadSysOptions();
    const int before = sqlValue(QStringLiteral("SELECT DJBH_Max FROM Xb_billstyle WHERE billstyle = 34")).toInt();
    // A bill of the type already carries the empty number.
    const int other = storedBill(34, 2);
    ASSERT_GT(other, 0);
    const QString otherNumber = sqlValue(QStringLiteral("SELECT number FROM sd_lead WHERE dcode = :p1"), {other}).toString();
    auto setNumber = [&](const QString& number) {
        db::SqlQuery q(*demo->db, QStringLiteral("UPDATE sd_lead SET number = :n WHERE dcode = :d"));
        q.bind(QStringLiteral("n"), number).bind(QStringLiteral("d"), other).exec();
    };
    // This literal is an empty string but not a null one, unlike QString(). Qt treats the two as
    // equal in comparisons, so the check of billNumber() against QString() below accepts either.
    setNumber(QStringLiteral(""));
    {
        Grids g;
        BillDocument doc(dm(), 34, false, g.main, g.other);
        ASSERT_EQ(doc.setUp(), 1);
        EXPECT_TRUE(doc.formLayout().skippedColumns.isEmpty());
        ASSERT_TRUE(doc.startNew());
        EXPECT_EQ(doc.state().billStatus(), bsNew);
        EXPECT_EQ(doc.billNumber(), QString());
    }
    QString taken;
    // Two answers come back: the return value says the call went through, and the last argument
    // receives the verdict. It is "NO", not taken, although the bill changed above carries exactly
    // this number.
    ASSERT_TRUE(dm().GetVchNumber1(0, 34, QString(), taken));
    EXPECT_EQ(taken, u"NO"_qs);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT DJBH_Max FROM Xb_billstyle WHERE billstyle = 34")).toInt(), before)
        << "an empty number taken by no one does not move the counter on";
    setNumber(otherNumber);
    // The format is free text and is bound as a parameter; the options are integers and can be
    // written into the statement. LoadSysOptions comes last so that one reload takes up both
    // restored options.
    db::SqlQuery restore(*demo->db, QStringLiteral("UPDATE Xb_billstyle SET DJBH_FORT = :f WHERE billstyle = 34"));
    restore.bind(QStringLiteral("f"), format).exec();
    sql(QStringLiteral("UPDATE Xb_syscon SET Stats = %1 WHERE conid = 13").arg(option13));
    sql(QStringLiteral("UPDATE Xb_syscon SET Stats = %1 WHERE conid = 48").arg(option48));
    dm().LoadSysOptions();
}

TEST_P(BillTest, APostedSaleLoadsItsHeaderRowsAndState)
{
    // The second argument is the Draft state of the bill wanted: 2 for a posted bill, 1 for a
    // draft. A result above 0 is the bill's code.
    const int dcode = storedBill(11, 2);
    ASSERT_GT(dcode, 0);
    Grids g;
    BillDocument doc(dm(), 11, false, g.main, g.other);
    ASSERT_EQ(doc.setUp(), 1);
    // showBill answers 0 for success, while setUp just above answers 1, so the two checks cannot
    // be written alike.
    ASSERT_EQ(doc.showBill(dcode), 0);
    EXPECT_EQ(doc.state().billStatus(), bsPosted);
    EXPECT_EQ(doc.state().editMode(), emViewing);
    EXPECT_EQ(doc.headValue(hfNumber), sqlValue(QStringLiteral("SELECT Number FROM sd_lead WHERE dcode = :p1"), {dcode}).toString());
    EXPECT_EQ(doc.headValue(hfPartner), sqlValue(QStringLiteral("SELECT dcid FROM sd_lead WHERE dcode = :p1"), {dcode}).toString());
    EXPECT_FALSE(doc.headText(hfPartner).isEmpty());
    EXPECT_NE(doc.headText(hfPartner), doc.headValue(hfPartner)); // the name is shown, not the id
    // Only the rows with usedtype 1 are counted against the main grid.
    const int rows = sqlValue(QStringLiteral("SELECT COUNT(*) FROM dly WHERE dcode = :p1 AND usedtype = 1"), {dcode}).toInt();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(doc.mainRowCount(), rows);
    // The queries for a single row share the order by dj_jlid, so they all speak of the bill's
    // first row, which is grid row 1. GetCell takes the column kind first and the row second.
    const QString goods = sqlValue(QStringLiteral("SELECT scid FROM dly WHERE dcode = :p1 ORDER BY dj_jlid"), {dcode}).toString();
    EXPECT_EQ(g.main.GetCell(13, 1), goods);
    EXPECT_EQ(g.main.GetCell(2, 1), sqlValue(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :p1"), {goods}).toString());
    EXPECT_EQ(g.main.GetCell(1, 1), sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {goods}).toString());
    // A sale is stored with negative quantities and shown with positive ones.
    const double stored = sqlValue(QStringLiteral("SELECT qty FROM dly WHERE dcode = :p1 ORDER BY dj_jlid"), {dcode}).toLongLong() / 1e8;
    EXPECT_LT(stored, 0);
    EXPECT_DOUBLE_EQ(doc.columnValueText(false, 1, 27).toDouble(), -stored);
    EXPECT_EQ(g.main.GetCell(441, 1), u"-9999"_qs);
    // The grid row keeps the dj_jlid of the stored row it was loaded from.
    EXPECT_EQ(g.main.GetCell(177, 1),
              sqlValue(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1 ORDER BY dj_jlid"), {dcode}).toString());
    EXPECT_GT(doc.billTotal(), 0.0);
}

TEST_P(BillTest, ADraftLoadsAsDraftAndAGoneBillLeavesAnEmptyNewBill)
{
    const int draft = storedBill(11, 1);
    ASSERT_GT(draft, 0);
    Grids g;
    BillDocument doc(dm(), 11, false, g.main, g.other);
    ASSERT_EQ(doc.setUp(), 1);
    ASSERT_EQ(doc.showBill(draft), 0);
    EXPECT_EQ(doc.state().billStatus(), bsDraft);
    EXPECT_GT(doc.mainRowCount(), 0);

    // The document still shows the draft at this point. A missing bill must therefore clear the
    // rows and the header and reset the state, not just return an error code, or the draft's data
    // would remain under a new bill.
    EXPECT_EQ(doc.showBill(987654), kBillGone);
    EXPECT_EQ(doc.state().billStatus(), bsNew);
    EXPECT_EQ(doc.mainRowCount(), 0);
    EXPECT_TRUE(doc.headValue(hfNumber).isEmpty());
    EXPECT_EQ(GetBillStyleOfBill(dm(), draft, false), 11);
    // An unknown code gives type 0, not a negative error.
    EXPECT_EQ(GetBillStyleOfBill(dm(), 987654, false), 0);
}

TEST_P(BillTest, MovingBetweenThePostedBillsOfAType)
{
    QList<int> posted;
    db::SqlQuery q(*demo->db, QStringLiteral("SELECT dcode FROM sd_lead WHERE billstyle = 34 AND Draft = 2 ORDER BY dcode"));
    q.exec();
    while (q.next())
        posted.append(q.value(0).toInt());
    ASSERT_GE(posted.size(), 2);
    Grids g;
    BillDocument doc(dm(), 34, false, g.main, g.other);
    ASSERT_EQ(doc.setUp(), 1);
    // Starting from the second bill leaves goPrev exactly one step to take before it reaches the
    // start.
    ASSERT_EQ(doc.showBill(posted.at(1)), 0);
    EXPECT_EQ(doc.goPrev(), posted.first());
    EXPECT_EQ(doc.dcode(), posted.first());
    // The moves return the code of the bill they arrive at, so 0 means that no move took place.
    EXPECT_EQ(doc.goPrev(), 0); // none before the first: it stays
    EXPECT_EQ(doc.dcode(), posted.first());
    EXPECT_EQ(doc.goLast(), posted.last());
    EXPECT_EQ(doc.goFirst(), posted.first());
    EXPECT_EQ(doc.goNext(), posted.at(1));
    EXPECT_EQ(doc.state().billStatus(), bsPosted);
}

// The draft query's two calls: a copy into a draft of another type (the
// server answers the number of the message that reports it) and a draft
// handed on to its maker, kept or deleted.
TEST_P(BillTest, ADraftIsCopiedToAnotherTypeAndHandedOn)
{
    const int draft = storedBill(11, 1);
    ASSERT_GT(draft, 0);
    auto drafts = [&](int billstyle) {
        return sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = :p1 AND Draft = 1"), {billstyle}).toInt();
    };
    const int before = drafts(45);
    EXPECT_EQ(CopyBillToDraft(dm(), draft, 45, 11, QString()), 2214);
    EXPECT_EQ(drafts(45), before + 1);
    // The fourth argument names the type of the draft being copied. The draft is of type 11, so 34
    // is refused with a negative result, and the unchanged count shows that no copy was left
    // behind.
    EXPECT_LT(CopyBillToDraft(dm(), draft, 45, 34, QString()), 0) << "the source type must be the draft's";
    EXPECT_EQ(drafts(45), before + 1);

    // The copy is looked up as the highest code among the drafts of type 45, since CopyBillToDraft
    // returns a message number and not the new bill's code.
    const int copy = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead WHERE billstyle = 45 AND Draft = 1")).toInt();
    const QString maker = sqlValue(QStringLiteral("SELECT ZDR FROM sd_lead WHERE dcode = :p1"), {copy}).toString();
    // The last argument says whether the draft is deleted once it is handed on. With false it must
    // still be there afterwards.
    const int handed = SubmitDraft(dm(), copy, maker, false);
    EXPECT_GT(handed, 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {copy}).toInt(), 1) << "kept when not deleted";
    EXPECT_LT(SubmitDraft(dm(), storedBill(34, 2), maker, true), 0) << "a posted bill is not handed on";
}

TEST_P(BillTest, ALoadedBillPacksIntoThePacketTheServerReads)
{
    const int dcode = storedBill(34, 2);
    Grids g;
    BillDocument doc(dm(), 34, false, g.main, g.other);
    ASSERT_EQ(doc.setUp(), 1);
    ASSERT_EQ(doc.showBill(dcode), 0);
    TBillTitleData title;
    TBillDetailDatas details;
    doc.buildRecords(title, details);
    ASSERT_EQ(details.Count(), doc.mainRowCount());
    // The packet is built and decoded again, so both directions are checked against the same
    // records. The nullptr stands for the second set of detail rows, which this bill does not
    // pass.
    const QVariant packet = BuildBillPacket(pmSave, false, title, &details, nullptr, QVariantList{dcode, 34, QString(), QString()});
    const BillPacket back = decodeBillPacket(packet);
    EXPECT_EQ(back.head.number, doc.billNumber());
    // A save of this type goes out with state 3, although the posted bill it was loaded from is
    // stored with Draft 2.
    EXPECT_EQ(back.head.draft, 3);
    EXPECT_EQ(back.head.dcid, doc.headValue(hfPartner));
    ASSERT_EQ(back.rows.size(), details.Count());
    EXPECT_EQ(back.rows.first().scid, details.Items(0)->scid);
    EXPECT_EQ(back.rows.first().qty.toDouble(), details.Items(0)->Qty);
    // With no second set of details the packet's third element is null, and the element keeps its
    // place so the ones after it do not shift.
    EXPECT_TRUE(QVariantList(packet.toList()).at(2).isNull());
    // Drafts of orders and of other bills, posted orders, the opening bills.
    EXPECT_EQ(DraftStateFor(pmDraft, true, 150), 7);
    EXPECT_EQ(DraftStateFor(pmDraft, false, 34), 1);
    EXPECT_EQ(DraftStateFor(pmUpdate, true, 151), 2);
    EXPECT_EQ(DraftStateFor(pmSave, false, 170), 8);
    // Without rows nothing is sent.
    TBillDetailDatas none;
    int calls = 0;
    const ProcessBillCall call = [&](int, bool, const QVariant&, QVariant&) { return ++calls; };
    EXPECT_EQ(SaveBill(call, false, title, none, nullptr, QVariant(), nullptr), kNoDetailRows);
    EXPECT_EQ(CopyBill(call, dcode, false), 0);
    EXPECT_EQ(ProcessBillOwner(call, pmDelete, false, QVariant(), nullptr), 0);
    EXPECT_EQ(calls, 0);
}

// Each test above runs once per engine, so its SQL has to be valid on both SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, BillTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
