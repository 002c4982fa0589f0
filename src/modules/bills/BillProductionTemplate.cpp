/*
 * Loads a production template and writes its rows into the two grids of an assembly or split bill.
 * The rows from the server are first sorted into goods going out and goods coming in, and then the
 * main grid is filled before the second one. That order matters for a split, because filling the
 * main grid yields the cost that the second grid spreads over the components. Each row is written
 * in two stages: the shared cells first, then the quantities and prices that differ by direction,
 * followed by a recalculation. The document is marked as changed once both grids are filled.
 */
#include "modules/bills/BillProductionTemplate.h"

#include "common/format/NumberFormat.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillDocument.h"
#include "modules/bills/BillRecords.h"
#include "modules/bills/BillRowFill.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <cmath>
#include <vector>

namespace ledra::bills {

namespace {

using billgrid::GeneralWGridModel;

// Column kinds of the grid, used as the first argument of SetDataCell, not the bill column numbers
// by which the layout arrays are indexed.
constexpr int kQty = 311, kPrice = 361, kCostPrice = 364, kAmount = 385, kCostAmount = 391;

// One row of the template as the server answers it.
struct TemplateRow {
    QString rec, goods, code, name, standard, model, origin, unit, unit2, ratio, costMode;
    double qty = 0, rate = 0;
    bool product = false; // cMode 0: the produced product's own row
};

// Rounds through the same helper family that formats the cells, so that running sums are made of
// the values the grid shows rather than of unrounded products.
double rounded4(double v)
{
    return RoundTo4(v).toDouble();
}

// The cells every template row writes; the cost price of the goods back.
double writeRow(client::TdmClient& dm, GeneralWGridModel& g, int row, const TemplateRow& t, const QString& accountId)
{
    g.SetDataCell(79, row, t.rec);
    g.SetDataCell(13, row, t.goods);
    g.SetDataCell(1, row, t.code);
    g.SetDataCell(2, row, t.name);
    g.SetDataCell(3, row, t.standard);
    g.SetDataCell(4, row, t.model);
    g.SetDataCell(5, row, t.origin);
    g.SetDataCell(6, row, t.unit);
    g.SetDataCell(176, row, t.unit);
    g.SetDataCell(7, row, t.unit2);
    g.SetDataCell(11, row, t.ratio);
    g.SetDataCell(56, row, accountId);
    g.SetDataCell(12, row, t.costMode);
    g.SetDataCell(441, row, QStringLiteral("-9999"));
    g.SetDataCell(442, row, QStringLiteral("1"));
    g.SetDataCell(158, row, QStringLiteral("1"));
    g.SetDataCell(188, row, QStringLiteral("0"));
    // Partner and warehouse are passed empty, so the price track is asked for by goods alone. When
    // the server gives no answer the record stays zeroed, and a split then spreads a cost of 0.
    const TProductPrice p = LoadPriceTrack(dm, QString(), t.goods, QString());
    g.SetDataCell(374, row, RoundTo4Str(p.zjPrice));
    g.SetDataCell(kPrice, row, RoundTo4Str(p.CostPrice));
    g.SetDataCell(kCostPrice, row, RoundTo4Str(p.CostPrice));
    g.SetDataCell(373, row, RoundTo4Str(p.ysPrice4));
    return p.CostPrice;
}

// Call this last for a row: the quantity edit is applied to the cells as they stand, so a price or
// quantity written afterwards would not enter the calculation.
void recalculate(GeneralWGridModel& g, int row)
{
    g.RefreshRow(row);
    g.ApplyEditText(kQty, row);
}

void noRows()
{
    forms::ShowMsg(QStringLiteral("该模板无明细，请检查是否被其他用户删除。"), QString(), forms::TMsgKind::mkInformation,
                   forms::TMsgButton::mbtOK);
}

// Row 0 is not a data row, so `rows` lines need a count of rows + 1. A grid that is already longer
// keeps its length, and its old contents are cleared before the new rows arrive.
void prepare(GeneralWGridModel& g, int rows)
{
    g.ClearData();
    g.SetRowCount(std::max(g.RowCount(), rows + 1));
}

} // namespace

QString productionTemplateText(int kind, const QString& name, const QString& number)
{
    return QStringLiteral("调用%1模板：【%2(%3)】")
        .arg(kind == 1 ? QStringLiteral("组装") : QStringLiteral("拆分"), name.trimmed(), number.trimmed());
}

void LoadProductionTemplate(client::TdmClient& dm, BillDocument& doc, const ProductionTemplateChoice& choice)
{
    client::ClientDataSet rows(QStringLiteral("cdsTemplate"));
    if (dm.OpenProcData(QStringLiteral("Suc_HQ_scmb_lb;1"),
                        {QStringLiteral("@lMode"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"), QStringLiteral("@szscID"),
                         QStringLiteral("@szBZ"), QStringLiteral("@zdy3")},
                        {1, QString(), QString(), QString(), QString(), choice.templateId}, rows)
        < 0)
        return;
    if (rows.recordCount() == 0) {
        forms::ShowMsg(QStringLiteral("您的模板无明细，请检查是否被其他用户删除。"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return;
    }
    std::vector<TemplateRow> out, in; // the main grid's rows and the second grid's
    const bool assembly = choice.kind == 1;
    for (rows.first(); !rows.eof(); rows.next()) {
        TemplateRow t;
        auto text = [&](const char16_t* f) { return rows.fieldByName(f).asString(); };
        t.rec = text(u"Rec");
        t.goods = text(u"scID");
        t.code = text(u"aCode");
        t.name = text(u"wh_mc");
        t.standard = text(u"gg");
        t.model = text(u"type");
        t.origin = text(u"area");
        t.unit = text(u"unit");
        t.unit2 = text(u"unit_mc2");
        t.ratio = RoundTo4Str(rows.fieldByName(u"Unit_pec1").asFloat());
        t.costMode = text(u"cbsf");
        t.qty = rows.fieldByName(u"Qty").asFloat();
        t.rate = rows.fieldByName(u"Rate").asFloat();
        t.product = rows.fieldByName(u"cMode").asInteger() == 0;
        // Assembly: the components go out and the product comes in; a split the other way.
        (t.product == assembly ? in : out).push_back(t);
    }
    const QString accountId = dm.AccountIdByNo(8);
    const double n = choice.quantity;

    if (out.empty()) {
        noRows();
        return;
    }
    GeneralWGridModel& main = doc.grid(false);
    prepare(main, int(out.size()));
    double costBase = 0; // a split: the cost of the product taken apart
    for (size_t i = 0; i < out.size(); ++i) {
        const int row = int(i) + 1;
        const double price = writeRow(dm, main, row, out[i], accountId);
        // An assembly multiplies the template quantity by the units made, so 2.5 per unit for 4
        // units takes out 10. A split takes out the chosen number of units themselves.
        main.SetDataCell(kQty, row, RoundTo4Str(assembly ? out[i].qty * n : n));
        if (!assembly)
            costBase = rounded4(n * price);
        // Replaces the cost price writeRow has just put there; the unit price cell keeps it. It
        // has to come before recalculate so that the calculation sees the zero.
        main.SetDataCell(kCostPrice, row, QStringLiteral("0"));
        recalculate(main, row);
    }

    if (in.empty()) {
        noRows();
        return;
    }
    GeneralWGridModel& other = doc.grid(true);
    prepare(other, int(in.size()));
    double spread = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const int row = int(i) + 1;
        writeRow(dm, other, row, in[i], accountId);
        if (assembly) {
            other.SetDataCell(kQty, row, RoundTo4Str(n));
        } else {
            // Example with a cost of 100 and rates of 0.3333, 0.3333 and 0.3334: the first two
            // components get 33.33 each, and the last gets 100 - 66.66 = 33.34. The rate of the
            // last component is therefore not used.
            const double q = rounded4(in[i].qty * n);
            // Each component its share; the last what is left, so the amounts add up to the cost.
            double a = i + 1 < in.size() ? rounded4(in[i].rate * costBase) : rounded4(costBase - spread);
            spread += a;
            // A component whose quantity rounds to zero cannot be divided by, so its whole amount
            // stands as the price.
            const QString price = RoundTo4Str(std::abs(q) <= 0.000001 ? a : a / q);
            other.SetDataCell(kQty, row, RoundTo4Str(q));
            other.SetDataCell(kAmount, row, RoundTo4Str(a));
            other.SetDataCell(kPrice, row, price);
            other.SetDataCell(kCostPrice, row, price);
            other.SetDataCell(kCostAmount, row, RoundTo4Str(a));
        }
        recalculate(other, row);
    }
    doc.state().noteChange();
}

} // namespace ledra::bills
