#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

// The configuration window (TfrmSysConfig) without its window: the company
// data, the option switches of the window's mode on the pages "进销存配置"
// (team 1) and "录单配置" (team 2) and of "财务控制" on "财务配置", and the
// accounting settings and bill options of the page "其他". The server checks
// the rights and the guards of options 88 and 64.
struct OptionRow {
    int number = 0;
    QString name;
    bool on = false;
};

// The accounting settings of the page "其他": editable only while the
// account set is not opened for business ("iniover" "0").
struct AccountingSettings {
    QStringList lengths;        // the code lengths of account levels 2 to 9
    int voucherGroupEntry = -1; // "vtGroupNo" - 1
    int costEntry = -1;         // "usesamecostmode" "0": 0, "3": 1
    bool editable = false;
    bool costUnset = false; // no cost method stored: message 8026, no lengths
};

class SystemConfig {
public:
    static constexpr int kFinanceMode = 5;
    SystemConfig(client::TdmClient& dm, int mode);

    QString title() const;
    // The company data by SubName ("companyname", "tel", ...).
    QString company(const QString& name) const { return m_company.value(name.toLower()); }
    QString billValue(const QString& name) const { return company(name); }

    // The options of page 1, 2 or 3.
    QList<OptionRow> optionsOfPage(int page);
    // A double click on a page's option: true when switched.
    bool toggle(int page, int number);

    // "保存信息" with the company fields by SubName.
    bool saveCompany(const QHash<QString, QString>& fields);
    const AccountingSettings& accounting() const { return m_accounting; }
    // "保存单据" with the accounting settings (stored only while editable)
    // and the bill options, in one server transaction: a refusal of any
    // step keeps nothing.
    bool saveOtherPage(const AccountingSettings& settings, const QString& maxRows, const QString& vatRate, const QString& priceDifference);

    // The main window's style of CONFIG.INI ("FaceType" 1 menus, 2 the
    // navigator) as the entry of its list, -1 for none; stored by both
    // saves when an entry is chosen.
    int faceTypeEntry() const;
    void storeFaceType(int entry);

private:
    void readCompany();
    void readAccounting();
    // The rows' check of the bill options; the rows when good.
    std::optional<int> checkedBillRows(const QString& maxRows);
    QVariantList billOptionValues(int rows, const QString& vatRate, const QString& priceDifference) const;
    // "X_Savesysdata" with the values; done is told when stored.
    bool storeSystemData(const QVariantList& values, const QString& done);

    client::TdmClient& m_dm;
    int m_mode;
    QHash<QString, QString> m_company;
    AccountingSettings m_accounting;
};

} // namespace ledra::admin
