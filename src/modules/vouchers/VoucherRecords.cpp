/*
 * Answers voucher questions from its arguments alone, without a server call or window state, so
 * equal input gives equal answers. The state codes stateOfHeader picks from the operator ids are
 * the ones commandsFor tests when it enables commands. checkTypeRule looks up a type's rule and
 * holds it against the account classes found on the debit and credit sides, while loadedQuantity
 * settles the quantity and price of a line read back. The custom items of a line are reached by
 * number, over fields of different types.
 */
#include "modules/vouchers/VoucherRecords.h"

#include "common/format/NumberFormat.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace ledra::vouchers {

QString VoucherLine::customItemText(int n) const
{
    if (n >= 1 && n <= 10)
        return textItems[std::size_t(n - 1)];
    switch (n) {
    // RoundTo4Str, not QString::number: six significant digits would show
    // 1234567.89 as "1.23457e+06" in the auxiliary dialog, and OK would
    // read that back short.
    case 11:
        return RoundTo4Str(item11);
    case 12:
        return RoundTo4Str(item12);
    case 13:
        return QString::number(item13);
    case 14:
        return QString::number(item14);
    case 15:
        return item15;
    case 16:
        return item16;
    default:
        return {};
    }
}

// Text that does not parse stores 0 in items 11 to 14, so "12.5" given to the integer item 13
// becomes 0. An n outside 1 to 16 changes nothing.
void VoucherLine::setCustomItemText(int n, const QString& value)
{
    if (n >= 1 && n <= 10) {
        // Items 1-6 hold 61 characters, 7-10 121.
        textItems[std::size_t(n - 1)] = value.left(n <= 6 ? 61 : 121);
        return;
    }
    switch (n) {
    case 11:
        item11 = value.toDouble();
        break;
    case 12:
        item12 = value.toDouble();
        break;
    case 13:
        item13 = value.toInt();
        break;
    case 14:
        item14 = value.toInt();
        break;
    case 15:
        item15 = value.left(11);
        break;
    case 16:
        item16 = value.left(11);
        break;
    default:
        break;
    }
}

void VoucherLine::clearAuxiliary()
{
    // Copies, not references, because the assignment below overwrites the members. Resetting the
    // whole line also covers fields added to VoucherLine later; one that must survive has to be
    // kept and restored here.
    const QString acidKept = acid, codeKept = AaCode, nameKept = ationname, notesKept = Notes;
    *this = VoucherLine{};
    acid = acidKept;
    AaCode = codeKept;
    ationname = nameKept;
    Notes = notesKept;
}

VoucherMark voucherMark(int index, const QString& errorMarkerName)
{
    switch (index) {
    case 1:
        return {true, QStringLiteral("作  废"), Qt::red};
    case 2:
    case 3:
        return {true, QStringLiteral("红  冲"), Qt::red};
    case 4:
        return {true, QStringLiteral("标错:%1").arg(errorMarkerName), Qt::red};
    default:
        return {};
    }
}

// The first match wins: a voucher with both an auditor and a poster shows as posted, and a draft
// is unfinished whatever operators it carries.
int stateOfHeader(bool draft, const VoucherOperators& ops)
{
    if (draft)
        return vsUnfinished;
    if (!ops.poster.isEmpty())
        return vsPosted;
    if (!ops.auditor.isEmpty())
        return vsAudited;
    if (!ops.voider.isEmpty())
        return vsVoid;
    if (!ops.errorMarker.isEmpty())
        return vsError;
    return vsSaved;
}

VoucherCommands commandsFor(int state, int redState, int cashierState, bool linesEditable)
{
    VoucherCommands c;
    c.cashierSign = (state == vsSaved || state == vsAudited) && (cashierState == csUnsigned || cashierState == csSigned);
    c.unAudit = state == vsAudited;
    c.audit = state == vsSaved;
    // At most csUnsigned means no signature is needed or none is given yet; once the cashier has
    // signed, these commands and saving are off.
    c.markError = c.deleteVoucher = (state == vsSaved || state == vsError) && cashierState <= csUnsigned;
    c.save = (state == vsNew || state == vsUnfinished || state == vsSaved || state == vsError) && redState == rsNone
        && cashierState <= csUnsigned;
    // Builds on c.save, so it has to stay below that assignment.
    c.insertLine = c.deleteLine = c.save && linesEditable;
    c.previous = c.next = state != vsNew;
    return c;
}

namespace {

// D wants the rule's classes on the debit side and no cash or bank account on the credit side, L
// wants them on the credit side, N bars them from both sides.
enum class RuleLetter { None, D, L, N, Unknown };

struct TypeRule {
    RuleLetter letter;
    int classMask; // kCashClass | kBankClass
};

TypeRule ruleOf(int typeId)
{
    const int both = kCashClass | kBankClass;
    switch (typeId) {
    case 1:
        return {RuleLetter::None, 0};
    case 2:
        return {RuleLetter::D, both};
    case 3:
        return {RuleLetter::L, both};
    case 4:
    case 9:
        return {RuleLetter::N, both};
    case 5:
        return {RuleLetter::D, kCashClass};
    case 6:
        return {RuleLetter::L, kCashClass};
    case 7:
        return {RuleLetter::D, kBankClass};
    case 8:
        return {RuleLetter::L, kBankClass};
    default:
        return {RuleLetter::Unknown, 0};
    }
}

QString classText(int mask)
{
    if (mask == (kCashClass | kBankClass))
        return QStringLiteral("现金类或银行类");
    return mask == kCashClass ? QStringLiteral("现金类") : QStringLiteral("银行类");
}

// An empty side has no class, so D and L refuse it where they need an account, while N accepts it.
bool sideHas(const QList<int>& classes, int mask)
{
    for (int c : classes)
        if (c & mask)
            return true;
    return false;
}

} // namespace

TypeRuleAnswer checkTypeRule(int typeId, const QString& fullName, const QList<int>& debitClasses, const QList<int>& creditClasses)
{
    const TypeRule rule = ruleOf(typeId);
    const auto refuse = [&](const char16_t* ruleText, int mask) {
        return TypeRuleAnswer{true, QStringLiteral("［%1］%2\r\r   %3").arg(fullName, QString::fromUtf16(ruleText), classText(mask))};
    };
    const int both = kCashClass | kBankClass;
    switch (rule.letter) {
    case RuleLetter::None:
        return {};
    case RuleLetter::Unknown:
        return {false, {}};
    case RuleLetter::D:
        if (!sideHas(debitClasses, rule.classMask))
            return refuse(u"的借方必须包含下列科目", rule.classMask);
        // Tests both classes even when the type names one: type 5 with cash on the debit and bank
        // on the credit side is refused, since 2 & 3 is not 0.
        if (sideHas(creditClasses, both))
            return refuse(u"的贷方不能包含下列任何科目", both);
        return {};
    case RuleLetter::L:
        // The debit side stays unchecked, so a transfer between bank and cash passes under type 3.
        if (!sideHas(creditClasses, rule.classMask))
            return refuse(u"的贷方必须包含下列科目", rule.classMask);
        return {};
    case RuleLetter::N:
        if (sideHas(debitClasses, rule.classMask))
            return refuse(u"的借方不能包含下列任何科目", rule.classMask);
        if (sideHas(creditClasses, rule.classMask))
            return refuse(u"的贷方不能包含下列任何科目", rule.classMask);
        return {};
    }
    return {};
}

// A price below kZero counts as not given and is worked out from amount and quantity: price 0,
// debit 300 and debitQty 4 give 75. Without a positive quantity the price stays as it came, which
// also avoids dividing by zero.
LoadedQuantity loadedQuantity(bool unfinished, double price, double debit, double credit, double debitQty, double creditQty, double qty)
{
    LoadedQuantity r{0, price};
    if (!unfinished) {
        if (isZero(debitQty)) {
            r.qty = creditQty;
            if (price < kZero && creditQty > kZero)
                r.price = credit / creditQty;
        } else {
            r.qty = debitQty;
            if (price < kZero && debitQty > kZero)
                r.price = debit / debitQty;
        }
        return r;
    }
    // An unfinished voucher has one quantity for both sides, so the side with an amount decides:
    // the debit if not zero, otherwise the credit.
    r.qty = qty;
    if (price < kZero) {
        if (!isZero(debit) && qty > kZero)
            r.price = debit / qty;
        else if (qty > kZero)
            r.price = credit / qty;
    }
    return r;
}

namespace {

// The position in this list is the picture number less one, so reordering the titles changes what
// titlePicture and titleOfPicture answer.
const QStringList& voucherTitles()
{
    static const QStringList titles{QStringLiteral("记账凭证"),     QStringLiteral("收款凭证"),     QStringLiteral("付款凭证"),
                                    QStringLiteral("现金收款凭证"), QStringLiteral("现金付款凭证"), QStringLiteral("银行收款凭证"),
                                    QStringLiteral("银行付款凭证"), QStringLiteral("转账凭证")};
    return titles;
}

} // namespace

int titlePicture(const QString& fullName)
{
    // indexOf gives -1 for an unknown title, which the added 1 turns into 0.
    return int(voucherTitles().indexOf(fullName.trimmed())) + 1;
}

QString titleOfPicture(int index)
{
    return index >= 1 && index <= voucherTitles().size() ? voucherTitles().at(index - 1) : QString();
}

} // namespace ledra::vouchers
