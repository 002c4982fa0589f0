// What a new account set holds before anyone has touched it: the texts,
// messages, button and data types, options, system values, bill types and
// the function table the shell reads at log-in.
#include "common/data/DataPacket.h"
#include "common/routines/BillKindNames.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <set>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

class SeedDataTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        m_set = std::make_unique<test::AccountSetFixture>(GetParam(), m_dir.path());
        m_c = m_set->engine().connect(m_set->name());
    }
    QVariant scalar(const QString& sql) { return SqlQuery(*m_c, sql).exec().scalar(); }
    // The rows of a query, each row's columns joined by "|".
    QStringList rows(const QString& sql)
    {
        SqlQuery q(*m_c, sql);
        const DataPacket p = q.exec().fetchPacket();
        QStringList out;
        for (qsizetype r = 0; r < p.rowCount(); ++r) {
            QStringList cols;
            for (int i = 0; i < p.fieldCount(); ++i)
                cols << p.value(r, i).toString();
            out << cols.join(u'|');
        }
        return out;
    }

    test::TempDir m_dir;
    std::unique_ptr<test::AccountSetFixture> m_set;
    std::unique_ptr<Connection> m_c;
};

struct TellingRow {
    const char* what;
    const char* sql;
    const char* expected;
};

// One telling row per table: the value a reader of a fresh account set gets.
const TellingRow kTellingRows[] = {
    {"data version", "SELECT SubValue FROM SysData WHERE SubName = 'VERSION2'", "8800"},
    {"upgrade level", "SELECT SubValue FROM SysData WHERE SubName = 'versionnoDetail'", "20120212"},
    {"procedure version", "SELECT SubValue FROM SysData WHERE lower(SubName) = 'versionno'", "cw8519"},
    {"books not opened", "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'iniover'", "0"},
    {"cost method", "SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'usesamecostmode'", "0"},
    {"end state", "SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'EndState'", "out"},
    {"current trade period", "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'jxcperiod'", "1"},
    {"row number 16", "SELECT SubName FROM Xb_xtdata_cw WHERE SubNo = 16", "facsaleno"},
    {"button caption 确定", "SELECT strings FROM B_Strlb WHERE Version = 1 AND stringno = 1039", "确定"},
    {"button caption 取消", "SELECT strings FROM B_Strlb WHERE Version = 1 AND stringno = 1038", "取消"},
    {"serial-number caption", "SELECT strings FROM B_Strlb WHERE Version = 1 AND stringno = 1312", "序列号"},
    {"list caption", "SELECT strings FROM B_Strlb WHERE Version = 1 AND stringno = 1067", "列表"},
    {"function-use event pattern", "SELECT strings FROM B_Strlb WHERE Version = 1 AND stringno = 3378", "打开%s"},
    {"opening-balance prompt", "SELECT strings FROM B_Strlb WHERE Version = 1 AND stringno = 2825", "已启用，期初余额不能再修改！"},
    {"delete question", "SELECT messages FROM B_Mesglb WHERE Version = 1 AND mesgno = 2195", "删除的数据将不可恢复，是否确定删除该数据？"},
    {"message by name", "SELECT messages FROM B_Mesglb WHERE mesg_mc = 'LANG_MSG_MESSAGE2196'", "数据已改变，是否存盘？"},
    {"auditor refusal", "SELECT messages FROM B_Mesglb WHERE mesgno = 113", "审核与制单不能为同一人！"},
    {"audited voucher refusal", "SELECT messages FROM B_Mesglb WHERE mesgno = 9221", "凭证已经被审核,更改辅助核算失败!"},
    {"button 3", "SELECT dis_fsName || '|' || StringNo || '|' || ImageIndex || '|' || RJ || '|' || KJFS FROM Xb_btnlx WHERE tag = 3",
     "新增|1025|5|N|ctrl+n"},
    {"button 136", "SELECT dis_fsName || '|' || StringNo || '|' || ImageIndex FROM Xb_btnlx WHERE tag = 136", "导出报表|0|63"},
    {"button 47", "SELECT dis_fsName || '|' || KJFS FROM Xb_btnlx WHERE tag = 47", "商    品|ctrl+g"},
    {"slot 2", "SELECT dis_fsName || '|' || ParamName FROM Xb_sjlx WHERE tag = 2", "商    品 |@szscid"},
    {"slot 148", "SELECT ParamName FROM Xb_sjlx WHERE tag = 148", "@szClk"},
    {"slot 41", "SELECT ParamName FROM Xb_sjlx WHERE tag = 41", "@zdy1"},
    {"slot 33", "SELECT ParamName FROM Xb_sjlx WHERE tag = 33", "@dQty"},
    {"warning-list option", "SELECT conid || '|' || Stats FROM Xb_syscon WHERE Syscon_mc = 'SYS_DISPLAY_WARN'", "80|0"},
    {"auditor option on", "SELECT Stats FROM Xb_syscon WHERE conid = 29", "1"},
    {"foreign currency off", "SELECT Stats FROM Xb_syscon WHERE conid = 88", "0"},
    {"built-in bill types", "SELECT count(*) FROM Xb_billstyle WHERE billstyle BETWEEN 1 AND 999", "57"},
    {"sales prefix", "SELECT DJ_head FROM Xb_billstyle WHERE billstyle = 11", "XS"},
    {"purchase prefix", "SELECT DJ_head FROM Xb_billstyle WHERE billstyle = 34", "JH"},
    {"root of the bill types", "SELECT dataid || '|' || child FROM Xb_billstyle WHERE billstyle = 0", "00000|57"},
    {"purchase function", "SELECT Fuc_no || '|' || billstyle || '|' || ONCLICK FROM B_fuclb WHERE Caption = '进货单'", "1091|34|进货单"},
    {"sales function", "SELECT Fuc_no FROM B_fuclb WHERE Caption = '销售单'", "1155"},
    {"currencies hidden", "SELECT Fuc_no || '|' || Visible FROM B_fuclb WHERE Caption = '外    币'", "1029|0"},
    {"exchange result hidden", "SELECT Fuc_no || '|' || Visible FROM B_fuclb WHERE Caption = '汇兑损益'", "1217|0"},
    {"batch track hidden", "SELECT count(*) FROM B_fuclb WHERE Fuc_no IN (1066, 1558, 1553, 1554, 1067) AND Visible = 0", "5"},
    {"department list", "SELECT ONCLICK FROM B_fuclb WHERE Caption = '部    门'", "部    门"},
    {"change of account set", "SELECT VERSION || '|' || Visible FROM B_fuclb WHERE Caption = '更换账套'", "e|1"},
    {"cost-view right", "SELECT Caption || '|' || Visible FROM B_fuclb WHERE Fuc_no = 1519", "查看成本|0"},
    {"no use counts yet", "SELECT count(*) FROM B_DQ_fuc", "0"},
    {"no column captions yet", "SELECT count(*) FROM Xt_colmc", "0"},
};

} // namespace

TEST_P(SeedDataTest, FreshAccountSetHoldsTheTellingRows)
{
    for (const TellingRow& row : kTellingRows)
        EXPECT_EQ(scalar(QString::fromUtf8(row.sql)).toString(), QString::fromUtf8(row.expected)) << row.what;
}

TEST_P(SeedDataTest, BillTypesCarryTheBuiltInNamesAndAFormat)
{
    for (const BillKindNameEntry& e : billKindNames()) {
        SqlQuery q(*m_c, QStringLiteral("SELECT Name, DJ_head, parid, child, Deled FROM Xb_billstyle WHERE billstyle = :b"));
        q.bind(QStringLiteral("b"), e.billstyle).exec();
        ASSERT_TRUE(q.next()) << e.billstyle;
        EXPECT_EQ(q.value(0).toString(), e.name.toString()) << e.billstyle;
        EXPECT_FALSE(q.value(1).toString().isEmpty()) << e.billstyle;
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("00000")) << e.billstyle;
        EXPECT_EQ(q.value(3).toInt(), 0) << e.billstyle;
        EXPECT_EQ(q.value(4).toInt(), 0) << e.billstyle;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(DISTINCT DJ_head) FROM Xb_billstyle WHERE billstyle > 0")).toInt(), 57);
    // Ten parts joined by carriage returns: prefix-year-month-day-counter.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DJBH_FORT FROM Xb_billstyle WHERE billstyle = 11")).toString(),
              QStringLiteral("\"单据前缀\"\r-\ryyyy\r-\rmm\r-\rdd\r-\r[00000]\r"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Xb_billstyle WHERE billstyle > 0 AND DJBH_FORT <> "
                                    "(SELECT DJBH_FORT FROM Xb_billstyle WHERE billstyle = 11)"))
                  .toInt(),
              0);
}

TEST_P(SeedDataTest, MenuTreeHangsTogether)
{
    // Every row's parent exists (1000 is the top of the menu).
    EXPECT_EQ(rows(QStringLiteral("SELECT f.Fuc_no FROM B_fuclb f WHERE f.F_idNO <> 1000 AND NOT EXISTS "
                                  "(SELECT 1 FROM B_fuclb p WHERE p.Fuc_no = f.F_idNO)")),
              QStringList());
    // child counts the sub-rows; headings have some, functions none.
    EXPECT_EQ(rows(QStringLiteral("SELECT p.Fuc_no FROM B_fuclb p WHERE p.child <> "
                                  "(SELECT count(*) FROM B_fuclb c WHERE c.F_idNO = p.Fuc_no)")),
              QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT Fuc_no FROM B_fuclb WHERE (VERSION = 'm') <> (child > 0)")), QStringList());
    // A function opens what its caption says; a caption names one function.
    EXPECT_EQ(rows(QStringLiteral("SELECT Fuc_no FROM B_fuclb WHERE VERSION = 'e' AND Caption <> '-' AND ONCLICK <> Caption")),
              QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT Caption FROM B_fuclb WHERE Caption <> '-' GROUP BY Caption HAVING count(*) > 1")), QStringList());
    // Sibling order is unique and the top level is what the menu shows first.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_idNO, ord FROM B_fuclb GROUP BY F_idNO, ord HAVING count(*) > 1")), QStringList());
    EXPECT_GE(scalar(QStringLiteral("SELECT count(*) FROM B_fuclb WHERE F_idNO = 1000 AND Visible = 1")).toInt(), 10);
    // A bill-entry function opens an existing built-in bill type, each type at most once.
    EXPECT_EQ(rows(QStringLiteral("SELECT f.Fuc_no FROM B_fuclb f WHERE f.billstyle <> 0 AND NOT EXISTS "
                                  "(SELECT 1 FROM Xb_billstyle b WHERE b.billstyle = f.billstyle)")),
              QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT billstyle FROM B_fuclb WHERE billstyle <> 0 GROUP BY billstyle HAVING count(*) > 1")),
              QStringList());
}

// A server message a window shows or a refusal names must stand in a new
// account set, or the user reads an empty box: every number the client's
// code asks for by literal, and the ones it reaches through a variable
// (the settlement grid's checks, the refusal of a reversal or delete of a
// bill others settled, the refusal of a change below what is settled).
TEST_P(SeedDataTest, EveryServerMessageTheCodeShowsIsSeeded)
{
    std::set<int> wanted = {6042, 6044, 6045, 6046, 6047, 8150, 8179};
    const QString src = QDir(test::testDataDir() + QStringLiteral("/../../src")).canonicalPath();
    ASSERT_FALSE(src.isEmpty());
    const QRegularExpression literal(QStringLiteral(R"(GetServerMessage\((\d+)\))"));
    for (QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();)
            wanted.insert(m.next().captured(1).toInt());
    }
    QStringList missing;
    for (const int n : wanted)
        if (scalar(QStringLiteral("SELECT count(*) FROM B_Mesglb WHERE Version = 1 AND mesgno = %1 AND messages <> ''").arg(n)).toInt()
            == 0)
            missing << QString::number(n);
    EXPECT_EQ(missing, QStringList());
}

TEST_P(SeedDataTest, NumberedTablesAreConsistent)
{
    // Texts live below 20000 and the client keeps 1000..4000; each button's
    // caption is its text-library text where the library holds that number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM B_Strlb WHERE stringno < 1000 OR stringno > 4000")).toInt(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT b.tag FROM Xb_btnlx b JOIN B_Strlb s ON s.Version = b.Version AND s.stringno = b.StringNo "
                                  "WHERE s.strings <> b.dis_fsName")),
              QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Xb_btnlx WHERE tag BETWEEN 1 AND 137")).toInt(), 137);
    EXPECT_EQ(rows(QStringLiteral("SELECT mesgno FROM B_Mesglb WHERE mesg_mc <> 'LANG_MSG_MESSAGE' || mesgno")), QStringList());
    // Every data type 1..148 names the parameter its slot travels under.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Xb_sjlx")).toInt(), 149);
    EXPECT_EQ(rows(QStringLiteral("SELECT tag FROM Xb_sjlx WHERE tag > 0 AND ParamName NOT LIKE '@%'")), QStringList());
    // Options start at their defaults.
    EXPECT_EQ(rows(QStringLiteral("SELECT conid FROM Xb_syscon WHERE Stats <> DefStats OR Name = ''")), QStringList());
    // A system value lives in one of the two tables only, whatever its case.
    EXPECT_EQ(rows(QStringLiteral("SELECT s.SubName FROM SysData s JOIN Xb_xtdata_cw x ON lower(x.SubName) = lower(s.SubName)")),
              QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT lower(SubName) FROM Xb_xtdata_cw GROUP BY lower(SubName) HAVING count(*) > 1")), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT SubNo FROM Xb_xtdata_cw GROUP BY SubNo HAVING count(*) > 1")), QStringList());
}

// A goods id ten levels deep (50 characters) and a project id as deep must
// fit every column that names them, as an account id does.
TEST_P(SeedDataTest, DeepestGoodsAndProjectIdsFitTheBillAndStockTables)
{
    const QString goods = QStringLiteral("00000") + QStringLiteral("00001").repeated(9);
    const QString project = QStringLiteral("00001").repeated(10);
    ASSERT_EQ(goods.size(), 50);
    const char* const inserts[] = {
        "INSERT INTO gtion (dataid, Pid, Lel) VALUES (:g, '', 9)",
        "INSERT INTO Mtion (dataid, Pid, Lel) VALUES (:m, '', 10)",
        "INSERT INTO cddraft (dcode, scid) VALUES (1, :g)",
        "INSERT INTO dly (dcode, scid) VALUES (1, :g)",
        "INSERT INTO Pz_sd (dcode, McID) VALUES (1, :m)",
        "INSERT INTO pz_qsd (qdcode, LineNo, McID) VALUES (1, 1, :m)",
        "INSERT INTO cddraftorder (dcode, scid) VALUES (1, :g)",
        "INSERT INTO sd_XS (dcode, scid) VALUES (1, :g)",
        "INSERT INTO F_xlh (dcode, scid) VALUES (1, :g)",
        "INSERT INTO D_djxlh (dcode, scid) VALUES (1, :g)",
        "INSERT INTO cddraftxulie (dcode, scid) VALUES (1, :g)",
        "INSERT INTO Price (scid, dcid) VALUES (:g, '0000000001')",
        "INSERT INTO sckgoods (scid, ccid) VALUES (:g, '0000000001')",
        "INSERT INTO sckgoods_cb (scid) VALUES (:g)",
    };
    for (const char* sql : inserts) {
        const QString text = QString::fromLatin1(sql);
        SqlQuery q(*m_c, text);
        if (text.contains(u":g"))
            q.bind(QStringLiteral(":g"), goods);
        if (text.contains(u":m"))
            q.bind(QStringLiteral(":m"), project);
        EXPECT_NO_THROW(q.exec()) << sql;
    }
    const char* const tables[] = {"cddraft", "dly",          "cddraftorder", "sd_XS",    "F_xlh",
                                  "D_djxlh", "cddraftxulie", "Price",        "sckgoods", "sckgoods_cb"};
    for (const char* table : tables)
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1 t JOIN gtion g ON g.dataid = t.scid").arg(QLatin1String(table))).toInt(),
                  1)
            << table;
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Pz_sd d JOIN Mtion m ON m.dataid = d.McID "
                                  "UNION ALL SELECT count(*) FROM pz_qsd d JOIN Mtion m ON m.dataid = d.McID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
}

// The employee columns that the credit check and the payroll read: the
// current receivable against the credit limit, personnel type, paid mark.
TEST_P(SeedDataTest, EmployeesCarryTheReceivablePersonnelTypeAndPaidMark)
{
    EXPECT_EQ(rows(QStringLiteral("SELECT XY_MAX_LMT, YH_MAX_LMT, Gc_lx, ICBY FROM etion WHERE dataid = '0000000001'")),
              QStringList{QStringLiteral("0|0|1|1")});
}

INSTANTIATE_TEST_SUITE_P(Engines, SeedDataTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });
