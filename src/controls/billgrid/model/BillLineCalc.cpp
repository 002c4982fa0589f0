// The bill-line calculation. Sections: helpers (kinds, magnitudes, the plain
// decimal reader of the totals); editable kinds; CellEdited with its refusals
// and plain-grid path; the line without a quantity column (bill types 160
// and 165); the recomputation of a line (compute); column totals.
#include "controls/billgrid/model/BillLineCalc.h"

#include "common/format/DateText.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ledra::billgrid {

namespace {

// Values beyond this cannot be stored as amounts with four decimals.
constexpr double kMaxMagnitude = 1e14;

const QString kErrorTitle = QStringLiteral("错误");

// Kinds that CellEdited passes on to the line calculation in a bill grid. Being listed here does
// not mean an edit succeeds: 369 and 421 pass, but compute refuses them unless Vchtype is 57.
bool isCalcKind(int kind, bool taxAmountEditable)
{
    switch (kind) {
    case 187:
    case 188:
    case 311:
    case 330:
    case 361:
    case 362:
    case 363:
    case 385:
    case 387:
    case 396:
    case 369:
    case 421:
        return true;
    case 386:
        return taxAmountEditable;
    default:
        return false;
    }
}

// In a plain grid, only these ranges fire the totals event after a cell is stored; 187 and 361,
// for instance, are numbers but lie outside them.
bool isSummed(int kind)
{
    return (kind >= 311 && kind <= 350) || (kind >= 385 && kind <= 440);
}

// Kinds whose cells show a number.
bool showsAsNumber(int kind)
{
    return kind == 11 || kind == 187 || kind == 156 || kind == 157 || (kind >= 311 && kind <= 350) || (kind >= 361 && kind <= 380)
        || (kind >= 385 && kind <= 440);
}

// NaN and infinity fail as well as large magnitudes, so divisions may run unchecked as long as
// their results pass through here before being stored.
bool usable(double x)
{
    return std::isfinite(x) && std::fabs(x) <= kMaxMagnitude;
}

// A ratio of practically zero counts as 1, which keeps it usable as a divisor. The magnitude is
// tested, so a negative ratio is returned unchanged.
double ratioOrOne(double ratio)
{
    return std::fabs(ratio) <= 0.00001 ? 1.0 : ratio;
}

// The ten-thousandths of a plain decimal text ("-12.34567", at most 15
// digits, 11 before the point), rounded half away from zero as StrToFloat4 rounds; false for any
// other text, which the caller reads the slow way.
bool plainUnits(QStringView text, std::int64_t& units)
{
    // "-12.34567" gives whole 12, frac 3456 and a fifth digit of 6 that rounds up, so units become
    // -123457.
    qsizetype i = 0;
    const qsizetype n = text.size();
    const bool negative = n > 0 && text[0] == u'-';
    if (negative)
        ++i;
    std::int64_t whole = 0;
    int digits = 0;
    const qsizetype intStart = i;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits)
        whole = whole * 10 + (text[i].unicode() - u'0');
    // Up to eleven whole digits: the units stay far inside 64 bits.
    if (i == intStart || i - intStart > 11)
        return false;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
            if (fracDigits < 4) {
                frac = frac * 10 + (text[i].unicode() - u'0');
                ++fracDigits;
            } else if (fracDigits == 4) {
                // The fifth decimal alone decides the rounding; later ones are only counted
                // towards the digit limit.
                roundUp = text[i] >= u'5';
                ++fracDigits;
            }
        }
    }
    // Anything left over, such as a space, a comma or an exponent, sends the text to the slow
    // reader.
    if (i != n || digits > 15)
        return false;
    // Short fractions are padded to four places: "1.5" has frac 5, which becomes 5000, giving
    // 15000 units.
    for (; fracDigits < 4; ++fracDigits)
        frac *= 10;
    // The round-up is added after the parts are joined, so it carries into the whole part:
    // "0.99995" is 9999 + 1 = 10000 units, exactly 1.
    units = whole * 10000 + std::min<std::int64_t>(frac, 9999) + (roundUp ? 1 : 0);
    // The sign goes on last, which makes the rounding of negative numbers go away from zero too.
    if (negative)
        units = -units;
    return true;
}

} // namespace

// The values of one line while it is recomputed.
struct BillLineCalc::Line {
    // Cells behind the fields: ratio 11, r 188 as a fraction, d 187, q 311, aux 330, c 364. d
    // starts at 1 because it is a factor and a divisor, so a grid without column 187 calculates
    // neutrally.
    double ratio = 0, r = 0, d = 1, q = 0, aux = 0, c = 0;
    // Cells behind the fields: p 361, amount 385, dprice 363, damt 396, tax 386, tprice 362, total
    // 387, camt 391.
    double p = 0, amount = 0, dprice = 0, damt = 0, tax = 0, tprice = 0, total = 0, camt = 0;
    bool overflow = false;
};

// The kind whose cell shows that a line has its base record. In a bill grid an empty cell there
// makes CellEdited refuse the edit and GetColumnTotal skip the line.
int BillLineCalc::KeyIdKind() const
{
    switch (BasicType) {
    case LineBasicType::btAtype:
        return 56;
    case LineBasicType::btPtype:
        return 13;
    case LineBasicType::btBtype:
        return 40;
    case LineBasicType::btEtype:
        return 53;
    case LineBasicType::btKtype:
        return 48;
    default:
        return 0;
    }
}

// ReadOnly is final and the event is not even asked. Otherwise the event has the last word: it can
// grant a kind missing from the list, such as 330, or withdraw a listed one.
bool BillLineCalc::CanModifyKind(int kind) const
{
    if (ReadOnly)
        return false;
    bool can = false;
    switch (kind) {
    case 1:
    case 2:
    case 10:
    case 26:
    case 27:
    case 46:
    case 47:
    case 54:
    case 55:
    case 81:
    case 100:
    case 187:
    case 188:
    case 311:
    case 361:
    case 362:
    case 363:
    case 385:
    case 387:
    case 396:
        can = true;
        break;
    case 386:
        can = TaxAmountEditable;
        break;
    default:
        break;
    }
    if (CanModifyForFieldEvent)
        CanModifyForFieldEvent(kind, can);
    return can;
}

double BillLineCalc::R(int kind, double x) const
{
    // Callers check the inputs; a value that is not finite never reaches the rounding.
    return usable(x) ? RoundFloatDigits(m_rows.kindDigits(kind), x) : x;
}

void BillLineCalc::fireTotals()
{
    if (!ReadOnly && CalcHejiEvent)
        CalcHejiEvent();
}

// Only the visible text is put back; stored cells are not touched and the totals event is not
// fired from here.
EditOutcome BillLineCalc::refuse(int kind, int row)
{
    // The edit cell gets the text it was entered with; any other cell that a
    // form recalculated shows its own stored value again, not the edit cell's.
    if (kind == m_rows.editKind() && row == m_rows.editRow())
        m_rows.setVisibleText(kind, row, m_rows.rememberedText());
    else
        m_rows.setVisibleText(kind, row, m_rows.formatCell(m_rows.cell(kind, row), kind));
    return EditOutcome::Refused;
}

// The row is refreshed before the totals event, so a handler runs when the line is already up to
// date on screen.
EditOutcome BillLineCalc::finish(int row, EditOutcome outcome)
{
    m_rows.refreshRow(row);
    fireTotals();
    return outcome;
}

// Both arguments must be 0 to mean the edit cell. Row 0 with another kind is the heading, which
// CellEdited leaves alone.
EditOutcome BillLineCalc::RecalcCell(int kind, int row)
{
    if (kind == 0 && row == 0) {
        kind = m_rows.editKind();
        row = m_rows.editRow();
    }
    return CellEdited(kind, row, m_rows.visibleText(kind, row));
}

// The tests run in a fixed order: range, missing base record, clearing the line, plain texts and
// dates, then the plain grid (Vchtype 0) or the bill calculation. A bill line without its record
// is therefore refused even when its name is being cleared.
EditOutcome BillLineCalc::CellEdited(int kind, int row, const QString& text)
{
    if (row <= 0 || row >= m_rows.rowCount() || kind < 0 || kind >= kDataKindCount)
        return EditOutcome::Kept;
    // Visible texts are addressed by row, stored cells by dataRow; the two must not be mixed up.
    const int dataRow = m_rows.linkedRow(row);
    // The text must be in the visible cell before the calculation, because compute reads the
    // quantity, 187 and 188 from there and not from its argument v.
    m_rows.setVisibleText(kind, row, text);

    // A line whose base record has not been picked cannot be edited.
    if (Vchtype != 0 && m_rows.dataCell(KeyIdKind(), dataRow).isEmpty())
        return refuse(kind, row);

    // Clearing the name of the line's record empties the line.
    int nameKind = -1;
    switch (BasicType) {
    case LineBasicType::btPtype:
        nameKind = 2;
        break;
    case LineBasicType::btAtype:
        nameKind = 55;
        break;
    case LineBasicType::btBtype:
        nameKind = 27;
        break;
    case LineBasicType::btKtype:
        nameKind = 47;
        break;
    default:
        break;
    }
    if (text.isEmpty() && kind == nameKind) {
        m_rows.clearDataRow(dataRow);
        // The remembered name is dropped as well, otherwise a later refusal would write it back
        // into the emptied line.
        m_rows.setRememberedText(QString());
        return finish(row, EditOutcome::Cleared);
    }

    // Plain texts.
    if (kind == 10 || kind == 100) {
        m_rows.setDataCell(kind, dataRow, text);
        return EditOutcome::Stored;
    }
    if (kind == 81) {
        QString date = m_rows.isShown(81) ? m_rows.visibleText(81, row) : text;
        if (!date.trimmed().isEmpty()) {
            // An invalid date does not refuse the edit: after the message an empty date is shown
            // and stored, and the outcome is still Stored.
            if (IsDateStrInvalid(date)) {
                if (ShowMessage)
                    ShowMessage(QStringLiteral("日期输入错误，正确格式应该是：2004-01-01"), kErrorTitle);
                date.clear();
            } else {
                const QChar sep = currentDateLocale().separator;
                // Year, month and day are cut out by position and joined with the locale's
                // separator: "2004/01/05" becomes "2004-01-05" where that is a hyphen. This relies
                // on the check above having passed the text.
                date = date.mid(0, 4) + sep + date.mid(5, 2) + sep + date.mid(8, 2);
            }
            m_rows.setVisibleText(81, row, date);
        }
        m_rows.setDataCell(81, dataRow, date);
        return EditOutcome::Stored;
    }

    // Plain grid: the formatted text is stored.
    if (Vchtype == 0) {
        if (kind >= 158 && kind <= 162)
            return EditOutcome::Kept;
        // A number no amount can hold is refused here too, not stored.
        if (showsAsNumber(kind) && !usable(StrToFloatDigits(text, 8))) {
            if (ShowMessage)
                ShowMessage(tooLargeMessage(), kErrorTitle);
            return refuse(kind, row);
        }
        // The same formatted text is shown and stored, so the stored value has no more detail than
        // the cell displays.
        const QString formatted = m_rows.formatCell(text, kind);
        m_rows.setVisibleText(kind, row, formatted);
        m_rows.setDataCell(kind, dataRow, formatted);
        if (isSummed(kind))
            fireTotals();
        return EditOutcome::Stored;
    }

    // Bill grid.
    if (!isCalcKind(kind, TaxAmountEditable)) {
        m_rows.setVisibleText(kind, row, m_rows.formatCell(m_rows.dataCell(kind, dataRow), kind));
        return EditOutcome::Kept;
    }
    const double v = StrToFloatDigits(text, m_rows.kindDigits(kind));
    if (!usable(v)) {
        if (ShowMessage)
            ShowMessage(tooLargeMessage(), kErrorTitle);
        return refuse(kind, row);
    }
    // compute divides by the visible quantity, so a grid without column 311 needs its own path.
    if (!m_rows.isShown(311))
        return noQuantityColumn(kind, row, v);
    return compute(kind, row, v, text);
}

// Lines without a quantity link just four cells: amount 385, rate 188, tax 386 and total 387. That
// link exists for bill types 160 and 165; for others, the value, already checked by CellEdited,
// goes into 385 and nothing is derived.
EditOutcome BillLineCalc::noQuantityColumn(int kind, int row, double v)
{
    const int dataRow = m_rows.linkedRow(row);
    if (Vchtype != 160 && Vchtype != 165) {
        m_rows.setDataCell(385, dataRow, RoundTo4Str(v));
        return finish(row, EditOutcome::Recomputed);
    }
    // The rate is stored as a percentage and used as a fraction: 13 becomes 0.13.
    const double r0 = StrToIntSafe(m_rows.dataCell(188, dataRow)) / 100.0;
    double amount = 0, r = r0, total = 0, tax = 0;
    // With amount 100 and rate 13 the total is 113. Typing a total of 226 instead works backwards:
    // 226 / 1.13 = 200.
    switch (kind) {
    case 385:
        amount = v;
        total = R(387, (1 + r) * amount);
        break;
    case 188:
        amount = StrToFloatDigits(m_rows.dataCell(385, dataRow), m_rows.kindDigits(385));
        r = v / 100;
        total = R(387, (1 + r) * amount);
        break;
    case 387:
        total = v;
        amount = R(385, total / (1 + r));
        break;
    default:
        // Only the amount, the rate and the total can be typed without a quantity.
        return refuse(kind, row);
    }
    // Taking the tax as the difference of the rounded values makes amount plus tax equal the
    // total. A rate of -100 makes the divisor above 0; the non-finite result is caught by the
    // check that follows.
    tax = total - amount;
    if (!usable(amount) || !usable(total) || !usable(tax)) {
        if (ShowMessage)
            ShowMessage(tooLargeMessage(), kErrorTitle);
        return refuse(kind, row);
    }
    m_rows.setDataCell(385, dataRow, RoundTo4Str(amount));
    m_rows.setDataCell(188, dataRow, RoundTo4Str(r * 100));
    m_rows.setDataCell(386, dataRow, RoundTo4Str(tax));
    m_rows.setDataCell(387, dataRow, RoundTo4Str(total));
    return finish(row, EditOutcome::Recomputed);
}

// Reads the line into L, settles zero quantities, lets the typed kind choose which values are
// derived from which, then checks all results and writes the line back.
EditOutcome BillLineCalc::compute(int kind, int row, double v, const QString& text)
{
    const int dataRow = m_rows.linkedRow(row);
    // The second argument names the kind whose digits apply, which may differ from the cell read:
    // 368 is read with the digits of 361.
    auto stored = [&](int k, int digitsKind) { return StrToFloatDigits(m_rows.dataCell(k, dataRow), m_rows.kindDigits(digitsKind)); };
    auto stored4 = [&](int k) { return StrToFloat4(m_rows.dataCell(k, dataRow)); };
    auto shown = [&](int k, int digitsKind) { return StrToFloatDigits(m_rows.visibleText(k, row), m_rows.kindDigits(digitsKind)); };

    Line L;
    L.ratio = stored4(11);
    if (m_rows.isShown(188))
        L.r = StrToIntSafe(m_rows.visibleText(188, row)) / 100.0;
    // A factor below 0.0001, including a typed 0, counts as 1. Several cases divide by L.d and
    // depend on this.
    if (m_rows.isShown(187)) {
        L.d = shown(187, 187);
        if (L.d < 0.0001)
            L.d = 1;
    }
    L.q = shown(311, 311);
    L.aux = m_rows.isShown(330) ? shown(330, 311) : 0;
    L.c = stored(364, 364);

    // Zero quantity: every division below is by the quantity. Bill type 57
    // allows negative quantities, and its two adjustment kinds guard
    // themselves; its other kinds are kept from a zero quantity here too.
    const bool priceAdjust = Vchtype == 57;
    const bool zeroQty = priceAdjust ? kind != 369 && kind != 421 && (kind == 330 ? std::fabs(L.aux) <= 0.0001 : std::fabs(L.q) < 0.0001)
                                     : (kind == 330 ? L.aux <= 0.0001 : L.q < 0.0001);
    if (zeroQty) {
        // 187 and 188 can be entered before there is a quantity: they are stored without
        // recomputing the line. Other kinds are refused, but the row is still refreshed and the
        // totals event fired.
        EditOutcome outcome = EditOutcome::Refused;
        if (kind == 187 || kind == 188) {
            m_rows.setDataCell(kind, dataRow, RoundTo4Str(v));
            m_rows.setVisibleText(kind, row, m_rows.dataCell(kind, dataRow));
            outcome = EditOutcome::Stored;
        } else {
            refuse(kind, row);
        }
        return finish(row, outcome);
    }

    // Works forward from quantity, price, factor and rate. With q 10, p 5, d 0.9 and r 0.13:
    // amount 50, damt 45, dprice 4.5, total 50.85, tprice 5.085, tax 5.85, before rounding to each
    // kind's digits. While 361 is masked, the typed value is ignored and the stored price used.
    auto priceRule = [&](int typed) {
        L.p = typed == 361 && !m_rows.isMasked(361) ? v : stored(361, 361);
        L.amount = R(385, L.q * L.p);
        L.damt = R(396, L.p * L.q * L.d);
        L.dprice = R(363, L.damt / L.q);
        L.total = R(387, L.p * L.q * L.d * (1 + L.r));
        L.tprice = R(362, L.total / L.q);
        L.tax = R(386, L.total - L.damt);
    };
    // AllowZeroPrice only silences the message. The edit is refused either way, because the price
    // is the divisor that yields the factor 187.
    auto refuseNoPrice = [&]() {
        if (!AllowZeroPrice && ShowMessage)
            ShowMessage(QStringLiteral("请先录入单价！"), kErrorTitle);
        return refuse(kind, row);
    };

    switch (kind) {
    case 311:
        // With ratio 12, a quantity of 24 gives an auxiliary quantity of 2.
        if (AuxUnitLinked && AuxFromQty)
            L.aux = L.q / ratioOrOne(L.ratio);
        priceRule(kind);
        break;
    case 330:
        // The reverse of the quantity case: 3 auxiliary units at ratio 12 make a quantity of 36.
        // The value is read again with the digits of 330, since the first read used those of 311.
        if (AuxUnitLinked) {
            L.aux = shown(330, 330);
            L.q = L.aux * ratioOrOne(L.ratio);
        }
        priceRule(kind);
        break;
    case 187:
    case 188:
    case 361:
        priceRule(kind);
        break;
    case 385:
        // The amount fixes the price while factor and rate stay: 50 over a quantity of 4 gives a
        // price of 12.5. The remaining values then follow from that rounded price.
        L.amount = v;
        L.p = stored(361, 361);
        L.q = stored(311, 311);
        if (L.q <= 0.0001) {
            L.amount = 0;
        } else {
            L.p = R(361, L.amount / L.q);
            L.damt = R(396, L.amount * L.d);
            L.dprice = R(363, L.damt / L.q);
            L.total = R(387, L.p * L.q * L.d * (1 + L.r));
            L.tprice = R(362, L.total / L.q);
            L.tax = R(386, L.total - L.damt);
        }
        break;
    case 387:
        // Strips the tax, then the factor. Total 113 at r 0.13, q 10 and d 0.8: tax 13, damt 100,
        // dprice 10, amount 125, price 12.5.
        L.total = v;
        L.tax = R(386, L.total * L.r / (1 + L.r));
        L.damt = L.total - L.tax;
        L.tprice = R(362, L.total / L.q);
        L.dprice = R(363, L.damt / L.q);
        L.amount = R(385, L.damt / L.d);
        L.p = R(361, L.amount / L.q);
        break;
    case 362:
        // The whole chain is worked out unrounded and rounded only at the end, so a rounded unit
        // price is not multiplied up by the quantity.
        L.tprice = v;
        L.total = v * L.q;
        L.dprice = v / (1 + L.r);
        L.tax = L.dprice * L.q * L.r;
        L.damt = L.total - L.tax;
        L.amount = L.damt / L.d;
        L.p = L.dprice / L.d;
        L.total = R(387, L.total);
        L.dprice = R(363, L.dprice);
        L.tax = R(386, L.tax);
        L.damt = R(396, L.damt);
        L.amount = R(385, L.amount);
        L.p = R(361, L.p);
        break;
    case 363:
        // The price stays and the factor gives way: a stored price of 20 and a typed 15 give a
        // factor of 0.75. damt comes from the typed value, so rounding the factor does not disturb
        // it.
        L.dprice = v;
        L.damt = R(396, v * L.q);
        L.p = stored(361, 361);
        if (L.p < 0.0001)
            return refuseNoPrice();
        L.amount = R(385, L.p * L.q);
        L.d = R(187, L.dprice / L.p);
        L.total = R(387, (1 + L.r) * L.damt);
        L.tprice = R(362, L.total / L.q);
        L.tax = R(386, L.total - L.damt);
        break;
    case 396:
        // Like 363, but starting from the line's amount: 30 over a quantity of 2 is 15, and
        // against a price of 20 the factor is 0.75.
        L.damt = v;
        L.p = stored(361, 361);
        if (L.p < 0.0001)
            return refuseNoPrice();
        L.amount = R(385, L.p * L.q);
        L.dprice = R(363, L.damt / L.q);
        L.d = R(187, L.dprice / L.p);
        L.total = R(387, (1 + L.r) * L.damt);
        L.tprice = R(362, L.total / L.q);
        L.tax = R(386, L.total - L.damt);
        break;
    case 386: {
        // The old tax is the stored total less the stored 396, not the stored 386 itself.
        const double oldtax = stored4(387) - stored4(396);
        L.p = stored(361, 361);
        L.tax = v;
        // A change of up to TaxTotalDecimal counts as a rounding correction. With the default
        // 0.03, going from 13 to 13.02 changes the tax and leaves prices, amounts and rate as
        // stored; a larger change derives a new rate.
        if (std::fabs(oldtax - v) > TaxTotalDecimal) {
            const double base = L.p * L.q;
            double r1 = 0;
            L.r = 0;
            if (base != 0) {
                r1 = v / (base * L.d);
                // The stored rate is a whole percentage, while the exact r1 goes on into the
                // prices. The 0.01 pushes halves upward: 12.5 becomes 13, where nearbyint's usual
                // half-to-even would give 12.
                L.r = std::nearbyint(r1 * 100 + 0.01) / 100;
            }
            L.total = R(387, base * L.d * (1 + r1));
            L.tprice = R(362, L.total / L.q);
            L.dprice = R(363, L.tprice / (1 + r1));
            L.damt = L.total - v;
            L.amount = R(385, L.damt / L.d);
            L.p = R(361, L.dprice / L.d);
        } else {
            L.r = stored4(188) / 100;
            L.total = stored4(387);
            L.tprice = stored4(362);
            L.dprice = stored4(363);
            L.damt = stored4(396);
            L.amount = stored4(385);
            L.p = stored4(361);
        }
        break;
    }
    case 369:
    case 421: {
        if (!priceAdjust)
            return refuse(kind, row); // price adjustment lines only
        if (kind == 369) {
            // The amount is the price difference times the quantity: from 10 to 12 over 5 units is
            // 10. The new price is read from the text with the digits of 361, not taken from v.
            const double newPrice = StrToFloatDigits(text, m_rows.kindDigits(361));
            const double oldPrice = stored(368, 361);
            L.amount = R(385, (newPrice - oldPrice) * L.q);
            L.damt = L.amount;
            L.d = 0;
            L.p = newPrice;
            L.dprice = oldPrice;
            if (!usable(L.amount) || !usable(newPrice)) {
                L.overflow = true;
            } else {
                // The common write-back at the end has no 369 or 421, so each branch stores these
                // two itself.
                m_rows.setDataCell(369, dataRow, FloatToStrBlank(newPrice));
                m_rows.setDataCell(421, dataRow, FloatToStrBlank(L.amount));
            }
        } else {
            // The new price is the adjustment spread over the quantity; without
            // a quantity there is none, and the line is left as it was.
            if (std::fabs(L.q) < 0.0001)
                return refuse(kind, row);
            const double oldPrice = stored4(368);
            const double a = StrToFloat4(text);
            // The inverse of 369: an adjustment of 10 over 5 units on an old price of 10 gives a
            // new price of 12.
            const double newPrice = a / L.q + oldPrice;
            L.damt = a;
            L.dprice = newPrice;
            L.amount = a;
            L.p = newPrice;
            if (!usable(newPrice) || !usable(a)) {
                L.overflow = true;
            } else {
                m_rows.setDataCell(421, dataRow, FloatToStrBlank(R(385, a)));
                m_rows.setDataCell(369, dataRow, FloatToStrBlank(R(361, newPrice)));
            }
        }
        break;
    }
    default:
        return refuse(kind, row);
    }

    // Calculated after the switch because some cases replace the quantity, for example 330 with
    // linked units.
    L.camt = R(391, L.c * L.q);

    // Infinity and NaN from the divisions above are caught here too. The check must stay ahead of
    // the write-back below, so that one bad value keeps all thirteen cells from being written.
    for (double x : {L.q, L.aux, L.p, L.amount, L.d, L.dprice, L.damt, L.r, L.tax, L.tprice, L.total, L.c, L.camt})
        if (!usable(x))
            L.overflow = true;
    if (L.overflow) {
        if (ShowMessage)
            ShowMessage(tooLargeMessage(), kErrorTitle);
        return refuse(kind, row);
    }

    m_rows.setDataCell(311, dataRow, FloatToStrBlank(L.q));
    m_rows.setDataCell(330, dataRow, FloatToStrBlank(L.aux));
    m_rows.setDataCell(361, dataRow, FloatToStrBlank(L.p));
    m_rows.setDataCell(385, dataRow, FloatToStrBlank(L.amount));
    m_rows.setDataCell(187, dataRow, FloatToStrBlank(L.d));
    m_rows.setDataCell(363, dataRow, FloatToStrBlank(L.dprice));
    m_rows.setDataCell(396, dataRow, FloatToStrBlank(L.damt));
    // Back from fraction to percentage, the form in which 188 is read.
    m_rows.setDataCell(188, dataRow, FloatToStrBlank(L.r * 100));
    m_rows.setDataCell(386, dataRow, FloatToStrBlank(L.tax));
    m_rows.setDataCell(362, dataRow, FloatToStrBlank(L.tprice));
    m_rows.setDataCell(387, dataRow, FloatToStrBlank(L.total));
    m_rows.setDataCell(364, dataRow, FloatToStrBlank(L.c));
    m_rows.setDataCell(391, dataRow, FloatToStrBlank(L.camt));
    return finish(row, EditOutcome::Recomputed);
}

double BillLineCalc::GetColumnTotal(int kind) const
{
    // The values have four decimals; summing them as whole ten-thousandths
    // keeps the total exact (0.1 + 0.2 is 0.3). Sums beyond the exact range of
    // a double fall back to adding the doubles.
    constexpr double kExactLimit = 1e11;
    const int key = KeyIdKind();
    std::int64_t units = 0;
    double fallback = 0;
    bool exact = true;
    // Row 0 is the heading. Rows are taken as stored, so the order on screen does not matter.
    for (int r = 1; r < m_rows.rowCount(); ++r) {
        if (Vchtype != 0 && m_rows.dataView(key, r).isEmpty())
            continue;
        const QStringView text = m_rows.dataView(kind, r);
        if (text.isEmpty())
            continue;
        std::int64_t plain = 0;
        if (exact && plainUnits(text, plain)) {
            units += plain;
            // Both sums run side by side, so falling back to the doubles needs no second pass.
            fallback += double(plain) / 10000.0;
            continue;
        }
        const double value = StrToFloat4(text);
        fallback += value;
        // Below 1e11 a value is under 1e15 units, which a double still holds exactly. One larger
        // or non-finite value switches the exact sum off for the rest of the column.
        if (exact && std::isfinite(value) && std::fabs(value) < kExactLimit)
            units += std::llround(value * 10000.0);
        else
            exact = false;
    }
    // Up to 2^53 a double represents every whole number, so the conversion loses nothing before
    // the single division.
    if (exact && std::llabs(units) < (std::int64_t(1) << 53))
        return static_cast<double>(units) / 10000.0;
    return fallback;
}

} // namespace ledra::billgrid
