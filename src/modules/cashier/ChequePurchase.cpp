/*
 * Checks a run of cheque numbers and registers it with the server one number at a time. buyCheques
 * reads the limit, lets chequePurchaseRefusal find the first broken rule, and shows that rule's
 * server message or goes on to save. Numbers stay text throughout, so leading zeros and long
 * numbers survive, and IncCodeText makes the next one.
 */
#include "modules/cashier/ChequePurchase.h"

#include "common/format/NumberRead.h"
#include "common/misc/AccountTexts.h"
#include "session/messages/Messages.h"
#include "session/services/DataModuleCalls.h"

namespace ledra::cashier {

using namespace forms;

namespace {

constexpr int kNoBank = 8007, kNoStart = 8008, kNoEnd = 8009, kNoBuyer = 8010, kEndBelowStart = 8011, kWidths = 8012, kTooMany = 8013,
              kRegistered = 8014;
constexpr int kDefaultLimit = 50;

// Compares two digit texts as numbers of any length.
int compareNumbers(QStringView a, QStringView b)
{
    // Leading zeros go but the last character stays, so "000" becomes "0". After that the longer
    // text is the larger number ("0099" against "100" is 2 digits against 3), and equal lengths
    // compare as text.
    auto strip = [](QStringView s) {
        while (s.size() > 1 && s.front() == u'0')
            s = s.mid(1);
        return s;
    };
    a = strip(a);
    b = strip(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

void show(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButtons(TMsgButton::mbtOK));
}

} // namespace

// Steps from the start until it passes the end. With 01 to 03 and limit 3 the steps give 02, 03,
// 04, and 04 is past the end, so it fits; with limit 2 they stop at 03 and it does not. A number
// that cannot be stepped counts as not fitting. The comparison is by text, which agrees with the
// numbers only at equal widths, so chequePurchaseRefusal checks the widths first.
bool chequeRangeWithinLimit(const QString& start, const QString& end, int limit)
{
    QString s = start.trimmed();
    const QString e = end.trimmed();
    for (int i = 0; i < limit; ++i) {
        const Converted<QString> next = IncCodeText(s);
        if (!next)
            return false;
        s = next.value;
        if (s > e)
            return true;
    }
    return s > e || e.size() == 1;
}

int chequePurchaseRefusal(const ChequePurchase& p, int limit)
{
    const QString start = p.startNo.trimmed(), end = p.endNo.trimmed();
    if (p.bankId.trimmed().isEmpty())
        return kNoBank;
    if (start.isEmpty())
        return kNoStart;
    if (end.isEmpty())
        return kNoEnd;
    if (p.buyer.trimmed().isEmpty())
        return kNoBuyer;
    // This compares by value, so 100 to 99 is refused here as reversed, while 99 to 100 passes and
    // is refused next for its widths.
    if (compareNumbers(end, start) < 0)
        return kEndBelowStart;
    if (start.size() != end.size())
        return kWidths;
    if (!chequeRangeWithinLimit(start, end, limit))
        return kTooMany;
    return 0;
}

int buyCheques(DataModuleCalls& dm, const ChequePurchase& p, bool* stopped)
{
    if (stopped)
        *stopped = false;
    const QString limitText = dm.ReadSysValueCW(QStringLiteral("MaxChequeNo")).trimmed();
    const int limit = limitText.isEmpty() ? kDefaultLimit : StrToIntSafe(limitText);
    if (const int refusal = chequePurchaseRefusal(p, limit); refusal != 0) {
        // The limit message has a %d for the number of cheques allowed; the others are shown as
        // the server gives them.
        show(refusal == kTooMany ? dm.GetServerMessage(refusal).replace(QStringLiteral("%d"), QString::number(limit))
                                 : dm.GetServerMessage(refusal));
        return -1;
    }
    const QString end = p.endNo.trimmed();
    int saved = 0;
    for (QString n = p.startNo.trimmed(); compareNumbers(end, n) >= 0;) {
        const int code = dm.ExecProc(QStringLiteral("N_save_JCxx"),
                                     {QStringLiteral("@Bank_mc"), QStringLiteral("@b_rq"), QStringLiteral("@buynum"),
                                      QStringLiteral("@b_ren"), QStringLiteral("@jc_lx"), QStringLiteral("@bankid")},
                                     {p.bankName, p.bought.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")), n, p.buyer.trimmed(), p.type,
                                      p.bankId});
        if (code == 2) {
            if (stopped)
                *stopped = true;
            show(dm.GetServerMessage(kRegistered).replace(QStringLiteral("%s"), n));
            return saved;
        }
        // Counted before the next number is made, so a number that cannot be stepped ends the run
        // with this one included and `stopped` still false.
        ++saved;
        const Converted<QString> next = IncCodeText(n);
        if (!next)
            break;
        n = next.value;
    }
    return saved;
}

} // namespace ledra::cashier
