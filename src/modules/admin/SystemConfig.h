#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

// The configuration window (TfrmSysConfig) without its window: the company
// data, the option switches of the window's mode on the pages "进销存配置"
// (team 1) and "录单配置" (team 2) and of "财务控制" on "财务配置", and the
// bill options of the page "其他". The server checks the rights and the
// guards of options 88 and 64.
struct OptionRow {
    int number = 0;
    QString name;
    bool on = false;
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
    // "保存单据": the bill options.
    bool saveBillOptions(const QString& maxRows, const QString& vatRate, const QString& priceDifference);

private:
    void readCompany();
    // "X_Savesysdata" with the values; done is told when stored.
    bool storeSystemData(const QVariantList& values, const QString& done);

    client::TdmClient& m_dm;
    int m_mode;
    QHash<QString, QString> m_company;
};

} // namespace ledra::admin
