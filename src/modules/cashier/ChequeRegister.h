#pragma once

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ledra::forms {
class DataModuleCalls;
}

namespace ledra::cashier {

// One cheque of the register as "N_HQ_JCxx" and "N_HQ_JCdata" read it.
struct Cheque {
    qint64 id = 0;
    QString bankName, number;
    QString bought; // the purchase day, yyyy-mm-dd
    QString buyer;
    int type = 0;   // 0 cash cheque, 1 transfer cheque
    int status = 0; // 0 not used, 1 in use, 2 written off, 3 void
    QString user, useDay;
    double limit = 0, amount = 0;
    QString payee, purpose;
    QString closeDay, closer;
};

// "未使用", "领用", "核销", "作废"; "现金支票", "转账支票".
QString chequeStatusText(int status);
QString chequeTypeText(int type);

// The cheques bought from..to (days), of a bank (empty: all) and a status
// (-1: all), by bank name and number.
QList<Cheque> listCheques(forms::DataModuleCalls& dm, const QString& bankId, int status, QDate from, QDate to);
// One cheque; none when it is gone.
std::optional<Cheque> readCheque(forms::DataModuleCalls& dm, qint64 id);

// The delete of "删除": a used cheque is refused, then the question; true
// when the server marked it deleted.
bool deleteCheque(forms::DataModuleCalls& dm, const Cheque& cheque);

// What the use dialog sends: the use (1), the write-off (2) or the void (3).
struct ChequeUse {
    QString user;
    QDateTime used;
    QString limit, amount; // as typed; blank is 0
    QString purpose, payee;
    QDateTime closed;
    QString closer;
};
// The dialog's refusal of a button before the save ("" when it passes):
// the dates against the purchase day, then the save's checks in order.
QString chequeUseRefusal(const ChequeUse& use, int status, const QString& boughtDay);
// The save of the use dialog: the refusal shown, or the server's update;
// true when it stored it ("保存失败，请重试！" after a refusal of the server).
bool saveChequeUse(forms::DataModuleCalls& dm, qint64 id, const ChequeUse& use, int status, const QString& boughtDay);

} // namespace ledra::cashier
