#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace ledra::forms {
class DataModuleCalls;
}

namespace ledra::cashier {

// A run of cheques bought from a bank: the numbers startNo..endNo, both of
// digits and of one width.
struct ChequePurchase {
    QString bankId, bankName;
    int type = 0; // 0 cash cheque, 1 transfer cheque
    QString startNo, endNo, buyer;
    QDateTime bought;
};

// Whether the run holds at most `limit` numbers; an end number of one
// character is never refused.
bool chequeRangeWithinLimit(const QString& start, const QString& end, int limit);

// The server message that refuses the purchase before anything is saved,
// 0 when it passes: 8007 no bank, 8008 no start, 8009 no end, 8010 no
// buyer, 8011 the end below the start, 8012 numbers of two widths, 8013
// more numbers than the limit ("MaxChequeNo", 50 when blank).
int chequePurchaseRefusal(const ChequePurchase& p, int limit);

// The purchase as its dialog runs it: the checks (their message shown),
// then "N_save_JCxx" for each number in turn until one is registered
// already (message 8014 with it; the numbers before it stay saved, and
// `stopped` tells it). The numbers saved, or -1 when the checks refused.
int buyCheques(forms::DataModuleCalls& dm, const ChequePurchase& p, bool* stopped = nullptr);

} // namespace ledra::cashier
