// The windows of the README's tour drawn offscreen on the demonstration
// business: a posted sale and the stock balance each draw their rows and
// captions, not a blank grid. With LEDRA_SCREENSHOTS naming a folder, each
// picture is kept there as PNG (scripts/screenshots fills docs/images so).
#include "bills/BillFixture.h"

#include "modules/bills/TfrmBillParent.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmGoodsStocks.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

class TourScreenshots : public BillTest {
protected:
    // The window drawn at the size of a small screen's work area: the number
    // of colours it uses (a blank or unpainted window uses one or two).
    int drawnColours(QWidget& window, const QString& name)
    {
        window.resize(1100, 640);
        window.show();
        QApplication::processEvents();
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString folder = qEnvironmentVariable("LEDRA_SCREENSHOTS");
        if (!folder.isEmpty() && GetParam() == TestEngine::Sqlite) {
            QDir().mkpath(folder);
            EXPECT_TRUE(image.save(folder + u'/' + name + QStringLiteral(".png"))) << folder.toStdString();
        }
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        return int(colours.size());
    }
};

} // namespace

TEST_P(TourScreenshots, APostedSaleAndTheStockBalanceAreDrawnWithTheirRows)
{
    const int sale = storedBill(11, 2);
    ASSERT_GT(sale, 0) << "the demonstration business holds a posted sale";
    std::unique_ptr<bills::TfrmBillParent> bill(bills::OpenBill(dm(), sale, false, false));
    ASSERT_NE(bill, nullptr) << messages.all().toStdString();
    EXPECT_GT(bill->document().mainRowCount(), 0);
    EXPECT_GT(drawnColours(*bill, QStringLiteral("sale")), 8);
    bill.reset();

    inventory::TfrmGoodsStocks stock(dm());
    ASSERT_GE(stock.Query(), 0) << messages.all().toStdString();
    stock.EndSetup();
    EXPECT_GT(stock.GrdMain->Model().DataRowCount(), 0);
    EXPECT_GT(drawnColours(stock, QStringLiteral("stock-balance")), 8);
}

INSTANTIATE_TEST_SUITE_P(Engines, TourScreenshots, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
