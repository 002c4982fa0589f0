// The bill window through the dispatcher against a real server on both
// engines: the codes and menu captions of bills open it as an MDI child,
// refusals come before any window, and a picture of a new purchase bill and
// of a stored sale of the demonstration set shows the fields and columns
// their layouts name.
#include "BillFixture.h"

#include "session/AreaContext.h"
#include "session/dispatch/CaptionTable.h"
#include "client/QuietDispatchHost.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/dataset/QueryDataSet.h"
#include "modules/bills/BillStorage.h"
#include "modules/bills/TfrmBillParent.h"

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace ledra::client {
// Declared here so that SetUp can fill its registry with this one call instead of the whole
// program's entries; the voucher test at the end counts on that narrow registry.
void registerBillEntry(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

using Host = test::QuietDispatchHost;

// Searches the application's top-level widgets, so a bill counts only while it is visible and has
// no parent window. The pointers are borrowed: they dangle once closeAll has run, so the tests
// call this again after each dispatch.
QList<TfrmBillParent*> openBills()
{
    QList<TfrmBillParent*> bills;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TfrmBillParent*>(w); b && b->isVisible())
            bills.append(b);
    return bills;
}

void closeAll()
{
    // The windows are deleted at once, not with deleteLater, so the next openBills() already
    // starts from none. The loop runs over a finished list, which the deletions do not change.
    for (TfrmBillParent* b : openBills())
        delete b;
}

class BillWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this check the
        // dispatcher would be built for an engine that is not there.
        if (IsSkipped())
            return;
        client::registerBillEntry(registry);
        dispatcher = std::make_unique<client::FunctionDispatcher>(dm(), registry, host);
    }
    // Runs also when an ASSERT has left a test early, so a window still showing is not counted by
    // the next test.
    void TearDown() override { closeAll(); }

    // The captions of the visible header fields and of the main grid's columns.
    static QStringList headCaptions(TfrmBillParent& w)
    {
        QStringList out;
        // isVisibleTo asks whether the field would show if the window did, so the result does not
        // depend on the window being on screen yet. Fields without a widget are passed over. Only
        // the ends of a caption are trimmed; the spaces inside one such as 仓    库 stay.
        for (int i = 0; i < kBillTitleCount; ++i)
            if (w.headField(i) && w.headField(i)->isVisibleTo(&w))
                out.append(w.headCaption(i)->text().trimmed());
        return out;
    }
    static QStringList columnHeads(billgrid::TGeneralWGrid& grid)
    {
        QStringList out;
        // Asks the table model, not the view, so a heading is listed because the model has the
        // column, wherever the grid is scrolled.
        for (int c = 0; c < grid.TableModel().columnCount(); ++c)
            out.append(grid.TableModel().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        return out;
    }
    // Saves a screenshot for people to look at and checks roughly that the grid was painted. An
    // ASSERT failing in here returns only from this helper; the calling test goes on.
    void picture(TfrmBillParent& w, const QString& name)
    {
        w.resize(1100, 560);
        // The picture is taken only after the window is exposed, when its layout has the size set
        // above; before that the grid's rectangle could still be the old one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString folder = QStringLiteral(LEDRA_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        ASSERT_TRUE(image.save(folder + u'/' + name + QStringLiteral(".png")));
        const QRect area(w.MainGrid->mapTo(&w, QPoint(0, 0)), w.MainGrid->size());
        const QImage grid = image.copy(area);
        // Samples each third pixel both ways, about a ninth of the grid. An unpainted grid would
        // give a single colour, so at least four are asked for, which takes lines, headings or
        // text.
        QSet<QRgb> colours;
        for (int y = 0; y < grid.height(); y += 3)
            for (int x = 0; x < grid.width(); x += 3)
                colours.insert(grid.pixel(x, y));
        EXPECT_GT(colours.size(), 3);
        EXPECT_GT(grid.height(), 150);
    }

    client::EntryRegistry registry;
    Host host;
    // Declared after the registry and the host, so it is destroyed before them.
    std::unique_ptr<client::FunctionDispatcher> dispatcher;
};

} // namespace

// Driven by the caption table itself: a new caption with the routine NewBill is covered without a
// change here. Each caption is dispatched with empty parameters, so the bill type can come only
// from the caption.
TEST_P(BillWindow, EveryBillCaptionOfTheMenusOpensANewBillOfItsType)
{
    int checked = 0;
    for (const client::CaptionEntry& e : client::captionTable()) {
        if (e.routine != u"NewBill")
            continue;
        // Cleared for each caption, so the check for no messages below speaks of this caption
        // alone.
        messages.shown.clear();
        dispatcher->DispatchFunction(client::dcFunction, client::TFunParams{}, e.caption);
        const QList<TfrmBillParent*> bills = openBills();
        ASSERT_EQ(bills.size(), 1) << e.caption.toStdString() << " " << messages.all().toStdString();
        // The entry's first argument is the bill type the window must have.
        EXPECT_EQ(bills.first()->billstyle(), e.args.value(0).toInt()) << e.caption.toStdString();
        EXPECT_EQ(bills.first()->billStatus(), bsNew) << e.caption.toStdString();
        EXPECT_TRUE(messages.shown.isEmpty()) << e.caption.toStdString() << " " << messages.all().toStdString();
        // The next round expects exactly one open bill, so this one has to go first.
        closeAll();
        ++checked;
    }
    // Without a lower bound the test would pass with nothing checked if no entry named the routine
    // any more.
    EXPECT_GE(checked, 40);
}

TEST_P(BillWindow, TheCodesOpenNewAndStoredBills)
{
    client::TFunParams p;
    p.BillType = 34;
    dispatcher->DispatchFunction(client::dcNewBill, p, QString());
    ASSERT_EQ(openBills().size(), 1) << messages.all().toStdString();
    EXPECT_EQ(openBills().first()->billstyle(), 34);
    closeAll();

    const int sale = storedBill(11, 2);
    client::TFunParams stored;
    stored.BillId = sale;
    dispatcher->DispatchFunction(client::dcOpenBill, stored, QString());
    ASSERT_EQ(openBills().size(), 1) << messages.all().toStdString();
    TfrmBillParent& w = *openBills().first();
    EXPECT_EQ(w.dcode(), sale);
    EXPECT_EQ(w.billStatus(), bsPosted);
    EXPECT_EQ(w.editMode(), emViewing);
    EXPECT_TRUE(w.headEdit(hfNumber)->isReadOnly());
    closeAll();
}

TEST_P(BillWindow, AnOrderSavedThroughTheStorageCallsOpensByItsCode)
{
    const int dcode = storedSalesOrder(QStringLiteral("XSDD-T-1"), QStringLiteral("000000000100001"));
    ASSERT_GT(dcode, 0);

    client::TFunParams p;
    p.BillId = dcode;
    // Orders have their own code, separate from dcOpenBill, though both take the bill's id in
    // BillId.
    dispatcher->DispatchFunction(client::dcOpenOrderBill, p, QString());
    ASSERT_EQ(openBills().size(), 1) << messages.all().toStdString();
    TfrmBillParent& w = *openBills().first();
    EXPECT_EQ(w.billstyle(), 151);
    EXPECT_EQ(w.billStatus(), bsPosted);
    EXPECT_EQ(w.document().mainRowCount(), 1);
    EXPECT_EQ(w.document().columnValueText(false, 1, 27), u"2"_qs);
    EXPECT_EQ(w.headEdit(hfNumber)->text(), u"XSDD-T-1"_qs);
}

TEST_P(BillWindow, RefusalsComeBeforeAnyWindow)
{
    // A stored bill that is gone.
    client::TFunParams gone;
    gone.BillId = 987654;
    dispatcher->DispatchFunction(client::dcOpenBill, gone, QString());
    EXPECT_TRUE(openBills().isEmpty());
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, dm().GetServerMessage(6052));
    EXPECT_EQ(messages.shown.first().kind, forms::TMsgKind::mkError);

    // A custom bill type the operator (not the manager) has no restriction row for.
    messages.shown.clear();
    // The manager's id is kept and put back right after the dispatch, before any check: a failing
    // ASSERT would otherwise leave the other operator logged in, and the last case needs the
    // manager again.
    const QString manager = dm().login().LoginOperatorId;
    dm().login().LoginOperatorId = QStringLiteral("0000000002");
    client::TFunParams custom;
    custom.BillType = 1001;
    dispatcher->DispatchFunction(client::dcNewBill, custom, QString());
    dm().login().LoginOperatorId = manager;
    EXPECT_TRUE(openBills().isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, client::FunctionDispatcher::noRightMessage(dm()));
    EXPECT_EQ(messages.shown.first().kind, forms::TMsgKind::mkInformation);

    // The manager may; a bill type without a layout says so and closes.
    messages.shown.clear();
    // The same parameters as before with only the operator changed, so a different message shows
    // that the rights check was passed and the opening stopped later, at the missing header
    // layout.
    dispatcher->DispatchFunction(client::dcNewBill, custom, QString());
    EXPECT_TRUE(openBills().isEmpty());
    ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    EXPECT_EQ(messages.shown.first().text, u"没有找到该单据类型的表头配置数据!"_qs);
}

// Regression: the header's pickers (部门, 摘要, 经手人) had no size of their
// own and their edits were cut to a sliver of their height.
TEST_P(BillWindow, TheHeaderFieldsShowTheirWholeCaptionsAndEdits)
{
    TfrmBillParent* w = NewBill(dm(), 11);
    ASSERT_TRUE(w);
    w->resize(1100, 600);
    // Lets the pending layout events run; the widths and heights read below would otherwise be
    // those from before the resize.
    QApplication::processEvents();
    for (int field : {hfDepartment, hfSummary, hfEmployee}) {
        ASSERT_TRUE(w->headCaption(field) && w->headEdit(field)) << field;
        EXPECT_GE(w->headCaption(field)->width(), w->headCaption(field)->sizeHint().width()) << field;
        EXPECT_GE(w->headEdit(field)->height(), w->headEdit(field)->sizeHint().height()) << field;
    }
    delete w;
}

TEST_P(BillWindow, StatesAndCommandsOfTheWindow)
{
    TfrmBillParent* w = NewBill(dm(), 34);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->editMode(), emNew);
    EXPECT_TRUE(w->acCancel->isVisible()) << "its button keeps its place";
    EXPECT_FALSE(w->acCancel->isEnabled());
    // Key clicks rather than setText: a line edit emits textEdited only for the user's typing, so
    // this goes the way a real change does.
    QTest::keyClicks(w->headEdit(hfSummary), QStringLiteral("note"));
    EXPECT_EQ(w->editMode(), emChanged);
    // Regression: starting again after 取消 left the new bill read-only (status 1 was already set).
    w->acCancel->trigger();
    EXPECT_EQ(w->editMode(), emNew);
    EXPECT_TRUE(w->headEdit(hfSummary)->text().isEmpty());

    const int sale = storedBill(11, 2);
    TfrmBillParent* s = OpenBill(dm(), sale, false, true);
    ASSERT_TRUE(s);
    QTest::keyClicks(s->headEdit(hfSummary), QStringLiteral("x"));
    EXPECT_EQ(s->editMode(), emViewing); // viewing: typing changes nothing
    EXPECT_TRUE(s->MainGrid->Model().ReadOnly());
}

// 首张 / 上张 / 下张 / 末张 of the tool bar move through the posted bills of
// the window's type, from a new bill and from a stored one (the demo's
// bills are dated after its open trade period).
TEST_P(BillWindow, FirstPreviousNextAndLastMoveFromANewAndAStoredBill)
{
    for (const int billstyle : {11, 34}) {
        SCOPED_TRACE(billstyle);
        // The expected order is read straight from the table, by dcode, and not from the code that
        // moves between bills.
        QList<int> posted;
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dcode FROM sd_lead WHERE billstyle = %1 AND Draft = 2 ORDER BY dcode").arg(billstyle));
        q.exec();
        while (q.next())
            posted.append(q.value(0).toInt());
        // Three bills keep the neighbours apart from the ends. With exactly three, first, next,
        // last and previous visit positions 0, 1, 2 and 1.
        ASSERT_GE(posted.size(), 3);
        TfrmBillParent* w = NewBill(dm(), billstyle);
        ASSERT_TRUE(w);
        w->acFirst->trigger();
        EXPECT_EQ(w->dcode(), posted.first()) << "from a new bill";
        w->acNext->trigger();
        EXPECT_EQ(w->dcode(), posted.at(1));
        w->acLast->trigger();
        EXPECT_EQ(w->dcode(), posted.last());
        w->acPrev->trigger();
        EXPECT_EQ(w->dcode(), posted.at(posted.size() - 2));
        delete w;
        // The first window has held stored bills since 首张, so 末张 from a new bill needs a window of
        // its own.
        TfrmBillParent* fresh = NewBill(dm(), billstyle);
        ASSERT_TRUE(fresh);
        fresh->acLast->trigger();
        EXPECT_EQ(fresh->dcode(), posted.last()) << "末张 from a new bill";
        delete fresh;
    }
}

TEST_P(BillWindow, PicturesOfANewPurchaseAndAStoredSale)
{
    TfrmBillParent* purchase = NewBill(dm(), 34);
    ASSERT_TRUE(purchase);
    const QStringList heads = headCaptions(*purchase);
    for (const char* caption : {"录单日期", "单据编号", "供货单位", "仓    库", "经 手 人", "部    门", "摘    要"})
        EXPECT_TRUE(heads.contains(QString::fromUtf8(caption).trimmed())) << caption << " in " << heads.join(u'|').toStdString();
    // 收款日期 is absent here and present on the sale below, which shows that the fields follow the
    // bill type's layout.
    EXPECT_FALSE(heads.contains(u"收款日期"_qs));
    const QStringList columns = columnHeads(*purchase->MainGrid);
    for (const char* caption : {"商品编号", "商品全名", "规格", "单位", "数量", "单价", "金额", "折扣", "税率", "价税合计", "备注"})
        EXPECT_TRUE(columns.contains(QString::fromUtf8(caption))) << caption << " in " << columns.join(u'|').toStdString();
    EXPECT_FALSE(columns.contains(u"商品ID"_qs));
    EXPECT_TRUE(purchase->headEdit(hfNumber)->text().startsWith(u"JH-")) << purchase->headEdit(hfNumber)->text().toStdString();
    picture(*purchase, QStringLiteral("bill-new-purchase"));

    const int dcode = storedBill(11, 2);
    TfrmBillParent* sale = OpenBill(dm(), dcode, false, true);
    ASSERT_TRUE(sale);
    EXPECT_TRUE(headCaptions(*sale).contains(u"收款日期"_qs));
    EXPECT_TRUE(headCaptions(*sale).contains(u"购买单位"_qs));
    EXPECT_FALSE(sale->headEdit(hfPartner)->text().isEmpty());
    const billgrid::GeneralWGridModel& g = sale->MainGrid->Model();
    const int nameColumn = g.ColumnOfKind(2);
    ASSERT_GE(nameColumn, 0);
    // The two calls take their arguments in opposite order: ViewText wants the row and then the
    // column's position, GetCell the column's kind and then the row. Both name kind 2 in row 1.
    EXPECT_EQ(g.ViewText(1, nameColumn), g.GetCell(2, 1));
    // Two empty texts would also be equal, so the name must be there as well.
    EXPECT_FALSE(g.ViewText(1, nameColumn).isEmpty());
    picture(*sale, QStringLiteral("bill-stored-sale"));
}

TEST_P(BillWindow, TheVoucherOfAStoredBillIsAskedForThroughTheDispatchersCode2000)
{
    // The window asks for the voucher through this global hook, which here leads to the test's own
    // dispatcher. The lambda holds the fixture's pointer, so the guard below clears the hook on
    // every way out of the test.
    client::setAreaCodeDispatcher([this](int code, const client::TFunParams& p) { dispatcher->DispatchFunction(code, p, QString()); });
    const auto reset = qScopeGuard([] { client::setAreaCodeDispatcher({}); });
    const int sale = storedBill(11, 2);
    ASSERT_GT(sale, 0);
    TfrmBillParent* w = OpenBill(dm(), sale, false, false);
    ASSERT_NE(w, nullptr);
    // Whether the sale has a voucher is looked up in the data, not assumed, and decides which of
    // the two messages is expected.
    const bool made = sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_PzHb WHERE MS_zt = 1 AND Origindcode = :p1"), {sale}).toInt() > 0;
    // Messages from opening the bill must not mix with the answer, since all of them are compared
    // below.
    messages.shown.clear();
    w->acViewVoucher->trigger();
    // This build's registry has no voucher window: a voucher there is told
    // as a function of another area, none as the server's answer.
    EXPECT_EQ(messages.all(),
              made ? client::FunctionDispatcher::notBuiltMessage(QStringLiteral("凭证录入"))
                   : u"本单据没有对应的凭证，可能的原因是本单据月末生成凭证，或者系统配置为不自动生成凭证等。"_qs);
}

// Runs each test of the suite once per engine; a new TEST_P of BillWindow is included without a
// change here.
INSTANTIATE_TEST_SUITE_P(Engines, BillWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
