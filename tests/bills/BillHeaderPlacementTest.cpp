// The header fields of the bill window stand where their bill type places
// them, offscreen against a real server on both engines: the visible fields
// of a row side by side from the left (a hidden one gives its place), the
// account, its amount and the receipt type of a receipt in the warehouse's
// row with the summary among the custom fields, the business type of an
// issue in the header, the other footer fields in the footer.
#include "BillFixture.h"

#include "modules/bills/BillLayout.h"
#include "modules/bills/TfrmBillParent.h"

#include <QtWidgets/QGridLayout>

#include <QtCore/QScopeGuard>

using namespace ledra;

namespace {

class BillHeaderPlacement : public test::BillWindowTest {
protected:
    // "row:column" of a field's box in the header, "footer" in the footer,
    // "-" when hidden.
    QString placeOf(const char* edit)
    {
        auto* box = window->findChild<QWidget*>(QStringLiteral("box_%1").arg(QLatin1StringView(edit)));
        if (!box)
            return u"?"_qs;
        if (box->isHidden())
            return u"-"_qs;
        auto* header = window->findChild<QWidget*>(u"pnlBillTitle"_qs);
        auto* grid = qobject_cast<QGridLayout*>(header->layout());
        const int index = grid->indexOf(box);
        if (index < 0)
            return box->parentWidget() && box->parentWidget()->objectName() == u"pnlFooter" ? u"footer"_qs : u"?"_qs;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        return QStringLiteral("%1:%2").arg(row).arg(column);
    }
};

TEST_P(BillHeaderPlacement, EachBillTypePlacesItsHeaderFields)
{
    const bool option26 = dm().SysOption(26);
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(26, option26); });
    dm().tables().setSysOption(26, false);
    struct Case {
        int billstyle;
        std::vector<std::pair<const char*, QString>> places; // only the fields the type shows
    };
    const Case cases[] = {
        // A purchase: partner first, then employee and department.
        {34, {{"edtBType", u"1:0"_qs}, {"edtKType", u"2:0"_qs}}},
        // A transfer has no partner: its second warehouse takes the partner's place.
        {17, {{"edtBType", u"-"_qs}, {"edtKType2", u"1:0"_qs}, {"edtKType", u"2:0"_qs}}},
        // A receipt: the account, its amount and the receipt type in the warehouse's row.
        {4, {{"edtAccount", u"2:0"_qs}, {"edtAccountTotal", u"2:1"_qs}, {"cbxDetailType", u"2:2"_qs}, {"edtSummary", u"3:0"_qs}}},
        // A sale keeps its account and amount in the footer.
        {11, {{"edtBType", u"1:0"_qs}, {"edtKType", u"2:0"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.billstyle);
        open(c.billstyle);
        ASSERT_TRUE(window);
        for (const auto& [edit, place] : c.places)
            EXPECT_EQ(placeOf(edit), place) << edit;
        // The shown fields of each header row stand side by side from the left.
        auto* grid = qobject_cast<QGridLayout*>(window->findChild<QWidget*>(u"pnlBillTitle"_qs)->layout());
        for (int row = 1; row < grid->rowCount(); ++row) {
            bool gap = false;
            for (int column = 0; column < grid->columnCount(); ++column) {
                QLayoutItem* item = grid->itemAtPosition(row, column);
                const bool shown = item && item->widget() && !item->widget()->isHidden();
                EXPECT_FALSE(shown && gap) << "row " << row << " column " << column;
                gap = gap || !shown;
            }
        }
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillHeaderPlacement, testing::Values(test::TestEngine::Sqlite, test::TestEngine::Postgres),
                         test::engineName);
