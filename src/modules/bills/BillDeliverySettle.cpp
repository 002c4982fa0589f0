/*
 * Settles delivery bills line by line or as a whole from the grid of a bill of type 24.
 * settleDeliveryRow handles one grid row, through the picker handed to it or, for a price
 * adjustment, directly; allocateDeliveries spreads a given amount over all rows without asking.
 * SelectSettleDetails shows the lines of one delivery in a dialog and turns the ticks into side
 * lines. Both routes share the document's side lines, whose slots 1 to 4 hold delivery, goods,
 * line ID and amount, and keep the row's settled total in cell 419, so the two must change
 * together.
 */
#include "modules/bills/BillDeliverySettle.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/misc/BasicTypes.h"
#include "common/routines/NumberParsers.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/grid/GeneralGrid.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace ledra::bills {
namespace {

// Column kinds of the dialog's grid. The functions working on the bill's own grid use bare numbers
// instead: 97 the delivery's number, 98 its type, 418 the open amount, 419 the amount settled by
// this bill.
constexpr int kTicked = 158, kSettledElsewhere = 159, kGoods = 13, kLineId = 331, kAmount = 385;

// Only a T in either case counts, with blanks around it ignored; an empty cell is unticked.
bool isTicked(const QString& cell)
{
    return cell.trimmed().compare(u"T", Qt::CaseInsensitive) == 0;
}

} // namespace

TfrmVchSendJie::TfrmVchSendJie(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmVchSendJie"));
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(4, 4, 4, 4);
    maingrid = new controls::TGeneralGrid(pnlEntry);
    maingrid->setObjectName(QStringLiteral("maingrid"));
    layout->addWidget(maingrid, 1);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    GBitbtn1 = new QPushButton(QStringLiteral("确定"), pnlBottom);
    GBitbtn1->setObjectName(QStringLiteral("GBitbtn1"));
    GBitbtn2 = new QPushButton(QStringLiteral("取消"), pnlBottom);
    GBitbtn2->setObjectName(QStringLiteral("GBitbtn2"));
    bottom->addWidget(GBitbtn1);
    bottom->addWidget(GBitbtn2);
    connect(GBitbtn1, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(GBitbtn2, &QAbstractButton::clicked, this, &QDialog::reject);
    maingrid->FieldListAll() = {QStringLiteral("行号"),           QStringLiteral("商品编号"), QStringLiteral("商品全名"),
                                QStringLiteral("数量"),           QStringLiteral("金额"),     QStringLiteral("是否;本次结算"),
                                QStringLiteral("是否1;已经结算"), QStringLiteral("数量1;NO"), QStringLiteral("商品ID;NO")};
    // The tick column has no source field in this list: ticks come from loadLines, for an earlier
    // choice, and from toggle.
    maingrid->Model().FieldListNameVs() = {QStringLiteral("商品编号;acode"), QStringLiteral("商品全名;wh_mc"),
                                           QStringLiteral("数量;qty"),       QStringLiteral("金额;total"),
                                           QStringLiteral("是否1;used"),     QStringLiteral("商品ID;dataid"),
                                           QStringLiteral("数量1;dj_jlid")};
    // Only the double click ticks: the grid's own toggle stays off.
    maingrid->Model().OnChangeYesNoFieldEvent = [](int, bool& allow) { allow = false; };
    maingrid->Model().DblClickColEvent = [this](int kind, int row) {
        if (kind == kTicked)
            toggle(row);
    };
    SetTitle(QStringLiteral("发货结算明细"));
    resize(560, 340);
}

// Counts from row 1 up to the first row without goods, so a filled row below a gap would be left
// out of ticking and of the result.
int TfrmVchSendJie::lineCount() const
{
    const auto& g = maingrid->Model();
    int rows = 0;
    for (int r = 1; r < g.RowCount() && !g.GetCell(kGoods, r).trimmed().isEmpty(); ++r)
        ++rows;
    return rows;
}

void TfrmVchSendJie::toggle(int row)
{
    auto& g = maingrid->Model();
    if (row < 1 || row > lineCount())
        return;
    const bool ticked = isTicked(g.GetCell(kTicked, row));
    // A line another settlement settled is never ticked; one ticked by the
    // earlier choice (of a draft kept before that settlement) may be
    // unticked, or the draft could never be posted.
    if (!ticked && isTicked(g.GetCell(kSettledElsewhere, row)))
        return;
    g.SetCell(kTicked, row, ticked ? QStringLiteral("F") : QStringLiteral("T"));
}

// Conditions must be filled before this call, since the delivery and the mode are read from it.
// Mode ALL offers lines for choosing and restores earlier ticks; in another mode the rows are just
// shown, with btCustom01 taking the value of btCustom09.
void TfrmVchSendJie::loadLines(const SideLines& lines)
{
    const qint64 delivery = Conditions.value(btVchCode).toLongLong();
    const bool choosing = Conditions.text(btCMode) == u"ALL";
    Conditions.set(btCustom01, choosing ? QVariant(0) : Conditions.value(btCustom09));
    client::ClientDataSet rows(QStringLiteral("cdsSendDetail"));
    services().dataModule().OpenProcData(QStringLiteral("Suc_HQ_djSendDetail"),
                                         {QStringLiteral("@dcode"), QStringLiteral("@cMode"), QStringLiteral("@zdy1"),
                                          QStringLiteral("@zdy9")},
                                         {delivery, Conditions.text(btCMode), Conditions.value(btCustom01).toLongLong(),
                                          Conditions.value(btCustom09).toLongLong()},
                                         rows);
    auto& g = maingrid->Model();
    g.LoadFromDataSet(rows.data());
    g.ApplyFieldList();
    if (!choosing)
        return;
    // The lines chosen last time for this delivery bill come back ticked.
    for (const BillDocument::SideLine& line : lines) {
        if (StrToIntSafe(line[1]) != delivery)
            continue;
        // Goods and line ID must both match, as the same goods may stand on several lines of one
        // delivery.
        for (int r = 1; r <= lineCount(); ++r)
            if (g.GetCell(kGoods, r).trimmed() == line[2].trimmed() && g.GetCell(kLineId, r).trimmed() == line[3].trimmed())
                g.SetCell(kTicked, r, QStringLiteral("T"));
    }
}

// `lines` and `amount` change only after the dialog is accepted. Accepting with no ticks removes
// the delivery's earlier lines and gives 0.
bool SelectSettleDetails(client::TdmClient& dm, forms::TConditions& conditions, SideLines& lines, int flag, double& amount, QWidget* parent)
{
    Q_UNUSED(flag); // the bill window passes 0; it changes nothing
    TfrmVchSendJie form(dm, parent);
    form.Conditions = conditions;
    const QString delivery = QString::number(conditions.value(btVchCode).toLongLong());
    form.loadLines(lines);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The old choice for this delivery is blanked first, or lines kept ticked would be stored
    // twice. Entries stay in the list with empty slots, which the loop below fills again; lines of
    // other deliveries are not touched.
    for (BillDocument::SideLine& line : lines)
        if (line[1].trimmed() == delivery)
            for (int c = 1; c <= 4; ++c)
                line[size_t(c)].clear();
    amount = 0;
    const auto& g = form.maingrid->Model();
    for (int r = 1; r <= form.lineCount(); ++r) {
        if (!isTicked(g.GetCell(kTicked, r)))
            continue;
        const QString lineAmount = g.GetCell(kAmount, r).trimmed();
        BillDocument::SideLine* target = nullptr;
        for (BillDocument::SideLine& line : lines)
            if (line[1].trimmed().isEmpty()) {
                target = &line;
                break;
            }
        // The pointer is taken after the append, because growing the list may move its elements.
        if (!target) {
            lines.append(BillDocument::SideLine{});
            target = &lines.last();
        }
        (*target)[1] = delivery;
        (*target)[2] = g.GetCell(kGoods, r).trimmed();
        (*target)[3] = g.GetCell(kLineId, r).trimmed();
        (*target)[4] = lineAmount;
        // Summed from the same text that is stored, so the total agrees with the side lines: 120.5
        // and 30 give 150.5.
        amount += StrToMoney(lineAmount);
    }
    return true;
}

// True means cell 419 and the side lines were updated. `conditions` is a copy, so the values set
// here for the picker do not reach the caller.
bool settleDeliveryRow(BillDocument& doc, forms::TConditions conditions, int row, const SettleDetailPicker& select)
{
    billgrid::GeneralWGridModel& g = doc.grid(true);
    if (doc.billstyle() != 24 || doc.state().readOnly() || row < 1 || row >= g.RowCount())
        return false;
    const QString type = g.GetCell(98, row).trimmed();
    // A row with neither a type nor an amount is treated as empty.
    if (type.isEmpty() && std::abs(StrToFloat4(g.GetCell(385, row))) < 0.00001)
        return false;
    const QString bill = g.GetCell(97, row).trimmed();
    SideLines& settled = doc.sideLines(false, false);
    if (StrToIntSafe(type) == 52) {
        // A price adjustment of a delivery is settled whole or not at all.
        if (std::abs(StrToFloat4(g.GetCell(419, row))) < 0.00001) {
            const QString open = g.GetCell(418, row);
            g.SetCell(419, row, open);
            settled.append(BillDocument::SideLine{QString(), bill, QStringLiteral("99999"), QStringLiteral("0"), g.GetCell(419, row)});
        } else {
            // A second call on an adjustment already settled takes it back: the cell is emptied
            // and the lines of that bill are blanked.
            g.SetCell(419, row, QString());
            for (BillDocument::SideLine& line : settled)
                if (line[1].trimmed() == bill)
                    for (int c = 1; c <= 4; ++c)
                        line[size_t(c)].clear();
        }
        return true;
    }
    conditions.set(btVchCode, StrToIntSafe(bill));
    const BillStatus status = doc.state().billStatus();
    // For these three states the picker is asked for the lines settled under this document's own
    // number, instead of for lines to choose from.
    if (status == bsPosted || status == bsReversed || status == bsRedWord) {
        conditions.set(btCMode, QStringLiteral("Settled"));
        conditions.set(btCustom09, doc.dcode());
    } else {
        conditions.set(btCMode, QStringLiteral("ALL"));
    }
    double amount = 0;
    // The picker writes straight into the document's side lines; on refusal cell 419 keeps its
    // earlier value.
    if (!select(conditions, settled, amount))
        return false;
    g.SetCell(419, row, RoundTo4Str(amount));
    return true;
}

// Replaces every earlier settlement of the document and returns the amount placed. Negative rows
// go first, as they raise what is left for the others. With 100 to place and open amounts -20, 90,
// 50 and 30, the pool becomes 120, 90 leaves 30, 50 does not fit and is passed over, 30 fits, and
// the result is 100.
double allocateDeliveries(client::TdmClient& dm, BillDocument& doc, double amount)
{
    billgrid::GeneralWGridModel& g = doc.grid(true);
    SideLines& settled = doc.sideLines(false, false);
    settled.clear();
    auto listed = [&](int r) { return !g.GetCell(97, r).trimmed().isEmpty() && std::abs(StrToFloat4(g.GetCell(418, r))) > 0.00001; };
    // Settles the row whole: its open lines, or a price adjustment by its own line.
    auto settleWhole = [&](int r) {
        const QString bill = g.GetCell(97, r).trimmed();
        if (StrToIntSafe(g.GetCell(98, r)) == 52) {
            settled.append(BillDocument::SideLine{QString(), bill, QStringLiteral("99999"), QStringLiteral("0"), g.GetCell(418, r)});
            g.SetCell(419, r, g.GetCell(418, r));
            return StrToFloat4(g.GetCell(418, r));
        }
        client::ClientDataSet rows(QStringLiteral("cdsSendDetail"));
        // A negative result is a failed call: the row adds no lines, its cell 419 stays empty and
        // nothing is taken from the pool.
        if (dm.OpenProcData(QStringLiteral("Suc_HQ_djSendDetail"),
                            {QStringLiteral("@dcode"), QStringLiteral("@cMode"), QStringLiteral("@zdy1"), QStringLiteral("@zdy9")},
                            {StrToIntSafe(bill), QStringLiteral("ALL"), 0, 0}, rows)
            < 0)
            return 0.0;
        double sum = 0;
        for (rows.first(); !rows.eof(); rows.next()) {
            // Lines already settled are left out, so the sum is built from the remaining ones
            // rather than copied from cell 418.
            if (isTicked(rows.fieldByName(u"used").asString()))
                continue;
            const QString lineAmount = RoundTo4Str(rows.fieldByName(u"total").asFloat());
            settled.append(BillDocument::SideLine{QString(), bill, rows.fieldByName(u"dataid").asString().trimmed(),
                                                  rows.fieldByName(u"dj_jlid").asString().trimmed(), lineAmount});
            sum += StrToMoney(lineAmount);
        }
        g.SetCell(419, r, RoundTo4Str(sum));
        return sum;
    };
    double allocated = 0;
    for (int r = 1; r < g.RowCount(); ++r) {
        // Every row is emptied in this first pass, listed or not, so no old total outlives the
        // cleared side lines.
        g.SetCell(419, r, QString());
        if (listed(r) && StrToFloat4(g.GetCell(418, r)) < 0) {
            const double given = settleWhole(r);
            allocated += given;
            amount -= given;
        }
    }
    for (int r = 1; r < g.RowCount(); ++r) {
        const double open = StrToFloat4(g.GetCell(418, r));
        // A row is taken whole or skipped, and the search goes on to later, smaller ones. Negative
        // rows were settled above and must not be taken twice. The small tolerance lets an exact
        // fit pass despite floating-point error.
        if (!listed(r) || open < 0 || open > amount + 0.00001)
            continue;
        // The pool drops by what was really settled, which may differ from `open` when the lines
        // add up differently or the call fails.
        const double taken = settleWhole(r);
        allocated += taken;
        amount -= taken;
    }
    g.RenderView();
    return allocated;
}

} // namespace ledra::bills
