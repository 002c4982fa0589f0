#pragma once

#include "common/data/DataPacket.h"
#include "modules/books/DetailConditions.h"

// The conditions of the general ledger and of the journals without a
// window: their scheme slots ("ZFLZ"; the journal kind letter), the
// account list they resolve an edit's text in, and the checks of 确定.
namespace ledra::books {

inline const QString kGeneralLedgerSchemeKind = QStringLiteral("ZFLZ");
inline const QString kAllAccountsId = QStringLiteral("00000");
inline const QString kStartLevelAfterEnd = QStringLiteral("您选择的科目开始级次不能大于结束级次！");
inline const QString kNoJournalAccount = QStringLiteral("请您先输入正确的会计科目的编号或全名！");
inline const QString kEmptyJournalAccount = QStringLiteral("会计科目不能全为空！");

// The one account of a book's account list ("Pz_HQ_KMDiary" 'A', 'B', 'C')
// that the text up to its first blank names by code, name or mnemonic
// (case ignored); false when none or several do.
bool findListedAccount(const DataPacket& list, const QString& text, ResolvedAccount& out);

// What the general ledger is asked for after 确定.
struct GeneralLedgerRequest {
    QString fromAccount = kAllAccountsId, toAccount = kAllAccountsId;
    bool leavesOnly = false;
    int startLevel = 2, endLevel = 10; // the level shown plus 1
    int display = 0;                   // 0 the chosen accounts together, 1 one at a time
    bool noActivityHidden = false;
    int startPeriod = 1, endPeriod = 1; // 1..12
};

struct GeneralLedgerConditions {
    QString startAccountId = kAllAccountsId, startAccountText;
    QString endAccountId = kAllAccountsId, endAccountText;
    bool leavesOnly = false;
    int startLevel = 1, endLevel = 9; // the boxes' levels "1".."9"
    int display = 0;
    bool noActivityHidden = false;
    int startPeriod = 13, endPeriod = 13; // 13 "本月"

    void applyScheme(const QStringList& conditions);
    QStringList schemeSlots() const;
    // 确定: the account ids resolved (or "00000"), the ranges checked; the
    // message of the first failure, '' when the request is filled.
    QString confirm(const std::function<QString(const QString& text)>& resolveId, int currentPeriod, GeneralLedgerRequest& request) const;
};

struct JournalConditions {
    bool byPeriod = true;
    int startPeriod = 13, endPeriod = 13;
    QDate startDate, endDate;
    QString accountId, accountText;
    int lOther = 0, lVisable = 0;
    bool withUnposted = false;

    static JournalConditions defaults(const QDate& loginDate);
    void applyScheme(const QStringList& conditions);
    QStringList schemeSlots() const;
    // The check of 增加 and 保存: '' or kEmptyJournalAccount.
    QString schemeRefusal() const;
    QString confirm(const std::function<bool(const QString& text, ResolvedAccount&)>& resolve,
                    const std::function<bool(int period, QString& begin, QString& end)>& periodDates, int currentPeriod,
                    BookQuery& record) const;
};

// The journal dialog's caption and the account-list mode of a kind.
QString journalConditionCaption(QChar kind);
QString journalAccountListMode(QChar kind);

} // namespace ledra::books
