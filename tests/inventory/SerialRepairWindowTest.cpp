// The warehouse stock's serial tracking and the repair records of a serial
// against a real server on both engines: serials brought in and sent out
// by warehouse bills (and one sold by a book bill), followed through the
// warehouse bills only; the serials still in the warehouse stock unless
// "包含已出库" is ticked; the service mode's date range with both ends left
// out; repair records entered, changed and deleted with the right of the
// serial service, counted on the serial's line.
#include "basedata/BaseDataFixture.h"
#include "bills/BillFixture.h"
#include "receivables/ClerkSession.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmJxcSeriNoTrack.h"
#include "modules/inventory/TfrmSerialModifyRecord.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Codes of the fixture's bills start here, and TearDown deletes by the range from 990201 up to but
// not including 990301. A bill added to the table needs a code inside that range, or its rows
// outlive the test.
constexpr int kFirstBill = 990201;
// Numbers by which GetDataCell picks a column, together with a row counted from 1. The cell under
// kLineKind holds the ID of a D_djxlh row, which is how the tests find one serial's line in a
// list.
constexpr int kSerialKind = 14, kLineKind = 311, kCountKind = 334, kBillKind = 97, kStateKind = 190, kDateKind = 83;

// One serial on one bill. Two serials on the same bill are two entries with the same dcode, and
// the bill's header is then written from the first of them.
struct Line {
    int dcode;
    int style;
    const char* date;
    const char* number;
    const char* serial;
};
// Entries of one bill must stay next to each other, since SetUp writes a header whenever the code
// changes. Style 46 brings in, 47 sends out and 11 is the book sale. The 1st and the 31st are the
// ends of the range queried later, the 2nd and the 30th lie just inside it, so a range that took
// in its ends would show up.
const Line kLines[] = {{kFirstBill, 46, "2006-01-01", "RK-S1", "WSN-001"},     {kFirstBill, 46, "2006-01-01", "RK-S1", "WSN-002"},
                       {kFirstBill + 1, 47, "2006-01-02", "CK-S1", "WSN-001"}, {kFirstBill + 2, 46, "2006-01-30", "RK-S2", "WSN-003"},
                       {kFirstBill + 3, 47, "2006-01-31", "CK-S2", "WSN-003"}, {kFirstBill + 4, 11, "2006-01-15", "XS-S1", "WSN-002"}};

// The bills go straight into the tables by SQL instead of being posted, so no stock follows from
// them and the one serial in stock is inserted by hand. The tests reach the rows through goods,
// store and partner, chosen anew in SetUp from the data already there.
class SerialRepairWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // A skip raised in the base SetUp comes back here as an ordinary return, so it has to be
        // asked for before any SQL is sent.
        if (IsSkipped())
            return;
        // Goods without a row in sw_kc_xlh, so that WSN-002, inserted at the end, is their one
        // serial in the warehouse stock and the query for serials still there has a single answer.
        goods = sqlValue(QStringLiteral(
                             "SELECT MIN(dataid) FROM gtion WHERE child = 0 AND deled = 0 AND dataid NOT IN (SELECT scid FROM sw_kc_xlh)"))
                    .toString();
        store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000' AND dataid NOT LIKE '99999%'"))
                    .toString();
        partner = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM ction WHERE child = 0 AND dataid <> '00000'")).toString();
        // Ends SetUp before a row is written. The empty goods also tell TearDown that there is
        // nothing to delete.
        ASSERT_FALSE(goods.isEmpty());
        int lastBill = 0;
        for (const Line& l : kLines) {
            // The first two entries share 990201 and give one header with two serial rows. %1
            // stands twice in the statement and a single arg call fills both places, so PostSeq
            // equals the bill code.
            if (l.dcode != lastBill)
                sql(QStringLiteral("INSERT INTO sd_lead (dcode, Date, Number, billstyle, dcid, ccid, Period, Draft, PostSeq) "
                                   "VALUES (%1, '%2', '%3', %4, '%5', '%6', 1, 2, %1)")
                        .arg(l.dcode)
                        .arg(QLatin1StringView(l.date), QLatin1StringView(l.number))
                        .arg(l.style)
                        .arg(partner, store));
            lastBill = l.dcode;
            sql(QStringLiteral("INSERT INTO D_djxlh (dcode, billstyle, VC_lno, scid, ccid, xlh_no, tag, QTY) "
                               "VALUES (%1, %2, 1, '%3', '%4', '%5', 2, 100000000)")
                    .arg(l.dcode)
                    .arg(l.style)
                    .arg(goods, store, QLatin1StringView(l.serial)));
        }
        // WSN-002 is still in the warehouse stock.
        sql(QStringLiteral("INSERT INTO sw_kc_xlh (swkcid, scid, XULIE) VALUES (0, '%1', 'WSN-002')").arg(goods));
    }
    void TearDown() override
    {
        // Goods are still empty when the fixture was skipped or found none. The base TearDown
        // comes last because the deletes still need the fixture's connection.
        if (!goods.isEmpty()) {
            // Repair records go first: they are found through the IDs of the serial lines, and
            // once those lines are deleted the subselect would match nothing.
            sql(QStringLiteral("DELETE FROM Xlh_Wxjl WHERE Serial_ID IN (SELECT ID FROM D_djxlh WHERE dcode >= %1 AND dcode < %2)")
                    .arg(kFirstBill)
                    .arg(kFirstBill + 100));
            sql(QStringLiteral("DELETE FROM D_djxlh WHERE dcode >= %1 AND dcode < %2").arg(kFirstBill).arg(kFirstBill + 100));
            sql(QStringLiteral("DELETE FROM sd_lead WHERE dcode >= %1 AND dcode < %2").arg(kFirstBill).arg(kFirstBill + 100));
            // This row carries no bill code, so it is found by goods and serial.
            sql(QStringLiteral("DELETE FROM sw_kc_xlh WHERE scid = '%1' AND XULIE = 'WSN-002'").arg(goods));
        }
        BillTest::TearDown();
    }
    // The rows the window shows: "serial@date" each.
    QStringList shown(forms::TfrmQueryWindow& w)
    {
        // Rows are fetched to the end before they are counted, so the list compared is the full
        // one. It keeps the window's order, which makes the expected lists a check of the sorting
        // too.
        w.GrdMain->Model().FetchAllRows();
        QStringList out;
        const auto& m = w.GrdMain->Model();
        for (int r = 1; r <= m.DataRowCount(); ++r)
            out.append(m.GetDataCell(kSerialKind, r) + u'@' + m.GetDataCell(kDateKind, r));
        return out;
    }
    // The ID of a serial's line on a bill, or 0 when there is none, because an invalid QVariant
    // converts to 0. Callers that need the line check for a value above 0.
    int lineOf(int dcode, const char* serial)
    {
        return sqlValue(QStringLiteral("SELECT ID FROM D_djxlh WHERE dcode = :p1 AND xlh_no = :p2"), {dcode, QString::fromLatin1(serial)})
            .toInt();
    }
    // Enters a record by calling the procedure directly, past the dialog and its choices, so
    // status and date are strings and can carry values such as "a" or month 13. Names and values
    // are paired by position. The return value is the procedure's code, 0 for a saved record and
    // negative for a refusal.
    int save(const QString& kind, int record, int line, const QString& date, const QString& status)
    {
        return dm().ExecProc(QStringLiteral("Suc_Wxjl_save"),
                             {QStringLiteral("@szMode"), QStringLiteral("@nService_ID"), QStringLiteral("@nSerial_ID"),
                              QStringLiteral("@szService_Date"), QStringLiteral("@szQuestion"), QStringLiteral("@szDescription"),
                              QStringLiteral("@szStatus"), QStringLiteral("@szzcID"), QStringLiteral("@if_jxc")},
                             {QStringLiteral("N"), record, line, date, QStringLiteral("问题"), QStringLiteral("修理"), status, QString(),
                              kind});
    }

    QString goods, store, partner;
};

TEST_P(SerialRepairWindow, FollowsASerialThroughTheWarehouseBillsOnly)
{
    // For this window 'C' is the service mode and a blank the tracking. With flag 0 the tracking
    // shows WSN-002 alone, the serial present in sw_kc_xlh. With flag 1 it shows the five
    // warehouse lines by serial and then date, without the sale of the 15th.
    const struct {
        QChar mode;
        const char* flag;
        QStringList expected;
    } cases[] = {
        {u' ', "0", {QStringLiteral("WSN-002@2006-01-01")}},
        {u' ',
         "1",
         {QStringLiteral("WSN-001@2006-01-01"), QStringLiteral("WSN-001@2006-01-02"), QStringLiteral("WSN-002@2006-01-01"),
          QStringLiteral("WSN-003@2006-01-30"), QStringLiteral("WSN-003@2006-01-31")}},
        // The service keeps the lines dated after the begin and before the end.
        {u'C', "0", {QStringLiteral("WSN-001@2006-01-02"), QStringLiteral("WSN-003@2006-01-30")}},
    };
    for (const auto& c : cases) {
        inventory::TfrmQryPTypeSerialNumber w(dm(), c.mode);
        EXPECT_EQ(w.Service(), c.mode == u'C');
        w.Conditions.set(btCustom01, QStringLiteral("WSN"));
        w.Conditions.set(btPtype, goods);
        w.Conditions.set(btKtype, QStringLiteral("00000"));
        w.Conditions.set(btCustom02, QString::fromLatin1(c.flag));
        // The range is set in the tracking mode as well, where it must not cut: with flag 1 the
        // lines of the 1st and the 31st are still expected.
        w.Conditions.set(btDateBegin, QStringLiteral("2006-01-01"));
        w.Conditions.set(btDateEnd, QStringLiteral("2006-01-31"));
        ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
        EXPECT_EQ(shown(w), c.expected) << c.mode.toLatin1() << c.flag;
        EXPECT_EQ(w.Conditions.text(btKtype), u"") << "all warehouses travel as no condition";
    }
    // The book tracking lists the book bills' lines, the sale, and not the warehouse bills'.
    inventory::TfrmJxcSeriNoTrack book(dm(), u'C');
    // TfrmJxcSeriNoTrack reads the mode the other way round: 'C' is its tracking and a blank its
    // service. WSN-002 has a warehouse line on the 1st and the sale on the 15th, and the sale
    // alone may appear.
    book.Conditions.set(btCustom01, QStringLiteral("WSN-002"));
    book.Conditions.set(btPtype, goods);
    ASSERT_GE(book.Query(), 0);
    EXPECT_EQ(shown(book), QStringList{QStringLiteral("WSN-002@2006-01-15")});
}

TEST_P(SerialRepairWindow, RepairRecordsAreEnteredChangedAndDeletedOnTheSerialsLine)
{
    // The line on the outgoing bill 990202, not the one on the bill that brought WSN-001 in. The
    // date expected in the window, 2006-01-02, tells the two apart.
    const int line = lineOf(kFirstBill + 1, "WSN-001");
    ASSERT_GT(line, 0);
    inventory::TfrmSerialModifyRecord records(dm(), line, QStringLiteral("WSN-001"), QStringLiteral(" "));
    ASSERT_TRUE(records.Load()) << messages.all().toStdString();
    EXPECT_EQ(records.Count(), 0);
    EXPECT_EQ(records.lblProductDate->text(), u"2006-01-02");
    EXPECT_EQ(records.lblClient->text(), sqlValue(QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :p1"), {partner}).toString());
    EXPECT_EQ(records.lblGoodsUserCode->text(), sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {goods}).toString());
    EXPECT_TRUE(records.lblSendRepairSerial->text().endsWith(u"WSN-001"));

    // A new record starts on the log-in date with the first state.
    QString startDate;
    // Starts at -1 so that the later check for 0 cannot pass unless the callback has run.
    int startState = -1;
    // Stands in for the entry dialog: it gets the prepared record by reference, may change it, and
    // returns true as if the user had confirmed. The start values are copied out before the record
    // is overwritten.
    records.edit = [&](const QString& action, inventory::RepairRecord& r) {
        EXPECT_EQ(action, u"A");
        startDate = r.date;
        startState = r.state;
        // Members go by position: state, date, a text, the question, the recorder. The two texts
        // are easily swapped; the change further down expects 不开机 back as the question.
        r = {1, QStringLiteral("2006-02-01"), QStringLiteral("换电源"), QStringLiteral("不开机"), QString()};
        return true;
    };
    records.btnAddClick();
    EXPECT_EQ(startDate, dm().login().LoginDateText);
    EXPECT_EQ(startState, 0);
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.GrdMain->Model().GetDataCell(kStateKind, 1), dm().GetLibString(3178));
    // The recorder was left empty in the callback, yet the row must name the operator logged in.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Operator FROM Xlh_Wxjl WHERE Serial_ID = :p1"), {line}).toString(),
              dm().login().LoginOperatorId);

    // Changed: the dialog starts with the stored state; the third state is saved.
    records.GrdMain->SetCurrentRow(1);
    // The state arrives as the stored number 1 although the grid shows a text for it. Raising it
    // to 2 moves the shown text from string 3178 to 3179.
    records.edit = [&](const QString& action, inventory::RepairRecord& r) {
        EXPECT_EQ(action, u"M");
        EXPECT_EQ(r.state, 1);
        EXPECT_EQ(r.question, u"不开机");
        r.state = 2;
        return true;
    };
    records.btnModifyClick();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Status FROM Xlh_Wxjl WHERE Serial_ID = :p1"), {line}).toInt(), 2);
    EXPECT_EQ(records.GrdMain->Model().GetDataCell(kStateKind, 1), dm().GetLibString(3179));

    // The service list counts the records on the serial's line.
    inventory::TfrmQryPTypeSerialNumber service(dm(), u'C');
    service.Conditions.set(btCustom01, QStringLiteral("WSN-001"));
    service.Conditions.set(btPtype, goods);
    ASSERT_GE(service.Query(), 0);
    service.GrdMain->Model().FetchAllRows();
    // Without this flag the test would pass when the line is missing from the list, as the loop's
    // checks would then not run.
    bool counted = false;
    for (int r = 1; r <= service.GrdMain->Model().DataRowCount(); ++r)
        if (service.GrdMain->Model().GetDataCell(kLineKind, r).toInt() == line) {
            EXPECT_EQ(service.GrdMain->Model().GetDataCell(kCountKind, r).toDouble(), 1);
            EXPECT_EQ(service.GrdMain->Model().GetDataCell(kBillKind, r).toInt(), kFirstBill + 1);
            counted = true;
        }
    EXPECT_TRUE(counted);

    // Deleting asks first: cancelled, nothing goes.
    records.GrdMain->SetCurrentRow(1);
    // Replaces the question to the user. A false answer must leave the record, a true one must
    // remove it from the list and from the table.
    records.confirm = [] { return false; };
    records.btnDelClick();
    EXPECT_EQ(records.Count(), 1);
    records.confirm = [] { return true; };
    records.btnDelClick();
    EXPECT_EQ(records.Count(), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xlh_Wxjl WHERE Serial_ID = :p1"), {line}).toInt(), 0);
}

// The book stock's serial service opens the repair records by routine
// name; the records entered there count on its row and are of kind "G".
TEST_P(SerialRepairWindow, TheBookStocksServiceOpensTheRepairRecordsOfItsSerialLine)
{
    client::EntryRegistry registry;
    client::registerAllEntries(registry);
    // The runner is set for the whole process and finds an entry by its routine name; an unknown
    // name yields an empty QVariant. It holds the registry by reference and must not outlive it.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        const client::EntryRoutine* entry = registry.find(routine);
        return entry ? (*entry)(args) : QVariant();
    });
    // Declared after the registry and so destroyed before it, which takes the runner away while
    // the registry still exists, also when an ASSERT leaves the test early.
    const auto reset = qScopeGuard([] { client::setAreaRoutineRunner({}); });
    inventory::TfrmJxcSeriNoTrack book(dm(), u' ');
    // Confirms that a blank means the service in this window, the opposite of
    // TfrmQryPTypeSerialNumber.
    ASSERT_TRUE(book.Service());
    book.Conditions.set(btCustom01, QStringLiteral("WSN-002"));
    book.Conditions.set(btPtype, goods);
    ASSERT_GE(book.Query(), 0);
    book.GrdMain->Model().FetchAllRows();
    const int line = lineOf(kFirstBill + 4, "WSN-002");
    // Rows count from 1, so -1 is not a row and the check below stops the test if the sale's line
    // is missing.
    int row = -1;
    for (int r = 1; r <= book.GrdMain->Model().DataRowCount(); ++r)
        if (book.GrdMain->Model().GetDataCell(kLineKind, r).toInt() == line)
            row = r;
    ASSERT_GT(row, 0);
    book.GrdMain->SetCurrentRow(row);
    // Set up before the click, because the click does not return until the dialog is closed. The
    // handler enters a record and then accepts, which lets the click go on.
    test::whenModal<inventory::TfrmSerialModifyRecord>([&](inventory::TfrmSerialModifyRecord& records) {
        EXPECT_EQ(records.lblProductDate->text(), u"2006-01-15");
        records.edit = [](const QString&, inventory::RepairRecord& r) {
            r.date = QStringLiteral("2006-02-03");
            r.question = QStringLiteral("屏幕坏");
            return true;
        };
        records.btnAddClick();
        records.accept();
    });
    book.btnModifyRecordClick();
    // Read without a new Query in the test: the window itself has to bring the count up to date
    // after the dialog closes.
    EXPECT_EQ(book.GrdMain->Model().GetDataCell(kCountKind, row).toDouble(), 1);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT if_jxc FROM Xlh_Wxjl WHERE Serial_ID = :p1"), {line}).toString(), u"G");
}

// What the save refuses, and who may save.
TEST_P(SerialRepairWindow, RefusesBadRecordsAndOperatorsWithoutTheServiceRight)
{
    const int line = lineOf(kFirstBill + 1, "WSN-001");
    // A status of 3 lies just past the states 0 to 2 used here, and "a" is no number; both give
    // -2450, as does month 13. An unknown line has its own code, -2449. The last case is valid and
    // leaves the one record counted afterwards.
    const struct {
        int line;
        const char* date;
        const char* status;
        int code;
    } cases[] = {
        {line, "2006-02-01", "3", -2450},   {line, "2006-13-01", "1", -2450}, {line, "2006-02-01", "a", -2450},
        {999999, "2006-02-01", "1", -2449}, {line, "2006-02-01", "0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(save(QStringLiteral(" "), 0, c.line, QString::fromLatin1(c.date), QString::fromLatin1(c.status)), c.code)
            << c.date << c.status;
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xlh_Wxjl WHERE Serial_ID = :p1"), {line}).toInt(), 1);
    // Deleting a record that does not exist is refused with a code of its own. Two parameters are
    // enough in this mode.
    EXPECT_EQ(dm().ExecProc(QStringLiteral("Suc_Wxjl_save"), {QStringLiteral("@szMode"), QStringLiteral("@nService_ID")},
                            {QStringLiteral("D"), 987654}),
              -2178);

    // Saves through the given session instead of the fixture's login, so the rights tested are the
    // clerk's. The result is an error text and a code: a missing right shows as a text, success as
    // an empty text with 0.
    auto run = [&](ServerConnection& session, const char* kind) {
        return test::runProcedure(session, QStringLiteral("Suc_Wxjl_save"),
                                  {{QStringLiteral("@szMode"), QStringLiteral("N")},
                                   {QStringLiteral("@nService_ID"), 0},
                                   {QStringLiteral("@nSerial_ID"), line},
                                   {QStringLiteral("@szService_Date"), QStringLiteral("2006-03-01")},
                                   {QStringLiteral("@szStatus"), QStringLiteral("0")},
                                   {QStringLiteral("@if_jxc"), QString::fromLatin1(kind)}});
    };
    auto plain = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(plain);
    EXPECT_FALSE(run(*plain, " ").first.isEmpty());
    // Right 3149 covers records of the blank kind; the same session is refused for kind "G".
    auto warehouseService = test::clerkSession(*demo->client->server, GetParam(), {3149});
    ASSERT_TRUE(warehouseService);
    EXPECT_EQ(run(*warehouseService, " "), std::make_pair(QString(), 0));
    EXPECT_FALSE(run(*warehouseService, "G").first.isEmpty()) << "the book stock's service needs its own right";
    // One record from the table of cases and one from this clerk; the two refused calls added
    // none.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xlh_Wxjl WHERE Serial_ID = :p1"), {line}).toInt(), 2);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xlh_Wxjl WHERE Serial_ID = :p1 AND Operator = '0000000777'"), {line}).toInt(),
              1)
        << "recorded by the session's operator";
}

// The entry dialog starts from the record: a change with its state, a new
// one on the log-in date with the first state.
TEST_P(SerialRepairWindow, TheEntryDialogStartsWithTheStoredStateOrTheLoginDate)
{
    // State 2 differs from the default 0, so the check of the change cannot pass by a state left
    // unset.
    const inventory::RepairRecord stored{2, QStringLiteral("2006-02-01"), QStringLiteral("修好"), QStringLiteral("坏了"),
                                         QStringLiteral("张")};
    inventory::TfrmSerialRepail change(dm(), QStringLiteral("WSN-001"), QStringLiteral("M"), stored);
    EXPECT_EQ(change.cboState->currentIndex(), 2);
    EXPECT_EQ(change.cboState->currentText(), dm().GetLibString(3179));
    EXPECT_EQ(change.Record().date, u"2006-02-01");
    EXPECT_EQ(change.Record().question, u"坏了");
    EXPECT_EQ(change.lblRecorder->text(), u"张");
    // Gets the same filled record on purpose: with action "A" its state, date and question must be
    // ignored.
    inventory::TfrmSerialRepail add(dm(), QStringLiteral("WSN-001"), QStringLiteral("A"), stored);
    EXPECT_EQ(add.cboState->currentIndex(), 0);
    EXPECT_EQ(add.Record().date, dm().login().LoginDateText);
    EXPECT_TRUE(add.Record().question.isEmpty());
}

// Runs each test of the fixture once per engine. GetParam hands that engine to the clerk sessions,
// which must be opened for the same one.
INSTANTIATE_TEST_SUITE_P(Engines, SerialRepairWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
