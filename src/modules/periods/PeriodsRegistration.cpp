// The entry routines of the month end and the year end.
#include "modules/periods/OpeningWindows.h"
#include "modules/periods/PeriodWindows.h"
#include "modules/periods/TCheckEAForm.h"
#include "modules/periods/TFrmVchOrderAccount.h"
#include "modules/periods/TfrmAccountCleanUp.h"
#include "modules/periods/TfrmJxcJZSYView.h"
#include "modules/periods/TfrmPeriodSet.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtWidgets/QApplication>

namespace ledra::client {

// Binds each routine name to a function of this module. The bodies read their arguments by
// position with args.value(i), which gives an invalid QVariant past the end of the list, so an
// omitted argument turns into an empty string, 0 or false instead of failing.
void registerPeriods(EntryRegistry& registry)
{
    // The helper refers to the registry only during this call, while the registered lambda keeps
    // its own copy of the body and can run long after.
    auto add = [&](const char* name, std::function<QVariant(TdmClient&, const QVariantList&)> body) {
        registry.add(QString::fromLatin1(name), [body](const QVariantList& args) -> QVariant {
            // The data module is looked up at every call, not at registration. When there is none
            // the body does not run and the caller gets an invalid QVariant, which reads as false.
            TdmClient* dm = areaDataModule();
            return dm ? body(*dm, args) : QVariant();
        });
    };
    // Routines without a result return an invalid QVariant, those with a yes or no answer a bool.
    add("ShowJxcCheckOut", [](TdmClient& dm, const QVariantList&) {
        periods::ShowJxcCheckOut(dm);
        return QVariant();
    });
    // ShowIniGoodsStocksInput2(mode 'A'/'M', goods, store, batch, date, quantity, line id) -> true when stored.
    add("ShowIniGoodsStocksInput2", [](TdmClient& dm, const QVariantList& args) {
        periods::OpeningBatchLine line;
        const QString mode = args.value(0).toString().trimmed().toUpper();
        // Only "M" selects that mode, after blanks are cut and case is levelled, so " m " counts
        // as well. Everything else, an omitted argument included, becomes 'A'.
        line.mode = mode == u"M" ? u'M' : u'A';
        line.goods = args.value(1).toString();
        line.store = args.value(2).toString();
        line.batch = args.value(3).toString();
        line.date = args.value(4).toString();
        line.qty = args.value(5).toDouble();
        line.id = args.value(6).toLongLong();
        // The active window is taken at the moment of the call and is null when the application
        // has none.
        return QVariant(periods::ShowIniGoodsStocksInput2(dm, line, QApplication::activeWindow()));
    });
    add("ShowCostCarryForward", [](TdmClient& dm, const QVariantList&) { return QVariant(periods::ShowCostCarryForward(dm)); });
    add("ShowUndoCostCarryForward", [](TdmClient& dm, const QVariantList&) { return QVariant(periods::ShowUndoCostCarryForward(dm)); });
    // ShowCostCarryForwardAttachments(period): the rows the carry-forward covers.
    add("ShowCostCarryForwardAttachments", [](TdmClient& dm, const QVariantList& args) {
        // A missing or non-numeric period arrives as 0.
        periods::ShowCostCarryForwardAttachments(dm, args.value(0).toInt());
        return QVariant();
    });
    add("ShowJxcUnCheckOut", [](TdmClient& dm, const QVariantList&) {
        periods::ShowJxcUnCheckOut(dm);
        return QVariant();
    });
    // ShowCheckOut('C' | 'U'): the accounting close or its reopen.
    add("ShowCheckOut", [](TdmClient& dm, const QVariantList& args) {
        const QString mode = args.value(0).toString();
        // Only the first character counts and its case is kept; an empty argument means 'C'.
        periods::ShowCheckOut(dm, mode.isEmpty() ? QChar(u'C') : mode.at(0));
        return QVariant();
    });
    // ShowPeriodSetup(read-only) -> whether the periods were saved.
    add("ShowPeriodSetup",
        [](TdmClient& dm, const QVariantList& args) { return QVariant(periods::ShowPeriodSetup(dm, args.value(0).toBool())); });
    add("ShowVoucherAudit", [](TdmClient& dm, const QVariantList&) {
        periods::ShowVoucherAudit(dm);
        return QVariant();
    });
    add("ShowVoucherJournal", [](TdmClient& dm, const QVariantList&) {
        periods::ShowVoucherJournal(dm);
        return QVariant();
    });
    add("ShowVoucherCleanUp", [](TdmClient& dm, const QVariantList&) {
        periods::ShowVoucherCleanUp(dm);
        return QVariant();
    });
    add("ShowYearClose", [](TdmClient& dm, const QVariantList&) {
        periods::ShowYearClose(dm);
        return QVariant();
    });
    // The opening of an account set: ShowOpenAccounts(1 the books, 2 the
    // warehouse stock), the system rebuild, the opening stock and its
    // weighted-average twin, ShowARAPOpening('C' | 'S') and
    // ShowEmployeeARAPOpening('R' | 'P').
    auto letter = [](const QVariantList& args, QChar fallback) {
        // Same rule as in ShowCheckOut, with the fallback chosen by the routine: the first
        // character of the argument, or the given letter when it is empty.
        const QString t = args.value(0).toString();
        return t.isEmpty() ? fallback : t.at(0);
    };
    add("ShowOpenAccounts", [](TdmClient& dm, const QVariantList& args) {
        periods::ShowOpenAccounts(dm, args.value(0).toInt());
        return QVariant();
    });
    add("ShowSystemRebuild", [](TdmClient& dm, const QVariantList&) {
        periods::ShowSystemRebuild(dm);
        return QVariant();
    });
    add("ShowOpeningStock", [](TdmClient& dm, const QVariantList&) {
        periods::ShowOpeningStock(dm);
        return QVariant();
    });
    add("ShowOpeningStockAvg", [](TdmClient& dm, const QVariantList&) {
        periods::ShowOpeningStockAvg(dm);
        return QVariant();
    });
    // The helper is captured by copy, because the body outlives this function and a reference to
    // the local lambda would dangle.
    add("ShowARAPOpening", [letter](TdmClient& dm, const QVariantList& args) {
        periods::ShowARAPOpening(dm, letter(args, u'C'));
        return QVariant();
    });
    add("ShowEmployeeARAPOpening", [letter](TdmClient& dm, const QVariantList& args) {
        // The fallback here is 'R', where the routine above takes 'C'.
        periods::ShowEmployeeARAPOpening(dm, letter(args, u'R'));
        return QVariant();
    });
}

} // namespace ledra::client
