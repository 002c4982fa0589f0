/*
 * Decides whether the open bill may go on to be saved, by reading its header, rows, side lines and
 * the system options and stopping at the first refusal. The header check leads into the rows: it
 * stores the purchase price tolerance in m_tolerance, then walks the main grid and, if shown, the
 * second one, testing a row's columns before its quantities, prices and costs. Credit limits and
 * the cost balance follow once the rows have passed. A refusal travels back as false, but a failed
 * credit query leaves as a UserError, so a caller has to expect both.
 */
#include "modules/bills/BillChecks.h"

#include "session/TdmClient.h"
#include "common/error/UserError.h"
#include "common/format/DateText.h"
#include "common/numeric/Decimal.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/misc/BasicTypes.h"
#include "common/routines/NumberParsers.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "session/messages/Messages.h"
#include "modules/bills/BillTypeSets.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QApplication>

#include <cmath>

namespace ledra::bills {
namespace {

using billgrid::GeneralWGridModel;
using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

// "%s", "%d", "%f" and "%.nf" filled in order; "%%" is a percent sign.
QString formatArgs(const QString& text, const QVariantList& args)
{
    // Group 1 holds what follows the percent sign and group 2 the single digit of "%.nf". A
    // two-digit precision such as "%.10f" does not match, so it stays in the text and takes no
    // argument.
    static const QRegularExpression token(QStringLiteral("%(%|s|d|f|\\.(\\d)f)"));
    QString out;
    qsizetype at = 0;
    int next = 0;
    auto it = token.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QString kind = m.captured(1);
        // Handled before args is read, so a percent sign does not shift the arguments: in "%s 5%%
        // %d" the second argument still goes to "%d".
        if (kind == u"%") {
            out += u'%';
            continue;
        }
        // QList::value gives an empty QVariant past the end, so a text with more tokens than
        // arguments prints nothing for "%s", 0 for "%d" and 0.00 for "%f".
        const QVariant v = args.value(next++);
        if (kind == u"s")
            out += v.toString();
        else if (kind == u"d")
            out += QString::number(v.toLongLong());
        else
            out += QString::number(v.toDouble(), 'f', kind == u"f" ? 2 : m.captured(2).toInt());
    }
    // The text behind the last token, or the whole text when it has no token. Surplus arguments
    // are ignored.
    return out + text.mid(at);
}

bool answeredOk(int result)
{
    return result == forms::mrOk;
}
double num4(const QString& t)
{
    return StrToFloat4(t.trimmed());
}

// The header fields the checks treat as button edits (the others are dates,
// labels, the combo box and the check box).
bool isButtonEditField(int f)
{
    return oneOf(f, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 22, 23, 24, 25, 26, 27});
}
// A subset of the button edits above; for these a value of zero counts as not filled in.
bool isNumericField(int f)
{
    return oneOf(f, {23, 25, 26});
}
// Kinds for which checkRequiredHeadFields wants a stored value as well as a shown text, so a name
// without its id does not pass as filled.
bool isIdKind(int k)
{
    return (k >= 1 && k <= 9) || k == 12 || k == 19 || k == 22 || k == 23 || k == 79 || (k >= 100 && k <= 104) || (k >= 106 && k <= 108)
        || (k >= 110 && k <= 112) || k == 125 || k == 128 || k == 148;
}

// Shares no number with inRequiredNumber, so a column is judged either by its text or by its
// value. Columns 15, 16, 56 and 128 are in neither list and never count as empty in checkColumns.
bool inRequiredText(int n)
{
    return (n >= 0 && n <= 14) || (n >= 17 && n <= 26) || n == 40 || n == 45 || n == 47 || (n >= 52 && n <= 55) || n == 59
        || (n >= 62 && n <= 84) || (n >= 108 && n <= 117) || n == 130;
}
// Columns that count as empty when their value lies within 0.00001 of zero, so a typed "0" is as
// empty as a blank.
bool inRequiredNumber(int n)
{
    return (n >= 27 && n <= 39) || (n >= 41 && n <= 44) || n == 46 || (n >= 48 && n <= 51) || n == 57 || n == 58 || n == 60 || n == 61
        || (n >= 85 && n <= 107) || (n >= 118 && n <= 127) || n == 129;
}

} // namespace

QString serverMessage(client::TdmClient& dm, int number, const QVariantList& args)
{
    return formatArgs(dm.GetServerMessage(number), args);
}

// The arguments a and b are not looked at here; they only travel on to checkBillNumber. A callback
// that is not set counts as passed.
bool BillChecks::CheckBillBeforeSave(int a, int b, const BillCheckInputs& in)
{
    const int type = m_c.doc.billstyle();
    // checkRow asks the grid for each row's batch and serial modes, so the flags have to be loaded
    // before checkBillHead starts walking the rows.
    m_tracking.loadTrackFlags();
    // checkBillHead covers the rows of both grids too, so the credit queries are made only for a
    // bill whose content has passed.
    if (!checkBillHead(in) || !checkCreditLimits(in))
        return false;
    // Stands behind the row checks because it can write to the second grid, and only a bill that
    // has passed them should be changed.
    if (type == 16 && !checkAssemblyCost())
        return false;
    if ((type == 4 || type == 66) && (in.receiptType == 1 || in.receiptType == 3) && in.checkSettlementLines && !in.checkSettlementLines())
        return false;
    // The number check is skipped when a posted bill is changed and saved with kind 2. It comes
    // last, and its answer becomes the answer of the whole check.
    if (!(in.modifyingPosted && in.saveKind == 2) && m_c.dm.SysOption(48) && in.checkBillNumber)
        return in.checkBillNumber(a, b);
    return true;
}

// Goes from cheap tests of single header values to the walk through the rows, so the user hears of
// a wrong date or warehouse before any row is examined.
bool BillChecks::checkBillHead(const BillCheckInputs& in)
{
    BillDocument& doc = m_c.doc;
    client::TdmClient& dm = m_c.dm;
    const int b = doc.billstyle();
    const BillFormLayout& form = doc.formLayout();
    // Shows the message and returns nothing, unlike the lambdas of the same name in checkColumns
    // and checkRow, so a return false has to follow each call here.
    auto warn = [&](const QString& text, TMsgKind kind = TMsgKind::mkWarning) { ShowMsg(text, QString(), kind, TMsgButton::mbtOK); };
    // Dates compare as "yyyy-mm-dd" texts.
    const QString iniDate = dm.ReadSysValue(QStringLiteral("inidate")).trimmed();
    // An empty opening date turns the test off. A blank bill date sorts before any opening date
    // and is refused.
    if (!iniDate.isEmpty() && doc.headValue(hfBillDate).trimmed() < iniDate) {
        warn(QStringLiteral("对不起，不能录入开账日期之前的单据！"), TMsgKind::mkInformation);
        return false;
    }
    // The setting is a percentage: "5" becomes 0.05. It must be set before checkBillRows runs,
    // because checkRow builds its price range from it.
    m_tolerance = StrToFloat4(dm.ReadSysValue(QStringLiteral("BuyPriceDiffer")).trimmed()) / 100;
    // The two warehouses must differ wherever the second one is shown, except on assembly bills.
    // Two blank fields compare as equal as well.
    if (form.head[hfWarehouse2].visible && !inSet(b, BillTypeSet::Assembly)
        && doc.headValue(hfWarehouse2).trimmed() == doc.headValue(hfWarehouse).trimmed()) {
        warn(serverMessage(dm, 6054, {form.head[hfWarehouse2].caption, form.head[hfWarehouse].caption}));
        return false;
    }
    // Types 4 and 66 may carry a negative account total; for the others it is refused while the
    // account field is visible.
    if (b != 4 && b != 66 && form.head[hfAccount].visible && in.footer.accountTotal < 0) {
        warn(serverMessage(dm, 6087, {form.head[hfAccount].caption}), TMsgKind::mkError);
        return false;
    }
    const double billTotal = doc.billTotal();
    const double realTotal = billTotal - in.footer.oddment;
    if (b == 11 && dm.SysOption(70)) {
        // The oddment may not exceed what the account total leaves open. With a bill total of 100
        // and an account total of 95, an oddment of 5 passes and 5.01 is refused; the 0.001
        // absorbs rounding.
        if (in.footer.oddment - (billTotal - in.footer.accountTotal) > 0.001) {
            warn(formatArgs(QStringLiteral("抹零金额(%f)不能大于应收金额(%f)，请调整。"),
                            {in.footer.oddment, realTotal - in.footer.accountTotal}),
                 TMsgKind::mkInformation);
            return false;
        }
        // An oddment other than zero, positive or negative, needs an operating type to go with it.
        // The focus goes to the oddment, so clearing it is the other way out.
        if (doc.headValue(hfOperatingType).trimmed().isEmpty() && std::abs(in.footer.oddment) > 0.00001) {
            warn(serverMessage(dm, 1004, {form.head[hfOperatingType].caption}));
            if (in.focusField)
                in.focusField(hfOddment);
            return false;
        }
    }
    if (b == 160 || b == 165) {
        // A hidden second grid counts as nothing allocated, so the goods total must then be zero
        // itself to pass the comparison below.
        const double allocated = form.other.visible ? doc.grid(true).GetColumnTotal(419) : 0;
        if (std::abs(goodsAmountTotal(doc) - allocated) > 0.00001) {
            warn(serverMessage(dm, 6125, {goodsAmountTotal(doc), allocated}), TMsgKind::mkError);
            return false;
        }
    }
    // Required header fields are settled before the rows, since the row checks fall back on header
    // values such as the warehouse.
    if (!checkRequiredHeadFields(in))
        return false;
    if (b == 24 && in.checkSettleAllocation && !in.checkSettleAllocation())
        return false;
    if (!checkBillRows(false, in))
        return false;
    // The second grid is walked only after the main grid has passed, and not at all when the form
    // hides it.
    return !form.other.visible || checkBillRows(true, in);
}

bool BillChecks::checkRequiredHeadFields(const BillCheckInputs& in)
{
    const BillDocument& doc = m_c.doc;
    for (int i = 0; i < kBillTitleCount; ++i) {
        const HeaderFieldLayout& h = doc.formLayout().head[size_t(i)];
        // Only fields the user can see and edit are demanded; a required field that is hidden or
        // disabled is passed over.
        if (!isButtonEditField(i) || !h.visible || !h.enabled || !h.required)
            continue;
        const QString value = doc.headValue(i).trimmed();
        // Three ways to be missing: an id kind without a stored value, a blank shown text, or a
        // numeric field near zero. Field 23 holding "0" is missing although its text is not blank.
        const bool missing = (isIdKind(h.basicType) && value.isEmpty()) || doc.headText(i).trimmed().isEmpty()
            || (isNumericField(i) && std::abs(StrToFloat4(value)) < 0.00001);
        if (!missing)
            continue;
        // A missing clerk is reported only with option 7 and a missing btDtype field only with
        // option 109; otherwise the loop moves on to the next field.
        if ((h.basicType == btClerk && !m_c.dm.SysOption(7)) || (h.basicType == btDtype && !m_c.dm.SysOption(109)))
            continue;
        ShowMsg(serverMessage(m_c.dm, 1004, {h.caption.trimmed()}), QString(), TMsgKind::mkWarning, TMsgButton::mbtOK);
        if (in.focusField)
            in.focusField(i);
        return false;
    }
    return true;
}

// Tests one row column by column and stops at the first refusal. Disabled columns are left out
// entirely, while the range and required tests also need the column to be visible; the date and
// negative price tests run on hidden columns too.
bool BillChecks::checkColumns(bool other, int row, const QString& name)
{
    BillDocument& doc = m_c.doc;
    client::TdmClient& dm = m_c.dm;
    const int b = doc.billstyle();
    const TBillColumns& cols = other ? doc.layout().OtherColumns : doc.layout().Columns;
    // Returns false itself, so a refusal can be written as one return statement.
    auto warn = [&](const QString& text) {
        ShowMsg(text, QString(), TMsgKind::mkWarning, TMsgButton::mbtOK);
        return false;
    };
    for (int n = 0; n < kBillColumnCount; ++n) {
        const TBillColumn& c = cols[size_t(n)];
        if (!c.Enabled)
            continue;
        // Row 0 is the title row of the grid, so this reads the heading used in the messages.
        const QString title = doc.columnValueText(other, 0, n);
        const QString text = doc.columnValueText(other, row, n).trimmed();
        const double v = num4(text);
        if (c.Visible) {
            if ((n == 27 || n == 129) && b != 57 && v <= -0.00001)
                return warn(serverMessage(dm, 6089, {row, name, title, QStringLiteral("0")}));
            // Column 30 has to stay below 10 and column 35 below 100, the bound itself being
            // refused: 9.99 passes and 10 does not. The lower bound of zero for both is tested
            // further down.
            if (n == 30 && v >= 10)
                return warn(serverMessage(dm, 6088, {row, name, title, QStringLiteral("10")}));
            if (n == 35 && v >= 100)
                return warn(serverMessage(dm, 6088, {row, name, title, QStringLiteral("100")}));
            if ((n == 30 || n == 35) && v <= -0.00001)
                return warn(serverMessage(dm, 6089, {row, name, title, QStringLiteral("0")}));
        }
        const bool empty = inRequiredText(n) ? text.isEmpty() : inRequiredNumber(n) && std::abs(v) <= 0.00001;
        if (empty && c.Visible && c.Required) {
            // With option 68 the main grid of type 11 may leave these price and amount columns at
            // zero. checkBillRows makes up for it by refusing a bill whose goods amount totals
            // zero.
            const bool passed = dm.SysOption(68) && !other && b == 11 && oneOf(n, {28, 29, 31, 32, 34, 36, 37, 38});
            if (!passed) {
                if (inRequiredText(n))
                    return warn(serverMessage(dm, 6033, {row, name, title}));
                // Under option 103 these types may carry zeros: only a missing quantity (27, 129)
                // is refused, a zero price (28) on types 6 and 34 is put to the user, and the
                // remaining number columns pass.
                if (oneOf(b, {6, 21, 34}) && dm.GetSameCostModeCW() == 0 && dm.SysOption(103)) {
                    if (n == 27 || n == 129)
                        return warn(serverMessage(dm, 6034, {row, name, title}));
                    if (n == 28 && (b == 6 || b == 34)) {
                        const QString goods = doc.columnValueText(other, row, 9);
                        if (!answeredOk(ShowMsg(
                                formatArgs(
                                    QStringLiteral(
                                        "第%d行商品[%s]的单价为零，如果继续，系统将对其进行零成本过账。点击[确定]继续，[取消]退出。"),
                                    {row, goods}),
                                QString(), TMsgKind::mkWarning, TMsgButton::mbtOK | TMsgButton::mbtCancel)))
                            return false;
                    }
                } else {
                    return warn(serverMessage(dm, 6034, {row, name, title}));
                }
            }
        }
        // A blank date passes here, as it is not a wrong one. The fallback value 0 is what tells
        // an unreadable text from a date.
        if ((n == 16 || n == 56) && !text.isEmpty() && StrToDateDef(text, 0) == 0)
            return warn(serverMessage(dm, 6035, {row, name, title}));
        if (n == 29 && b >= 1000 && v < 0.00001)
            return warn(formatArgs(QStringLiteral("第%d行金额为负数，不能过账！"), {row}));
        // A price adjustment's 单价 is its new price, checked as 调后单价 (119).
        if (n == 28 && !(b >= 46 && b <= 52) && b != 57 && StrToFloat6(text) < 0 && !(b == 11 && (other || dm.SysOption(68))))
            return warn(formatArgs(QStringLiteral("第%d行单价为负数，不能过账！"), {row}));
        if (n == 119 && b == 57 && v < 0)
            return warn(formatArgs(QStringLiteral("第%d行调后单价为负数，不能过账！"), {row}));
    }
    return true;
}

// Asks the server for the cost of a quantity and returns the procedure's own code, with the amount
// in total. checkRow passes issues as negative quantities and acts on the codes -1 and -2, so the
// code has to be looked at before total is used.
int BillChecks::oneCostTotal(const QString& goods, const QString& store, double qty, int costMode, const QString& produced, double& total)
{
    controls::TParams out;
    // Names and values are paired by position, so both lists have to be changed together.
    const int code = m_c.dm.ExecProc(QStringLiteral("Suc_HQ_onecbtotal;1"),
                                     {QStringLiteral("@szscid"), QStringLiteral("@szccid"), QStringLiteral("@dQty"),
                                      QStringLiteral("@KC_SP_BH"), QStringLiteral("@KC_SC_RQ"), QStringLiteral("@cbsf"),
                                      QStringLiteral("@dcbTotal")},
                                     {goods, store, qty, QString(), produced, costMode, 0}, &out);
    // If the output parameter is absent, v stays empty and total becomes 0.
    const controls::TParam* t = out.FindParam(u"@dcbTotal");
    const QVariant v = t ? t->Value : QVariant();
    total = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
    return code;
}

// Runs the numbered tests on one keyed row. A refusal or a declined question ends it at once, and
// a question that is agreed to lets the next test run, so one row can ask several times.
bool BillChecks::checkRow(bool other, int row, const QString& goodsName)
{
    BillDocument& doc = m_c.doc;
    client::TdmClient& dm = m_c.dm;
    const int b = doc.billstyle();
    GeneralWGridModel& g = doc.grid(other);
    const GridLayout& layout = other ? doc.formLayout().other : doc.formLayout().main;
    const TBillColumns& cols = other ? doc.layout().OtherColumns : doc.layout().Columns;
    const QString goods = g.GetCell(13, row).trimmed();
    const bool goodsGrid = layout.basicType == btPtype;
    const LineTracking tracking = g.GetLineTracking(row);
    auto warn = [&](const QString& text, TMsgKind kind = TMsgKind::mkWarning) {
        ShowMsg(text, QString(), kind, TMsgButton::mbtOK);
        return false;
    };
    auto okCancel = [&](const QString& text, TMsgKind kind) {
        QApplication::beep();
        return answeredOk(ShowMsg(text, QString(), kind, TMsgButton::mbtOK | TMsgButton::mbtCancel));
    };
    // 1. goods assembled or split after the bill's date
    if (oneOf(b, {14, 27, 29, 30, 34, 45, 126, 140, 161, 162, 163, 167, 169}) && !goods.isEmpty()) {
        QString id = goods;
        if (dm.GetYxcb(doc.dcode(), doc.headValue(hfBillDate), id)
            && ShowMsg(formatArgs(QStringLiteral("商品[%s]已经有组装/拆分业务发生，是否继续？"), {goodsName}), QString(),
                       TMsgKind::mkConfirmation, TMsgButton::mbtYes | TMsgButton::mbtNo)
                != forms::mrYes)
            return false;
    }
    // Quantities are matched per goods and warehouse only when rows of type 11 can name their own
    // warehouse; otherwise all rows of the goods are taken together.
    const bool perRowStore = b == 11 && dm.SysOption(79) && doc.layout().Columns[1].Visible;
    const QString warehouse = g.GetCell(48, row).trimmed();
    // Side lines belong to a goods and not to a row, so the rows of the same goods are summed
    // first. Two rows with 3 and 2 need batches of 5 in total, and both rows make the same
    // comparison.
    const double rowQty = perRowStore ? sumColumnByKey(doc, other, goods, 27, &warehouse) : sumColumnByKey(doc, other, goods, 27);
    const bool batchBill = inSet(b, BillTypeSet::Batch) && dm.SysOption(64);
    // 2. batch quantities
    if (batchBill && goodsGrid && tracking.batchMode == 1) {
        const SideLines& lines = doc.sideLines(other, false);
        const double batchQty = perRowStore ? sumBatchQty(lines, goods, warehouse) : sumBatchQtyOfGoods(lines, goods);
        // Having no batch quantity at all gets its own message, so it is tested before the
        // mismatch.
        if (std::abs(batchQty) < 0.00001)
            return warn(serverMessage(dm, 6039, {row, goodsName}));
        if (std::abs(rowQty - batchQty) > 0.00001)
            return warn(serverMessage(dm, 6049, {goodsName, RoundTo4Str(rowQty), RoundTo4Str(batchQty)}));
    }
    // 3. batch fields of warehouse bills
    if (dm.SysOption(65) && goodsGrid && tracking.batchMode == 1 && ((b == 46 && !other) || (b == 49 && other))
        && g.GetCell(10, row).trimmed().isEmpty() && g.GetCell(81, row).trimmed().isEmpty())
        return warn(serverMessage(dm, 8063, {row, goodsName}));
    // 4. serial quantities
    const bool serialBill = batchBill || (inSet(b, BillTypeSet::Warehouse) && dm.SysOption(65));
    // Serial scope 1 demands serials only on these types, while scope 0 demands them on each bill
    // where serials are checked.
    const bool serialOut = oneOf(b, {6, 9, 11, 17, 21, 23, 25, 31, 47, 48, 139, 141, 164, 166, 168});
    if (serialBill && goodsGrid && tracking.batchMode == 2 && (tracking.serialScope == 0 || (tracking.serialScope == 1 && serialOut))) {
        const SideLines& lines = doc.sideLines(other, true);
        const double serialQty = perRowStore ? serialQtyInWarehouse(lines, goods, warehouse) : countSerialsOfGoods(lines, goods);
        if (serialQty < 0.00001)
            return warn(serverMessage(dm, 6040, {row, goodsName}));
        // One serial stands for one piece, so a row quantity of 2.5 can never match and is
        // refused.
        if (std::abs(rowQty - serialQty) > 0.00001)
            return warn(serverMessage(dm, 6050, {goodsName, RoundTo4Str(rowQty), RoundTo4Str(serialQty)}));
    }
    // 5. a sale below the last purchase price
    const int priceColumn = cols[31].Visible ? 31 : 28;
    if ((b == 11 || b == 25) && dm.SysOption(108) && !other) {
        const double price = num4(doc.columnValueText(other, row, priceColumn));
        const double last = num4(doc.columnValueText(other, row, 44));
        // Asks only when the price is really lower: 9.5 against a last price of 10 asks, 10
        // against 10 does not.
        if (last - price > 0.000001) {
            // Without right 1519 the question leaves out the last purchase price, so the user
            // learns that the price is lower but not by how much.
            const bool ok = dm.HasRight(1519)
                ? okCancel(serverMessage(dm, 6105, {row, goodsName, price, last}), TMsgKind::mkConfirmation)
                : okCancel(formatArgs(QStringLiteral("第%d行的［%s］售价［%f］低于最近进价（无权查看），是否继续过账？"),
                                      {row, goodsName, price}),
                           TMsgKind::mkInformation);
            if (!ok)
                return false;
        }
    }
    // 6. purchase price against the last purchase price and the tolerance
    if (b == 34 || b == 161) {
        const double price = StrToFloat6(doc.columnValueText(other, row, priceColumn).trimmed());
        const double last = StrToFloat6(doc.columnValueText(other, row, 44).trimmed());
        // With a tolerance of 0.05 and a last price of 10, prices from 9.5 to 10.5 pass and 10.6
        // asks. A last price of zero gives nothing to compare with, and the 1e-9 keeps a price
        // exactly on the bound inside despite double rounding.
        if (last > 0 && (price > last * (1 + m_tolerance) + 1e-9 || price < last * (1 - m_tolerance) - 1e-9)
            && !okCancel(serverMessage(dm, 6106, {row, goodsName, RoundTo6Str(last), RoundTo6Str(price)}), TMsgKind::mkConfirmation))
            return false;
    }
    // 7. the quantity in base units
    double baseQty = StrToFloat4B(doc.columnValueText(other, row, 27).trimmed());
    // Cell 158 is "1" when the row counts in the first unit. Otherwise, with no second unit column
    // shown, the quantity is multiplied by the ratio: 3 at a ratio of 12 gives 36. A ratio of zero
    // or less counts as 1.
    if (g.GetDataCell(158, row).trimmed() != u"1" && !doc.layout().Columns[14].Visible) {
        const double ratio = num4(doc.columnValueText(other, row, 15));
        baseQty *= ratio > 0 ? ratio : 1;
    }
    const int costMode = StrToIntSafe(doc.columnValueText(other, row, 46).trimmed());
    // Type 17 issues from the header's second warehouse. Other types use the row's warehouse, with
    // the header's as the fallback.
    const QString outStore = b == 17 ? doc.headValue(hfWarehouse2) : doc.columnValueText(other, row, 0, doc.headValue(hfWarehouse));
    // 8. the cost the issue takes now
    if (goodsGrid && dm.SysOption(43) && (b == 11 || b == 17) && costMode == 0) {
        double total = 0;
        const int code = oneCostTotal(doc.columnValueText(other, row, 6), outStore, -baseQty, costMode, QStringLiteral("9999999999"),
                                      total);
        // Code -2 asks only on type 17 here. On type 11 it passes this step and comes up again in
        // step 9 when option 103 is on.
        if (code == -2 && b == 17) {
            QString text = serverMessage(dm, 6094, {row, goodsName});
            const QString last = g.GetCell(374, row).trimmed();
            if (!last.isEmpty())
                text += u'\r' + serverMessage(dm, 6095, {last}) + u'\r' + serverMessage(dm, 6096, {total});
            if (!answeredOk(ShowMsg(text, QString(), TMsgKind::mkWarning, TMsgButton::mbtOK | TMsgButton::mbtCancel)))
                return false;
        } else if (code == -1 && dm.SysOption(14) && doc.state().billStatus() != bsPosted) {
            // Code -1 is put to the user only under option 14 and while the bill is not yet
            // posted.
            if (!answeredOk(ShowMsg(serverMessage(dm, 6081, {row, goodsName}), QString(), TMsgKind::mkWarning,
                                    TMsgButton::mbtOK | TMsgButton::mbtCancel)))
                return false;
        }
    }
    // 9. a zero cost: the issue would take no cost (refused or nothing) while
    // option 103 asks for the question
    // (the answer matters only with the option, so the call is made only then)
    if (goodsGrid && (b == 6 || b == 11) && costMode == 0 && dm.SysOption(103) && doc.columnValueText(other, row, 34).trimmed().isEmpty()) {
        double total = 0;
        const int code = oneCostTotal(doc.columnValueText(other, row, 6), doc.columnValueText(other, row, 0, doc.headValue(hfWarehouse)),
                                      -num4(doc.columnValueText(other, row, 27)), costMode, QString(), total);
        // Code -1 does not ask here; only -2, or a successful call whose total is practically
        // zero, does.
        if ((code == -2 || (code >= 0 && std::abs(total) <= 0.00001))
            && !answeredOk(
                ShowMsg(formatArgs(QStringLiteral(
                                       "第%d行商品[%s]的成本价为零，如果继续，系统将对其进行零成本过账。点击[确定]继续，[取消]退出。"),
                                   {row, goodsName}),
                        QString(), TMsgKind::mkWarning, TMsgButton::mbtOK | TMsgButton::mbtCancel)))
            return false;
    }
    // 10. warehouse quantities
    if (dm.SysOption(98) && inSet(b, BillTypeSet::Warehouse)) {
        const double q = num4(g.GetCell(311, row)), q340 = num4(g.GetCell(340, row)), q339 = num4(g.GetCell(339, row));
        // The quantity plus cell 340 may not exceed cell 339: with 10 in 339 and 4 in 340, a
        // quantity of 6 passes and 7 is refused.
        if (q + q340 - q339 > 0.00001)
            return warn(serverMessage(dm, 6111, {RoundTo4Str(q), RoundTo4Str(q340), RoundTo4Str(q339)}), TMsgKind::mkError);
    }
    return true;
}

// Walks one grid, skipping rows without a key, and then judges the grid as a whole. It returns
// true only if no row was refused and the grid is not empty where rows are needed.
bool BillChecks::checkBillRows(bool other, const BillCheckInputs& in)
{
    Q_UNUSED(in);
    BillDocument& doc = m_c.doc;
    const int b = doc.billstyle();
    const GeneralWGridModel& g = doc.grid(other);
    const GridLayout& layout = other ? doc.formLayout().other : doc.formLayout().main;
    const int keyKind = layout.key.idKind;
    int counted = 0;
    for (int row = 1; row < g.RowCount(); ++row) {
        // A layout without a key kind leaves the key blank, so its rows are all skipped and the
        // grid counts as empty.
        const QString key = keyKind > 0 ? g.GetCell(keyKind, row).trimmed() : QString();
        // Where the key's name column is numeric, a "0" is an unfilled cell and not a key.
        if (key.isEmpty() || (key == u"0" && isNumericColumn(layout.key.nameColumn)))
            continue;
        ++counted;
        const QString name = doc.columnValueText(other, row, layout.key.nameColumn);
        // Columns come first, so checkRow works on a row whose required cells are known to be
        // filled.
        if (!checkColumns(other, row, name) || !checkRow(other, row, doc.columnValueText(other, row, 9)))
            return false;
    }
    // The counterpart of the zeros that checkColumns lets through under option 68: single rows may
    // be free, the whole bill may not.
    if (m_c.dm.SysOption(68) && b == 11 && !other && std::abs(goodsAmountTotal(doc)) <= 0.00001) {
        ShowMsg(serverMessage(m_c.dm, 6093), QString(), TMsgKind::mkError, TMsgButton::mbtOK);
        return false;
    }
    // A delivery settlement's second grid lists the deliveries it settles
    // (the settled amounts, no keyed rows): it needs no row of its own.
    if (b == 4 || b == 66 || counted > 0 || (other && b == 24))
        return true;
    // Reached only when no keyed row was found on a grid that needs one.
    ShowMsg(serverMessage(m_c.dm, 6053), QString(), TMsgKind::mkError, TMsgButton::mbtOK);
    return false;
}

// Tests the partner first and then the employee, each with a query of its own. A system option
// turns an exceeded limit from a question into a refusal.
bool BillChecks::checkCreditLimits(const BillCheckInputs& in)
{
    BillDocument& doc = m_c.doc;
    client::TdmClient& dm = m_c.dm;
    const int b = doc.billstyle();
    const double billTotal = doc.billTotal();
    // A limit of zero means no limit: 500 owed against 0 is fine, while 1000.01 against 1000 is
    // over.
    auto overLimit = [](double owed, double limit) { return !(owed - limit <= 0.00001 || std::abs(limit) <= 0.00001); };
    const QString partner = doc.headValue(hfPartner).trimmed();
    // Type 151 is looked up even with a blank partner; types 11, 23 and 25 need one.
    if (b == 151 || (oneOf(b, {11, 23, 25}) && !partner.isEmpty())) {
        client::ClientDataSet row(QStringLiteral("cdsCredit"));
        bool found = false;
        try {
            found = dm.OpenSQLData(QStringLiteral("BillEntry.PartnerBalance"), row, {{QStringLiteral("id"), partner}});
        } catch (const std::exception&) {
            // Leaves the whole check by exception: a limit that could not be read is not treated
            // as kept.
            throw UserError(QStringLiteral("提取往来单位应收应付数据失败。"));
        }
        // A partner without a record has no limit to exceed, so the check moves on to the
        // employee.
        if (found) {
            double balance = row.fieldByName(u"yslimit").asFloat();
            const double limit = row.fieldByName(u"climit").asFloat();
            // The balance of a posted bill already holds its old total, which must not count
            // twice. With a balance of 900, an old total of 200 and a new one of 250, the partner
            // owes 950 before payments.
            if (doc.state().billStatus() == bsPosted && in.saveKind == 2)
                balance -= in.billTotalAtLoad;
            const double owed = billTotal + balance - in.footer.accountTotal - in.footer.oddment;
            if (overLimit(owed, limit)) {
                const QString text = doc.headText(hfPartner);
                // Option 102 makes the limit strict for type 151 and option 28 for the other
                // three. Without it, or without a partner, the user may still agree to go on.
                if (((dm.SysOption(102) && b == 151) || (dm.SysOption(28) && oneOf(b, {11, 23, 25}))) && !partner.isEmpty()) {
                    ShowMsg(serverMessage(dm, 6108, {text, owed, limit}), QString(), TMsgKind::mkError, TMsgButton::mbtOK);
                    return false;
                }
                if (ShowMsg(formatArgs(QStringLiteral("客户［%s］的当前应收款［%f］超过了它允许的最大限额［%f］。\r\n\r\n是否继续过账？"),
                                       {text, owed, limit}),
                            QString(), TMsgKind::mkConfirmation, TMsgButton::mbtYes | TMsgButton::mbtNo)
                    != forms::mrYes)
                    return false;
            }
        }
    }
    const QString employee = doc.headValue(hfEmployee).trimmed();
    // From here on only types 11, 23 and 25 matter, so a bill of type 151 is done after the
    // partner's limit.
    if (!oneOf(b, {11, 23, 25}) || employee.isEmpty())
        return true;
    client::ClientDataSet row(QStringLiteral("cdsEmployeeCredit"));
    bool found = false;
    try {
        found = dm.OpenSQLData(QStringLiteral("BillEntry.EmployeeCredit"), row, {{QStringLiteral("id"), employee}});
    } catch (const std::exception&) {
        throw UserError(QStringLiteral("提取职员应收应付数据失败。"));
    }
    if (!found)
        return true;
    const double limit = row.fieldByName(u"climit").asFloat();
    const double owed = billTotal + row.fieldByName(u"yslimit").asFloat() - in.footer.accountTotal;
    if (!overLimit(owed, limit))
        return true;
    const QString text = doc.headText(hfEmployee);
    if (dm.SysOption(81)) {
        ShowMsg(serverMessage(dm, 6097, {text, owed, limit}), QString(), TMsgKind::mkError, TMsgButton::mbtOK);
        return false;
    }
    return ShowMsg(formatArgs(QStringLiteral("职员［%s］的当前应收款［%f］超过了他允许的最大限额［%f］，是否允许过账！"),
                              {text, owed, limit}),
                   QString(), TMsgKind::mkConfirmation, TMsgButton::mbtYes | TMsgButton::mbtNo)
        == forms::mrYes;
}

// Compares the cost totals of the two grids and, for a split only, can move the difference into
// the last line of the second grid. Returning true can therefore mean that the grid was changed.
bool BillChecks::checkAssemblyCost()
{
    BillDocument& doc = m_c.doc;
    GeneralWGridModel& main = doc.grid(false);
    GeneralWGridModel& other = doc.grid(true);
    // Positive when the main grid costs more than the second, so adding it to a second grid line
    // evens out the two totals.
    const double difference = main.GetColumnTotal(385) - other.GetColumnTotal(385);
    if (std::abs(difference) <= 0.00001)
        return true;
    // A split takes one goods apart (one main row, several second rows); any
    // other bill of the type assembles.
    const bool split = main.CountFilledRows(13) == 1 && other.CountFilledRows(13) > 1;
    if (!split) {
        ShowMsg(QStringLiteral("您组装的商品与原商品的成本金额不符，请调整。"), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
        return false;
    }
    const int answer = ShowMsg(
        QStringLiteral(
            "您拆分的商品与原商品的成本金额不符，剩余金额是否自动分配到最后一个拆分商品上？\r\n\r\n点[是]自动分配，点[否]分配到当前业务类型上。"),
        QString(), TMsgKind::mkConfirmation, TMsgButton::mbtYes | TMsgButton::mbtNo | TMsgButton::mbtCancel);
    if (answer == forms::mrCancel)
        return false;
    // Any other answer than yes lets the save go on with both grids as they are.
    if (answer != forms::mrYes)
        return true;
    // Kind 13 is the goods cell that the split test above counts, so it serves as key when the
    // layout names none.
    const int keyKind = doc.formLayout().other.key.idKind > 0 ? doc.formLayout().other.key.idKind : 13;
    int last = other.RowCount() - 1;
    // Blank rows at the end are passed over. The walk stops at row 0, the title row, which must
    // not receive the amount.
    while (last > 0 && other.GetCell(keyKind, last).trimmed().isEmpty())
        --last;
    if (last <= 0)
        return true; // no split line to take the difference
    // With 100 in the main grid and lines of 60 and 35 in the second, the difference of 5 raises
    // the last line to 40.
    const double amount = num4(other.GetCell(385, last)) + difference;
    const QString text = RoundTo4Str(amount);
    other.SetDataCell(385, last, text);
    other.SetDataCell(391, last, text);
    const double qty = num4(other.GetCell(311, last));
    // The unit price follows from the new amount, 40 over a quantity of 4 giving 10. A quantity of
    // zero can't divide, so the amount itself becomes the price.
    const QString price = RoundTo4Str(std::abs(qty) > 0.00001 ? amount / qty : amount);
    other.SetDataCell(361, last, price);
    other.SetDataCell(364, last, price);
    // The amount and price cells are all written before the row is refreshed, so it is not shown
    // with a new amount beside an old price.
    other.RefreshRow(last);
    other.ApplyEditText(311, last);
    return true;
}

} // namespace ledra::bills
