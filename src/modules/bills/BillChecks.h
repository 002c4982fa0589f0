#pragma once

#include "modules/bills/BillRowFill.h"

#include <functional>

// The checks a bill passes before it is saved, posted or stored as a draft:
// the tracking settings of the rows refreshed, then the header, the partner's
// and the employee's credit limits, the cost balance of a split, the
// settlement lines of receipts and payments, every row of both grids and
// the bill number, in that order. The first failure shows its message and
// refuses; a question goes on only when the user agrees. Nothing is saved
// here; only a split's cost balance may be settled into its last line when
// the user asks for it.
namespace ledra::bills {

// What the checks read of the window beyond the bill itself.
struct BillCheckInputs {
    FooterInputs footer;          // 抹零, 应收结算金额, 金额
    int receiptType = 0;          // 收款类型 of receipts and payments
    bool modifyingPosted = false; // a posted bill opened for change ...
    int saveKind = 0;             // ... saved with kind 2
    double billTotalAtLoad = 0;   // BillTotal when the posted bill was opened
    // The steps that belong to other shares of the window; unset: they pass.
    std::function<bool(int a, int b)> checkBillNumber; // option 48
    std::function<bool()> checkSettlementLines;        // 4, 66 with type 1 or 3
    std::function<bool()> checkSettleAllocation;       // 24
    // Focus on a header field after its refusal.
    std::function<void(int field)> focusField;
};

class BillChecks {
public:
    BillChecks(BillEntryContext context, BillTracking& tracking)
        : m_c(context)
        , m_tracking(tracking)
    {
    }

    // True: the save may go on.
    bool CheckBillBeforeSave(int a, int b, const BillCheckInputs& inputs);

private:
    bool checkBillHead(const BillCheckInputs& in);
    bool checkRequiredHeadFields(const BillCheckInputs& in);
    bool checkBillRows(bool other, const BillCheckInputs& in);
    bool checkColumns(bool other, int row, const QString& name);
    bool checkRow(bool other, int row, const QString& goodsName);
    bool checkCreditLimits(const BillCheckInputs& in);
    bool checkAssemblyCost();
    int oneCostTotal(const QString& goods, const QString& store, double qty, int costMode, const QString& produced, double& total);

    BillEntryContext m_c;
    BillTracking& m_tracking;
    double m_tolerance = 0;
};

// A server message by number with its "%s", "%d" and "%f" ("%.nf") filled
// in order from the arguments ("%f" with 2 decimals, as the texts expect).
QString serverMessage(client::TdmClient& dm, int number, const QVariantList& args = {});

} // namespace ledra::bills
