// The interface voucher window offscreen against a real server on both
// engines: the list of the month's interface vouchers with the lines of the
// current one, three taken of which one is refused (its reason shown, the
// others counted), the taken ones listed again with the option, a waiting
// one deleted; the list filtered, the vouchers shown taken and printed.
#include "VoucherFixture.h"

#include "controls/grid/ColForm.h"
#include "controls/grid/QmxGrid.h"
#include "modules/vouchers/PreparedVoucherWindows.h"
#include "session/TdmClient.h"
#include "support/DbfReader.h"

#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace ledra::test {
namespace {

using namespace acct;

// Each test runs once per engine on books of its own. A test writes waiting vouchers straight into
// the pz_qsd tables with entry(), drives a window or picker over them, then checks the messages
// shown and the rows left in the database. Answers to questions are put in messages beforehand,
// since nobody is there to press a button.
class InterfaceVouchersWindowTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        books = makeVoucherBooks(GetParam());
    }
    // Values are bound by number, the first to :p1. A name may stand twice in the statement, as
    // :p1 does in entry().
    void run(const QString& statement, const QVariantList& values)
    {
        db::SqlQuery q(*books->db, statement);
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values.at(i));
        q.exec();
    }
    // An interface voucher as its program writes it.
    void entry(qint64 id, int kind, qint64 dr, qint64 cr, const char* srcKind = "", const QString& summary = QStringLiteral("接口"))
    {
        // The id serves as both qdcode and Origindcode, so a test can look for its own ids in
        // either column. The fixed date 2026-01-12 lies inside the January range that the tests
        // ask for.
        run(QStringLiteral("INSERT INTO pz_qsd_lead (qdcode, Year, MS_zt, SrcKind, Origindcode, billstyle, Date, Period, ZY) "
                           "VALUES (:p1, 2026, :p2, :p3, :p1, 125, '2026-01-12', 1, :p4)"),
            {id, kind, QString::fromLatin1(srcKind), summary});
        // Debit and credit are separate arguments so that a test can write a voucher that does not
        // balance. Amounts are stored in ten-thousandths: 200000 is shown as 20.
        run(QStringLiteral("INSERT INTO pz_qsd (qdcode, LineNo, acid, JF_Ttotal) VALUES (:p1, 1, :p2, :p3)"), {id, k1001, dr});
        run(QStringLiteral("INSERT INTO pz_qsd (qdcode, LineNo, acid, DF_Ttotal, proctid) VALUES (:p1, 2, :p2, :p3, :p4)"),
            {id, k6001, cr, kD1});
    }
    // Counts the vouchers made in the books, not the waiting ones in pz_qsd_lead. Without a result
    // row it gives -1, which cannot pass for an empty count.
    int vouchersOfKind(int kind)
    {
        db::SqlQuery q(*books->db, QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 2 AND MS_zt = :k"));
        q.bind(QStringLiteral("k"), kind).exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
    std::unique_ptr<VoucherBooks> books;
    ScriptedMessages messages;
};

// The list's shown rows first..last selected, as a drag over them does.
void selectRows(vouchers::TfrmGetintfVoucher& w, int first, int last)
{
    controls::TQmxGrid& body = w.ListGrid->Body();
    // The two corners span every column, so whole rows are selected. ClearAndSelect drops the
    // earlier selection, which would otherwise be taken or deleted along with these rows.
    const QModelIndex from = body.model()->index(first, 0);
    const QModelIndex to = body.model()->index(last, body.model()->columnCount() - 1);
    body.selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
}

// A shown row's cell of a list column by its caption.
QString listCell(vouchers::TfrmGetintfVoucher& w, int shownRow, const QString& caption)
{
    const controls::QmxGridModel& model = w.ListGrid->Body().Model();
    // The column is looked up among the visible captions. An unknown or hidden one gives -1 and
    // comes back as a marker text, so the comparison fails readably instead of reading a wrong
    // cell.
    const int column = int(model.VisibleCaptions().indexOf(caption));
    // Cell() counts rows from 1 while the tests count from 0, hence the shift.
    return column < 0 ? QStringLiteral("<no column>") : model.Cell(column, shownRow + 1);
}

} // namespace

// Of the four vouchers, 700001 and 700003 are taken, 700002 is refused and 700004 is never
// selected. So two still wait after the first step, and one of kind 12 is left to delete.
TEST_P(InterfaceVouchersWindowTest, ThreeTakenOneRefusedAndAWaitingOneDeleted)
{
    entry(700001, 11, 500000, 500000);
    entry(700002, 11, 500000, 400000); // unbalanced
    entry(700003, 12, 300000, 300000);
    entry(700004, 12, 100000, 100000);
    vouchers::TfrmGetintfVoucher w(*books->client->dm);
    // The range must hold the date that entry() writes, and it is set before requery() so that the
    // list is asked with it.
    w.dtpBegin->setDate(QDate(2026, 1, 1));
    w.dtpEnd->setDate(QDate(2026, 1, 31));
    w.requery(); // as the window opens
    ASSERT_EQ(w.shownRowCount(), 4);
    EXPECT_EQ(listCell(w, 0, QStringLiteral("类别")), QStringLiteral("明岳版"));
    // The voucher has two lines only; the grid fills up with blank rows below them.
    EXPECT_GE(w.LineGrid->rowCount(), 17);
    EXPECT_EQ(w.LineGrid->item(0, 3)->text(), QStringLiteral("库存现金"));

    selectRows(w, 0, 2);
    // The answer has to be in place before the call, because the question is asked and answered
    // inside it.
    messages.answers = {forms::mrOk};
    EXPECT_EQ(w.takeSelected(), 2);
    // The refusal is followed by the closing count, so it is looked for among all messages and not
    // as the last one.
    EXPECT_TRUE(messages.contains(u"引入凭证错误，原因：借贷方不等，不能保存。")) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("共2张凭证引入成功。"));
    // One voucher of kind 11 and one of kind 12: the refused voucher leaves nothing in the books
    // and does not stop the one after it.
    EXPECT_EQ(vouchersOfKind(11) + vouchersOfKind(12), 2);
    ASSERT_EQ(w.shownRowCount(), 2) << "the list asked again shows the waiting ones";

    // Ticking the box lists again without a requery() here. The two taken vouchers join the two
    // waiting ones, which makes four, and deleting is not offered meanwhile.
    w.cbTaken->setChecked(true);
    EXPECT_TRUE(w.btnDelete->isHidden());
    EXPECT_EQ(w.shownRowCount(), 4);
    // Without this the next filter would show two vouchers of kind 12, since 700003 is already
    // taken.
    w.cbTaken->setChecked(false);

    w.cbKind->setCurrentIndex(2); // 松雅汇
    ASSERT_EQ(w.shownRowCount(), 1);
    selectRows(w, 0, 0);
    messages.answers = {forms::mrOk};
    EXPECT_EQ(w.deleteSelected(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("共1张凭证删除成功。"));
    EXPECT_EQ(w.shownRowCount(), 0);
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
}

// "筛选条件(&F)" narrows the list: the rows shown are the vouchers taken
// (not the rows at the same places of the whole list), the lines follow
// the current row after the filter, and 打印 writes the window's grids as
// the base form prints them (the lines of the current voucher).
TEST_P(InterfaceVouchersWindowTest, TheFilteredListTakesWhatItShowsAndPrints)
{
    // The word 销售 is in the second and fourth summaries only. The rows shown after filtering
    // therefore differ from the first two of the whole list, and a mix-up of the two row
    // numberings would be noticed.
    entry(700031, 11, 100000, 100000, "", QStringLiteral("工资接口"));
    entry(700032, 11, 200000, 200000, "", QStringLiteral("销售接口"));
    entry(700033, 11, 300000, 300000, "", QStringLiteral("采购接口"));
    entry(700034, 12, 400000, 400000, "", QStringLiteral("销售接口二"));
    vouchers::TfrmGetintfVoucher w(*books->client->dm);
    w.dtpBegin->setDate(QDate(2026, 1, 1));
    w.dtpEnd->setDate(QDate(2026, 1, 31));
    w.requery();
    ASSERT_EQ(w.shownRowCount(), 4);
    EXPECT_EQ(w.btnFilter->text(), QStringLiteral("筛选条件(&F)"));

    // This function stands in for the dialog's modal run, which would wait for a user. It must be
    // set before filter() opens the dialog, and it works the dialog's own controls.
    w.ListGrid->Body().ExecDialog = [](controls::Tcolform& d) {
        d.cbxfilter->setCurrentIndex(d.cbxfilter->findText(QStringLiteral("摘要")));
        d.editfilter->setText(QStringLiteral("销售"));
        d.bbfilter->click();
        return 1;
    };
    w.filter();
    ASSERT_EQ(w.shownRowCount(), 2);
    EXPECT_EQ(listCell(w, 0, QStringLiteral("摘要")), QStringLiteral("销售接口"));
    EXPECT_EQ(listCell(w, 1, QStringLiteral("摘要")), QStringLiteral("销售接口二"));
    // 700034 is fourth in the whole list but gets number 2 here.
    EXPECT_EQ(listCell(w, 1, QStringLiteral("行号")), QStringLiteral("2")) << "the rows shown numbered again";
    EXPECT_EQ(w.LineGrid->item(0, 4)->text().remove(u',').toDouble(), 20.0) << "the lines of the first row shown";

    // The tables must be written before the file is read back, so a failure stops the test here.
    ASSERT_TRUE(w.writePrintTables());
    const test::DbfContent printed = test::readDbf(QStringLiteral("table_m1.dbf"));
    EXPECT_EQ(printed.names.mid(0, 4),
              (QStringList{QStringLiteral("行号"), QStringLiteral("类型"), QStringLiteral("摘要"), QStringLiteral("科目")}));
    ASSERT_EQ(printed.records.size(), 2) << "the current voucher's two lines, the blank rows after them left out";
    // Value 3 is the fourth field, 科目, in the order of the names checked above.
    EXPECT_EQ(printed.records[0].value(3), QStringLiteral("库存现金"));
    EXPECT_EQ(w.YtxFile, QStringLiteral("接口凭证引入"));

    selectRows(w, 0, 1);
    messages.answers = {forms::mrOk};
    EXPECT_EQ(w.takeSelected(), 2);
    EXPECT_EQ(messages.last(), QStringLiteral("共2张凭证引入成功。"));
    // The mark is read from the waiting vouchers themselves, because the count in the message
    // would be 2 for the wrong pair as well. The ORDER BY keeps the comparison independent of the
    // engine.
    db::SqlQuery q(*books->db, QStringLiteral("SELECT Origindcode FROM pz_qsd_lead WHERE Taken = 1 ORDER BY Origindcode"));
    q.exec();
    QList<qint64> taken;
    while (q.next())
        taken.append(q.value(0).toLongLong());
    EXPECT_EQ(taken, (QList<qint64>{700032, 700034})) << "the two 销售 vouchers, not the first two of the list";
    // The summaries of the two left, 工资接口 and 采购接口, do not contain 销售. Both are shown, so the
    // filter does not outlast the new query.
    EXPECT_EQ(w.shownRowCount(), 2) << "asked again: the two others wait";
}

// The voucher window's picker: an asset voucher chosen and taken, then
// refused from the list of the taken ones.
TEST_P(InterfaceVouchersWindowTest, ThePickerChoosesAnAssetVoucherOnce)
{
    entry(700010, 2, 200000, 200000, "A");
    client::TdmClient& dm = *books->client->dm;
    // The picker lists on construction from the kind and range given; no separate query call is
    // needed.
    vouchers::TfrmGetFinanceVoucher picker(dm, 2, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    ASSERT_EQ(picker.ListGrid->shownRowCount(), 1);
    EXPECT_EQ(picker.ListGrid->text(0, 0), QStringLiteral("固定资产"));
    EXPECT_EQ(picker.DetailGrid->rowCount(), 2);
    messages.answers = {forms::mrOk};
    // choose() only asks and remembers the row. The caller does the taking afterwards, with the id
    // and billstyle of that row.
    picker.choose();
    ASSERT_EQ(picker.chosenRow(), 0);
    EXPECT_EQ(messages.last(), QStringLiteral("您确定要将选择的业务凭证转成财务凭证吗？"));
    // A reference into the picker's list, used again at the end of the test, so picker must stay
    // alive and must not be listed anew before then.
    const vouchers::PreparedVoucherList::Row& row = picker.list().rows()[0];
    const int voucher = vouchers::takePreparedVoucher(dm, 2, row.id, row.billstyle);
    ASSERT_GT(voucher, 0) << messages.all().toStdString();
    EXPECT_EQ(vouchersOfKind(2), 1);

    // A new picker lists waiting vouchers only, so the one just taken is missing and there are no
    // lines to show.
    vouchers::TfrmGetFinanceVoucher taken(dm, 2, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    EXPECT_EQ(taken.ListGrid->shownRowCount(), 0);
    EXPECT_EQ(taken.DetailGrid->rowCount(), 0);
    // The second option lists the taken vouchers. Choosing one is refused and leaves chosenRow()
    // at -1.
    taken.cbOption->setCurrentIndex(1);
    ASSERT_EQ(taken.ListGrid->shownRowCount(), 1);
    taken.choose();
    EXPECT_EQ(taken.chosenRow(), -1);
    EXPECT_EQ(messages.last(), QStringLiteral("已经引入的凭证不能再次被引入！"));
    // The taking function refuses by itself too, with 0 instead of a voucher id, so the rule does
    // not depend on the picker.
    EXPECT_EQ(vouchers::takePreparedVoucher(dm, 2, row.id, row.billstyle), 0);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("引入凭证错误，原因："))) << messages.last().toStdString();
}

// The picker's list tools: "配置" filters, locates and hides columns of the
// list, "选中" takes the voucher of the row shown (not the row at that place
// of the whole list), and new conditions list the other kind.
TEST_P(InterfaceVouchersWindowTest, ThePickersListToolsActOnTheRowsShown)
{
    entry(700041, 2, 100000, 100000, "A", QStringLiteral("一月折旧"));
    entry(700042, 2, 250000, 250000, "A", QStringLiteral("购入车辆"));
    entry(700043, 2, 300000, 300000, "A", QStringLiteral("二月折旧"));
    entry(700044, 3, 400000, 400000, "", QStringLiteral("一月工资"));
    vouchers::TfrmGetFinanceVoucher picker(*books->client->dm, 2, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    ASSERT_EQ(picker.ListGrid->shownRowCount(), 3);
    const auto tool = [&](const QString& caption, std::function<int(controls::Tcolform&)> dialog) {
        picker.ListGrid->ExecDialog = std::move(dialog);
        for (QAction* a : picker.btnConfig->menu()->actions())
            if (a->text() == caption)
                a->trigger();
    };
    // The index counts in the whole list. value() gives an empty row for -1 or any index out of
    // range, where [] would not be allowed.
    const auto summaryOf = [&](int index) { return picker.list().rows().value(index).summary; };

    tool(QStringLiteral("定位"), [](controls::Tcolform& d) {
        d.cbxlocate->setCurrentIndex(d.cbxlocate->findText(QStringLiteral("摘要")));
        d.rgp1->SetItemIndex(0);
        d.editlocate->setText(QStringLiteral("购入"));
        d.bbFind->click();
        return 1;
    });
    EXPECT_EQ(summaryOf(picker.ListGrid->currentIndex()), QStringLiteral("购入车辆"));
    ASSERT_EQ(picker.DetailGrid->rowCount(), 2) << "the lines follow the row found";
    EXPECT_EQ(picker.DetailGrid->item(0, 4)->text().remove(u',').toDouble(), 25.0);

    tool(QStringLiteral("列配置"), [](controls::Tcolform& d) {
        // The entry is found by its text wherever it stands. item() is null for a cell never
        // filled, so that is tested before text() is called.
        for (int r = 0; r < d.Gridcol->rowCount(); ++r)
            for (int c = 0; c < d.Gridcol->columnCount(); ++c)
                if (d.Gridcol->item(r, c) && d.Gridcol->item(r, c)->text() == QStringLiteral("制单人"))
                    d.Gridcol->setCurrentCell(r, c);
        // The button is given the current cell set by the loop above, so the search has to come
        // first.
        d.btnchange->click();
        d.BitBtn1->click();
        return 1;
    });
    EXPECT_EQ(picker.ListGrid->text(0, 3), QString()) << "制单人 hidden";
    // Hiding a column does not renumber the others: the summary is still column 2.
    EXPECT_EQ(picker.ListGrid->text(0, 2), QStringLiteral("一月折旧"));

    tool(QStringLiteral("筛选"), [](controls::Tcolform& d) {
        d.cbxfilter->setCurrentIndex(d.cbxfilter->findText(QStringLiteral("摘要")));
        d.editfilter->setText(QStringLiteral("二月"));
        d.bbfilter->click();
        return 1;
    });
    ASSERT_EQ(picker.ListGrid->shownRowCount(), 1);
    EXPECT_EQ(picker.ListGrid->text(0, 2), QStringLiteral("二月折旧"));
    EXPECT_EQ(picker.ListGrid->text(0, 3), QString()) << "制单人 still hidden";
    ASSERT_EQ(picker.DetailGrid->rowCount(), 2);
    EXPECT_EQ(picker.DetailGrid->item(0, 4)->text().remove(u',').toDouble(), 30.0) << "the lines of the row the filter left";

    messages.answers = {forms::mrOk};
    // The only row shown is row 0 of the grid but the third voucher of the list. chosenRow() has
    // to be the list's index, otherwise 700041 would be taken.
    picker.choose();
    ASSERT_GE(picker.chosenRow(), 0);
    EXPECT_EQ(summaryOf(picker.chosenRow()), QStringLiteral("二月折旧")) << "the voucher of the row shown";
    EXPECT_EQ(picker.list().rows()[picker.chosenRow()].id, 700043);

    // The filter on 二月 would hide 一月工资, so the row listed below shows that new conditions drop it.
    picker.setConditions(3, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    EXPECT_EQ(picker.lblKind->text(), QStringLiteral("业务类型：工资"));
    ASSERT_EQ(picker.ListGrid->shownRowCount(), 1) << "read again: the filter gone, the payroll voucher listed";
    EXPECT_EQ(picker.ListGrid->text(0, 2), QStringLiteral("一月工资"));
    EXPECT_EQ(picker.kind(), 3);
}

// The voucher window's "引入凭证(&I)" without its picker: a new voucher takes
// the chosen prepared voucher and shows it; a loaded one refuses.
TEST_P(InterfaceVouchersWindowTest, TheVoucherWindowBringsInAPreparedVoucherOnlyWhenNew)
{
    entry(700020, 3, 800000, 800000);
    VoucherOnStore v(*books->client->dm);
    // Only a new document may take a prepared voucher, so this comes before the question.
    v.doc.newVoucher();
    ASSERT_TRUE(v.doc.mayTakePrepared()) << messages.all().toStdString();
    // Kind, id and billstyle must all be those entry() wrote; 125 is its fixed billstyle.
    ASSERT_TRUE(v.doc.takePrepared(3, 700020, 125)) << messages.all().toStdString();
    EXPECT_GT(v.doc.voucherId(), 0);
    EXPECT_EQ(vouchersOfKind(3), 1);
    // Taking gave the document a voucher id, so it no longer counts as new.
    EXPECT_FALSE(v.doc.mayTakePrepared());
    EXPECT_EQ(messages.last(), QStringLiteral("必须是新建凭证才能够引入凭证。"));
}

// The engine's label becomes the end of each test's name. GoogleTest needs these to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, InterfaceVouchersWindowTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace ledra::test
