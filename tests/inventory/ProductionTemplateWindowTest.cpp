// The production templates offscreen against a real server holding the
// demonstration business, on both engines: an assembly template saved in
// its editor, listed, read back by the editor and by the bill's template
// picker, a template using its own product refused in the editor and by
// the server, and the template deleted from the list; the save checks as
// a table.
#include "bills/BillFixture.h"

#include "controls/dataset/QueryDataSet.h"
#include "controls/grid/GeneralGrid.h"
#include "session/ClientDataSet.h"
#include "controls/plain/TSupGrids.h"
#include "modules/inventory/TfrmProductAssemble.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Every test runs once per engine. The helpers bypass the windows and go to the tables and the
// server's procedures, so that what an editor reports can be checked against what was stored.
class ProductionTemplateWindow : public BillTest {
protected:
    // May return fewer than n codes, so the tests assert the size before indexing. child = 0
    // leaves out the goods classes, and the ascending order lets a test predict the order of
    // stored rows.
    QStringList goods(int n)
    {
        QStringList out;
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dataid FROM gtion WHERE child = 0 AND deled = 0 AND dataid LIKE '00000%' ORDER BY dataid"));
        q.exec();
        while (q.next() && out.size() < n)
            out.append(q.value(0).toString());
        return out;
    }
    // The rows the bill's template picker reads of a template (-1 when refused).
    qsizetype pickedRows(int id)
    {
        client::ClientDataSet rows(QStringLiteral("rows"));
        // Names and values pair up by position; the template's id travels as the last one, @zdy3.
        if (dm().OpenProcData(QStringLiteral("Suc_HQ_scmb_lb"),
                              {QStringLiteral("@lMode"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"), QStringLiteral("@szscID"),
                               QStringLiteral("@szBZ"), QStringLiteral("@zdy3")},
                              {1, QString(), QString(), QString(), QString(), id}, rows)
            < 0)
            return -1;
        return rows.data().rowCount();
    }
    // Sends one component row straight to the server's procedure, past the editor's own checks, so
    // that the server's refusal shows by its code. The values match the names by position, and the
    // id goes in twice, as @NdxId and @DlyId.
    int rowSave(int id, const QString& goodsId)
    {
        return dm().ExecProc(QStringLiteral("Suc_Scmb1"),
                             {QStringLiteral("@lMode"), QStringLiteral("@DbName"), QStringLiteral("@NdxId"), QStringLiteral("@scId"),
                              QStringLiteral("@wh_mc"), QStringLiteral("@dQty"), QStringLiteral("@DlyId"), QStringLiteral("@BZ"),
                              QStringLiteral("@ccID"), QStringLiteral("@cMode"), QStringLiteral("@zcID"), QStringLiteral("@szType"),
                              QStringLiteral("@btzdy01"), QStringLiteral("@btzdy02")},
                             {QStringLiteral("A"), QStringLiteral("Dly"), id, goodsId, QStringLiteral("N "), 1.0, id, QStringLiteral(" N "),
                              QString(), 1, QString(), QString(), QString(), 0.0});
    }
};

TEST_P(ProductionTemplateWindow, AnAssemblyTemplateIsSavedListedReadBackAndDeleted)
{
    const QStringList g = goods(3);
    ASSERT_EQ(g.size(), 3);
    // Id 0 opens the editor on a new template. TemplateId() stays 0 until a save succeeds, which
    // is how the refused save below is recognised.
    inventory::TfrmProductAssembleDetail editor(dm(), 1, 0, QString(), QString(), QString());
    editor.edtTempUserCode->setText(QStringLiteral("MB-01"));
    editor.edtTempName->setText(QStringLiteral("组装套装"));
    editor.SetProduct(g[0], QStringLiteral("套装"));
    editor.SetComponent(1, g[0], QStringLiteral("自身"), QStringLiteral("1"));
    messages.shown.clear();
    EXPECT_FALSE(editor.btnSaveClick());
    EXPECT_TRUE(messages.contains(u"商品不能组装或者拆分成自身。")) << messages.all().toStdString();
    EXPECT_EQ(editor.TemplateId(), 0) << "nothing sent";
    // Row 1 is written over, which takes the product out of the components; otherwise the save
    // would be refused again.
    editor.SetComponent(1, g[1], QStringLiteral("部件一"), QStringLiteral("2"));
    editor.SetComponent(2, g[2], QStringLiteral("部件二"), QStringLiteral("1"));
    ASSERT_TRUE(editor.btnSaveClick()) << messages.all().toStdString();
    const int id = editor.TemplateId();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(editor.btnSaveAs->isEnabled());

    // The server refuses a component that is the product, and a product that is a component.
    EXPECT_EQ(rowSave(id, g[0]), -2257);
    // Still the two components from the editor, so the refused row left nothing behind. The
    // product's row does not count under cMode = 1, while the picker's 3 below includes it.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM mb_dly WHERE NdxId = :p1 AND cMode = 1"), {id}).toInt(), 2);

    // The bill's template picker reads it: the components with their quantities and the product's row.
    EXPECT_EQ(pickedRows(id), 3);

    // Listed; the editor of the row reads the components back; saved again it keeps them once.
    inventory::TfrmProductAssemble list(dm());
    ASSERT_GE(list.Query(), 0) << messages.all().toStdString();
    int row = -1;
    // Data rows count from 1, so -1 can stand for not found. Column kind 173 holds the template's
    // id, which finds the row whatever the list's order.
    for (int r = 1; r <= list.GrdMain->Model().DataRowCount(); ++r)
        if (list.Cell(173, r).toInt() == id)
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(list.Cell(174, row), QStringLiteral("组装"));
    EXPECT_EQ(list.Cell(175, row), QStringLiteral("MB-01"));
    list.GrdMain->SetCurrentRow(row);
    bool opened = false;
    // Takes the place of the editor dialog: btnModifyClick hands over the current row's values.
    // The checks inside are EXPECT_ because an ASSERT_ returns without a value and cannot stand in
    // a lambda returning bool.
    list.editTemplate = [&](int kind, int templateId, const QString& number, const QString& name, const QString& remark) {
        inventory::TfrmProductAssembleDetail again(dm(), kind, templateId, number, name, remark);
        const inventory::ProductionTemplate t = again.Template();
        EXPECT_EQ(t.product, g[0]);
        // QList::value gives a default row for an index out of range, so a missing component fails
        // the comparison instead of stopping the program.
        EXPECT_EQ(t.rows.value(0).goods, g[1]);
        EXPECT_EQ(t.rows.value(0).qty, QStringLiteral("2"));
        EXPECT_EQ(t.rows.value(1).goods, g[2]);
        EXPECT_GE(again.GrdMain->RowCount(), 21) << "at least 20 data rows";
        EXPECT_TRUE(again.btnSaveClick());
        opened = true;
        return true;
    };
    list.btnModifyClick();
    EXPECT_TRUE(opened);
    // The second save replaced the rows; had it added them, the count would be 4.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM mb_dly WHERE NdxId = :p1 AND cMode = 1"), {id}).toInt(), 2);

    for (int r = 1; r <= list.GrdMain->Model().DataRowCount(); ++r)
        if (list.Cell(173, r).toInt() == id)
            list.GrdMain->SetCurrentRow(r);
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(list.btnDelClick()) << messages.all().toStdString();
    // No cMode condition here: the product's row must be gone as well as the components. The next
    // check covers the header, where finding no row gives an invalid value.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM mb_dly WHERE NdxId = :p1"), {id}).toInt(), 0);
    EXPECT_FALSE(sqlValue(QStringLiteral("SELECT 1 FROM mb_ndx WHERE ID = :p1"), {id}).isValid());
}

TEST_P(ProductionTemplateWindow, ASavedTemplateHoldsExactlyTheEditorsRows)
{
    const QStringList g = goods(4);
    ASSERT_EQ(g.size(), 4);
    // Gives each component as goods|quantity|share, both figures as stored integers scaled by
    // 100000000: quantity 1 reads 100000000 and share 0.5 reads 50000000. Sorting by goods code
    // makes the comparison independent of the order of saving.
    const auto stored = [&](int id) {
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT scid, Qty, Rate FROM mb_dly WHERE NdxId = :p1 AND cMode = 1 ORDER BY scid"));
        q.bind(QStringLiteral("p1"), id).exec();
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1|%2|%3").arg(q.text(0)).arg(q.integer(1)).arg(q.integer(2));
        return out;
    };
    // Kind 2 is the splitting template, whose components carry a share of the amount. The shares
    // must add up to 1, here 0.5 + 0.5, or the save is refused.
    inventory::TfrmProductAssembleDetail editor(dm(), 2, 0, QString(), QString(), QString());
    editor.edtTempUserCode->setText(QStringLiteral("MB-02"));
    editor.edtTempName->setText(QStringLiteral("拆分套装"));
    editor.SetProduct(g[0], QStringLiteral("套装"));
    editor.SetComponent(1, g[1], QStringLiteral("部件一"), QStringLiteral("1"), QStringLiteral("0.5"));
    editor.SetComponent(2, g[2], QStringLiteral("部件二"), QStringLiteral("1"), QStringLiteral("0.5"));
    ASSERT_TRUE(editor.btnSaveClick()) << messages.all().toStdString();
    const int id = editor.TemplateId();
    EXPECT_EQ(stored(id), (QStringList{g[1] + QStringLiteral("|100000000|50000000"), g[2] + QStringLiteral("|100000000|50000000")}));

    // One part removed, the other takes the whole amount: stored so, and the editor and the bill's picker read it so.
    editor.GrdMain->SetRow(1);
    editor.btnDelClick();
    // The deletion is expected to leave the second part in row 2. Its share goes from 0.5 to 1.0
    // because what remains must again add up to 1.
    editor.SetComponent(2, g[2], QStringLiteral("部件二"), QStringLiteral("1"), QStringLiteral("1.0"));
    ASSERT_TRUE(editor.btnSaveClick()) << messages.all().toStdString();
    EXPECT_EQ(editor.TemplateId(), id);
    EXPECT_EQ(stored(id), QStringList{g[2] + QStringLiteral("|100000000|100000000")});
    inventory::TfrmProductAssembleDetail again(dm(), 2, id, QStringLiteral("MB-02"), QStringLiteral("拆分套装"), QString());
    const inventory::ProductionTemplate t = again.Template();
    // Template() returns one entry per grid row below the header, blank ones included, hence
    // RowCount() - 1. The remaining part is now read into the first row.
    ASSERT_EQ(t.rows.size(), again.GrdMain->RowCount() - 1);
    EXPECT_EQ(t.rows.value(0).goods, g[2]);
    EXPECT_TRUE(t.rows.value(1).goods.isEmpty());
    EXPECT_EQ(pickedRows(id), 2) << "the product's row and the one part";

    // A save the server refuses part-way (a goods class as a part) leaves the stored template as it was.
    const QString goodsClass =
        sqlValue(QStringLiteral("SELECT dataid FROM gtion WHERE child > 0 AND deled = 0 ORDER BY dataid")).toString();
    ASSERT_FALSE(goodsClass.isEmpty());
    // A valid part comes first and the shares add up to 1, so the refusal is left to the class in
    // row 2. Had the first row been kept, or the old rows cleared for good, stored() would differ.
    again.SetComponent(1, g[3], QStringLiteral("部件三"), QStringLiteral("1"), QStringLiteral("0.5"));
    again.SetComponent(2, goodsClass, QStringLiteral("类"), QStringLiteral("1"), QStringLiteral("0.5"));
    EXPECT_FALSE(again.btnSaveClick());
    EXPECT_EQ(stored(id), QStringList{g[2] + QStringLiteral("|100000000|100000000")});
    EXPECT_EQ(again.TemplateId(), id);
}

// Calls the check alone, without a server or a window, so it is a plain TEST and runs once rather
// than per engine.
TEST(ProductionTemplateChecks, RefuseWhatCannotBeSaved)
{
    struct Case {
        int kind;
        QList<inventory::TemplateRow> rows;
        const char16_t* refusal;
    };
    const QString p = QStringLiteral("P");
    // Kind 1 passes without a share. For kind 2, 0.3333 + 0.3333 + 0.3334 makes 1 and passes with
    // the blank last row ignored, while 0.5 + 0.4 makes 0.9 and is refused. In the last two cases
    // the share is a valid 1, so the quantity, 0 or 1234567, causes the refusal.
    for (const Case& c : {Case{1, {{QStringLiteral("A"), QStringLiteral("2"), QString()}}, u""},
                          Case{1, {{p, QStringLiteral("1"), QString()}}, u"商品不能组装或者拆分成自身。"},
                          Case{1, {{QString(), QString(), QString()}}, u"请在表格中选择至少一种商品！"},
                          Case{2,
                               {{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("0.3333")},
                                {QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("0.3333")},
                                {QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("0.3334")},
                                {QString(), QString(), QString()}},
                               u""},
                          Case{2,
                               {{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("0.5")},
                                {QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("0.4")}},
                               u"\"金额拆分比例\"列的和必须是\"1\"。"},
                          Case{2,
                               {{QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("1")}},
                               u"\"数量\"列的数据必须是数字且值不能小于或等于\"0\"。"},
                          Case{2,
                               {{QStringLiteral("A"), QStringLiteral("1234567"), QStringLiteral("1")}},
                               u"\"金额拆分比例\"或者\"数量\"列超过了范围。"}}) {
        inventory::ProductionTemplate t;
        t.kind = c.kind;
        t.number = QStringLiteral("M1");
        t.name = QStringLiteral("模板");
        t.product = p;
        t.rows = c.rows;
        EXPECT_EQ(inventory::templateSaveRefusal(t), QString::fromUtf16(c.refusal));
    }
    // Nothing is filled in; the expected text shows that the missing number is reported first.
    inventory::ProductionTemplate none;
    EXPECT_EQ(inventory::templateSaveRefusal(none), QStringLiteral("请输入模板编号"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ProductionTemplateWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
