#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// The base lists of the fixed assets in one window: categories ('C'),
// add/decrease modes ('A') and usage states ('U'): reading, adding,
// changing and deleting through "G_HQ_base", "G_new_base1", "G_XG_base1"
// and "G_Dele_base1", with the window's messages. As a picker of modes the
// filter keeps additions (0) or decreases (1) only; the picker also lists
// the asset cards on the books ('N', read only). Qt Core only;
// TfrmFixBasic is the window.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::assets {

class FixBaseList {
public:
    struct Record {
        qint64 id = 0; // 'N': the card's dcode
        QString name;
        int flag = 0; // a mode: 0 addition, 1 decrease; a state: 0 depreciated, 1 not
        QString accountName, accountId;
        QString code; // 'N': the asset's code
    };
    enum class Outcome { Stored, AskAgain, Failed };

    FixBaseList(forms::FrameworkServices& services, QChar kind, int filter = -1);

    // "固定资产类别", "固定资产增减方式", "固定资产使用状况" or (the assets)
    // "请选择固定资产名称".
    static QString caption(QChar kind);
    // The print template of a kind's list: "固定资产基础资料(资产类别)", ….
    static QString printTemplate(QChar kind);
    // "固定资产增加" / "固定资产减少" for a mode's flag.
    static QString directionText(int flag) { return flag != 0 ? QStringLiteral("固定资产减少") : QStringLiteral("固定资产增加"); }
    // The edit dialog's refusal of a record ("" when it may be stored).
    QString check(const Record& r) const;

    bool load();
    const QList<Record>& records() const { return m_records; }
    QChar kind() const { return m_kind; }

    // AskAgain: the name exists or the account is gone (message shown): the
    // dialog opens once more.
    Outcome add(Record r);
    Outcome modify(int row, Record r);
    // After the question; true when deleted.
    bool remove(int row);

private:
    forms::FrameworkServices& m_services;
    QChar m_kind;
    int m_filter;
    QList<Record> m_records;
};

} // namespace ledra::assets
