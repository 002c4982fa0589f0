// The shipped templates filled from the books of the demonstration account
// set for December, on each engine: the balance sheet balances and each of
// its figures is the closing balance its accounts have in the trial
// balance (computed here straight from the openings and the voucher
// lines); the income statement's net profit is what the carry-forward of
// December would move. The template library's list and path checks.
#include "bills/BillFixture.h"

#include "common/config/IniFile.h"
#include "common/error/UserError.h"
#include "report/engine/workbook/SheetBook.h"
#include "common/routines/ConfigFile.h"
#include "modules/desktop/ReportLauncher.h"
#include "report/program/ClientLedger.h"
#include "report/program/ReportStartup.h"
#include "report/program/TemplateLibrary.h"
#include "report/program/ui/TfmReportMain.h"
#include "support/LedgerBooks.h"
#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabBar>

#include <tuple>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::report;
using ledra::test::BillTest;

namespace {

const QString kSource = QStringLiteral(LEDRA_SOURCE_DIR "/src/report/templates");

class ReportTemplates : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        // Once per server: December's sale (Dr 1001 / Cr 6001 5,000.00), its
        // cost (Dr 6401 / Cr 1405 3,000.00) and a bank charge (Dr 6603 /
        // Cr 1001 120.00), saved and not posted.
        const QString k1001 = QStringLiteral("0000100001"), k6001 = QStringLiteral("0000600001");
        if (sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE acid = :p1"), {k6001}).toInt() == 0) {
            const QString date = QStringLiteral("2026-12-05");
            const int sale = test::saveVoucherDirect(*demo->db, date, {{k1001, 50000000, 0}, {k6001, 0, 50000000}});
            ASSERT_GT(sale, 0);
            ASSERT_GT(test::saveVoucherDirect(*demo->db, date,
                                              {{QStringLiteral("0000700001"), 30000000, 0}, {QStringLiteral("0000100012"), 0, 30000000}}),
                      0);
            const int charge = test::saveVoucherDirect(*demo->db, date, {{QStringLiteral("0000700006"), 1200000, 0}, {k1001, 0, 1200000}});
            ASSERT_GT(charge, 0);
            // The cash they move, allotted to the cash-flow items the
            // template names; March's inflow of 1,000.00 kept by its close.
            sql(QStringLiteral(
                "INSERT INTO pz_ql_lx (aCode, Name, Direction, JF_PRT03) VALUES ('0101', '销售商品、提供劳务收到的现金', '+', 10000000)"));
            sql(QStringLiteral("INSERT INTO pz_ql_lx (aCode, Name, Direction) VALUES ('0107', '支付其他与经营活动有关的现金', '-')"));
            for (const auto& [voucher, item, in, out] : {std::tuple{sale, "0101", 50000000, 0}, std::tuple{charge, "0107", 0, 1200000}})
                sqlValue(QStringLiteral("INSERT INTO pz_sd_ql (cwPz_id, dataid, Input, Output, Year, Period) "
                                        "SELECT :p1, Id, :p2, :p3, 2026, 12 FROM pz_ql_lx WHERE aCode = :p4"),
                         {voucher, in, out, QString::fromLatin1(item)});
        }
    }
    // The closing balance of D(acid) through December (all saved vouchers),
    // Dr - Cr, from the openings and the lines.
    qint64 closingNet(const QString& code, bool withoutCarryForward = false, bool decemberOnly = false)
    {
        const QString acid = code.size() == 5
            ? code
            : sqlValue(QStringLiteral("SELECT dataid FROM ation_pz WHERE aCode = :p1"), {code}).toString();
        EXPECT_FALSE(acid.isEmpty()) << code.toStdString();
        const qint64 opening = decemberOnly
            ? 0
            : sqlValue(QStringLiteral("SELECT COALESCE(SUM(JF_PR00 - DF_PR00), 0) FROM ation_pz WHERE dataid = :p1"), {acid}).toLongLong();
        const qint64 lines = sqlValue(QStringLiteral(
                                          "SELECT COALESCE(SUM(JF_TTotal - DF_TTotal), 0) FROM Pz_sd WHERE substr(acid, 1, :p1) = :p2 "
                                          "AND State IN ('P', 'U') AND Period BETWEEN :p3 AND 12 AND USEDTYPE <> :p4"),
                                      {int(acid.size()), acid, decemberOnly ? 12 : 1, withoutCarryForward ? 2 : -1})
                                 .toLongLong();
        return opening + lines;
    }
    // Signed on the account's own side.
    qint64 closing(const QString& code)
    {
        const QString dir = sqlValue(QStringLiteral("SELECT direction FROM ation_pz WHERE aCode = :p1 OR dataid = :p2"), {code, code})
                                .toString()
                                .trimmed()
                                .toLower();
        return dir == u"l" ? -closingNet(code) : closingNet(code);
    }
    // Money units of a computed cell.
    static qint64 units(const TlcSheetBook& book, int col, int row)
    {
        return qint64(std::llround(book.sheet(1).cell(col, row)->displayText.toDouble() * 10000));
    }
    // The template of the demo set's industry, filled for December.
    std::unique_ptr<TlcSheetBook> filled(const QString& name)
    {
        TemplateLibrary library(kSource);
        const auto industry = library.industryOf(dm().ReadSysValueCW(QStringLiteral("TradeAtype")));
        EXPECT_TRUE(industry && *industry == u"2006年会计准则");
        auto book = std::make_unique<TlcSheetBook>();
        book->LoadFromFile(library.templatePath(*industry, name));
        ledger = std::make_unique<ClientLedger>(dm());
        book->ledger = ledger.get();
        book->AddDataPage();
        book->SetKeyValue(1, 3, QStringLiteral("2026"));
        book->SetKeyValue(1, 4, QStringLiteral("12"));
        const auto errors = book->CalcPage(1);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front().message.toStdString());
        return book;
    }
    int rowOf(const TlcSheetBook& book, int col, const QString& caption)
    {
        for (int r = 0; r < 60; ++r)
            if (const ReportCell* c = book.sheet(1).cell(col, r); c && c->text == caption)
                return r;
        ADD_FAILURE() << caption.toStdString();
        return 0;
    }

    std::unique_ptr<ClientLedger> ledger;
};

TEST_P(ReportTemplates, TheBalanceSheetBalancesAndEachFigureIsTheTrialBalances)
{
    const auto book = filled(QStringLiteral("资产负债表"));
    struct Row {
        int col;
        const char* caption;
        QStringList plus, minus;
    };
    const Row rows[] = {
        {0, "货币资金", {"1001", "1002", "1012"}, {}},
        {0, "应收账款", {"1122"}, {"1231"}},
        {0, "存货", {"1321", "1402", "1404", "1405", "1406", "1408", "1411", "5001", "5101"}, {}},
        {0, "固定资产", {"1601"}, {"1602", "1603"}},
        {0, "资产总计", {"00001", "00005"}, {}},
        {3, "应付账款", {"2202"}, {}},
        {3, "应交税费", {"2221"}, {}},
        {3, "负债合计", {"00002"}, {}},
        {3, "未分配利润", {"4103", "4104", "00006"}, {"00007"}},
        {3, "负债和所有者权益总计", {"00002", "00004", "00006"}, {"00007"}},
    };
    for (const Row& r : rows) {
        qint64 expected = 0;
        for (const QString& c : r.plus)
            expected += closing(c);
        for (const QString& c : r.minus)
            expected -= closing(c);
        EXPECT_EQ(units(*book, r.col + 1, rowOf(*book, r.col, QString::fromUtf8(r.caption))), expected) << r.caption;
    }
    const qint64 assets = units(*book, 1, rowOf(*book, 0, QStringLiteral("资产总计")));
    EXPECT_NE(assets, 0);
    EXPECT_EQ(assets, units(*book, 4, rowOf(*book, 3, QStringLiteral("负债和所有者权益总计")))) << "assets = liabilities + equity";
}

TEST_P(ReportTemplates, TheIncomeStatementsNetProfitIsWhatTheCarryForwardMoves)
{
    const auto book = filled(QStringLiteral("利润表"));
    // The carry-forward of December moves the P&L accounts' December net
    // (without earlier carry-forwards) to the profit account.
    const qint64 carried = -(closingNet(QStringLiteral("00006"), true, true) + closingNet(QStringLiteral("00007"), true, true));
    const int net = rowOf(*book, 0, QStringLiteral("四、净利润"));
    EXPECT_EQ(units(*book, 1, net), carried);
    EXPECT_EQ(carried, 18800000) << "5,000.00 - 3,000.00 - 120.00";
    EXPECT_NE(units(*book, 1, rowOf(*book, 0, QStringLiteral("一、营业收入"))), 0) << "December has sales";
    EXPECT_EQ(units(*book, 1, rowOf(*book, 0, QStringLiteral("一、营业收入"))),
              -(closingNet(QStringLiteral("6001"), true, true) + closingNet(QStringLiteral("6051"), true, true)));
}

// Every template shipped for the demo set's industry opens and computes for
// December without a formula error, and the profit distribution's
// undistributed profit is the balance sheet's.
TEST_P(ReportTemplates, EveryShippedTemplateComputesAndTheDistributionMatchesTheBalanceSheet)
{
    TemplateLibrary library(kSource);
    const QStringList names = library.templates(QStringLiteral("2006年会计准则"));
    for (const char* name : {"资产负债表", "利润表", "现金流量表", "利润分配表"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto book = filled(name);
        EXPECT_EQ(book->sheet(1).cell(0, 0)->text, name) << "the title names the report";
    }
    const auto sheet = filled(QStringLiteral("资产负债表"));
    const auto distribution = filled(QStringLiteral("利润分配表"));
    const qint64 undistributed = units(*distribution, 2, rowOf(*distribution, 0, QStringLiteral("三、未分配利润")));
    EXPECT_EQ(undistributed, units(*sheet, 4, rowOf(*sheet, 3, QStringLiteral("未分配利润"))));
    // The year's net profit is the income statement's.
    const auto income = filled(QStringLiteral("利润表"));
    EXPECT_EQ(units(*distribution, 2, rowOf(*distribution, 0, QStringLiteral("一、净利润"))),
              units(*income, 2, rowOf(*income, 0, QStringLiteral("四、净利润"))));
    EXPECT_EQ(units(*distribution, 1, rowOf(*distribution, 0, QStringLiteral("一、净利润"))), 18800000);

    // The cash flow: December's live allotments; the year adds March's kept
    // inflow.
    const auto cash = filled(QStringLiteral("现金流量表"));
    struct Figure {
        const char* caption;
        qint64 month, year;
    };
    const Figure figures[] = {
        {"销售商品、提供劳务收到的现金", 50000000, 60000000}, {"支付其他与经营活动有关的现金", 1200000, 1200000},
        {"经营活动产生的现金流量净额", 48800000, 58800000},   {"投资活动产生的现金流量净额", 0, 0},
        {"四、现金及现金等价物净增加额", 48800000, 58800000},
    };
    for (const Figure& f : figures) {
        const int row = rowOf(*cash, 0, QString::fromUtf8(f.caption));
        EXPECT_EQ(units(*cash, 1, row), f.month) << f.caption;
        EXPECT_EQ(units(*cash, 2, row), f.year) << f.caption;
    }
}

TEST_P(ReportTemplates, BuildingTheCommonReportsOpensEveryTemplateOfTheIndustry)
{
    test::ScriptedMessages messages;
    test::TempDir dir;
    for (const QString& f : {QStringLiteral("ldrTemplate.ini"), QStringLiteral("mouldboard/2006年会计准则/资产负债表.exl"),
                             QStringLiteral("mouldboard/2006年会计准则/利润表.exl")}) {
        QDir().mkpath(QFileInfo(dir.file(f)).path());
        ASSERT_TRUE(QFile::copy(kSource + u'/' + f, dir.file(f))) << f.toStdString();
    }
    // A third template whose file is missing.
    IniFile(dir.file(QStringLiteral("ldrTemplate.ini")))
        .writeString(QStringLiteral("2006年会计准则"), QStringLiteral("现金流量表"), QStringLiteral("现金流量表.exl"));
    TfmReportMain main(dm());
    main.setTemplateFolder(dir.path());
    messages.answers = {forms::mrNo};
    main.buildReports();
    EXPECT_TRUE(main.reports().isEmpty()) << "No opens nothing";
    EXPECT_EQ(messages.last(), QStringLiteral("是否生成 2006年会计准则 下的所有报表？"));
    messages.answers = {forms::mrYes};
    main.buildReports();
    ASSERT_EQ(main.reports().size(), 2);
    EXPECT_TRUE(messages.last().startsWith(u"打开报表模板文件 ")) << messages.last().toStdString();
    TfmChildForm& sheet = *main.reports().first();
    EXPECT_TRUE(sheet.fileName().isEmpty()) << "a template opens without a file name";
    EXPECT_FALSE(sheet.book().history.CanUndo());
    EXPECT_EQ(sheet.book().sheet(0).cell(0, 0)->text, QStringLiteral("资产负债表"));
    // A changed window asks before it closes; No closes it unsaved.
    sheet.typeText(0, 0, QStringLiteral("资产负债表（合并）"));
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(sheet.close());
    EXPECT_EQ(messages.last(), QStringLiteral("您已经对文件作了修改，将改动保存？"));
    messages.answers = {forms::mrNo};
    EXPECT_TRUE(sheet.close());
}

// The accountant's path: 资产负债表 from the client's menu. The launcher
// hands over its ten values and its folder, whose CONFIG.INI names the port
// the server listens on (this server's, not the default); the report program
// started there, as its main does, connects with them, logs in with the
// token, finds the template beside the client (where the build puts it) and
// shows the balance sheet computed for the log-in period with no further
// step: its data page with the period's keys, the amounts as money, in a
// window filling its frame.
TEST_P(ReportTemplates, TheBalanceSheetFromTheMenuOpensComputedForTheLogInPeriod)
{
    test::ScriptedMessages messages;
    const QString bin = QStringLiteral(LEDRA_BINARY_DIR "/bin");
    QString program, folder;
    QStringList arguments;
    const auto started = [&](const QString& p, const QStringList& a, const QString& f) {
        program = p;
        arguments = a;
        folder = f;
        return true;
    };
    ASSERT_TRUE(desktop::OpenReportProgram(dm(), QStringLiteral("资产负债表.exl"), started, bin)) << messages.all().toStdString();
    EXPECT_EQ(program, bin + QStringLiteral("/LedraReport"));
    EXPECT_EQ(folder, dm().programFolder());
    EXPECT_NE(ReadConfig(folder, u"PORT").toInt(), 211) << "the server listens on a port of its own";

    const ReportArguments args = ReportArguments::fromCommandLine(arguments);
    EXPECT_EQ(args.value(10), bin + QStringLiteral("/mouldboard/2006年会计准则/资产负债表.exl"));
    client::TdmClient reportDm(args.settingsFolder(folder, bin));
    TfmReportMain main(reportDm);
    QStringList startupMessages;
    StartupUi ui;
    ui.message = [&](const QString& text, int) { startupMessages << text; };
    main.startFromClient(args, ui);
    EXPECT_TRUE(startupMessages.isEmpty()) << startupMessages.join(u'\n').toStdString();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();

    TfmChildForm* report = main.activeReport();
    ASSERT_NE(report, nullptr);
    const TlcSheetBook& book = report->book();
    const int period = dm().GetPeriodOfDate(dm().login().LoginDateText);
    ASSERT_EQ(period, dm().login().LoginDate.month()) << "the demo's calendar months";
    EXPECT_EQ(book.activePage(), 1);
    EXPECT_EQ(book.GetKeyValue(1, kYearKey), QString::number(dm().login().LoginDate.year()));
    EXPECT_EQ(book.GetKeyValue(1, kMonthKey), QString::number(period));
    EXPECT_TRUE(report->parentWidget()->isMaximized()) << "the statement fills the frame";
    const QTabBar* tabs = report->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("第1页"));

    const TcxSSBookSheet& page = book.sheet(1);
    const int assetsRow = rowOf(book, 0, QStringLiteral("资产总计"));
    const int sumsRow = rowOf(book, 3, QStringLiteral("负债和所有者权益总计"));
    EXPECT_NE(units(book, 1, assetsRow), 0);
    EXPECT_EQ(units(book, 1, assetsRow), units(book, 4, sumsRow));
    const QRegularExpression money(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d{2}$"));
    for (const auto& [col, row] : {std::pair{1, assetsRow}, std::pair{4, sumsRow}})
        EXPECT_TRUE(money.match(page.formattedText(col, row)).hasMatch()) << page.formattedText(col, row).toStdString();
    // The figure is the one the keys typed by hand give for that period.
    auto byHand = std::make_unique<TlcSheetBook>();
    byHand->LoadFromFile(args.value(10));
    ClientLedger handLedger(dm());
    byHand->ledger = &handLedger;
    byHand->AddDataPage();
    byHand->SetKeyValue(1, kYearKey, QString::number(dm().login().LoginDate.year()));
    byHand->SetKeyValue(1, kMonthKey, QString::number(period));
    EXPECT_TRUE(byHand->CalcPage(1).empty());
    EXPECT_EQ(units(*byHand, 1, assetsRow), units(book, 1, assetsRow));

    // Without a month key, or with a log-in date in no period of the year,
    // the statement says so and computes nothing.
    test::TempDir dir;
    {
        TlcSheetBook noKey;
        noKey.LoadFromFile(args.value(10));
        noKey.DeleteKey(kMonthKey);
        noKey.SaveToFile(dir.file(QStringLiteral("无月份.exl")));
    }
    main.openClientFile(dir.file(QStringLiteral("无月份.exl")));
    EXPECT_TRUE(messages.last().startsWith(u"报表没有设置月份关键字，不能按登录期间")) << messages.all().toStdString();
    EXPECT_EQ(main.activeReport()->book().pageCount(), 1);
    reportDm.login().LoginDate = QDate(2031, 1, 5);
    main.openClientFile(args.value(10));
    EXPECT_TRUE(messages.last().startsWith(u"登录日期 2031-01-05 不在 ")) << messages.all().toStdString();
    EXPECT_EQ(main.activeReport()->book().pageCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportTemplates, testing::Values(test::TestEngine::Sqlite, test::TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });

TEST(TemplateLibraryTest, ListsPathsAndEditsWithPlainNamesOnly)
{
    test::TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("mouldboard/2006年会计准则")));
    QFile::copy(kSource + QStringLiteral("/ldrTemplate.ini"), dir.file(QStringLiteral("ldrTemplate.ini")));
    TemplateLibrary lib(dir.path());
    EXPECT_EQ(lib.industries(), QStringList{QStringLiteral("2006年会计准则")});
    EXPECT_EQ(lib.templates(QStringLiteral("2006年会计准则")),
              (QStringList{QStringLiteral("资产负债表"), QStringLiteral("利润表"), QStringLiteral("现金流量表"),
                           QStringLiteral("利润分配表")}));
    EXPECT_EQ(lib.industryOf(QStringLiteral(" 5 ")), QStringLiteral("2006年会计准则"));
    EXPECT_EQ(lib.industryOf(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(lib.industryOf(QStringLiteral("9")), QString());

    // Adding a template copies the file beside the others under its name.
    const QString source = kSource + QStringLiteral("/mouldboard/2006年会计准则/利润表.exl");
    lib.edit(TemplateLibrary::Operation::Add, QStringLiteral("2006年会计准则"), source, QStringLiteral("月报"), {}, {});
    EXPECT_EQ(lib.templateFile(QStringLiteral("2006年会计准则"), QStringLiteral("月报")), QStringLiteral("月报.exl"));
    EXPECT_TRUE(QFile::exists(lib.templatePath(QStringLiteral("2006年会计准则"), QStringLiteral("月报"))));
    // Renaming keeps the file; deleting removes it.
    lib.edit(TemplateLibrary::Operation::Rename, QStringLiteral("2006年会计准则"), {}, QStringLiteral("季报"), QStringLiteral("月报"), {});
    EXPECT_TRUE(QFile::exists(lib.templatePath(QStringLiteral("2006年会计准则"), QStringLiteral("季报"))));
    lib.edit(TemplateLibrary::Operation::Delete, QStringLiteral("2006年会计准则"), {}, QStringLiteral("季报"), {}, {});
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("mouldboard/2006年会计准则/月报.exl"))));

    // No name may leave the template folder.
    for (const char* bad : {"../x", "a/b", "..", ".hidden", "", "c:\\x"})
        EXPECT_THROW(lib.edit(TemplateLibrary::Operation::Add, QString::fromUtf8(bad), source, QStringLiteral("t"), {}, {}), UserError)
            << bad;
    EXPECT_THROW(lib.edit(TemplateLibrary::Operation::Add, QStringLiteral("2006年会计准则"), source, QStringLiteral("../../t"), {}, {}),
                 UserError);
    IniFile(lib.listFile()).writeString(QStringLiteral("2006年会计准则"), QStringLiteral("坏"), QStringLiteral("../../../etc/passwd"));
    EXPECT_EQ(lib.templatePath(QStringLiteral("2006年会计准则"), QStringLiteral("坏")), QString()) << "a list file's path is refused";
    // A missing base folder is refused with its code.
    TemplateLibrary none(dir.file(QStringLiteral("nowhere")));
    try {
        none.edit(TemplateLibrary::Operation::Add, QStringLiteral("x"), {}, {}, {}, QStringLiteral("7"));
        ADD_FAILURE();
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().endsWith(u"(-1001)")) << e.message().toStdString();
    }
}

} // namespace
