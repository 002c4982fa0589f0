// The print tables of the labelled finance windows' base form: the
// captions made unique, the labelled controls' table, the grid's rows up
// to its last filled row, and the accounts-by-item window printing its grid
// against a real server on both engines. The tables are read back by a
// reader of the file format written here, sharing no code with ours.
#include "accounts/AccountsFixture.h"
#include "support/DbfReader.h"

#include "common/format/FileRoutines.h"
#include "common/text/Cp936.h"
#include "common/data/DataPacket.h"
#include "controls/dataset/QueryDataSet.h"
#include "controls/edits/LabelLabel.h"
#include "controls/grid/QmxGrid.h"
#include "session/TdmClient.h"
#include "forms/base/Tqmxcwform.h"
#include "modules/accounts/TfrmCustomItemSetList.h"
#include "modules/accounts/TfrmFixSet.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

using namespace ledra;
using namespace ledra::forms;
using namespace ledra::test;

namespace {

class FinanceFormPrintTest : public AccountsTest {};

} // namespace

TEST(FinanceFormCaptions, CaptionsAreCutAndMadeUnique)
{
    const QList<QmxPrintEntry> filled{{u"金额"_qs, 0, {}}, {u"金额1"_qs, 0, {}}, {u"Ytx"_qs, 0, {}}, {u"abcdefgh"_qs, 0, {}}};
    const struct {
        QString caption;
        int filled;
        QString expected;
    } cases[] = {
        {u"金额"_qs, 0, u"金额"_qs},
        {u"金额"_qs, 1, u"金额1"_qs},
        {u"金额"_qs, 2, u"金额2"_qs},
        {QString(), 0, u"Ytx"_qs},
        {QString(), 3, u"Ytx1"_qs},
        {u"abcdefghij"_qs, 3, u"abcdefgh"_qs},
        {u"abcdefghij"_qs, 4, u"abcdefgh1"_qs},
        {u"a科目名称"_qs, 0, u"a科目名称"_qs}, // 9 bytes: the eighth opens 称
        {u"科目名称编号"_qs, 0, u"科目名称"_qs},
        {u"ab科目名称"_qs, 0, u"ab科目名"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UniqueCaption(filled, c.filled, c.caption), c.expected) << c.caption.toStdString() << " " << c.filled;
}

TEST_P(FinanceFormPrintTest, LabelledControlsAndTheGridUpToItsLastFilledRowAreWritten)
{
    Tqmxcwform form(dm());
    for (const auto& [caption, value] : {std::pair{u"单位"_qs, u"总部"_qs}, {u"单位"_qs, u"分部"_qs}, {u"单位"_qs, u"门店"_qs}}) {
        auto* l = new controls::TLabelLabel(form.pnlBody);
        l->SetCaptionName(caption);
        l->SetCaptionValue(value);
    }
    auto* hidden = new controls::TLabelLabel(form.pnlBody);
    hidden->SetCaptionName(u"隐藏"_qs);
    hidden->hide();
    auto* grid = new QTableWidget(4, 2, form.pnlBody);
    grid->setHorizontalHeaderLabels({u"科目"_qs, u"科目"_qs});
    grid->setColumnWidth(0, 70);
    grid->setItem(0, 0, new QTableWidgetItem(u"1001"_qs));
    grid->setItem(1, 1, new QTableWidgetItem(u"库存现金"_qs));
    grid->setItem(3, 0, new QTableWidgetItem(u"  "_qs)); // blank rows at the end are not written
    ASSERT_TRUE(form.writePrintTables());

    const DbfContent labels = readDbf(u"table_b1.dbf"_qs);
    EXPECT_EQ(labels.names, (QStringList{u"单位"_qs, u"单位1"_qs, u"单位2"_qs}));
    EXPECT_EQ(labels.lengths, (QList<int>{17, 17, 17})) << "the value's length plus 5, plus 10";
    ASSERT_EQ(labels.records.size(), 1);
    EXPECT_EQ(labels.records[0], (QStringList{u"总部"_qs, u"分部"_qs, u"门店"_qs}));

    const DbfContent rows = readDbf(u"table_m1.dbf"_qs);
    EXPECT_EQ(rows.names, (QStringList{u"科目"_qs, u"科目1"_qs}));
    EXPECT_EQ(rows.lengths.value(0), 110) << "70 pixels / 7 + 100";
    ASSERT_EQ(rows.records.size(), 2);
    EXPECT_EQ(rows.records[0], (QStringList{u"1001"_qs, QString()}));
    EXPECT_EQ(rows.records[1], (QStringList{QString(), u"库存现金"_qs}));

    // A grid with no filled row writes no record.
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            delete grid->takeItem(r, c);
    ASSERT_TRUE(form.writePrintTables());
    EXPECT_TRUE(readDbf(u"table_m1.dbf"_qs).records.isEmpty());
}

TEST_P(FinanceFormPrintTest, TheAccountsByItemWindowPrintsItsGrid)
{
    accounts::TfrmAtypeCustomItem w(dm());
    w.load();
    EXPECT_EQ(w.BitBtn2->text(), u"打印"_qs);
    EXPECT_EQ(w.YtxFile, u"定义自定义项"_qs);
    ASSERT_GT(w.GridMain->rowCount(), 0);
    ASSERT_TRUE(w.writePrintTables());
    const DbfContent rows = readDbf(u"table_m1.dbf"_qs);
    ASSERT_EQ(rows.names.size(), w.GridMain->columnCount());
    EXPECT_EQ(rows.names.first(), u"科目名称"_qs);
    ASSERT_EQ(rows.records.size(), w.GridMain->rowCount());
    bool cash = false;
    for (const QStringList& r : rows.records)
        cash = cash || r.first() == u"人民币"_qs;
    EXPECT_TRUE(cash) << "the demo set's cash account 100101";
    EXPECT_EQ(rows.records.first().first(), w.GridMain->item(0, 0)->text());
    EXPECT_TRUE(readDbf(u"table_b1.dbf"_qs).names.isEmpty()) << "no labelled control on this window";
}

// The custom item list prints its double grid through the base form: all
// its columns (the hidden item number too), its rows as the list shows
// them, nothing of its own buttons.
TEST_P(FinanceFormPrintTest, TheCustomItemListPrintsItsDoubleGrid)
{
    sql(u"UPDATE Pz_zdyationxm SET NotNeed = 1 WHERE ItemId = 2"_qs);
    auto* list = new accounts::TfrmCustomItemSetList(dm());
    list->load();
    EXPECT_EQ(list->BitBtn1, list->btnExit);
    EXPECT_EQ(list->YtxFile, u"科目自定义项设置"_qs);
    ASSERT_TRUE(list->writePrintTables());
    const DbfContent rows = readDbf(u"table_m1.dbf"_qs);
    EXPECT_EQ(rows.names, (QStringList{u"行号"_qs, u"项目号"_qs, u"类型"_qs, u"长度"_qs, u"项目名称"_qs, u"是否必输"_qs, u"ID"_qs}));
    ASSERT_EQ(rows.records.size(), 16);
    EXPECT_EQ(rows.records[1].mid(0, 2), (QStringList{u"2"_qs, u"自定义项目2"_qs}));
    EXPECT_EQ(rows.records[1].value(5), u"是"_qs);
    EXPECT_EQ(rows.records[1].value(6), u"2"_qs);
    EXPECT_EQ(rows.records[0].value(5), sqlValue(u"SELECT NotNeed FROM Pz_zdyationxm WHERE ItemId = 1"_qs).toInt() ? u"是"_qs : u"否"_qs);
    EXPECT_TRUE(readDbf(u"table_b1.dbf"_qs).names.isEmpty()) << "no labelled control on this window";
    list->close();
}

// The double grid by its column definitions: row numbers with ".." where
// the named field is above 0, fields by name, the rows after the last
// emptied.
TEST_P(FinanceFormPrintTest, TheDoubleGridIsFilledByItsColumnDefinitions)
{
    controls::TQmxDoubleGrid grid;
    grid.SetAllColCount(3);
    grid.SetFieldName({u"行##行号Sub"_qs, u"编号##aCode"_qs, u"名称##wh_mc"_qs});
    DataPacket three({{u"aCode"_qs, FieldType::String, 10}, {u"wh_mc"_qs, FieldType::String, 20}, {u"Sub"_qs, FieldType::Integer, 0}});
    three.appendRow({u"1001"_qs, u"库存现金"_qs, 0});
    three.appendRow({u"1002"_qs, u"银行存款"_qs, 2});
    three.appendRow({u"1122"_qs, u"应收账款"_qs, 0});
    FillDoubleGrid(three, grid);
    DataPacket one(three.fields());
    one.appendRow({u"6001"_qs, u"主营业务收入"_qs, 0});
    FillDoubleGrid(one, grid);
    EXPECT_EQ(grid.Body().Model().TotalRowCount(), 2);
    const struct {
        int col, row;
        QString text;
    } cases[] = {{0, 1, u"1"_qs}, {1, 1, u"6001"_qs}, {2, 1, u"主营业务收入"_qs}, {1, 2, QString()}, {2, 3, QString()}};
    for (const auto& c : cases)
        EXPECT_EQ(grid.GetCell(c.col, c.row), c.text) << c.col << "," << c.row;
    FillDoubleGrid(three, grid);
    EXPECT_EQ(grid.GetCell(0, 2), u"2.."_qs) << "the second row has sub-rows";
    EXPECT_EQ(grid.GetCell(0, 3), u"3"_qs);
}

// The names of the labelled controls' records from the server's look-ups;
// a query of look-ups only leaves the double grid as it is.
TEST_P(FinanceFormPrintTest, LabelledControlsShowTheNamesOfTheirRecords)
{
    Tqmxcwform form(dm());
    auto* account = new controls::TLabelLabel(form.pnlBody);
    account->Binding().BasicType = btAtype;
    account->SetTypeid(u"0000100001"_qs);
    auto* plain = new controls::TLabelLabel(form.pnlBody);
    plain->SetCaptionValue(u"不查"_qs);
    plain->SetTypeid(u"0000100001"_qs); // no kind, no look-up
    auto* grid = new controls::TQmxDoubleGrid(form.pnlBody);
    grid->SetAllColCount(1);
    grid->SetFieldName({u"编号##aCode"_qs});
    DataPacket kept({{u"aCode"_qs, FieldType::String, 10}});
    kept.appendRow({u"留着"_qs});
    FillDoubleGrid(kept, *grid);
    ASSERT_EQ(grid->GetCell(0, 1), u"留着"_qs);
    controls::TQueryDataSet query;
    query.SetRemoteCall([this](QStringView method, const QVariantList& args) { return dm().call(method, args); });
    query.SetFetchType(controls::TFetchType::ftTypes);
    query.FetchProcParams();
    form.ResolveControlNames(query);
    EXPECT_EQ(account->CaptionValue(), sqlValue(u"SELECT wh_mc FROM ation_pz WHERE dataid = '0000100001'"_qs).toString());
    EXPECT_FALSE(account->CaptionValue().isEmpty());
    EXPECT_EQ(plain->CaptionValue(), u"不查"_qs);
    EXPECT_EQ(grid->GetCell(0, 1), u"留着"_qs);
}

// The business accounts window prints the page shown: its items with
// their accounts.
TEST_P(FinanceFormPrintTest, TheBusinessAccountsWindowPrintsThePageShown)
{
    accounts::TfrmFixSet w(dm());
    w.reload();
    EXPECT_EQ(w.YtxFile, u"业务单据核算科目设置"_qs);
    ASSERT_GT(w.GdgSubject->rowCount(), 0);
    ASSERT_TRUE(w.writePrintTables());
    const DbfContent rows = readDbf(u"table_m1.dbf"_qs);
    EXPECT_EQ(rows.names, (QStringList{u"行号"_qs, u"业务项目"_qs, u"总账科目"_qs, u"余额对比"_qs}));
    int filled = w.GdgSubject->rowCount();
    while (filled > 0 && gridRowsOf(*w.GdgSubject).rows[filled - 1].join(QString()).trimmed().isEmpty())
        --filled;
    ASSERT_EQ(rows.records.size(), filled);
    EXPECT_EQ(rows.records.first().value(1), w.GdgSubject->item(0, 1)->text());
}

INSTANTIATE_TEST_SUITE_P(Engines, FinanceFormPrintTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
