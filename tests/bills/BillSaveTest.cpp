// Saving, posting, drafts, changes, red reversal and deleting through the
// bill window against a real server on both engines: moving-average costs
// and stock of one goods item as the window's saves leave them, the notices
// open list windows get, every refusal shown once, and a save whose answer
// was lost with the connection posting the bill once.
#include "BillFixture.h"
#include "BillPickThrough.h"
#include "basedata/BaseDataFixture.h"

#include "session/AreaContext.h"
#include "session/ClientTables.h"
#include "common/format/NumberFormat.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "session/services/WindowNotices.h"
#include "modules/bills/BillCopy.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/BillProductionTemplate.h"
#include "modules/bills/BillRows.h"
#include "modules/bills/BillStorage.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/bills/TfrmGetBillByVchType.h"
#include "modules/bills/TfrmGetPtypeProdureList.h"
#include "modules/bills/TfrmVchAuditProcess.h"
#include "common/misc/BasicTypes.h"
#include "session/ClientDataSet.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "protocol/client/ServerConnection.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::pickThrough;
using ledra::test::TestEngine;

namespace {

// Bills entered through enterBill carry this warehouse and stock() sums only its rows, so the
// quantities and costs checked below come from the test's own postings and can be worked out by
// hand.
const QString kStore = QStringLiteral("0000000003"); // 残次品仓库: no demonstration bill goes there
// Partner of the purchases and purchase returns. It is a dataid of the same partner table ction as
// the customer below, so mixing the two up would still give a valid bill and only change whose
// balance moves.
const QString kSupplier = QStringLiteral("0000000007");
const QString kCustomer = QStringLiteral("0000000001");

// The notices every list window of the four names got, as "name:event".
struct ListWindows {
    // Subscribes under the lower-cased window name but records the name as spelled in the
    // constant, which is why the expected lists keep their capitals. The callbacks hold a pointer
    // to this object, so an instance has to stay where it was constructed while it is subscribed.
    ListWindows()
    {
        for (const char16_t* name :
             {forms::notice::kOrderQuery, forms::notice::kDraftQuery, forms::notice::kBillFinder, forms::notice::kAuditList}) {
            const QString n = QString::fromUtf16(name);
            subscriptions.push_back(forms::WindowNotices::subscribe(n.toLower(), [this, n](int event, int outcome) {
                // One entry is name, event and outcome, for example "frmQryDraftDly:3/1" for event
                // 3 with outcome 1. The entries are kept in the order of arrival, and the tests
                // compare that order too.
                told.append(QStringLiteral("%1:%2/%3").arg(n).arg(event).arg(outcome));
            }));
        }
    }
    // Hands over what was heard and leaves the list empty, so a check sees only the notices since
    // the previous take. A test that does not care about some notices still has to call it, or
    // they turn up in its next comparison.
    QStringList take() { return std::exchange(told, {}); }
    // Keeps the four subscriptions alive as long as the object; the notices reach the test only
    // while these are held.
    std::vector<forms::WindowNotices::Subscription> subscriptions;
    QStringList told;
};

// What a successful save of a bill tells, also when it only enters the audit flow or changes a
// posted bill. The comparison is by list equality, so an additional, missing or reordered notice
// fails the test.
const QStringList kPostNotices = {u"frmVchOrderQuery:1/1"_qs, u"frmQryDraftDly:3/1"_qs, u"frmQryDlyAnyCond:7/1"_qs,
                                  u"frmVchAuditProcess:8/1"_qs};
// Storing a draft tells the same first three windows as a post but not the audit list.
const QStringList kDraftNotices = {u"frmVchOrderQuery:1/1"_qs, u"frmQryDraftDly:3/1"_qs, u"frmQryDlyAnyCond:7/1"_qs};
// A red reversal uses other event numbers than a save: 2 for the bill finder and 5 for the draft
// query. The order query and the audit list are not told.
const QStringList kRedNotices = {u"frmQryDlyAnyCond:2/1"_qs, u"frmQryDraftDly:5/1"_qs};

// Fixture run once per engine for each test. It gives a test a goods item without movements,
// remembers the windows opened so that they are deleted at the end, and reads stock and costs from
// the database instead of from the window under test.
class BillSave : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // A skip raised in the base set-up returns only from that function, so it has to be asked
        // for here. Without the check the lines below would work on a server that was not set up.
        if (IsSkipped())
            return;
        // The saved bill stays on screen (option 21 off), as the scenario reads it.
        option21 = dm().SysOption(21);
        // The old value was read just before, because TearDown writes it back. With the option on,
        // a posted bill is replaced by an empty one and dcode() answers 0, which would break
        // purchase() and most checks after a save.
        dm().tables().setSysOption(21, false);
        goods = freshGoods();
        // An empty id means that no unused goods item was found. Stopping here gives one clear
        // failure instead of bills saved without goods.
        ASSERT_FALSE(goods.isEmpty());
    }
    // The order matters: first the hook goes, then the taken connection comes back, then the
    // option, and the windows are deleted last, when calls to the server work normally again.
    void TearDown() override
    {
        if (IsSkipped())
            return;
        // Hooks capture local variables of the test body by reference and a raw pointer to the
        // taken connection. The body has ended here, so the hook must be gone before anything
        // calls the server.
        dm().setCallHook(nullptr);
        // Still filled when a test ended early or, like the refusal and cost price tests, leaves
        // giving the connection back to this place. Tests that restored it themselves have moved
        // it out already.
        if (saved)
            dm().restoreConnection(std::move(saved));
        dm().tables().setSysOption(21, option21);
        // A window that closed and deleted itself has turned its pointer to null, and deleting
        // null does nothing, so tests may delete or close their windows freely.
        for (const QPointer<TfrmBillParent>& w : windows)
            delete w.data();
    }

    // A goods item no bill has moved yet (each test takes another one).
    QString freshGoods()
    {
        // Takes the lowest id that has no row in dly, cddraft or qsckgoods. The item is used up
        // only by a row written there: a test whose saves were all refused leaves it free for the
        // next one. Starting without history is what makes exact averages such as 6.00
        // predictable.
        return sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid <> '00000'"
                                       " AND dataid NOT IN (SELECT scid FROM dly) AND dataid NOT IN (SELECT scid FROM cddraft)"
                                       " AND dataid NOT IN (SELECT scid FROM qsckgoods)"))
            .toString();
    }

    // Opens an empty bill of the given type and registers it for deletion in TearDown. The types
    // used here include 34 for a purchase, 11 for a sale, 6 for a purchase return, 21 for a
    // transfer and 151 for a sales order.
    TfrmBillParent* newBill(int billstyle)
    {
        TfrmBillParent* w = NewBill(dm(), billstyle);
        windows.append(w);
        return w;
    }
    // Shows a stored bill in a window of its own. Callers check the result for null before using
    // it. Orders are not opened this way: the order test calls OpenBill itself with true as the
    // third argument.
    TfrmBillParent* open(int dcode)
    {
        TfrmBillParent* w = OpenBill(dm(), dcode, false, false);
        windows.append(w);
        return w;
    }

    // The header and one row as the user enters them (the row's cells
    // through the grid, the line's amounts given, not calculated).
    static void enterBill(TfrmBillParent& w, const QString& partner, const QString& goods, double qty, double price)
    {
        // The header goes straight into the document, not through the edits of the window. A test
        // that looks at the commands right afterwards has to call RefreshCommands first.
        BillDocument& doc = w.document();
        doc.setHeadValue(hfPartner, partner);
        doc.setHeadValue(hfWarehouse, kStore);
        setRow(w, 1, goods, qty, price);
    }
    // Overwrites the goods, quantity, price and amount cells of one row and leaves the other cells
    // alone. The return test depends on that: a row taken from a purchase keeps its link to the
    // purchase row after its quantity has been changed here.
    static void setRow(TfrmBillParent& w, int row, const QString& goods, double qty, double price)
    {
        BillDocument& doc = w.document();
        auto& grid = doc.mainGrid();
        // The amount is given with two decimals and is not left to the grid to calculate: 15 at 9
        // becomes "135.00", 4 at 0 becomes "0.00".
        const QString amount = QString::number(qty * price, 'f', 2);
        // Guards the assumption that layout column 6 is the goods column, which the return test
        // uses to find the goods cell. A failing ASSERT leaves only this helper; the calling test
        // goes on with an unfilled row and fails later as well.
        ASSERT_EQ(kindOfLayoutColumn(doc.layout().Columns[6]), doc.formLayout().main.key.idKind);
        grid.SetCell(doc.formLayout().main.key.idKind, row, goods);
        grid.SetCell(311, row, QString::number(qty));
        // The same unit price goes into all three price kinds, and further down the same amount
        // into all three amount kinds, so the bill carries no difference between them that could
        // shift the expected costs.
        for (int kind : {361, 363, 362})
            grid.SetCell(kind, row, QString::number(price, 'f', 2));
        grid.SetCell(187, row, QStringLiteral("1"));
        grid.SetCell(188, row, QStringLiteral("0"));
        for (int kind : {385, 396, 387})
            grid.SetCell(kind, row, amount);
        // Marks the document as changed. The save of an unchanged bill is refused without a
        // message, so a test that fills cells directly needs this step before it saves.
        doc.state().noteChange();
    }

    // Stock of the goods in the store: quantity and cost.
    std::pair<double, double> stock()
    {
        // Quantities are stored with 8 decimals and amounts with 4, so 2000000000 and 1200000 read
        // as 20.0 and 120.0. Without any stock row the sums are null, which converts to 0.0 and
        // 0.0. A single division gives the double nearest to the result, so comparing with
        // literals such as 8.5 and 42.5 is exact.
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT SUM(qty), SUM(total) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"));
        q.bind(QStringLiteral("p1"), goods);
        q.bind(QStringLiteral("p2"), kStore);
        q.exec();
        q.next();
        return {q.value(0).toDouble() / 1e8, q.value(1).toDouble() / 1e4};
    }
    // Cost the bill booked for the goods, summed over its rows, with the sign dropped because it
    // depends on the direction of the movement. 900000 at 4 decimals reads as 90.0 whichever way
    // the goods went.
    double rowCost(int dcode)
    {
        return std::abs(
                   sqlValue(QStringLiteral("SELECT SUM(cbtotal) FROM dly WHERE dcode = :p1 AND scid = :p2"), {dcode, goods}).toDouble())
            / 1e4;
    }
    // Counts bills, not rows. Draft rows are in cddraft and not in dly, so a stored draft does not
    // count until it is posted; that makes this the measure for "posted exactly once".
    int billsOfGoods() { return sqlValue(QStringLiteral("SELECT COUNT(DISTINCT dcode) FROM dly WHERE scid = :p1"), {goods}).toInt(); }

    // Posts a purchase of the goods; its code.
    int purchase(double qty, double price)
    {
        // Goes through the window like a user's purchase and leaves the window open. The
        // expectations do not stop the test, so a failed save still returns whatever code the
        // window has. It needs option 21 off, and no audit set-up for purchases, because the
        // posted state is expected at once.
        TfrmBillParent* w = newBill(34);
        enterBill(*w, kSupplier, goods, qty, price);
        EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        EXPECT_EQ(w->billStatus(), bsPosted);
        return w->dcode();
    }

    // The value found at the start, written back in TearDown.
    bool option21 = false;
    QString goods;
    QList<QPointer<TfrmBillParent>> windows;
    // Owns the real connection while a call hook stands in front of it. It is a member and not a
    // local so that TearDown can give it back when an ASSERT leaves the test early.
    client::TdmClient::SavedConnection saved;
};

} // namespace

TEST_P(BillSave, PurchasesSaleDraftRedChangeAndDeleteGoThroughTheWindowWithMovingAverageCosts)
{
    ListWindows lists;
    // 10 at 5.00 and then 10 at 7.00 make 50 + 70 = 120.00 for 20 pieces, so the average is 6.00.
    // The rest of the test calculates from it: 15 cost 90.00 and 12 cost 72.00.
    purchase(10, 5);
    EXPECT_EQ(lists.take(), kPostNotices);
    const int second = purchase(10, 7);
    EXPECT_EQ(lists.take(), kPostNotices);
    EXPECT_EQ(stock(), std::make_pair(20.0, 120.0));

    // A sale of 15, posted at once: 15 at the average 6.00.
    TfrmBillParent* sale = newBill(11);
    // The 9 is the selling price. It must not show up in the stock: 15 leave at 6.00, so 20 - 15 =
    // 5 pieces and 120 - 90 = 30.00 remain.
    enterBill(*sale, kCustomer, goods, 15, 9);
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    // Kept because the reversed sale is opened again by this code in a second window, which shows
    // that the state was stored and not only displayed.
    const int firstSale = sale->dcode();
    EXPECT_EQ(sale->billStatus(), bsPosted);
    EXPECT_EQ(sale->editMode(), emViewing);
    EXPECT_EQ(stock(), std::make_pair(5.0, 30.0));
    EXPECT_DOUBLE_EQ(rowCost(firstSale), 90.0);
    EXPECT_EQ(lists.take(), kPostNotices);

    // Red reversal: the stock as before the sale, the original reversed.
    messages.shown.clear();
    // Gives back the 15 pieces at the 90.00 they were booked out with, so 5 and 30.00 return to 20
    // and 120.00.
    ASSERT_TRUE(sale->RedReverse()) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(u"请您确认是否红冲所选中的单据。"));
    EXPECT_TRUE(messages.contains(u"红冲成功"));
    // Regression: the status line still said the save.
    EXPECT_TRUE(sale->sbStatus->currentMessage().contains(u"红冲成功")) << sale->sbStatus->currentMessage().toStdString();
    EXPECT_EQ(sale->billStatus(), bsReversed);
    EXPECT_EQ(sale->lblMark->text(), u"已冲红"_qs);
    EXPECT_EQ(stock(), std::make_pair(20.0, 120.0));
    EXPECT_EQ(lists.take(), kRedNotices);
    TfrmBillParent* reopened = open(firstSale);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->billStatus(), bsReversed);
    EXPECT_FALSE(reopened->RedReverse()); // refused: reversed already
    EXPECT_EQ(stock(), std::make_pair(20.0, 120.0));

    // The same sale kept as a draft first, then posted from the draft.
    TfrmBillParent* draft = newBill(11);
    enterBill(*draft, kCustomer, goods, 15, 9);
    ASSERT_TRUE(draft->StoreAsDraft()) << messages.all().toStdString();
    EXPECT_EQ(draft->billStatus(), bsDraft);
    const int draftCode = draft->dcode();
    // States of sd_lead.Draft met in these tests: 1 a stored draft, 2 a posted bill, 4 waiting for
    // audit, 5 audited on at least one level, 6 marked wrong by an auditor.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {draftCode}).toInt(), 1);
    EXPECT_EQ(stock(), std::make_pair(20.0, 120.0));
    EXPECT_EQ(lists.take(), kDraftNotices);
    ASSERT_TRUE(draft->BeginModify()) << messages.all().toStdString();
    // Opening a draft for change gives emChanged, while a posted bill gives emModifying. The saves
    // differ too: a draft is posted under a new code and its own row disappears, a posted bill
    // keeps its code.
    EXPECT_EQ(draft->editMode(), emChanged);
    ASSERT_TRUE(draft->SaveCurrentBill()) << messages.all().toStdString();
    const int secondSale = draft->dcode();
    EXPECT_NE(secondSale, draftCode);
    EXPECT_EQ(draft->billStatus(), bsPosted);
    EXPECT_EQ(stock(), std::make_pair(5.0, 30.0));
    EXPECT_DOUBLE_EQ(rowCost(secondSale), 90.0);
    // sqlValue gives an invalid value when the query finds no row, so this says that the draft's
    // header is gone, not that a field is empty.
    EXPECT_FALSE(sqlValue(QStringLiteral("SELECT dcode FROM sd_lead WHERE dcode = :p1"), {draftCode}).isValid()) << "the posted draft goes";
    EXPECT_EQ(lists.take(), kPostNotices);

    // The posted sale changed to 12: 72.00 at the average, 8 left at 48.00.
    ASSERT_TRUE(draft->BeginModify()) << messages.all().toStdString();
    EXPECT_EQ(draft->editMode(), emModifying);
    // The change first takes back the old row and then books the new one: 5 + 15 = 20 pieces at
    // 120.00, minus 12 at 6.00 = 72.00, leaves 8 at 48.00. Booking the new row on top of the old
    // one would need 12 from a stock of 5.
    setRow(*draft, 1, goods, 12, 9);
    ASSERT_TRUE(draft->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(draft->dcode(), secondSale) << "a change keeps the bill";
    EXPECT_EQ(draft->billStatus(), bsPosted);
    EXPECT_EQ(draft->document().mainGrid().GetCell(311, 1).toDouble(), 12.0) << "shown again as stored";
    EXPECT_DOUBLE_EQ(rowCost(secondSale), 72.0);
    EXPECT_EQ(stock(), std::make_pair(8.0, 48.0));
    EXPECT_EQ(lists.take(), kPostNotices);

    // Deleting the second purchase would take the stock below zero.
    TfrmBillParent* p2 = open(second);
    ASSERT_NE(p2, nullptr);
    messages.shown.clear();
    // The second purchase brought 10 pieces and only 8 are left, so removing it would end at -2.
    // The bill stays open, the stock stays as it was and no list window is told.
    EXPECT_FALSE(p2->DeleteCurrentBill());
    EXPECT_TRUE(messages.contains(u"库存数量不够，不能删除该单据。")) << messages.all().toStdString();
    EXPECT_EQ(messages.shown.size(), 2) << messages.all().toStdString(); // the question, then the refusal once
    EXPECT_EQ(p2->dcode(), second);
    EXPECT_EQ(stock(), std::make_pair(8.0, 48.0));
    EXPECT_TRUE(lists.take().isEmpty());
}

TEST_P(BillSave, ARefusedSaveLeavesTheWindowAsEnteredAndNothingOnTheServer)
{
    // The count over all headers is compared after the refusal, so a header left behind under any
    // type or state would be noticed.
    const int before = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead")).toInt();
    TfrmBillParent* sale = newBill(11);
    enterBill(*sale, kCustomer, goods, 3, 9); // nothing in stock
    messages.shown.clear();
    EXPECT_FALSE(sale->SaveCurrentBill());
    ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    EXPECT_EQ(messages.shown[0].kind, forms::TMsgKind::mkInformation);
    // GetParamFullName resolves an id by the kind of its first argument: 2 for goods here, and 3
    // for partners and 8 for warehouses in the refusal table below.
    EXPECT_TRUE(messages.last().contains(dm().GetParamFullName(2, goods))) << messages.last().toStdString();
    EXPECT_EQ(sale->billStatus(), bsNew);
    EXPECT_EQ(sale->editMode(), emChanged);
    // Code 0 means not stored. A refused save must not leave a code in the window, or the next
    // save would be taken for a change of an existing bill.
    EXPECT_EQ(sale->dcode(), 0);
    // The cell still holds the text as typed, "3", so the user can correct the entry and save
    // again.
    EXPECT_EQ(sale->document().mainGrid().GetCell(311, 1), u"3"_qs);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead")).toInt(), before);

    // Nothing changed: the save refuses without a message.
    TfrmBillParent* blank = newBill(34);
    messages.shown.clear();
    EXPECT_FALSE(blank->SaveCurrentBill());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
}

TEST_P(BillSave, ASaveWhoseAnswerWasLostPostsTheBillOnceAfterReconnecting)
{
    TfrmBillParent* w = newBill(34);
    enterBill(*w, kSupplier, goods, 4, 5);
    // The connection breaks after the server has posted, before its answer arrives.
    saved = dm().takeConnection();
    ServerConnection* line = saved.connection.get();
    dm().setCallHook([line](QStringView method, const QVariantList& args) {
        // The call is passed on before the exception is thrown: the server has really posted the
        // bill and only the answer is lost. Throwing first would be the other case, tested
        // separately below.
        CallResult r = line->call(method, args);
        if (method == u"ProcessBill")
            throw ConnectionError(QStringLiteral("connection lost"));
        return r;
    });
    messages.shown.clear();
    EXPECT_FALSE(w->SaveCurrentBill());
    ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    EXPECT_TRUE(messages.last().contains(u"连接已经断开")) << messages.last().toStdString();
    // From the window's view nothing was saved: it stays a new, changed bill, although the server
    // already holds one posting of the goods.
    EXPECT_EQ(w->billStatus(), bsNew);
    EXPECT_EQ(w->editMode(), emChanged);
    EXPECT_EQ(billsOfGoods(), 1);

    // Reconnected: the second posting of the same bill is refused.
    dm().setCallHook(nullptr);
    // The hook was removed first. It would otherwise go on breaking each ProcessBill call although
    // the connection is back.
    dm().restoreConnection(std::move(saved));
    messages.shown.clear();
    // The same window sends the same posting again. The server recognises it and refuses, so the
    // goods stay on one bill with 4 pieces at 5.00 = 20.00.
    EXPECT_FALSE(w->SaveCurrentBill());
    ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    EXPECT_TRUE(messages.last().contains(u"已经过账")) << messages.last().toStdString();
    EXPECT_EQ(billsOfGoods(), 1);
    EXPECT_EQ(stock(), std::make_pair(4.0, 20.0));

    // A new bill (the changed one dropped) is a new posting.
    messages.answers = {forms::mrNo};
    // The window still counts as changed, so it asks before it starts over; the prepared mrNo
    // drops the old entry. The next save is accepted although partner and goods are the same: a
    // repeat is told by the posting, not by the content of the bill.
    ASSERT_TRUE(w->StartNewBill()) << messages.all().toStdString();
    enterBill(*w, kSupplier, goods, 1, 5);
    EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(billsOfGoods(), 2);
}

TEST_P(BillSave, ASaveThatNeverReachedTheServerPostsOnceAfterReconnecting)
{
    TfrmBillParent* w = newBill(34);
    enterBill(*w, kSupplier, goods, 2, 5);
    saved = dm().takeConnection();
    ServerConnection* line = saved.connection.get();
    dm().setCallHook([line](QStringView method, const QVariantList& args) -> CallResult {
        // Throws before anything is sent, so the server knows nothing of this bill. To the user it
        // looks the same as a lost answer, yet the retry here has to succeed: a client that merely
        // blocked a second attempt would lose the bill.
        if (method == u"ProcessBill")
            throw ConnectionError(QStringLiteral("connection lost"));
        return line->call(method, args);
    });
    EXPECT_FALSE(w->SaveCurrentBill());
    EXPECT_EQ(billsOfGoods(), 0);
    dm().setCallHook(nullptr);
    dm().restoreConnection(std::move(saved));
    EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(billsOfGoods(), 1);
    EXPECT_EQ(w->billStatus(), bsPosted);
}

// Leaves the window's save out and calls SaveBill directly, so that the server's own protection
// against double posting is tested for both ways of naming a posting: by the draft's code and by a
// key.
TEST_P(BillSave, TheServerPostsADraftOnceHoweverOftenItIsSent)
{
    purchase(10, 5);
    TfrmBillParent* w = newBill(11);
    enterBill(*w, kCustomer, goods, 2, 9);
    ASSERT_TRUE(w->StoreAsDraft()) << messages.all().toStdString();
    const int draft = w->dcode();
    TBillTitleData title;
    // Title and rows are taken from the draft window once and sent unchanged several times, as a
    // client repeating a request would do.
    w->document().fillTitle(title);
    TBillDetailDatas rows;
    BuildDetailRows(w->document(), dm(), rows);
    // The first element is the code of the draft to post and the second the bill type. With a
    // draft code the server can tell a repeat because that draft has been posted already.
    const QVariant extra = QVariantList{draft, 11, QString(), QString()};
    const int posted = SaveBill(processBillOf(dm()), false, title, rows, nullptr, extra, nullptr);
    ASSERT_GT(posted, 0);
    EXPECT_EQ(SaveBill(processBillOf(dm()), false, title, rows, nullptr, extra, nullptr), -6061);
    // With draft code 0 there is no draft to recognise the posting by, so the key in szTemp2 does
    // it: the first use posts, the second is refused with -6061 like the repeated draft.
    title.szTemp2 = QStringLiteral("key-of-one-posting");
    const QVariant fresh = QVariantList{0, 11, QString(), QString()};
    EXPECT_GT(SaveBill(processBillOf(dm()), false, title, rows, nullptr, fresh, nullptr), 0);
    EXPECT_EQ(SaveBill(processBillOf(dm()), false, title, rows, nullptr, fresh, nullptr), -6061);
    // Four requests but two postings of 2 pieces: 10 - 2 - 2 = 6, at 5.00 each 30.00.
    EXPECT_EQ(stock(), std::make_pair(6.0, 30.0));
}

// Runs a table of result codes through one window. The server is replaced only for ProcessBill, so
// how a code becomes a message is tested without having to bring about each situation in the
// database.
TEST_P(BillSave, EveryRefusalOfTheSaveReachesTheUserOnceAsItsMessage)
{
    struct Case {
        int code;
        forms::TMsgKind kind;
        QString contains; // empty: the server's message of the number
    };
    const QString goodsName = dm().GetParamFullName(2, goods);
    const QString partnerName = dm().GetParamFullName(3, kSupplier);
    const QString storeName = dm().GetParamFullName(8, kStore);
    // The middle column is the kind of box: shortages of goods and the bill locked by another user
    // are information, the others errors. The last two entries expect the bare number in the text,
    // so that the user can at least report it.
    const QList<Case> cases = {
        {-2251, forms::TMsgKind::mkInformation, goodsName},
        {-6028, forms::TMsgKind::mkInformation, goodsName},
        {-8080, forms::TMsgKind::mkInformation, goodsName},
        {-6013, forms::TMsgKind::mkError, partnerName},
        {-6015, forms::TMsgKind::mkError, storeName},
        {-8146, forms::TMsgKind::mkError, goodsName},
        {-8114, forms::TMsgKind::mkError, {}},
        {-9777, forms::TMsgKind::mkInformation, u"当前单据正在被其它用户修改，不能过账。"_qs},
        {-1001, forms::TMsgKind::mkError, u"单据保存时发生错误。"_qs},
        {-6053, forms::TMsgKind::mkError, u"(-6053)"_qs},
        {-4321, forms::TMsgKind::mkError, u"(-4321)"_qs},
    };
    TfrmBillParent* w = newBill(34);
    enterBill(*w, kSupplier, goods, 1, 5);
    saved = dm().takeConnection();
    ServerConnection* line = saved.connection.get();
    int answer = 0;
    // Other calls go on to the real server, as the window may need it for names and messages. The
    // captures are by reference: the loop changes the answer without installing a new hook, and
    // TearDown removes the hook before these locals could be used again.
    dm().setCallHook([&](QStringView method, const QVariantList& args) -> CallResult {
        if (method != u"ProcessBill")
            return line->call(method, args);
        CallResult r;
        r.result = answer;
        r.args = args;
        QVariantList out;
        // Imitates the output parameters of the server procedure: goods, partner, a third left
        // empty, and the warehouse. All are filled for each code, so a message naming the wrong
        // one, for example the goods where the partner is at fault, is noticed.
        for (auto [name, id] : {std::pair{"@szscido", goods}, {"@szdcido", kSupplier}, {"@szacido", QString()}, {"@szccido", kStore}})
            out.append(QVariant(QVariantList{QString::fromLatin1(name), id, 1, 2}));
        // Only the fourth argument is replaced. The others are returned as they were sent.
        r.args[3] = QVariant(out);
        return r;
    });
    for (const Case& c : cases) {
        answer = c.code;
        messages.shown.clear();
        EXPECT_FALSE(w->SaveCurrentBill()) << c.code;
        ASSERT_EQ(messages.shown.size(), 1) << c.code << " " << messages.all().toStdString();
        EXPECT_EQ(messages.shown[0].kind, c.kind) << c.code;
        // Where the table gives no text, the server's message with the positive number is
        // expected; for -8114 that is message 8114, of which the first four characters have to
        // appear.
        const QString expected = c.contains.isEmpty() ? dm().GetServerMessage(-c.code).left(4) : c.contains;
        EXPECT_TRUE(messages.last().contains(expected)) << c.code << " " << messages.last().toStdString();
        // Checked after each code because the same window serves the next case: a refusal that
        // changed its state would distort the cases that follow.
        EXPECT_EQ(w->billStatus(), bsNew) << c.code;
        EXPECT_EQ(w->editMode(), emChanged) << c.code;
    }
}

// The window asks for a cost price when the server answers -6004. The first save refuses the price
// typed and must not be sent again; the second accepts it, puts it into the rows and is sent
// exactly once more.
TEST_P(BillSave, AZeroCostPriceAskedOnceGoesIntoTheRowsAndTheSaveRunsAgain)
{
    TfrmBillParent* w = newBill(34);
    enterBill(*w, kSupplier, goods, 4, 0);
    saved = dm().takeConnection();
    ServerConnection* line = saved.connection.get();
    QList<QVariant> packets;
    dm().setCallHook([&](QStringView method, const QVariantList& args) -> CallResult {
        // The empty list serves as a switch: the first ProcessBill after a clear gets -6004 with
        // the goods named, the later ones reach the real server. Clearing the list further down
        // therefore also arms the refusal for the second attempt.
        if (method == u"ProcessBill" && packets.isEmpty()) {
            packets.append(args.value(2));
            CallResult r;
            r.result = -6004;
            r.args = args;
            r.args[3] = QVariant(QVariantList{QVariant(QVariantList{u"@szscido"_qs, goods, 1, 2})});
            return r;
        }
        if (method == u"ProcessBill")
            packets.append(args.value(2));
        return line->call(method, args);
    });
    QStringList asked;
    // Replaces the input box, which would otherwise wait for a user, and notes how often it was
    // asked. A price of 0 is not accepted, so the save ends after the message with one packet
    // sent.
    w->actions().askText = [&](const QString& caption, const QString& prompt) -> std::optional<QString> {
        asked.append(caption + u'|' + prompt);
        return u"0"_qs;
    };
    messages.shown.clear();
    EXPECT_FALSE(w->SaveCurrentBill());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(messages.contains(u"请录入正确的成本价。"));
    EXPECT_EQ(packets.size(), 1);

    packets.clear();
    asked.clear();
    w->actions().askText = [&](const QString& caption, const QString& prompt) -> std::optional<QString> {
        asked.append(caption + u'|' + prompt);
        return u"6.5"_qs;
    };
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(dm().GetParamFullName(2, goods))) << asked[0].toStdString();
    // The first packet was answered with -6004, the second carried the price and was posted: 4
    // pieces at 6.50 = 26.00.
    EXPECT_EQ(packets.size(), 2) << "asked once, saved again once";
    EXPECT_EQ(w->billStatus(), bsPosted);
    EXPECT_EQ(stock(), std::make_pair(4.0, 26.0));
}

TEST_P(BillSave, APurchaseCopiedIntoAReturnBringsWhatIsLeftOfItsRowsOnce)
{
    const int bought = purchase(10, 5);
    // The id of the purchase's only row. Copied rows have to carry it so that the server can work
    // out what is left of exactly this row.
    const int row = sqlValue(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1"), {bought}).toInt();
    TfrmBillParent* ret = newBill(6);
    // Loads into the document, not through the picker window; 34 is the type of the source bill
    // and bought its code.
    ASSERT_TRUE(LoadRowsFromBill(dm(), ret->document(), 34, bought)) << messages.all().toStdString();
    auto& grid = ret->document().mainGrid();
    const int goodsKind = kindOfLayoutColumn(ret->document().layout().Columns[6]);
    EXPECT_EQ(grid.GetDataCell(goodsKind, 1), goods);
    EXPECT_DOUBLE_EQ(grid.GetDataCell(311, 1).toDouble(), 10.0);
    // Kinds 172 and 173 are the link back to the source: the bill's code and the row's id. What
    // has already been returned can be subtracted only while both are kept.
    EXPECT_EQ(grid.GetDataCell(172, 1), QString::number(bought));
    EXPECT_EQ(grid.GetDataCell(173, 1), QString::number(row));
    EXPECT_EQ(ret->document().headValue(hfPartner), kSupplier);
    EXPECT_EQ(ret->document().headValue(hfRelationNo),
              sqlValue(QStringLiteral("SELECT Number FROM sd_lead WHERE dcode = :p1"), {bought}).toString());
    EXPECT_EQ(ret->editMode(), emChanged);
    // Again: nothing more.
    ASSERT_TRUE(LoadRowsFromBill(dm(), ret->document(), 34, bought));
    EXPECT_TRUE(grid.GetDataCell(goodsKind, 2).isEmpty());

    // Four go back; the next return from the same purchase brings the six left.
    setRow(*ret, 1, goods, 4, 5);
    ASSERT_TRUE(ret->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(stock(), std::make_pair(6.0, 30.0));
    TfrmBillParent* again = newBill(6);
    ASSERT_TRUE(LoadRowsFromBill(dm(), again->document(), 34, bought));
    EXPECT_DOUBLE_EQ(again->document().mainGrid().GetDataCell(311, 1).toDouble(), 6.0);
    // One piece more than is left. The refusal names the goods, and the stock stays at 6.
    setRow(*again, 1, goods, 7, 5);
    messages.shown.clear();
    EXPECT_FALSE(again->SaveCurrentBill());
    ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    EXPECT_TRUE(messages.last().contains(dm().GetParamFullName(2, goods))) << messages.last().toStdString();
    EXPECT_EQ(stock(), std::make_pair(6.0, 30.0));
}

// Two windows change the same posted sale. Both may begin; the conflict is found when saving, and
// the first one to save wins.
TEST_P(BillSave, AChangeSavedElsewhereMeanwhileRefusesTheSecondChange)
{
    purchase(10, 5);
    TfrmBillParent* sale = newBill(11);
    enterBill(*sale, kCustomer, goods, 3, 9);
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    TfrmBillParent* other = open(sale->dcode());
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(sale->BeginModify());
    ASSERT_TRUE(other->BeginModify());
    setRow(*other, 1, goods, 2, 9);
    // The sale of 3 becomes one of 2, so the stock goes from 7 to 8 pieces at 40.00. The other
    // window still works on the state before this save.
    ASSERT_TRUE(other->SaveCurrentBill()) << messages.all().toStdString();
    setRow(*sale, 1, goods, 4, 9);
    messages.shown.clear();
    EXPECT_FALSE(sale->SaveCurrentBill());
    ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), u"您打开了其他窗口或者其他用户正在修改这张单据，不能保存。\r请点击[取消]或重新打开本张单据进行修改。"_qs);
    // The refused window keeps its entry of 4 and stays open for the user to cancel or reopen; the
    // server keeps the 2 saved elsewhere.
    EXPECT_EQ(sale->editMode(), emChanged);
    EXPECT_EQ(stock(), std::make_pair(8.0, 40.0));
}

TEST_P(BillSave, LeavingAChangedBillAsksOnceAndKeepsItWhenTheSaveFails)
{
    // One way of leaving: type of the bill, the button answered, whether the window goes, and
    // whether the question offers to store a draft.
    struct Case {
        int billstyle;
        int answer;
        bool closes;
        bool draftOffered;
    };
    // The mrSave case relies on the goods having no stock. None of the cases before it posts
    // anything, they only store one draft, so its position in the list does not matter.
    const QList<Case> cases = {
        {34, forms::mrCancel, false, true},     {34, forms::mrNo, true, true},
        {34, forms::mrSaveToDraft, true, true}, {21, forms::mrNo, true, false}, // transfers have no drafts
        {11, forms::mrSave, false, true},                                       // nothing in stock: the save fails and the window stays
    };
    for (const Case& c : cases) {
        // Closing may delete the window, so it is held by a pointer that turns to null; each use
        // after close() has to check it.
        QPointer<TfrmBillParent> w = newBill(c.billstyle);
        enterBill(*w, c.billstyle == 34 ? kSupplier : kCustomer, goods, 3, 5);
        if (c.billstyle == 21)
            w->document().setHeadValue(hfWarehouse2, QStringLiteral("0000000002"));
        // Counted for each case anew, because the mrSaveToDraft case adds a draft that the later
        // cases would otherwise count as theirs.
        const int drafts = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 1")).toInt();
        messages.shown.clear();
        messages.answers = {c.answer};
        w->close();
        ASSERT_GE(messages.shown.size(), 1) << c.billstyle;
        // The first message is the question itself. More may follow, as the refusal of the failed
        // save does, which is why the number of messages is only required to be at least one.
        EXPECT_EQ(messages.shown[0].buttons.testFlag(forms::TMsgButton::mbtSaveToDraft), c.draftOffered) << c.billstyle;
        // Closed is either deleted or merely hidden; the test accepts both and leaves it to the
        // window which one it is.
        EXPECT_EQ(w.isNull() || !w->isVisible(), c.closes) << c.billstyle << " " << messages.all().toStdString();
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 1")).toInt(),
                  drafts + (c.answer == forms::mrSaveToDraft ? 1 : 0))
            << c.billstyle;
        if (w && w->isVisible()) {
            EXPECT_EQ(w->editMode(), emChanged) << c.billstyle;
            // A window that stayed open still holds a changed bill. It is removed here so that it
            // does not ask again later; the fixture's pointer to it becomes null.
            delete w.data();
        }
    }
    // A bill opened to post without editing closes without asking.
    TfrmBillParent* w = newBill(34);
    enterBill(*w, kSupplier, goods, 3, 5);
    // Puts the window into the mode in which the draft query posts a bill. Although the bill was
    // changed, such a window must not stop at a question, or the automatic post would hang on it.
    w->actions().PostMode = u'D';
    messages.shown.clear();
    w->close();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
}

TEST_P(BillSave, StoringAsDraftIsRefusedWhereABillCannotBeADraft)
{
    purchase(10, 5);
    TfrmBillParent* transfer = newBill(21);
    // A transfer has no partner but needs a second warehouse, set on the next line. Its 2 pieces
    // are covered by the 10 purchased, so it can be posted before the draft is tried.
    enterBill(*transfer, QString(), goods, 2, 5);
    transfer->document().setHeadValue(hfWarehouse2, QStringLiteral("0000000002"));
    ASSERT_TRUE(transfer->SaveCurrentBill()) << messages.all().toStdString();
    messages.shown.clear();
    EXPECT_FALSE(transfer->StoreAsDraft());
    EXPECT_EQ(messages.last(), u"当前单据为过账单据，且不能保存为草稿，因此不能执行[存为草稿]操作。"_qs);

    TfrmBillParent* sale = newBill(11);
    enterBill(*sale, kCustomer, goods, 1, 9);
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    const int posted = sale->dcode();
    ASSERT_TRUE(sale->RedReverse());
    messages.shown.clear();
    EXPECT_FALSE(sale->StoreAsDraft());
    EXPECT_EQ(messages.last(), u"当前单据为红冲单据，不能执行[存为草稿]操作。"_qs);
    // The reversal wrote a second bill, found by pointing back to the original in Sourcedcode with
    // Red_Z = 'T'. Original and counter-bill have different states, bsReversed and bsRedWord, and
    // each gets its own refusal.
    const int redWord = sqlValue(QStringLiteral("SELECT dcode FROM sd_lead WHERE Sourcedcode = :p1 AND Red_Z = 'T'"), {posted}).toInt();
    TfrmBillParent* red = open(redWord);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->billStatus(), bsRedWord);
    messages.shown.clear();
    EXPECT_FALSE(red->StoreAsDraft());
    EXPECT_EQ(messages.last(), u"当前单据为红字单据，不能执行[存为草稿]操作。"_qs);

    // A posted sale kept as draft is a new bill with the posted one untouched.
    TfrmBillParent* again = newBill(11);
    enterBill(*again, kCustomer, goods, 1, 9);
    ASSERT_TRUE(again->SaveCurrentBill());
    const int kept = again->dcode();
    // The window moves on to a copy: afterwards it shows the draft under a new code, while the
    // posted sale keeps its code and its state 2.
    ASSERT_TRUE(again->StoreAsDraft()) << messages.all().toStdString();
    EXPECT_NE(again->dcode(), kept);
    EXPECT_EQ(again->billStatus(), bsDraft);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {kept}).toInt(), 2);
}

TEST_P(BillSave, WithOption21APostLeavesAnEmptyNewBillAndADeletedDraftIsTold)
{
    ListWindows lists;
    dm().tables().setSysOption(21, true);
    TfrmBillParent* w = newBill(34);
    enterBill(*w, kSupplier, goods, 2, 5);
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    // The window is the same but its bill is a fresh one: code 0, state new, and the first row
    // empty. The posted purchase has to be found through its goods.
    EXPECT_EQ(w->dcode(), 0);
    EXPECT_EQ(w->billStatus(), bsNew);
    EXPECT_EQ(w->editMode(), emNew);
    EXPECT_TRUE(w->document().mainGrid().GetDataCell(311, 1).isEmpty());
    lists.take();
    // Off again so that the draft stored next stays in the window, where it can be deleted.
    dm().tables().setSysOption(21, false);

    enterBill(*w, kSupplier, goods, 1, 5);
    ASSERT_TRUE(w->StoreAsDraft());
    lists.take();
    messages.shown.clear();
    ASSERT_TRUE(w->DeleteCurrentBill()) << messages.all().toStdString();
    // Deleting a draft has event numbers of its own, 4 for the draft query and 6 for the bill
    // finder. The purchase of 2 at 5.00 posted before remains, as the draft moved no stock.
    EXPECT_EQ(lists.take(), (QStringList{u"frmQryDraftDly:4/1"_qs, u"frmQryDlyAnyCond:6/1"_qs}));
    EXPECT_EQ(stock(), std::make_pair(2.0, 10.0));
}

// Regression: a save, a draft and a post said nothing, the window did not
// show what its bill was, and after 红冲 the buttons moved up (修改 went) so
// that the next click at 红冲's place hit 转单.
TEST_P(BillSave, SavesAreConfirmedTheStateIsShownAndTheButtonsKeepTheirPlaces)
{
    purchase(10, 5);
    TfrmBillParent* w = newBill(11);
    enterBill(*w, kCustomer, goods, 2, 9);
    ASSERT_TRUE(w->StoreAsDraft()) << messages.all().toStdString();
    // The text is built from the type's name and the number the bill has in the window, so it also
    // shows that the number is still there after the save.
    EXPECT_EQ(w->sbStatus->currentMessage(), u"［销售单］【"_qs + w->document().billNumber() + u"】已存为草稿。"_qs);
    EXPECT_EQ(w->lblBillState->text(), u"草稿");

    TfrmBillParent* sale = newBill(11);
    enterBill(*sale, kCustomer, goods, 2, 9);
    EXPECT_TRUE(sale->lblBillState->text().isEmpty()) << "a new bill is nothing yet";
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(sale->sbStatus->currentMessage(), u"［销售单］【"_qs + sale->document().billNumber() + u"】保存成功。"_qs);
    EXPECT_EQ(sale->lblBillState->text(), u"过账单据");
    // The recorded messages were not cleared in this test, so the purchase, the draft and the sale
    // together have shown no box up to here.
    EXPECT_TRUE(messages.shown.isEmpty()) << "option 67 off: no box " << messages.all().toStdString();

    // Records one rectangle for each action with a button and an empty one where the button is
    // hidden. The positions in the list stay aligned, so a hidden, shown or moved button makes the
    // two lists differ.
    auto places = [&] {
        // Layout changes are carried out by posted events. Without sending them first, the old
        // geometry would be read and a shift of the buttons would be missed.
        QApplication::sendPostedEvents();
        QList<QRect> shown;
        for (QAction* a : sale->ToolBar->actions())
            if (QWidget* button = sale->ToolBar->widgetForAction(a))
                shown.append(button->isVisible() ? button->geometry() : QRect());
        return shown;
    };
    const QList<QRect> before = places();
    const QRect redPlace = sale->ToolBar->widgetForAction(sale->acRed)->geometry();
    ASSERT_TRUE(sale->RedReverse()) << messages.all().toStdString();
    EXPECT_EQ(places(), before);
    // Asks the tool bar which button lies under the middle of the old place, which is what a
    // second click at the same spot would hit.
    EXPECT_EQ(sale->ToolBar->childAt(redPlace.center()), sale->ToolBar->widgetForAction(sale->acRed)) << "not 转单";
    EXPECT_FALSE(sale->acModify->isEnabled());
    EXPECT_EQ(sale->lblMark->text(), u"已冲红");
    EXPECT_EQ(sale->lblBillState->text(), u"过账单据");

    // With option 67 the box tells it instead.
    const bool option67 = dm().SysOption(67);
    dm().tables().setSysOption(67, true);
    // Set up right after the option is changed, so that an ASSERT leaving the test early still
    // restores it for the tests that follow.
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(67, option67); });
    TfrmBillParent* boxed = newBill(11);
    enterBill(*boxed, kCustomer, goods, 1, 9);
    messages.shown.clear();
    ASSERT_TRUE(boxed->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(u"［销售单］【"_qs + boxed->document().billNumber() + u"】保存成功。"_qs))
        << messages.all().toStdString();
}

TEST_P(BillSave, TheWindowsCommandsFollowTheBillAndPostBillPostsADraftAndCloses)
{
    purchase(10, 5);
    TfrmBillParent* w = newBill(11);
    EXPECT_FALSE(w->acSave->isEnabled()) << "nothing to save yet";
    enterBill(*w, kCustomer, goods, 2, 9);
    // The entries went straight into the document, so the state of the buttons is brought up to
    // date by hand before it is checked.
    w->RefreshCommands();
    EXPECT_TRUE(w->acSave->isEnabled());
    EXPECT_FALSE(w->acDelete->isVisible());
    // Saves through the command, not by calling the method. A disabled QAction ignores trigger(),
    // so this also confirms that the command was really enabled.
    w->acSave->trigger();
    ASSERT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
    EXPECT_FALSE(w->acSave->isEnabled());
    EXPECT_TRUE(w->acModify->isVisible() && w->acModify->isEnabled());
    EXPECT_TRUE(w->acRed->isVisible() && w->acRed->isEnabled());
    w->acModify->trigger();
    EXPECT_EQ(w->editMode(), emModifying);
    EXPECT_TRUE(w->acSave->isEnabled());
    // While a posted bill is being changed it cannot be reversed; the command returns only when
    // the bill is viewed again.
    EXPECT_FALSE(w->acRed->isEnabled());

    // The draft query's post: the draft is posted and its window closes.
    TfrmBillParent* d = newBill(11);
    enterBill(*d, kCustomer, goods, 3, 9);
    ASSERT_TRUE(d->StoreAsDraft());
    const int draft = d->dcode();
    // The draft's own window goes first, so PostBill has to open the draft from the server by its
    // code as the draft query does. The null pointer left behind is then removed from the list.
    delete d;
    windows.removeAll(nullptr);
    const int before = billsOfGoods();
    // The first argument after the client is the post mode: 'D' for the draft query, 'A' in the
    // audit tests. The sale of 2 stands although its change was begun and not saved, so 10 - 2 - 3
    // = 5 pieces at 25.00 remain.
    EXPECT_TRUE(PostBill(dm(), u'D', 11, draft)) << messages.all().toStdString();
    EXPECT_EQ(billsOfGoods(), before + 1);
    EXPECT_EQ(stock(), std::make_pair(5.0, 25.0));
    EXPECT_FALSE(sqlValue(QStringLiteral("SELECT dcode FROM sd_lead WHERE dcode = :p1"), {draft}).isValid());
    int posting = 0;
    // PostBill returns no window, so the top-level windows are searched for a visible one still in
    // post mode 'D'.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* b = qobject_cast<TfrmBillParent*>(top);
        if (b && b->isVisible() && b->actions().PostMode == u'D')
            ++posting;
    }
    EXPECT_EQ(posting, 0) << "the posting window closed";
}

namespace {

// An audit set-up of the sales bill for the length of a test: one level of
// the logged-in operator that audits from the given amount.
struct SalesAuditSetUp {
    // Switches the audit on for type 11 and adds one level with one auditor. The amount is stored
    // with 4 decimals: from = 10 becomes 100000, and a sale of 2 at 9 = 18.00 reaches it.
    SalesAuditSetUp(db::Connection& c, const QString& auditor, double from)
        : db(c)
    {
        db.execute(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = 1 WHERE billstyle = 11"));
        db.execute(
            QStringLiteral(
                "INSERT INTO J_djaudlel (Billstyle, AuditlelID, AuditLeveal, AuditlelName, AuditlelTotal) VALUES (11, 1, 1, '主管', %1)")
                .arg(qint64(from * 10000)));
        db.execute(QStringLiteral("INSERT INTO J_djaudaesor (Billstyle, AuditlelID, AESORID) VALUES (11, 1, '%1')").arg(auditor));
    }
    // Empties both level tables completely, so two set-ups of this kind must not be alive at the
    // same time.
    ~SalesAuditSetUp()
    {
        db.execute(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = 0 WHERE billstyle = 11"));
        db.execute(QStringLiteral("DELETE FROM J_djaudaesor"));
        db.execute(QStringLiteral("DELETE FROM J_djaudlel"));
    }
    db::Connection& db;
};

// A client option for the length of a test.
struct OptionFor {
    // Reads the old value into was before the body sets the new one. Several of these objects in
    // one test are undone in reverse order of their declaration, so nested settings of the same
    // option come back correctly.
    OptionFor(client::TdmClient& dm, int number, bool on)
        : dm(dm)
        , number(number)
        , was(dm.SysOption(number))
    {
        dm.tables().setSysOption(number, on);
    }
    ~OptionFor() { dm.tables().setSysOption(number, was); }
    client::TdmClient& dm;
    int number;
    bool was;
};

const QString kEntersFlow = QStringLiteral("该类型单据使用了业务流程控制,系统生成审核明细,完成审核后才能过账！");

} // namespace

TEST_P(BillSave, ASaleOfATypeUnderAuditWaitsForItsAuditAndIsPostedOnlyByTheAuditPass)
{
    // Posted before the audit set-up exists, so it cannot be held back by it and the 10 pieces at
    // 50.00 are there from the start.
    purchase(10, 5);
    SalesAuditSetUp audit(*demo->db, dm().login().LoginOperatorId, 10);
    OptionFor told(dm(), 67, true);
    ListWindows lists;
    TfrmBillParent* sale = newBill(11);
    enterBill(*sale, kCustomer, goods, 2, 9);
    messages.shown.clear();
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    const int dcode = sale->dcode();
    EXPECT_EQ(sale->billStatus(), bsInAudit);
    EXPECT_TRUE(messages.contains(kEntersFlow)) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(
        QStringLiteral("［销售单］-【%1】已存为审核明细，请到审核业务查询中进行查询或者审核。").arg(sale->document().billNumber())))
        << messages.all().toStdString();
    EXPECT_FALSE(messages.contains(u"保存成功")) << "not posted";
    // The header is kept in sd_lead as a draft in state 4, with one open row in J_dj_waitaud for
    // the single level. The goods wait in cddraft, which is why the stock does not move.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(), 4);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM J_dj_waitaud WHERE dCODE = :p1 AND AUDITSTATUS = 0"), {dcode}).toInt(), 1);
    EXPECT_EQ(stock(), std::make_pair(10.0, 50.0)) << "nothing moves before the audit";
    EXPECT_EQ(lists.take(), kPostNotices);

    // Waiting for audit and not marked wrong: a change is refused, once.
    TfrmBillParent* again = open(dcode);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->billStatus(), bsInAudit);
    // Beginning a change is allowed here; the refusal comes with the save. The stored row keeps
    // its 200000000, which is 2 pieces at 8 decimals, while the window keeps the 3 typed.
    ASSERT_TRUE(again->BeginModify()) << messages.all().toStdString();
    setRow(*again, 1, goods, 3, 9);
    messages.shown.clear();
    EXPECT_FALSE(again->SaveCurrentBill());
    EXPECT_EQ(messages.all(), u"该单据已经进入业务流程控制审核流程，且没有标错，不能修改！"_qs);
    EXPECT_EQ(again->editMode(), emChanged) << "the window keeps what was entered";
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT qty FROM cddraft WHERE dcode = :p1 AND scid = :p2"), {dcode, goods}).toLongLong(), 200000000);

    // Marked wrong: its maker changes it and it waits for a new audit round.
    sql(QStringLiteral("UPDATE sd_lead SET Draft = 6 WHERE dcode = %1").arg(dcode));
    sql(QStringLiteral("UPDATE J_dj_waitaud SET AUDITSTATUS = 2 WHERE dCODE = %1").arg(dcode));
    TfrmBillParent* wrong = open(dcode);
    ASSERT_NE(wrong, nullptr);
    ASSERT_TRUE(wrong->BeginModify()) << messages.all().toStdString();
    setRow(*wrong, 1, goods, 3, 9);
    messages.shown.clear();
    ASSERT_TRUE(wrong->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(wrong->dcode(), dcode) << "the same bill";
    EXPECT_EQ(wrong->billStatus(), bsInAudit);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(), 4);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT qty FROM cddraft WHERE dcode = :p1 AND scid = :p2"), {dcode, goods}).toLongLong(), 300000000);
    // One waiting row again, not two: the new round takes the place of the one marked wrong
    // instead of adding to it.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM J_dj_waitaud WHERE dCODE = :p1 AND AUDITSTATUS = 0"), {dcode}).toInt(), 1);
    EXPECT_EQ(stock(), std::make_pair(10.0, 50.0));

    // Before its level has audited it the server holds the posting back,
    // whoever asks.
    messages.shown.clear();
    // A post in mode 'A' comes from the audit list, yet the server looks at the audit itself and
    // does not rely on the caller having checked it.
    EXPECT_FALSE(PostBill(dm(), u'A', 11, dcode));
    EXPECT_TRUE(messages.contains(u"单据尚未完成审核，不能过账")) << messages.all().toStdString();
    EXPECT_EQ(stock(), std::make_pair(10.0, 50.0));

    // The level audits it ("audited, to be posted now") and the audit list
    // posts it (the flow check answers "in the flow" then).
    sql(QStringLiteral("UPDATE J_dj_waitaud SET AUDITSTATUS = 1 WHERE dCODE = %1").arg(dcode));
    sql(QStringLiteral("UPDATE sd_lead SET Draft = 5 WHERE dcode = %1").arg(dcode));
    messages.shown.clear();
    EXPECT_TRUE(PostBill(dm(), u'A', 11, dcode)) << messages.all().toStdString();
    EXPECT_FALSE(messages.contains(u"业务流程控制")) << messages.all().toStdString();
    EXPECT_EQ(stock(), std::make_pair(7.0, 35.0));
    // The waiting header stays and names the posted bill in PostedTo, so costs have to be read
    // under that second code: 3 pieces at 5.00 = 15.00.
    const int posted = sqlValue(QStringLiteral("SELECT PostedTo FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt();
    EXPECT_GT(posted, 0);
    EXPECT_DOUBLE_EQ(rowCost(posted), 15.0);
    messages.shown.clear();
    EXPECT_FALSE(PostBill(dm(), u'A', 11, dcode)) << "posted once";
    EXPECT_EQ(stock(), std::make_pair(7.0, 35.0));
}

TEST_P(BillSave, ASaleBelowTheAuditAmountIsPostedWithItsNoticeAndWithoutSetUpNothingIsSaid)
{
    purchase(10, 5);
    {
        // The level begins at 100.00 and the sale is worth 18.00, so it is posted directly, with a
        // notice. The block ends the set-up, and the second sale runs with the audit switched off
        // for the type.
        SalesAuditSetUp audit(*demo->db, dm().login().LoginOperatorId, 100);
        TfrmBillParent* sale = newBill(11);
        enterBill(*sale, kCustomer, goods, 2, 9);
        messages.shown.clear();
        ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
        EXPECT_EQ(sale->billStatus(), bsPosted);
        EXPECT_EQ(messages.all(), u"虽然该类型单据使用了业务流程控制，但是未达到审核要求，因此不进入业务控制流程！"_qs);
        // No row waits for audit under the sale's code, so it cannot appear in the audit list
        // later.
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM J_dj_waitaud WHERE dCODE = :p1"), {sale->dcode()}).toInt(), 0);
        EXPECT_EQ(stock(), std::make_pair(8.0, 40.0));
    }
    TfrmBillParent* sale = newBill(11);
    enterBill(*sale, kCustomer, goods, 2, 9);
    messages.shown.clear();
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(sale->billStatus(), bsPosted);
    EXPECT_FALSE(messages.contains(u"业务流程控制")) << messages.all().toStdString();
    // Two sales of 2 pieces from 10: 8 at 40.00 after the first, 6 at 30.00 after the second.
    EXPECT_EQ(stock(), std::make_pair(6.0, 30.0));
}

TEST_P(BillSave, WithOption72ADraftIsStoredOnlyUnderANumberNoOtherBillOfTheTypeHolds)
{
    OptionFor checked(dm(), 72, true);
    TfrmBillParent* first = newBill(11);
    enterBill(*first, kCustomer, goods, 1, 9);
    ASSERT_TRUE(first->StoreAsDraft()) << messages.all().toStdString();
    const QString number = first->document().billNumber();
    ASSERT_FALSE(number.isEmpty());

    TfrmBillParent* second = newBill(11);
    enterBill(*second, kCustomer, goods, 1, 9);
    // Types the first draft's number over the one the new bill was given, to force the collision.
    second->document().setHeadValue(hfNumber, number);
    messages.shown.clear();
    EXPECT_FALSE(second->StoreAsDraft());
    EXPECT_EQ(messages.all(), QStringLiteral("单据编号【%1】已经被使用，不能保存。").arg(number));
    EXPECT_EQ(second->dcode(), 0);
    EXPECT_EQ(second->billStatus(), bsNew);
    // Still one header with this number, so the refusal came before anything was written.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 11 AND Number = :p1"), {number}).toInt(), 1);
    second->document().setHeadValue(hfNumber, number + QStringLiteral("-2"));
    ASSERT_TRUE(second->StoreAsDraft()) << messages.all().toStdString();
    EXPECT_GT(second->dcode(), 0);

    // The draft keeps its number when opened for change and is stored
    // again under it: its own number is not another bill's.
    const int draft = first->dcode();
    ASSERT_TRUE(first->BeginModify()) << messages.all().toStdString();
    EXPECT_EQ(first->document().billNumber(), number);
    setRow(*first, 1, goods, 2, 9);
    ASSERT_TRUE(first->StoreAsDraft()) << messages.all().toStdString();
    // Storing an opened draft again updates it under the same code, unlike posting it, which gives
    // a new one. The check of the number therefore has to leave the draft itself out.
    EXPECT_EQ(first->dcode(), draft);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT qty FROM cddraft WHERE dcode = :p1"), {draft}).toLongLong(), 200000000);
}

TEST_P(BillSave, TheVoucherOfAChangedBillIsAskedForOnlyAfterTheSaveOption97Allows)
{
    purchase(10, 5);
    QList<std::tuple<int, int, int, int>> asked; // code, bill, type, mode
    // The dispatcher is global, so the test puts its own in to catch the request for the voucher
    // instead of opening a window. It refers to the local list, which is why the guard on the next
    // line has to take it out again before the list ends.
    client::setAreaCodeDispatcher([&](int code, const client::TFunParams& p) { asked.append({code, p.BillId, p.BillType, p.Mode}); });
    const auto reset = qScopeGuard([] { client::setAreaCodeDispatcher({}); });
    // On purpose the opposite of the fixture's setting: normally the window would be empty after
    // the save and there would be no bill left whose voucher could be shown.
    OptionFor newAfterSave(dm(), 21, true);
    TfrmBillParent* sale = newBill(11);
    enterBill(*sale, kCustomer, goods, 2, 9);
    {
        OptionFor off(dm(), 97, false);
        messages.shown.clear();
        // With option 97 off the window only explains what has to be done and offers no save; the
        // bill stays as entered.
        sale->ViewVoucher();
        EXPECT_EQ(messages.all(), u"根据您的配置，需要先保存单据，手工引入凭证后才能调阅凭证。"_qs);
    }
    OptionFor on(dm(), 97, true);
    messages.shown.clear();
    messages.answers = {forms::mrCancel};
    sale->ViewVoucher();
    EXPECT_EQ(messages.all(), u"保存单据后才能调阅凭证，是否现在要保存单据？"_qs);
    // After Cancel neither the save nor the request has happened: no code, no change in stock and
    // an empty list.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(sale->dcode(), 0);
    EXPECT_EQ(stock(), std::make_pair(10.0, 50.0));

    messages.answers = {forms::mrSave};
    sale->ViewVoucher();
    ASSERT_EQ(sale->billStatus(), bsPosted) << messages.all().toStdString();
    const int dcode = sale->dcode();
    EXPECT_GT(dcode, 0) << "the saved bill stays on screen for its voucher, option 21 notwithstanding";
    EXPECT_EQ(stock(), std::make_pair(8.0, 40.0));
    // Exactly one request, with the code of the bill just saved. Asking before the save would have
    // sent 0, since the bill had no code then.
    EXPECT_EQ(asked, (QList<std::tuple<int, int, int, int>>{{2000, dcode, 11, 1}}));
    // The flag that kept the bill on screen is down again, so it does not carry over to a later
    // ordinary save, which has to follow option 21.
    EXPECT_FALSE(sale->actions().ViewVoucherSave);

    // An unchanged bill asks for its voucher at once.
    asked.clear();
    messages.shown.clear();
    sale->ViewVoucher();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    EXPECT_EQ(asked, (QList<std::tuple<int, int, int, int>>{{2000, dcode, 11, 1}}));
    EXPECT_TRUE(sale->acViewVoucher->isVisible() && sale->acViewVoucher->isEnabled());
}

TEST_P(BillSave, EscOnAChangedBillAsksAndClosesTheWindowOnlyWhenLeavingIsAllowed)
{
    TfrmBillParent* w = newBill(11);
    const QPointer<TfrmBillParent> window(w);
    enterBill(*w, kCustomer, goods, 1, 9);
    // Sends the key to the window itself. It uses the raw pointer, so it may be called only while
    // the window still exists; the guarded pointer above is for the checks afterwards.
    auto esc = [&] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    messages.shown.clear();
    messages.answers = {forms::mrCancel};
    esc();
    EXPECT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    ASSERT_TRUE(window && window->isVisible()) << "stays after Cancel";
    // Cancel also drops the action noted for after the save. If it stayed, a later normal save
    // would close the window unexpectedly.
    EXPECT_EQ(w->actions().AfterSaveAction, -1);

    const int drafts = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 11 AND Draft = 1")).toInt();
    messages.shown.clear();
    messages.answers = {forms::mrSaveToDraft};
    esc();
    // Escape asks and then closes, and closing a changed bill asks as well. One message shows that
    // the second question is left out once the first was answered.
    EXPECT_EQ(messages.shown.size(), 1) << "asked once: closing does not ask again " << messages.all().toStdString();
    EXPECT_TRUE(!window || !window->isVisible()) << "closed";
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 11 AND Draft = 1")).toInt(), drafts + 1);
    // The draft counted before could be of other goods; this one looks for the goods of the test.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE scid = :p1"), {goods}).toInt(), 1);

    // An unchanged bill closes without a question.
    TfrmBillParent* other = newBill(11);
    const QPointer<TfrmBillParent> second(other);
    messages.shown.clear();
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(other, &e);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    EXPECT_TRUE(!second || !second->isVisible());
}

TEST_P(BillSave, TheNumberButtonGivesANewNumberUnlessTheBillIsChanged)
{
    OptionFor numbered(dm(), 13, true);
    TfrmBillParent* w = newBill(34);
    const QString made = w->document().billNumber();
    ASSERT_FALSE(made.isEmpty());
    // Setting the number does not mark the bill as changed, so the button may still replace it. It
    // gives the first number again, because no bill has been stored under it in between.
    w->document().setHeadValue(hfNumber, QStringLiteral("X-1"));
    w->acNumber->trigger();
    EXPECT_EQ(w->document().billNumber(), made);
    EXPECT_EQ(w->headEdit(hfNumber)->text(), made);
    enterBill(*w, kSupplier, goods, 1, 5);
    // The precondition of the second half: entering a row has made the bill a changed one, and
    // from here on the button must leave the number alone.
    ASSERT_EQ(w->editMode(), emChanged);
    w->document().setHeadValue(hfNumber, QStringLiteral("X-2"));
    w->acNumber->trigger();
    EXPECT_EQ(w->document().billNumber(), u"X-2"_qs) << "a changed bill keeps the number typed";
}

TEST_P(BillSave, ANewBillStartsAtTheFirstOfPartnerSecondWarehouseEmployeeAndDepartmentShown)
{
    struct Case {
        int billstyle;
        int field;
    };
    // A purchase shows its partner; a transfer none but the second warehouse.
    for (const Case& k : {Case{34, hfPartner}, Case{21, hfWarehouse2}}) {
        SCOPED_TRACE(k.billstyle);
        TfrmBillParent* w = newBill(k.billstyle);
        // Checked first because the rule takes the first field that is shown; a field hidden by
        // the layout would make the focus check below fail for another reason.
        ASSERT_TRUE(w->headField(k.field)->isVisibleTo(w));
        w->activateWindow();
        // The focus widget belongs to the application's active window, so the test waits until
        // this window is active before it asks where the focus is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(QApplication::focusWidget(), w->headEdit(k.field));
    }
}

TEST_P(BillSave, ASalesOrderCopiedFromASaleTakesThePartnersCollectionTermAndWithOption26ItsReceivable)
{
    purchase(10, 5);
    TfrmBillParent* first = newBill(11);
    enterBill(*first, kCustomer, goods, 1, 9);
    ASSERT_TRUE(first->SaveCurrentBill()) << messages.all().toStdString();
    // The partner's own term is remembered and written back by the guard, as the customer is
    // shared with the other tests.
    const int term = sqlValue(QStringLiteral("SELECT RDate FROM ction WHERE dataid = :p1"), {kCustomer}).toInt();
    sql(QStringLiteral("UPDATE ction SET RDate = 30 WHERE dataid = '%1'").arg(kCustomer));
    const auto restore = qScopeGuard(
        [&] { sql(QStringLiteral("UPDATE ction SET RDate = %1 WHERE dataid = '%2'").arg(term).arg(kCustomer)); });
    // Read after the sale was posted, so it includes that sale. The column has 4 decimals, and the
    // text is made with the same rounding function so that it can be compared with the head field.
    const QString receivable = RoundTo4Str(sqlValue(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kCustomer}).toDouble()
                                           / 10000.0);
    // The term counts from the login date, not from the date of the sale or the clock of the
    // machine.
    const QString due = dm().login().LoginDate.addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
    for (const bool option26 : {false, true}) {
        SCOPED_TRACE(option26);
        OptionFor takesReceivable(dm(), 26, option26);
        // Into a sales order (another type: the source's custom fields stay out).
        TfrmBillParent* copy = newBill(151);
        // A marker to tell the two runs apart: with option 26 off the field has to keep it, with
        // the option on the receivable replaces it.
        copy->document().setHeadValue(hfCustom4, QStringLiteral("kept"));
        messages.shown.clear();
        ASSERT_TRUE(LoadRowsFromBill(dm(), copy->document(), 11, first->dcode())) << messages.all().toStdString();
        EXPECT_EQ(copy->document().headValue(hfPartner), kCustomer);
        EXPECT_EQ(copy->document().headValue(hfGatheringDate), due);
        EXPECT_EQ(copy->document().headValue(hfCustom4), option26 ? receivable : u"kept"_qs);
    }
    // A purchase return takes no collection term.
    TfrmBillParent* ret = newBill(6);
    const QString before = ret->document().headValue(hfGatheringDate);
    // The purchase made at the beginning is the only bill of type 34 with these goods, so the
    // highest code finds it.
    const int bought = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM dly WHERE scid = :p1 AND billstyle = 34"), {goods}).toInt();
    ASSERT_TRUE(LoadRowsFromBill(dm(), ret->document(), 34, bought)) << messages.all().toStdString();
    EXPECT_EQ(ret->document().headValue(hfGatheringDate), before);
}

// 调用模板 of the assembly and split bill. A split template of the goods
// (cost 12.00 from its purchase) into three components rated 0.3 each (the
// rates need not add up), the last of quantity 0: splitting 5 takes the
// goods out at 60.00 and spreads 18, 18 and 24 (the last what is left, not
// its rate's 18; its quantity 0, so its price is its amount). An assembly template of the same components: 5
// units take 2 and 3 of two of them per unit out and bring the goods in.
// Through the window: the picker's conditions, its list, the quantity typed.
TEST_P(BillSave, AProductionTemplateFillsBothGridsAndSpreadsTheCostOfASplit)
{
    purchase(10, 12);
    QStringList parts;
    {
        // Searches from the highest id downwards and leaves out the goods being split, so product
        // and components are four different items.
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dataid FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid <> '00000' "
                                      "AND dataid <> :p1 ORDER BY dataid DESC"));
        q.bind(QStringLiteral("p1"), goods);
        q.exec();
        while (parts.size() < 3 && q.next())
            parts.append(q.value(0).toString());
    }
    ASSERT_EQ(parts.size(), 3);
    constexpr qint64 unit = 100000000; // quantities and rates at 8 decimals
    // Writes a template as the server stores it: one head in mb_ndx, a row with cMode 0 for the
    // product and rows with cMode 1 for the components. TypeKind is 1 for assembly and 2 for
    // split. Quantities and rates are scaled to 8 decimals, so 0.3 is stored as 30000000.
    auto makeTemplate = [&](const QString& number, int kind, const QList<std::tuple<QString, double, double>>& rows) {
        sql(QStringLiteral("INSERT INTO mb_ndx (TypeACode, wh_mc, BZ, scid, TypeKind) VALUES ('%1', '模板%1', '', '%2', %3)")
                .arg(number, goods)
                .arg(kind));
        const qint64 id = sqlValue(QStringLiteral("SELECT ID FROM mb_ndx WHERE TypeACode = :p1"), {number}).toLongLong();
        sql(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, Rate, cMode) VALUES (%1, '%2', 0, 0, 0)").arg(id).arg(goods));
        for (const auto& [part, qty, rate] : rows)
            sql(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, Rate, cMode) VALUES (%1, '%2', %3, %4, 1)")
                    .arg(id)
                    .arg(part)
                    .arg(qint64(qty * unit))
                    .arg(qint64(rate * unit)));
        return int(id);
    };
    const int split = makeTemplate(u"TPL-SPLIT"_qs, 2, {{parts[0], 1, 0.3}, {parts[1], 2, 0.3}, {parts[2], 0, 0.3}});
    const int assembly = makeTemplate(u"TPL-ASM"_qs, 1, {{parts[0], 2, 0}, {parts[1], 3, 0}});
    // Has its head and its product row but no components, which is the state the message about
    // missing details is for.
    const int empty = makeTemplate(u"TPL-EMPTY"_qs, 1, {});

    TfrmBillParent* w = newBill(16);
    // 调用模板 is the assembly bill's own command.
    EXPECT_TRUE(w->acLoadTemplate->isVisible() && w->acLoadTemplate->isEnabled());
    EXPECT_FALSE(newBill(34)->acLoadTemplate->isVisible());
    BillDocument& doc = w->document();
    // Reads a cell as a number, from the second grid when other is true and from the main grid
    // otherwise.
    auto cell = [&](bool other, int kind, int row) { return doc.grid(other).GetDataCell(kind, row).toDouble(); };
    LoadProductionTemplate(dm(), doc, {.templateId = split, .kind = 2, .quantity = 5});
    EXPECT_EQ(doc.mainGrid().GetDataCell(13, 1), goods);
    EXPECT_DOUBLE_EQ(cell(false, 311, 1), 5.0);
    EXPECT_TRUE(doc.mainGrid().GetDataCell(13, 2).isEmpty());
    // Quantities are 5 times 1, 2 and 0. Of the cost 5 x 12.00 = 60.00 the first two take 0.3
    // each, 18.00, and the last gets 60 - 18 - 18 = 24.00. The prices follow as 18 / 5 = 3.60 and
    // 18 / 10 = 1.80.
    const struct {
        double qty, amount, price;
    } expected[] = {{5, 18, 3.6}, {10, 18, 1.8}, {0, 24, 24}};
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(doc.grid(true).GetDataCell(13, r), parts[r - 1]);
        EXPECT_DOUBLE_EQ(cell(true, 311, r), expected[r - 1].qty);
        EXPECT_DOUBLE_EQ(cell(true, 385, r), expected[r - 1].amount);
        EXPECT_DOUBLE_EQ(cell(true, 391, r), expected[r - 1].amount);
        EXPECT_DOUBLE_EQ(cell(true, 361, r), expected[r - 1].price);
        EXPECT_DOUBLE_EQ(cell(true, 364, r), expected[r - 1].price);
    }

    // A template whose rows went: its message, the grids as they were.
    messages.shown.clear();
    LoadProductionTemplate(dm(), doc, {.templateId = empty, .kind = 1, .quantity = 5});
    ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), u"该模板无明细，请检查是否被其他用户删除。"_qs);
    // The split loaded before is still there in both grids, so the check for missing rows comes
    // before the grids are cleared.
    EXPECT_EQ(doc.mainGrid().GetDataCell(13, 1), goods);
    EXPECT_DOUBLE_EQ(cell(true, 385, 3), 24.0);

    // Through the window's command: the assembly chosen with 5 typed.
    QStringList listed;
    // Both handlers have to be registered before the command runs: it opens the dialogs modally
    // and returns only after they are closed. The first confirms the conditions, the second works
    // the list.
    test::whenModal<forms::TfrmCondBox>([](forms::TfrmCondBox& box) { box.btnOKClick(); });
    test::whenModal<TfrmGetPtypeProdureList>([&](TfrmGetPtypeProdureList& p) {
        for (int r = 1; r <= p.rowCount(); ++r) {
            listed.append(p.cell(u"字符串1"_qs, r));
            // Picks the row by the template's id instead of its position, because the list also
            // holds the other templates.
            if (p.cell(u"单内编"_qs, r).toInt() == assembly)
                p.MainGrid->SetCurrentRow(r);
        }
        p.edtNewQty->setText(u"5"_qs);
        p.btnSelected->click();
    });
    ASSERT_TRUE(w->LoadProductionTemplate()) << messages.all().toStdString();
    EXPECT_TRUE(listed.contains(u"TPL-ASM"_qs) && listed.contains(u"TPL-SPLIT"_qs)) << listed.join(u',').toStdString();
    // For an assembly the sides are exchanged: the components go out in the main grid, 5 x 2 = 10
    // and 5 x 3 = 15, and the product comes in on the second grid. The empty following rows show
    // that nothing of the split was left behind.
    EXPECT_EQ(doc.mainGrid().GetDataCell(13, 1), parts[0]);
    EXPECT_DOUBLE_EQ(cell(false, 311, 1), 10.0);
    EXPECT_EQ(doc.mainGrid().GetDataCell(13, 2), parts[1]);
    EXPECT_DOUBLE_EQ(cell(false, 311, 2), 15.0);
    EXPECT_TRUE(doc.mainGrid().GetDataCell(13, 3).isEmpty());
    EXPECT_EQ(doc.grid(true).GetDataCell(13, 1), goods);
    EXPECT_DOUBLE_EQ(cell(true, 311, 1), 5.0);
    EXPECT_TRUE(doc.grid(true).GetDataCell(13, 2).isEmpty());
    // The name is given with blanks around it and comes out trimmed; the first argument chooses
    // between the wording for assembly and for split.
    EXPECT_EQ(productionTemplateText(1, u" 模板TPL-ASM "_qs, u"TPL-ASM"_qs), u"调用组装模板：【模板TPL-ASM(TPL-ASM)】"_qs);
    EXPECT_EQ(productionTemplateText(2, u"拆"_qs, u"N"_qs), u"调用拆分模板：【拆(N)】"_qs);
}

// An assembly made from a template and posted: two components bought at 3
// and 2, a template of 2 and 3 of them per unit; assembling 4 takes 8 and
// 12 out of the store at their cost (24 each) and, the product's amount
// entered as their sum, brings the 4 products in at 48; the stock read
// straight from the stock rows.
TEST_P(BillSave, AnAssemblyMadeFromATemplatePostsTheComponentsOutAndTheProductInAtTheirCost)
{
    QStringList parts;
    {
        // Unlike the test above it also requires components without postings, since their stock is
        // compared exactly after the assembly.
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dataid FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid <> '00000' AND dataid <> :p1"
                                      " AND dataid NOT IN (SELECT scid FROM dly) AND dataid NOT IN (SELECT scid FROM qsckgoods)"
                                      " ORDER BY dataid DESC"));
        q.bind(QStringLiteral("p1"), goods);
        q.exec();
        while (parts.size() < 2 && q.next())
            parts.append(q.value(0).toString());
    }
    ASSERT_EQ(parts.size(), 2);
    // Both purchases are worth 60.00, 20 at 3.00 and 30 at 2.00. The components then cost 8 x 3.00
    // and 12 x 2.00, 24.00 each.
    for (const auto& [part, qty, price] : {std::tuple{parts[0], 20.0, 3.0}, std::tuple{parts[1], 30.0, 2.0}}) {
        TfrmBillParent* buy = newBill(34);
        enterBill(*buy, kSupplier, part, qty, price);
        ASSERT_TRUE(buy->SaveCurrentBill()) << messages.all().toStdString();
    }
    constexpr qint64 unit = 100000000;
    sql(QStringLiteral("INSERT INTO mb_ndx (TypeACode, wh_mc, BZ, scid, TypeKind) VALUES ('TPL-POST', '模板TPL-POST', '', '%1', 1)")
            .arg(goods));
    const int assembly = sqlValue(QStringLiteral("SELECT ID FROM mb_ndx WHERE TypeACode = 'TPL-POST'")).toInt();
    sql(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, Rate, cMode) VALUES (%1, '%2', 0, 0, 0)").arg(assembly).arg(goods));
    for (const auto& [part, per] : {std::pair{parts[0], 2}, std::pair{parts[1], 3}})
        sql(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, Rate, cMode) VALUES (%1, '%2', %3, 0, 1)")
                .arg(assembly)
                .arg(part)
                .arg(per * unit));

    TfrmBillParent* w = newBill(16);
    BillDocument& doc = w->document();
    // Both sides of the assembly use the same store, so the components leave it, the product
    // enters it, and one query by store can read all three.
    doc.setHeadValue(hfWarehouse, kStore);
    doc.setHeadValue(hfWarehouse2, kStore);
    LoadProductionTemplate(dm(), doc, {.templateId = assembly, .kind = 1, .quantity = 4});
    ASSERT_EQ(doc.mainGrid().GetDataCell(13, 1), parts[0]);
    EXPECT_DOUBLE_EQ(doc.mainGrid().GetDataCell(311, 1).toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(doc.mainGrid().GetDataCell(311, 2).toDouble(), 12.0);
    ASSERT_EQ(doc.grid(true).GetDataCell(13, 1), goods);
    EXPECT_DOUBLE_EQ(doc.grid(true).GetDataCell(311, 1).toDouble(), 4.0);
    // The components come at their cost; the product's amount is the user's: their sum.
    EXPECT_DOUBLE_EQ(doc.mainGrid().GetDataCell(385, 1).toDouble(), 24.0);
    EXPECT_DOUBLE_EQ(doc.mainGrid().GetDataCell(385, 2).toDouble(), 24.0);
    // The product's row is filled by hand on the second grid, where setRow does not reach: 48.00
    // for 4 pieces is a price of 12.00.
    for (int kind : {361, 363, 362})
        doc.grid(true).SetCell(kind, 1, QStringLiteral("12.00"));
    for (int kind : {385, 396, 387})
        doc.grid(true).SetCell(kind, 1, QStringLiteral("48.00"));
    doc.state().noteChange();
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(w->billStatus(), bsPosted);

    // Like stock() of the fixture, but for a given item, as three different goods are checked
    // here.
    auto stockOf = [&](const QString& g) {
        db::SqlQuery q(*demo->db,
                       QStringLiteral(
                           "SELECT COALESCE(SUM(qty), 0), COALESCE(SUM(total), 0) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"));
        q.bind(QStringLiteral("p1"), g);
        q.bind(QStringLiteral("p2"), kStore);
        q.exec();
        q.next();
        return std::make_pair(q.value(0).toDouble() / 1e8, q.value(1).toDouble() / 1e4);
    };
    // 20 - 8 = 12 pieces and 60 - 24 = 36.00; for the second component 30 - 12 = 18 pieces and
    // again 36.00.
    EXPECT_EQ(stockOf(parts[0]), std::make_pair(12.0, 36.0));
    EXPECT_EQ(stockOf(parts[1]), std::make_pair(18.0, 36.0));
    EXPECT_EQ(stockOf(goods), std::make_pair(4.0, 48.0));
    // The bill's own rows: the components out at their cost, the product in at the sum.
    const int dcode = w->dcode();
    auto rowCostOf = [&](const QString& g) {
        return sqlValue(QStringLiteral("SELECT SUM(cbtotal) FROM dly WHERE dcode = :p1 AND scid = :p2"), {dcode, g}).toDouble() / 1e4;
    };
    EXPECT_DOUBLE_EQ(std::abs(rowCostOf(parts[0])), 24.0);
    EXPECT_DOUBLE_EQ(std::abs(rowCostOf(parts[1])), 24.0);
    EXPECT_DOUBLE_EQ(std::abs(rowCostOf(goods)), 48.0);
}

// Runs the suite on both engines. GoogleTest combines parameters and tests when it starts, so the
// tests written after this line are included too.
INSTANTIATE_TEST_SUITE_P(Engines, BillSave, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

// The credit check of a changed posted sale counts the sale's stored amount
// once: the partner's receivable holds it already, so only the change moves
// the amount owed against the limit.
TEST_P(BillSave, AChangedPostedSaleCountsItsStoredAmountOnceInTheCreditCheck)
{
    purchase(10, 5);
    TfrmBillParent* sale = newBill(11);
    enterBill(*sale, kCustomer, goods, 1, 10);
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    const bool option28 = dm().SysOption(28);
    dm().tables().setSysOption(28, false);
    const qint64 limit = sqlValue(QStringLiteral("SELECT SK_LMT FROM ction WHERE dataid = :p1"), {kCustomer}).toLongLong();
    // Already contains the sale of 10.00 just posted. That is the point of the test: the check has
    // to take the stored 10.00 out before it adds the changed amount.
    const qint64 owed = sqlValue(QStringLiteral("SELECT SKTOTAL + FC_SPJ FROM ction WHERE dataid = :p1"), {kCustomer}).toLongLong();
    const auto restore = qScopeGuard([&] {
        dm().tables().setSysOption(28, option28);
        sql(QStringLiteral("UPDATE ction SET SK_LMT = %1 WHERE dataid = '%2'").arg(limit).arg(kCustomer));
    });
    // The limit: what is owed with this sale, and 5.00 more.
    sql(QStringLiteral("UPDATE ction SET SK_LMT = %1 WHERE dataid = '%2'").arg(owed + 50000).arg(kCustomer));

    ASSERT_TRUE(sale->BeginModify()) << messages.all().toStdString();
    // From 10.00 to 12.00 the debt rises by 2.00, within the 5.00 left. If the stored amount were
    // counted twice, 12.00 would be added to the debt and the limit exceeded.
    setRow(*sale, 1, goods, 1, 12);
    messages.shown.clear();
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_FALSE(messages.contains(u"最大限额")) << messages.all().toStdString();

    // 8.00 more than that is over the limit: asked, and not saved when declined.
    ASSERT_TRUE(sale->BeginModify()) << messages.all().toStdString();
    // The debt is now 2.00 above the starting point, and 20.00 instead of 12.00 brings it to 10.00
    // above, more than the 5.00 allowed. The prepared mrNo declines to go on, so the save ends.
    setRow(*sale, 1, goods, 1, 20);
    messages.shown.clear();
    messages.answers = {forms::mrNo};
    EXPECT_FALSE(sale->SaveCurrentBill());
    EXPECT_TRUE(messages.contains(u"最大限额")) << messages.all().toStdString();
}

// With option 48 a bill is not posted under a number another bill of its
// type holds (server message 6057 with the number); nothing is stored.
TEST_P(BillSave, WithOption48ANumberAnotherBillHoldsIsRefusedBeforeThePost)
{
    purchase(10, 5);
    const int stored = storedBill(11, 2);
    const QString number = sqlValue(QStringLiteral("SELECT Number FROM sd_lead WHERE dcode = :p1"), {stored}).toString();
    ASSERT_FALSE(number.isEmpty());
    const bool option48 = dm().SysOption(48);
    dm().tables().setSysOption(48, true);
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(48, option48); });
    TfrmBillParent* sale = newBill(11);
    enterBill(*sale, kCustomer, goods, 1, 9);
    sale->document().setHeadValue(hfNumber, number);
    messages.shown.clear();
    EXPECT_FALSE(sale->SaveCurrentBill());
    // The expected text is the server's own message with the number filled in, so the test does
    // not depend on its wording.
    EXPECT_EQ(messages.last(), forms::fillMessage(dm().GetServerMessage(6057), {number})) << messages.all().toStdString();
    EXPECT_EQ(sale->dcode(), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 11 AND Number = :p1"), {number}).toInt(), 1);
}

namespace {

// The dcodes a source list answers (the field of the bill's code).
QList<int> listedBills(client::TdmClient& dm, const QString& procedure, const QStringList& names, const QVariantList& values)
{
    client::ClientDataSet rows;
    // A negative result means that the procedure failed. The expectation only notes it, with the
    // procedure's name, and the rows received are read all the same.
    EXPECT_GE(dm.OpenProcData(procedure, names, values, rows), 0) << procedure.toStdString();
    QList<int> out;
    const DataPacket& p = rows.data();
    // The two procedures spell the field of the code differently, so the name is chosen by the
    // procedure before the column is looked up.
    const int field = p.fieldIndex(procedure == u"Suc_HQ_DDlb1" ? u"Dcode" : u"dCode");
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        out.append(p.value(r, field).toInt());
    return out;
}

} // namespace

// 选单 of a sale from a sales order: the order list ("Suc_HQ_DDlb1") holds
// the stored order with open rows of the sale's partner, the picker's choice
// brings its rows, and once the sale executed it in full the order is
// listed no more. The list of bills a return takes from ("Suc_billcx" mode
// N, list mode 2) holds posted bills but no reversed one.
TEST_P(BillSave, LoadFromOtherTakesAnOpenOrderIntoASaleOnce)
{
    purchase(10, 5);
    const int order = storedSalesOrder(QStringLiteral("XSDD-PICK-1"), goods);
    ASSERT_GT(order, 0);
    const QString op = dm().login().LoginOperatorId;
    const QStringList names{u"@billstyle"_qs, u"@szdcid"_qs, u"@Oper_ID"_qs};
    // The list is filtered by order type and partner. The two lines after it change one of them
    // each and must not find the order.
    EXPECT_TRUE(listedBills(dm(), u"Suc_HQ_DDlb1"_qs, names, {u"151"_qs, kCustomer, op}).contains(order));
    EXPECT_FALSE(listedBills(dm(), u"Suc_HQ_DDlb1"_qs, names, {u"151"_qs, kSupplier, op}).contains(order));
    EXPECT_FALSE(listedBills(dm(), u"Suc_HQ_DDlb1"_qs, names, {u"150"_qs, u"00000"_qs, op}).contains(order));
    // Only the order types may be listed.
    client::ClientDataSet refused;
    EXPECT_THROW(dm().OpenProcData(u"Suc_HQ_DDlb1"_qs, names, {u"11"_qs, u"00000"_qs, op}, refused), std::exception);

    TfrmBillParent* sale = newBill(11);
    ASSERT_TRUE(sale->acLoadFromOther->isVisible());
    ASSERT_TRUE(sale->acLoadFromOther->isEnabled());
    sale->document().setHeadValue(hfPartner, kCustomer);
    // 关闭 in the picker takes nothing.
    bool taken = true;
    // Choice 0 closes the picker without taking a bill; the codes that were listed are still
    // returned and have to contain the order.
    EXPECT_TRUE(pickThrough(*sale, 0, taken).contains(order)) << messages.all().toStdString();
    EXPECT_FALSE(taken);
    EXPECT_TRUE(sale->document().mainGrid().GetDataCell(sale->document().formLayout().main.key.idKind, 1).isEmpty());

    pickThrough(*sale, order, taken);
    ASSERT_TRUE(taken) << messages.all().toStdString();
    auto& grid = sale->document().mainGrid();
    EXPECT_EQ(grid.GetDataCell(sale->document().formLayout().main.key.idKind, 1), goods);
    EXPECT_DOUBLE_EQ(grid.GetDataCell(311, 1).toDouble(), 2.0);
    EXPECT_EQ(sale->document().sourceDcode(), order);
    EXPECT_EQ(sale->document().sourceBillstyle(), 151);
    EXPECT_TRUE(sale->document().returnFromSource());
    // Set after the rows were taken, so that the sale leaves the store that stock() reads: 10 - 2
    // = 8 pieces at 40.00.
    sale->document().setHeadValue(hfWarehouse, kStore);
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(stock(), std::make_pair(8.0, 40.0));
    // The sale executed the order (its row names the order row, negated).
    EXPECT_EQ(sqlValue(u"SELECT MIN(Sourcedj_jlid) FROM dly WHERE dcode = :p1"_qs, {sale->dcode()}).toInt(),
              -sqlValue(u"SELECT MIN(dj_jlid) FROM cddraftorder WHERE dcode = :p1"_qs, {order}).toInt());
    EXPECT_FALSE(listedBills(dm(), u"Suc_HQ_DDlb1"_qs, names, {u"151"_qs, kCustomer, op}).contains(order));

    // The bills a return may take from: the posted sale, until it is reversed.
    const int posted = sale->dcode();
    const QStringList sourceNames{u"@cMode"_qs, u"@lMode"_qs, u"@billstyle"_qs, u"@Oper_ID"_qs};
    // Mode N and list mode 2 for bills of type 11; the last value is the operator asking. The same
    // values are used after the reversal, so only the state of the sale can change the answer.
    const QVariantList sourceValues{u"N"_qs, 2, u"11"_qs, op};
    EXPECT_TRUE(listedBills(dm(), u"Suc_billcx"_qs, sourceNames, sourceValues).contains(posted));
    ASSERT_TRUE(sale->RedReverse()) << messages.all().toStdString();
    const QList<int> after = listedBills(dm(), u"Suc_billcx"_qs, sourceNames, sourceValues);
    EXPECT_FALSE(after.contains(posted));
    // After the reversal neither the original nor the bill the window shows may be offered as the
    // source of a return.
    EXPECT_FALSE(after.contains(sale->dcode()));
}

// 选单 of a return needs the return's layout to show the discount and tax
// columns (30 and 35) as the returned bill's does: one shown on the sale
// and hidden on the return refuses the return's 选单 before anything is
// asked; alike again, the condition box comes.
TEST_P(BillSave, AReturnWhoseLayoutDiffersFromItsSourceIsNotTakenFromIt)
{
    for (const int column : {30, 35}) {
        SCOPED_TRACE(column);
        // Shared by both queries below, which differ only in what they select. Exactly one row is
        // required, otherwise the flip could hit another layout or none.
        const QString row = QStringLiteral("FROM J_Dj_col WHERE billstyle = 45 AND SJ_dq = 0 AND columnno = %1").arg(column);
        ASSERT_EQ(sqlValue(u"SELECT COUNT(*) "_qs + row).toInt(), 1);
        const int visible = sqlValue(u"SELECT visible "_qs + row).toInt();
        // Turns 1 into 0 and 0 into 1, so the return differs from the sale whichever way the
        // layout was set.
        sql(QStringLiteral("UPDATE J_Dj_col SET visible = %1 WHERE billstyle = 45 AND SJ_dq = 0 AND columnno = %2")
                .arg(1 - visible)
                .arg(column));
        TfrmBillParent* ret = newBill(45);
        ASSERT_TRUE(ret) << messages.all().toStdString();
        messages.shown.clear();
        EXPECT_FALSE(ret->LoadFromOther());
        EXPECT_EQ(messages.all(), u"退货单的单据格式与原单的单据格式不一致，不能使用选单方式退货。"_qs);

        sql(QStringLiteral("UPDATE J_Dj_col SET visible = %1 WHERE billstyle = 45 AND SJ_dq = 0 AND columnno = %2")
                .arg(visible)
                .arg(column));
        messages.shown.clear();
        bool asked = false;
        test::whenModal<forms::TfrmCondBox>([&asked](forms::TfrmCondBox& box) {
            asked = true;
            box.btnCancelClick();
        });
        // The window is still the one opened while the layouts differed, and now it gets as far as
        // the condition box. The comparison is therefore made anew with each call, not once when
        // the window opens.
        EXPECT_FALSE(ret->LoadFromOther());
        EXPECT_TRUE(asked);
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    }
}

// 选单 of a warehouse receipt asks which type of bill to take from (the
// choice captioned by server message 6092): with option 98 a purchase or a
// sales return, without it the longer list beginning with the purchase
// order; 取消 takes nothing. The purchase chosen brings its rows.
TEST_P(BillSave, AWarehouseReceiptTakesFromTheTypeChosen)
{
    const int bought = purchase(10, 5);
    ASSERT_GT(bought, 0);
    auto& tables = dm().tables();
    const bool option98 = dm().SysOption(98);
    const auto restore = qScopeGuard([&] { tables.setSysOption(98, option98); });
    TfrmBillParent* w = newBill(46);
    ASSERT_TRUE(w) << messages.all().toStdString();
    ASSERT_TRUE(w->acLoadFromOther->isVisible());

    struct Case {
        bool option98;
        QList<int> offered;
    };
    // The offered types are compared in their order as well. The order matters further down, where
    // the dialog is confirmed without choosing and the first entry is the one taken.
    for (const Case& c : {Case{true, {34, 45}}, Case{false, {150, 34, 45, 14, 126, 140, 27, 29, 30, 17, 21}}}) {
        SCOPED_TRACE(c.option98);
        tables.setSysOption(98, c.option98);
        QStringList shown, expected;
        for (const int type : c.offered)
            expected.append(tables.billStyleName(type));
        QString title;
        // Reads the title and the captions from the open dialog and then cancels it. It has to be
        // registered before LoadFromOther, which waits until the dialog is closed.
        test::whenModal<basedata::TfrmMultiRadioBox>([&](basedata::TfrmMultiRadioBox& box) {
            title = box.windowTitle();
            for (const auto* radio : box.radios())
                shown.append(radio->text());
            box.btnCancel->click();
        });
        EXPECT_FALSE(w->LoadFromOther());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(title, dm().GetServerMessage(6092));
    }

    tables.setSysOption(98, true);
    // Confirms with the entry preselected. With option 98 on the list begins with the purchase,
    // type 34, which the last check of the test finds as the source.
    test::whenModal<basedata::TfrmMultiRadioBox>([](basedata::TfrmMultiRadioBox& box) { box.btnOK->click(); });
    bool taken = false;
    const QList<int> listed = pickThrough(*w, bought, taken);
    EXPECT_TRUE(listed.contains(bought));
    ASSERT_TRUE(taken) << messages.all().toStdString();
    auto& grid = w->document().mainGrid();
    EXPECT_EQ(grid.GetDataCell(w->document().formLayout().main.key.idKind, 1), goods);
    EXPECT_DOUBLE_EQ(grid.GetDataCell(311, 1).toDouble(), 10.0);
    EXPECT_EQ(w->document().sourceBillstyle(), 34);
}

// A sales order of 2 executed in two deliveries (1, then 0.5 of the 1 the
// second sale takes) and stopped: what is executed of its row after each
// delivery, each sale taking only what is still open, the order listed for
// 选单 until it is stopped, then shown as 执行完毕.
TEST_P(BillSave, AnOrderIsExecutedInTwoDeliveriesAndStopped)
{
    purchase(10, 5);
    const int order = storedSalesOrder(QStringLiteral("XSDD-TWO-1"), goods);
    ASSERT_GT(order, 0);
    const QString op = dm().login().LoginOperatorId;
    const QStringList names{u"@billstyle"_qs, u"@szdcid"_qs, u"@Oper_ID"_qs};
    // Quantity executed of the order's row, kept with 8 decimals in toqty. The sign is dropped by
    // the checks, as only the amount counts.
    auto executed = [&] { return sqlValue(u"SELECT toqty FROM cddraftorder WHERE dcode = :p1"_qs, {order}).toLongLong() / 100000000.0; };
    // Takes the order into a new sale through the picker, checks what it offers, then lowers the
    // quantity and posts. The offered quantity is what earlier deliveries have left: 2 first, then
    // 2 - 1 = 1.
    auto deliver = [&](double qty, double offered) {
        TfrmBillParent* sale = newBill(11);
        sale->document().setHeadValue(hfPartner, kCustomer);
        bool taken = false;
        pickThrough(*sale, order, taken);
        EXPECT_TRUE(taken) << messages.all().toStdString();
        auto& grid = sale->document().mainGrid();
        EXPECT_DOUBLE_EQ(grid.GetDataCell(311, 1).toDouble(), offered) << "what is still open of the order";
        grid.SetCell(311, 1, QString::number(qty));
        sale->document().setHeadValue(hfWarehouse, kStore);
        sale->document().state().noteChange();
        EXPECT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    };
    deliver(1, 2);
    EXPECT_DOUBLE_EQ(std::abs(executed()), 1.0);
    EXPECT_TRUE(listedBills(dm(), u"Suc_HQ_DDlb1"_qs, names, {u"151"_qs, kCustomer, op}).contains(order));
    deliver(0.5, 1);
    EXPECT_DOUBLE_EQ(std::abs(executed()), 1.5);
    EXPECT_TRUE(listedBills(dm(), u"Suc_HQ_DDlb1"_qs, names, {u"151"_qs, kCustomer, op}).contains(order));
    // 1 and 0.5 delivered from 10 leave 8.5 pieces, at 5.00 each 42.50. Half a piece of the order
    // is still open, which is why it is still listed.
    EXPECT_EQ(stock(), std::make_pair(8.5, 42.5));

    // Orders are opened with true as the third argument. The window is not registered with the
    // fixture, so the guard below deletes it.
    TfrmBillParent* shown = OpenBill(dm(), order, true, false);
    ASSERT_TRUE(shown) << messages.all().toStdString();
    const QPointer<TfrmBillParent> guard(shown);
    const auto close = qScopeGuard([&] { delete guard.data(); });
    messages.answers = {forms::mrOk};
    // Ends the order although 0.5 is still open. The prepared answer confirms the question asked
    // first.
    ASSERT_TRUE(shown->ForceCloseOrder()) << messages.all().toStdString();
    EXPECT_EQ(shown->billStatus(), bsOrderDone);
    EXPECT_FALSE(listedBills(dm(), u"Suc_HQ_DDlb1"_qs, names, {u"151"_qs, kCustomer, op}).contains(order));
}

namespace {

// A purchase under two levels, level by level, both audited by the logged-in
// operator (level 2 from 20), with option 29 off so that the maker may audit
// in this test; a sale under one level; negative stock refused. Undone with
// the test.
struct TwoLevelPurchase {
    // The amounts have 4 decimals: level 2 begins at 200000 = 20.00, level 1 at 0. A purchase of
    // 50.00 therefore gets two audit rows and one of 15.00 only one, which the test of clearing
    // uses. The options are set in the server's table, not in the client's copy as OptionFor does.
    TwoLevelPurchase(db::Connection& c, const QString& auditor)
        : db(c)
    {
        db.execute(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = 1 WHERE billstyle IN (11, 34)"));
        db.execute(QStringLiteral("INSERT INTO J_djaudlel (Billstyle, AuditlelID, AuditLeveal, AuditlelName, AuditlelTotal)"
                                  " VALUES (34, 1, 1, '主管', 0), (34, 2, 2, '经理', 200000), (11, 1, 1, '主管', 0)"));
        db.execute(
            QStringLiteral("INSERT INTO J_djaudaesor (Billstyle, AuditlelID, AESORID) VALUES (34, 1, '%1'), (34, 2, '%1'), (11, 1, '%1')")
                .arg(auditor));
        db.execute(QStringLiteral("UPDATE Xb_syscon SET Stats = 0 WHERE conid IN (14, 29)"));
    }
    ~TwoLevelPurchase()
    {
        db.execute(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = 0 WHERE billstyle IN (11, 34)"));
        // Removes the levels of all types, so this set-up cannot be combined with another one in
        // the same test.
        db.execute(QStringLiteral("DELETE FROM J_djaudaesor"));
        db.execute(QStringLiteral("DELETE FROM J_djaudlel"));
        db.execute(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 29"));
    }
    db::Connection& db;
};

// The view row of the bill in the audit list's bill grid (0 when absent).
int listRow(TfrmVchAuditProcess& list, int dcode)
{
    // Finds the bill in the data first and then the grid row showing it. The data counts from 0,
    // while DataRowOf and the grid rows count from 1, hence r + 1. Using the data row directly
    // would select the wrong bill as soon as the grid shows another order.
    const DataPacket& bills = list.list().Bills;
    for (qsizetype r = 0; r < bills.rowCount(); ++r)
        if (bills.value(r, bills.fieldIndex(u"dCode")).toInt() == dcode)
            for (int v = 1; v < list.Bill_GenGrid->Model().RowCount(); ++v)
                if (list.Bill_GenGrid->Model().DataRowOf(v) == r + 1)
                    return v;
    return 0;
}

} // namespace

// The purchase goes from the clerk's window through the audit list: level 2
// refused before level 1, level 1, then level 2 posts it at once and only
// then the stock moves; a refusal of the server is told, and a sale whose
// post fails after that success has its audit undone.
TEST_P(BillSave, AnAuditListAuditsAPurchaseLevelByLevelPostsItAfterTheLastAndUndoesAFailedPost)
{
    TwoLevelPurchase setUp(*demo->db, dm().login().LoginOperatorId);
    TfrmBillParent* w = newBill(34);
    enterBill(*w, kSupplier, goods, 10, 5);
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    const int dcode = w->dcode();
    ASSERT_EQ(w->billStatus(), bsInAudit);
    EXPECT_EQ(stock(), std::make_pair(0.0, 0.0));

    forms::TConditions conditions;
    conditions.set(btCMode, QStringLiteral("W"));
    QPointer<TfrmVchAuditProcess> list = OpenAuditList(dm(), conditions);
    ASSERT_TRUE(list);
    auto guard = qScopeGuard([&] { delete list.data(); });
    EXPECT_TRUE(list->tlbAudit->isVisible());
    const int row = listRow(*list, dcode);
    ASSERT_GT(row, 0) << "the purchase is submitted to the operator";
    // Moving the current row is not enough here: SelectBill has to follow so that the labels and
    // the audit rows belong to the chosen bill.
    list->Bill_GenGrid->Model().SetCurrentRow(row);
    list->SelectBill();
    EXPECT_EQ(list->lblAuditOrder->text(), QStringLiteral("逐级审核"));
    EXPECT_EQ(list->lblAuditStatus->text(), QStringLiteral("等待审核"));
    ASSERT_EQ(list->list().AuditRows.rowCount(), 2);
    // Runs one action on an audit row, the row number being the level, and returns only the
    // messages of this action. D audits, R marks wrong and U, used in the bill window's test,
    // cancels.
    auto act = [&](int auditRow, QChar action) {
        messages.shown.clear();
        list->Audit_GenGrid->Model().SetCurrentRow(auditRow);
        list->RunAuditAction(action);
        return messages.all();
    };
    auto state = [&](int d) { return sqlValue(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {d}).toInt(); };

    EXPECT_EQ(act(2, u'D'), QStringLiteral("该类型单据是逐级审核，上一级尚未审核，因此本级暂不能审核！"));
    EXPECT_EQ(state(dcode), 4);
    EXPECT_EQ(act(1, u'D'), QStringLiteral("审核成功！"));
    // State 5 already after the first of two levels. It does not mean that the bill may be posted:
    // the stock is still empty and the second audit is needed.
    EXPECT_EQ(state(dcode), 5);
    EXPECT_EQ(act(1, u'R'), QStringLiteral("该级已经审核，请先取消审核再进行标错！"));
    EXPECT_EQ(stock(), std::make_pair(0.0, 0.0)) << "nothing moves before the last level";
    EXPECT_TRUE(act(2, u'D').startsWith(QStringLiteral("审核成功,单据将自动过账！"))) << messages.all().toStdString();
    EXPECT_EQ(stock(), std::make_pair(10.0, 50.0)) << "posted after the last level";
    const int posted = sqlValue(QStringLiteral("SELECT PostedTo FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt();
    ASSERT_GT(posted, 0);
    // When posted as a bill, the audit rows change over to the new code and keep the old one in
    // DRAFTdCODE. An order is treated differently, see the test after this one.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM J_dj_waitaud WHERE dCODE = :p1 AND DRAFTdCODE = :p2 AND AUDITSTATUS = 1"),
                       {posted, dcode})
                  .toInt(),
              2)
        << "the audit rows follow the posted bill";
    EXPECT_GT(listRow(*list, posted), 0) << "the list shows the finished bill";

    // The server's refusal reaches the user (no such posted bill to finish).
    BillAuditEngine& engine = list->list().engine();
    engine.SetMode(u'F');
    engine.SetDCode(dcode);
    engine.SetNewDCode(999999);
    messages.shown.clear();
    EXPECT_EQ(engine.Execute(), -1);
    EXPECT_EQ(messages.all(), QStringLiteral("没有对应的单据！"));

    // A sale of more than the stock: audited, its post fails, the audit is undone.
    TfrmBillParent* sale = newBill(11);
    // 100 pieces against a stock of 10, negative stock being refused. The save still succeeds,
    // because entering the flow does not touch the stock; the shortage shows only when the audit
    // posts the sale.
    enterBill(*sale, kCustomer, goods, 100, 9);
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    const int saleCode = sale->dcode();
    ASSERT_EQ(sale->billStatus(), bsInAudit);
    const int saleRow = listRow(*list, saleCode);
    ASSERT_GT(saleRow, 0) << "the list read again on the bill window's notice";
    list->Bill_GenGrid->Model().SetCurrentRow(saleRow);
    list->SelectBill();
    ASSERT_EQ(list->list().AuditRows.rowCount(), 1);
    EXPECT_EQ(list->list().auditRow(0).dcode, saleCode);
    // An earlier post from the list told done (as a post after a cost
    // price was asked tells it) must not stand for this one.
    forms::WindowNotices::notify(forms::notice::kAuditList, forms::notice::kAuditPostOutcome, forms::notice::kSucceeded);
    EXPECT_EQ(list->list().PostReport, 1);
    const QString told = act(1, u'D');
    EXPECT_TRUE(told.contains(QStringLiteral("单据自动过账失败,系统将对此单据自动取消审核！"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("取消审核成功！"))) << told.toStdString();
    // Header and audit row are both back at waiting, 4 and 0, so the sale can be audited again
    // once there is enough stock.
    EXPECT_EQ(state(saleCode), 4) << "waiting again";
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT AUDITSTATUS FROM J_dj_waitaud WHERE dCODE = :p1"), {saleCode}).toInt(), 0);
    EXPECT_EQ(stock(), std::make_pair(10.0, 50.0));
    // The window of the failed post stays open in mode 'A' and is not registered with the fixture,
    // so it is looked up among the top-level windows and removed here.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TfrmBillParent*>(top); b && b->actions().PostMode == u'A')
            b->deleteLater();
}

// A purchase order under one level: saved from its window into the flow as
// a draft, audited in the list, and then stored as an order (not posted as
// a bill); its audit rows stay with the draft, which the list shows as
// finished.
TEST_P(BillSave, AnAuditListStoresAnAuditedPurchaseOrderAsAnOrder)
{
    const QString me = dm().login().LoginOperatorId;
    // The same set-up as the structures above, written out for type 150 with one level from 0, so
    // that any amount has to be audited.
    demo->db->execute(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = 1 WHERE billstyle = 150"));
    demo->db->execute(QStringLiteral("INSERT INTO J_djaudlel (Billstyle, AuditlelID, AuditLeveal, AuditlelName, AuditlelTotal)"
                                     " VALUES (150, 1, 1, '主管', 0)"));
    demo->db->execute(QStringLiteral("INSERT INTO J_djaudaesor (Billstyle, AuditlelID, AESORID) VALUES (150, 1, '%1')").arg(me));
    demo->db->execute(QStringLiteral("UPDATE Xb_syscon SET Stats = 0 WHERE conid = 29"));
    auto undo = qScopeGuard([&] {
        demo->db->execute(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = 0 WHERE billstyle = 150"));
        demo->db->execute(QStringLiteral("DELETE FROM J_djaudaesor"));
        demo->db->execute(QStringLiteral("DELETE FROM J_djaudlel"));
        demo->db->execute(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 29"));
    });
    const int ordersBefore = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_leadorder WHERE billstyle = 150")).toInt();
    TfrmBillParent* w = newBill(150);
    enterBill(*w, kSupplier, goods, 4, 5);
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    const int dcode = w->dcode();
    ASSERT_EQ(w->billStatus(), bsInAudit) << messages.all().toStdString();
    // While it is in the flow the order lies in sd_lead like other bills; only the audited order
    // is written to sd_leadorder.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1 AND billstyle = 150"), {dcode}).toInt(), 4);

    forms::TConditions conditions;
    conditions.set(btCMode, QStringLiteral("W"));
    QPointer<TfrmVchAuditProcess> list = OpenAuditList(dm(), conditions);
    ASSERT_TRUE(list);
    auto guard = qScopeGuard([&] { delete list.data(); });
    const int row = listRow(*list, dcode);
    ASSERT_GT(row, 0);
    list->Bill_GenGrid->Model().SetCurrentRow(row);
    list->SelectBill();
    ASSERT_EQ(list->list().AuditRows.rowCount(), 1);
    messages.shown.clear();
    list->Audit_GenGrid->Model().SetCurrentRow(1);
    list->RunAuditAction(u'D');
    EXPECT_TRUE(messages.all().startsWith(QStringLiteral("审核成功,单据将自动过账！"))) << messages.all().toStdString();

    // The draft names the stored order here. The code belongs to sd_leadorder, so it has to be
    // looked up there and not in sd_lead.
    const int order = sqlValue(QStringLiteral("SELECT PostedTo FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt();
    ASSERT_GT(order, 0) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_leadorder WHERE billstyle = 150")).toInt(), ordersBefore + 1);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Draft FROM sd_leadorder WHERE dcode = :p1 AND billstyle = 150"), {order}).toInt(), 2);
    // Both columns hold the draft's code, unlike after the post of a purchase, where dCODE is
    // replaced by the posted bill. That is why the finished entry is searched for under the
    // draft's code below.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM J_dj_waitaud WHERE dCODE = :p1 AND DRAFTdCODE = :p1 AND AUDITSTATUS = 1"),
                       {dcode})
                  .toInt(),
              1)
        << "the rows stay with the draft, finished";
    const int finished = listRow(*list, dcode);
    ASSERT_GT(finished, 0);
    const DataPacket& bills = list->list().Bills;
    // DataRowOf counts from 1 and the packet from 0. State 2 is what marks the entry as finished.
    EXPECT_EQ(bills.value(list->Bill_GenGrid->Model().DataRowOf(finished) - 1, bills.fieldIndex(u"DRAFT")).toInt(), 2);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TfrmBillParent*>(top); b && b->actions().PostMode == u'A')
            b->deleteLater();
}

// A stored sale shows the text of its business type (业务类型) of the sales
// bill by its record number; the same record number of another bill type's
// list is not the sale's, and a sale without one shows nothing.
TEST_P(BillSave, AStoredSaleShowsTheTextOfItsBusinessType)
{
    // Two entries with the same acid but for different bill types, so a lookup that ignored the
    // type could show the text of the purchase.
    sql(u"INSERT INTO Xb_OType (billstyle, wh_mc, acid) VALUES (34, '进货业务', '0000100001')"_qs);
    sql(u"INSERT INTO Xb_OType (billstyle, wh_mc, acid) VALUES (11, '批发业务', '0000100001')"_qs);
    const int rec = sqlValue(u"SELECT rec FROM Xb_OType WHERE billstyle = 11 AND wh_mc = '批发业务'"_qs).toInt();
    const int sale = postSale(kCustomer);
    ASSERT_GT(sale, 0) << messages.all().toStdString();
    sql(QStringLiteral("UPDATE sd_lead SET IF_DJSH = '%1', zdy2 = '%1' WHERE dcode = %2").arg(rec).arg(sale));
    TfrmBillParent* w = open(sale);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->document().headText(hfOperatingType), u"批发业务"_qs);
    EXPECT_EQ(w->document().operatingTypeRec(), rec);
    // Clears IF_DJSH and leaves the number in zdy2. The window then shows no type, so the text
    // comes from the first field and not from the second.
    sql(QStringLiteral("UPDATE sd_lead SET IF_DJSH = '', zdy2 = '%1' WHERE dcode = %2").arg(rec).arg(sale));
    TfrmBillParent* none = open(sale);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->document().headText(hfOperatingType), QString());
    EXPECT_EQ(none->document().operatingTypeRec(), 0);
    sql(u"DELETE FROM Xb_OType"_qs);
}

// The drop-down of 删除单据 clears audit rows by kind after its question:
// cancelled nothing goes; 已标错 takes the rows of the bill marked wrong only,
// 已完成 those of the posted sale only, 所有 the rest. A bill left in the
// flow without rows is a plain draft again, and the list is read again.
TEST_P(BillSave, TheAuditListClearsAuditRowsByKindAfterItsQuestion)
{
    // Comes before the audit set-up, so this purchase is posted at once and gives the stock that
    // the sale needs later.
    purchase(10, 5);
    TwoLevelPurchase setUp(*demo->db, dm().login().LoginOperatorId);
    auto store = [&](int billstyle, const QString& partner, double qty) {
        TfrmBillParent* w = newBill(billstyle);
        enterBill(*w, partner, goods, qty, 5);
        EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        EXPECT_EQ(w->billStatus(), bsInAudit);
        return w->dcode();
    };
    // Worth 50.00, so it passes both levels and has two audit rows. The next one, 3 at 5.00 =
    // 15.00, stays below level 2 and has one.
    const int waiting = store(34, kSupplier, 10);
    const int wrong = store(34, kSupplier, 3);
    // Marks the second purchase as wrong directly in the database, audit row and header together,
    // before the list is opened and reads them.
    demo->db->execute(QStringLiteral("UPDATE J_dj_waitaud SET AUDITSTATUS = 2 WHERE dCODE = %1").arg(wrong));
    demo->db->execute(QStringLiteral("UPDATE sd_lead SET Draft = 6 WHERE dcode = %1").arg(wrong));
    const int sale = store(11, kCustomer, 2);

    forms::TConditions conditions;
    conditions.set(btCMode, QStringLiteral("W"));
    QPointer<TfrmVchAuditProcess> list = OpenAuditList(dm(), conditions);
    ASSERT_TRUE(list);
    auto guard = qScopeGuard([&] { delete list.data(); });
    list->Bill_GenGrid->Model().SetCurrentRow(listRow(*list, sale));
    list->SelectBill();
    list->Audit_GenGrid->Model().SetCurrentRow(1);
    // The sale has a single level, so this audit posts it, and its audit row moves to the posted
    // code. That gives the test a finished entry beside a waiting and a wrong one.
    list->RunAuditAction(u'D');
    const int posted = sqlValue(QStringLiteral("SELECT PostedTo FROM sd_lead WHERE dcode = :p1"), {sale}).toInt();
    ASSERT_GT(posted, 0) << messages.all().toStdString();

    auto rowsOf = [&](int d) { return sqlValue(QStringLiteral("SELECT COUNT(*) FROM J_dj_waitaud WHERE dCODE = :p1"), {d}).toInt(); };
    auto state = [&](int d) { return sqlValue(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {d}).toInt(); };
    // Triggers a menu entry with a prepared answer to its question and returns the messages joined
    // by " | ". With Cancel only the question appears, with OK the result follows.
    auto clear = [&](QAction* item, int answer) {
        messages.shown.clear();
        messages.answers = {answer};
        item->trigger();
        return messages.all();
    };
    ASSERT_EQ(list->tlbClear->menu()->actions(), (QList<QAction*>{list->actClearAll, list->actClearWrong, list->actClearFinished}));

    EXPECT_EQ(clear(list->actClearWrong, forms::mrCancel), QStringLiteral("请确认是否删除已标错的单据。"));
    EXPECT_EQ(rowsOf(wrong), 1);
    EXPECT_EQ(clear(list->actClearWrong, forms::mrOk), QStringLiteral("请确认是否删除已标错的单据。 | 清除成功！"));
    EXPECT_EQ(rowsOf(wrong), 0);
    // Without audit rows the purchase could not be audited any more, so it leaves the flow and
    // becomes state 1, which its maker can change and save again.
    EXPECT_EQ(state(wrong), 1) << "a plain draft again";
    EXPECT_EQ(listRow(*list, wrong), 0) << "the list read again";
    EXPECT_EQ(rowsOf(waiting), 2);
    EXPECT_EQ(rowsOf(posted), 1);

    EXPECT_EQ(clear(list->actClearFinished, forms::mrOk), QStringLiteral("请确认是否删除已完成的单据。 | 清除成功！"));
    EXPECT_EQ(rowsOf(posted), 0);
    // The waiting purchase keeps both rows and state 4 until the entry for all of them is used.
    EXPECT_EQ(rowsOf(waiting), 2);
    EXPECT_EQ(state(waiting), 4);

    EXPECT_EQ(clear(list->actClearAll, forms::mrOk), QStringLiteral("请确认是否删除所有的单据。 | 清除成功！"));
    EXPECT_EQ(rowsOf(waiting), 0);
    EXPECT_EQ(state(waiting), 1);
    EXPECT_EQ(list->list().Bills.rowCount(), 0);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TfrmBillParent*>(top); b && b->actions().PostMode == u'A')
            b->deleteLater();
}

// 审核 and 消审 of the bill window act on the operator's level of a bill
// waiting in the flow as the audit list does: shown only for such a bill, a
// cancel before any audit refused with the engine's text, the one level of
// a sale audited and the sale posted; a purchase's first level audited and
// its audit cancelled, nothing moved; a bill none of whose levels the
// operator audits shows neither command.
TEST_P(BillSave, TheBillWindowAuditsABillInTheFlowAndCancelsTheAuditAtTheOperatorsLevel)
{
    purchase(10, 5);
    TwoLevelPurchase setUp(*demo->db, dm().login().LoginOperatorId);
    auto state = [&](int d) { return sqlValue(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {d}).toInt(); };
    // Status of one level's audit row: 0 waiting, 1 audited. Code and level together pick out one
    // row.
    auto levelStatus = [&](int d, int level) {
        return sqlValue(QStringLiteral("SELECT AUDITSTATUS FROM J_dj_waitaud WHERE dCODE = :p1 AND Auditlel = :p2"), {d, level}).toInt();
    };
    // The two flags stand for auditing and cancelling, each true only if its command is visible
    // and enabled.
    auto shown = [](TfrmBillParent& w) {
        return std::make_pair(w.acAuditing->isVisible() && w.acAuditing->isEnabled(),
                              w.acUnAuditing->isVisible() && w.acUnAuditing->isEnabled());
    };

    TfrmBillParent* sale = newBill(11);
    EXPECT_EQ(shown(*sale), std::make_pair(false, false)) << "a new bill";
    enterBill(*sale, kCustomer, goods, 2, 9);
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    const int saleCode = sale->dcode();
    ASSERT_EQ(sale->billStatus(), bsInAudit);
    EXPECT_EQ(shown(*sale), std::make_pair(true, true));

    messages.shown.clear();
    // The results of AuditBill checked in this test: -1 refused, 0 audited with a level still
    // open, 1 audited and posted, 2 audit cancelled.
    EXPECT_EQ(sale->AuditBill(u'U'), -1);
    EXPECT_EQ(messages.all(), QStringLiteral("该单据尚未审核,无需取消审核！"));
    EXPECT_EQ(state(saleCode), 4);
    EXPECT_EQ(levelStatus(saleCode, 1), 0);

    messages.shown.clear();
    EXPECT_EQ(sale->AuditBill(u'D'), 1) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("审核成功,单据将自动过账！"))) << messages.all().toStdString();
    EXPECT_EQ(stock(), std::make_pair(8.0, 40.0)) << "posted by its audit";
    const int postedSale = sqlValue(QStringLiteral("SELECT PostedTo FROM sd_lead WHERE dcode = :p1"), {saleCode}).toInt();
    EXPECT_GT(postedSale, 0);
    // The window follows the sale from its waiting code to the posted one. Staying on the old code
    // would leave it showing a bill that the flow has finished with.
    EXPECT_EQ(sale->dcode(), postedSale) << "the window shows the posted sale";
    EXPECT_EQ(sale->billStatus(), bsPosted);
    EXPECT_EQ(shown(*sale), std::make_pair(false, false));

    TfrmBillParent* w = newBill(34);
    enterBill(*w, kSupplier, goods, 10, 5);
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    const int dcode = w->dcode();
    ASSERT_EQ(w->billStatus(), bsInAudit);
    messages.shown.clear();
    EXPECT_EQ(w->AuditBill(u'D'), 0) << messages.all().toStdString();
    EXPECT_EQ(messages.all(), QStringLiteral("审核成功！"));
    EXPECT_EQ(state(dcode), 5);
    // Without naming a level the command takes the lowest one still waiting, so level 1 is audited
    // and level 2 stays open.
    EXPECT_EQ(std::make_pair(levelStatus(dcode, 1), levelStatus(dcode, 2)), std::make_pair(1, 0)) << "the lowest level waiting";
    EXPECT_EQ(w->billStatus(), bsInAudit) << "shown again, still in the flow";
    messages.shown.clear();
    EXPECT_EQ(w->AuditBill(u'U'), 2) << messages.all().toStdString();
    EXPECT_EQ(messages.all(), QStringLiteral("取消审核成功！"));
    EXPECT_EQ(state(dcode), 4);
    // The cancel takes back level 1, the only one audited, and the header returns from 5 to 4.
    EXPECT_EQ(std::make_pair(levelStatus(dcode, 1), levelStatus(dcode, 2)), std::make_pair(0, 0));
    EXPECT_EQ(stock(), std::make_pair(8.0, 40.0)) << "nothing moves in the flow";

    // Gives all audit rows of the purchase to another auditor and opens it again. The bill is
    // still in the flow, so only the missing level of the operator can hide the two commands.
    sql(QStringLiteral("UPDATE J_dj_waitaud SET AESORID = 'nobody' WHERE dCODE = %1").arg(dcode));
    TfrmBillParent* other = open(dcode);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->billStatus(), bsInAudit);
    EXPECT_EQ(shown(*other), std::make_pair(false, false)) << "the operator audits no level of it";
}
