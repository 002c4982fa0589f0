// The serial generator: its numbers written with their digits, its
// refusals, the check of a list for a serial given twice (a table of
// cases), and its dialog offscreen against a real server on both engines
// (the range generated into the list, a refusal leaving the list as it was,
// 确定 with an empty list generating first).
#include "bills/BillFixture.h"

#include "modules/inventory/SerialGenerator.h"
#include "modules/inventory/TfrmFactSerial.h"
#include "modules/inventory/TfrmFactXuLie.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

TEST(SerialGenerator, RangesAreWrittenWithTheirDigitsOrRefused)
{
    const struct {
        const char16_t* prefix;
        qint64 start, end;
        int digits;
        const char16_t* refusal; // empty: generated
        QStringList serials;
    } cases[] = {
        {u"SN", 8, 11, 4, u"", {u"SN0008"_qs, u"SN0009"_qs, u"SN0010"_qs, u"SN0011"_qs}},
        {u"A", 123, 123, 2, u"", {u"A23"_qs}},
        {u"A", 5, 5, 0, u"", {u"A"_qs}},
        {u"SN", 1, 2, -1, u"数字位数不能小于0。", {}},
        {u"SN", 9, 8, 2, u"序列号数字位的止数比起数小。", {}},
        {u"ABCDEFGHIJKLMNOPQ", 1, 2, 4, u"序列号位数超长,总长度不要超过20位。", {}},
        {u"序列号序列号序列号", 1, 2, 4, u"序列号位数超长,总长度不要超过20位。", {}}, // 18 bytes + 4
        {u"", 1, 10002, 5, u"请不要录入过多的序列号。", {}},
    };
    for (const auto& c : cases) {
        const inventory::SerialRange range{QString::fromUtf16(c.prefix), c.start, c.end, c.digits};
        EXPECT_EQ(inventory::serialRangeRefusal(range), QString::fromUtf16(c.refusal)) << range.prefix.toStdString() << " " << c.end;
        if (c.refusal[0] == 0)
            EXPECT_EQ(inventory::generateSerials(range), c.serials);
    }
    EXPECT_EQ(inventory::generateSerials({QString(), 1, 10001, 5}).size(), 10001) << "10001 numbers are accepted";
}

TEST(SerialGenerator, ASerialGivenTwiceOnceTrimmedIsADuplicate)
{
    EXPECT_TRUE(inventory::hasDuplicateSerials({u"A1"_qs, u"A1 "_qs}));
    EXPECT_FALSE(inventory::hasDuplicateSerials({u"A1"_qs, u"a1"_qs}));
    EXPECT_FALSE(inventory::hasDuplicateSerials({u"A1"_qs, QString(), u"  "_qs, u"A2"_qs}));
    EXPECT_EQ(inventory::kDuplicateSerials, u"序号重复，请检查后重新输入。");
}

class SerialGeneratorDialog : public BillTest {};

TEST_P(SerialGeneratorDialog, GeneratesTheRangeIntoTheListAndKeepsItOnARefusal)
{
    inventory::TfrmFactXuLie d(dm(), QStringLiteral("00000"), QStringLiteral("00000"), {u"OLD1"_qs});
    EXPECT_EQ(dm().GetLibString(2789), u"序列号生成器");
    EXPECT_EQ(d.Serials(), QStringList{u"OLD1"_qs});
    d.lbeHead->setText(u"SN"_qs);
    d.seStep->setValue(4);
    d.lbeBegin->setText(u"8"_qs);
    d.lbeEnd->setText(u"11"_qs);
    d.NormaliseRange();
    EXPECT_EQ(d.lbeBegin->text(), u"0008");
    ASSERT_TRUE(d.btnSetupClick());
    EXPECT_EQ(d.Serials(), (QStringList{u"SN0008"_qs, u"SN0009"_qs, u"SN0010"_qs, u"SN0011"_qs}));
    EXPECT_EQ(d.grdSerials->rowCount(), 18);
    EXPECT_EQ(d.grdSerials->item(3, 0)->text(), u"4");

    // Too long: refused, the list as it was.
    d.lbeHead->setText(u"ABCDEFGHIJKLMNOPQ"_qs);
    messages.shown.clear();
    EXPECT_FALSE(d.btnSetupClick());
    EXPECT_TRUE(messages.contains(u"序列号位数超长,总长度不要超过20位。")) << messages.all().toStdString();
    EXPECT_EQ(d.Serials().size(), 4);

    // 确定 with an empty first row generates first; a refusal still closes with the list.
    inventory::TfrmFactXuLie empty(dm(), QStringLiteral("00000"), QStringLiteral("00000"), {});
    empty.lbeHead->setText(u"X"_qs);
    empty.lbeBegin->setText(u"1"_qs);
    empty.lbeEnd->setText(u"3"_qs);
    empty.btnOKClick();
    EXPECT_EQ(empty.result(), QDialog::Accepted);
    EXPECT_EQ(empty.Serials(), (QStringList{u"X1"_qs, u"X2"_qs, u"X3"_qs}));
    inventory::TfrmFactXuLie many(dm(), QStringLiteral("00000"), QStringLiteral("00000"), {});
    many.seStep->setValue(5);
    many.lbeBegin->setText(u"00001"_qs);
    many.lbeEnd->setText(u"10002"_qs);
    messages.shown.clear();
    many.btnOKClick();
    EXPECT_TRUE(messages.contains(u"请不要录入过多的序列号。"));
    EXPECT_EQ(many.result(), QDialog::Accepted);
    EXPECT_TRUE(many.Serials().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, SerialGeneratorDialog, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace

namespace {

// The opening serials of a goods' warehouse stock: a list made by the
// generator is saved (the opening row made on the way) and read back; a
// serial given twice in the list, or one another opening row of the goods
// in the warehouse holds, is refused and nothing changes; the status mode
// only shows the list.
class WarehouseSerialDialog : public BillTest {
protected:
    void TearDown() override
    {
        if (!goods.isEmpty()) {
            sql(QStringLiteral("DELETE FROM Qsw_kc_xlh WHERE swkcid IN (SELECT swkcid FROM Qsw_kc WHERE scid = '%1')").arg(goods));
            sql(QStringLiteral("DELETE FROM Qsw_kc WHERE scid = '%1'").arg(goods));
        }
        BillTest::TearDown();
    }
    QStringList stored()
    {
        QStringList out;
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT x.XULIE FROM Qsw_kc_xlh x JOIN Qsw_kc k ON k.swkcid = x.swkcid "
                                      "WHERE k.scid = :p1 AND k.ccid = :p2 ORDER BY x.ID"));
        q.bind(QStringLiteral("p1"), goods).bind(QStringLiteral("p2"), store).exec();
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }
    QString goods, store;
};

TEST_P(WarehouseSerialDialog, AGeneratedListIsSavedAndReadBackAndASerialGivenTwiceIsRefused)
{
    goods = untouchedGoods(1).value(0);
    ASSERT_FALSE(goods.isEmpty());
    store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000'")).toString();
    {
        inventory::TfrmFactSerial d(dm(), goods, store, 0);
        ASSERT_TRUE(d.Editable());
        EXPECT_EQ(d.RowId(), u"0");
        EXPECT_TRUE(d.Serials().isEmpty());
        d.generate = [](QStringList& serials) {
            serials = inventory::generateSerials({u"SN"_qs, 8, 10, 4});
            return true;
        };
        d.btnAddClick();
        ASSERT_TRUE(d.btnSaveClick()) << messages.all().toStdString();
    }
    EXPECT_EQ(stored(), (QStringList{u"SN0008"_qs, u"SN0009"_qs, u"SN0010"_qs}));

    inventory::TfrmFactSerial again(dm(), goods, store, 0);
    EXPECT_NE(again.RowId(), u"0");
    EXPECT_EQ(again.Serials(), stored());
    again.SetSerials({u"A1"_qs, u"A1 "_qs});
    messages.shown.clear();
    EXPECT_FALSE(again.btnSaveClick());
    EXPECT_TRUE(messages.contains(u"序号重复，请检查后重新输入。"));
    EXPECT_EQ(stored().size(), 3) << "nothing changed";

    // A serial of another opening row of the goods in the warehouse.
    sql(QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, SP_PH, Qty) VALUES ('%1', '%2', 'PH1', 0)").arg(goods, store));
    const qint64 other = sqlValue(QStringLiteral("SELECT swkcid FROM Qsw_kc WHERE scid = :p1 AND SP_PH = 'PH1'"), {goods}).toLongLong();
    sql(QStringLiteral("INSERT INTO Qsw_kc_xlh (swkcid, scid, XULIE) VALUES (%1, '%2', 'B7')").arg(other).arg(goods));
    again.SetSerials({u"SN0008"_qs, u"B7"_qs});
    messages.shown.clear();
    EXPECT_FALSE(again.btnSaveClick());
    EXPECT_TRUE(messages.contains(u"序号重复，请检查后重新输入。"));

    // The status only shows the list.
    inventory::TfrmFactSerial status(dm(), goods, store, 1);
    EXPECT_FALSE(status.Editable());
    EXPECT_FALSE(status.btnSave->isEnabled());
    EXPECT_FALSE(status.btnSaveClick());
}

INSTANTIATE_TEST_SUITE_P(Engines, WarehouseSerialDialog, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
