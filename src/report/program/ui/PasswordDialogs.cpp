/*
 * Builds the password dialogs on a shared frame with a titled group box and two buttons.
 * TfmlcDialogParent creates the frame, and the derived constructors put their fields into body()
 * with groupBox() as parent. A click on the OK button goes through the virtual okClicked(), so a
 * dialog can refuse to close, while the cancel button rejects directly. SetPasswordDialog and
 * EnterPasswordDialog run a dialog modally and hand back the typed text; no password is stored or
 * compared with a stored one here.
 */
#include "report/program/ui/PasswordDialogs.h"

#include "session/messages/Messages.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::report {

TfmlcDialogParent::TfmlcDialogParent(QWidget* parent)
    : QDialog(parent)
{
    // Removes the question mark button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_group = new QGroupBox(this);
    m_body = new QVBoxLayout(m_group);
    layout->addWidget(m_group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size hint: it grows with what derived classes add to body(),
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Connected while the base is under construction but run at click time, when the call reaches
    // the derived class's override.
    connect(m_ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

QLineEdit* passwordEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TfmlcSetFilePassword::TfmlcSetFilePassword(ReportPassword kind, bool hasPassword, QWidget* parent)
    : TfmlcDialogParent(parent)
{
    const QString caption = kind == ReportPassword::File ? QStringLiteral("设置文件口令") : QStringLiteral("设置报表文件格式口令");
    setWindowTitle(caption);
    groupBox()->setTitle(caption);
    auto* form = new QFormLayout;
    m_current = passwordEdit(groupBox());
    // Display only: the box is disabled and okClicked() does not look at it. The fixed eight
    // asterisks say that a password exists and tell nothing about its length.
    m_current->setEnabled(false);
    if (hasPassword)
        m_current->setText(QStringLiteral("********"));
    m_new = passwordEdit(groupBox());
    m_confirm = passwordEdit(groupBox());
    form->addRow(QStringLiteral("口    令"), m_current);
    form->addRow(QStringLiteral("新 口 令"), m_new);
    form->addRow(QStringLiteral("确认口令"), m_confirm);
    body()->addLayout(form);
    connect(m_new, &QLineEdit::returnPressed, m_confirm, [this] { m_confirm->setFocus(); });
    connect(m_confirm, &QLineEdit::returnPressed, okButton(), [this] { okButton()->setFocus(); });
    okButton()->setAutoDefault(false);
}

QString TfmlcSetFilePassword::password() const
{
    // After OK this equals the confirmation. It may be empty, since two empty boxes match.
    return m_new->text();
}

void TfmlcSetFilePassword::okClicked()
{
    // An exact comparison, case included. On a mismatch the dialog stays open with both texts kept
    // and the cursor in the confirmation box.
    if (m_new->text() != m_confirm->text()) {
        forms::SystemMessageBox(QStringLiteral("新口令与确认口令不一致，请重新输入确认口令。"), QStringLiteral("提示"),
                                forms::SystemIcon::Information);
        m_confirm->setFocus();
        return;
    }
    accept();
}

TfmlcCheckFilePassword::TfmlcCheckFilePassword(ReportPassword kind, const QString& fileName, QWidget* parent)
    : TfmlcDialogParent(parent)
{
    const QString caption = kind == ReportPassword::File ? QStringLiteral("请输入文件口令") : QStringLiteral("请输入格式口令");
    setWindowTitle(caption);
    groupBox()->setTitle(caption);
    auto* file = new QLabel(QStringLiteral("文    件：    ") + fileName, groupBox());
    file->setFrameShape(QFrame::StyledPanel);
    file->setWordWrap(true);
    // Together with the word wrap this limits how far a long path can widen the dialog, which
    // sizes itself to its content.
    file->setMaximumWidth(360);
    body()->addWidget(file);
    auto* form = new QFormLayout;
    m_password = passwordEdit(groupBox());
    form->addRow(QStringLiteral("口    令"), m_password);
    body()->addLayout(form);
    okButton()->setDefault(true);
}

std::optional<QString> SetPasswordDialog(QWidget* parent, ReportPassword kind, bool hasPassword)
{
    TfmlcSetFilePassword dialog(kind, hasPassword, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An empty string here means OK with empty boxes, which callers must keep apart from nullopt
    // for Cancel.
    return dialog.password();
}

std::optional<QString> EnterPasswordDialog(QWidget* parent, ReportPassword kind, const QString& fileName)
{
    TfmlcCheckFilePassword dialog(kind, fileName, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The text is returned as typed; judging it is left to the caller.
    return dialog.passwordBox()->text();
}

} // namespace ledra::report
