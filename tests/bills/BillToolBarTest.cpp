// The bill window's tool bar and quantity units against a real server on
// both engines: the commands' captions and shortcuts from the button-type
// table, separators only between groups that show a button, the quantity
// total by option 110, the quantities written in both units, and a stored
// row in the second unit shown and changed in it.
#include "BillSavedWindowFixture.h"
#include "basedata/BaseDataFixture.h"

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/ToolButtons.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/bills/BillRowFill.h"
#include "modules/bills/TfrmGetPtypeProdureList.h"
#include "modules/bills/TfrmBillParent.h"
#include "session/ClientTables.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QToolBar>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::TestEngine;

namespace {

class BillToolBar : public test::BillWindowTest {
protected:
    // The tool bar as shown: the texts of the shown commands, "|" for a shown separator.
    static QStringList shownBar(TfrmBillParent& w)
    {
        QStringList out;
        for (QAction* a : w.ToolBar->actions())
            if (a->isVisible())
                out.append(a->isSeparator() ? u"|"_qs : a->text().isEmpty() ? a->objectName() : a->text());
        return out;
    }
};

// Every command of the button-type table shows the table's caption with its
// letter and answers the table's shortcut; the commands of the custom kinds
// and those the table does not name keep their own captions.
TEST_P(BillToolBar, TheCommandsTakeTheirCaptionsAndShortcutsFromTheButtonTypes)
{
    TfrmBillParent& w = open(11);
    struct Case {
        QAction* action;
        const char16_t* text;
        const char* shortcut;
    };
    const Case cases[] = {
        {w.acNew, u"新增(&N)", "Ctrl+N"},
        {w.acModify, u"修改(&M)", "Ctrl+M"},
        {w.acSave, u"保存单据(&S)", "Ctrl+S"},
        {w.acSaveAs, u"存为草稿(&D)", ""},
        {w.acRed, u"红冲(&R)", ""},
        {w.acFirst, u"首张(&F)", "Ctrl+Home"},
        {w.acPrev, u"上张(&P)", "Ctrl+PgUp"},
        {w.acLast, u"末张(&L)", "Ctrl+End"},
        {w.acClose, u"关闭(&C)", ""},
        {w.acPrint, u"打印(&P)", ""},
        {w.acHelp, u"帮助(&H)", "F1"},
        {w.acCalculator, u"计算器", "F9"},
        {w.acBlockNo, u"批号(&B)", "Ctrl+L"},
        {w.acSerialNo, u"序列号(&S)", "Ctrl+U"},
        {w.acDeleteRow, u"删除一行(&W)", "Ctrl+Del"},
        {w.acAccountDetail, u"科目详情(&A)", ""},
        // Kept: not in the table, or of a custom kind.
        {w.acLoadFromOther, u"选单", "Ctrl+O"},
        {w.acLoadBill, u"单据查找(&L)", ""},
        {w.acForceClose, u"终止执行", ""},
        {w.acRPProcess, u"收款过程", ""},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.action, nullptr);
        SCOPED_TRACE(c.action->objectName().toStdString());
        EXPECT_EQ(c.action->text(), QString::fromUtf16(c.text));
        EXPECT_EQ(c.action->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
    }

    // A command of the 功能 menu answers its shortcut while the menu is closed.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QSignalSpy goods(w.acPType, &QAction::triggered);
    QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(goods.count(), 1);
}

// A separator shows only between two groups that each show a command: none
// first or last, never two in a row, for bills of every kind of command set.
TEST_P(BillToolBar, NoSeparatorIsLeftForAGroupWithoutShownCommands)
{
    for (const int style : {34, 11, 151, 4, 16, 141, 161, 21}) {
        TfrmBillParent& w = open(style);
        const QStringList bar = shownBar(w);
        SCOPED_TRACE(bar.join(u' ').toStdString());
        ASSERT_FALSE(bar.isEmpty());
        EXPECT_NE(bar.first(), u"|");
        EXPECT_NE(bar.last(), u"|");
        for (qsizetype i = 1; i < bar.size(); ++i)
            EXPECT_FALSE(bar[i] == u"|" && bar[i - 1] == u"|") << i;
        EXPECT_TRUE(bar.contains(u"|")) << "the groups stay apart";
    }
    // A group whose every command goes leaves its separator out, one group
    // after the other; shown again, the separator comes back.
    TfrmBillParent& w = open(34);
    const QStringList before = shownBar(w);
    const QList<QAction*> all = w.ToolBar->actions();
    QList<QList<QAction*>> groups(1);
    for (QAction* a : all) {
        if (a->isSeparator())
            groups.append(QList<QAction*>());
        else
            groups.last().append(a);
    }
    ASSERT_GE(groups.size(), 3);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g);
        QList<bool> shown;
        for (QAction* a : groups[g]) {
            shown.append(a->isVisible());
            a->setVisible(false);
        }
        forms::hideEmptyGroupSeparators(w.ToolBar);
        const QStringList without = shownBar(w);
        EXPECT_EQ(without.count(u"|"_qs), before.count(u"|"_qs) - 1) << without.join(u' ').toStdString();
        EXPECT_FALSE(without.isEmpty() || without.first() == u"|" || without.last() == u"|") << without.join(u' ').toStdString();
        for (qsizetype i = 0; i < groups[g].size(); ++i)
            groups[g][i]->setVisible(shown[i]);
        forms::hideEmptyGroupSeparators(w.ToolBar);
        EXPECT_EQ(shownBar(w), before);
    }
}

// 合计数量 shows where option 110 totals quantities.
TEST_P(BillToolBar, TheQuantityTotalShowsWithOption110)
{
    const bool option110 = dm().SysOption(110);
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(110, option110); });
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        dm().tables().setSysOption(110, on);
        TfrmBillParent& w = open(34);
        ASSERT_TRUE(w.headField(hfSumQty));
        EXPECT_EQ(w.headField(hfSumQty)->isVisibleTo(&w), on);
        EXPECT_TRUE(w.headField(hfTotal)->isVisibleTo(&w));
    }
}

// The notes of the rows hold each row's quantity in both units: written
// again for every row when a quantity is typed (25 pieces at 12 a box are
// 2 boxes and a piece; 3 of goods whose units are alike keep their unit),
// and, with two units (option 33) and the layout's column of both units
// (130) shown, when a stored bill is shown.
class BillUnitTexts : public test::BillSavedWindowTest {};

TEST_P(BillUnitTexts, TheRowsNotesHoldTheirQuantitiesInBothUnits)
{
    const QString alike = sqlValue(u"SELECT MIN(dataid) FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid > :p1"_qs, {goods}).toString();
    ASSERT_FALSE(alike.isEmpty());
    giveUnits(goods, u"个"_qs, u"箱"_qs, 12);
    giveUnits(alike, u"件"_qs, QString(), 1);
    const bool option33 = dm().SysOption(33);
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(33, option33); });

    TfrmBillParent* w = newBill(34);
    auto& grid = w->document().mainGrid();
    for (const auto& [row, id] : {std::pair{1, goods}, {2, alike}}) {
        grid.SelectBasicRecord(sqlValue(u"SELECT ACode FROM gtion WHERE dataid = :p1"_qs, {id}).toString(), 1, row);
        ASSERT_EQ(grid.GetDataCell(13, row), id) << messages.all().toStdString();
    }
    // Typed where the user types them: each row's own quantity cell.
    for (const auto& [row, qty] : {std::pair{1, u"25"_qs}, {2, u"3"_qs}}) {
        grid.SetCurrentCell(grid.ColumnOfKind(311), row);
        grid.CellEdited(311, row, qty);
    }
    EXPECT_EQ(grid.GetDataCell(80, 1), u"2箱1个"_qs);
    EXPECT_EQ(grid.GetDataCell(80, 2), u"3件"_qs);

    const int bought = postedBill(34, {{alike, 5}});
    ASSERT_GT(bought, 0) << messages.all().toStdString();
    changeLayout(u"INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc) VALUES (34, 0, 130, '辅助数量', 20, '')"_qs,
                 u"DELETE FROM J_Dj_col WHERE billstyle = 34 AND SJ_dq = 0 AND columnno = 130"_qs);
    for (const bool twoUnits : {true, false}) {
        SCOPED_TRACE(twoUnits);
        dm().tables().setSysOption(33, twoUnits);
        TfrmBillParent* shown = track(OpenBill(dm(), bought, false, false));
        ASSERT_TRUE(shown) << messages.all().toStdString();
        ASSERT_EQ(shown->document().mainGrid().GetDataCell(13, 1), alike);
        EXPECT_EQ(shown->document().mainGrid().GetDataCell(80, 1), twoUnits ? u"5件"_qs : QString());
    }
}

// 调用模板 with two units (option 33) and the layout's column of both units
// (130) shown writes the quantities of both grids in both units: assembling
// 6 of a product of 2 pieces of a part sold in boxes of 12 takes 12 pieces,
// one box.
TEST_P(BillUnitTexts, ATemplateWritesTheQuantitiesOfBothGridsInBothUnits)
{
    const QString part = sqlValue(u"SELECT MIN(dataid) FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid > :p1"_qs, {goods}).toString();
    ASSERT_FALSE(part.isEmpty());
    giveUnits(part, u"个"_qs, u"箱"_qs, 12);
    giveUnits(goods, u"台"_qs, QString(), 1);
    sql(QStringLiteral("INSERT INTO mb_ndx (TypeACode, wh_mc, BZ, scid, TypeKind) VALUES ('TPL-UNITS', '模板单位', '', '%1', 1)")
            .arg(goods));
    undo.prepend(u"DELETE FROM mb_ndx WHERE TypeACode = 'TPL-UNITS'"_qs);
    const qint64 id = sqlValue(u"SELECT ID FROM mb_ndx WHERE TypeACode = 'TPL-UNITS'"_qs).toLongLong();
    undo.prepend(QStringLiteral("DELETE FROM mb_dly WHERE NdxId = %1").arg(id));
    sql(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, Rate, cMode) VALUES (%1, '%2', 0, 0, 0), (%1, '%3', 200000000, 0, 1)")
            .arg(id)
            .arg(goods, part));
    changeLayout(u"INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc) VALUES (16, 0, 130, '辅助数量', 20, '')"_qs,
                 u"DELETE FROM J_Dj_col WHERE billstyle = 16 AND SJ_dq = 0 AND columnno = 130"_qs);
    const bool option33 = dm().SysOption(33);
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(33, option33); });
    dm().tables().setSysOption(33, true);

    TfrmBillParent* w = newBill(16);
    test::whenModal<forms::TfrmCondBox>([](forms::TfrmCondBox& box) { box.btnOKClick(); });
    test::whenModal<TfrmGetPtypeProdureList>([&](TfrmGetPtypeProdureList& p) {
        for (int r = 1; r <= p.rowCount(); ++r)
            if (p.cell(u"单内编"_qs, r).toLongLong() == id)
                p.MainGrid->SetCurrentRow(r);
        p.edtNewQty->setText(u"6"_qs);
        p.btnSelected->click();
    });
    ASSERT_TRUE(w->LoadProductionTemplate()) << messages.all().toStdString();
    BillDocument& doc = w->document();
    ASSERT_EQ(doc.mainGrid().GetDataCell(13, 1), part);
    EXPECT_EQ(doc.mainGrid().GetDataCell(80, 1), u"1箱"_qs);
    ASSERT_EQ(doc.otherGrid().GetDataCell(13, 1), goods);
    EXPECT_EQ(doc.otherGrid().GetDataCell(80, 1), u"6台"_qs);
}

// With two units (option 33) a posted purchase whose row was entered in the
// second unit shows it in that unit (2 boxes) and, changed, is stored with
// the quantity counted back in the first unit (24 pieces), not with the
// number of boxes.
TEST_P(BillUnitTexts, AChangedRowInTheSecondUnitKeepsItsQuantityInTheFirst)
{
    giveUnits(goods, u"个"_qs, u"箱"_qs, 12);
    const bool option33 = dm().SysOption(33);
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(33, option33); });
    dm().tables().setSysOption(33, true);
    const int bought = postedBill(34, {{goods, 24, 2}});
    ASSERT_GT(bought, 0) << messages.all().toStdString();
    TfrmBillParent* w = track(OpenBill(dm(), bought, false, false));
    ASSERT_TRUE(w) << messages.all().toStdString();
    auto& grid = w->document().mainGrid();
    ASSERT_EQ(grid.GetDataCell(13, 1), goods);
    EXPECT_EQ(grid.GetDataCell(6, 1), u"箱"_qs);
    EXPECT_DOUBLE_EQ(grid.GetDataCell(311, 1).toDouble(), 2);
    ASSERT_TRUE(w->BeginModify()) << messages.all().toStdString();
    grid.SetCurrentCell(grid.ColumnOfKind(40), 1);
    grid.CellEdited(40, 1, u"changed"_qs);
    w->document().state().noteChange();
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    const int changed = w->dcode();
    EXPECT_DOUBLE_EQ(sqlValue(u"SELECT qty FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {changed, goods}).toDouble() / 1e8, 24);
    EXPECT_EQ(sqlValue(u"SELECT unit FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {changed, goods}).toInt(), 2);
}

// A stored bill with a row entered in the second unit (24 pieces, 2 boxes of
// 12) and one in the first (30 pieces), shown with and without two units
// (option 33) and with the unit column (14) shown and hidden: the notes
// count both rows with the goods' ratio (with option 33, where the layout
// shows column 130), and a change stores every row's quantity and unit as
// they were, so the bill loaded again shows the same quantities.
TEST_P(BillUnitTexts, AChangedBillKeepsTheQuantitiesAndUnitsOfRowsInBothUnits)
{
    giveUnits(goods, u"个"_qs, u"箱"_qs, 12);
    const bool option33 = dm().SysOption(33);
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(33, option33); });
    changeLayout(u"INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc) VALUES (34, 0, 130, '辅助数量', 20, '')"_qs,
                 u"DELETE FROM J_Dj_col WHERE billstyle = 34 AND SJ_dq = 0 AND columnno = 130"_qs);
    struct Case {
        bool twoUnits, unitColumn;
        double shownBoxes; // the first row's quantity as shown
        QString notes;     // both rows' notes, '|' between
    };
    const Case cases[] = {
        {true, false, 2, u"2箱|2箱6个"_qs},
        {true, true, 24, u"2箱|2箱6个"_qs},
        {false, false, 24, u"|"_qs},
        {false, true, 24, u"|"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("option 33 %1, column 14 %2").arg(c.twoUnits).arg(c.unitColumn).toStdString());
        dm().tables().setSysOption(33, c.twoUnits);
        if (c.unitColumn)
            changeLayout(u"INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc) "
                         u"VALUES (34, 0, 14, '辅助单位', 19, '')"_qs,
                         u"DELETE FROM J_Dj_col WHERE billstyle = 34 AND SJ_dq = 0 AND columnno = 14"_qs);
        else
            sql(u"DELETE FROM J_Dj_col WHERE billstyle = 34 AND SJ_dq = 0 AND columnno = 14"_qs);
        int dcode = postedBill(34, {{goods, 24, 2}, {goods, 30, 1}});
        ASSERT_GT(dcode, 0) << messages.all().toStdString();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "stored" : "changed");
            TfrmBillParent* w = track(OpenBill(dm(), dcode, false, false));
            ASSERT_TRUE(w) << messages.all().toStdString();
            ASSERT_EQ(w->document().layout().Columns[14].Visible, c.unitColumn && c.twoUnits) << "shown with two units only";
            auto& grid = w->document().mainGrid();
            ASSERT_EQ(grid.GetDataCell(13, 2), goods);
            EXPECT_DOUBLE_EQ(grid.GetDataCell(311, 1).toDouble(), c.shownBoxes);
            EXPECT_DOUBLE_EQ(grid.GetDataCell(311, 2).toDouble(), 30);
            EXPECT_EQ(grid.GetDataCell(80, 1) + u'|' + grid.GetDataCell(80, 2), c.notes);
            if (round == 1)
                break;
            ASSERT_TRUE(w->BeginModify()) << messages.all().toStdString();
            grid.SetCurrentCell(grid.ColumnOfKind(40), 1);
            grid.CellEdited(40, 1, u"changed"_qs);
            w->document().state().noteChange();
            ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
            dcode = w->dcode();
            db::SqlQuery q(*demo->db, u"SELECT qty, unit FROM dly WHERE dcode = :p1 AND scid = :p2 ORDER BY dj_jlid"_qs);
            q.bind(u"p1"_qs, dcode);
            q.bind(u"p2"_qs, goods);
            q.exec();
            QStringList stored;
            while (q.next())
                stored << QStringLiteral("%1/%2").arg(q.value(0).toDouble() / 1e8).arg(q.value(1).toInt());
            EXPECT_EQ(stored.join(u' '), u"24/2 30/1"_qs);
        }
    }
}

// A quantity in base and auxiliary units.
TEST(BillAuxQuantity, AQuantityIsWrittenInBothUnits)
{
    const struct {
        double rate, qty;
        const char16_t* text;
    } cases[] = {
        {12, 25, u"2箱1个"}, {12, -25, u"-2箱1个"}, {12, 24, u"2箱"},      {12, 5, u"5个"},     {12, 0.000001, u""},
        {1, 3, u"3个"},      {0, 3, u"3个"},        {0.5, 2.5, u"2个1箱"}, {12, 2.5, u"2.5个"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AuxQuantityText(u"个"_qs, u"箱"_qs, c.rate, c.qty), QString::fromUtf16(c.text)) << c.rate << " " << c.qty;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillUnitTexts, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, BillToolBar, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
