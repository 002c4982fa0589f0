#pragma once

#include <QtCore/QString>

#include <array>

// The records of the voucher window: one entry line with everything the
// grid does not show (PtypeInfoRecord), the seven operator ids of a voucher,
// the header states and the stamps, the voucher types, and the rules that
// depend on nothing but their inputs: the state of a loaded header, the
// commands each state allows, the type rule and a loaded line's quantity
// and price.
namespace ledra::vouchers {

// The finance bill style: every voucher is a bill of this style.
inline constexpr int kFinanceBillStyle = 125;
// The lines a voucher holds in the window.
inline constexpr int kMaxLines = 1000;
// Amounts whose absolute value is below this count as zero.
inline constexpr double kZero = 0.00001;
inline bool isZero(double v)
{
    return v < kZero && v > -kZero;
}

// One entry line (PtypeInfoRecord). Texts keep at most the capacity of
// their field; the amounts are the stored values of a loaded voucher (the
// grid holds the edited ones).
struct VoucherLine {
    QString acid, AaCode, ationname;
    QString proctid, Dwh_mc;             // department
    QString dcid, Bwh_mc;                // partner
    QString McID, Mwh_mc;                // project
    QString jcid, jwh_mc, J_djNo, JDate; // settlement
    QString zcid, Ewh_mc;                // employee
    std::array<QString, 10> textItems;   // custom items 1..10
    double item11 = 0, item12 = 0;
    int item13 = 0, item14 = 0;
    QString item15, item16;
    double WJF_TTotal = 0, WDF_TTotal = 0, W_Sl = 0, MaxError = 0;
    bool HasForeign = false;
    QString Flat;
    bool IsCustomer = true;
    bool ReadOnly = false;
    double Qty = 0, Price = 0;
    QString QtyUnit;
    double JF_TTotal = 0, DF_TTotal = 0;
    QString Notes;
    QString USEDTYPE = QStringLiteral(" ");

    bool used() const { return !acid.isEmpty(); }
    // Custom item n (1..16) as the save sends it: a text, a float or an integer.
    QString customItemText(int n) const;
    void setCustomItemText(int n, const QString& value);
    // Every auxiliary field emptied (ids, names, settlement, custom items,
    // foreign data, read-only, quantities and amounts); the account stays.
    void clearAuxiliary();
};

// Operators of a voucher (TEmployeeOperID).
struct VoucherOperators {
    QString maker, auditor, poster, cashier, voider, restorer, errorMarker;
};

// Header states.
enum VoucherState : int {
    vsBlank = 0,
    vsNew = 1,
    vsUnfinished = 2,
    vsSaved = 3,
    vsAudited = 4,
    vsVoid = 5,
    vsError = 6,
    vsPosted = 7,
};

// The red-reversal involvement and the cashier's signature.
enum RedState : int { rsNone = 0, rsReversed = 1, rsRedVoucher = 2 };
enum CashierState : int { csNotNeeded = 0, csUnsigned = 1, csSigned = 2 };

// The stamps over the voucher: 0 none, 1 void, 2 reversed, 3 red voucher,
// 4 marked as error ("标错:%s" with the marker's name).
struct VoucherMark {
    bool visible = false;
    QString caption;
    Qt::GlobalColor colour = Qt::white; // the stamp's frame
};
VoucherMark voucherMark(int index, const QString& errorMarkerName = {});

// The state a loaded header shows: unfinished, posted, audited, void,
// error, saved, in that order of precedence.
int stateOfHeader(bool draft, const VoucherOperators& ops);

// The commands of the window and whether each is enabled.
struct VoucherCommands {
    bool cashierSign = false, unAudit = false, audit = false, markError = false, deleteVoucher = false, save = false, insertLine = false,
         deleteLine = false, newVoucher = true, first = true, last = true, previous = false, next = false;
};
VoucherCommands commandsFor(int state, int redState, int cashierState, bool linesEditable);

// A voucher type of the type group (a row of B_cwpz_lx).
struct VoucherType {
    int id = 0;
    QString fullName, shortName;
};

// The entry rule of a voucher type ("［收款凭证］的贷方不能包含下列任何科目…").
// The sides list the class of each line's account on that side: bit 1 cash
// (attribute "1"), bit 2 bank (attribute "2"). Answers the refusal's text,
// empty when the voucher keeps the rule; `known` false for a type without a
// rule (refused without a message).
struct TypeRuleAnswer {
    bool known = true;
    QString refusal;
};
TypeRuleAnswer checkTypeRule(int typeId, const QString& fullName, const QList<int>& debitClasses, const QList<int>& creditClasses);
inline constexpr int kCashClass = 1;
inline constexpr int kBankClass = 2;

// Quantity and price of a loaded line (from the columns of the line read).
struct LoadedQuantity {
    double qty = 0, price = 0;
};
LoadedQuantity loadedQuantity(bool unfinished, double price, double debit, double credit, double debitQty, double creditQty, double qty);

// The index (1..8) of the full name among the eight titles, 0 when absent.
int titlePicture(const QString& fullName);
// The title of picture n (1..8), empty for 0.
QString titleOfPicture(int index);

} // namespace ledra::vouchers
