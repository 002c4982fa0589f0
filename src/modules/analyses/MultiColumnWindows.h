#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/analyses/MultiColumnLedger.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
namespace ledra::books {
class SchemeTreeBox;
}
namespace ledra::client {
class ClientDataSet;
}

namespace ledra::analyses {

// A multi-column ledger definition being added ('A') or changed ('M')
// without the editor's window: the index account, the name and the
// working column list, saved through "PZ_HQ_soncolation".
class MultiColumnSetup {
public:
    MultiColumnSetup(client::TdmClient& dm, QChar mode, int setId, const QString& accountId, const QString& code, const QString& name);
    struct Column {
        int id = 0;
        QString account, code, caption;
    };
    QChar mode() const { return m_mode; }
    const QList<Column>& columns() const { return m_columns; }
    QString code, name;
    // The saved columns ('M'); false after the server's refusal.
    bool readColumns();
    // An index account picked: the columns proposed for it; false when refused.
    bool takeAccount(const QString& accountId, const QString& accountCode, const QString& accountName);
    // 'M' only: a column renamed (not blank, at most 25 GBK bytes: else
    // "名称不能为空，长度不能超过25位字符！") or deleted, stored at once.
    bool rename(int index, const QString& caption);
    bool remove(int index);
    // OK: the definition and every column; false keeps the editor open.
    bool save();

private:
    int call(const QString& mode, const QString& object, const QString& acid, const QString& caption, int column);
    bool fill(const QString& mode, const QString& acid);
    client::TdmClient& m_dm;
    QChar m_mode;
    int m_setId;
    QString m_accountId;
    QList<Column> m_columns;
};

// "编辑多栏式明细账": the account, the name and the column list over MultiColumnSetup.
class TModSonColForm : public QDialog {
    Q_OBJECT
public:
    TModSonColForm(client::TdmClient& dm, QChar mode, int setId, const QString& accountId, const QString& code, const QString& name,
                   QWidget* parent = nullptr);
    MultiColumnSetup& setup() { return m_setup; }
    void showColumns();
    void pickAccount();
    void renameCurrent();
    void deleteCurrent();
    void confirm();
    // The caption asked for a rename; tests put their own.
    std::function<bool(QString&)> askCaption;

    QLineEdit *User_Edit = nullptr, *Name_Edit = nullptr;
    QListWidget* Object_TreeView = nullptr;
    QPushButton *Ok_Button = nullptr, *Cancel_Button = nullptr, *Mod_Button = nullptr, *Del_Button = nullptr, *Select_Button = nullptr;

private:
    client::TdmClient& m_dm;
    MultiColumnSetup m_setup;
};
// "PZ_HQ_soncolation" outside the ledger's passes: a definition or column
// call of the session's operator; rows given, the result opened into them.
int soncolation(client::TdmClient& dm, const QString& mode, const QString& object, const QString& acid, const QString& caption, int set,
                int column, client::ClientDataSet* rows = nullptr);
void EditMultiColumnSetup(client::TdmClient& dm, QChar mode, int setId, const QString& accountId, const QString& code, const QString& name,
                          QWidget* parent = nullptr);

// "多栏账选择框": the operator's definitions, the range by periods or dates,
// "包括未记账凭证" and "显示子类科目余额", and the operator's condition sets
// "我的账簿" of kind "DL" (the last confirmed one offered first).
class TFrmDLASonColQuery : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDLASonColQuery(client::TdmClient& dm, QWidget* parent = nullptr);
    void loadLedgerList();
    // 确定: false with its message when no definition is chosen or the range is reversed.
    bool confirmConditions();
    const MultiColumnConditions& conditions() const { return m_conditions; }
    void deleteDefinition();
    // The editor runs (mode, set id, account, code, name); tests put their own.
    std::function<void(QChar, int, const QString&, const QString&, const QString&)> runEditor;

    // The condition values of a set of kind "DL" (Condition01..20).
    QStringList setConditions() const;

    books::SchemeTreeBox* Schemes = nullptr;
    QListWidget* AtypeTree = nullptr;
    QRadioButton *Rb_Period = nullptr, *Rb_Date = nullptr;
    QComboBox *ComBox_SPeriod = nullptr, *ComBox_EPeriod = nullptr;
    QDateEdit *DateTime_Start = nullptr, *DateTime_End = nullptr;
    QCheckBox *Cb_Account = nullptr, *Cb_ShowYe = nullptr;
    QPushButton *Butt_Yes = nullptr, *Butt_No = nullptr, *Butt_AtypeAdd = nullptr, *Butt_AtypeUpdate = nullptr, *Butt_AtypeDelete = nullptr;

private:
    struct Definition {
        int id = 0;
        QString account, code, name, direction;
    };
    client::TdmClient& m_dm;
    QList<Definition> m_definitions;
    MultiColumnConditions m_conditions;
};
bool EditMultiColumnConditions(client::TdmClient& dm, MultiColumnConditions& conditions, QWidget* parent = nullptr);

// "多栏账": the rows of MultiColumnLedger, the voucher of a line, the print.
class TFrmDLASonCol : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrmDLASonCol(client::TdmClient& dm, QWidget* parent = nullptr);
    bool askAndQuery();
    bool query(const MultiColumnConditions& c);
    // "凭  证": the current line's voucher; false with the message on another row.
    bool openVoucher();
    bool print(QChar choice, const QString& outputFile = {});

    QLabel *Label_Main = nullptr, *Label_Month = nullptr, *Label_Atype = nullptr;
    QTableWidget* AGrid_Main = nullptr;

private:
    client::TdmClient& m_dm;
    MultiColumnLedger m_ledger;
    MultiColumnConditions m_conditions;
    QChar m_lastPrint;
};
TFrmDLASonCol* ShowMultiColumnLedger(client::TdmClient& dm);

} // namespace ledra::analyses
