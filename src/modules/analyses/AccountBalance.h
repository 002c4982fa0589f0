#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The account balance table ("科目余额及发生额表") without a window: its
// eleven conditions, the conditions dialog's checks and its saved condition
// sets of the kind "KMYE", and the rows computed from "Pz_AtypeBalc".
namespace ledra::client {
class TdmClient;
}

namespace ledra::analyses {

struct BalanceConditions {
    QString SAcId, EAcId; // "00000" when no single account was named
    int LeafOnly = 0, SLevel = 0, ELevel = 0;
    QString ClassId; // a class id; "00003" the profit-and-loss class
    int SPeriod = 0, EPeriod = 0;
    double BalanceAbove = -1, BalanceBelow = -1; // -1 no bound
    int IncludeUnposted = 0;
};

// What the conditions dialog shows: the texts and positions a saved set
// keeps (Condition01..Condition14).
struct BalanceDialogState {
    QString SAcId, SAccountText, EAcId, EAccountText;
    bool leafOnly = false;
    int startLevel = 1, endLevel = 9; // 1..9
    QString classText, classId;
    int startPeriod = 13, endPeriod = 13; // 1..12, 13 "本月"
    QString aboveText, belowText;
    bool unposted = false;
};

inline const QString kBalanceSetKind = QStringLiteral("KMYE");
inline const QString kProfitLossClass = QStringLiteral("损益类");
inline const QString kAllClasses = QStringLiteral("全部");

// The twenty condition values of a set; and a set's values read back.
QStringList balanceSetConditions(const BalanceDialogState& s);
// mergeProfitLoss: the older charts' "00003" and "00004" read as one class.
BalanceDialogState balanceStateFromSet(const QStringList& conditions, bool mergeProfitLoss = true);

// The checks of 确定: the conditions from the dialog's state (the accounts
// already resolved), currentPeriod standing for "本月". false with the
// message; focus names the control the message is about.
bool confirmBalanceConditions(const BalanceDialogState& s, int currentPeriod, BalanceConditions& out, QString* message,
                              QString* focus = nullptr);

struct BalanceRow {
    enum class Kind { Account, Subtotal, Total };
    Kind kind = Kind::Account;
    QString dataid, code, name, direction; // code: the caption on subtotal and total rows
    int level = 0;
    // Signed amounts (debit positive) in money units.
    qint64 open = 0, periodDr = 0, periodCr = 0, yearDr = 0, yearCr = 0, close = 0;
    qint64 openQty = 0, closeQty = 0; // quantity units
    qint64 periodDrQty = 0, periodCrQty = 0, yearDrQty = 0, yearCrQty = 0;
    // Foreign amounts, signed (debit positive) in money units.
    qint64 openFx = 0, periodDrFx = 0, periodCrFx = 0, yearDrFx = 0, yearCrFx = 0, closeFx = 0;
    bool disagrees = false; // the month-end balance differs from opening plus movements
};

// The rows of "Pz_AtypeBalc"'s answer under the conditions: the accounts
// that pass the filters, a subtotal after each class and the total; an
// account listed below a listed ancestor is not summed.
QList<BalanceRow> balanceTableRows(const DataPacket& rows, const BalanceConditions& c, const QString& tradeAtype);

class AccountBalance {
public:
    explicit AccountBalance(client::TdmClient& dm);
    // "Pz_AtypeBalc" and the computation; false after the message when no
    // account matched.
    bool run(const BalanceConditions& c);
    const QList<BalanceRow>& rows() const { return m_rows; }

private:
    client::TdmClient& m_dm;
    QList<BalanceRow> m_rows;
};

inline const QString kNoBalanceAccount = QStringLiteral("没有找到符合条件的科目数据，请更新查询条件后重新查询。");
inline const QString kLevelsReversed = QStringLiteral("您选择的科目开始级次不能大于结束级次！");
inline const QString kPeriodsReversed = QStringLiteral("您选择的开始会计期间不能大于结束会计期间！");

} // namespace ledra::analyses
