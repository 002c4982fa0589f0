// Regression: about a dozen windows showed two "打印" buttons, their own
// and the one with the print menu. Each shows one, with its menu, offscreen
// on both engines.
#include "statistics/StatisticsFixture.h"

#include "modules/inventory/TfrmCheckGoodsQtyNdx.h"
#include "modules/inventory/TfrmJobNumberSerialAdjust.h"
#include "modules/statistics/TfrmCashierReports.h"
#include "modules/statistics/TfrmGetWJGL.h"
#include "modules/statistics/TfrmOneGoodsAssay.h"
#include "modules/statistics/TfrmPSaleCosrQuery.h"
#include "modules/statistics/TfrmPSaleDayReportQuery.h"
#include "modules/statistics/TfrmPurchasePriceAnalyse.h"
#include "modules/statistics/TfrmPurchaseStat.h"
#include "modules/statistics/TfrmSaleAnalyse.h"
#include "modules/statistics/TfrmSaleBackTotalQuery.h"
#include "modules/statistics/TfrmSalesTendencyAnalysis.h"

#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Adds nothing to the base fixture; the separate type gives these tests their own suite name and
// their own list of engines.
class PrintButtonWindow : public test::StatisticsTest {};

TEST_P(PrintButtonWindow, EachWindowShowsOnePrintButtonWithItsMenu)
{
    using Make = std::function<std::unique_ptr<QWidget>(client::TdmClient&)>;
    // The table holds factories and not windows, because a window needs the client that exists
    // only once the fixture is set up. Each lambda also hides the extra constructor arguments,
    // such as u'P' or the empty strings, behind one signature.
    const std::pair<const char*, Make> windows[] = {
        {"TfrmSaleZeroStat", [](client::TdmClient& dm) { return std::make_unique<statistics::TfrmSaleZeroStat>(dm); }},
        {"TfrmPSaleCosrQuery", [](client::TdmClient& dm) { return std::make_unique<statistics::TfrmPSaleCosrQuery>(dm); }},
        {"TfrmPurchaseStat", [](client::TdmClient& dm) { return std::make_unique<statistics::TfrmPurchaseStat>(dm); }},
        {"TfrmSaleBackTotalQuery", [](client::TdmClient& dm) { return std::make_unique<statistics::TfrmSaleBackTotalQuery>(dm, u'C'); }},
        {"TfrmSalesTendencyAnalysis",
         [](client::TdmClient& dm) { return std::make_unique<statistics::TfrmSalesTendencyAnalysis>(dm, u'P'); }},
        {"TfrmPurchasePriceAnalyse", [](client::TdmClient& dm) { return std::make_unique<statistics::TfrmPurchasePriceAnalyse>(dm); }},
        {"TfrmOneGoodsAssay", [](client::TdmClient& dm) { return std::make_unique<statistics::TfrmOneGoodsAssay>(dm); }},
        {"TfrmSaleAnalyse", [](client::TdmClient& dm) { return std::make_unique<statistics::TfrmSaleAnalyse>(dm, u'P'); }},
        {"TfrmGetWJGL", [](client::TdmClient& dm) { return std::make_unique<statistics::TfrmGetWJGL>(dm); }},
        {"TfrmPSaleDayReportQuery", [](client::TdmClient& dm) { return std::make_unique<statistics::TfrmPSaleDayReportQuery>(dm); }},
        {"TfrmCheckGoodsQtyNdx", [](client::TdmClient& dm) { return std::make_unique<inventory::TfrmCheckGoodsQtyNdx>(dm); }},
        {"TfrmJobNumberSerialAdjust",
         [](client::TdmClient& dm) { return std::make_unique<inventory::TfrmJobNumberSerialAdjust>(dm, QString(), QString()); }},
    };
    for (const auto& [name, make] : windows) {
        // The window is neither shown nor queried, so its print button and menu must exist once
        // the constructor returns. The unique_ptr destroys it before the next one is built.
        const std::unique_ptr<QWidget> w = make(dm());
        QList<QToolButton*> prints;
        // findChildren searches all levels below the window and also returns hidden buttons, so a
        // second button counts even when it is not visible. The text must match exactly.
        for (QToolButton* b : w->findChildren<QToolButton*>())
            if (b->text() == u"打印")
                prints.append(b);
        // This has to be an ASSERT because prints[0] is read next and would be out of range on an
        // empty list. It also ends the test at the first window that fails, leaving the later ones
        // unchecked; the name tells which one it was.
        ASSERT_EQ(prints.size(), 1) << name;
        // menu() is null for a plain button, so this tells the button with the print menu from a
        // window's own one.
        EXPECT_NE(prints[0]->menu(), nullptr) << name << ": the print menu";
    }
}

// The twelve windows are built once on each engine, and engineName labels the two runs.
INSTANTIATE_TEST_SUITE_P(Engines, PrintButtonWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
