// The entry routines of receivables and payables.
#include "modules/receivables/ExpenseWindows.h"
#include "modules/receivables/TfrmARAPQuery.h"
#include "modules/receivables/TfrmBalanceQuery.h"
#include "modules/receivables/TfrmAccountYearAnalysisQuery.h"
#include "modules/receivables/TfrmCQYSKQuery.h"
#include "modules/receivables/TfrmCommissionDetail.h"
#include "modules/receivables/TfrmCommissionQuery.h"
#include "modules/receivables/TfrmCommissionSummary.h"
#include "modules/receivables/TfrmEmployeeARARQuery.h"
#include "modules/receivables/TfrmMeMoYsYF.h"
#include "modules/receivables/TfrmMemo.h"
#include "modules/receivables/TfrmMemoNew.h"
#include "modules/receivables/TfrmPNotBalanceQuery.h"
#include "modules/receivables/TfrmPSaleBalanceQuery.h"
#include "modules/receivables/TfrmQryCommission.h"
#include "modules/receivables/TfrmQryUpdCommissionIni.h"
#include "modules/receivables/TfrmWLDZ.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

// Puts each routine into the registry under a text name, as a lambda that unpacks a list of
// variants into typed arguments and calls the matching receivables function. The lambdas capture
// nothing, so they do not depend on this call's locals. QVariantList::value gives an invalid
// variant past the end of the list, so a missing argument becomes an empty string or 0 instead of
// an index error. The name strings are the contract with callers: changing one breaks the lookup.
void registerReceivables(EntryRegistry& registry)
{
    // ShowDetailLedger(mode letter, bill type, child count, text 1 .. text 13) -> null: code 1038.
    registry.add(QStringLiteral("ShowDetailLedger"), [](const QVariantList& args) -> QVariant {
        // Fetched on each call, not once at registration, so an entry works with the data module
        // current at that moment. Without one the entry does nothing and returns the same null as
        // after a normal run.
        TdmClient* dm = areaDataModule();
        // Trimmed but not upper-cased, unlike the side letters further down; ledgerMode matches
        // digits and capitals exactly, so the case of this letter counts.
        const QString mode = args.value(0).toString().trimmed();
        // An empty mode has to stop here, because mode.at(0) below needs at least one character.
        if (!dm || mode.isEmpty())
            return {};
        std::array<QString, 13> texts;
        // Text 1 sits at argument 3 and text 13 at argument 15, after mode, bill type and child
        // count. A shorter list leaves the remaining texts empty, so the array is filled to its
        // end in either case.
        for (int i = 0; i < 13; ++i)
            texts[std::size_t(i)] = args.value(3 + i).toString();
        // Just the first character of the mode counts: "B1" opens the same ledger as "B". toInt
        // gives 0 for text that is not a number, which passes as bill type 0 or child count 0.
        receivables::ShowDetailLedger(*dm, mode.at(0), args.value(1).toInt(), args.value(2).toInt(), texts);
        return {};
    });
    // ShowStockDetailLedger(mode, goods, store, begin, end) -> null: the stock detail ledger.
    registry.add(QStringLiteral("ShowStockDetailLedger"), [](const QVariantList& args) -> QVariant {
        // The five arguments go on as plain text, untrimmed and unchecked here; a missing date
        // arrives as an empty string.
        if (TdmClient* dm = areaDataModule())
            receivables::ShowStockDetailLedger(*dm, args.value(0).toString(), args.value(1).toString(), args.value(2).toString(),
                                               args.value(3).toString(), args.value(4).toString());
        return {};
    });
    // The expense statistics: ShowFeeTotal(view), ShowYearFeeQuery(view),
    // ShowEmployeeFeeQuery(), ShowYearFeeTotal() -> null.
    registry.add(QStringLiteral("ShowFeeTotal"), [](const QVariantList& args) -> QVariant {
        // ShowFeeTotal serves two entries, told apart by its last argument: false here, true for
        // ShowYearFeeQuery. A change to its parameters touches both.
        if (TdmClient* dm = areaDataModule())
            receivables::ShowFeeTotal(*dm, args.value(0).toString(), false);
        return {};
    });
    registry.add(QStringLiteral("ShowYearFeeQuery"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            receivables::ShowFeeTotal(*dm, args.value(0).toString(), true);
        return {};
    });
    registry.add(QStringLiteral("ShowEmployeeFeeQuery"), [](const QVariantList&) -> QVariant {
        // Takes no arguments; whatever a caller passes is ignored.
        if (TdmClient* dm = areaDataModule())
            receivables::ShowEmployeeFeeQuery(*dm);
        return {};
    });
    registry.add(QStringLiteral("ShowYearFeeTotal"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            receivables::ShowYearFeeTotal(*dm);
        return {};
    });
    // ShowARAPDetailLedger(partner, begin, end, customer flag, child count) -> null.
    registry.add(QStringLiteral("ShowARAPDetailLedger"), [](const QVariantList& args) -> QVariant {
        // The customer flag goes on as an int, not a bool, and a missing flag or child count
        // becomes 0.
        if (TdmClient* dm = areaDataModule())
            receivables::ShowARAPDetailLedger(*dm, args.value(0).toString(), args.value(1).toString(), args.value(2).toString(),
                                              args.value(3).toInt(), args.value(4).toInt());
        return {};
    });
    // ShowARAPQuery(side 'C' or 'S') -> null: receivables or payables by partner.
    registry.add(QStringLiteral("ShowARAPQuery"), [](const QVariantList& args) -> QVariant {
        // Trimming comes before the test for empty, so a side made of blanks counts as missing and
        // opens nothing.
        const QString side = args.value(0).toString().trimmed();
        // The initializer declares dm, and the condition after the semicolon tests it together
        // with the side, which keeps at(0) away from an empty string. 'c' and 'C' are the same
        // side; another letter is passed on without a check.
        if (TdmClient* dm = areaDataModule(); dm && !side.isEmpty())
            receivables::ShowARAPQuery(*dm, side.at(0).toUpper());
        return {};
    });
    // ShowPartnerReconciliation(side 'C' or 'S', partner, begin, end) -> null.
    registry.add(QStringLiteral("ShowPartnerReconciliation"), [](const QVariantList& args) -> QVariant {
        const QString side = args.value(0).toString().trimmed();
        // Only the side is required at this point: partner, begin and end are handed over as they
        // come, empty ones included.
        if (TdmClient* dm = areaDataModule(); dm && !side.isEmpty())
            receivables::ShowPartnerReconciliation(*dm, side.at(0).toUpper(), args.value(1).toString(), args.value(2).toString(),
                                                   args.value(3).toString());
        return {};
    });
    // ShowOverdueReceivables() -> null: the sales past their receipt date.
    registry.add(QStringLiteral("ShowOverdueReceivables"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            receivables::ShowOverdueReceivables(*dm);
        return {};
    });
    // ShowAgingAnalysis(letter 'R') -> null: the receivables aging after its dialog.
    registry.add(QStringLiteral("ShowAgingAnalysis"), [](const QVariantList&) -> QVariant {
        // The argument list is unnamed and unread, so the letter named above has no effect and
        // each call opens the same analysis.
        if (TdmClient* dm = areaDataModule())
            receivables::ShowAgingAnalysis(*dm);
        return {};
    });
    // ShowBillSettlementQuery(side 'C' or 'S') -> null: settlement by bill.
    registry.add(QStringLiteral("ShowBillSettlementQuery"), [](const QVariantList& args) -> QVariant {
        const QString side = args.value(0).toString().trimmed();
        // Same guard as in ShowARAPQuery: a data module and a side of at least one character, of
        // which the first is used in upper case.
        if (TdmClient* dm = areaDataModule(); dm && !side.isEmpty())
            receivables::ShowBillSettlementQuery(*dm, side.at(0).toUpper());
        return {};
    });

    // Consignment: the unsettled goods, the settlement of shipped goods by
    // customer and the consignment stock statistics (mode 1, 4 or 5).
    registry.add(QStringLiteral("ShowUnsettledGoodsDetail"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            receivables::ShowUnsettledGoodsDetail(*dm);
        return {};
    });
    registry.add(QStringLiteral("ShowShippedGoodsSettlement"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            receivables::ShowShippedGoodsSettlement(*dm);
        return {};
    });
    registry.add(QStringLiteral("ShowConsignmentStockStat"), [](const QVariantList& args) -> QVariant {
        // The mode is a number here, whereas ShowDetailLedger takes it as a character. Text that
        // is no number becomes 0 and is passed on, since this entry does not check for 1, 4 or 5.
        if (TdmClient* dm = areaDataModule())
            receivables::ShowConsignmentStockStat(*dm, args.value(0).toInt());
        return {};
    });
    // ShowConsignmentOpening(mode 1, 4 or 5) -> null: the consignment openings.
    registry.add(QStringLiteral("ShowConsignmentOpening"), [](const QVariantList& args) -> QVariant {
        // Converted as in ShowConsignmentStockStat, so a missing mode also arrives as 0.
        if (TdmClient* dm = areaDataModule())
            receivables::ShowConsignmentOpening(*dm, args.value(0).toInt());
        return {};
    });
    // ShowConsignmentARAPQuery(side 'C' or 'S') -> null: consignment receivables or payables by partner.
    registry.add(QStringLiteral("ShowConsignmentARAPQuery"), [](const QVariantList& args) -> QVariant {
        const QString side = args.value(0).toString().trimmed();
        if (TdmClient* dm = areaDataModule(); dm && !side.isEmpty())
            receivables::ShowConsignmentARAPQuery(*dm, side.at(0).toUpper());
        return {};
    });
    // ShowConsignmentGoodsSummary(side 'I' / 'S', kind 'T' / 'C' / blank), ShowConsignmentPartnerSummary(side) -> null.
    registry.add(QStringLiteral("ShowConsignmentGoodsSummary"), [](const QVariantList& args) -> QVariant {
        const QString side = args.value(0).toString().trimmed();
        const QString kind = args.value(1).toString().trimmed();
        // The side is required, the kind is optional. An empty kind is replaced by a space,
        // because at(0) on an empty string is out of range: "s" with no kind is passed on as 'S'
        // and ' '.
        if (TdmClient* dm = areaDataModule(); dm && !side.isEmpty())
            receivables::ShowConsignmentGoodsSummary(*dm, side.at(0).toUpper(), kind.isEmpty() ? QChar(u' ') : kind.at(0).toUpper());
        return {};
    });
    registry.add(QStringLiteral("ShowConsignmentPartnerSummary"), [](const QVariantList& args) -> QVariant {
        const QString side = args.value(0).toString().trimmed();
        if (TdmClient* dm = areaDataModule(); dm && !side.isEmpty())
            receivables::ShowConsignmentPartnerSummary(*dm, side.at(0).toUpper());
        return {};
    });
    // ShowConsignmentGoodsDetail(letter 'S' / 'T' / 'C'), ShowConsignmentPartnerDetail(side 'I' / 'S') -> null.
    registry.add(QStringLiteral("ShowConsignmentGoodsDetail"), [](const QVariantList& args) -> QVariant {
        const QString letter = args.value(0).toString().trimmed();
        // Here the argument is a letter with three documented values, not a side, but it goes
        // through the same trimming, guard and upper-casing.
        if (TdmClient* dm = areaDataModule(); dm && !letter.isEmpty())
            receivables::ShowConsignmentGoodsDetail(*dm, letter.at(0).toUpper());
        return {};
    });
    registry.add(QStringLiteral("ShowConsignmentPartnerDetail"), [](const QVariantList& args) -> QVariant {
        const QString side = args.value(0).toString().trimmed();
        if (TdmClient* dm = areaDataModule(); dm && !side.isEmpty())
            receivables::ShowConsignmentPartnerDetail(*dm, side.at(0).toUpper());
        return {};
    });
    // ShowEmployeeARQuery() -> null: receivables by employee after the date dialog.
    registry.add(QStringLiteral("ShowEmployeeARQuery"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            receivables::ShowEmployeeARQuery(*dm);
        return {};
    });
}

} // namespace ledra::client
