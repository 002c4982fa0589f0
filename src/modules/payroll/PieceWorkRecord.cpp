/*
 * Keeps a piece-work record's quantity and amount in step at its unit price and sends the record
 * to the server. The boxes hold text, so the methods read it into Decimal, calculate there and
 * write text back. Leaving one box overwrites the other, and saving works the amount out again
 * from price and quantity.
 */
#include "modules/payroll/PieceWorkRecord.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"

namespace ledra::payroll {
namespace {

// A box's number at the given decimals (read leniently).
Decimal numberOf(const QString& text, int decimals)
{
    return Decimal::fromDouble(StrToFloat4B(text), 4).rescaled(decimals);
}

QString cents(const Decimal& d)
{
    return d.rescaled(2).toString();
}

// Writes "0.00" into the amount when the price reads as zero, so callers stop before they multiply
// or divide by it.
bool priceIsZero(const QString& price, QString& amount)
{
    if (!numberOf(price, 4).isZero())
        return false;
    inform(QStringLiteral("单件工价为0，总价为0"));
    amount = QStringLiteral("0.00");
    return true;
}

} // namespace

bool PieceWorkRecord::leaveQuantity()
{
    if (quantity.trimmed().isEmpty())
        return false;
    quantity = RoundTo4Str(numberOf(quantity, 4).toDouble());
    // An empty price leaves the amount as it was; a zero price sets it to "0.00".
    if (price.trimmed().isEmpty() || priceIsZero(price, amount))
        return false;
    const Decimal qty = numberOf(quantity, 2);
    amount = cents(numberOf(price, 4).multiply(qty, 4));
    quantity = RoundTo4Str(qty.toDouble());
    return true;
}

bool PieceWorkRecord::leaveAmount()
{
    if (amount.trimmed().isEmpty())
        return false;
    amount = RoundTo4Str(numberOf(amount, 4).toDouble());
    if (price.trimmed().isEmpty() || priceIsZero(price, amount))
        return false;
    const Decimal total = numberOf(amount, 2);
    // Divides to four decimals, then goes down to two: 10.00 at 3.0000 gives 3.3333, then 3.33.
    quantity = RoundTo4Str(Decimal::mulDiv(total, Decimal(1, 0), numberOf(price, 4), 4).rescaled(2).toDouble());
    amount = cents(total);
    return true;
}

bool PieceWorkRecord::save(forms::FrameworkServices& services, QChar mode, qint64 id)
{
    const Decimal qty = numberOf(quantity, 2);
    // The amount can change here: 3.33 at 3.0000 is saved as 9.99 even if 10.00 was typed.
    amount = cents(numberOf(price, 4).multiply(qty, 4));
    const int code = services.ServerExecuteProc(QStringLiteral("Z_new_jjgzone"),
                                                {QStringLiteral("@lId"), QStringLiteral("@szzcId"), QStringLiteral("@szDate"),
                                                 QStringLiteral("@lWorkOId"), QStringLiteral("@dQty"), QStringLiteral("@dTotal"),
                                                 QStringLiteral("@cModal")},
                                                {mode == u'A' ? qint64(1) : id, employeeId, date, workOrder, qty.toString(), amount,
                                                 QString(mode)},
                                                nullptr);
    // Only -1 counts as failure; other codes pass as success.
    if (code == -1) {
        inform(mode == u'A' ? QStringLiteral("添加数据错误！") : QStringLiteral("修改数据错误！"));
        return false;
    }
    return true;
}

} // namespace ledra::payroll
