// The auxiliary books of the customer kind on the demonstration account
// set through a real server, on both engines: the receivable account 1122
// with an opening of one customer and the current period's lines of two.
// Every book's totals are checked against the account's balance as the
// account books' own opening reader gives it at the range's end.
#include "bills/BillFixture.h"

#include "controls/accountgrid/AccountGridNew.h"
#include "controls/look/PickEdit.h"
#include "modules/auxbooks/AnalysisGrid.h"
#include "modules/auxbooks/AuxiliaryBooks.h"
#include "modules/auxbooks/TFrmAssistantCountParted.h"
#include "modules/auxbooks/TFrm_AccountCondition01.h"
#include "modules/auxbooks/TFrm_AccountCondition02.h"
#include "modules/auxbooks/TFrm_AccountCondition03.h"
#include "modules/auxbooks/TFrm_AccountCondition04.h"
#include "modules/auxbooks/TFrm_AccountCondition05.h"
#include "modules/auxbooks/TFrm_AccountCondition07.h"
#include "modules/auxbooks/TFrmMXtypeFX.h"
#include "modules/auxbooks/TFrmXAtypeFX.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/analyses/MultiColumnWindows.h"
#include "modules/books/AccountBooks.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "support/LedgerBooks.h"
#include "support/TempDir.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// The ids are the internal keys, not the codes an operator types: the dialogs below are given
// "1122" or "2203" and hand back these ten digits. Each level adds five digits, so 0000100001 and
// 0000100005 both lie under 00001, which is why the opening written in SetUp also touches 00001.
const QString k1001 = QStringLiteral("0000100001");
const QString k1122 = QStringLiteral("0000100005");
const QString k2203 = QStringLiteral("0000200004"); // 预收账款, a credit account

// What the helpers write stays in the server's database between tests, so each helper first looks
// for a trace of its own work and leaves when it finds one. The members, in contrast, belong to
// one test's object and are read again each time. A change to the posted amounts must be carried
// through the figures that the tests below spell out.
class AuxiliaryBooksOnTheDemo : public BillTest {
protected:
    void SetUp() override
    {
        // The base set-up provides the server and the login behind dm() and may skip the test. A
        // skip raised there only returns from the base function, so this one has to ask for it
        // before it runs its first query.
        BillTest::SetUp();
        if (IsSkipped())
            return;
        // The current period is read from the settings, and GetPeriodDates turns it into the first
        // and last day as ISO texts. Later code relies on that form: from.left(8) is the year and
        // month with both dashes, and to.mid(5, 2) is the month.
        period = sqlValue(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'period'")).toInt();
        dm().GetPeriodDates(period, from, to);
        // The two customers are the two lowest ids among undeleted leaves. The second query asks
        // for the minimum above the first. With no such customer MIN gives null, which becomes an
        // empty text and stops the test at the assertion below.
        first = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM ction WHERE if_kh = 1 AND child = 0 AND deled = 0")).toString();
        second = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM ction WHERE if_kh = 1 AND child = 0 AND deled = 0 AND dataid > :p1"),
                          {first})
                     .toString();
        ASSERT_FALSE(second.isEmpty()) << "the demonstration set has two customers";
        // Once per server: the first customer's opening 1,000.00 and the
        // current period's Dr 200.00 and Cr 300.00 of the first and Dr 50.00
        // of the second, posted.
        if (sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_qc WHERE acid = :p1 AND clientid = :p2"), {k1122, first}).toInt() == 0) {
            // Amounts are integers in ten-thousandths, so 10000000 is 1,000.00. This row is also
            // the mark that the guard above looks for, so that later set-ups on the same server do
            // not add the opening and the vouchers twice.
            sql(QStringLiteral("INSERT INTO Pz_qc (acid, clientid, JF_PR00) VALUES ('%1', '%2', 10000000)").arg(k1122, first));
            // Plain SQL carries nothing upwards, so the opening is added to the account and to its
            // parent 00001 by hand.
            for (const QString& id : {k1122, QStringLiteral("00001")})
                sql(QStringLiteral("UPDATE ation_pz SET JF_PR00 = JF_PR00 + 10000000 WHERE dataid = '%1'").arg(id));
            // The counter entry goes to the credit side of 1001 and of the same parent. 00001
            // therefore gains 1,000.00 on both sides, and the opening balances stay even.
            for (const QString& id : {k1001, QStringLiteral("00001")})
                sql(QStringLiteral("UPDATE ation_pz SET DF_PR00 = DF_PR00 + 10000000 WHERE dataid = '%1'").arg(id));
            // The days are built inside the period's first month: for a period starting on
            // 2024-03-01 they are 03-01, 03-05 and 03-09. Later tests use the day before the
            // period's end as a day without lines, so none of these may fall there.
            const QString d1 = from, d2 = from.left(8) + QStringLiteral("05"), d3 = from.left(8) + QStringLiteral("09");
            // In a line the values are the account, the debit and the credit, and the fifth is the
            // customer. The three vouchers are even in themselves, with 1001 as the other side:
            // 200.00 in debit and 300.00 in credit for the first customer, then 50.00 in debit for
            // the second.
            ASSERT_GT(test::saveVoucherDirect(*demo->db, d1, {{k1122, 2000000, 0, {}, first}, {k1001, 0, 2000000}}), 0);
            ASSERT_GT(test::saveVoucherDirect(*demo->db, d2, {{k1001, 3000000, 0}, {k1122, 0, 3000000, {}, first}}), 0);
            ASSERT_GT(test::saveVoucherDirect(*demo->db, d3, {{k1122, 500000, 0, {}, second}, {k1001, 0, 500000}}), 0);
            // CHECKE is filled before posting, and for whatever voucher still has it blank, not
            // just for the three above. That is why the count returned by postAuditedDirect is
            // tested for at least three rather than for exactly three.
            sql(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '0000000001' WHERE CHECKE = ''"));
            ASSERT_GE(test::postAuditedDirect(*demo->db), 3);
        }
    }
    // The balance of 1122 (for one customer or all) at the end of the day,
    // on the account's side, from the account books' reader.
    qint64 balanceAt(const QString& day, const QString& customer = QString())
    {
        // The reader only knows openings, so the balance at the end of a day is taken as the
        // opening of the next day: for 2024-03-31 it is asked for 2024-04-01. On this debit
        // account a positive result is a debit balance. A failed read is reported by an EXPECT,
        // since an ASSERT cannot be used in a function that returns a value.
        books::BookOpening o;
        const QString next = QDate::fromString(day, Qt::ISODate).addDays(1).toString(Qt::ISODate);
        // The whole account is read from ation_pz_A, and a balance narrowed to one customer from
        // ation_pz_DA. The choice follows from whether a customer was passed, so an empty text
        // means the whole account.
        EXPECT_GE(books::readBookOpening(dm(), customer.isEmpty() ? QStringLiteral("ation_pz_A") : QStringLiteral("ation_pz_DA"), k1122,
                                         {.partner = customer}, next, o),
                  0);
        return o.balance;
    }
    auxbooks::AuxBookQuery query(const QString& code, const QString& item = auxbooks::kAllItems) const
    {
        // The defaults fit the customer books on 1122 for the current period. In "CXK" the letters
        // after the first are XK, a book with one row per account, so the account is left open.
        // "CKX" and "CSL" get 1122. Four-letter codes get 1122 too, and their tests set the
        // account themselves.
        auxbooks::AuxBookQuery q;
        q.code = code;
        q.startDate = from;
        q.endDate = to;
        q.accountId = code.mid(1, 2) == u"XK" ? auxbooks::kAllItems : k1122;
        q.itemId = item;
        return q;
    }

    // The operator's column set of an index account with the proposed
    // columns of each account given, in order (a leaf proposes itself);
    // made once per server, its ORDERID.
    int columnSet(const QString& index, const QStringList& columnAccounts)
    {
        using analyses::soncolation;
        // An existing set of the index account is looked up first and returned as it is, without a
        // look at columnAccounts. The columns given by the first caller on a server therefore
        // stand for later callers with the same index account, whatever accounts they pass.
        client::ClientDataSet list;
        soncolation(dm(), QStringLiteral("R"), QStringLiteral("ASONCOLNDX"), QString(), QString(), 0, 0, &list);
        for (list.first(); !list.eof(); list.next())
            if (list.fieldByName(u"dataid").asString() == index)
                return int(list.fieldByName(u"ORDERID").asInteger());
        // With no set found, one is created, and the positive number returned is the set's key.
        // The columns are attached to it below, and the books take it as columnSetId.
        const int set = soncolation(dm(), QStringLiteral("A"), QStringLiteral("ASONCOLNDX"), index, QStringLiteral("多栏"), 0, 0);
        EXPECT_GT(set, 0);
        for (const QString& account : columnAccounts) {
            // The columns are not written straight from the given accounts. Each account is first
            // asked for its proposed columns, and each proposal is then added to the set with its
            // own caption and ORDERID. An account with several proposals would thus give several
            // columns.
            client::ClientDataSet proposed;
            EXPECT_EQ(soncolation(dm(), QStringLiteral("C"), QStringLiteral("ASONCOL"), account, QString(), 0, 0, &proposed), 0);
            for (proposed.first(); !proposed.eof(); proposed.next())
                EXPECT_EQ(soncolation(dm(), QStringLiteral("A"), QStringLiteral("ASONCOL"), proposed.fieldByName(u"dataid").asString(),
                                      proposed.fieldByName(u"wh_mc").asString(), set, int(proposed.fieldByName(u"ORDERID").asInteger())),
                          0);
        }
        return set;
    }
    // Index account and column are the same here, so the set has a single column and the figures
    // in it can be compared directly with the book's own debit, credit and balance.
    int receivableColumnSet() { return columnSet(k1122, {k1122}); }

    // Once per server: 2203 kept by projects too (class 00099, P1 and P2 of
    // level 2), the first customer's Cr 100.00 on P1 and Cr 40.00 on P2 on
    // the range's first day, posted.
    void projectsOn2203()
    {
        // The presence of the first project marks the work as done. The assertions in here return
        // from this helper alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as
        // well when it fails.
        if (sqlValue(QStringLiteral("SELECT COUNT(*) FROM Mtion WHERE dataid = :p1"), {p1}).toInt() != 0)
            return;
        // The account has to be marked as kept by projects of class 00099 before vouchers with a
        // project are saved on it. The class row is of level 1 and its two projects of level 2,
        // with ids that start with the class's id.
        sql(QStringLiteral("UPDATE ation_pz SET JC_Mtion = 1, Checkmcid = '00099' WHERE dataid = '%1'").arg(k2203));
        sql(QStringLiteral("INSERT INTO Mtion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES ('00099', '00000', 1, 2, 'X', '工程类')"));
        sql(QStringLiteral("INSERT INTO Mtion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '00099', 2, 'P1', '一号工程')").arg(p1));
        sql(QStringLiteral("INSERT INTO Mtion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '00099', 2, 'P2', '二号工程')").arg(p2));
        // Both vouchers debit 1001 and credit 2203 for the first customer, with the project as the
        // last value of the line. Together they make 1,400,000 ten-thousandths, or 140.00, the
        // total that the project books and the analyses below are measured against.
        ASSERT_GT(test::saveVoucherDirect(*demo->db, from, {{k1001, 1000000, 0}, {k2203, 0, 1000000, {}, first, 0, 0, 0, p1}}), 0);
        ASSERT_GT(test::saveVoucherDirect(*demo->db, from, {{k1001, 400000, 0}, {k2203, 0, 400000, {}, first, 0, 0, 0, p2}}), 0);
        sql(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '0000000001' WHERE CHECKE = ''"));
        ASSERT_GE(test::postAuditedDirect(*demo->db), 2);
    }
    // The balance of 2203 for a project and a customer at the range's end,
    // on the account's (credit) side, from the account books' reader.
    qint64 pairBalance(const QString& project, const QString& customer)
    {
        // Customer and project are both set, so the reader gives the balance of exactly that pair.
        // 2203 is a credit account, so a positive result stands for a credit: 1000000 for the
        // first customer on the first project, as posted above.
        books::BookOpening o;
        const QString next = QDate::fromString(to, Qt::ISODate).addDays(1).toString(Qt::ISODate);
        EXPECT_GE(books::readBookOpening(dm(), QStringLiteral("ation_pz_DA"), k2203, {.partner = customer, .project = project}, next, o),
                  0);
        return o.balance;
    }
    // The ids carry the class 00099 as their first five digits, which makes them its children.
    // They are joined into quoted lists such as '0009900001','0009900002' wherever a query takes
    // several projects.
    const QString p1 = QStringLiteral("0009900001"), p2 = QStringLiteral("0009900002");

    // Once per server, after projectsOn2203: an account for each of the
    // other kinds, kept by projects of the same class too (5101 by
    // department, 1221 by employee, 1123 by supplier), each with Dr 70.00
    // of its first item on P1 and Cr 20.00 on P2 in the range, posted.
    struct KindAccount {
        // This pairs the account that keeps a kind with the one item of that kind whose balance
        // the tests follow.
        QString account, item;
    };
    // The key is the kind's letter, the same one that stands in the book codes. The map is filled
    // anew in each test that calls everyKindKept, while the accounts and vouchers behind it are
    // written once per server.
    QMap<QChar, KindAccount> kinds;
    void everyKindKept()
    {
        // The lambda gives the lowest id among a table's undeleted leaves. The filter is pasted
        // directly behind the condition, so it needs its leading " AND ". Customers and suppliers
        // share the table ction, and if_kh = 0 picks the suppliers. An empty table yields an empty
        // text, caught by the assertion further down.
        const auto firstLeaf = [this](const char* table, const char* filter) {
            return sqlValue(QStringLiteral("SELECT MIN(dataid) FROM %1 WHERE child = 0 AND deled = 0%2")
                                .arg(QLatin1StringView(table), QLatin1StringView(filter)))
                .toString();
        };
        // The entries for C and M only point at what SetUp and projectsOn2203 have posted, so
        // projectsOn2203 must have run before. The map is filled ahead of the guard below because
        // a later test needs it even when the database is already prepared.
        kinds = {{u'D', {QStringLiteral("0000500002"), firstLeaf("department", "")}},
                 {u'E', {QStringLiteral("0000100007"), firstLeaf("etion", "")}},
                 {u'C', {k1122, first}},
                 {u'S', {QStringLiteral("0000100006"), firstLeaf("ction", " AND if_kh = 0")}},
                 {u'M', {k2203, p1}}};
        // Only the three kinds that need new accounts are listed, each with the column of ation_pz
        // that switches the kind on. The name is pasted into the UPDATE as it stands, since a
        // column name cannot be bound as a parameter.
        const struct {
            QChar kind;
            const char* flag;
        } kept[] = {{u'D', "JC_BM"}, {u'E', "JC_ZY"}, {u'S', "JC_DW"}};
        for (const auto& k : kept)
            ASSERT_FALSE(kinds[k.kind].item.isEmpty()) << "the demonstration set has an item of " << QString(k.kind).toStdString();
        // The department account stands for all three: if it is already kept by projects, the
        // vouchers exist and a second run would double the balances.
        if (sqlValue(QStringLiteral("SELECT JC_Mtion FROM ation_pz WHERE dataid = :p1"), {kinds[u'D'].account}).toInt() == 1)
            return;
        const QString d2 = from.left(8) + QStringLiteral("06");
        for (const auto& k : kept) {
            const KindAccount& a = kinds[k.kind];
            sql(QStringLiteral("UPDATE ation_pz SET %1 = 1, JC_Mtion = 1, Checkmcid = '00099' WHERE dataid = '%2'")
                    .arg(QLatin1StringView(k.flag), a.account));
            // The two lines carry the same item but different projects: 70.00 in debit on the
            // first and 20.00 in credit on the second. The account thus moves by 500000
            // ten-thousandths, or 50.00, and does not come back to zero, which the test of the 24
            // books depends on.
            test::TestLine dr{a.account, 700000, 0}, cr{a.account, 0, 200000};
            // Both lines are changed through pointers, so the item lands in dr and cr themselves.
            // The kind decides the field: department for D, partner for S and, through the last
            // branch, employee for E.
            for (test::TestLine* l : {&dr, &cr}) {
                if (k.kind == u'D')
                    l->dept = a.item;
                else if (k.kind == u'S')
                    l->partner = a.item;
                else
                    l->employee = a.item;
            }
            dr.project = p1;
            cr.project = p2;
            // The debit voucher is dated on the range's first day and the credit voucher on the
            // sixth, each with 1001 as the other side.
            ASSERT_GT(test::saveVoucherDirect(*demo->db, from, {dr, {k1001, 0, 700000}}), 0);
            ASSERT_GT(test::saveVoucherDirect(*demo->db, d2, {{k1001, 200000, 0}, cr}), 0);
        }
        sql(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '0000000001' WHERE CHECKE = ''"));
        // Two vouchers for each of the three kinds make the six that must at least be posted.
        ASSERT_GE(test::postAuditedDirect(*demo->db), 6);
    }
    // The balance of an account (for one item of the kind, or all) at the
    // range's end, signed on the debit side.
    qint64 debitBalance(const QString& account, QChar kind = QChar(), const QString& item = QString())
    {
        // The nested conditional yields one of four members, and the item is assigned to that
        // member. Customers and suppliers both end up in partner. Without a kind the empty item
        // goes to partner too, which leaves the reading unrestricted.
        books::OpeningItems items;
        (kind == u'D' ? items.department : kind == u'E' ? items.employee : kind == u'M' ? items.project : items.partner) = item;
        books::BookOpening o;
        const QString next = QDate::fromString(to, Qt::ISODate).addDays(1).toString(Qt::ISODate);
        EXPECT_GE(books::readBookOpening(dm(), item.isEmpty() ? QStringLiteral("ation_pz_A") : QStringLiteral("ation_pz_DA"), account,
                                         items, next, o),
                  0);
        // The reader answers on the account's own side, so a credit account is turned round. The
        // 140.00 in credit on 2203 comes out as -1400000, and tests can then compare debit and
        // credit accounts by one rule.
        return isDebit(account) ? o.balance : -o.balance;
    }
    bool isDebit(const QString& account)
    {
        return sqlValue(QStringLiteral("SELECT direction FROM ation_pz WHERE dataid = :p1"), {account}).toString().toLower() == u"d";
    }

    int period = 0;
    QString from, to, first, second;
};

} // namespace

// 科目客户账: one row per customer of 1122, the total's closing the
// account's balance; the detail's year rows close each customer's row.
TEST_P(AuxiliaryBooksOnTheDemo, AccountByCustomerBookTotalsTheAccountsBalance)
{
    // One row per customer and a total as the last row are expected, so at least three rows exist
    // with two customers on the account. The total is checked against the account read without a
    // customer, which would expose a customer left out of the book.
    auxbooks::AuxiliaryBooks books(dm());
    ASSERT_EQ(books.fillItemAccount(query(QStringLiteral("CKX"))), 0) << books.message().toStdString() << messages.all().toStdString();
    const QList<auxbooks::ItemAccountRow>& rows = books.generalRows();
    ASSERT_GE(rows.size(), 3);
    const auxbooks::ItemAccountRow& total = rows.last();
    ASSERT_TRUE(total.total);
    EXPECT_EQ(total.closing, balanceAt(to));
    // The opening is the balance at the end of the day before the range. balanceAt adds the day
    // again, so the reader is in fact asked for the opening of the range's first day.
    EXPECT_EQ(total.opening, balanceAt(QDate::fromString(from, Qt::ISODate).addDays(-1).toString(Qt::ISODate)));
    // The row is returned by value, so a missing customer can be answered with an empty row after
    // the failure is recorded. The comparisons below then still run and show what else differs.
    const auto row = [&](const QString& id) {
        for (const auxbooks::ItemAccountRow& r : rows)
            if (r.id == id)
                return r;
        ADD_FAILURE() << "no row for " << id.toStdString();
        return auxbooks::ItemAccountRow{};
    };
    const auxbooks::ItemAccountRow a = row(first), b = row(second);
    EXPECT_EQ(a.closing, balanceAt(to, first));
    // The net movement of the first customer is 2000000 - 3000000 = -1000000, a credit of 100.00.
    // The closing here is signed, positive for a debit, and the direction text follows from that
    // sign, with 平 for zero.
    EXPECT_EQ(a.dr - a.cr, 2000000 - 3000000);
    EXPECT_EQ(b.dr, 500000);
    EXPECT_EQ(a.closingDirection(), a.closing > 0 ? QStringLiteral("借") : a.closing < 0 ? QStringLiteral("贷") : QStringLiteral("平"));

    // The detail level: each customer's last year row shows its closing.
    ASSERT_EQ(books.fillDetail(query(QStringLiteral("CKX"))), 0) << books.message().toStdString();
    // The two lists run in parallel: the entry of rowGroups at an index names the customer to whom
    // the row at that index belongs. The first and last index of an id therefore bound that
    // customer's part of the detail.
    const QList<books::BookRow>& detail = books.rows();
    const QStringList& groups = books.rowGroups();
    for (const auxbooks::ItemAccountRow& r : {a, b}) {
        const qsizetype last = groups.lastIndexOf(r.id);
        ASSERT_GE(last, 0);
        EXPECT_EQ(detail[last].kind, books::RowKind::YearTotal);
        // Rows of this kind hold the balance without a sign and keep the direction apart, so the
        // signed closing of the general level is compared by its magnitude.
        EXPECT_EQ(detail[last].balance, std::llabs(r.closing));
        EXPECT_TRUE(detail[groups.indexOf(r.id)].caption.endsWith(books::kOpeningCaption));
    }
}

// 客户科目账 and 客户三栏账 of the first customer: the account's row and the
// last period row both close at the customer's balance.
TEST_P(AuxiliaryBooksOnTheDemo, CustomerByAccountAndThreeColumnBooksCloseAtTheCustomersBalance)
{
    // The same customer is read through two books that are filled in different ways, one row per
    // account and then one row per period. Agreement of both with the same balance shows that
    // neither lets in lines of the other customer.
    auxbooks::AuxiliaryBooks books(dm());
    ASSERT_EQ(books.fillItemAccount(query(QStringLiteral("CXK"), first)), 0) << books.message().toStdString();
    qint64 closing = 0;
    // The flag keeps a missing row apart from a closing of zero, which the amount by itself could
    // not do.
    bool found = false;
    for (const auxbooks::ItemAccountRow& r : books.generalRows())
        if (r.id == k1122) {
            closing = r.closing;
            found = true;
        }
    ASSERT_TRUE(found);
    EXPECT_EQ(closing, balanceAt(to, first));

    ASSERT_EQ(books.fillThreeColumn(query(QStringLiteral("CSL"), first)), 0) << books.message().toStdString();
    const QList<books::BookRow>& rows = books.rows();
    // The range lies within one month, so there is one month row and one year row behind the
    // opening. The single lines do not appear at this level: 200.00 and 300.00 are each the sum
    // for the month.
    ASSERT_EQ(rows.size(), 3) << "the opening, the period's month and year rows";
    EXPECT_EQ(rows[0].caption, QStringLiteral("期初余额"));
    EXPECT_EQ(rows[1].dr, 2000000);
    EXPECT_EQ(rows[1].cr, 3000000);
    EXPECT_EQ(rows[1].caption, QStringLiteral("当前合计"));
    EXPECT_EQ(rows[2].caption, QStringLiteral("当前累计"));
    const qint64 expected = balanceAt(to, first);
    EXPECT_EQ(rows[1].balance, std::llabs(expected));
    EXPECT_EQ(rows[1].direction, expected > 0 ? QStringLiteral("借") : expected < 0 ? QStringLiteral("贷") : QStringLiteral("平"));
    EXPECT_EQ(rows[2].balance, rows[1].balance);

    // A customer without lines: the opening row and the end month's rows.
    auxbooks::AuxBookQuery none = query(QStringLiteral("CSL"), first);
    // Start and end are both set to the day before the period's end, after the last voucher of the
    // ninth. Unlike the multi-column book in the next test, this book still gives the end month's
    // rows, and with no movement they keep the opening's direction.
    none.startDate = none.endDate = QDate::fromString(to, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    ASSERT_EQ(books.fillThreeColumn(none), 0);
    ASSERT_EQ(books.rows().size(), 3);
    EXPECT_EQ(books.rows()[1].month, to.mid(5, 2));
    EXPECT_EQ(books.rows()[1].direction, books.rows()[0].direction);
}

// 客户多栏账 of 1122 against its own column: the first customer's opening,
// Dr 200.00 and Cr 300.00 on the column, the running balance closing at
// the customer's balance (1,000.00 → 1,200.00 → 900.00 on a fresh year);
// the second customer's book holds its Dr 50.00 only; a range without the
// item's lines gives the opening alone, its column's opening beside it.
TEST_P(AuxiliaryBooksOnTheDemo, CustomerMultiColumnBookSpreadsTheCustomersLinesOverTheSet)
{
    auxbooks::AuxBookQuery q = query(QStringLiteral("CDL"), first);
    // The set must exist before the query is turned into conditions, since the book takes its
    // columns from the set's number.
    q.columnSetId = receivableColumnSet();
    ASSERT_GT(q.columnSetId, 0);
    analyses::MultiColumnLedger book(dm());
    ASSERT_TRUE(book.run(auxbooks::multiColumnConditions(q))) << messages.all().toStdString();
    ASSERT_EQ(book.captions().size(), 1);
    const QList<analyses::MultiColumnRow>& rows = book.rows();
    ASSERT_EQ(rows.size(), 5) << "the opening, two lines, the month and year rows";
    // This book works in currency units as double, the account reader in ten-thousandths, so
    // readings are divided by 10000 before they are compared. An opening of zero is ruled out
    // because the column's opening could then be missing without notice.
    const double opening = double(balanceAt(QDate::fromString(from, Qt::ISODate).addDays(-1).toString(Qt::ISODate), first)) / 10000;
    ASSERT_NE(opening, 0) << "the customer's opening of 1,000.00";
    EXPECT_EQ(rows[0].label, QStringLiteral("期初余额"));
    EXPECT_DOUBLE_EQ(rows[0].balance, opening);
    ASSERT_EQ(rows[0].columns.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].columns[0], opening) << "the column's opening for the item, on the book's side";
    // The column figure is the net on the debit side, so the credit of 300.00 appears as -300. The
    // running balance starts from the opening: 1,000.00 + 200.00 = 1,200.00, and then 1,200.00 -
    // 300.00 = 900.00, which is the opening less 100.00.
    const struct {
        double debit, credit, column, balance;
    } lines[] = {{200, 0, 200, opening + 200}, {0, 300, -300, opening - 100}};
    // The lines start at index 1 because the opening takes index 0. A positive voucher number on a
    // line is what lets the window open its voucher; balances are compared without their sign.
    for (int i = 0; i < 2; ++i) {
        const analyses::MultiColumnRow& r = rows[1 + i];
        EXPECT_EQ(r.kind, analyses::MultiColumnRow::Kind::Line);
        EXPECT_DOUBLE_EQ(r.debit, lines[i].debit);
        EXPECT_DOUBLE_EQ(r.credit, lines[i].credit);
        EXPECT_DOUBLE_EQ(r.columns[0], lines[i].column);
        EXPECT_DOUBLE_EQ(r.balance, std::abs(lines[i].balance));
        EXPECT_GT(r.voucher, 0);
    }
    // The month's figure is the sum of the column over the two lines, 200 - 300 = -100, without
    // the opening. The closing below gets its sign back from the direction, since the row stores a
    // magnitude.
    EXPECT_DOUBLE_EQ(rows[3].columns[0], -100) << "the month's net on the column";
    EXPECT_DOUBLE_EQ(rows[4].balance * (rows[4].direction == u"借" ? 1 : -1), double(balanceAt(to, first)) / 10000);

    auxbooks::AuxBookQuery other = query(QStringLiteral("CDL"), second);
    other.columnSetId = q.columnSetId;
    ASSERT_TRUE(book.run(auxbooks::multiColumnConditions(other)));
    // The same book object is run again, so its rows must be replaced rather than added to. One
    // line for the second customer leaves four rows: opening, line, month and year.
    ASSERT_EQ(book.rows().size(), 4);
    EXPECT_DOUBLE_EQ(book.rows()[1].debit, 50);
    EXPECT_DOUBLE_EQ(book.rows()[1].columns[0], 50);

    auxbooks::AuxBookQuery quiet = q;
    // On a day without lines the opening of the book already contains the whole movement of the
    // period, so it is compared with the balance at the end of the day before, not with the
    // opening checked earlier.
    quiet.startDate = quiet.endDate = QDate::fromString(to, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    ASSERT_TRUE(book.run(auxbooks::multiColumnConditions(quiet)));
    ASSERT_EQ(book.rows().size(), 1) << "the opening alone";
    const double before = double(balanceAt(QDate::fromString(quiet.startDate, Qt::ISODate).addDays(-1).toString(Qt::ISODate), first))
        / 10000;
    EXPECT_DOUBLE_EQ(book.rows()[0].balance, before);
    EXPECT_DOUBLE_EQ(book.rows()[0].columns.value(0), before);

    // A credit book (2203) with a debit column (1122): no line of the
    // customer on 2203, the opening row alone, 1122's opening negated.
    auxbooks::AuxBookQuery credit = q;
    // The single row expected here depends on projectsOn2203 not yet having posted on this server,
    // since it credits 2203 for this very customer. The test therefore has to come before those
    // that call it.
    credit.accountId = k2203;
    credit.bookDirection = QStringLiteral("l");
    // The order of the accounts fixes the columns: 2203 at index 0 and 1122 at index 1. In a
    // credit book the debit opening of 1122 counts against the book's side, so 1,000.00 is shown
    // as -1,000.00.
    credit.columnSetId = columnSet(k2203, {k2203, k1122});
    ASSERT_TRUE(book.run(auxbooks::multiColumnConditions(credit))) << messages.all().toStdString();
    ASSERT_EQ(book.captions().size(), 2);
    ASSERT_EQ(book.rows().size(), 1);
    EXPECT_EQ(book.rows()[0].direction, QStringLiteral("贷"));
    EXPECT_DOUBLE_EQ(book.rows()[0].balance, 0);
    EXPECT_DOUBLE_EQ(book.rows()[0].columns.value(1), -opening) << "a debit column in a credit book";
}

// 客户多栏账 in the window: its dialog refuses 确定 without a set, then
// without a customer; deletes a set at once; the scheme slots; the book's
// rows in the multi-column layout and the voucher of a line.
TEST_P(AuxiliaryBooksOnTheDemo, CustomerMultiColumnBookThroughItsDialogAndWindow)
{
    const int set = receivableColumnSet();
    ASSERT_GT(set, 0);
    {
        // A second set (on 1001) to delete from the dialog.
        auxbooks::TFrm_AccountCondition03 dialog(dm(), QStringLiteral("CDL"), query(QStringLiteral("CDL")));
        ASSERT_TRUE(dialog.ready());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("客户三栏总账选择框"));
        EXPECT_EQ(dialog.Label_Xtype->text(), QStringLiteral("客    户："));
        // The count is taken before the extra set is made, so the test needs no fixed number of
        // sets. The set on 1001 is created past the dialog, which is why loadColumnAccounts has to
        // be called before the list shows it.
        const int before = dialog.AtypeTree->count();
        ASSERT_GE(before, 1);
        ASSERT_EQ(analyses::soncolation(dm(), QStringLiteral("A"), QStringLiteral("ASONCOLNDX"), k1001, QStringLiteral("现金多栏"), 0, 0)
                      > 0,
                  true);
        dialog.loadColumnAccounts();
        ASSERT_EQ(dialog.AtypeTree->count(), before + 1);
        EXPECT_FALSE(dialog.deleteColumnSet()) << "none chosen";
        // The list and the table behind it have the same order, so a record's row number can be
        // used as the list's row. The set to delete is found by its index account, as its place in
        // the list is not known beforehand.
        for (int r = 0; r < dialog.columnSets().rowCount(); ++r)
            if (dialog.columnSets().value(r, dialog.columnSets().fieldIndex(QStringLiteral("dataid"))).toString() == k1001)
                dialog.AtypeTree->setCurrentRow(r);
        ASSERT_TRUE(dialog.deleteColumnSet());
        EXPECT_EQ(dialog.AtypeTree->count(), before);

        auxbooks::MultiColumnItemConditions c = dialog.conditions();
        // byPeriod is switched off so that the two dates set here are taken. The same is done
        // wherever a test below fills in a dialog.
        c.range.byPeriod = false;
        c.range.startDate = QDate::fromString(from, Qt::ISODate);
        c.range.endDate = QDate::fromString(to, Qt::ISODate);
        EXPECT_EQ(c.setCaption, dialog.AtypeTree->item(0)->text()) << "none chosen: the first set's caption";
        // Clearing the caption undoes the preset choice of the first set. The refusals come in a
        // fixed order, first the column set and then the customer, so the second message can only
        // be seen once a set has been selected.
        c.setCaption.clear();
        dialog.applyConditions(c);
        dialog.accept();
        EXPECT_EQ(messages.last(), auxbooks::kChooseColumnSet);
        for (int r = 0; r < dialog.columnSets().rowCount(); ++r)
            if (dialog.columnSets().value(r, dialog.columnSets().fieldIndex(QStringLiteral("ORDERID"))).toInt() == set)
                dialog.AtypeTree->setCurrentRow(r);
        dialog.accept();
        // A refused accept leaves the dialog's result as it was, and that starts as Rejected. The
        // check thus shows that the dialog was not closed with success.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(messages.last(), QStringLiteral("客户条件不能为空，请选择客户！"));
        c = dialog.conditions();
        c.itemId = first;
        c.itemText = QStringLiteral("客户甲");
        // The position of each value is the stored format: dates, a flag, the customer's id and
        // name, the set's caption and another flag. A change of order would make schemes already
        // stored read into the wrong fields. The unused slots still count, twenty in total.
        const QStringList stored = c.schemeSlots();
        ASSERT_EQ(stored.size(), 20);
        EXPECT_EQ(stored.mid(0, 7),
                  (QStringList{from, to, QStringLiteral("0"), first, QStringLiteral("客户甲"), dialog.AtypeTree->currentItem()->text(),
                               QStringLiteral("0")}));
        EXPECT_TRUE(stored[5].startsWith(u"1122 ")) << "the set's code, a blank, its name";
        // The second object starts from the defaults with a null date, so equal slots can only
        // come from what applyScheme read.
        auxbooks::MultiColumnItemConditions back = auxbooks::MultiColumnItemConditions::defaults(QStringLiteral("CDL"), QDate());
        back.applyScheme(stored);
        EXPECT_EQ(back.schemeSlots(), stored) << "a scheme reads back as it was stored";
    }

    // The timer has to be set before ShowAuxBook, which opens the dialog modally and does not
    // return until it is closed. Its event loop then runs this lambda, which finds the dialog as
    // the active modal widget, fills it and accepts it.
    QTimer::singleShot(0, [this, set] {
        auto* d = qobject_cast<auxbooks::TFrm_AccountCondition03*>(QApplication::activeModalWidget());
        if (!d)
            return;
        auxbooks::MultiColumnItemConditions c = d->conditions();
        c.range.byPeriod = false;
        c.range.startDate = QDate::fromString(from, Qt::ISODate);
        c.range.endDate = QDate::fromString(to, Qt::ISODate);
        c.itemId = first;
        c.itemText = QStringLiteral("客户甲");
        for (int r = 0; r < d->columnSets().rowCount(); ++r)
            if (d->columnSets().value(r, d->columnSets().fieldIndex(QStringLiteral("ORDERID"))).toInt() == set)
                c.setCaption = d->AtypeTree->item(r)->text();
        d->applyConditions(c);
        d->accept();
    });
    // The window is held by a QPointer, which becomes null when the window is deleted, so a look
    // at it after closing does not touch freed memory.
    QPointer<auxbooks::TFrmAssistantCountParted> w = auxbooks::ShowAuxBook(dm(), QStringLiteral("CDL"),
                                                                           auxbooks::bookCaption(QStringLiteral("CDL")));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->AGrid_Main->isVisible()) << messages.all().toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("辅助核算账簿——客户多栏账"));
    EXPECT_EQ(w->conditions().columnSetId, set);
    EXPECT_EQ(w->conditions().accountId, k1122);
    controls::AccountGridModel& grid = w->AGrid_Main->Model();
    EXPECT_EQ(grid.HeadMode(), controls::TAccountGridMode::agmDuoLan);
    EXPECT_EQ(grid.DuoLanCount(), 1);
    EXPECT_EQ(grid.DuoLanLastName(), QStringLiteral("借方"));
    ASSERT_EQ(grid.DataRowCount(), 5);
    // GetCell takes the column first and then the row, and data rows count from 1. Row 1 is the
    // opening, rows 2 and 3 are the two lines, 4 the month and 5 the year. The set's first column
    // is data column 50.
    EXPECT_EQ(grid.GetCell(1, 1), QStringLiteral("期初余额"));
    EXPECT_EQ(grid.GetCell(50, 2), books::amountText(2000000));
    EXPECT_EQ(grid.GetCell(50, 3), books::amountText(3000000));
    EXPECT_EQ(grid.GetCellFont(50, 3).color, controls::clRed) << "Cr 300.00 against a debit book";
    EXPECT_EQ(grid.GetCell(8, 2), books::amountText(2000000));
    EXPECT_EQ(grid.GetCell(11, 3), books::amountText(3000000));
    EXPECT_TRUE(grid.GetCell(24, 4).isEmpty()) << "a total row has no day";
    const qint64 closing = balanceAt(to, first);
    // The closing is formatted from currency units without its sign, as the grid shows the
    // direction apart from the amount.
    EXPECT_EQ(grid.GetCell(21, 5), RoundTo4Str(double(std::llabs(closing)) / 10000));
    EXPECT_TRUE(w->tbtn_LoadVoucher->isVisible());
    EXPECT_FALSE(w->tbtn_LoadDetail->isVisible());
    EXPECT_EQ(w->Label_Xtype->text(), QStringLiteral("客户名称："));
    EXPECT_EQ(w->Atype_Edit->text(),
              sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {k1122}).toString().trimmed());
    EXPECT_EQ(w->Xtype_Edit->text(), sqlValue(QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :p1"), {first}).toString().trimmed());
    EXPECT_TRUE(w->Xtype_Edit->isVisible());
    EXPECT_EQ(w->printTitle(), QStringLiteral("客户多栏账"));
    test::TempDir out;
    const QString pdf = out.file(QStringLiteral("multi.pdf"));
    EXPECT_TRUE(w->print(u'G', pdf)) << messages.all().toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // Row 1 is the opening, which has no voucher behind it, so the action must refuse with its
    // message rather than open something.
    w->AGrid_Main->SetRow(1);
    EXPECT_FALSE(w->loadVoucher());
    EXPECT_EQ(messages.last(), auxbooks::kNoVoucherOnRow);
    w->close();
}

// The condition dialog of 客户三栏账 on the kind's accounts: an account
// typed by its code, the customer of a scheme, the range by dates.
TEST_P(AuxiliaryBooksOnTheDemo, ConditionDialogResolvesTheAccountAndHandsTheQueryBack)
{
    auxbooks::TFrm_AccountCondition01 dialog(dm(), QStringLiteral("CSL"), query(QStringLiteral("CSL")));
    ASSERT_TRUE(dialog.ready()) << messages.all().toStdString();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("客户三栏总账选择框"));
    auxbooks::SingleItemConditions c = dialog.conditions();
    c.range.byPeriod = false;
    c.range.startDate = QDate::fromString(from, Qt::ISODate);
    c.range.endDate = QDate::fromString(to, Qt::ISODate);
    // The account is given as its code and not as its id. Accepting the dialog resolves it, so
    // that the query holds 0000100005 afterwards.
    c.accountText = QStringLiteral("1122");
    dialog.applyConditions(c);
    dialog.accept();
    // The first attempt fails on the missing customer alone, as account and range are already
    // valid. The same conditions are then completed and applied again, which shows that a refusal
    // leaves the dialog usable.
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "no customer yet";
    EXPECT_EQ(messages.last(), QStringLiteral("客户条件不能为空，请选择客户！"));
    c.itemId = first;
    c.itemText = QStringLiteral("客户");
    dialog.applyConditions(c);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(dialog.query().accountId, k1122);
    EXPECT_EQ(dialog.query().itemId, first);
    EXPECT_EQ(dialog.query().startDate, from);
    // An employee book: the demonstration set keeps no account by employee.
    auxbooks::TFrm_AccountCondition01 none(dm(), QStringLiteral("EXK"), query(QStringLiteral("EXK")));
    // The message is checked only if the dialog is not ready. Once everyKindKept has run on this
    // server, 1221 is kept by employee, and the demonstration set no longer lacks such an account.
    if (!none.ready())
        EXPECT_EQ(messages.last(), QStringLiteral("系统没有核算职员的会计科目。"));
}

// 科目客户账 from its menu entry: the dialog answered, the general level's
// total closes at the account's balance, the detail and back.
TEST_P(AuxiliaryBooksOnTheDemo, WindowShowsTheBookItsDetailAndGoesBack)
{
    // A window opened without a book must answer each action with false and with the message that
    // belongs to that action. The messages are read directly after each call because last() holds
    // just the latest one.
    QPointer<auxbooks::TFrmAssistantCountParted> empty = auxbooks::ShowAuxiliaryBooks(dm());
    EXPECT_FALSE(empty->query());
    EXPECT_EQ(messages.last(), auxbooks::kChooseBookFirst);
    EXPECT_FALSE(empty->loadDetail());
    EXPECT_EQ(messages.last(), auxbooks::kChooseBookForDetail);
    EXPECT_FALSE(empty->help());
    EXPECT_EQ(messages.last(), auxbooks::kChooseBookForHelp);
    EXPECT_FALSE(empty->loadVoucher());
    EXPECT_EQ(messages.last(), auxbooks::kChooseBookForVoucher);
    EXPECT_FALSE(empty->print(u'G'));
    EXPECT_EQ(messages.last(), auxbooks::kNothingToPrint);
    empty->close();

    // The answer to the dialog is queued first, because the call below blocks while the dialog is
    // open.
    QTimer::singleShot(0, [this] {
        auto* d = qobject_cast<auxbooks::TFrm_AccountCondition01*>(QApplication::activeModalWidget());
        if (!d)
            return;
        auxbooks::SingleItemConditions c = d->conditions();
        c.range.byPeriod = false;
        c.range.startDate = QDate::fromString(from, Qt::ISODate);
        c.range.endDate = QDate::fromString(to, Qt::ISODate);
        c.accountText = QStringLiteral("1122");
        c.itemId = first;
        c.itemText = QStringLiteral("客户");
        d->applyConditions(c);
        d->accept();
    });
    QPointer<auxbooks::TFrmAssistantCountParted> w = auxbooks::ShowAuxBook(dm(), QStringLiteral("CXK"),
                                                                           auxbooks::bookCaption(QStringLiteral("CXK")));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->AGrid_Main->isVisible()) << messages.all().toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("辅助核算账簿——客户科目账"));
    const controls::AccountGridModel& grid = w->AGrid_Main->Model();
    // The number of data rows is also the index of the total, since rows count from 1 and the
    // total stands last. It is kept for the comparison after the return from the detail.
    const int rows = grid.DataRowCount();
    ASSERT_GE(rows, 2);
    const qint64 balance = balanceAt(to, first);
    EXPECT_EQ(grid.GetCell(3, rows), QStringLiteral("合计："));
    EXPECT_EQ(grid.GetCell(21, rows), books::amountText(std::llabs(balance)));
    EXPECT_TRUE(w->CB_Zero->isVisible());

    EXPECT_EQ(w->printTitle(), QStringLiteral("客户科目总账--金额式"));
    EXPECT_FALSE(w->print(QChar())) << "the button before a choice prints nothing";
    test::TempDir out;
    const QString pdf = out.file(QStringLiteral("book.pdf"));
    EXPECT_TRUE(w->print(u'G', pdf)) << messages.all().toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // Loading the detail hides the main grid and shows another, so the general level keeps its
    // contents. That is why the same cell can be compared again after exitLevel without a new
    // fill.
    ASSERT_TRUE(w->loadDetail()) << messages.all().toStdString();
    EXPECT_EQ(w->printTitle(), QStringLiteral("客户科目明细账--金额式"));
    EXPECT_TRUE(w->showsDetail());
    EXPECT_TRUE(w->AGrid_Detail->isVisible());
    EXPECT_FALSE(w->AGrid_Main->isVisible());
    EXPECT_TRUE(w->tbtn_LoadVoucher->isVisible());
    EXPECT_TRUE(w->tbtn_SetSummary->isVisible());
    w->exitLevel();
    EXPECT_FALSE(w->showsDetail());
    EXPECT_TRUE(w->AGrid_Main->isVisible());
    EXPECT_EQ(w->AGrid_Main->Model().GetCell(21, rows), books::amountText(std::llabs(balance))) << "the general level as it was";
    // exitLevel goes up one level at a time: the first call left the detail, and this one closes
    // the window. Pending events are then processed, and the check allows for both outcomes, a
    // deleted window and one that is merely hidden.
    w->exitLevel();
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// 科目客户账's dialog of several customers: the tree of the demonstration
// set's customers, ">" on the root at level 1, the root again refused; the
// book of the chosen list has a row per chosen customer only.
TEST_P(AuxiliaryBooksOnTheDemo, SeveralCustomersDialogChoosesFromTheTreeAndNarrowsTheBook)
{
    auxbooks::TFrm_AccountCondition02 dialog(dm(), QStringLiteral("CKX"), query(QStringLiteral("CKX")));
    ASSERT_TRUE(dialog.ready()) << messages.all().toStdString();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("科目客户总账选择框"));
    QTreeWidgetItem* root = dialog.Items->XtypeTree0->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("客户资料"));
    // The expected count comes from the database, so the test holds for whatever number of
    // customers the demonstration set has. The conditions of the query are those of the tree's
    // first level: customers, not deleted, level 1.
    const int topLevel = sqlValue(QStringLiteral("SELECT COUNT(*) FROM ction WHERE if_kh = 1 AND deled = 0 AND lel = 1")).toInt();
    EXPECT_EQ(root->childCount(), topLevel);
    dialog.Items->XtypeTree0->setCurrentItem(root);
    dialog.Items->SpinEdit_Level->setValue(1);
    // With the root chosen and level 1 set, one step takes over the whole top level. The second
    // step meets lists that are no longer empty, and for the root that is refused in general, with
    // a message that names no single customer.
    dialog.Items->chooseOne();
    EXPECT_EQ(dialog.Items->XtypeList0->count(), topLevel);
    dialog.Items->chooseOne();
    EXPECT_EQ(messages.last(), QStringLiteral("您已经选择了客户资料或者它的子类，不能再选择所有客户资料，请重新选择！"));
    // Only the second customer: the others removed.
    auxbooks::MultiItemConditions c = dialog.conditions();
    // chooseAll clears the lists before it fills them, so the customers chosen from the tree are
    // gone and just the second one is left. Its quoted id is what the query then carries.
    c.selection.chooseAll({{1, second, QStringLiteral("客户二"), true}});
    c.accountText = QStringLiteral("1122");
    c.range.byPeriod = false;
    c.range.startDate = QDate::fromString(from, Qt::ISODate);
    c.range.endDate = QDate::fromString(to, Qt::ISODate);
    dialog.applyConditions(c);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(dialog.query().itemIdList, QStringLiteral("'") + second + QStringLiteral("'"));

    auxbooks::AuxiliaryBooks books(dm());
    ASSERT_EQ(books.fillItemAccount(dialog.query()), 0) << books.message().toStdString();
    // Two rows are the proof that the list narrows the book: with the first customer included
    // there would be three.
    ASSERT_EQ(books.generalRows().size(), 2) << "the customer's row and the total";
    EXPECT_EQ(books.generalRows().first().id, second);
    EXPECT_EQ(books.generalRows().first().closing, balanceAt(to, second));
}

// 客户科目分析: the dialog's customers and rows, then the window's band of
// 1122 whose closing total is the two customers' balance.
TEST_P(AuxiliaryBooksOnTheDemo, CustomerByAccountAnalysisBandsCloseAtTheCustomersBalances)
{
    auxbooks::TFrm_AccountCondition04 dialog(dm(), QStringLiteral("CAFX"), auxbooks::AnalysisQuery{});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("客户科目分析条件选择框"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(messages.last(), QStringLiteral("请选择您需要查看的客户！"));
    auxbooks::AnalysisConditions c = dialog.conditions();
    // Both customers are needed, because the window below is expected to add them up in its total
    // column.
    c.selection.chooseAll({{1, first, QStringLiteral("客户一"), true}, {1, second, QStringLiteral("客户二"), true}});
    c.range.byPeriod = false;
    c.range.startDate = QDate::fromString(from, Qt::ISODate);
    c.range.endDate = QDate::fromString(to, Qt::ISODate);
    dialog.applyConditions(c);
    // The boxes start checked. These three clicks leave the first as the last one on, so the
    // attempt to switch it off is refused and it stays checked. Clicking the three again restores
    // all four, which gives "1111" in the query.
    for (int i = 1; i < 4; ++i)
        dialog.DataBoxes[i]->click();
    dialog.DataBoxes[0]->click();
    EXPECT_EQ(messages.last(), auxbooks::kNoDataRow);
    EXPECT_TRUE(dialog.DataBoxes[0]->isChecked());
    for (int i = 1; i < 4; ++i)
        dialog.DataBoxes[i]->click();
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(dialog.query().level, 2);
    EXPECT_EQ(dialog.query().rows, QStringLiteral("1111"));

    QPointer<auxbooks::TFrmXAtypeFX> w = new auxbooks::TFrmXAtypeFX(dm(), QStringLiteral("CAFX"), true);
    // conditions() gives access to the window's own query, so the dialog's result is assigned to
    // it and fill() then works from it. The window is thus filled without a second dialog.
    w->conditions() = dialog.query();
    ASSERT_TRUE(w->fill()) << messages.all().toStdString();
    QTableWidget* grid = w->MainGrid;
    // Five columns are fixed: code, name, row caption, direction and total. Two customers add one
    // column each, which makes seven.
    ASSERT_EQ(grid->columnCount(), 7);
    int band = -1;
    // The code stands in a band's first row, so its row number is the start of the band. A cell
    // may have no item, so this is tested before its text is read.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == u"1122")
            band = r;
    ASSERT_GE(band, 0);
    // A band has four rows: opening at +0, debit at +1, credit at +2 and balance at +3. The debit
    // of both customers is 200.00 + 50.00 = 250.00.
    EXPECT_EQ(grid->item(band, 2)->text(), QStringLiteral("期初"));
    EXPECT_EQ(grid->item(band + 3, 2)->text(), QStringLiteral("余额"));
    const qint64 closing = balanceAt(to, first) + balanceAt(to, second);
    EXPECT_EQ(grid->item(band + 3, 3)->text(), closing >= 0 ? QStringLiteral("借") : QStringLiteral("贷"));
    EXPECT_EQ(StrToMoneyGrouped(grid->item(band + 3, 4)->text()), double(std::llabs(closing)) / 10000.0);
    EXPECT_EQ(StrToMoneyGrouped(grid->item(band + 1, 4)->text()), 250.0) << "the period's debit of both";
    EXPECT_EQ(w->Label_Month->text().left(5), QStringLiteral("查询期间："));
    // Its print: nothing before a choice, a PDF of the grid.
    EXPECT_FALSE(w->print(QChar()));
    test::TempDir out;
    const QString pdf = out.file(QStringLiteral("analysis.pdf"));
    EXPECT_TRUE(w->print(u'G', pdf)) << messages.all().toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    const QList<QStringList> printed = auxbooks::analysisPrintRows(grid);
    // The printed rows have the headings in front, so a grid row is found one further down in the
    // print. The balance at band + 3 is therefore compared at band + 4.
    ASSERT_EQ(printed.size(), grid->rowCount() + 1) << "the headings and every row";
    EXPECT_EQ(printed[0].value(4), QStringLiteral("合计"));
    EXPECT_EQ(printed[band + 4].value(4), RoundTo4Str(double(std::llabs(closing)) / 10000.0));
    w->close();
}

// 项目客户账 by project and by customer: 2203 (a credit account kept by
// customer) kept by projects too, the first customer's Cr 100.00 on P1 and
// Cr 40.00 on P2 this period.
TEST_P(AuxiliaryBooksOnTheDemo, ProjectByCustomerBookPairsSubtotalsAndTotals)
{
    ASSERT_NO_FATAL_FAILURE(projectsOn2203());
    auxbooks::AuxBookQuery q = query(QStringLiteral("MCMX"));
    // query() would leave 1122 here, so the account is replaced, and the book's direction has to
    // be changed with it. The projects are passed as quoted ids joined by a comma.
    q.accountId = k2203;
    q.bookDirection = QStringLiteral("l");
    q.itemIdList = QStringLiteral("'%1','%2'").arg(p1, p2);
    auxbooks::AuxiliaryBooks books(dm());
    ASSERT_EQ(books.fillProjectBook(q), 0) << books.message().toStdString() << messages.all().toStdString();
    const QList<auxbooks::ProjectBookRow>& rows = books.projectRows();
    // With one customer on each project, a project gives a pair and a subtotal: rows 0 and 1 for
    // the first, 2 and 3 for the second, and row 4 for the total.
    ASSERT_EQ(rows.size(), 5) << "P1's pair and subtotal, P2's, the total";
    using Kind = auxbooks::ProjectBookRow::Kind;
    EXPECT_EQ(rows[0].kind, Kind::Pair);
    EXPECT_EQ(rows[0].outerName, QStringLiteral("一号工程"));
    EXPECT_EQ(rows[0].itemId, first);
    EXPECT_EQ(rows[0].figures.cr, 1000000);
    EXPECT_EQ(rows[1].kind, Kind::Subtotal);
    EXPECT_EQ(rows[1].innerName, QStringLiteral("项目小计"));
    EXPECT_EQ(rows[1].outerName, QStringLiteral("一号工程"));
    EXPECT_EQ(rows[3].figures.closing, 400000) << "a credit book closes on the credit side";
    EXPECT_EQ(rows[4].kind, Kind::Total);
    EXPECT_EQ(rows[4].innerName, QStringLiteral("合计"));
    books::BookOpening end;
    const QString next = QDate::fromString(to, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    ASSERT_GE(books::readBookOpening(dm(), QStringLiteral("ation_pz_DA"), k2203, {.partner = first}, next, end), 0);
    // The customer's balance is read without a project, so it must equal the sum over both
    // projects, 100.00 + 40.00 = 140.00 in credit.
    EXPECT_EQ(rows[4].figures.closing, end.balance);

    // By customer: the customer outside, its projects inside.
    q.code = QStringLiteral("MCXM");
    ASSERT_EQ(books.fillProjectBook(q), 0);
    // Turned round, both pairs belong to the same customer and share one subtotal, so there is one
    // row fewer. The closing total must not change with the view. The total's caption is spelled
    // differently here, with blanks between the characters.
    ASSERT_EQ(books.projectRows().size(), 4) << "two pairs, the customer's subtotal, the total";
    EXPECT_EQ(books.projectRows()[0].innerName, QStringLiteral("一号工程"));
    EXPECT_EQ(books.projectRows()[2].innerName, QStringLiteral("客户小计"));
    EXPECT_EQ(books.projectRows()[3].innerName, QStringLiteral("合    计"));
    EXPECT_EQ(books.projectRows()[3].figures.closing, end.balance);

    // The detail by project: per pair its line and subtotal, each project's
    // subtotal, the total; a credit line shows 贷.
    q.code = QStringLiteral("MCMX");
    ASSERT_EQ(books.fillProjectDetail(q), 0) << books.message().toStdString();
    const QList<auxbooks::ProjectDetailRow>& detail = books.projectDetail();
    // Each project gives three rows, a line and two subtotals, and the total comes last: 2 x 3 + 1
    // = 7. The total of the credit column is 1000000 + 400000.
    ASSERT_EQ(detail.size(), 7) << "line, pair subtotal, project subtotal for each project, the total";
    EXPECT_EQ(detail[0].row.kind, books::RowKind::Line);
    EXPECT_EQ(detail[0].row.direction, QStringLiteral("贷"));
    EXPECT_EQ(detail[0].row.balance, 1000000);
    EXPECT_GT(detail[0].row.dcode, 0);
    EXPECT_EQ(detail[1].row.caption, QStringLiteral("客户小计"));
    EXPECT_EQ(detail[2].row.caption, QStringLiteral("项目小计"));
    EXPECT_EQ(detail[6].row.caption, QStringLiteral("合    计"));
    EXPECT_EQ(detail[6].row.cr, 1400000);

    // The window from the menu entry: the dialog on 2203's projects (the
    // class's root at level 2 takes both), by project then by customer.
    QTimer::singleShot(0, [this] {
        auto* d = qobject_cast<auxbooks::TFrm_AccountCondition07*>(QApplication::activeModalWidget());
        if (!d)
            return;
        auxbooks::ProjectItemConditions c = d->conditions();
        c.accountText = QStringLiteral("2203");
        c.range.byPeriod = false;
        c.range.startDate = QDate::fromString(from, Qt::ISODate);
        c.range.endDate = QDate::fromString(to, Qt::ISODate);
        d->applyConditions(c);
        // The tree depends on the account, because the account decides which project class is
        // shown. It is loaded here explicitly, before the root at level 2 is taken into the lists.
        ASSERT_TRUE(d->loadProjectTree(QStringLiteral("0000200004")));
        EXPECT_EQ(d->Items->XtypeTree0->topLevelItem(0)->text(0), QStringLiteral("工程类的资料"));
        d->Items->SpinEdit_Level->setValue(2);
        d->Items->chooseOne();
        d->accept();
    });
    QPointer<auxbooks::TFrmAssistantCountParted> w = auxbooks::ShowAuxBook(dm(), QStringLiteral("MCMX"),
                                                                           auxbooks::bookCaption(QStringLiteral("MCMX")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("辅助核算账簿——项目客户账"));
    ASSERT_TRUE(w->AGrid_Main->isVisible()) << messages.all().toStdString();
    EXPECT_EQ(w->AGrid_Main->Model().DataRowCount(), 5);
    EXPECT_EQ(w->AGrid_Main->Model().GetCell(3, 5), QStringLiteral("合计"));
    EXPECT_EQ(w->AGrid_Main->Model().GetCell(21, 5), books::amountText(std::llabs(end.balance)));
    // The view is changed in the open window without another dialog, and the book code changes
    // with it. By customer the detail needs at least six rows: a line and a subtotal for each of
    // two pairs, the customer's subtotal and the total.
    w->showProjectView(1);
    EXPECT_EQ(w->bookCode(), QStringLiteral("MCXM"));
    EXPECT_EQ(w->AGrid_Main->Model().DataRowCount(), 4);
    ASSERT_TRUE(w->loadDetail()) << messages.all().toStdString();
    EXPECT_GE(w->AGrid_Detail->Model().DataRowCount(), 6);
    w->close();
}

// 项目客户分析 from its menu entry: the dialog (customers in its lists)
// refuses 确定 without an account, then takes 2203, both customers and the
// projects of level 2; the window's bands close at each pair's balance,
// the total at the account's; the account's path; the print as a PDF.
// 客户项目分析 through the projects' twin: the class's projects in its tree.
TEST_P(AuxiliaryBooksOnTheDemo, ProjectByCustomerAnalysisBandsCloseAtThePairsBalances)
{
    ASSERT_NO_FATAL_FAILURE(projectsOn2203());
    // The cell text is brought back to ten-thousandths so that it can be compared exactly. The
    // product is rounded because a double may lie slightly below the whole number, and truncation
    // would then lose one unit. A cell without an item counts as zero.
    const auto amount = [](const QTableWidget* grid, int row, int column) {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? qint64(std::llround(StrToMoneyGrouped(item->text()) * 10000)) : 0;
    };
    QTimer::singleShot(0, [this] {
        auto* d = qobject_cast<auxbooks::TFrm_AccountCondition05*>(QApplication::activeModalWidget());
        if (!d)
            return;
        EXPECT_EQ(d->objectName(), QStringLiteral("Frm_AccountCondition05"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("项目客户分析条件选择框"));
        EXPECT_EQ(d->Items->XtypeTree0->topLevelItem(0)->text(0), QStringLiteral("客户资料"));
        auxbooks::ProjectAnalysisConditions c = d->conditions();
        c.selection.chooseAll({{1, first, QStringLiteral("客户一"), true}, {1, second, QStringLiteral("客户二"), true}});
        c.range.byPeriod = false;
        c.range.startDate = QDate::fromString(from, Qt::ISODate);
        c.range.endDate = QDate::fromString(to, Qt::ISODate);
        // The index counts from zero, so 1 stands for level 2, the level of both projects; the
        // query below shows the 2.
        c.levelIndex = 1;
        // The first attempt has no account and is refused. The dialog stays open, so the same
        // lambda can complete the conditions and accept it again; without that second step the
        // call that opened it would not return.
        d->applyConditions(c);
        d->accept();
        EXPECT_EQ(messages.last(), auxbooks::kAccountUnresolved);
        c.accountText = QStringLiteral("2203");
        d->applyConditions(c);
        d->accept();
    });
    QPointer<auxbooks::TFrmMXtypeFX> w = auxbooks::ShowProjectItemAnalysisBy(dm(), QStringLiteral("MCFX"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("项目客户分析"));
    EXPECT_EQ(w->conditions().accountId, k2203) << messages.all().toStdString();
    EXPECT_EQ(w->conditions().level, 2);
    QTableWidget* grid = w->MainGrid;
    ASSERT_EQ(grid->columnCount(), 7) << "the two customers";
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("项目编码"));
    // Two projects and the totals make three bands of four rows, which start at rows 0, 4 and 8.
    // The closing total is therefore in row 11.
    ASSERT_EQ(grid->rowCount(), 12) << "P1's band, P2's, the totals";
    qint64 total = 0;
    for (const auto& [band, project] : {std::pair{0, p1}, std::pair{4, p2}}) {
        EXPECT_EQ(grid->item(band, 2)->text(), QStringLiteral("期初"));
        EXPECT_EQ(grid->item(band + 3, 2)->text(), QStringLiteral("余额"));
        EXPECT_EQ(grid->item(band, 0)->background().color(), QColor(219, 232, 238));
        // The expected figures are read per pair from the account reader rather than written down,
        // while the final total of 1400000 ties the sum to the two posted vouchers.
        const qint64 a = pairBalance(project, first), b = pairBalance(project, second);
        ASSERT_GT(a, 0) << "a credit balance of the first customer";
        EXPECT_EQ(grid->item(band + 3, 3)->text(), QStringLiteral("贷"));
        EXPECT_EQ(amount(grid, band + 3, 4), a + b);
        EXPECT_EQ(amount(grid, band + 3, 5), a);
        EXPECT_EQ(amount(grid, band + 3, 6), b);
        // The credit of the range can be equal to the closing because these pairs have no opening:
        // all their movement was posted within the range.
        EXPECT_EQ(amount(grid, band + 2, 5), a) << "the range's credit";
        total += a + b;
    }
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("一号工程"));
    EXPECT_EQ(grid->item(8, 1)->text(), QStringLiteral("合    计"));
    EXPECT_EQ(grid->item(11, 3)->text(), QStringLiteral("贷"));
    EXPECT_EQ(amount(grid, 11, 4), total);
    EXPECT_EQ(total, 1400000);
    EXPECT_EQ(w->Label_AtypeName->text(), QStringLiteral("科目：预收账款（2203）"));
    // The label shows dates in words, so "2024-03-01" becomes 2024年03月01日. The text ends with a
    // carriage return, which is part of the comparison.
    const auto ymd = [](const QString& d) { return d.left(4) + u'年' + d.mid(5, 2) + u'月' + d.mid(8, 2) + u'日'; };
    EXPECT_EQ(w->Label_Month->text(), QStringLiteral("查询期间：") + ymd(from) + u'～' + ymd(to) + u'\r');
    EXPECT_FALSE(w->print(QChar())) << "the button before a choice prints nothing";
    test::TempDir out;
    const QString pdf = out.file(QStringLiteral("analysis.pdf"));
    EXPECT_TRUE(w->print(u'G', pdf)) << messages.all().toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    w->close();

    // The projects' twin: no tree before an account, then the class's.
    auxbooks::ProjectAnalysisQuery q;
    q.code = QStringLiteral("CMFX");
    auxbooks::TFrm_AccountCondition05 d(dm(), q);
    ASSERT_TRUE(d.ready()) << messages.all().toStdString();
    // One dialog class serves both directions of the analysis, and the code CMFX gives it another
    // object name and projects instead of customers in its lists.
    EXPECT_EQ(d.objectName(), QStringLiteral("Frm_AccountCondition06"));
    d.Items->chooseOne();
    EXPECT_EQ(d.Items->XtypeList0->count(), 0) << "nothing to choose before an account";
    auxbooks::ProjectAnalysisConditions c = d.conditions();
    c.accountText = QStringLiteral("2203");
    c.range.byPeriod = false;
    c.range.startDate = QDate::fromString(from, Qt::ISODate);
    c.range.endDate = QDate::fromString(to, Qt::ISODate);
    // The customer's level is read from the database, since it is not known here. One is
    // subtracted because the choice counts from zero. With another level the first customer might
    // not have a band of its own.
    c.levelIndex = sqlValue(QStringLiteral("SELECT lel FROM ction WHERE dataid = :p1"), {first}).toInt() - 1;
    d.applyConditions(c);
    d.accept();
    // The account is valid by now, so this refusal concerns the empty project list. The projects
    // are then loaded and chosen in the order an operator has to follow: account, tree, level,
    // choice.
    EXPECT_EQ(messages.last(), auxbooks::kNoProjectChosen);
    ASSERT_TRUE(d.loadProjectTree(k2203));
    EXPECT_EQ(d.Items->XtypeTree0->topLevelItem(0)->text(0), QStringLiteral("工程类的资料"));
    d.Items->XtypeTree0->setCurrentItem(d.Items->XtypeTree0->topLevelItem(0));
    d.Items->SpinEdit_Level->setValue(2);
    d.Items->chooseOne();
    EXPECT_EQ(d.Items->XtypeList0->count(), 2);
    d.accept();
    ASSERT_EQ(d.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(d.query().itemIdList, QStringLiteral("'%1','%2'").arg(p1, p2));

    QPointer<auxbooks::TFrmMXtypeFX> byCustomer = new auxbooks::TFrmMXtypeFX(dm(), QStringLiteral("CMFX"), true);
    byCustomer->conditions() = d.query();
    ASSERT_TRUE(byCustomer->fill()) << messages.all().toStdString();
    QTableWidget* g = byCustomer->MainGrid;
    int band = -1;
    // The band is searched by the customer's code, because rows are now customers and the projects
    // have become the columns from 5 onwards. The pair balances are the same as in the first
    // window, with rows and columns exchanged.
    const QString firstCode = sqlValue(QStringLiteral("SELECT aCode FROM ction WHERE dataid = :p1"), {first}).toString();
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0) && g->item(r, 0)->text() == firstCode)
            band = r;
    ASSERT_GE(band, 0);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), QStringLiteral("客户编码"));
    EXPECT_EQ(g->horizontalHeaderItem(5)->text(), QStringLiteral("一号工程"));
    EXPECT_EQ(amount(g, band + 3, 5), pairBalance(p1, first));
    EXPECT_EQ(amount(g, band + 3, 6), pairBalance(p2, first));
    // The last row of the grid is the balance of the totals band. Exchanging rows and columns must
    // leave it at the total found in the first window.
    EXPECT_EQ(amount(g, g->rowCount() - 1, 4), total);
    byCustomer->close();

    // The window of every kind: no query until a kind is chosen.
    QPointer<auxbooks::TFrmMXtypeFX> all = auxbooks::ShowProjectItemAnalysis(dm());
    EXPECT_EQ(all->windowTitle(), QStringLiteral("项目部门分析"));
    EXPECT_EQ(all->MainGrid->columnCount(), 5);
    EXPECT_EQ(all->Label_Month->text(), QString());
    all->close();
}

// The 24 books of the menu, each opened in the window (its dialog
// cancelled, the conditions set, 总账): every kind's account kept with its
// first item, the projects on each; each book's closing is the balance the
// account books' reader gives for the account (and the item) at the
// range's end.
TEST_P(AuxiliaryBooksOnTheDemo, EveryBookOfTheMenuClosesAtTheAccountsBalance)
{
    // The order matters: projectsOn2203 creates the project class and posts on 2203, and
    // everyKindKept then refers to both.
    ASSERT_NO_FATAL_FAILURE(projectsOn2203());
    ASSERT_NO_FATAL_FAILURE(everyKindKept());
    // Five kinds with four books each make twenty, and four books by project complete the 24. The
    // checks below branch on the code's length and on the letters after the kind.
    const char* codes[] = {"DXK", "DKX", "DSL", "DDL", "EXK", "EKX", "ESL", "EDL", "CXK",  "CKX",  "CSL",  "CDL",
                           "SXK", "SKX", "SSL", "SDL", "MXK", "MKX", "MSL", "MDL", "MDMX", "MEMX", "MCMX", "MSMX"};
    const auto signedBalance = [](qint64 magnitude, const QString& direction) {
        return direction == u"借" ? magnitude : direction == u"贷" ? -magnitude : 0;
    };
    for (const char* c : codes) {
        const QString code = QString::fromLatin1(c);
        SCOPED_TRACE(c);
        // In a three-letter code the kind comes first, as in "DXK". The four-letter codes begin
        // with M and have the kind second, so "MDMX" is a book of departments by project.
        const QChar kind = code.size() == 4 ? code.at(1) : code.at(0);
        KindAccount k = kinds.value(kind);
        // The map gives 1122 for customers, but that account is not kept by projects. The pairs of
        // customer and project are on 2203, so only the copy held for this round is changed.
        if (code == u"MCMX")
            k.account = k2203; // the customers' account kept by projects
        const QString book = code.size() == 4 ? code.mid(2) : code.mid(1);
        // KX and the project books run over several items and are checked against the whole
        // account. The others follow one item. XK in turn leaves the account open and has its row
        // picked out afterwards.
        auxbooks::AuxBookQuery q = query(code, book == u"KX" || code.size() == 4 ? auxbooks::kAllItems : k.item);
        q.accountId = book == u"XK" ? auxbooks::kAllItems : k.account;
        q.projectClassId = QStringLiteral("00099");
        q.bookDirection = isDebit(k.account) ? QStringLiteral("d") : QStringLiteral("l");
        if (code.size() == 4)
            q.itemIdList = QStringLiteral("'%1','%2'").arg(p1, p2);
        if (book == u"DL")
            q.columnSetId = columnSet(k.account, {k.account});
        // Opening a book brings up its dialog, which is cancelled at once. The window remains,
        // takes the conditions directly and is filled by loadGeneral. The timer must be set again
        // in each round, since it fires once.
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        QPointer<auxbooks::TFrmAssistantCountParted> w = auxbooks::ShowAuxBook(dm(), code, auxbooks::bookCaption(code));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->bookCode(), code);
        w->conditions() = q;
        ASSERT_TRUE(w->loadGeneral()) << messages.all().toStdString();
        // The expected value is signed on the debit side whatever the account. For a department's
        // book it is 70.00 - 20.00 = 50.00, and for the first project on 2203 it is -100.00. A
        // zero is refused, as an empty book would match it too.
        const qint64 expected = debitBalance(k.account, book == u"KX" || code.size() == 4 ? QChar() : kind,
                                             book == u"KX" || code.size() == 4 ? QString() : k.item);
        EXPECT_NE(expected, 0) << "each book closes at a balance that moved";
        // Project books and account rows close on the account's own side. Multiplying by -1 brings
        // those of a credit account to the debit side of the expected value.
        const qint64 side = isDebit(k.account) ? 1 : -1;
        if (code.size() == 4) {
            const QList<auxbooks::ProjectBookRow>& rows = w->books().projectRows();
            ASSERT_FALSE(rows.isEmpty());
            EXPECT_EQ(rows.last().kind, auxbooks::ProjectBookRow::Kind::Total);
            EXPECT_EQ(rows.last().figures.closing * side, expected);
        } else if (book == u"XK" || book == u"KX") {
            const QList<auxbooks::ItemAccountRow>& rows = w->books().generalRows();
            qint64 closing = 0;
            bool found = false;
            // The same loop serves two books: in KX the total row is wanted, in XK the row of the
            // account. The flag catches the case where neither appears, which a closing of zero
            // would hide.
            for (const auxbooks::ItemAccountRow& r : rows)
                if (book == u"KX" ? r.total : r.id == k.account) {
                    closing = r.closing;
                    found = true;
                }
            ASSERT_TRUE(found) << "the account's row, or the total";
            // An account's row on its own side, the total on the debit side.
            EXPECT_EQ(book == u"KX" ? closing : closing * side, expected);
            const controls::AccountGridModel& grid = w->AGrid_Main->Model();
            EXPECT_EQ(grid.GetCell(3, grid.DataRowCount()), QStringLiteral("合计："));
        } else if (book == u"SL") {
            const QList<books::BookRow>& rows = w->books().rows();
            ASSERT_GE(rows.size(), 3);
            // Row and direction are joined into a signed amount before the comparison, so a right
            // magnitude on the wrong side fails.
            EXPECT_EQ(signedBalance(rows.last().balance, rows.last().direction), expected);
        } else {
            const QList<analyses::MultiColumnRow>& rows = w->multiColumnBook().rows();
            ASSERT_GE(rows.size(), 2) << "the opening and the lines";
            EXPECT_DOUBLE_EQ(rows.last().balance * (rows.last().direction == u"借" ? 1 : -1), double(expected) / 10000);
        }
        w->close();
    }
}

// The header picks: without a book both refuse; 客户科目账 of the first
// customer takes the second from the item pick (its row of 1122 then
// closes at the second's balance); 客户三栏账 on its detail level takes
// 2203 from the account picker and stays on the detail, now of 2203;
// the multi-column and project books refuse the account pick.
TEST_P(AuxiliaryBooksOnTheDemo, HeaderPicksTakeAnotherItemOrAccountAndFillTheLevelShown)
{
    ASSERT_NO_FATAL_FAILURE(projectsOn2203());
    QPointer<auxbooks::TFrmAssistantCountParted> empty = auxbooks::ShowAuxiliaryBooks(dm());
    // With no book there is nothing a new item or account could be applied to, so both picks
    // return false before any picker is shown.
    EXPECT_FALSE(empty->pickItem());
    EXPECT_EQ(messages.last(), auxbooks::kChooseBookForPick);
    EXPECT_FALSE(empty->pickAccount(0));
    EXPECT_EQ(messages.last(), auxbooks::kChooseBookForPick);
    empty->close();

    // A book opened on its conditions (the dialog cancelled, then set).
    const auto open = [this](const QString& code, const auxbooks::AuxBookQuery& q) {
        // A cancelled dialog leaves the header edits disabled. The conditions are therefore set
        // and filled directly, and the edits are enabled by hand, since a pick needs them as they
        // are after an accepted dialog.
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        QPointer<auxbooks::TFrmAssistantCountParted> w = auxbooks::ShowAuxBook(dm(), code, auxbooks::bookCaption(code));
        EXPECT_FALSE(w->Xtype_Edit->isEnabled()) << "disabled after 取消";
        w->conditions() = q;
        EXPECT_TRUE(w->loadGeneral()) << messages.all().toStdString();
        // As after 确定: the header edits take picks.
        w->Atype_Edit->setEnabled(true);
        w->Xtype_Edit->setEnabled(true);
        return w;
    };
    QPointer<auxbooks::TFrmAssistantCountParted> w = open(QStringLiteral("CXK"), query(QStringLiteral("CXK"), first));
    const QString secondName = sqlValue(QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :p1"), {second}).toString().trimmed();
    // The item picker answers the second customer.
    QList<std::pair<QString, QVariantList>> routines;
    // The item picker is replaced by a function that records its call and answers with the second
    // customer. This lets the test check what was asked for as well as what the window does with
    // the answer.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        routines.append({routine, args});
        return QVariant(QVariantList{QVariantMap{{QStringLiteral("TypeID"), second}, {QStringLiteral("FullName"), secondName}}});
    });
    // The result is kept and asserted only after the runner has been taken away. The runner refers
    // to local variables, and an ASSERT on the call itself could leave the test while it was still
    // installed.
    const bool picked = w->pickItem();
    client::setAreaRoutineRunner({});
    ASSERT_TRUE(picked) << messages.all().toStdString();
    ASSERT_EQ(routines.size(), 1);
    EXPECT_EQ(routines[0].first, QStringLiteral("SelectBaseByLetter"));
    EXPECT_EQ(routines[0].second.mid(0, 4), (QVariantList{QStringLiteral("C"), QStringLiteral("1"), QString(), 8}));
    EXPECT_EQ(w->Xtype_Edit->text(), secondName);
    EXPECT_EQ(w->conditions().itemId, second);
    // Both the single item and the quoted list have to follow the pick. If one kept the first
    // customer, the fields of the query would contradict each other at the next fill.
    EXPECT_EQ(w->conditions().itemIdList, QStringLiteral("'%1'").arg(second));
    bool found = false;
    for (const auxbooks::ItemAccountRow& r : w->books().generalRows())
        if (r.id == k1122) {
            found = true;
            EXPECT_EQ(r.closing, balanceAt(to, second));
        }
    EXPECT_TRUE(found);
    w->close();

    QPointer<auxbooks::TFrmAssistantCountParted> sl = open(QStringLiteral("CSL"), query(QStringLiteral("CSL"), first));
    ASSERT_TRUE(sl->loadDetail()) << messages.all().toStdString();
    // The account picker's window: 2203 chosen.
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<accounts::TfrmAtypeSelect*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        // The entry is found by its full text of code, blank and name at whatever depth of the
        // tree. If it is not found exactly once, the failure is recorded and the picker rejected,
        // because the call that opened it waits until it is closed.
        const QList<QTreeWidgetItem*> items = picker->Tree_Atypecw->findItems(QStringLiteral("2203 预收账款"),
                                                                              Qt::MatchExactly | Qt::MatchRecursive);
        if (items.size() != 1) {
            ADD_FAILURE() << "2203 in the picker";
            picker->reject();
            return;
        }
        picker->Tree_Atypecw->setCurrentItem(items.first());
        picker->btnOk->click();
    });
    EXPECT_TRUE(sl->pickAccount(0)) << messages.all().toStdString();
    EXPECT_EQ(sl->conditions().accountId, k2203) << messages.all().toStdString();
    // Enter on a code that names one account: taken without the window.
    sl->Atype_Edit->setText(QStringLiteral("1122"));
    // No timer is set for these two keystrokes, so a window opened here would have nobody to
    // answer it. 1122 and then 2203 are entered, so that each keystroke is seen to change the
    // account.
    QTest::keyClick(sl->Atype_Edit, Qt::Key_Return);
    EXPECT_EQ(sl->conditions().accountId, k1122);
    EXPECT_TRUE(sl->showsDetail());
    sl->Atype_Edit->setText(QStringLiteral("2203"));
    QTest::keyClick(sl->Atype_Edit, Qt::Key_Return);
    EXPECT_EQ(sl->conditions().accountId, k2203) << messages.all().toStdString();
    EXPECT_TRUE(sl->showsDetail()) << "the detail level stays";
    EXPECT_TRUE(sl->Atype_Edit->text().startsWith(QStringLiteral("2203 ")));
    // Only real lines are collected, without openings and totals. Both vouchers are dated on the
    // range's first day, so the order expected is the order in which they were posted.
    QList<qint64> credits;
    for (const books::BookRow& r : sl->books().rows())
        if (r.kind == books::RowKind::Line)
            credits.append(r.cr);
    EXPECT_EQ(credits, (QList<qint64>{1000000, 400000})) << "the first customer's lines of 2203";
    sl->close();

    auxbooks::AuxBookQuery dl = query(QStringLiteral("CDL"), first);
    dl.columnSetId = receivableColumnSet();
    QPointer<auxbooks::TFrmAssistantCountParted> multi = open(QStringLiteral("CDL"), dl);
    EXPECT_FALSE(multi->pickAccount(0));
    EXPECT_EQ(messages.last(), auxbooks::kNoAccountPickInMultiColumn);
    multi->close();
    auxbooks::AuxBookQuery mx = query(QStringLiteral("MCMX"));
    mx.accountId = k2203;
    mx.bookDirection = QStringLiteral("l");
    mx.itemIdList = QStringLiteral("'%1','%2'").arg(p1, p2);
    QPointer<auxbooks::TFrmAssistantCountParted> project = open(QStringLiteral("MCMX"), mx);
    // The refusal must not depend on how the pick was started, so the project book is tried with 1
    // where the multi-column book was tried with 0.
    EXPECT_FALSE(project->pickAccount(1));
    EXPECT_EQ(messages.last(), auxbooks::kNoAccountPickInProjectBook);
    project->close();
}

// 客户多栏账 against a set of 200 columns (1122 first and last, 198
// accounts without lines between): all 200 are filled, in the window's grid
// too (data column 249); a line's debit is the sum over the columns; a
// 201st column is refused.
TEST_P(AuxiliaryBooksOnTheDemo, CustomerMultiColumnBookFillsTwoHundredColumnsAndRefusesMore)
{
    const int set = receivableColumnSet();
    ASSERT_GT(set, 0);
    const QString op = dm().login().LoginOperatorId;
    // The columns are written directly into the table under the login's operator. The numbering
    // goes on from the set's existing column 1, and the number is used twice, as the sort position
    // and in the caption, so position 200 is called 栏200.
    const auto addColumn = [&](const QString& account, int sortNo) {
        sql(QStringLiteral("INSERT INTO ASONCOL (NdxID, Op_ID, dataid, wh_mc, SortNo) VALUES (%1, '%2', '%3', '栏%4', %4)")
                .arg(set)
                .arg(op, account)
                .arg(sortNo));
    };
    // The loop makes positions 2 to 199, that is 198 accounts. The number is padded to five digits
    // in the id and to three in the code: 2 gives the id 000010009900002 and the code 1999002.
    // Their common parent 0000100099 lets one statement remove them later.
    for (int i = 2; i <= 199; ++i) {
        const QString id = QStringLiteral("0000100099%1").arg(i, 5, 10, QLatin1Char('0'));
        sql(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, aCode, wh_mc, Name, direction) "
                           "VALUES ('%1', '0000100099', 3, '1999%2', '空栏%2', '空栏%2', 'd')")
                .arg(id)
                .arg(i, 3, 10, QLatin1Char('0')));
        addColumn(id, i);
    }
    addColumn(k1122, 200);
    auxbooks::AuxBookQuery q = query(QStringLiteral("CDL"), first);
    q.columnSetId = set;
    analyses::MultiColumnLedger book(dm());
    ASSERT_TRUE(book.run(auxbooks::multiColumnConditions(q))) << messages.all().toStdString();
    ASSERT_EQ(book.captions().size(), 200);
    EXPECT_EQ(book.captions().last(), QStringLiteral("栏200"));
    const QList<analyses::MultiColumnRow>& rows = book.rows();
    ASSERT_EQ(rows.size(), 5) << "the opening, two lines, the month and year rows";
    const analyses::MultiColumnRow& line = rows[1];
    ASSERT_EQ(line.columns.size(), 200);
    EXPECT_DOUBLE_EQ(line.columns[0], 200);
    EXPECT_DOUBLE_EQ(line.columns[130], 0);
    EXPECT_DOUBLE_EQ(line.columns[199], 200) << "the 200th column";
    // 1122 is in the first and the last column, so its debit of 200.00 is counted twice and the
    // others add nothing: 200 + 198 x 0 + 200 = 400.
    EXPECT_DOUBLE_EQ(line.debit, 400) << "the sum over the columns";
    EXPECT_DOUBLE_EQ(rows[2].columns[199], -300);

    // In the window: the grid holds every column.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    QPointer<auxbooks::TFrmAssistantCountParted> w = auxbooks::ShowAuxBook(dm(), QStringLiteral("CDL"),
                                                                           auxbooks::bookCaption(QStringLiteral("CDL")));
    ASSERT_TRUE(w);
    w->conditions() = q;
    ASSERT_TRUE(w->loadGeneral()) << messages.all().toStdString();
    const controls::AccountGridModel& grid = w->AGrid_Main->Model();
    EXPECT_EQ(grid.DuoLanCount(), 200);
    // The set's columns begin at data column 50, so the 200th is 50 + 199 = 249. Data column 179
    // is the 130th, one of the accounts without lines.
    EXPECT_EQ(grid.GetCell(249, 2), books::amountText(2000000));
    EXPECT_EQ(grid.GetCell(179, 2), QString()) << "an empty column's cell blank";
    w->close();

    // The limit is met exactly by 200 columns, and one more must make the run fail as a whole with
    // the message rather than drop the surplus column.
    addColumn(k1122, 201);
    EXPECT_FALSE(book.run(auxbooks::multiColumnConditions(q)));
    EXPECT_EQ(messages.last(), QStringLiteral("您选择查询的多栏账簿的栏目不能超过200个！"));
    // The set as it was for the tests after this one.
    sql(QStringLiteral("DELETE FROM ASONCOL WHERE NdxID = %1 AND SortNo > 1").arg(set));
    // The accounts go after the columns that refer to them. Column 1 stays, so receivableColumnSet
    // finds its set with a single column again.
    sql(QStringLiteral("DELETE FROM ation_pz WHERE pid = '0000100099'"));
}

// Each test of the fixture runs once for each engine. Helpers and SQL in this suite therefore have
// to keep to statements that both engines accept.
INSTANTIATE_TEST_SUITE_P(Engines, AuxiliaryBooksOnTheDemo, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
