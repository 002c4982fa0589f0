/*
 * Provides small modal dialogs and the free functions that run them: a typed text box, a plain
 * prompt, a date range picker and a reconciliation result. Each function creates its dialog on the
 * stack, fills it, runs exec and copies the outcome into the caller's reference parameters where
 * it has any. The functions differ in what a cancel does to those parameters: InputBox leaves them
 * alone, while InputBox2 and SelectDateRange write them regardless. Rules on prices, remembered
 * ranges and totals are asked of other code, and the dialogs only show the answer.
 */
#include "modules/desktop/TfrmInputBoxes.h"

#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "controls/edits/BtnEdit.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::desktop {
namespace {

void information(const QString& text, const QString& caption = {})
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Keeps the first ten characters and accepts either separator: "2024/03/05 00:00:00" becomes
// 2024-03-05. A text that does not fit the pattern, an empty one included, gives an invalid QDate
// and no error.
QDate dateOf(const QString& text)
{
    QString t = text.trimmed().left(10);
    t.replace(u'/', u'-');
    return QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// The kind goes to the edit control and is also kept in m_kind, because the OK button needs it to
// decide whether the price check applies.
TfrmInputBox::TfrmInputBox(client::TdmClient& dm, controls::TDataType kind, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("frmInputBox"));
    auto* layout = new QVBoxLayout(pnlEntry);
    edtInput = new controls::TLabelBtnEdit(pnlEntry);
    edtInput->setObjectName(QStringLiteral("edtInput"));
    edtInput->SetBtnVisible(false);
    edtInput->SetDataType(kind);
    layout->addWidget(edtInput);
    auto* bottom = new QHBoxLayout(pnlBottom);
    btnOk = new QPushButton(QStringLiteral("确定"), pnlBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    connect(btnOk, &QPushButton::clicked, this, &TfrmInputBox::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only prices are checked here. An empty refusal means the price is accepted; otherwise the reason
// is shown and the box stays open with the typed text still in place.
void TfrmInputBox::btnOkClick()
{
    if (m_kind == controls::TDataType::dtPrice) {
        if (const QString refusal = priceInputRefusal(edtInput->Text()); !refusal.isEmpty()) {
            information(refusal);
            return;
        }
    }
    accept();
}

Tinput_box2::Tinput_box2(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("input_box2"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Edit1 = new QLineEdit(this);
    // The limit also applies to text set by the program, so a starting value passed to InputBox2
    // is cut to 120 characters.
    Edit1->setMaxLength(120);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    ok_button = new QPushButton(QStringLiteral("确认"), this);
    cancel_button = new QPushButton(QStringLiteral("放弃"), this);
    buttons->addStretch();
    buttons->addWidget(ok_button);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons);
    // Shared by the button and the Enter key. result is set before accept ends exec, as InputBox2
    // returns result and ignores what exec gives; cancelling leaves it at its initial value.
    auto confirm = [this] {
        result = 1;
        accept();
    };
    connect(ok_button, &QPushButton::clicked, this, confirm);
    connect(Edit1, &QLineEdit::returnPressed, this, confirm);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    Edit1->setFocus();
}

// Keeps a reference to the caller's choice, which must outlive the window. The choice is read here
// to fill the controls and written only in leave.
TDateWindow::TDateWindow(DateRangeChoice& choice, QWidget* parent)
    : QDialog(parent)
    , m_choice(choice)
{
    setObjectName(QStringLiteral("DateWindow"));
    auto* layout = new QGridLayout(this);
    // Both pickers get the same limits. The range is set before the date, so the starting date is
    // already held to it.
    auto picker = [this](QDate d) {
        auto* p = new QDateEdit(this);
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
        p->setDateRange(QDate(DateRangeChoice::kFirstYear, 1, 1), QDate(2099, 12, 31));
        p->setDate(d);
        return p;
    };
    DateTime1 = picker(choice.begin);
    DateTime2 = picker(choice.end);
    layout->addWidget(new QLabel(QStringLiteral("开始日期"), this), 0, 0);
    layout->addWidget(DateTime1, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("结束日期"), this), 1, 0);
    layout->addWidget(DateTime2, 1, 1);
    CheckBox1 = new QCheckBox(QStringLiteral("保存为默认值&S"), this);
    CheckBox1->setChecked(choice.keep);
    layout->addWidget(CheckBox1, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    OK_Button = new QPushButton(QStringLiteral("确定"), this);
    OK_Button->setDefault(true);
    Cancel_Button = new QPushButton(QStringLiteral("取消"), this);
    buttons->addStretch();
    buttons->addWidget(OK_Button);
    buttons->addWidget(Cancel_Button);
    layout->addLayout(buttons, 3, 0, 1, 2);
    connect(OK_Button, &QPushButton::clicked, this, [this] { leave(true); });
    connect(Cancel_Button, &QPushButton::clicked, this, [this] { leave(false); });
    DateTime1->setFocus();
}

// Both buttons end here, and both copy the dates and the tick back into the choice; only the
// cancelled flag and the dialog result tell them apart. If either date is invalid the window stays
// open and the choice is untouched.
void TDateWindow::leave(bool ok)
{
    cancelled = !ok;
    for (QDateEdit* p : {DateTime1, DateTime2}) {
        if (!p->date().isValid()) {
            forms::ShowMsg(QStringLiteral("输入日期错误!"), QStringLiteral("错误"), forms::TMsgKind::mkInformation,
                           forms::TMsgButton::mbtOK);
            return;
        }
    }
    m_choice.begin = DateTime1->date();
    m_choice.end = DateTime2->date();
    m_choice.keep = CheckBox1->isChecked();
    done(ok ? Accepted : Rejected);
}

// Shows amounts that arrive as finished texts and does no arithmetic. The labels take their texts
// during construction, so the result passed in may be a temporary.
TfrmMultiMsgBox::TfrmMultiMsgBox(const ReconcileResult& r, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMultiMsgBox"));
    setWindowTitle(QStringLiteral("多功能提示框"));
    auto* layout = new QGridLayout(this);
    labTitle = new QLabel(r.title, this);
    layout->addWidget(labTitle, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("银行流水账"), this), 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("银行对账单"), this), 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("借方金额"), this), 2, 0);
    layout->addWidget(new QLabel(QStringLiteral("贷方金额"), this), 3, 0);
    // Rows 2 and 3 are debit and credit, columns 1 and 2 the journal and the statement; the credit
    // of the statement therefore goes to row 3, column 2.
    auto amount = [this, layout](const QString& text, int row, int column) {
        auto* l = new QLabel(text, this);
        l->setStyleSheet(QStringLiteral("color: navy"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(l, row, column);
        return l;
    };
    labDailyDebit = amount(r.journalDebit, 2, 1);
    labDailyLend = amount(r.journalCredit, 3, 1);
    labCheckDebit = amount(r.statementDebit, 2, 2);
    labCheckLend = amount(r.statementCredit, 3, 2);
    labCheckHint = new QLabel(r.hint, this);
    // The colour follows the balanced flag, not the wording of the hint, so the two must agree in
    // the result itself.
    labCheckHint->setStyleSheet(r.balanced ? QStringLiteral("color: green") : QStringLiteral("color: red"));
    layout->addWidget(labCheckHint, 4, 0, 1, 3);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setDefault(true);
    layout->addWidget(btnOk, 5, 2);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

// value is both the starting text and the answer. It changes only when the box is accepted, so
// after a false return it still holds what the caller passed.
bool InputBox(client::TdmClient& dm, const QString& title, const QString& caption, QString& value, controls::TDataType kind,
              QWidget* parent)
{
    TfrmInputBox box(dm, kind, parent);
    box.SetTitle(title);
    box.edtInput->SetCaption(caption);
    box.edtInput->SetText(value);
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.edtInput->Text();
    return true;
}

// Returns 1 when confirmed. value is overwritten with the edited text even after a cancel, so a
// caller that needs the old text must keep a copy and test the return value.
int InputBox2(int buttonMode, const QString& caption, const QString& prompt, bool password, QString& value, QWidget* parent)
{
    Tinput_box2 box(parent);
    box.setWindowTitle(caption);
    box.Label1->setText(prompt);
    box.Edit1->setText(value);
    if (password)
        box.Edit1->setEchoMode(QLineEdit::Password);
    // Mode 1 leaves only the confirm button, though Escape still closes the box. Any mode other
    // than 1 has the cancel button visible.
    if (buttonMode == 1)
        box.cancel_button->hide();
    else if (buttonMode == 2)
        box.cancel_button->show();
    box.exec();
    value = box.Edit1->text();
    return box.result;
}

// Starts from the current accounting period combined with the remembered range, lets the user edit
// it and returns whether the range was accepted.
bool SelectDateRange(client::TdmClient& dm, const QString& title, QString& begin, QString& end, QWidget* parent)
{
    client::DataModuleServices services(dm);
    QString periodBegin;
    QString periodEnd;
    forms::GetCurPeriodRange(services, periodBegin, periodEnd);
    // Declared before the window because the window holds a reference to it and must be destroyed
    // first.
    DateRangeChoice choice(dateOf(periodBegin), dateOf(periodEnd), RememberedDateRange::instance());
    TDateWindow window(choice, parent);
    window.setWindowTitle(title);
    window.exec();
    // The texts are taken before finish judges the range and are filled in after a cancel or a
    // refusal too. Callers should use begin and end only when the function returns true.
    begin = choice.begin.toString(QStringLiteral("yyyy-MM-dd"));
    end = choice.end.toString(QStringLiteral("yyyy-MM-dd"));
    QString refusal;
    // finish is also called on a cancel, with false as its first argument. A refusal text is shown
    // only when it gives one.
    const bool ok = choice.finish(!window.cancelled, refusal);
    if (!refusal.isEmpty())
        forms::ShowMsg(refusal, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    return ok;
}

void ShowReconcileResult(bool automatic, double journalDebit, double journalCredit, double statementDebit, double statementCredit,
                         QWidget* parent)
{
    TfrmMultiMsgBox box(reconcileResult(automatic, journalDebit, journalCredit, statementDebit, statementCredit), parent);
    box.exec();
}

} // namespace ledra::desktop
