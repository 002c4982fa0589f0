// The entry routines of the account books.
#include "modules/books/TAtypePrintForm.h"
#include "modules/books/TBalanceTableForm.h"
#include "modules/books/TFrmDetailCount.h"
#include "modules/books/TfrmSubjectGather.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerBooks(EntryRegistry& registry)
{
    // ShowAccountDetailLedger(account code, department id, voucher flag) -> null: the detail ledger.
    registry.add(QStringLiteral("ShowAccountDetailLedger"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule()) {
            const QVariant code = args.value(0);
            books::ShowAccountDetailLedger(*dm, code.typeId() == QMetaType::QString ? code.toString() : QString());
        }
        return {};
    });
    // OpenDetailLedgerForAccount(account id, code, name, direction, quantity flag, begin date,
    // end date) -> null: the detail ledger of one account over a date range, without the
    // conditions dialog (the voucher window's "联查明细账").
    registry.add(QStringLiteral("OpenDetailLedgerForAccount"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule()) {
            books::BookQuery q;
            q.Sacid = args.value(0).toString();
            q.aCode = args.value(1).toString();
            q.wh_mc = args.value(2).toString();
            q.Direction = args.value(3).toString();
            q.HasQty = args.value(4).toBool();
            q.Eacid = books::kAllSummaryItems;
            q.DepartmentId = books::kAllAccountsId;
            q.laccte = 1;
            q.StartDate = args.value(5).toString();
            q.EndDate = args.value(6).toString();
            books::OpenDetailLedgerFor(*dm, q);
        }
        return {};
    });
    // ShowDailyJournal(kind) -> null: 'C' the cash, 'B' the bank journal, 'E' any account's.
    registry.add(QStringLiteral("ShowDailyJournal"), [](const QVariantList& args) -> QVariant {
        const QString kind = args.value(0).toString().trimmed();
        if (TdmClient* dm = areaDataModule())
            books::ShowDailyJournal(*dm, kind.isEmpty() ? QChar(u'E') : kind.at(0));
        return {};
    });
    // ShowGeneralLedger() -> null: the general ledger on its conditions.
    registry.add(QStringLiteral("ShowGeneralLedger"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            books::ShowGeneralLedger(*dm);
        return {};
    });
    // ShowAccountSummary() -> null: the account summary of the current period.
    registry.add(QStringLiteral("ShowAccountSummary"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            books::ShowAccountSummary(*dm);
        return {};
    });
    // ShowBookPrintSelect(kind) -> null: 'C' the cash and bank accounts' books, 'D' any account's.
    registry.add(QStringLiteral("ShowBookPrintSelect"), [](const QVariantList& args) -> QVariant {
        const QString kind = args.value(0).toString().trimmed();
        if (TdmClient* dm = areaDataModule())
            books::ShowBookPrintSelect(*dm, kind.isEmpty() ? QChar(u'C') : kind.at(0));
        return {};
    });
    // ShowTrialBalance() -> null: the trial balance of the current period.
    registry.add(QStringLiteral("ShowTrialBalance"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            books::ShowTrialBalance(*dm);
        return {};
    });
}

} // namespace ledra::client
