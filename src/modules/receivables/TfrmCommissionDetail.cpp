/*
 * Builds the consignment detail lists by goods or by partner, with a letter choosing the variant.
 * Conditions come from the dialog loop in AskConditions or ready made from the callers of the two
 * "For" functions, and both ways end in ShowFor, which fills the slots and queries. OpenQuery
 * fetches the bill rows and replaces them with the output of consignmentDetailRows, which adds
 * running balances and unit prices and then groups the rows. The field names from partFields tie
 * the column bindings to the row calculation.
 */
#include "modules/receivables/TfrmCommissionDetail.h"

#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/statistics/SubtotalPacket.h"
#include "session/TdmClient.h"

#include <cmath>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

QString detailCaption(bool byGoods, QChar letter)
{
    // A letter has no meaning without byGoods: S is the supplier side in a goods list but the
    // customer side in a partner list.
    if (!byGoods)
        return letter == u'I' ? s(u"供应商受托明细表") : s(u"客户委托代销明细表");
    return letter == u'S' ? s(u"商品受托明细表") : letter == u'C' ? s(u"委托代销成本明细表") : s(u"商品委托代销明细表");
}

// The result fields of the three parts: consigned, settled, change of the unsettled balance.
struct PartFields {
    const char* qty[3];
    const char* money[3];
};

PartFields partFields(bool byGoods, QChar letter)
{
    // Only the goods cost list takes its money from the CBTOTAL fields. The quantity fields are
    // the same for all variants.
    if (byGoods && letter == u'C')
        return {{"Qty1", "Qty2", "Qty3"}, {"CBTOTAL1", "CBTOTAL2", "CBTOTAL3"}};
    return {{"Qty1", "Qty2", "Qty3"}, {"CJ_TOTAL1", "CJ_TOTAL2", "CJ_TOTAL3"}};
}

double number(const QVariant& v)
{
    return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

double unitPrice(double money, double qty)
{
    // A quantity within 0.0001 of zero gives the price 0. Running sums of doubles seldom end at
    // exactly zero: 0.3 - 0.1 - 0.2 leaves a tiny remainder, and dividing by it would show an
    // enormous price.
    return std::abs(qty) <= 0.0001 ? 0 : money / qty;
}

forms::QueryDescription detailDescription(client::TdmClient& dm, bool byGoods, QChar letter)
{
    forms::QueryDescription d;
    d.formName = byGoods ? QStringLiteral("frmCommissionQueryByGoodsDetail") : QStringLiteral("frmCommissionQueryByBtypeDetail");
    d.functionCaption = detailCaption(byGoods, letter);
    d.title = d.functionCaption;
    d.helpTopic = byGoods && letter != u'T' ? s(u"业务查询/委托代销成本汇总表") : s(u"业务查询/客户委托代销汇总表");
    d.procedure = byGoods ? QStringLiteral("Suc_BB_Wst_spmx") : QStringLiteral("Suc_BB_Wst_mx");
    d.presets = {{btOperator, dm.login().LoginOperatorId}};
    d.columns = consignmentDetailColumns(byGoods, letter);
    return d;
}

} // namespace

forms::QueryColumns consignmentDetailColumns(bool byGoods, QChar letter)
{
    forms::QueryColumns c;
    // The rows bring their own subtotal and grand total lines from consignmentDetailRows, so the
    // grid's totals are turned off.
    c.totals = false;
    c.headings = byGoods && letter == u'C' ? QStringList{s(u"委托成本"), s(u"结算成本"), s(u"未结算成本")}
                                           : QStringList{s(u"委托金额"), s(u"结算金额"), s(u"未结算金额")};
    c.bindings = {s(u"字符串2;DATE"), s(u"红冲;Red_Z"), s(u"单内编;dCODE"), s(u"单据类型;billstyle"), s(u"单据编号;NUMBER"),
                  s(u"字符串;Name"),  s(u"数量1;Qty1"), s(u"数量2;Qty2"),   s(u"数量3;RunQty")};
    c.shown = {s(u"行号;FIX"), s(u"字符串2;日期"), s(u"单据编号"), s(u"字符串;单据类型")};
    // The money and unit-price kinds of the three parts.
    QStringList money, unit;
    // The position in these lists tells the part, not the digit in the column name. In the goods
    // cost list 金额3 is the settled money and 金额5 the unsettled.
    if (!byGoods)
        money = {s(u"金额1"), s(u"金额2"), s(u"金额3")}, unit = {s(u"预设售价1"), s(u"预设售价2"), s(u"预设售价3")};
    else if (letter == u'C')
        money = {s(u"金额1"), s(u"金额3"), s(u"金额5")}, unit = {s(u"预设售价1"), s(u"预设售价2"), s(u"预设售价5")};
    else
        money = {s(u"金额2"), s(u"金额4"), s(u"金额5")}, unit = {s(u"预设售价3"), s(u"预设售价4"), s(u"预设售价5")};
    const PartFields f = partFields(byGoods, letter);
    // The third money column is bound to RunMoney, as the third quantity is to RunQty. The raw
    // third fields hold the change made by one bill, while the list shows the balance after it.
    c.bindings << money[0] + u';' + QString::fromLatin1(f.money[0]) << money[1] + u';' + QString::fromLatin1(f.money[1])
               << money[2] + s(u";RunMoney") << unit[0] + s(u";Unit1") << unit[1] + s(u";Unit2") << unit[2] + s(u";Unit3");
    const QStringList qty{s(u"数量1"), s(u"数量2"), s(u"数量3")};
    // The number after # matches a column to one of the three headings. In the partner list, part
    // 1 adds 数量2, 预设售价2 and 金额2 with #2, the settled group.
    for (int part = 0; part < 3; ++part)
        c.shown << qty[part] + s(u";数量#") + QString::number(part + 1) << unit[part] + s(u";单价#") + QString::number(part + 1)
                << money[part] + s(u";金额#") + QString::number(part + 1);
    // Cost figures without right 1519: the cost list, and the consigned-in amounts by partner (what the supplier is owed).
    if ((byGoods && letter == u'C') || (!byGoods && letter == u'I'))
        c.costKinds = {418, 419, 420, 368, 369, 370, 372};
    return c;
}

DataPacket consignmentDetailRows(const DataPacket& result, bool byGoods, QChar letter)
{
    const PartFields f = partFields(byGoods, letter);
    QList<FieldInfo> fields = result.fields();
    // These five fields stand last, in the order in which the loop below appends their values.
    // Cells are matched to fields by position, so both orders must change together.
    for (const char* name : {"RunQty", "RunMoney", "Unit1", "Unit2", "Unit3"})
        fields.append({QString::fromLatin1(name), FieldType::Float});
    DataPacket enriched(fields);
    const int billstyle = result.fieldIndex(u"billstyle");
    double runQty = 0, runMoney = 0;
    for (qsizetype r = 0; r < result.rowCount(); ++r) {
        // The cost list leaves out the consignment price adjustment bills (50).
        if (byGoods && letter == u'C' && result.value(r, billstyle).toInt() == 50)
            continue;
        auto cell = [&](const char* name) { return number(result.value(r, result.fieldIndex(QString::fromLatin1(name)))); };
        // The balances follow the row order of the result. Changes of 10, -4 and 5 pieces worth
        // 200, -80 and 100 give 10, 6 and 11 pieces and 200, 120 and 220 in money.
        runQty += cell(f.qty[2]);
        runMoney += cell(f.money[2]);
        QVariantList cells = result.row(r);
        // The first two prices are this bill's own money over its own quantity. The third divides
        // the running figures, so it is the average price of what is unsettled after this bill,
        // such as 120 / 6 = 20.
        cells << runQty << runMoney << unitPrice(cell(f.money[0]), cell(f.qty[0])) << unitPrice(cell(f.money[1]), cell(f.qty[1]))
              << unitPrice(runMoney, runQty);
        enriched.appendRow(cells);
    }
    // Only the consigned and settled parts are summed. The running fields are balances already,
    // and adding them up would count earlier bills again.
    const QStringList sums = byGoods && letter == u'C' ? QStringList{s(u"Qty1"), s(u"CBTOTAL1"), s(u"Qty2"), s(u"CBTOTAL2")}
                                                       : QStringList{s(u"Qty1"), s(u"CJ_TOTAL1"), s(u"Qty2"), s(u"CJ_TOTAL2")};
    DataPacket grouped = byGoods ? statistics::subtotalled(enriched, s(u"scid"), s(u"PNAME"), sums)
                                 : statistics::subtotalled(enriched, s(u"dcid"), s(u"BNAME"), sums);
    if (grouped.rowCount() == 0)
        return grouped;
    // The running figures of a subtotal row are those of the last bill above it; the grand total shows no unit prices.
    DataPacket out(grouped.fields());
    // A row with a dCODE counts as a bill. Without one, the text in the first column decides
    // whether it is a subtotal (小计) or the grand total (合计); other rows pass through unchanged.
    const int label = 0, code = grouped.fieldIndex(u"dCODE");
    const int run[2] = {grouped.fieldIndex(u"RunQty"), grouped.fieldIndex(u"RunMoney")};
    QVariant last[2];
    for (qsizetype r = 0; r < grouped.rowCount(); ++r) {
        QVariantList cells = grouped.row(r);
        const QString text = cells.value(label).toString().trimmed();
        if (!grouped.isNull(r, code)) {
            last[0] = cells[run[0]];
            last[1] = cells[run[1]];
        } else if (text == u"小计" || text == u"合计") {
            // If the bills above ended at 10, 6 and 11 pieces, the summary row shows 11, not the
            // 27 that adding up the column would give.
            cells[run[0]] = last[0];
            cells[run[1]] = last[1];
            // A subtotal's unit prices are its own sums' (the grid's formulas row by row).
            auto at = [&](const char* name) { return number(cells.value(grouped.fieldIndex(QString::fromLatin1(name)))); };
            const bool grand = text == u"合计";
            // The grand total gets an empty variant so that the cell stays blank; a 0 would read
            // as a price.
            cells[grouped.fieldIndex(u"Unit1")] = grand ? QVariant() : QVariant(unitPrice(at(f.money[0]), at(f.qty[0])));
            cells[grouped.fieldIndex(u"Unit2")] = grand ? QVariant() : QVariant(unitPrice(at(f.money[1]), at(f.qty[1])));
            cells[grouped.fieldIndex(u"Unit3")] = grand ? QVariant() : QVariant(unitPrice(number(last[1]), number(last[0])));
        }
        out.appendRow(cells);
    }
    return out;
}

TfrmCommissionDetail::TfrmCommissionDetail(client::TdmClient& dm, bool byGoods, QChar letter, QWidget* parent)
    : TfrmQueryWindow(dm, detailDescription(dm, byGoods, letter), parent)
    , m_dm(dm)
    , m_byGoods(byGoods)
    , m_letter(letter)
{
    AddCommand(QStringLiteral("btnCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnBill"), QStringLiteral("调阅单据"), gbtView, [this] { RowDoubleClicked(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

int TfrmCommissionDetail::partnerSlot() const
{
    return m_letter == u'S' && m_byGoods ? btStype : m_letter == u'I' ? btStype : btCType;
}

int TfrmCommissionDetail::ShowFor(const QString& partner, const QString& goods, const QString& begin, const QString& end)
{
    // OpenQuery reads its parameters from these slots, so all four are set before the query. The
    // partner goes to btBtype whichever slot the dialog used for it.
    Conditions.set(btBtype, partner);
    Conditions.set(btPtype, goods);
    Conditions.set(btDateBegin, begin);
    Conditions.set(btDateEnd, end);
    return Query();
}

bool TfrmCommissionDetail::AskConditions()
{
    forms::TCondition c;
    c.Title = m_dm.GetLibString(1230);
    forms::TConditionItem goods, partner;
    goods.BasicType = btPtype;
    partner.BasicType = TBasicType(partnerSlot());
    // Both items are button edits, but only the one that is not the subject of the list may be a
    // class or all; the subject must be one goods or one partner.
    for (forms::TConditionItem* item : {&goods, &partner}) {
        item->ControlType = forms::TCondControl::ButtonEdit;
        item->DataType = forms::TCondDataType::dtString;
    }
    (m_byGoods ? partner : goods).SelectOptions = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
    c.Items = {goods, partner};
    for (TBasicType kind : {btDateBegin, btDateEnd}) {
        forms::TConditionItem date;
        date.BasicType = kind;
        date.ControlType = forms::TCondControl::Date;
        c.Items.append(date);
    }
    // The dialog returns until the subject of the list is given; a blank entry and 00000 are both
    // refused with a message. Cancelling is the other way out, and it runs no query.
    for (;;) {
        if (!forms::ShowCondBox(m_dm, Conditions, c, UnitType))
            return false;
        const QString specific = Conditions.text(m_byGoods ? btPtype : partnerSlot()).trimmed();
        if (!specific.isEmpty() && specific != u"00000")
            break;
        Inform(m_byGoods ? s(u"请选择一个具体的商品。") : m_letter == u'I' ? s(u"请选择一个具体的供应商。") : s(u"请选择一个具体的客户。"));
    }
    // The dialog filled btStype or btCType, and ShowFor copies that value into btBtype for the
    // procedure.
    ShowFor(Conditions.text(partnerSlot()), Conditions.text(btPtype), Conditions.text(btDateBegin), Conditions.text(btDateEnd));
    return true;
}

int TfrmCommissionDetail::OpenQuery(controls::TParams* outputs)
{
    // Names and values are matched by position, six of each: the letter, partner, goods, two dates
    // and the operator. The operator parameter is spelled differently for the two lists.
    const int code = m_dm.OpenProcData(ProcName,
                                       {QStringLiteral("@cMode"), QStringLiteral("@szdcID"), QStringLiteral("@szscID"),
                                        QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"),
                                        m_byGoods ? QStringLiteral("@Oper_ID") : QStringLiteral("@Oper_id")},
                                       {QString(m_letter), Conditions.text(btBtype), Conditions.text(btPtype), Conditions.text(btDateBegin),
                                        Conditions.text(btDateEnd), m_dm.login().LoginOperatorId},
                                       cdsGetRecordSet, outputs);
    // On a failure or an empty result the data set is reopened with the same fields and no rows,
    // and the calculation is skipped. The code is returned as received, so a caller can still tell
    // an error, which is below 0, from a query that found nothing.
    if (code < 0 || cdsGetRecordSet.data().rowCount() == 0) {
        cdsGetRecordSet.open(DataPacket(cdsGetRecordSet.data().fields()));
        Inform(s(u"系统没有查询到数据，请检查您的查询条件。"));
        return code;
    }
    // consignmentDetailRows returns a new packet, so the raw rows are read to the end before open
    // replaces them.
    cdsGetRecordSet.open(consignmentDetailRows(cdsGetRecordSet.data(), m_byGoods, m_letter));
    return code;
}

void TfrmCommissionDetail::RowDoubleClicked()
{
    // Cell 97 supplies the bill id and cell 98 its type. An empty cell converts to 0, so a row
    // without a bill opens nothing.
    if (const int id = CurrentCell(97).toInt(); id != 0)
        forms::drill::openBill(id, CurrentCell(98).toInt());
}

void ShowConsignmentGoodsDetail(client::TdmClient& dm, QChar letter)
{
    auto* window = new TfrmCommissionDetail(dm, true, letter);
    forms::ShowMdiChild(window);
    // Both partner slots start at 00000, the value that AskConditions does not count as a specific
    // choice. In a goods list the partner may stay that way.
    window->Conditions.set(btStype, QStringLiteral("00000"));
    window->Conditions.set(btCType, QStringLiteral("00000"));
    // Without conditions there is nothing to list, so the window that is already shown is closed
    // again and EndSetup is not reached.
    if (!window->AskConditions()) {
        window->close();
        return;
    }
    window->EndSetup();
}

void ShowConsignmentPartnerDetail(client::TdmClient& dm, QChar side)
{
    auto* window = new TfrmCommissionDetail(dm, false, side);
    forms::ShowMdiChild(window);
    if (!window->AskConditions()) {
        window->close();
        return;
    }
    window->EndSetup();
}

void ShowConsignmentGoodsDetailFor(client::TdmClient& dm, QChar letter, const QString& partner, const QString& goods, const QString& begin,
                                   const QString& end)
{
    auto* window = new TfrmCommissionDetail(dm, true, letter);
    forms::ShowMdiChild(window);
    // TfrmCommissionSummary::OpenDetail comes here with the goods of its current row and its own
    // partner and period. The returned code is not used, so the window stays open even when
    // nothing was found.
    window->ShowFor(partner, goods, begin, end);
    window->EndSetup();
}

void ShowConsignmentPartnerDetailFor(client::TdmClient& dm, QChar side, const QString& partner, const QString& goods, const QString& begin,
                                     const QString& end)
{
    auto* window = new TfrmCommissionDetail(dm, false, side);
    forms::ShowMdiChild(window);
    // Here the partner is the row that the summary was on, and the goods are the condition of that
    // summary.
    window->ShowFor(partner, goods, begin, end);
    window->EndSetup();
}

} // namespace ledra::receivables
