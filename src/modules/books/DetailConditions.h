#pragma once

#include "modules/books/AccountBooks.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>

#include <functional>

// The detail ledger's conditions without a window: the start and end
// account, the range by period ("01".."12", 13 "本月") or by date, the
// unposted vouchers; a scheme of kind "MXZ" into and out of the twenty
// condition slots; the checks of 确定 and the record they hand back.
namespace ledra::books {

inline const QString kDetailSchemeKind = QStringLiteral("MXZ");
inline const QString kNoSuchAccount = QStringLiteral("请您先输入正确的会计科目的编号！");
inline const QString kStartPeriodAfterEnd = QStringLiteral("您选择的开始会计期间不能大于结束会计期间！");
inline const QString kStartDateAfterEnd = QStringLiteral("您选择的开始时间不能大于结束时间！");
inline const QString kNoStartAccount = QStringLiteral("开始会计科目不能为空！");

// An account as the look-up resolves it.
struct ResolvedAccount {
    QString id, code, name, direction;
    bool hasQty = false;
    QString fullName;
};

// A range by periods (13 the current one) or by dates into from..to
// ("yyyy-mm-dd"); kStartPeriodAfterEnd / kStartDateAfterEnd when reversed.
QString bookRange(bool byPeriod, int startPeriod, int endPeriod, const QDate& startDate, const QDate& endDate,
                  const std::function<bool(int period, QString& begin, QString& end)>& periodDates, int currentPeriod, QString& from,
                  QString& to);

// The twenty condition slots of a scheme: the given ones, then empty.
QStringList twentySlots(QStringList given);
// A period box's scheme value: its index + 1, 13 "本月" (also for an
// empty or unreadable slot).
int periodSlot(const QString& slot);

struct DetailConditions {
    bool byPeriod = true;
    int startPeriod = 13, endPeriod = 13; // 1..12, 13 the current one ("本月")
    QDate startDate, endDate;
    bool withUnposted = false;
    QString startAccountId, startAccountText;
    QString endAccountId; // '' none chosen

    // Defaults: by period, both "本月", the dates on the log-in date.
    static DetailConditions defaults(const QDate& loginDate);
    void applyScheme(const QStringList& conditions);
    QStringList schemeSlots() const;

    // 确定: resolves the start account, turns periods into dates, checks the
    // order; the message of the first failure, '' when the record is filled.
    QString confirm(const std::function<bool(const QString& text, ResolvedAccount&)>& resolve,
                    const std::function<bool(int period, QString& begin, QString& end)>& periodDates, int currentPeriod,
                    BookQuery& record) const;
};

} // namespace ledra::books
