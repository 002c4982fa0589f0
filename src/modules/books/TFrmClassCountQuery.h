#pragma once

#include "modules/books/LedgerConditions.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ledra::books {

class SchemeTreeBox;

// The general ledger's condition dialog "总分类账条件选择": the controls of
// GeneralLedgerConditions, the account list the edits resolve in, and the
// scheme tree "我的账簿" of kind "ZFLZ".
class TFrmClassCountQuery : public QDialog {
    Q_OBJECT
public:
    explicit TFrmClassCountQuery(client::TdmClient& dm, QWidget* parent = nullptr);
    // The account list fetched; false (after the message) when it failed.
    bool ready() const { return m_ready; }
    const GeneralLedgerRequest& request() const { return m_request; }
    GeneralLedgerConditions conditions() const;
    void applyConditions(const GeneralLedgerConditions& c);
    void accept() override;

    QComboBox* ComBox_SLevel = nullptr;
    QComboBox* ComBox_ELevel = nullptr;
    QLabel* AtypeLevel_Label = nullptr;
    QLineEdit* Edit_SAtype = nullptr;
    QLineEdit* Edit_EAtype = nullptr;
    QCheckBox* CheckBox_Atype = nullptr;
    QRadioButton* Show_All = nullptr;
    QRadioButton* Show_Each = nullptr;
    QCheckBox* CheckBox_FaSheng = nullptr;
    QComboBox* ComBox_SPeriod = nullptr;
    QComboBox* ComBox_EPeriod = nullptr;
    SchemeTreeBox* Schemes = nullptr;

private:
    void setLeavesOnly(bool leaves);
    QString resolveId(const QString& text) const;
    client::TdmClient& m_dm;
    DataPacket m_accounts;
    GeneralLedgerRequest m_request;
    bool m_ready = false;
};

// Asks the general ledger's conditions; true after 确定 with the request filled.
bool AskGeneralLedgerCondition(client::TdmClient& dm, GeneralLedgerRequest& request, QWidget* parent = nullptr);

} // namespace ledra::books
