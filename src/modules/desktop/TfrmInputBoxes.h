#pragma once

#include "controls/edits/model/BtnEditRules.h"
#include "forms/base/TfrmDialogParent.h"
#include "modules/desktop/InputBoxes.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra::controls {
class TLabelBtnEdit;
}

namespace ledra::desktop {

// The one-line input box on the dialog parent; a price must be given and not zero.
class TfrmInputBox : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmInputBox(client::TdmClient& dm, controls::TDataType kind, QWidget* parent = nullptr);
    controls::TLabelBtnEdit* edtInput = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void btnOkClick();
    controls::TDataType m_kind;
};

// The older input box: a prompt, an edit (masked for a password), "确认" and "放弃".
class Tinput_box2 : public QDialog {
    Q_OBJECT
public:
    explicit Tinput_box2(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;
    int result = 0;
};

// The date-range window.
class TDateWindow : public QDialog {
    Q_OBJECT
public:
    TDateWindow(DateRangeChoice& choice, QWidget* parent = nullptr);
    QDateEdit* DateTime1 = nullptr;
    QDateEdit* DateTime2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* OK_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;
    bool cancelled = true;

private:
    void leave(bool ok);
    DateRangeChoice& m_choice;
};

// The result box of a bank reconciliation ("多功能提示框").
class TfrmMultiMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMultiMsgBox(const ReconcileResult& result, QWidget* parent = nullptr);
    QLabel* labTitle = nullptr;
    QLabel* labDailyDebit = nullptr;
    QLabel* labDailyLend = nullptr;
    QLabel* labCheckDebit = nullptr;
    QLabel* labCheckLend = nullptr;
    QLabel* labCheckHint = nullptr;
    QPushButton* btnOk = nullptr;
};

// True when closed with OK; only then is the value written back.
bool InputBox(client::TdmClient& dm, const QString& title, const QString& caption, QString& value, controls::TDataType kind,
              QWidget* parent = nullptr);
// Button mode 1 hides "放弃", 2 shows it. The edited text is written back
// in every case; 1 when confirmed, else 0.
int InputBox2(int buttonMode, const QString& caption, const QString& prompt, bool password, QString& value, QWidget* parent = nullptr);
// The range of the current period (or the remembered one); true when OK
// with the begin not after the end. Dates as "yyyy-mm-dd".
bool SelectDateRange(client::TdmClient& dm, const QString& title, QString& begin, QString& end, QWidget* parent = nullptr);
void ShowReconcileResult(bool automatic, double journalDebit, double journalCredit, double statementDebit, double statementCredit,
                         QWidget* parent = nullptr);

} // namespace ledra::desktop
