/*
 * Two password dialogs, for creating and for deleting an account set, each a thin layer over a
 * logic object that does the work. A dialog copies its typed fields into the logic, calls the
 * logic's btnOkClick() and turns the answer into a dialog result. They differ on failure: the
 * create dialog stays open and moves the focus, the delete dialog closes as rejected. The two Show
 * functions build logic and dialog for one modal run and return true only on acceptance.
 */
#include "modules/admin/TfrmAccountSets.h"

#include "modules/admin/AccountSetMaintenance.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::admin {
namespace {

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1StringView(name));
    return b;
}

QLineEdit* edit(const char* name, QWidget* parent, bool password = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1StringView(name));
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

TfrmCreateAccount::TfrmCreateAccount(CreateAccountSet& logic, QWidget* parent)
    : QDialog(parent)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("frmCreateAccount"));
    setWindowTitle(QStringLiteral("创建账套"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("账套名称由汉字、英文字母、数字（不能排在首位）组成，"), this));
    layout->addWidget(new QLabel(QStringLiteral("请避免使用特殊字符或小数点。"), this));
    auto* form = new QFormLayout;
    m_name = edit("lbeAccount", this);
    // The limit comes from the logic class, so the field and the logic share one number.
    m_name->setMaxLength(CreateAccountSet::kNameMaxLength);
    m_login = edit("UserName_Edit", this);
    m_login->setText(logic.adminLogin);
    m_password = edit("Pass_Edit", this, true);
    form->addRow(QStringLiteral("账套名称   "), m_name);
    form->addRow(QStringLiteral("账套管理员账号"), m_login);
    form->addRow(QStringLiteral("账套管理员密码"), m_password);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    m_ok = button(QStringLiteral("确定"), "btnOk", this);
    m_ok->setDefault(true);
    m_cancel = button(QStringLiteral("取消"), "btnCancel", this);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TfrmCreateAccount::btnOkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Qt keeps override cursors on a stack, so each call with true needs one with false, or the
    // wait cursor stays. The lambda captures nothing and therefore does not depend on the dialog's
    // lifetime.
    logic.onBusy = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    m_name->setFocus();
}

// Hands over all three fields on every try, since the user may have changed any of them after a
// failure. The name is passed as typed, without trimming here.
void TfrmCreateAccount::btnOkClick()
{
    m_logic.name = m_name->text();
    m_logic.adminLogin = m_login->text();
    m_logic.adminPassword = m_password->text();
    if (m_logic.btnOkClick()) {
        accept();
        return;
    }
    // After a failure the dialog stays open with its text, and the logic names the field to go to.
    // Focus on the cancel button only offers leaving; it does not close the dialog.
    switch (m_logic.focus()) {
    case CreateAccountSet::Focus::Name:
        m_name->setFocus();
        break;
    case CreateAccountSet::Focus::Password:
        m_password->setFocus();
        break;
    case CreateAccountSet::Focus::Cancel:
        m_cancel->setFocus();
        break;
    }
}

TfrmDelZt::TfrmDelZt(DeleteAccountSet& logic, QWidget* parent)
    : QDialog(parent)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("frmDelZt"));
    setWindowTitle(QStringLiteral("删除帐套"));
    auto* layout = new QVBoxLayout(this);
    m_tip = new QLabel(logic.tipText(), this);
    m_tip->setObjectName(QStringLiteral("lblTip"));
    layout->addWidget(m_tip);
    auto* form = new QFormLayout;
    m_login = edit("UserName_Edit", this);
    // The login is prefilled from the logic, while the password field starts empty.
    m_login->setText(logic.login);
    m_password = edit("Pass_Edit", this, true);
    form->addRow(QStringLiteral("账套管理员账号"), m_login);
    form->addRow(QStringLiteral("账套管理员密码"), m_password);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    m_ok = button(QStringLiteral("确定"), "BitBtn1", this);
    m_cancel = button(QStringLiteral("取消"), "BitBtn2", this);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_logic.login = m_login->text();
        m_logic.password = m_password->text();
        // There is one try per dialog: a failed deletion also closes it, with Rejected, so another
        // attempt means opening it again.
        const bool deleted = m_logic.btnOkClick();
        m_password->clear(); // the typed password is kept nowhere
        done(deleted ? Accepted : Rejected);
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves from the login to the password and from there to "确定".
    m_login->installEventFilter(this);
    m_password->installEventFilter(this);
    m_login->setFocus();
}

// Sees only the events of the two edits it is installed on; everything except Enter goes on to the
// base class.
bool TfrmDelZt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_login)
                m_password->setFocus();
            else if (watched == m_password)
                m_ok->setFocus();
            // The key is consumed here. Otherwise it would travel on to QDialog, where Enter can
            // press a default button and start the deletion from the login field.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowCreateAccountSet(client::TdmClient& dm, QWidget* parent)
{
    // The logic is declared before the dialog, so it is destroyed after it and outlives the dialog
    // that works on it.
    CreateAccountSet logic(dm);
    TfrmCreateAccount dialog(logic, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ShowDeleteAccountSet(client::TdmClient& dm, qint64 id, const QString& name, QWidget* parent)
{
    // The account set is fixed here by id and name; the dialog itself offers no way to choose
    // another.
    DeleteAccountSet logic(dm, id, name);
    TfrmDelZt dialog(logic, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ledra::admin
