// The default split of every data center offscreen against a real server,
// on both engines: the upper part 20 pixels higher than half the window
// below its head bar, the lower part the rest; the two panels half the lower
// part's width less 5 and the rest; set again on a resize after the user
// dragged the split.
#include "statistics/StatisticsFixture.h"

#include "modules/statistics/TfrmClientDataC.h"
#include "modules/statistics/TfrmClientDataCdetail.h"
#include "modules/statistics/TfrmPtypeCenter.h"
#include "modules/statistics/TfrmPtypeCenterDetail.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QSplitter>

#include <cmath>
#include <functional>
#include <memory>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

class DataCenterSplitWindow : public test::StatisticsTest {};

TEST_P(DataCenterSplitWindow, EveryCenterSplitsItsWindowByDefaultOnEveryResize)
{
    const std::pair<const char*, std::function<QWidget*()>> centers[] = {
        {"customers", [&] { return new statistics::TfrmClientDataC(dm(), true); }},
        {"suppliers", [&] { return new statistics::TfrmClientDataC(dm(), false); }},
        {"customer detail", [&] { return new statistics::TfrmClientDataCdetail(dm(), QStringLiteral(" "), true); }},
        {"supplier detail", [&] { return new statistics::TfrmClientDataCdetail(dm(), QStringLiteral(" "), false); }},
        {"goods", [&] { return new statistics::TfrmPtypeCenter(dm()); }},
        {"goods detail", [&] { return new statistics::TfrmPtypeCenterDetail(dm(), QString()); }},
    };
    for (const auto& [name, make] : centers) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> w(make());
        auto* vertical = w->findChild<QSplitter*>(QStringLiteral("Splitter1"));
        auto* bottom = w->findChild<QSplitter*>(QStringLiteral("Splitter2"));
        ASSERT_TRUE(vertical && bottom);
        w->show();
        // Wide enough for both panels' head bars side by side (a narrower
        // window keeps each panel at its smallest width).
        for (const QSize size : {QSize(1600, 550), QSize(1701, 641)}) {
            // A split the user dragged goes with the next resize.
            vertical->setSizes({10, 1000});
            bottom->setSizes({10, 1000});
            w->resize(size);
            QApplication::processEvents();
            const int headHeight = 41; // the head bar's fixed height
            const int top = int(std::nearbyint((w->height() - headHeight) / 2.0)) + 20;
            EXPECT_EQ(vertical->sizes().value(0), top) << size.height();
            EXPECT_EQ(vertical->sizes().value(1), vertical->height() - vertical->handleWidth() - top);
            const int left = int(std::nearbyint(bottom->width() / 2.0)) - 5;
            EXPECT_EQ(bottom->sizes().value(0), left) << size.width();
            EXPECT_EQ(bottom->sizes().value(1), bottom->width() - bottom->handleWidth() - left);
        }
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, DataCenterSplitWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
