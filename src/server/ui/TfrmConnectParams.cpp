/*
 * Asks for the command time-out in a small modal dialog and hands the result back to the settings.
 * editCommandTimeout reads the stored value, ShowConnectParams runs the dialog on it, and only an
 * accepted value is stored. The dialog itself never touches the settings; it only holds a number
 * between 0 and kMaxCommandTimeout.
 */
#include "server/ui/TfrmConnectParams.h"

#include "server/console/ConsoleSettings.h"
#include "server/ui/MessageBoxes.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace ledra::server {

TfrmConnectParams::TfrmConnectParams(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("SQL Server连接参数"));
    auto* group = new QGroupBox(QStringLiteral("连接参数设置"), this);
    auto* label = new QLabel(QStringLiteral("查询超时设定（秒，0=无限制）(&Q)"), group);
    m_edit = new QSpinBox(group);
    m_edit->setRange(0, kMaxCommandTimeout);
    m_edit->setWrapping(false);
    // Routes the spin box's key presses through eventFilter before the spin box handles them.
    m_edit->installEventFilter(this);
    label->setBuddy(m_edit);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(label);
    groupLayout->addWidget(m_edit);

    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// QSpinBox clamps to its range: a negative value shows as 0, one above the maximum as
// kMaxCommandTimeout, and value() then returns the clamped number.
void TfrmConnectParams::setValue(int seconds)
{
    m_edit->setValue(seconds);
}

int TfrmConnectParams::value() const
{
    return m_edit->value();
}

// Returning true swallows the key press, so the spin box never sees it. Backspace needs its own
// test because its text is a control character, which the printable test below lets pass.
bool TfrmConnectParams::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace)
            return true;
        // Keys that type a character other than a digit; Enter, Escape, Tab,
        // Delete and the arrows keep their meaning.
        const QString text = key->text();
        // Typing "5" passes and "-" is swallowed, while Enter gives a non-printable character and
        // passes. The explicit range admits ASCII digits only; QChar::isDigit would also accept
        // digits of other scripts.
        if (!text.isEmpty() && text.front().isPrint() && !(text.front() >= u'0' && text.front() <= u'9'))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowConnectParams(int& seconds, QWidget* parent)
{
    TfrmConnectParams dialog(parent);
    dialog.setValue(seconds);
    // On Cancel the caller's variable keeps its old value.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    seconds = dialog.value();
    return true;
}

void editCommandTimeout(QWidget* parent)
{
    int seconds = commandTimeoutForDialog();
    // The && order matters: nothing is stored after Cancel, and the warning appears only when OK
    // was pressed and storing failed.
    if (ShowConnectParams(seconds, parent) && !storeCommandTimeout(seconds))
        messageBoxOver(parent)(QMessageBox::Warning, noticeCaption(), QStringLiteral("不能写入 CONFIG.INI。"));
}

} // namespace ledra::server
