#pragma once

#include "ServerSession.h"
#include "support/LedgerBooks.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace ledra::test {

struct SaveAnswer {
    int code = 0;
    QString message;
};

// The books of buildLedgerBooks and the operators A (maker) and B
// (auditor, cashier) holding the voucher rights.
void buildLedgerBooks(AccountSetDb& db, bool opened = true);

// Stages a voucher and saves it (Pz_Createbill) or replaces oldDcode with it.
qint64 stageVoucher(ServerConnection& s, const QString& date, const QList<TestLine>& lines, int type = 1, int pzNo = 0,
                    const QString& maker = {});
SaveAnswer saveVoucher(ServerConnection& s, const QString& date, const QList<TestLine>& lines, int type = 1, int pzNo = 0);
SaveAnswer replaceVoucher(ServerConnection& s, qint64 oldDcode, const QString& date, const QList<TestLine>& lines, int type = 1);
SaveAnswer deleteVoucher(ServerConnection& s, qint64 dcode);

// The inputs of "Pz_Keep_Accounts" posting (1) or unposting (0) every
// voucher of the current period that may be.
QVariant keepAccountsInputs(int mode);
// A column of the account's 2026 balance row (layer "U" or "P").
qint64 acBalance(AccountSetDb& db, const char* column, const QString& acid, int period, const char* layer);

inline QStringList ledgerFaults(AccountSetDb& db, int year = 2026)
{
    return ledgerFaults(db.c(), year);
}

} // namespace ledra::test
