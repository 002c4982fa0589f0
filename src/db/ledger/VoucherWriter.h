#pragma once

#include "db/catalogue/ProcedureCatalogue.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Voucher.h"

#include <QtCore/QString>

#include <optional>

namespace ledra::db {
class Connection;
}

namespace ledra::db::ledger {

class LedgerSettings;

// The answer of a voucher change: code (>= 0 success; -2 with the text
// in message, or a numbered refusal), the voucher id.
struct WriteResult {
    int code = 0;
    qint64 dcode = 0;
    QString message;
    bool ok() const { return code >= 0; }
};

struct WriteOptions {
    bool systemVoucher = false; // skips option 106 and the type rule
    int fixedType = 0;          // the type to give the voucher (0: the draft's)
    QString srcKind;
    int linesType = 0; // TYPE of every line (0: the draft's)
};

// The stored state of a voucher header.
struct VoucherState {
    qint64 dcode = 0;
    int draft = 0;
    int year = 0, period = 0, tsType = 0, pzNo = 0, msZt = 0;
    QString date, zdr, checke, accte, skrid, qxren, jcErr, redZ, redNdx, srcKind, zy;
    qint64 origin = 0, redSource = 0;
    bool hasCash = false;
    int usedType = 0;
    bool isRed() const { return redZ == u"T"; }
    bool isReversed() const { return redNdx == u"T" && redZ != u"T"; }
    bool isVoid() const { return !qxren.isEmpty(); }
    bool isPosted() const { return !accte.isEmpty(); }
    bool isAudited() const { return !checke.isEmpty(); }
};

// The only code that writes vouchers: every check of the save, the
// number, header, lines, custom items and the maintained balances in the
// caller's transaction. Refusals come back before anything is written.
class VoucherWriter {
public:
    VoucherWriter(Connection& c, const CallerInfo& caller)
        : m_c(c)
        , m_caller(caller)
    {
    }

    // A new saved voucher from the draft; its dcode is the draft's id.
    WriteResult create(const VoucherDraft& draft, const WriteOptions& options = {});
    // The voucher oldDcode replaced by the draft (same dcode).
    WriteResult replace(qint64 oldDcode, const VoucherDraft& draft);
    // Deletes the voucher with its lines, custom items and merge rows and
    // hands its queue entries back.
    WriteResult remove(qint64 dcode);
    // A system voucher (the trade carry-forward's) removed by the operation
    // that made it: refused only while audited, posted, signed, void or in
    // a closed period.
    WriteResult removeSystemVoucher(qint64 dcode);
    // forUpdate: under the header's row lock, for a transition.
    std::optional<VoucherState> state(qint64 dcode, bool forUpdate = false);
    // An unfinished voucher (Draft 1, no number, lines not counted) from the
    // draft, unchecked: a copy of a voucher that was checked when saved.
    WriteResult createUnfinished(const VoucherDraft& draft);
    // A stored voucher as a draft (its id, header and lines with their
    // custom items).
    std::optional<VoucherDraft> load(qint64 dcode);

    // The next free number of (year, period, type) among saved vouchers.
    int nextNumber(int year, int period, int tsType);
    // Whether a saved voucher other than exceptDcode holds the number.
    bool numberTaken(int year, int period, int tsType, int pzNo, qint64 exceptDcode);

private:
    struct Checked;
    WriteResult check(LedgerSettings& settings, const VoucherDraft& draft, const WriteOptions& options, const VoucherState* old,
                      Checked& out);
    void writeLines(qint64 dcode, const Checked& checked, const VoucherDraft& draft, const WriteOptions& options, bool counted);
    void removeLines(qint64 dcode, bool counted, int year);
    void erase(const VoucherState& v);
    int numberFor(LedgerSettings& settings, const Checked& checked, int wanted, qint64 exceptDcode, const VoucherState* old,
                  WriteResult& refusal);

    Connection& m_c;
    CallerInfo m_caller;
};

// Every line of a voucher as a balance line with its layer ('U', 'P', or
// 'X' for a line that is not counted).
QList<std::pair<BalanceLine, char>> voucherBalanceLines(Connection& c, qint64 dcode, int year);

} // namespace ledra::db::ledger
