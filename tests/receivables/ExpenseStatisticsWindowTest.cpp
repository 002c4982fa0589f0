// The expense statistics offscreen against a real server holding the
// demonstration business, on both engines: vouchers of the test's own
// department and employees on the expense accounts, over two periods,
// totalled per account, department and employee with their months, one
// level of the employee tree at a time and walked down and up, the
// employees' expenses as a tree and a list, and the year's totals per
// expense account, each figure the vouchers' own.
#include "receivables/ReceivablesFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/look/HousePanels.h"
#include "controls/panels/TShadowPanel.h"
#include "modules/receivables/ExpenseWindows.h"
#include "session/AreaContext.h"
#include "support/LedgerBooks.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>

using namespace ledra;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

constexpr int kName = 55, kTotal = 331, kMonthsTotal = 385, kMonth1 = 418, kEleventh = 389, kTwelfth = 390, kFeeTotal = 385;
constexpr int kCostTwelfthKind = 401, kCostEleventhKind = 391;

class ExpenseStatisticsWindow : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        if (!demo)
            return;
        sales = dm().AccountIdByNo(17).trimmed();
        admin = dm().AccountIdByNo(18).trimmed();
        cash = dm().AccountIdByNo(2).trimmed();
        // Vouchers post on leaves: the administration's first sub-account.
        adminLeaf = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM ation_pz WHERE substr(dataid, 1, length(:p1)) = :p1 AND child = 0"),
                             {admin})
                        .toString();
    }
    void TearDown() override
    {
        client::setAreaCodeDispatcher({});
        ReceivablesTest::TearDown();
    }
    // A record of the base table under the root (or the class), with its
    // name; its id.
    QString newRecord(const QString& table, const QString& id, const QString& name, const QString& parent = QStringLiteral("00000"),
                      int children = 0, const QString& department = {})
    {
        const bool employees = table == u"etion";
        sql(QStringLiteral("INSERT INTO %1 (dataid, Pid, Lel, child, %2, wh_mc%3) VALUES ('%4', '%5', %6, %7, 'F%8', '%9'%10)")
                .arg(table, employees ? QStringLiteral("aCode") : QStringLiteral("ACode"),
                     employees ? QStringLiteral(", Department") : QString(), id, parent)
                .arg(id.size() / 5 - 1)
                .arg(children)
                .arg(id.right(5), name, employees ? QStringLiteral(", '%1'").arg(department) : QString()));
        return id;
    }
    // A voucher in the books dated `date`: the expense lines (account,
    // amount in money units, a credit when negative) of the department and
    // employee, against cash.
    void postExpenses(const QString& date, const QList<std::tuple<QString, qint64, QString>>& lines)
    {
        controls::TParams out;
        auto run = [&](const QString& name, const QList<std::pair<QString, QVariant>>& inputs) {
            QStringList names;
            QVariantList values;
            for (const auto& [n, v] : inputs) {
                names.append(n);
                values.append(v);
            }
            return dm().ExecProc(name, names, values, &out);
        };
        const int draft = run(QStringLiteral("Pz_insert_sd_lead;1"), test::headerInputs(date, 1, 0, dm().login().LoginOperatorId));
        ASSERT_GT(draft, 0) << messages.all().toStdString();
        qint64 sum = 0;
        for (const auto& [account, amount, employee] : lines) {
            test::TestLine l{account, amount > 0 ? amount : 0, amount < 0 ? -amount : 0, department};
            auto inputs = test::lineInputs(draft, date, l);
            for (auto& [n, v] : inputs)
                if (n == u"@zcid")
                    v = employee;
            ASSERT_GE(run(QStringLiteral("Pz_insert_cddraft"), inputs), 0) << messages.all().toStdString();
            sum += amount;
        }
        test::TestLine cashLine{cash, sum < 0 ? -sum : 0, sum > 0 ? sum : 0};
        ASSERT_GE(run(QStringLiteral("Pz_insert_cddraft"), test::lineInputs(draft, date, cashLine)), 0);
        ASSERT_GE(run(QStringLiteral("Pz_Createbill;1"),
                      {{QStringLiteral("@ndcode"), draft},
                       {QStringLiteral("@nMS_zt"), 5},
                       {QStringLiteral("@nOrigindcode"), 0},
                       {QStringLiteral("@errormessage"), QString()}}),
                  0)
            << messages.all().toStdString() << out.ParamByName(u"@errormessage").Value.toString().toStdString();
    }
    // The rows of the grid as "name=value" of the kind.
    static QStringList rowsOf(const controls::GeneralGridModel& m, int kind, int nameKind = kName)
    {
        QStringList out;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            out.append(m.GetDataCell(nameKind, r).trimmed() + u'=' + QString::number(m.GetDataCell(kind, r).toDouble(), 'f', 2));
        return out;
    }
    static QString row(const QStringList& rows, const QString& name)
    {
        for (const QString& r : rows)
            if (r.startsWith(name + u'='))
                return r.section(u'=', 1);
        return QStringLiteral("missing");
    }
    // A window of the view with its dialog answered by the given given.
    template <typename Window> std::unique_ptr<Window> feeWindow(const QString& view, const QList<std::pair<int, QString>>& given)
    {
        auto w = std::make_unique<Window>(dm(), view);
        w->AskDialog = [&, raw = w.get(), given](const forms::TCondition&) {
            raw->Conditions.set(btDateBegin, from);
            raw->Conditions.set(btDateEnd, to);
            for (const auto& [slot, value] : given)
                raw->Conditions.set(slot, value);
            return true;
        };
        return w;
    }

    QString sales, admin, adminLeaf, cash, department, from, to;
};

TEST_P(ExpenseStatisticsWindow, EachViewTotalsTheVouchersOfItsRowsWithTheirMonths)
{
    const QDate first = periodStart();
    ASSERT_TRUE(first.isValid());
    ASSERT_LT(first.month(), 12) << "the fixture's books open before December: a second period follows";
    ASSERT_FALSE(sales.isEmpty());
    ASSERT_FALSE(admin.isEmpty());
    const QDate second = first.addMonths(1);
    department = newRecord(QStringLiteral("department"), QStringLiteral("0000097001"), QStringLiteral("费用测试部门"));
    const QString clerk = newRecord(QStringLiteral("etion"), QStringLiteral("0000097101"), QStringLiteral("费用职员甲"),
                                    QStringLiteral("00000"), 0, department);
    const QString team = newRecord(QStringLiteral("etion"), QStringLiteral("0000097102"), QStringLiteral("费用职员组"),
                                   QStringLiteral("00000"), 1);
    const QString member = newRecord(QStringLiteral("etion"), team + QStringLiteral("00001"), QStringLiteral("费用职员乙"), team, 0,
                                     department);
    // 100.00 of administration by the clerk in the first period; in the
    // second 40.00 of sales by the team's member and 30.00 of
    // administration by the clerk, of which 5.00 is credited back.
    postExpenses(day(first.addDays(3)), {{adminLeaf, 1000000, clerk}});
    postExpenses(day(second.addDays(2)), {{sales, 400000, member}, {adminLeaf, 300000, clerk}, {adminLeaf, -50000, clerk}});
    from = day(first);
    to = day(second.addMonths(1).addDays(-1));
    const int p1 = sqlValue(QStringLiteral("SELECT MIN(Period) FROM Pz_sd WHERE zcid = :p1"), {clerk}).toInt();
    ASSERT_GT(p1, 0);
    const int p2 = p1 + 1;
    const auto monthKind = [](int period) { return period <= 10 ? kMonth1 + period - 1 : period == 11 ? kEleventh : kTwelfth; };

    // By account, the department and the clerk: the three expense accounts
    // at the top, the clerk's administration in its months.
    {
        auto w = feeWindow<receivables::TfrmYearFeeQuery>(QStringLiteral("0"), {{btDtype, department}, {btEtype, clerk}});
        ASSERT_TRUE(w->AskConditions());
        ASSERT_GE(w->RunQuery(), 2) << messages.all().toStdString();
        const auto& m = w->GrdMain->Model();
        const QString adminName = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {admin}).toString();
        const QString salesName = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {sales}).toString();
        EXPECT_EQ(row(rowsOf(m, kMonthsTotal), adminName), QStringLiteral("125.00"))
            << rowsOf(m, kMonthsTotal).join(u' ').toStdString() << m.DataRowCount();
        EXPECT_EQ(row(rowsOf(m, kMonthsTotal), salesName), QStringLiteral("0.00"));
        EXPECT_EQ(row(rowsOf(m, monthKind(p1)), adminName), QStringLiteral("100.00"));
        EXPECT_EQ(row(rowsOf(m, monthKind(p2)), adminName), QStringLiteral("25.00"));
        EXPECT_TRUE(w->BtnDetail->isEnabled());
        // The detail ledger of the account row: mode A on it, for the clerk.
        QList<client::TFunParams> opened;
        client::setAreaCodeDispatcher([&](int code, const client::TFunParams& p) {
            if (code == client::dcDetailLedger)
                opened.append(p);
        });
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kName, r).trimmed() == adminName)
                w->GrdMain->Model().SetCurrentRow(r);
        w->OpenDetail();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].Kind, u'A');
        EXPECT_EQ(opened[0].Texts[0], admin);
        EXPECT_EQ(opened[0].Texts[3], clerk);
    }
    // By department, for the clerk: the department's total.
    {
        auto w = feeWindow<receivables::TfrmFeeTotal>(QStringLiteral("1"), {{btEtype, clerk}, {btAtype, QString()}});
        ASSERT_TRUE(w->AskConditions());
        ASSERT_GE(w->RunQuery(), 1) << messages.all().toStdString();
        EXPECT_EQ(row(rowsOf(w->GrdMain->Model(), kTotal), QStringLiteral("费用测试部门")), QStringLiteral("125.00"));
        EXPECT_FALSE(w->BtnDetail->isEnabled());
    }
    // By employee in the department, every expense account: the clerk and
    // the team at the top; into the team its member; 退出 back up.
    {
        auto w = feeWindow<receivables::TfrmFeeTotal>(QStringLiteral("2"), {{btDtype, department}, {btAtype, QString()}});
        ASSERT_TRUE(w->AskConditions());
        ASSERT_GE(w->RunQuery(), 2) << messages.all().toStdString();
        auto& m = w->GrdMain->Model();
        EXPECT_EQ(row(rowsOf(m, kTotal), QStringLiteral("费用职员甲")), QStringLiteral("125.00"));
        EXPECT_EQ(row(rowsOf(m, kTotal), QStringLiteral("费用职员组")), QStringLiteral("40.00"));
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kName, r).trimmed() == u"费用职员组")
                m.SetCurrentRow(r);
        w->RunQuery(); // the current row stays on the team
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kName, r).trimmed() == u"费用职员组")
                m.SetCurrentRow(r);
        emit w->GrdMain->OnDblClick();
        EXPECT_EQ(w->Conditions.integer(btLevel), 1);
        EXPECT_EQ(rowsOf(m, kTotal), QStringList{QStringLiteral("费用职员乙=40.00")});
        w->ExitOrUp();
        EXPECT_EQ(w->Conditions.integer(btLevel), 0);
        EXPECT_EQ(row(rowsOf(m, kTotal), QStringLiteral("费用职员甲")), QStringLiteral("125.00"));
        // Only the sales account: the clerk booked none.
        auto sold = feeWindow<receivables::TfrmFeeTotal>(QStringLiteral("2"), {{btDtype, department}, {btAtype, sales}});
        ASSERT_TRUE(sold->AskConditions());
        ASSERT_GE(sold->RunQuery(), 2);
        EXPECT_EQ(row(rowsOf(sold->GrdMain->Model(), kTotal), QStringLiteral("费用职员甲")), QStringLiteral("0.00"));
        EXPECT_EQ(row(rowsOf(sold->GrdMain->Model(), kTotal), QStringLiteral("费用职员组")), QStringLiteral("40.00"));
        // An account that is no expense account is refused before any query.
        auto refused = feeWindow<receivables::TfrmFeeTotal>(QStringLiteral("2"), {{btAtype, cash}});
        EXPECT_FALSE(refused->AskConditions());
        // The switch to the departments with it refused keeps the view; to
        // the accounts ("科目") it leads there, at the top, with the
        // department and the clerk as its filters.
        EXPECT_FALSE(refused->SwitchView(QStringLiteral("1")));
        EXPECT_EQ(refused->view(), QStringLiteral("2"));
        auto switched = feeWindow<receivables::TfrmFeeTotal>(QStringLiteral("2"), {{btDtype, department}, {btEtype, clerk}});
        ASSERT_TRUE(switched->SwitchView(QStringLiteral("0")));
        EXPECT_EQ(switched->view(), QStringLiteral("0"));
        EXPECT_EQ(switched->Conditions.integer(btLevel), 0);
        EXPECT_EQ(switched->FunctionCaption, QStringLiteral("费用统计"));
        const QString adminName = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {admin}).toString();
        EXPECT_EQ(row(rowsOf(switched->GrdMain->Model(), kTotal), adminName), QStringLiteral("125.00"));
        EXPECT_TRUE(switched->BtnDetail->isEnabled());
    }

    // The employees' expenses on the administration account: the tree's
    // top, then the list of every employee.
    {
        receivables::TfrmEmployeeFeeQuery w(dm());
        w.Conditions.set(btDateBegin, from);
        w.Conditions.set(btDateEnd, to);
        EXPECT_FALSE(w.ChooseAccount(cash));
        EXPECT_TRUE(w.accountId().isEmpty());
        ASSERT_TRUE(w.ChooseAccount(admin)) << messages.all().toStdString();
        const auto& m = w.GrdMain->Model();
        constexpr int kEmployeeName = 30;
        const int nameKind = m.DataRowCount() > 0 && m.GetDataCell(kEmployeeName, 1).isEmpty() ? kName : kEmployeeName;
        Q_UNUSED(nameKind);
        QStringList tree;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            tree.append(w.Cell(78, r).trimmed() + u'=' + QString::number(m.GetDataCell(kFeeTotal, r).toDouble(), 'f', 2));
        EXPECT_TRUE(tree.contains(clerk + QStringLiteral("=125.00"))) << tree.join(u' ').toStdString();
        EXPECT_TRUE(tree.contains(team + QStringLiteral("=0.00"))) << tree.join(u' ').toStdString();
        w.AskListRange = [] { return 1; };
        w.ToggleList();
        EXPECT_FALSE(w.treeMode());
        QStringList list;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            list.append(w.Cell(78, r).trimmed());
        EXPECT_TRUE(list.contains(member));
        EXPECT_FALSE(list.contains(team));
        w.ToggleList();
        EXPECT_TRUE(w.treeMode());
        EXPECT_EQ(w.parentLength(), 5);
    }
}

// The year's totals per expense account: what the test's vouchers add to
// each month, and the eleventh month masked without the cost right.
// The monthly window's title controls on a narrow screen: a control of the
// title panel reaching into the button panel moves left clear of it by 5
// pixels; from 1024 pixels on nothing moves, the buttons never move. Shown
// narrow on this (narrow) screen the title clears the buttons, where the
// one-total twin, which does not fit its title, overlaps them.
TEST_P(ExpenseStatisticsWindow, TheMonthlyWindowMovesItsTitleClearOfTheButtonsOnANarrowScreen)
{
    receivables::TfrmYearFeeQuery monthly(dm(), QStringLiteral("1"));
    monthly.resize(400, 300);
    monthly.show();
    QCoreApplication::processEvents();
    QWidget& title = *monthly.ShadowPanel1;
    const QWidget& buttons = *monthly.CWBackPanel1;
    const QPoint buttonsAt = buttons.pos();
    auto rightEdge = [](const QWidget& w) { return w.x() + w.width(); };
    struct Case {
        int screenWidth;
        bool moves;
    };
    for (const Case c : {Case{800, true}, Case{1023, true}, Case{1024, false}, Case{1920, false}}) {
        SCOPED_TRACE(c.screenWidth);
        title.move(buttons.x() - title.width() + 30, title.y()); // 30 pixels into the buttons
        const int before = title.x();
        monthly.FitTitleControls(c.screenWidth);
        if (c.moves)
            EXPECT_EQ(rightEdge(title), buttons.x() - 5);
        else
            EXPECT_EQ(title.x(), before);
        EXPECT_EQ(buttons.pos(), buttonsAt);
        // A control already clear of the buttons stays where it is.
        title.move(buttons.x() - title.width() - 40, title.y());
        const int clear = title.x();
        monthly.FitTitleControls(c.screenWidth);
        EXPECT_EQ(title.x(), clear);
    }

    const QScreen* screen = monthly.screen();
    ASSERT_TRUE(screen);
    if (screen->geometry().width() >= 1024)
        GTEST_SKIP() << "the screen is 1024 pixels wide or more: the title panel is laid out as it is";
    receivables::TfrmFeeTotal twin(dm(), QStringLiteral("1"));
    for (forms::TfrmQueryParent* w : {static_cast<forms::TfrmQueryParent*>(&monthly), static_cast<forms::TfrmQueryParent*>(&twin)}) {
        w->resize(300, 300);
        w->show();
        w->resize(280, 300); // laid out again at the narrow width
        QCoreApplication::processEvents();
    }
    EXPECT_LE(rightEdge(*monthly.ShadowPanel1), monthly.CWBackPanel1->x() - 5);
    EXPECT_GT(rightEdge(*twin.ShadowPanel1), twin.CWBackPanel1->x()) << "the twin's centred title reaches into its buttons";
}

TEST_P(ExpenseStatisticsWindow, TheYearsTotalsGrowByTheVouchersInTheirMonths)
{
    const QString date = day(dm().login().LoginDate);
    auto monthsOf = [&](const QString& account) {
        receivables::TfrmYearFeeTotal w(dm());
        EXPECT_GE(w.Query(), 3) << messages.all().toStdString();
        const auto& m = w.GrdMain->Model();
        QList<double> months;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (w.Cell(78, r).trimmed() == account) {
                for (int k = 0; k < 10; ++k)
                    months.append(m.GetDataCell(kMonth1 + k, r).toDouble());
                months.append(m.GetDataCell(kCostEleventhKind, r).toDouble());
                months.append(m.GetDataCell(kCostTwelfthKind, r).toDouble());
                months.append(m.GetDataCell(kMonthsTotal, r).toDouble());
            }
        return months;
    };
    const QList<double> before = monthsOf(admin);
    ASSERT_EQ(before.size(), 13);
    department = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM department WHERE child = 0 AND dataid <> '00000'")).toString();
    postExpenses(date, {{adminLeaf, 123400, QString()}});
    const int period = sqlValue(QStringLiteral("SELECT MAX(Period) FROM Pz_sd WHERE Date = :p1 AND acid = :p2"), {date, adminLeaf}).toInt();
    ASSERT_GE(period, 1);
    const QList<double> after = monthsOf(admin);
    ASSERT_EQ(after.size(), 13);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(after[i] - before[i], i + 1 == period ? 12.34 : 0, 1e-6) << "month " << i + 1;
    EXPECT_NEAR(after[12] - before[12], 12.34, 1e-6);

    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    receivables::TfrmYearFeeTotal w(dm());
    ASSERT_GE(w.Query(), 3);
    const auto& m = w.GrdMain->Model();
    EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(kCostEleventhKind)), QStringLiteral("****"));
    EXPECT_NE(m.ViewText(1, m.ViewColumnOfKind(kCostTwelfthKind)), QStringLiteral("****"));
}

TEST(ExpenseViews, ASwitchLeadsToItsViewOrFromItToTheEmployees)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {{"0", "0", "2"}, {"2", "0", "0"}, {"1", "0", "0"},
                                                                       {"1", "1", "2"}, {"0", "1", "1"}, {"2", "1", "1"}};
    for (const auto& [view, button, next] : cases)
        EXPECT_EQ(receivables::viewAfterSwitch(QString::fromLatin1(view), QString::fromLatin1(button)), QString::fromLatin1(next))
            << view << " " << button;
}

INSTANTIATE_TEST_SUITE_P(Engines, ExpenseStatisticsWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
