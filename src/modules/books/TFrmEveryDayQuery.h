#pragma once

#include "modules/books/LedgerConditions.h"
#include "modules/books/SchemeTreeBox.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace ledra::books {

class SchemeTreeBox;

// The journals' condition dialog ("现金日记账选择框", "银行日记账选择框",
// "日记账选择框"): the controls of JournalConditions, the kind's account
// list, and the scheme tree "我的账簿" of the kind letter.
class TFrmEveryDayQuery : public QDialog {
    Q_OBJECT
public:
    TFrmEveryDayQuery(client::TdmClient& dm, QChar kind, const BookQuery& record, QWidget* parent = nullptr);
    bool ready() const { return m_ready; }
    const BookQuery& record() const { return m_record; }
    JournalConditions conditions() const;
    void applyConditions(const JournalConditions& c);
    void accept() override;

    QRadioButton* Rb_Period = nullptr;
    QRadioButton* Rb_Date = nullptr;
    QComboBox* ComBox_SPeriod = nullptr;
    QComboBox* ComBox_EPeriod = nullptr;
    QDateEdit* DateTime_Start = nullptr;
    QDateEdit* DateTime_End = nullptr;
    QLineEdit* Edit_Atype = nullptr;
    QRadioButton* Other_Spread = nullptr;
    QRadioButton* Other_Single = nullptr;
    QRadioButton* Visible_Code = nullptr;
    QRadioButton* Visible_CodeName = nullptr;
    QCheckBox* Cb_Account = nullptr;
    SchemeTreeBox* Schemes = nullptr;

private:
    client::TdmClient& m_dm;
    BookRangeRows m_range;
    QChar m_kind;
    DataPacket m_accounts;
    BookQuery m_record;
    bool m_ready = false;
};

// Asks a journal's conditions on the record; true after 确定 (the record filled).
bool AskJournalCondition(client::TdmClient& dm, QChar kind, BookQuery& record, QWidget* parent = nullptr);

} // namespace ledra::books
