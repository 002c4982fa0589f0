/*
 * Restores, for a bill that is already stored, the view of what it settled. loadStoredSettlement
 * leaves at once for other types and unstored bills, refreshes the settled lines and the
 * receivable of a delivery settlement, and then fills the second grid from one server result. The
 * settled lines are read before the grid's visibility is tested, so they arrive even when the grid
 * is hidden. All results go into the document of the passed context; nothing is kept here between
 * calls.
 */
#include "modules/bills/BillSettlementList.h"

#include "modules/bills/BillSettlement.h"
#include "session/TdmClient.h"
#include "common/format/NumberFormat.h"
#include "controls/billgrid/model/GeneralWGridModel.h"

#include <cmath>

namespace ledra::bills {

bool showsStoredSettlement(int billstyle)
{
    return oneOf(billstyle, {4, 66, 98, 99, 24});
}

namespace {

// The old lines are cleared before the query, so a failed one leaves the list empty instead of
// showing another bill's lines. Amounts are kept as text rounded to four decimals.
void loadSettledDeliveryLines(client::TdmClient& dm, BillDocument& doc)
{
    SideLines& lines = doc.sideLines(false, false);
    lines.clear();
    client::ClientDataSet rows(QStringLiteral("cdsSettledLines"));
    if (!dm.OpenSQLData(QStringLiteral("LoadBill.DeliverySettledLines"), rows, {{QStringLiteral("dcode"), doc.dcode()}}))
        return;
    for (rows.first(); !rows.eof(); rows.next())
        lines.append(BillDocument::SideLine{QString(), rows.fieldByName(u"sdcode").asString(),
                                            rows.fieldByName(u"scid").asString().trimmed(), rows.fieldByName(u"dj_jlid").asString(),
                                            RoundTo4Str(rows.fieldByName(u"HS_total").asFloat())});
}

} // namespace

int loadStoredSettlement(BillEntryContext& c, QString* taxRate)
{
    BillDocument& doc = c.doc;
    const int b = doc.billstyle();
    if (!showsStoredSettlement(b) || doc.dcode() <= 0)
        return 0;
    // The settled lines are the bill's own, whether its grid shows them or
    // not: a change sends them back as the settlement's lines.
    if (b == 24) {
        loadSettledDeliveryLines(c.dm, doc);
        showCurrentReceivable(c.dm, doc);
    }
    if (!doc.formLayout().other.visible)
        return 0;
    const bool delivery = b == 24;
    client::ClientDataSet rows(QStringLiteral("cdsSettlement"));
    // A delivery settlement names itself by its negated code.
    if (c.dm.OpenProcData(QStringLiteral("Suc_HQ_GZJS"), {QStringLiteral("@zdy1"), QStringLiteral("@zdy2")},
                          {delivery ? -doc.dcode() : doc.dcode(), 0}, rows)
        < 0)
        return -1;
    // Cleared only after the server has answered: a refused call returns -1 above with the earlier
    // rows still in the grid.
    billgrid::GeneralWGridModel& g = doc.grid(true);
    g.ClearData();
    // Data starts at row 1 and the grid only grows here. Three records need at least five rows:
    // row 0, rows 1 to 3 and one to spare.
    if (g.RowCount() < rows.recordCount() + 2)
        g.SetRowCount(rows.recordCount() + 2);
    // A field the result lacks reads as empty text or 0, so without zdy2 the open amount equals
    // the total.
    auto text = [&](QStringView f) { return rows.hasField(f) ? rows.fieldByName(f).asString() : QString(); };
    auto number = [&](QStringView f) { return rows.hasField(f) ? rows.fieldByName(f).asFloat() : 0.0; };
    // Payments and payable adjustments show an open amount only for the
    // purchase side; the type name holds over rows of other types.
    QString typeName;
    int row = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        ++row;
        const double total = number(u"VchTotal"), settled = number(u"zdy2");
        g.SetDataCell(83, row, text(u"Date"));
        g.SetDataCell(91, row, text(u"ZY"));
        g.SetDataCell(99, row, text(u"Number"));
        g.SetDataCell(97, row, text(u"dcode"));
        g.SetDataCell(385, row, RoundTo4Str(total));
        g.SetDataCell(419, row, RoundTo4Str(number(u"JieTotal")));
        // The rate is taken from the first row only; with no rows the caller's string stays as it
        // was.
        if (delivery) {
            // The rate as typed (13), not the stored decimal's text (13.00000000).
            if (row == 1 && taxRate && rows.hasField(u"TAX"))
                *taxRate = RoundTo4Str(number(u"TAX"));
            g.SetDataCell(418, row, RoundTo4Str(total - settled));
        } else if (b == 66 || b == 99) {
            switch (int(number(u"billstyle"))) {
            case 6:
                typeName = QStringLiteral("进货退货");
                break;
            case 11:
                typeName = QStringLiteral("销售单");
                break;
            case 34:
                typeName = QStringLiteral("进货单");
                break;
            case 45:
                typeName = QStringLiteral("销售退货");
                break;
            default:
                break;
            }
            // A purchase counts the settled amount by size: total 100 with 30 or -30 leaves 70. A
            // purchase return adds it with its sign: 100 and -30 leave 70. Rows under the two
            // sales types get no open amount, and rows before the first known type are reckoned as
            // purchases.
            if (typeName.isEmpty() || typeName == u"进货单")
                g.SetDataCell(418, row, RoundTo4Str(total - std::abs(settled)));
            else if (typeName == u"进货退货")
                g.SetDataCell(418, row, RoundTo4Str(total + settled));
        } else {
            g.SetDataCell(418, row, RoundTo4Str(total - settled));
        }
    }
    g.RenderView();
    return row;
}

} // namespace ledra::bills
