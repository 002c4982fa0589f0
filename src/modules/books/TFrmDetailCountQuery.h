#pragma once

#include "modules/books/BookSchemes.h"
#include "modules/books/DetailConditions.h"
#include "modules/books/SchemeTreeBox.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ledra::books {

class SchemeTreeBox;

// The detail ledger's condition dialog "明细分类账选择": the controls of
// DetailConditions and the scheme tree "我的账簿" of kind "MXZ".
class TFrmDetailCountQuery : public QDialog {
    Q_OBJECT
public:
    TFrmDetailCountQuery(client::TdmClient& dm, const BookQuery& record, QWidget* parent = nullptr);
    const BookQuery& record() const { return m_record; }
    DetailConditions conditions() const;
    void applyConditions(const DetailConditions& c);
    // 增加(&A) with the name given (the name prompt's answer).
    bool addScheme(const QString& name);
    void accept() override;

    QLineEdit* Edit_SAtype = nullptr;
    QLineEdit* Edit_EAtype = nullptr;
    QRadioButton* Rb_Period = nullptr;
    QRadioButton* Rb_Date = nullptr;
    QComboBox* ComBox_SPeriod = nullptr;
    QComboBox* ComBox_EPeriod = nullptr;
    QDateEdit* DateTime_Start = nullptr;
    QDateEdit* DateTime_End = nullptr;
    QCheckBox* Cb_Account = nullptr;
    SchemeTreeBox* Schemes = nullptr;
    QTreeWidget* Tree_MyAccount = nullptr;
    QPushButton* Butt_Save = nullptr;
    QPushButton* Butt_Delete = nullptr;

private:
    client::TdmClient& m_dm;
    BookRangeRows m_range;
    BookQuery m_record;
    QString m_endAccountId;
};

// Asks the conditions on the record; true after 确定 (the record filled).
bool AskDetailLedgerCondition(client::TdmClient& dm, BookQuery& record, QWidget* parent = nullptr);

} // namespace ledra::books
