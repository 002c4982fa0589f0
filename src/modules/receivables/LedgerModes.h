#pragma once

#include "forms/base/core/QueryDescription.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// What each letter of the business detail ledger shows: its title, the key
// of its closing balance, the column its balance runs in, its procedure and
// its columns. Windowless: the window (TfrmMemo) is built from it.
namespace ledra::receivables {

struct LedgerModeInputs {
    QChar mode;
    int billType = 0;
    int childCount = 0;  // of the chosen record: 0 a single record
    QString account;     // the first text: an account id or a key
    QString customTitle; // the thirteenth text: the title of modes I and S
    // The key accounts 8 (stock), 9 (receivables) and 21 (sales income).
    QString stockAccount, receivableAccount, salesAccount;
    std::function<QString(int)> text; // the string library
};

struct LedgerMode {
    QString title;
    QString selectKey;   // of "Suc_HQ_Curtotal"; "FHDetail" the positions' own; '' none
    int runningKind = 0; // the kind the closing balance starts; 0 none
    int runningMode = 0; // -1 positions, 0 quantity, 1 amount, 2 quantity and amount
    int direction = 0;   // B and J: 1 on the receivable's account, else 2
    QString procedure;
    forms::QueryColumns columns;
    QStringList blankZero;        // kinds that show an empty cell for 0
    int openingCaption = 0;       // text number of the balance label; 0 not shown
    QString openingCaptionBefore; // its caption until the first query
    bool balanceLabel = true;     // the balance label is shown
    int queryBillType = 0;        // the bill type the query sends
    // The closing balance starts the running column negated (B with direction 2).
    bool negateOpening = false;
    bool known = true; // a letter of the table
    // J: the balance label shows the receivable of the employee query's row that opened it.
    bool labelFromEmployeeQuery = false;
};

inline constexpr QStringView kLedgerLetters = u"145ATBCWREFPKLGISJ";

LedgerMode ledgerMode(const LedgerModeInputs& in);

} // namespace ledra::receivables
