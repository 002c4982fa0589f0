// The base-data functions of the menu open their windows through the
// dispatcher, and the product list is drawn: a picture of it is written
// under the build folder and shows the grid with its rows.
#include "basedata/BaseDataFixture.h"

#include "session/dispatch/CaptionTable.h"
#include "controls/edits/Buttons.h"
#include "client/QuietDispatchHost.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/TFrmBaseConfig.h"
#include "modules/basedata/TfrmBaseList.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtTest/QTest>

namespace ledra::client {
// Declared by hand instead of through a header, so the namespace and parameter must match the
// definition or the test will not link.
void registerBasedata(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::basedata;
using namespace ledra::iface;

namespace {

using Host = test::QuietDispatchHost;

// Collects the visible list windows. topLevelWidgets() also returns hidden windows and other
// classes, so both the cast and the visibility test are needed.
QList<TfrmBaseList*> openLists()
{
    QList<TfrmBaseList*> lists;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* list = qobject_cast<TfrmBaseList*>(w); list && list->isVisible())
            lists.append(list);
    return lists;
}

class BaseDataMenu : public test::BaseDataTest {};

} // namespace

TEST_F(BaseDataMenu, EveryBaseListCaptionOpensTheListOfItsKind)
{
    client::EntryRegistry registry;
    client::registerBasedata(registry);
    Host host;
    // Registry and host are declared before the dispatcher, so they are destroyed after it.
    client::FunctionDispatcher dispatcher(dm(), registry, host);
    int checked = 0;
    // The loop follows the caption table itself, so a new OpenBaseList entry is covered without
    // editing the loop.
    for (const client::CaptionEntry& e : client::captionTable()) {
        if (e.routine != u"OpenBaseList")
            continue;
        // Cleared each round so that a failure prints the messages of the current caption alone.
        messages.shown.clear();
        dispatcher.DispatchFunction(client::dcFunction, client::TFunParams{}, e.caption);
        const QList<TfrmBaseList*> lists = openLists();
        ASSERT_EQ(lists.size(), 1) << e.caption.toStdString() << " " << messages.all().toStdString();
        // The expected kind is the first argument of the table entry, stored as text and converted
        // here.
        EXPECT_EQ(lists.first()->kindNumber(), e.args.value(0).toInt()) << e.caption.toStdString();
        EXPECT_FALSE(lists.first()->windowTitle().trimmed().isEmpty()) << e.caption.toStdString();
        // Deleted at once rather than closed, because a window still visible in the next round
        // would make the count 2.
        delete lists.first();
        ++checked;
    }
    // Without this count the test would pass if no routine name matched. Adding or removing a base
    // list caption means changing the number.
    EXPECT_EQ(checked, 12);

    bool shown = false;
    test::whenModal<TFrmBaseConfig>([&](TFrmBaseConfig& d) {
        shown = true;
        d.btnExit->click();
    });
    dispatcher.DispatchFunction(client::dcFunction, client::TFunParams{}, u"基础资料规则设置"_qs);
    EXPECT_TRUE(shown);

    // Price tracking opens on its filter box; cancelling it closes the window again.
    bool filterAsked = false;
    test::whenModal<forms::TfrmCondBox>([&](forms::TfrmCondBox& box) {
        filterAsked = true;
        // Runs the cancel handler directly instead of clicking the button.
        box.btnCancelClick();
    });
    dispatcher.DispatchFunction(client::dcFunction, client::TFunParams{}, u"客户价格跟踪"_qs);
    EXPECT_TRUE(filterAsked);
    // Lets pending events run, so a window that closes itself through the event loop is gone
    // before the count.
    QApplication::processEvents();
    // Counts by object name because the classes of these windows are not included here. A window
    // adds 1 when its name matches and it is visible.
    auto visibleOf = [](const char* name) {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == QLatin1StringView(name) && w->isVisible() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(visibleOf("frmGetCustomPrice"), 0);
    dispatcher.DispatchFunction(client::dcFunction, client::TFunParams{}, u"商品多套编号"_qs);
    EXPECT_EQ(visibleOf("frmGetPUserCode"), 1) << messages.all().toStdString();
    // The dispatcher hands back no pointer, so the window is found again by name.
    // topLevelWidgets() returns its own list, which makes closing windows inside the loop harmless
    // to the iteration.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmGetPUserCode")
            w->close();
}

TEST_F(BaseDataMenu, TheProductListIsDrawnWithItsRows)
{
    sql(u"DELETE FROM gtion WHERE dataid IN ('0000098001', '0000098002')"_qs);
    sql(u"INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, GG, unit_mc1) VALUES "
        "('0000098001', '00000', 1, 'P98001', '图示商品甲', '500ml', '瓶'), "
        "('0000098002', '00000', 1, 'P98002', '图示商品乙', '1L', '箱')"_qs);
    auto w = std::make_unique<TfrmBaseList>(dm(), *baseListKind(sbtPType));
    // The fixed size makes the minimum grid width of 500 and height of 200 at the end meaningful.
    w->resize(1000, 520);
    w->show();
    // Waits for the window system to expose the window, so that the picture is taken of a laid-out
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();

    // The rows are in the grid as the user sees them.
    controls::GeneralGridModel& g = w->grid();
    QStringList names;
    // Goes from the caption to the column's kind and from there to its place in the view, because
    // ViewText() takes the view column. A negative result means the column is not shown.
    const int nameColumn = g.ViewColumnOfKind(g.KindOfCaption(u"商品全名"));
    ASSERT_GE(nameColumn, 0);
    // RowCount() includes the header at row 0, so the data rows run from 1 to RowCount() - 1.
    for (int r = 1; r < g.RowCount(); ++r)
        names.append(g.ViewText(r, nameColumn));
    EXPECT_TRUE(names.contains(u"图示商品甲")) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(u"图示商品乙"));

    // One fixed format without transparency makes the pixel values below directly comparable.
    const QImage picture = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder = QStringLiteral(LEDRA_BINARY_DIR "/screenshots");
    // Saving an image does not create missing folders; mkpath() also succeeds when the folder
    // already exists.
    QDir().mkpath(folder);
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/product-list.png")));
    // The grid's part of the picture is not one colour: lines, header and text are drawn.
    const QRect gridArea(w->MainGrid->mapTo(w.get(), QPoint(0, 0)), w->MainGrid->size());
    const QImage grid = picture.copy(gridArea);
    QSet<QRgb> colours;
    // Every third pixel in each direction is enough: a 900 by 300 grid gives 300 x 100 = 30000
    // samples instead of 270000.
    for (int y = 0; y < grid.height(); y += 3)
        for (int x = 0; x < grid.width(); x += 3)
            colours.insert(grid.pixel(x, y));
    EXPECT_GT(colours.size(), 3);
    EXPECT_GT(grid.width(), 500);
    EXPECT_GT(grid.height(), 200);
}
