#pragma once

#include "modules/vouchers/VoucherGrid.h"
#include "modules/vouchers/VoucherRecords.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace ledra::client {
class TdmClient;
}

// The voucher window without its window: the voucher shown (header fields,
// line records beside the grid, states, operators, stamp), opening, loading
// and moving, the line rules, the checks before saving, numbering, saving
// through the staging calls and the status actions. The window binds its
// edits to the header fields, hands over its grid and the pickers, and
// refreshes itself from `changed`. Every server call goes through the data
// module; every message through ShowMsg.
namespace ledra::vouchers {

// What the account picker answered.
struct PickedLineAccount {
    QString id, code, name;
};

// The auxiliary data of one line between the line and the auxiliary dialog
// (TAsstAcnt).
struct LineAuxiliary {
    QString PartnerId, PartnerName, DeptId, DeptName, EmployeeId, EmployeeName, ProjectId, ProjectName;
    QString SettleTypeId, SettleTypeName, SettleBillNo, SettleDate; // date "yyyy-mm-dd", empty for none
    std::array<QString, 16> CustomItems;
    QChar Direction = u'd';
    QChar PartnerIsCustomer = u'T';
    QString QtyUnit;
    double Qty = 0, Price = 0, Total = 0;
};

// The flags of an account as its ation_pz row gives them.
struct AccountFlags {
    bool found = false;
    bool qty = false, dept = false, customer = false, supplier = false, employee = false, settlement = false, project = false,
         foreign = false;
    bool cashFlow = false; // JC_XJ: its lines are split over the cash-flow items
    int children = 0;      // a line takes an account without children only
    QString projectClass, customItems, qtyUnit, code, name, direction, currencyName;
    int currencyId = 0;
    bool hasAuxItems() const;
};

// The account's row ("VT_AccountFlags"); `found` false when there is none.
// The voucher types of the account set's type group, in id order.
QList<VoucherType> loadVoucherTypes(client::TdmClient& dm);
AccountFlags readAccountFlags(client::TdmClient& dm, const QString& accountId);

class VoucherDocument {
public:
    VoucherDocument(client::TdmClient& dm, VoucherGrid& grid);

    // --- the window's hands ----------------------------------------------------
    // The account picker (search text, searching rather than browsing).
    std::function<bool(const QString& text, bool search, PickedLineAccount& picked)> pickAccount;
    // The common abstracts: a typed text becomes the abstract its mnemonic
    // names (no window); an empty one opens the list. False when cancelled.
    std::function<bool(QString& text)> commonAbstract;
    // The line auxiliary dialog (account, editable, page); true on OK.
    std::function<bool(const QString& accountId, bool editable, int page, LineAuxiliary& aux)> editAuxiliary;
    // The hint of an account the business side keeps (8 stock, 9 or 10
    // receivables and payables) while "PZSubjectRPHint" is "1"; false
    // rejects the account.
    std::function<bool(int systemAccount)> confirmAccountHint;
    // After every change the window shows (state, header, labels).
    std::function<void()> changed;
    // "调阅凭证"'s dialog: a type id and a number, false when cancelled.
    std::function<bool(int& typeId, int& number)> askVoucherNumber;
    // "查询(&K)"'s search list in its picking mode: the voucher picked, 0 for none.
    std::function<int()> pickSearchedVoucher;

    // --- opening --------------------------------------------------------------------
    // The entry routines' start: letter 1 'B' keeps new-voucher mode; id 0
    // gives a new voucher, any other id is loaded. False when the books are
    // not opened or the rights check refuses.
    static bool mayOpen(client::TdmClient& dm, int voucherId);
    bool open(int voucherId, QChar letter1, QChar letter2, QChar letter3);

    // --- header fields (the window's edits) -----------------------------------------
    QString numberText, dateText, attachText, description;
    const QList<VoucherType>& types() const { return m_types; }
    int typeId() const { return m_typeId; }
    const VoucherType* currentType() const;
    // Selects a type; from the combo box in new-voucher mode the number follows.
    void selectType(int id, bool byUser = false);
    // The header edits' rules: leaving the date (rewritten "yyyy-mm-dd",
    // "对不起，日期录入错误。"), leaving the attachments (its leading integer),
    // any change of date, attachments or description.
    bool leaveDate();
    void leaveAttach();
    void headerEdited();

    // --- state ------------------------------------------------------------------------
    int voucherId() const { return m_voucherId; }
    int state() const { return m_state; }
    int redState() const { return m_redState; }
    int cashierState() const { return m_cashierState; }
    bool readOnly() const { return m_readOnly; }
    bool newMode() const { return m_newMode; }
    bool unfinished() const { return m_unfinished; }
    int source() const { return m_source; }
    int period() const { return m_period; }
    const VoucherOperators& operators() const { return m_ops; }
    const VoucherMark& mark() const { return m_mark; }
    QString voidCaption() const { return m_state == vsVoid ? QStringLiteral("恢复") : QStringLiteral("作废"); }
    const VoucherCommands& commands() const { return m_commands; }
    // The operator may use the function (read once at opening).
    bool functionAllowed(const QString& caption) const { return m_rights.value(caption, false); }
    // Before an action of a function: the server's test ("您没有这个功能的权限！").
    bool checkFunctionRight(const QString& caption);
    QString operatorName(const QString& id) const;
    // The maker's name (the operator's own for a voucher not yet saved) and
    // the accounting manager's.
    QString makerName() const;
    QString managerName() const { return m_managerName; }
    QString rowCountText() const;
    QString currentRowText() const;
    bool isModified() const;
    void setModified() { m_modified = true; }

    // --- lines ------------------------------------------------------------------------
    VoucherLine& line(int row) { return m_lines.at(std::size_t(row)); }
    const VoucherLine& line(int row) const { return m_lines.at(std::size_t(row)); }
    bool foreignShown() const { return m_foreignShown; }
    bool linesEditable() const { return m_linesEditable; }
    // The account of a row, after the picker answered (steps 2-7 of the
    // account's selection: hints, the row emptied on a change, the
    // record, the auxiliary dialog, the rate).
    bool takeLineAccount(int row, const PickedLineAccount& picked);
    // The picker on the row's text (Enter or the cell's button).
    bool selectLineAccount(int row, const QString& text, bool search);
    // The cell editors' commits.
    void abstractLeft(int row, const QString& text);
    void subjectLeft(int row, const QString& text);
    void amountLeft(int row);
    // The rate of a foreign-currency line for the voucher's period.
    bool lookUpLineRate(int row);
    bool checkForeignDifference(int row);
    void setForeignShown(bool on);
    // A rate typed for a foreign line: the local amount follows it.
    void setLineRate(int row, double rate);
    // "外币找平": in an amount column the foreign amount from the local one,
    // in the foreign column the local amount from the foreign one.
    void balanceForeign(int row, int col);
    // Enter in a cell: the keyboard path. Answers the cell to go to
    // (row, col), or nothing to stay.
    struct Cell {
        int row = 1, col = 1;
    };
    std::optional<Cell> enterInCell(int row, int col, const QString& editText);
    bool insertLine();
    bool deleteLine();
    // The line to and from the auxiliary record.
    void fillAuxFromLine(int row, LineAuxiliary& aux);
    void copyAuxToLine(int row, const LineAuxiliary& aux);
    // The auxiliary dialog on a page for the current row.
    bool editLineAuxiliary(int row, int page);
    AccountFlags accountFlags(const QString& accountId);

    // --- new, load, moves ---------------------------------------------------------------
    void newVoucher();
    bool reloadVoucher();
    bool loadVoucherId(int id);
    enum class Move { First, Previous, Next, Last };
    bool move(Move m);
    // Enter in the number field: the voucher of this number.
    bool goToNumber();
    // "调阅凭证": the voucher of the type and number asked for, its type
    // selected ("这张凭证不存在。" for none).
    bool getVoucher();
    // "查询(&K)": the voucher picked in the search list.
    bool searchVoucher();
    int navigateVoucher(int mode, int type, int number, int reference);

    // --- numbers, checks, save ------------------------------------------------------------
    int nextVoucherNumber(const QString& date, int type);
    void fillNumber();
    bool checkVoucherLines();
    bool checkVoucherHeader();
    bool checkVoucherTypeRule();
    bool checkLineAux(int row);
    bool checkVoucherOwner(const QString& maker);
    // SaveVoucher: the checks, the number, the staging and the commit.
    bool saveVoucher();
    // The staging and the commit alone (what the server checks itself):
    // the id of the saved voucher, or nothing after the message.
    std::optional<int> writeVoucher(int number);
    // "保存", "放弃", "新增".
    bool saveCommand();
    void cancelCommand();
    bool newCommand();
    // The moves' and closing's question: true to go on.
    bool askSaveBeforeLeaving();

    // --- status actions --------------------------------------------------------------------
    bool audit();
    bool unAudit();
    bool markError();
    bool cashierSign();
    bool voidOrRestore();
    bool redReverse();
    // "流量": the voucher's net (debit − credit) on its cash-flow accounts
    // as the grid shows it, or none (with its message) for a voucher that is
    // locked, unsaved, void or has no such line.
    std::optional<double> cashFlowNet();
    // "联查明细账": the detail ledger's arguments for the account of row r
    // (id, code, name, direction, quantity flag, the period's begin and end
    // dates: the period of the voucher's month, or the current one while the
    // date has none); none (with its message) for an account not found.
    std::optional<QVariantList> lineLedgerArguments(int row);
    // The base-record view of row r's item: kind (3 customer / 4 supplier,
    // 11 employee, 13 department, 15 project) and id; none when empty.
    // item: 'B' partner, 'E' employee, 'D' department, 'M' project.
    std::optional<std::pair<int, QString>> lineItemView(int row, QChar item) const;
    bool deleteCommand();

    // --- the source bill ------------------------------------------------------------------------
    // "联查原始单据" is shown on a saved voucher the opener allows it on and
    // usable on one made from business bills (Source 1, lines not of the
    // kind the bills' writer refuses to hand back).
    bool sourceBillShown() const;
    bool sourceBillUsable() const;
    // The one bill the voucher was made from opens read-only; several go to
    // the source bill list; none is said.
    void openSourceBill();
    // "引入凭证(&I)": whether a prepared voucher may be brought in (a new
    // voucher, the log-in period open; the refusal shown), and the take of
    // the chosen one with the voucher loaded.
    bool mayTakePrepared();
    bool takePrepared(int kind, qint64 id, int billstyle);

    // --- the current balance -----------------------------------------------------------------
    struct Pending {
        double debit = 0, credit = 0, debitForeign = 0, creditForeign = 0, debitQty = 0, creditQty = 0;
    };
    // The unsaved changes to the current row's account.
    Pending pendingOfAccount(const QString& accountId) const;

private:
    void loadTypes();
    void clearVoucher();
    bool loadVoucher();
    void copyLinesToGrid();
    void setState(int code);
    void setRedState(int n);
    void setCashierState(int n);
    void setReadOnly(bool value);
    void showMark(int index);
    void updateCommands();
    void notify();
    bool accountHasAttribute(const QString& accountId, const QString& attribute);
    int accountClass(const QString& accountId);
    int jcCall(QChar mode);
    QString caption1603() const;

    client::TdmClient& m_dm;
    VoucherGrid& m_grid;
    std::vector<VoucherLine> m_lines; // 0 unused, 1..kMaxLines, one spare
    QList<VoucherType> m_types;
    QHash<QString, bool> m_rights;
    QHash<QString, AccountFlags> m_flags;
    QHash<QString, bool> m_attributes;
    VoucherOperators m_ops;
    VoucherMark m_mark;
    VoucherCommands m_commands;
    int m_voucherId = 0;
    int m_state = vsBlank;
    int m_redState = rsNone;
    int m_cashierState = csNotNeeded;
    int m_typeId = 0;
    int m_period = 0;
    int m_source = 5;
    int m_originId = 0;
    int m_usedType = 0;
    int m_sourceKind = 0;
    int m_cashFlowLocked = 0;
    QString m_redZ, m_redNdx;
    QString m_managerName;
    mutable QHash<QString, QString> m_names; // operators' full names by id
    bool m_unfinished = false;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_newMode = false;
    bool m_editLetter = false;
    bool m_sourceBillAllowed = true;
    bool m_linesEditable = true;
    bool m_foreignShown = false;
    bool m_hasCashBankLine = false;
};

} // namespace ledra::vouchers
