#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

namespace ledra::client {
class TdmClient;
}

namespace ledra::desktop {

// What the first-use set-up ("账套初始设置") asks, as the account set holds
// it: company data, the industry and the account code lengths, the links
// with the books, the cost method and the voucher words, and the values of
// the never shown currency and manager group.
struct IniConfigValues {
    // companyfullname, companyname, address, tel, FaxNo, LegalMan,
    // PostCode, taxno, bankandtaxno, UnitMemo (the page's order).
    std::array<QString, 10> company;
    int tradeEntry = -1; // 0, 1, 2 for industry 1, 2, 5; -1 none
    QStringList lengths; // the code lengths of levels 1 to 9, as texts
    bool option73 = false;
    bool stockWithBooks = false; // "JXCAndCW" "0"
    bool fixedWithBooks = false; // "FixAndCW" "0"
    int costEntry = -1;          // 0 moving average, 1 specific identification, -1 none
    int voucherGroupEntry = -1;  // "vtGroupNo" - 1
    QString currencyCode, currencyName;
    int enterpriseType = 0, enterCharacter = 0;
    QString adminName, adminId;
};

// The set-up's work without the window.
class IniConfig {
public:
    explicit IniConfig(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    // The names the company values are read from and written to.
    static const std::array<const char*, 10>& companyReadNames();
    static const std::array<const char*, 10>& companyWriteNames();
    // The industry of an entry (1, 2, 5; 0 for none) and back (-1 none).
    static int tradeOfEntry(int entry);
    static int entryOfTrade(int trade);

    // "InitSetup" and "iniover" as they stand; whether the automatic opening
    // after log-in shows the wizard.
    void readState();
    bool opened() const { return m_opened; }
    bool shownAtStart() const { return !(m_initSetup == u"T" || m_opened); }

    // Everything the wizard shows. Message 8026 is to be shown when
    // costMethodUnset() (no cost method stored). Throws when
    // "EnterpriseType" or "EnterCharacter" is no whole number.
    IniConfigValues load();
    bool costMethodUnset() const { return m_costUnset; }
    int storedTradeEntry() const { return m_storedTradeEntry; }

    // The voucher words of a group (1-based), one per line.
    QStringList voucherWords(int group);

    // A code length cell as typed: its text becomes that of its leading
    // whole number; the message number that refuses it (6083 a first level
    // that is not 3 or 4, 6084 a length of 6 or more, 6085 lengths whose
    // sum passes the greatest total), 0 when it is good. column: 4 to 12
    // (levels 1 to 9); lengths: the nine cells with this one's new text.
    struct LengthCheck {
        QString text;
        int message = 0;
    };
    static LengthCheck checkLength(int column, const QString& typed, QStringList lengths, int greatestTotal = 25);

    // The company page alone (its 保存 button).
    void saveCompany(const IniConfigValues& v);
    // The whole save of the finish, in one server transaction: nothing is
    // kept when any step fails (the error goes on to the caller). Without a
    // chosen cost method the stored one stays.
    void save(const IniConfigValues& v);

private:
    void saveSteps(const IniConfigValues& v);

    client::TdmClient& m_dm;
    QString m_initSetup;
    bool m_opened = false;
    bool m_costUnset = false;
    int m_storedTradeEntry = -1;
};

} // namespace ledra::desktop
