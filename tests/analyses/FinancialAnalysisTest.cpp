// The financial indicator reports on a real server holding the
// demonstration set, both engines: the report items' values against the
// balance table, the current ratio in the month, year and quarter grids,
// the lines that read other lines, the zero-denominator notice, the
// messages of a missing item and of a missing report of the current period,
// a bad formula's error text, and the value cache.
#include "AnalysesFixture.h"

#include "controls/dataset/QueryDataSet.h"
#include "modules/analyses/IndicatorFormula.h"
#include "modules/analyses/TfrmFAReport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>

using namespace ledra;
using namespace Qt::StringLiterals;
using namespace ledra::test;
using analyses::FinancialAnalysis;
using analyses::ItemAnswer;

namespace {

double round4(double v)
{
    return std::round(v * 10000) / 10000;
}

constexpr int kOwnKind = -99; // a kind of the tests alone

} // namespace

class FinancialAnalysisTest : public AnalysesTest {
protected:
    void SetUp() override
    {
        AnalysesTest::SetUp();
        if (IsSkipped())
            return;
        analyses::AccountBalance table(dm());
        ASSERT_TRUE(table.run(wholeChart())) << messages.all().toStdString();
        // The closing balances on each account's own side, first level.
        for (const analyses::BalanceRow& r : table.rows())
            if (r.code.size() == 4)
                closing.insert(r.code, double(r.close) / 10000);
    }
    double sideClosing(const QString& code, bool debit) const { return debit ? closing.value(code) : -closing.value(code); }
    double sumOf(const QStringList& codes, bool debit) const
    {
        double s = 0;
        for (const QString& c : codes)
            s += c.startsWith(u'-') ? -sideClosing(c.mid(1), debit) : sideClosing(c, debit);
        return s;
    }
    double currentAssets() const
    {
        return sumOf({u"1001"_s, u"1002"_s, u"1012"_s, u"1121"_s, u"1122"_s, u"1123"_s, u"1221"_s, u"1321"_s, u"1402"_s, u"1404"_s,
                      u"1405"_s, u"1406"_s, u"1408"_s, u"1411"_s},
                     true)
            + closing.value(u"1231"_s); // the contra account's credit balance subtracted
    }
    double currentLiabilities() const
    {
        return sumOf({u"2001"_s, u"2201"_s, u"2202"_s, u"2203"_s, u"2211"_s, u"2221"_s, u"2231"_s, u"2232"_s, u"2241"_s}, false);
    }
    ItemAnswer askItem(int item, int code)
    {
        controls::TParams out;
        dm().ExecProc(u"P_CW_GetFAValue"_s,
                      {u"@nRec"_s, u"@nPeriod"_s, u"@nIniPeriod"_s, u"@nComment"_s, u"@sComment"_s, u"@sItemKind"_s, u"@sTotal"_s},
                      {item, code, 1, 0, QString(), QString(), u"0"_s}, &out);
        return {out.ParamByName(u"@nComment").Value.toInt(), out.ParamByName(u"@sComment").Value.toString(),
                out.ParamByName(u"@sItemKind").Value.toString(), out.ParamByName(u"@sTotal").Value.toString().toDouble()};
    }
    // A report of the test's own: its lines (item, formula, title, percent, col).
    void defineOwnReport(const QList<QStringList>& lines)
    {
        sql(u"DELETE FROM T_CW_FAReportDetail WHERE TypeID = %1"_s.arg(kOwnKind));
        sql(u"DELETE FROM T_CW_FAReportDly WHERE TypeID = %1"_s.arg(kOwnKind));
        sql(u"INSERT INTO T_CW_FAReportDly (TypeID, FullName) VALUES (%1, '测试指标')"_s.arg(kOwnKind));
        // A null text would bind NULL.
        const auto cell = [&](int i, int k) { return lines[i][k].isNull() ? u""_s : lines[i][k]; };
        for (int i = 0; i < lines.size(); ++i) {
            db::SqlQuery q(*demo->db,
                           u"INSERT INTO T_CW_FAReportDetail (TypeID, LineOrder, Item, Formular, Title, Pencent, Col) "
                           "VALUES (:t, :o, :i, :f, :ti, :p, :c)"_s);
            q.bind(u"t"_s, kOwnKind).bind(u"o"_s, i + 1).bind(u"i"_s, cell(i, 0)).bind(u"f"_s, cell(i, 1));
            q.bind(u"ti"_s, cell(i, 2)).bind(u"p"_s, cell(i, 3)).bind(u"c"_s, cell(i, 4)).exec();
        }
    }
    QHash<QString, double> closing;
};

// The items against the balance table: the current assets and liabilities
// at the end of the current period, the year's closing the current
// period's; an item not defined and a month the books do not hold yet are
// named as missing.
TEST_P(FinancialAnalysisTest, ReportItemsAgreeWithTheBalanceTable)
{
    const ItemAnswer assets = askItem(1, period), liabilities = askItem(2, period);
    EXPECT_EQ(assets.comment, 0);
    EXPECT_EQ(assets.kind, u"期末"_s);
    EXPECT_NEAR(assets.value, currentAssets(), 0.00001);
    EXPECT_NEAR(liabilities.value, currentLiabilities(), 0.00001);
    ASSERT_GT(liabilities.value, 0) << "wages payable carry a credit balance";
    EXPECT_NEAR(askItem(1, FinancialAnalysis::kYearFromServer).value, assets.value, 0.00001);

    const ItemAnswer unknown = askItem(99, period);
    EXPECT_EQ(unknown.comment, -2);
    EXPECT_EQ(unknown.commentText, u"%1月报表项目D099"_s.arg(period));
    if (period < 12) {
        const ItemAnswer later = askItem(1, period + 1);
        EXPECT_EQ(later.comment, -1);
        EXPECT_TRUE(later.commentText.startsWith(QString::number(period + 1))) << later.commentText.toStdString();
    }
}

// The current ratio from two accounts in the window: the month of the
// current period, the year, the quarter; the months outside the open
// range empty; a line that reads another line; each item asked once per
// period code.
TEST_P(FinancialAnalysisTest, TheCurrentRatioInTheMonthYearAndQuarterGrids)
{
    defineOwnReport({{u"变现能力"_s, QString(), u"True"_s, u"False"_s, QString()},
                     {u"流动比率"_s, u"D001/D002"_s, u"False"_s, u"False"_s, u"False"_s},
                     {u"流动比率两倍"_s, u"C002*2"_s, u"False"_s, u"False"_s, u"True"_s},
                     {u"资产负债率"_s, u"D002/D001"_s, u"False"_s, u"True"_s, u"False"_s}});
    analyses::TfrmFAReport window(dm(), kOwnKind);
    ASSERT_TRUE(window.InitAnalysis()) << messages.all().toStdString();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    EXPECT_EQ(window.lblTitle->text(), u"测试指标"_s);
    const double ratio = round4(currentAssets() / currentLiabilities());
    const int col = period + 1;
    EXPECT_EQ(window.grdMain->item(0, col)->text(),
              QStringList({u"一月"_s, u"二月"_s, u"三月"_s, u"四月"_s, u"五月"_s, u"六月"_s, u"七月"_s, u"八月"_s, u"九月"_s, u"十月"_s,
                           u"十一月"_s, u"十二月"_s})[period - 1]);
    EXPECT_EQ(window.grdMain->item(1, 1)->background().color(), QColor(176, 216, 255));
    EXPECT_EQ(window.grdMain->item(2, col)->text(), analyses::indicatorText(ratio, false));
    EXPECT_EQ(window.grdMain->item(3, col)->text(), analyses::indicatorText(round4(ratio * 2), false));
    EXPECT_EQ(window.grdMain->item(4, col)->text(), analyses::indicatorText(round4(currentLiabilities() / currentAssets()), true));
    EXPECT_TRUE(window.grdMain->item(4, col)->text().endsWith(u'%'));
    // The year of closing balances is the current period's.
    EXPECT_EQ(window.grdMain->item(2, 14)->text(), window.grdMain->item(2, col)->text());
    EXPECT_EQ(window.grdMain->item(3, 14)->text(), window.grdMain->item(3, col)->text());
    for (int m = period + 1; m <= 12; ++m)
        EXPECT_TRUE(window.grdMain->item(2, m + 1)->text().isEmpty()) << m;
    // Two items, each once for every open month and once for the year.
    const int openMonths = period - window.analysis.firstPeriod + 1;
    EXPECT_EQ(window.analysis.calls(), 2 * (openMonths + 1));

    window.btnSeasonClick();
    EXPECT_EQ(window.btnSeason->text(), u"月报表(&M)"_s);
    EXPECT_FALSE(window.grdMain2->isHidden());
    const int quarter = (period + 2) / 3;
    EXPECT_EQ(window.grdMain2->item(2, quarter + 1)->text(), analyses::indicatorText(ratio, false));
    EXPECT_EQ(window.grdMain2->item(3, quarter + 1)->text(), analyses::indicatorText(round4(ratio * 2), false));
    EXPECT_EQ(window.grdMain2->item(2, 6)->text(), window.grdMain->item(2, 14)->text());
    EXPECT_EQ(window.analysis.calls(), 2 * (openMonths + 1)) << "quarters come from the cached months";
    const QString pdf = QDir::temp().filePath(u"fa-quarters-%1.pdf"_s.arg(engineLabel(GetParam())));
    EXPECT_TRUE(window.print(pdf)) << messages.all().toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    QFile::remove(pdf);
    window.btnSeasonClick();
    EXPECT_EQ(window.btnSeason->text(), u"季度报表(&J)"_s);
    EXPECT_TRUE(window.grdMain2->isHidden());

    // The shipped report of the kind "变现能力比率" opens on the same ratio.
    analyses::TfrmFAReport* shipped = analyses::ShowFinancialAnalysis(dm(), -6);
    ASSERT_NE(shipped, nullptr);
    const auto closeShipped = qScopeGuard([&] { shipped->close(); });
    EXPECT_EQ(shipped->windowTitle(), u"变现能力比率"_s);
    EXPECT_EQ(shipped->grdMain->item(1, 1)->text(), u"流动比率"_s);
    EXPECT_EQ(shipped->grdMain->item(1, col)->text(), analyses::indicatorText(ratio, false));
}

// A formula that is none ends the filling with its error text; a missing
// item is named in the message; a zero denominator shows "+∞" and the
// notice; a line reading a "+∞" line counts it 0.
TEST_P(FinancialAnalysisTest, BadFormulasMissingItemsAndZeroDenominators)
{
    struct Case {
        QString formula, errorPart;
    };
    for (const Case& c : {Case{u"D001/2-1"_s, u"（减号写作“#”）"_s}, Case{u"(D001+D002"_s, QString()}, Case{u"D001+"_s, QString()}}) {
        defineOwnReport({{u"坏公式"_s, c.formula, u"False"_s, u"False"_s, u"False"_s}});
        messages.shown.clear();
        analyses::TfrmFAReport window(dm(), kOwnKind);
        EXPECT_FALSE(window.InitAnalysis()) << c.formula.toStdString();
        QString parseError;
        analyses::IndicatorFormula::parse(c.formula, &parseError);
        ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
        EXPECT_EQ(messages.last(), u"“坏公式”的计算公式“%1”有误：%2"_s.arg(c.formula, parseError));
        if (!c.errorPart.isEmpty()) {
            EXPECT_TRUE(messages.last().contains(c.errorPart)) << messages.last().toStdString();
        }
    }

    defineOwnReport({{u"除零"_s, u"D001/0"_s, u"False"_s, u"False"_s, u"False"_s},
                     {u"引用除零"_s, u"C001+1"_s, u"False"_s, u"False"_s, u"True"_s},
                     {u"缺项"_s, u"D099*2"_s, u"False"_s, u"False"_s, u"False"_s}});
    messages.shown.clear();
    analyses::TfrmFAReport window(dm(), kOwnKind);
    ASSERT_TRUE(window.InitAnalysis());
    EXPECT_EQ(window.grdMain->item(1, period + 1)->text(), u"+∞"_s);
    EXPECT_EQ(window.grdMain->item(2, period + 1)->text(), u"1"_s);
    EXPECT_EQ(window.lblNotice->text(), u"[+∞]表示计算公式中分母的计算结果为0"_s);
    ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    QString expected = u"缺少部分报表和报表项目,请先统计。\r\r\r缺少报表项目："_s;
    for (int p = window.analysis.firstPeriod; p <= period; ++p)
        expected += u"\r%1月报表项目D099"_s.arg(p);
    expected += u"\r全年报表项目D099\r"_s;
    EXPECT_EQ(messages.last(), expected);
}

// A report of the current period still missing: the month is blanked, the
// report named in a message of its own, and the quarters end at the
// quarter of the month before.
TEST_P(FinancialAnalysisTest, AMissingReportOfTheCurrentPeriod)
{
    defineOwnReport({{u"流动比率"_s, u"D001/D002"_s, u"False"_s, u"False"_s, u"False"_s}});
    analyses::TfrmFAReport window(dm(), kOwnKind);
    FinancialAnalysis& a = window.analysis;
    ASSERT_TRUE(a.load());
    a.setItemFetch([&](int item, int code) {
        ItemAnswer answer = askItem(item, code);
        if (code == period && item == 2) {
            answer.comment = -1;
            answer.commentText = u"%1月资产负债表"_s.arg(period);
        }
        return answer;
    });
    a.fillMonths();
    EXPECT_FALSE(a.currentPeriodComplete);
    EXPECT_TRUE(a.monthCells[0][period - 1].isEmpty());
    EXPECT_TRUE(a.missingReports.isEmpty());
    EXPECT_EQ(a.missingMessages(), QStringList{u"缺少部分报表和报表项目,请先统计。\r\r%1月资产负债表"_s.arg(period)});
    a.fillQuarters();
    EXPECT_EQ(a.lastQuarter, (period + 1) / 3);
}

// Items over cash-flow items: the month's inflows less outflows of the
// operating items, against the assignments' own sums; the shipped
// "现金流量表指标分析" shows them and adds the three activities up.
TEST_P(FinancialAnalysisTest, CashFlowItemsOfTheMonth)
{
    if (sqlValue(u"SELECT COUNT(*) FROM pz_ql_lx WHERE aCode = '0101'"_s).toInt() == 0)
        sql(u"INSERT INTO pz_ql_lx (aCode, Name, Direction, child) VALUES ('01', '经营活动', '+', 2), "
            "('0101', '销售商品、提供劳务收到的现金', '+', 0), ('0104', '购买商品、接受劳务支付的现金', '-', 0)"_s);
    const int item0101 = sqlValue(u"SELECT Id FROM pz_ql_lx WHERE aCode = '0101'"_s).toInt();
    const int item0104 = sqlValue(u"SELECT Id FROM pz_ql_lx WHERE aCode = '0104'"_s).toInt();
    // The fixture's two cash vouchers: 800.00 in, 300.00 out.
    const int in = sqlValue(u"SELECT l.dcode FROM Pz_sd l WHERE l.acid = :p1 AND l.JF_TTotal = 8000000"_s, {k1001}).toInt();
    const int out = sqlValue(u"SELECT l.dcode FROM Pz_sd l WHERE l.acid = :p1 AND l.DF_TTotal = 3000000"_s, {k1001}).toInt();
    ASSERT_TRUE(in && out);
    const QStringList names{u"@lId"_s, u"@szDate"_s, u"@lcwPz_id"_s, u"@ldataid"_s, u"@dInput"_s, u"@dOutput"_s, u"@lFinish"_s};
    if (sqlValue(u"SELECT COUNT(*) FROM pz_sd_ql WHERE cwPz_id = :p1"_s, {in}).toInt() == 0) {
        ASSERT_GT(dm().ExecProc(u"Pz_new_XJLL_dj"_s, names, {0, from, in, item0101, 800.0, 0.0, 0}), 0);
        ASSERT_GT(dm().ExecProc(u"Pz_new_XJLL_dj"_s, names, {0, from, out, item0104, 0.0, 300.0, 0}), 0);
    }
    const auto sumOf = [&](const char* column, int item) {
        return sqlValue(u"SELECT COALESCE(SUM(%1), 0) FROM pz_sd_ql WHERE dataid = :p1 AND Period = :p2"_s.arg(QString::fromLatin1(column)),
                        {item, period})
                   .toDouble()
            / 10000;
    };
    const double inflow = sumOf("Input", item0101) - sumOf("Output", item0101);
    const double outflow = sumOf("Output", item0104) - sumOf("Input", item0104);
    ASSERT_GT(inflow, 0);
    EXPECT_NEAR(askItem(21, period).value, inflow, 0.00001);
    EXPECT_NEAR(askItem(22, period).value, outflow, 0.00001);
    EXPECT_NEAR(askItem(23, period).value, inflow - outflow, 0.00001);

    analyses::TfrmFAReport* shipped = analyses::ShowFinancialAnalysis(dm(), -3);
    ASSERT_NE(shipped, nullptr);
    const auto closeShipped = qScopeGuard([&] { shipped->close(); });
    const int col = period + 1;
    EXPECT_EQ(shipped->grdMain->item(1, 1)->background().color(), QColor(176, 216, 255)) << "the heading";
    EXPECT_EQ(shipped->grdMain->item(4, 1)->text(), u"经营活动现金净流量"_s);
    EXPECT_EQ(shipped->grdMain->item(4, col)->text(), analyses::indicatorText(round4(inflow - outflow), false));
    EXPECT_EQ(shipped->grdMain->item(7, col)->text(), shipped->grdMain->item(4, col)->text()) << "no investing or financing items";
}

// The items on each chart the first-use set-up offers: the demonstration
// set's first-level accounts recoded to the 商品流通企业 (1) and the 工业企业
// (2) chart, the set's industry switched, give every account item the
// values it has on the 2006 chart (5). An account without a counterpart on
// a chart gets a code no item names on both sides of the comparison.
TEST_P(FinancialAnalysisTest, TheItemsOfEveryChartOfTheSetUp)
{
    struct Chart {
        int industry;
        QList<std::pair<const char*, const char*>> codes; // 2006 code -> the chart's, "" none
    };
    const QList<Chart> charts{{1,
                               {{"1001", "1001"}, {"1002", "1002"}, {"1012", "1009"}, {"1121", "1111"}, {"1122", "1131"}, {"1123", "1151"},
                                {"1221", "1133"}, {"1231", "1141"}, {"1321", "1271"}, {"1402", "1201"}, {"1404", "1232"}, {"1405", "1243"},
                                {"1406", "1261"}, {"1408", "1251"}, {"1411", "1231"}, {"1601", "1501"}, {"1602", "1502"}, {"1603", "1505"},
                                {"1604", "1603"}, {"1701", "1801"}, {"1801", "1901"}, {"1901", "1911"}, {"2001", "2101"}, {"2201", "2111"},
                                {"2202", "2121"}, {"2203", "2131"}, {"2211", "2151"}, {"2221", "2171"}, {"2231", "2191"}, {"2232", "2161"},
                                {"2241", "2181"}, {"4001", "3101"}, {"4002", "3111"}, {"4101", "3121"}, {"4103", "3131"}, {"4104", "3141"},
                                {"5001", "4101"}, {"5101", "4105"}, {"6001", "5101"}, {"6051", "5102"}, {"6111", "5201"}, {"6301", "5301"},
                                {"6401", "5401"}, {"6402", "5405"}, {"6403", "5402"}, {"6601", "5501"}, {"6602", "5502"}, {"6603", "5503"},
                                {"6701", ""},     {"6711", "5601"}, {"6801", "5701"}}},
                              {2, {{"1001", "101"}, {"1002", "102"}, {"1012", "109"}, {"1121", "112"}, {"1122", "113"}, {"1123", "115"},
                                   {"1221", "119"}, {"1231", "114"}, {"1321", ""},    {"1402", "121"}, {"1404", "131"}, {"1405", "137"},
                                   {"1406", ""},    {"1408", "133"}, {"1411", "129"}, {"1601", "161"}, {"1602", "165"}, {"1603", ""},
                                   {"1604", "171"}, {"1701", "181"}, {"1801", "191"}, {"1901", "195"}, {"2001", "201"}, {"2201", "202"},
                                   {"2202", "203"}, {"2203", "204"}, {"2211", "211"}, {"2221", "221"}, {"2231", "231"}, {"2232", "223"},
                                   {"2241", "209"}, {"4001", "301"}, {"4002", "311"}, {"4101", "313"}, {"4103", "321"}, {"4104", "322"},
                                   {"5001", "401"}, {"5101", "405"}, {"6001", "501"}, {"6051", "511"}, {"6111", "531"}, {"6301", "541"},
                                   {"6401", "502"}, {"6402", "512"}, {"6403", "504"}, {"6601", "503"}, {"6602", "521"}, {"6603", "522"},
                                   {"6701", ""},    {"6711", "542"}, {"6801", "551"}}}};
    const QList<int> items{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};
    const QString industry = sqlValue(u"SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'TradeAtype'"_s).toString();
    // The first-level accounts by code, recoded by their ids.
    QHash<QString, QString> idOf;
    {
        db::SqlQuery q(*demo->db, u"SELECT aCode, dataid FROM ation_pz WHERE lel = 2"_s);
        q.exec();
        while (q.next())
            idOf.insert(q.text(0), q.text(1));
    }
    const auto recode = [&](const QString& code, const QString& to) {
        db::SqlQuery q(*demo->db, u"UPDATE ation_pz SET aCode = :to WHERE dataid = :id"_s);
        q.bind(u"to"_s, to).bind(u"id"_s, idOf.value(code)).exec();
    };
    const auto setIndustry = [&](const QString& code) {
        db::SqlQuery q(*demo->db, u"UPDATE Xb_xtdata_cw SET SubValue = :v WHERE SubName = 'TradeAtype'"_s);
        q.bind(u"v"_s, code).exec();
    };
    const auto values = [&] {
        QList<double> out;
        for (const int item : items) {
            const ItemAnswer month = askItem(item, period), year = askItem(item, FinancialAnalysis::kYearFromServer);
            EXPECT_EQ(month.comment, 0) << "item " << item;
            out << month.value << year.value;
        }
        return out;
    };
    for (const Chart& chart : charts) {
        SCOPED_TRACE(chart.industry);
        // Restores the 2006 codes and the industry, also after a failure.
        const auto restore = qScopeGuard([&] {
            for (const auto& [old, now] : chart.codes)
                recode(QString::fromLatin1(old), QString::fromLatin1(old));
            setIndustry(industry);
        });
        for (const auto& [old, now] : chart.codes) {
            ASSERT_TRUE(idOf.contains(QString::fromLatin1(old))) << old;
            if (!*now)
                recode(QString::fromLatin1(old), u"9"_s + QLatin1StringView(old));
        }
        const QList<double> expected = values();
        ASSERT_NE(expected[0], 0) << "the fixture's cash in the current assets";
        for (const auto& [old, now] : chart.codes)
            if (*now)
                recode(QString::fromLatin1(old), QString::fromLatin1(now));
        setIndustry(QString::number(chart.industry));
        const QList<double> got = values();
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(got[2 * i], expected[2 * i], 0.00001) << "item " << items[i] << " of the month";
            EXPECT_NEAR(got[2 * i + 1], expected[2 * i + 1], 0.00001) << "item " << items[i] << " of the year";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FinancialAnalysisTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
