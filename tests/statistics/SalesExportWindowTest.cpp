// The sales text export offscreen against a real server, on both engines:
// the file of the system ID read back (an empty line, the caption line,
// one line per posted sales row with the figures of the rows), replaced by
// a second export; system IDs that are 0, not a number or leave the
// program folder refused.
#include "statistics/StatisticsFixture.h"

#include "common/format/FileRoutines.h"
#include "common/text/Cp936.h"
#include "modules/statistics/SalesExport.h"
#include "modules/statistics/TfrmSaleBillExport.h"

#include <QtCore/QFile>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

TEST(SalesExport, SystemIdsThatMayNameTheFile)
{
    const std::pair<QString, bool> ids[] = {
        {QStringLiteral("00001"), true},
        {QStringLiteral("12ab"), true},
        {QStringLiteral("0"), false},
        {QStringLiteral("abc"), false},
        {QString(), false},
        {QStringLiteral("1/../../x"), false},
        {QStringLiteral("1\\x"), false},
        {QStringLiteral("1.."), false},
        {QStringLiteral("7:x"), false},
    };
    for (const auto& [id, valid] : ids)
        EXPECT_EQ(statistics::validSystemId(id), valid) << id.toStdString();
    EXPECT_EQ(statistics::exportFileName(QStringLiteral("/p"), QStringLiteral("00001")), QStringLiteral("/p/Sale00001.TXT"));
}

class SalesExportWindow : public test::StatisticsTest {
protected:
    QStringList readBack(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = cp936::decode(f.readAll());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        lines.removeLast(); // after the last line's end
        return lines;
    }
};

TEST_P(SalesExportWindow, TheFileOfTheSystemIdHoldsTheSalesRows)
{
    const QString day = QStringLiteral("2043-06-01"), goods = QStringLiteral("000000000100001");
    postGoodsSale(day, QStringLiteral("0000000001"), goods, 4, 50);
    post({45, day, QStringLiteral("0000000001"), QString(), QString(), 12.5, 7}); // a return of 1
    statistics::TfrmSaleBillExport dialog(dm());
    dialog.LabelDate1->setDate(QDate(2043, 6, 1));
    dialog.LabelDate2->setDate(QDate(2043, 6, 1));
    dialog.lbeID->setText(QStringLiteral("0"));
    EXPECT_TRUE(dialog.Export().isEmpty());
    EXPECT_TRUE(messages.contains(u"请输入正确的系统ID号")) << messages.all().toStdString();
    const QString file = GetExeDir() + QStringLiteral("/Sale00001.TXT");
    QFile::remove(file);
    dialog.lbeID->setText(QStringLiteral("00001"));
    ASSERT_FALSE(dialog.Export().isEmpty()) << messages.all().toStdString();
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("销售数据已导出到文件 "))) << messages.last().toStdString();
    const QStringList lines = readBack(file);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].isEmpty());
    EXPECT_EQ(lines[1], QStringLiteral("0,商品全名,商品编号,规格,型号,单位,产地,日期,销售数量,成本金额,金额,ID号,单据类型"));
    const QString name = sqlValue(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :p1"), {goods}).toString();
    const QString code = sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {goods}).toString();
    // The rows in type order: the sale (11) before the return (45).
    const QStringList sale = lines[2].split(u','), back = lines[3].split(u',');
    ASSERT_EQ(sale.size(), 13);
    ASSERT_EQ(back.size(), 13);
    EXPECT_EQ(sale[0], QStringLiteral("1"));
    EXPECT_EQ(sale[1], name);
    EXPECT_EQ(sale[2], code);
    EXPECT_EQ(sale[7], day);
    EXPECT_DOUBLE_EQ(sale[8].toDouble(), 4);
    EXPECT_DOUBLE_EQ(sale[10].toDouble(), 50);
    EXPECT_EQ(sale[11], goods);
    EXPECT_EQ(sale[12], QStringLiteral("11"));
    EXPECT_EQ(back[0], QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(back[8].toDouble(), -1) << "a return counts negative";
    EXPECT_DOUBLE_EQ(back[9].toDouble(), -7);
    EXPECT_DOUBLE_EQ(back[10].toDouble(), -12.5);
    EXPECT_EQ(back[12], QStringLiteral("45"));
    // A second export of another day replaces the file.
    dialog.LabelDate1->setDate(QDate(2043, 6, 2));
    dialog.LabelDate2->setDate(QDate(2043, 6, 2));
    ASSERT_FALSE(dialog.Export().isEmpty());
    EXPECT_EQ(readBack(file).size(), 2);
    QFile::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Engines, SalesExportWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
