// The month end and the year end from the windows against a real server on
// both engines: a year walked month by month (vouchers, the trade period's
// close, the accounting close), a month reopened and closed again with the
// same figures, the year closed with its backup into 2027's openings; the
// gates and the texts of the windows, and the windows offscreen.
#include "client/ClientFixture.h"
#include "print/PrintSample.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "modules/periods/PeriodClose.h"
#include "modules/periods/PeriodWindows.h"
#include "modules/periods/TCheckEAForm.h"
#include "modules/periods/TfrmAccountCleanUp.h"
#include "modules/periods/TfrmJxcJZSYView.h"
#include "modules/periods/TFrmVchOrderAccount.h"
#include "modules/periods/TfrmPeriodSet.h"
#include "modules/periods/VoucherJournal.h"
#include "controls/accountgrid/AccountGridNew.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/dispatch/EntryRegistry.h"
#include "support/LedgerBooks.h"
#include "support/TempDir.h"
#include "common/format/FileRoutines.h"
#include "forms/print/core/PrintData.h"
#include "print/PrintReport.h"
#include "print/PrintTemplate.h"
#include "session/services/SharedLookups.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace ledra::client {
void registerPeriods(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

constexpr qint64 k1000 = 10000000; // 1,000.00 in money units
constexpr qint64 k600 = 6000000;
constexpr qint64 k400 = 4000000;

class PeriodWindows : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        LoggedInClientTest::SetUp();
        if (!client)
            return;
        m_engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        connection = m_engine->connect(client->server->accountSet());
        buildLedgerBooks(*connection);
        // Trade and accounting with their cost modes linked; the trade side
        // at January, its cost not carried forward.
        for (const auto& [name, v] : {std::pair{"usesamecostmode", "0"}, {"JxcPeriod", "1"}, {"EndState", "out"}})
            value(name, v);
        for (int p = 1; p <= 12; ++p) {
            const QDate first(2026, p, 1);
            run(QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate, if_jxc, if_cw) VALUES (%1, '%2', '%3', 0, 0)")
                    .arg(p)
                    .arg(first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate)));
        }
    }
    void run(const QString& sql) { db::SqlQuery(*connection, sql).exec(); }
    qint64 number(const QString& sql)
    {
        db::SqlQuery q(*connection, sql);
        q.exec();
        return q.next() ? q.value(0).toLongLong() : 0;
    }
    void value(const char* name, const char* v)
    {
        for (const char* table : {"SysData", "Xb_xtdata_cw"})
            run(QStringLiteral("DELETE FROM %1 WHERE lower(SubName) = '%2'")
                    .arg(QLatin1StringView(table), QString::fromLatin1(name).toLower()));
        run(QStringLiteral("INSERT INTO Xb_xtdata_cw (SubName, SubValue) VALUES ('%1', '%2')")
                .arg(QString::fromLatin1(name), QString::fromLatin1(v)));
    }
    QString value(const char* name) { return dm().ReadSysValue(QString::fromLatin1(name)).trimmed(); }

    // A voucher saved, audited and posted.
    void posted(const QString& date, const QList<TestLine>& lines)
    {
        ASSERT_GT(saveVoucherDirect(*connection, date, lines), 0);
        run(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '%1' WHERE CHECKE = ''").arg(kOperatorB));
        ASSERT_GE(postAuditedDirect(*connection), 1);
    }
    // A month's business, its income and expense carried to the year's profit.
    void business(int month)
    {
        const QString day = QDate(2026, month, 10).toString(Qt::ISODate);
        posted(day, {{k1001, k1000, 0}, {k6001, 0, k1000, kD1}});
        posted(day, {{k6601, k600, 0}, {k1001, 0, k600}});
        posted(QDate(2026, month, 28).toString(Qt::ISODate), {{k6001, k1000, 0, kD1}, {k6601, 0, k600}, {k4103, 0, k400}});
    }
    // What the books hold: the balance rows and the period marks.
    QString figures()
    {
        return QStringLiteral("%1/%2/%3/%4")
            .arg(number(QStringLiteral("SELECT SUM(DrAmt * Period) FROM Pz_AcBal WHERE Layer = 'P'")))
            .arg(number(QStringLiteral("SELECT SUM(CrAmt * Period) FROM Pz_AcBal WHERE Layer = 'P'")))
            .arg(number(QStringLiteral("SELECT SUM(if_cw) FROM B_Month_jc")))
            .arg(number(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")));
    }
    // The month end as the windows run it: the trade period's close, then
    // the accounting close.
    void closeMonth(int month)
    {
        periods::TradeClose trade(dm());
        ASSERT_TRUE(trade.mayCarryForward());
        // December's close is the year end's cost carry-forward, with the next steps named.
        EXPECT_TRUE(trade.closeMonth()) << messages.all().toStdString();
        EXPECT_TRUE(messages.contains(u"本月成本结转成功。"));
        EXPECT_TRUE(messages.contains(month < 12 ? u"本月期末结账成功。" : u"接着请做 结转损益 → 期末结账 → 年结存。"))
            << messages.all().toStdString();
        if (month == 12) {
            // Once more after the carry-forward: the steps again, nothing carried twice.
            messages.shown.clear();
            EXPECT_TRUE(periods::TradeClose(dm()).closeMonth());
            EXPECT_FALSE(messages.contains(u"本月成本结转成功。"));
            EXPECT_TRUE(messages.contains(u"接着请做 结转损益 → 期末结账 → 年结存。")) << messages.all().toStdString();
            EXPECT_EQ(dm().GetJxcPeriod(), 12);
        }
        messages.shown.clear();
        // December: OK on the message, Cancel on the offer of the year close (it comes from its own window).
        messages.answers = {forms::mrOk, forms::mrCancel};
        periods::AccountingClose close(dm(), u'C');
        int offered = 0;
        close.openYearClose = [&] { ++offered; };
        EXPECT_TRUE(close.ok());
        EXPECT_TRUE(messages.contains(u"会计结账已经完成！")) << messages.all().toStdString();
        EXPECT_EQ(messages.contains(u"本年度会计期间已结束"), month == 12);
        EXPECT_EQ(offered, 0);
        messages.shown.clear();
    }

    std::unique_ptr<db::Engine> m_engine;
    std::unique_ptr<db::Connection> connection;
};

} // namespace

TEST_P(PeriodWindows, AYearMonthByMonthThenTheYearClose)
{
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        if (month == 7) {
            // Before July's business: June reopened, accounting then trade, and closed again.
            const QString before = figures();
            periods::AccountingClose reopen(dm(), u'U');
            EXPECT_EQ(reopen.texts().labels.value(2), QStringLiteral("（上月的会计期间：6月）"));
            EXPECT_TRUE(reopen.ok());
            EXPECT_EQ(value("Period"), "6") << messages.all().toStdString();
            // The trade side may go back now that June is open in accounting.
            EXPECT_TRUE(periods::TradeClose(dm()).reopen(false)) << messages.all().toStdString();
            EXPECT_EQ(dm().GetJxcPeriod(), 6);
            EXPECT_EQ(value("EndState"), "out");
            messages.shown.clear();
            closeMonth(6);
            EXPECT_EQ(figures(), before);
        }
        business(month);
        if (month == 1) {
            // Linked cost modes: the accounting waits for the trade side.
            periods::AccountingClose early(dm(), u'C');
            EXPECT_TRUE(early.ok()) << "the window closes after its close routine";
            EXPECT_TRUE(messages.contains(u"必须进销存先结账，才能会计结账。"));
            EXPECT_EQ(value("Period"), "1");
            messages.shown.clear();
        }
        closeMonth(month);
        EXPECT_EQ(value("Period"), QString::number(std::min(month + 1, 12)));
    }
    EXPECT_EQ(value("CheckOut12"), "1");

    periods::YearClose year(dm());
    ASSERT_TRUE(periods::YearClose::mayOpen(dm()));
    int ended = 0;
    year.endProgram = [&] { ++ended; };
    const QDateTime at(QDate(2026, 12, 31), QTime(18, 0, 0));
    year.clock = [&] { return at; };
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(year.start(false)) << "cancelled: no backup";
    const QString backups = client->server->folder() + QStringLiteral("/backup");
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(year.start(true)) << messages.all().toStdString();
    EXPECT_EQ(ended, 1);
    // The session moves on to the new year, whose work (depreciation, vouchers) takes the log-in date.
    EXPECT_EQ(messages.last(), QStringLiteral("年结存已正确完成，《青橙》泓商版需要重新启动。\r登录日期已改为新年度的 2027-01-01。"));
    EXPECT_EQ(dm().login().LoginDate, QDate(2027, 1, 1));
    EXPECT_EQ(dm().login().LoginDateText, QStringLiteral("2027-01-01"));
    messages.answers = {forms::mrOk};
    EXPECT_FALSE(year.start(false)) << "a second start in the same second";
    EXPECT_EQ(messages.last(), QStringLiteral("备份文件名已经存在。"));

    EXPECT_EQ(value("CurrentYear"), "2027");
    EXPECT_EQ(value("Period"), "1");
    EXPECT_EQ(number(QStringLiteral("SELECT JF_PR00 FROM ation_pz WHERE dataid = '%1'").arg(k1001)), 12 * k400);
    EXPECT_EQ(number(QStringLiteral("SELECT DF_PR00 FROM ation_pz WHERE dataid = '%1'").arg(k4103)), 12 * k400);
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(JF_PR00 - DF_PR00) FROM ation_pz WHERE child = 0")), 0) << "2027 opens balanced";
    EXPECT_EQ(dm().ExecProc(QStringLiteral("P_SYS_RebuildBalances;1"), {QStringLiteral("@lMode")}, {0}), 0) << "nothing to rebuild";
    EXPECT_EQ(ledgerFaults(*connection, 2027), QStringList());
}

// The gates of the windows and the texts they show, read from the values.
TEST_P(PeriodWindows, GatesAndTextsFollowThePeriodValues)
{
    struct Gate {
        const char* endState;
        bool carry, undo;
    };
    for (const Gate& g :
         {Gate{"in", false, true}, Gate{"IN", false, true}, Gate{"Out", true, false}, Gate{"", true, true}, Gate{"later", true, true}}) {
        SCOPED_TRACE(g.endState);
        value("EndState", g.endState);
        messages.shown.clear();
        periods::TradeClose trade(dm());
        EXPECT_EQ(trade.mayCarryForward(), g.carry);
        EXPECT_EQ(trade.mayUndoCarryForward(), g.undo);
        EXPECT_EQ(messages.shown.size(), qsizetype(!g.carry + !g.undo)) << messages.all().toStdString();
    }
    value("JxcPeriod", "13");
    EXPECT_EQ(periods::TradeClose(dm()).periodLabel(), QStringLiteral("当前进销存期间:12"));

    struct Reopen {
        const char* checkOut12;
        const char* period;
        const char* label;
    };
    for (const Reopen& r : {Reopen{"1", "12", "（上月的会计期间：12月）"}, Reopen{"", "5", "（上月的会计期间：4月）"}}) {
        value("CheckOut12", r.checkOut12);
        value("Period", r.period);
        EXPECT_EQ(periods::AccountingClose(dm(), u'U').texts().labels.value(2), QString::fromUtf8(r.label));
    }
    const periods::AccountingClose::Texts close = periods::AccountingClose(dm(), u'C').texts();
    EXPECT_EQ(close.caption, QStringLiteral("会计结账"));
    EXPECT_EQ(close.labels.value(2), QStringLiteral("（当前的会计期间：5月）"));
    EXPECT_TRUE(close.remindersVisible);

    // "iniover" "2": the accounting close opens, the year close does not.
    value("iniover", "2");
    messages.shown.clear();
    EXPECT_TRUE(periods::AccountingClose::mayOpen(dm()));
    EXPECT_FALSE(periods::YearClose::mayOpen(dm()));
    EXPECT_EQ(messages.last(), QStringLiteral("系统没有开账，不能使用年结存功能。"));
    value("iniover", "0");
    EXPECT_FALSE(periods::AccountingClose::mayOpen(dm()));
    EXPECT_EQ(messages.last(), QStringLiteral("必须开账后才能使用此功能。"));
}

// The accounting close's own checks keep the window open; the server's
// refusals close it after their message.
TEST_P(PeriodWindows, TheCloseWindowStaysOpenOnlyForItsOwnChecks)
{
    posted(QStringLiteral("2026-01-10"), {{k1001, k1000, 0}, {k6001, 0, k1000, kD1}});
    value("JxcPeriod", "2");
    periods::TCheckOutForm w(dm(), u'C');
    EXPECT_EQ(w.RecordLabels.size(), 5);
    w.show();
    w.Ok_Button->click();
    EXPECT_TRUE(w.isVisible()) << "income not carried forward";
    EXPECT_TRUE(messages.contains(u"损益类科目[6001 主营业务收入]的余额不为0")) << messages.all().toStdString();
    EXPECT_EQ(value("Period"), "1");
    // With option 73 the server's own profit-and-loss check is skipped too.
    run(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 73"));
    dm().LoadSysOptions();
    messages.shown.clear();
    QList<int> refreshed;
    client::setAreaStatusRefresher([&](int flags) { refreshed.append(flags); });
    w.Ok_Button->click();
    client::setAreaStatusRefresher({});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(messages.last(), QStringLiteral("会计结账已经完成！"));
    EXPECT_EQ(refreshed, QList<int>{8}) << "the accounting period's panel";
    EXPECT_EQ(value("Period"), "2");

    // A server refusal: the reopen with a posted voucher in February.
    posted(QStringLiteral("2026-02-10"), {{k6601, k600, 0}, {k1001, 0, k600}});
    periods::TCheckOutForm reopen(dm(), u'U');
    reopen.show();
    reopen.Ok_Button->click();
    EXPECT_FALSE(reopen.isVisible());
    EXPECT_EQ(messages.last(), QStringLiteral("已经有被记账的凭证存在，不能进行反结账！如果需要，请先进行反记账的操作。"));
    EXPECT_EQ(value("Period"), "2");
}

// The trade windows: the close carries forward and closes, the reopen
// brings the previous month back with its carry-forward undone.
// The close windows say which steps a month end and a year end take, in
// their order: the trade close, the cost carry-forward, the accounting close
// and the year close.
TEST_P(PeriodWindows, TheCloseWindowsNameTheMonthEndsStepsInOrder)
{
    const QString steps = periods::monthEndSteps().join(u'\n');
    EXPECT_TRUE(steps.indexOf(u"凭证引入") < steps.indexOf(u"进销存期末结账")) << steps.toStdString();
    EXPECT_TRUE(steps.indexOf(u"进销存期末结账") < steps.indexOf(u"结转损益")) << steps.toStdString();
    EXPECT_TRUE(steps.indexOf(u"结转损益") < steps.indexOf(u"4. 期末结账")) << steps.toStdString();
    EXPECT_TRUE(steps.contains(u"年结存")) << steps.toStdString();
    std::unique_ptr<QWidget> trade(periods::newJxcCheckOut(dm()));
    std::unique_ptr<QWidget> carry(periods::newJxcJZSY(dm()));
    std::unique_ptr<QWidget> undo(periods::newJxcUnJZSY(dm()));
    periods::TCheckOutForm close(dm(), u'C');
    periods::TfrmYearClose year(dm());
    for (QWidget* w : std::initializer_list<QWidget*>{trade.get(), carry.get(), &close, &year}) {
        const QLabel* label = w->findChild<QLabel*>(QStringLiteral("lblSteps"));
        ASSERT_NE(label, nullptr) << w->objectName().toStdString();
        EXPECT_EQ(label->text(), steps);
    }
    EXPECT_EQ(undo->findChild<QLabel*>(QStringLiteral("lblSteps")), nullptr) << "the undo is no step of a month end";
}

TEST_P(PeriodWindows, TheTradeWindowsMoveTheTradePeriod)
{
    std::unique_ptr<periods::TradePeriodDialog> close(periods::newJxcCheckOut(dm()));
    EXPECT_EQ(close->lblPeriod->text(), QStringLiteral("当前进销存期间:1"));
    close->show();
    close->btnOK->click();
    EXPECT_FALSE(close->isVisible());
    EXPECT_EQ(messages.all(), QStringLiteral("本月成本结转成功。 | 本月期末结账成功。"));
    EXPECT_EQ(dm().GetJxcPeriod(), 2);

    messages.shown.clear();
    std::unique_ptr<periods::TradePeriodDialog> back(periods::newUnJxcCheckOut(dm()));
    back->show();
    back->btnOK->click();
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(messages.all(), QStringLiteral("本次期末反结账成功，进销存将返回上一期间。 | 反成本结转成功。"));
    EXPECT_EQ(dm().GetJxcPeriod(), 1);
    EXPECT_EQ(value("EndState"), "out");

    messages.shown.clear();
    std::unique_ptr<periods::TradePeriodDialog> carry(periods::newJxcJZSY(dm()));
    carry->show();
    carry->btnOK->click();
    EXPECT_FALSE(carry->isVisible());
    EXPECT_EQ(value("EndState"), "in");
    std::unique_ptr<periods::TradePeriodDialog> undo(periods::newJxcUnJZSY(dm()));
    undo->show();
    undo->btnOK->click();
    EXPECT_FALSE(undo->isVisible());
    EXPECT_EQ(value("EndState"), "out");
    EXPECT_EQ(messages.all(), QStringLiteral("本月成本结转成功。 | 反成本结转成功。"));
}

// The clean-up deletes what it can of the marked vouchers, lists the one
// audited since it was offered, and reads the list again.
TEST_P(PeriodWindows, TheCleanUpDeletesTheMarkedAndListsWhatStayed)
{
    QList<int> codes;
    for (int day : {3, 4, 5})
        codes.append(saveVoucherDirect(*connection, QDate(2026, 1, day).toString(Qt::ISODate), {{k6601, k600, 0}, {k1001, 0, k600}}));
    periods::TfrmAccountCleanUp w(dm());
    w.Query();
    ASSERT_EQ(w.logic().rows().rowCount(), 3);
    messages.shown.clear();
    w.GBitbtn2->click();
    EXPECT_EQ(messages.last(), QStringLiteral("没有选择需要删除的凭证。"));
    w.GBitbtn4->click();
    EXPECT_EQ(w.logic().markedCount(), 3);
    w.GBitbtn3->click();
    EXPECT_EQ(w.logic().markedCount(), 0);
    w.GBitbtn4->click();
    // The second is audited after it was listed.
    run(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '%1' WHERE dcode = %2").arg(kOperatorB).arg(codes.at(1)));
    const QString second = QString::number(number(QStringLiteral("SELECT pz_no FROM Pz_sd_lead WHERE dcode = %1").arg(codes.at(1))));
    messages.shown.clear();
    messages.answers = {forms::mrOk, forms::mrOk, forms::mrCancel}; // delete, the report, no tidying
    w.GBitbtn2->click();
    ASSERT_EQ(messages.shown.size(), 3) << messages.all().toStdString();
    EXPECT_EQ(messages.shown.at(1).text,
              QStringLiteral("凭证删除完成！ 下面凭证没有被删除。\r凭证") + second + QStringLiteral(":这张凭证已经审核，不能删除！"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")), 1);
    EXPECT_EQ(w.logic().rows().rowCount(), 0) << "the audited voucher is no longer offered";
}

// The period set-up: a changed date moves the later periods, the day
// counts are checked on saving, and the twelve periods are stored with the
// year and the opening month; once the books are opened it only shows.
TEST_P(PeriodWindows, ThePeriodSetUpMovesTheLaterPeriodsAndSavesTheYear)
{
    value("iniover", "0");
    run(QStringLiteral("DELETE FROM B_Month_jc"));
    periods::TfrmPeriodSet w(dm(), false);
    ASSERT_TRUE(w.btnOK->isVisibleTo(&w));
    periods::PeriodSetup& setup = w.logic();
    EXPECT_EQ(setup.rows().at(1).start, QStringLiteral("2026-02-01")) << "no stored periods: the calendar months";
    struct Case {
        const char* what;
        std::function<void()> change;
        QList<std::pair<int, QString>> periods; // number, "start end days"
    };
    const Case cases[] = {
        {"period 1 from the 15th",
         [&] { setup.setFirstStart(QDate(2026, 1, 15)); },
         {{1, QStringLiteral("2026-01-15 2026-01-31 17")},
          {2, QStringLiteral("2026-02-01 2026-02-28 28")},
          {12, QStringLiteral("2026-12-01 2026-12-31 31")}}},
        {"period 1 to the 25th",
         [&] { setup.setEnd(1, QDate(2026, 1, 25)); },
         {{2, QStringLiteral("2026-01-26 2026-02-25 31")}, {3, QStringLiteral("2026-02-26 2026-03-25 28")}}},
        {"period 1 to the 30th",
         [&] { setup.setEnd(1, QDate(2026, 1, 30)); },
         {{2, QStringLiteral("2026-01-31 2026-02-28 29")}, {3, QStringLiteral("2026-03-01 2026-03-28 28")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setup.load(2026);
        c.change();
        for (const auto& [n, expected] : c.periods) {
            const periods::PeriodRow& row = setup.rows().at(n - 1);
            EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(row.start, row.end).arg(row.days()), expected) << n;
        }
    }
    // Period 1 of 45 days asks once (Ignore), then period 2 of 0 days is refused.
    setup.load(2026);
    setup.setEnd(1, QDate(2026, 2, 14));
    setup.setEnd(2, QDate(2026, 2, 14));
    messages.shown.clear();
    messages.answers = {forms::mrOk, forms::mrIgnore};
    EXPECT_FALSE(setup.save(QStringLiteral("2026")));
    EXPECT_EQ(messages.last(), QStringLiteral("您设置的第 2 会计期间天数零，请重新设置。")) << messages.all().toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM B_Month_jc")), 0) << "nothing saved";

    w.udAccYear->setValue(2027); // the year shown is loaded
    EXPECT_EQ(setup.rows().at(0).start, QStringLiteral("2027-01-01"));
    setup.setEnd(1, QDate(2027, 1, 25));
    w.lblStartPeriod->setCurrentIndex(2);
    messages.answers = {forms::mrOk};
    w.show();
    w.btnOK->click();
    EXPECT_FALSE(w.isVisible()) << messages.all().toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM B_Month_jc")), 12);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM B_Month_jc WHERE period = 2 AND StartDate = '2027-01-26'")), 1);
    EXPECT_EQ(value("CurrentYear"), "2027");
    EXPECT_EQ(value("OpenPeriod"), "3");
    EXPECT_EQ(value("Period"), "3");

    value("iniover", "1");
    periods::TfrmPeriodSet shown(dm(), false);
    EXPECT_FALSE(shown.btnOK->isVisibleTo(&shown));
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("会计期间"));
    EXPECT_EQ(shown.GridMain->item(1, 1)->text(), QStringLiteral("2027-01-26"));
    shown.editCell(0, 2);
    EXPECT_FALSE(shown.DatePick1->isVisibleTo(&shown)) << "read-only: no picker";
}

// The audit list: the maker may not audit (option 29), a batch asks about
// the void voucher and audits the others, an audit is taken back only by
// its auditor; each audit reaches the voucher's header.
TEST_P(PeriodWindows, TheAuditListAuditsOneAllAndTakesBack)
{
    QList<int> codes;
    for (int day : {3, 4, 5})
        codes.append(saveVoucherDirect(*connection, QDate(2026, 1, day).toString(Qt::ISODate), {{k6601, k600, 0}, {k1001, 0, k600}}));
    const int noDepartment = saveVoucherDirect(*connection, QStringLiteral("2026-01-06"), {{k1001, k1000, 0}, {k6001, 0, k1000}});
    periods::TCheckEAForm w(dm());
    ASSERT_TRUE(w.query(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), false));
    EXPECT_EQ(w.logic().periodLabel(), QStringLiteral("查询期间：2026年01月01日～2026年01月31日"));
    const int lines = noDepartment > 0 ? 8 : 6;
    ASSERT_EQ(w.logic().lines().size(), lines);
    const QString first = w.logic().lines().at(0).number;
    EXPECT_EQ(first,
              QStringLiteral("记_")
                  + QString::number(number(QStringLiteral("SELECT pz_no FROM Pz_sd_lead WHERE dcode = %1").arg(codes.at(0)))));
    auto checker = [&](int dcode) {
        db::SqlQuery q(*connection, QStringLiteral("SELECT CHECKE FROM Pz_sd_lead WHERE dcode = %1").arg(dcode));
        q.exec();
        return q.next() ? q.value(0).toString().trimmed() : QStringLiteral("?");
    };

    // The manager made them: option 29 (on in these books) keeps the maker from auditing.
    dm().LoadSysOptions();
    EXPECT_FALSE(w.logic().auditOne(1));
    EXPECT_EQ(messages.last(), QStringLiteral("凭证号为：“") + first + QStringLiteral("”的凭证审核与制单不能为同一人！"));
    run(QStringLiteral("UPDATE Xb_syscon SET Stats = 0 WHERE conid = 29"));
    dm().LoadSysOptions();
    EXPECT_TRUE(w.logic().auditOne(1));
    EXPECT_EQ(checker(codes.at(0)), QString::fromUtf16(kManagerId));
    EXPECT_FALSE(w.logic().auditOne(0));
    EXPECT_EQ(messages.last(), QStringLiteral("凭证号为：“") + first + QStringLiteral("”的凭证已经审核不能再审核！"));

    // The second voucher is void by the time the batch comes to it: OK passes over it.
    run(QStringLiteral("UPDATE Pz_sd_lead SET Qxren_no = '%1' WHERE dcode = %2").arg(kOperatorB).arg(codes.at(1)));
    ASSERT_TRUE(w.query(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), true));
    messages.shown.clear();
    messages.answers = {forms::mrOk, forms::mrOk};
    w.CheckAllAction->trigger();
    EXPECT_TRUE(messages.shown.value(0).text.endsWith(QStringLiteral("的凭证已经被标记为作废，不能进行审核！请确认是否继续？")))
        << messages.all().toStdString();
    EXPECT_EQ(checker(codes.at(1)), QString());
    EXPECT_EQ(checker(codes.at(2)), QString::fromUtf16(kManagerId));
    if (noDepartment > 0) {
        EXPECT_TRUE(messages.contains(
            u"”涉及到辅助核算部门，但没有输入有关信息，不能进行审核，请返回凭证，在凭证右下角的“辅助核算”工具中补充。现在是否继续审核？"))
            << messages.all().toStdString();
        EXPECT_EQ(checker(noDepartment), QString());
    }

    // Taken back by its auditor only.
    run(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '%1' WHERE dcode = %2").arg(kOperatorB).arg(codes.at(2)));
    ASSERT_TRUE(w.query(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), true));
    EXPECT_FALSE(w.logic().takeBack(4));
    EXPECT_TRUE(messages.last().endsWith(QStringLiteral("的凭证的反审核和审核时必须为同一人！"))) << messages.last().toStdString();
    EXPECT_EQ(checker(codes.at(2)), QString(kOperatorB));
    EXPECT_TRUE(w.logic().takeBack(0));
    EXPECT_EQ(checker(codes.at(0)), QString());
    EXPECT_FALSE(w.logic().takeBack(0));
    EXPECT_TRUE(messages.last().endsWith(QStringLiteral("的凭证没有被审核不能反审核！")));
}

// Regression: the 辅助核算 column was empty for a line with a department
// (it showed the voucher's note); it names the line's items.
TEST_P(PeriodWindows, TheAuditListNamesALinesItems)
{
    ASSERT_GT(saveVoucherDirect(*connection, QStringLiteral("2026-01-07"), {{k1001, k1000, 0}, {k6001, 0, k1000, kD1}}), 0);
    periods::TCheckEAForm w(dm());
    ASSERT_TRUE(w.query(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), true));
    db::SqlQuery name(*connection, QStringLiteral("SELECT wh_mc FROM department WHERE dataid = '%1'").arg(kD1));
    name.exec();
    ASSERT_TRUE(name.next());
    ASSERT_EQ(w.Main_Grid->item(1, 7)->text(), QStringLiteral("6001"));
    EXPECT_EQ(w.Main_Grid->item(1, 6)->text(), name.value(0).toString().trimmed());
    EXPECT_EQ(w.Main_Grid->item(0, 6)->text(), QString()) << "cash keeps no items";
}

// An audit or take-back the server did not make (another auditor audited
// or took back the voucher since the list was read) was shown as done: it
// is refused in words and the list shows what the set holds.
TEST_P(PeriodWindows, TheAuditListReportsAnAuditAnotherMadeFirst)
{
    const int dcode = saveVoucherDirect(*connection, QStringLiteral("2026-01-03"), {{k6601, k600, 0}, {k1001, 0, k600}});
    ASSERT_GT(dcode, 0);
    run(QStringLiteral("UPDATE Xb_syscon SET Stats = 0 WHERE conid = 29"));
    dm().LoadSysOptions();
    periods::TCheckEAForm w(dm());
    ASSERT_TRUE(w.query(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), true));
    ASSERT_EQ(w.logic().lines().size(), 2);
    const QString number = w.logic().lines().at(0).number;
    // Audited by B after the list was read.
    run(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '%1' WHERE dcode = %2").arg(kOperatorB).arg(dcode));
    messages.shown.clear();
    ASSERT_EQ(w.Main_Grid->item(0, 3)->text(), QString());
    w.Main_Grid->setCurrentCell(0, 1);
    w.CheckOneAction->trigger();
    EXPECT_EQ(messages.last(),
              QStringLiteral("凭证号为：“") + number + QStringLiteral("”的凭证已经被其他操作员改动，没有审核。列表已重新读取。"));
    EXPECT_EQ(w.logic().lines().at(0).auditor, QString(kOperatorB)) << "the list shows the set's auditor";
    EXPECT_EQ(w.Main_Grid->item(0, 3)->text(), QStringLiteral("√")) << "and so does the grid";

    // Audited by the manager, then taken back by someone else before his take-back.
    run(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '' WHERE dcode = %1").arg(dcode));
    ASSERT_TRUE(w.query(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), true));
    ASSERT_TRUE(w.logic().auditOne(0));
    run(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '' WHERE dcode = %1").arg(dcode));
    EXPECT_FALSE(w.logic().takeBack(0));
    EXPECT_EQ(messages.last(),
              QStringLiteral("凭证号为：“") + number + QStringLiteral("”的凭证已经被其他操作员改动，没有取消审核。列表已重新读取。"));
    EXPECT_EQ(w.logic().lines().at(0).auditor, QString());
    // The batch stops on a voucher another audited meanwhile.
    run(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '%1' WHERE dcode = %2").arg(kOperatorB).arg(dcode));
    EXPECT_EQ(w.logic().auditAll(), 0);
    EXPECT_EQ(w.logic().lines().at(0).auditor, QString(kOperatorB));
}

// The audit list and the carry-forward's attachments print through the
// print layer (the audit list its lines only, under its title label); the
// audit list keeps its column widths in the local store between windows.
TEST_P(PeriodWindows, TheAuditListAndTheAttachmentsPrint)
{
    ASSERT_GT(saveVoucherDirect(*connection, QStringLiteral("2026-01-03"), {{k6601, 1250000, 0}, {k1001, 0, 1250000}}), 0);
    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    test::AutocolTable autocol(1);
    {
        periods::TCheckEAForm w(dm());
        ASSERT_TRUE(w.query(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), false));
        const QString pdf = dir.file(QStringLiteral("audit.pdf"));
        ASSERT_TRUE(w.print(u'G', pdf)) << messages.all().toStdString();
        EXPECT_EQ(forms::PrintBodyData().rowCount(), 2) << "the two lines, not the blank rows";
        const QString text = test::pdfText(pdf);
        for (const char* shown : {"凭证审核", "2026年01月01日", "6601", "125"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
        w.Main_Grid->setColumnWidth(8, 211);
        w.close();
    }
    periods::TCheckEAForm again(dm());
    EXPECT_EQ(again.Main_Grid->columnWidth(8), 211) << "restored from the store";
    EXPECT_EQ(again.Main_Grid->columnWidth(0), 32);

    periods::TfrmJxcJZSYView view(dm(), 1);
    EXPECT_FALSE(view.btnPrint->isHidden());
    EXPECT_FALSE(view.btnHelp->isHidden());
    const QString pdf = dir.file(QStringLiteral("attachments.pdf"));
    ASSERT_TRUE(view.print(pdf)) << messages.all().toStdString();
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("结转成本附件")));
    EXPECT_EQ(messages.shown.size(), 0) << messages.all().toStdString();
}

// The attachments of the carry-forward: the type chosen stays when the
// period changes, and a list without rows opens no bill.
TEST_P(PeriodWindows, TheAttachmentsKeepTheirTypeAcrossPeriods)
{
    periods::TfrmJxcJZSYView w(dm(), 3);
    EXPECT_EQ(w.billstyle(), 11);
    EXPECT_EQ(w.lcbPeriod->currentText(), QStringLiteral("3"));
    w.lcbVchtype->setCurrentIndex(1);
    EXPECT_EQ(w.billstyle(), 45);
    w.lcbPeriod->setCurrentIndex(6);
    EXPECT_EQ(w.period(), 7);
    EXPECT_EQ(w.billstyle(), 45);
    EXPECT_EQ(w.lcbVchtype->currentIndex(), 1);
    EXPECT_EQ(w.cdsGetRecordSet.data().rowCount(), 0);
    EXPECT_GE(w.cdsGetRecordSet.data().fieldIndex(u"TOTAL"), 0);
    int opened = 0;
    client::setAreaCodeDispatcher([&](int, const client::TFunParams&) { ++opened; });
    w.openBill();
    client::setAreaCodeDispatcher({});
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(messages.shown.size(), 0) << messages.all().toStdString();
}

// The journal: the server's lines of the range in date order, the
// conditions it leaves to the client applied voucher by voucher.
TEST_P(PeriodWindows, TheJournalListsTheRangeAndFiltersByVoucher)
{
    periods::VoucherJournal journal(dm());
    vouchers::VoucherSearchConditions all;
    all.startDate = QStringLiteral("2026-01-01");
    all.endDate = QStringLiteral("2026-01-31");
    journal.load(all);
    EXPECT_TRUE(journal.rows().isEmpty()) << "no lines (-1)";
    EXPECT_EQ(journal.periodLabel(), QStringLiteral("查询期间：2026年01月01日～2026年01月31日    "));

    const int big = saveVoucherDirect(*connection, QStringLiteral("2026-01-04"), {{k6601, 1500000, 0}, {k1001, 0, 1500000}});
    const int small = saveVoucherDirect(*connection, QStringLiteral("2026-01-03"), {{k6601, 500000, 0}, {k1001, 0, 500000}});
    ASSERT_GT(big, 0);
    ASSERT_GT(small, 0);
    run(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '%1' WHERE dcode = %2").arg(kOperatorB).arg(big));
    journal.load(all);
    ASSERT_EQ(journal.rows().size(), 4);
    EXPECT_EQ(journal.rows().at(0).voucherCode, small) << "date order";
    EXPECT_EQ(journal.rows().at(0).day, QStringLiteral("03"));
    EXPECT_TRUE(journal.rows().at(0).number.startsWith(QStringLiteral("记_")));
    EXPECT_TRUE(journal.rows().at(1).number.isEmpty()) << "the number on a voucher's first line only";
    EXPECT_FALSE(journal.rows().at(1).debit);
    EXPECT_DOUBLE_EQ(journal.debitAmount(), 200.0);
    EXPECT_DOUBLE_EQ(journal.creditAmount(), 200.0);

    struct Case {
        const char* what;
        std::function<void(vouchers::VoucherSearchConditions&)> set;
        QList<qint64> vouchers;
    };
    const Case cases[] = {
        {"audited only", [](vouchers::VoucherSearchConditions& k) { k.auditState = 1; }, {big}},
        {"not audited", [](vouchers::VoucherSearchConditions& k) { k.auditState = 2; }, {small}},
        {"debit above 100",
         [](vouchers::VoucherSearchConditions& k) { k.advanced = true, k.debitOp = QStringLiteral(">"), k.debitAmount = 100; },
         {big}},
        {"by hand", [](vouchers::VoucherSearchConditions& k) { k.advanced = true, k.source = 1; }, {small, big}},
        {"made by the system", [](vouchers::VoucherSearchConditions& k) { k.advanced = true, k.source = 2; }, {}},
        {"the account 1001", [](vouchers::VoucherSearchConditions& k) { k.advanced = true, k.accountId = k1001; }, {small, big}},
        {"another maker", [](vouchers::VoucherSearchConditions& k) { k.advanced = true, k.makerId = kOperatorB; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vouchers::VoucherSearchConditions k = all;
        c.set(k);
        journal.load(k);
        QList<qint64> listed;
        for (const periods::JournalRow& row : journal.rows())
            if (listed.isEmpty() || listed.last() != row.voucherCode)
                listed.append(row.voucherCode);
        EXPECT_EQ(listed, c.vouchers);
    }
}

// The journal window: the lines in the book grid (posted ones green, a red
// amount as its absolute value), the two totals rows, the period label, the
// voucher of a row, the print (a red amount with its sign); an empty range
// shows the two totals rows at zero; the entry's Cancel opens no window.
TEST_P(PeriodWindows, TheJournalWindowWritesTheBookGrid)
{
    periods::TFrmVchOrderAccount w(dm());
    w.conditions().startDate = QStringLiteral("2026-01-01");
    w.conditions().endDate = QStringLiteral("2026-01-31");
    w.load();
    controls::AccountGridModel& grid = w.AGrid_Detail->Model();
    EXPECT_EQ(grid.DataRowCount(), 2);
    EXPECT_EQ(grid.GetCell(4, 1), QStringLiteral("合计"));
    EXPECT_EQ(grid.GetCell(8, 1), QStringLiteral("0"));
    EXPECT_EQ(grid.GetCell(13, 2), QStringLiteral("贷"));
    EXPECT_EQ(grid.GetCell(8, 2), QStringLiteral("0"));
    EXPECT_EQ(w.Label_Month->text(), QStringLiteral("查询期间：2026年01月01日～2026年01月31日    "));

    posted(QStringLiteral("2026-01-05"), {{k6601, 1500000, 0}, {k1001, 0, 1500000}});
    const int red = saveVoucherDirect(*connection, QStringLiteral("2026-01-06"), {{k6601, -125000, 0}, {k1001, 0, -125000}});
    ASSERT_GT(red, 0);
    w.load();
    ASSERT_EQ(grid.DataRowCount(), 6);
    struct Cell {
        int col, row;
        const char* text;
    };
    const Cell cells[] = {{24, 1, "05"},  {23, 1, "01"}, {13, 1, "借"},  {8, 1, "150"},  {13, 2, "贷"},   {8, 2, "150"}, {24, 3, "06"},
                          {8, 3, "12.5"}, {24, 4, ""},   {8, 4, "12.5"}, {4, 5, "合计"}, {8, 5, "137.5"}, {13, 6, "贷"}, {8, 6, "137.5"}};
    for (const Cell& c : cells)
        EXPECT_EQ(grid.GetCell(c.col, c.row), QString::fromUtf8(c.text)) << c.col << "," << c.row;
    EXPECT_EQ(grid.rowColor(1), controls::rgbColor(228, 252, 233)) << "posted";
    EXPECT_EQ(grid.rowColor(3), controls::clWhite);
    ASSERT_NE(grid.cellFont(8, 3), nullptr);
    EXPECT_EQ(grid.cellFont(8, 3)->color, controls::clRed) << "-12.5 in red";
    EXPECT_EQ(grid.cellFont(8, 1), nullptr);
    EXPECT_EQ(grid.GetCell(32, 3), QString::number(red));

    QVariantList opened;
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        if (routine == u"OpenVoucherEntry")
            opened = args;
        return QVariant();
    });
    grid.setCurrentCell(1, 3);
    EXPECT_TRUE(w.loadVoucher());
    grid.setCurrentCell(1, 5);
    EXPECT_FALSE(w.loadVoucher()) << "the totals row has no voucher";
    client::setAreaRoutineRunner({});
    ASSERT_EQ(opened.size(), 5);
    EXPECT_EQ(opened.at(1).toLongLong(), red);

    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    const QString pdf = dir.file(QStringLiteral("journal.pdf"));
    ASSERT_TRUE(w.print(u'G', pdf)) << messages.all().toStdString();
    EXPECT_EQ(forms::PrintBodyData().rowCount(), 6) << "the lines and the two totals rows";
    const QString text = test::pdfText(pdf);
    for (const char* shown : {"序时账簿", "2026年01月01日", "150", "-12.5", "137.5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();

    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    EXPECT_EQ(periods::ShowVoucherJournal(dm()), nullptr);
    EXPECT_EQ(messages.shown.size(), 0) << messages.all().toStdString();
}

// Every function of the month end that the dispatcher's captions name has
// its entry here.
TEST(PeriodEntries, TheCaptionsRoutinesAreRegistered)
{
    client::EntryRegistry registry;
    client::registerPeriods(registry);
    for (const char* routine :
         {"ShowJxcCheckOut", "ShowCostCarryForward", "ShowUndoCostCarryForward", "ShowJxcUnCheckOut", "ShowCostCarryForwardAttachments",
          "ShowCheckOut", "ShowYearClose", "ShowPeriodSetup", "ShowVoucherAudit", "ShowVoucherCleanUp", "ShowVoucherJournal"})
        EXPECT_TRUE(registry.has(QString::fromLatin1(routine))) << routine;
}

INSTANTIATE_TEST_SUITE_P(Engines, PeriodWindows, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
