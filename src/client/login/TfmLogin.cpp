/*
 * Builds the log-in dialog in code and leaves the log-in logic to LoginWizard. An action runs
 * through act(): the fields are copied into the wizard, one wizard method runs, refresh() redraws
 * from the wizard, and finishIfEnded() closes the dialog once the wizard has an outcome. The
 * panels are stacked in reverse step order, so stepServer minus the step gives the index. Cancel,
 * Escape and the title bar's close button meet in reject(), which asks the wizard instead of
 * closing directly. FormShow() runs at the first showing and FormClose() just before the dialog
 * ends.
 */
#include "client/login/TfmLogin.h"

#include "client/login/LoginWizard.h"
#include "common/routines/ConfigFile.h"
#include "controls/plain/TSupGrids.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QIntValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace ledra::client {
namespace {

// Accepts the main Return key and the keypad's Enter, which Qt reports as two different keys.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast is valid only because the event type was checked above.
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Makes a bold heading a quarter larger than the inherited font: 8 points become 10.
QLabel* title(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    l->setFont(f);
    return l;
}

// Makes a read-only hint text. It takes no focus, so Tab moves between the input fields without
// stopping here, and its height is capped at 70 pixels to leave the room to the fields.
QPlainTextEdit* note(const QStringList& lines, QWidget* parent)
{
    auto* n = new QPlainTextEdit(lines.join(u'\n'), parent);
    n->setReadOnly(true);
    n->setFrameShape(QFrame::NoFrame);
    n->setMaximumHeight(70);
    n->setFocusPolicy(Qt::NoFocus);
    return n;
}

// The panel paints its own background. The name must be Latin-1 and serves as the object name.
QWidget* makePanel(const char* name, QWidget* parent)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setAutoFillBackground(true);
    return p;
}

} // namespace

// Keeps a reference to the wizard, which therefore has to outlive the dialog. Widgets come first,
// then the signal connections, then the wizard's start values; refresh() is last because it uses
// widgets from all of these parts.
TfmLogin::TfmLogin(LoginWizard& wizard, QWidget* parent)
    : QDialog(parent)
    , m_wizard(wizard)
{
    setObjectName(QStringLiteral("fmLogin"));
    setModal(true);
    // Child widgets inherit this palette, so the auto-filled panels take the same white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    resize(470, 360);

    m_panels = new QStackedWidget(this);

    // Step 3: the server.
    QWidget* server = makePanel("pnlSelectServer", m_panels);
    {
        auto* g = new QGridLayout(server);
        g->addWidget(title(QStringLiteral("选择服务器"), server), 0, 0, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("服务器名称或IP"), server), 1, 0);
        m_server = new QLineEdit(server);
        m_server->setObjectName(QStringLiteral("ServerName_Edit"));
        m_server->setToolTip(QStringLiteral("指网络中作为数据服务器的机器名称，本机地址：127.0.0.1"));
        g->addWidget(m_server, 1, 1);
        // The server's port (CONFIG.INI [SERVER] PORT, where the connection reads it).
        g->addWidget(new QLabel(QStringLiteral("端口"), server), 2, 0);
        m_port = new QLineEdit(server);
        m_port->setObjectName(QStringLiteral("ServerPort_Edit"));
        // The validator limits typing but not setText(), and a field can still be left empty.
        // takeInput() therefore checks the number once more.
        m_port->setValidator(new QIntValidator(1, 65535, m_port));
        m_port->setToolTip(QStringLiteral("服务器 Vorn_server 监听的端口，默认 211"));
        m_port->setText(ReadConfig(m_wizard.programFolder(), u"PORT", QString::number(kDefaultServerPort)).trimmed());
        g->addWidget(m_port, 2, 1);
        g->addWidget(note({QStringLiteral("    请输入连接服务器的机器名称或IP地"), QStringLiteral("址，软件将登录到您所指定的机器。"),
                           QStringLiteral("    在登录之前，请确认网络已经正确连接,端口号"), QStringLiteral("设置正确。")},
                          server),
                     3, 0, 1, 2);
        g->setRowStretch(4, 1);
    }
    // Step 2: the account set.
    QWidget* sets = makePanel("pnlMgrProject", m_panels);
    {
        auto* v = new QVBoxLayout(sets);
        auto* head = new QHBoxLayout;
        head->addWidget(title(QStringLiteral("登录成功，选择账套"), sets), 1);
        m_create = new QPushButton(QStringLiteral("创建&C"), sets);
        m_create->setObjectName(QStringLiteral("btnCreate"));
        m_delete = new QPushButton(QStringLiteral("删除"), sets);
        m_delete->setObjectName(QStringLiteral("btnDelete"));
        head->addWidget(m_create);
        head->addWidget(m_delete);
        v->addLayout(head);
        v->addWidget(note({QStringLiteral("    已经成功登录服务器。请在账套列表选择您要"), QStringLiteral("管理的账套.")}, sets));
        m_grid = new controls::TSupGrids(sets);
        m_grid->setObjectName(QStringLiteral("MainGrid"));
        v->addWidget(m_grid, 1);
    }
    // Step 1: the date.
    QWidget* date = makePanel("pnlDate", m_panels);
    {
        auto* g = new QGridLayout(date);
        g->addWidget(title(QStringLiteral("选择做账日期"), date), 0, 0, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("登录日期"), date), 1, 0);
        m_date = new QDateEdit(date);
        m_date->setObjectName(QStringLiteral("DateTimePicker1"));
        m_date->setCalendarPopup(true);
        m_date->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
        g->addWidget(m_date, 1, 1);
        g->setRowStretch(2, 1);
    }
    // Step 0: operator and password.
    QWidget* psw = makePanel("pnlPSW", m_panels);
    {
        auto* g = new QGridLayout(psw);
        g->addWidget(title(QStringLiteral("选择登录账户"), psw), 0, 0, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("用户名称"), psw), 1, 0);
        m_user = new QComboBox(psw);
        m_user->setObjectName(QStringLiteral("cbUser"));
        m_user->setEditable(true);
        // A name may be typed that is not in the list; NoInsert keeps Enter from adding it as an
        // item.
        m_user->setInsertPolicy(QComboBox::NoInsert);
        g->addWidget(m_user, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("登录密码"), psw), 2, 0);
        m_password = new QLineEdit(psw);
        m_password->setObjectName(QStringLiteral("PSW_Edit"));
        m_password->setMaxLength(30);
        m_password->setEchoMode(QLineEdit::Password);
        g->addWidget(m_password, 2, 1);
        g->addWidget(note({QStringLiteral("    在登录用户列表中选择登录用户，并在密码框"), QStringLiteral("中录入该用户的登录密码。")},
                          psw),
                     3, 0, 1, 2);
        g->setRowStretch(4, 1);
    }
    // The order here fixes the stack indices: server 0, account set 1, date 2, operator 3. panel()
    // and refresh() compute with it, so a panel moved here would appear at the wrong step.
    for (QWidget* p : {server, sets, date, psw})
        m_panels->addWidget(p);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblErrMsg"));
    m_error->setStyleSheet(QStringLiteral("color: red;"));
    m_next = new QPushButton(this);
    m_next->setObjectName(QStringLiteral("btnNext"));
    // Enter in the port field, which has no event filter, reaches the wizard through this default
    // button.
    m_next->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_help = new QPushButton(QStringLiteral("帮助"), this);
    m_help->setObjectName(QStringLiteral("btnHelp"));

    // The error text has a line of its own that keeps its room when hidden,
    // so that a long text never squeezes or moves the buttons: the next
    // click lands where the user aims.
    m_error->setWordWrap(true);
    QSizePolicy errorPolicy = m_error->sizePolicy();
    errorPolicy.setRetainSizeWhenHidden(true);
    // The label's text width no longer counts in the layout, so a long message wraps instead of
    // widening the dialog.
    errorPolicy.setHorizontalPolicy(QSizePolicy::Ignored);
    m_error->setSizePolicy(errorPolicy);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_next, m_cancel, m_help}) {
        // m_next has no caption yet, so its size hint says little. The floor of 96 pixels leaves
        // room for the captions that refresh() sets later.
        b->setMinimumWidth(std::max(b->sizeHint().width(), 96));
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panels, 1);
    layout->addWidget(m_error);
    layout->addLayout(buttons);

    connect(m_next, &QPushButton::clicked, this, [this] { act([this] { m_wizard.btnNextClick(); }); });
    // Goes to reject() and not to act(), since reject() tests m_closing and calls act() itself.
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_help, &QPushButton::clicked, this, [this] { act([this] { m_wizard.btnHelpClick(); }); });
    connect(m_create, &QPushButton::clicked, this, [this] { act([this] { m_wizard.btnCreateClick(); }); });
    connect(m_delete, &QPushButton::clicked, this, [this] { act([this] { m_wizard.btnDeleteClick(); }); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_wizard.tag() == LoginWizard::stepAccountSet)
            act([this] { m_wizard.btnNextClick(); });
    });
    // Returns true for a key it has used. Enter means Next; digits 1 to 9 without a modifier are
    // offered to the wizard as a choice. Qt's digit codes are consecutive, so Key_3 - Key_0 gives
    // 3. Keypad digits carry KeypadModifier and fall through.
    m_grid->onKeyDown = [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            act([this] { m_wizard.btnNextClick(); });
            return true;
        }
        if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_9 && e->modifiers() == Qt::NoModifier) {
            if (m_wizard.gridDigit(e->key() - Qt::Key_0)) {
                // The grid has to follow at once: takeInput() passes the grid's row to the wizard
                // before the next action and would otherwise put the old row back.
                m_grid->SetRow(m_wizard.selectedRow());
                return true;
            }
        }
        return false;
    };
    for (QWidget* w :
         {static_cast<QWidget*>(m_server), static_cast<QWidget*>(m_password), static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_user)})
        w->installEventFilter(this);
    // Enter may arrive at the combo box or at its inner line edit, so both are watched and
    // eventFilter() treats them alike.
    if (m_user->lineEdit())
        m_user->lineEdit()->installEventFilter(this);

    // Override cursors form a stack, so each call with true needs one with false. The lambda
    // captures nothing and thus does not depend on the dialog's lifetime.
    m_wizard.onBusy = [](bool on) {
        if (on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
        // Lets the cursor and pending paints appear before the wait. User input is held back, so
        // no click can start a second action in the middle of the first.
        if (on)
            QGuiApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // refresh() does not write the server or the date, so they get their start values here. From
    // then on the window holds the current text and takeInput() copies it to the wizard.
    m_server->setText(m_wizard.serverText());
    m_date->setDate(m_wizard.date());
    refresh();
}

// Step 2 gives index 3 - 2 = 1, the account set panel. A step outside the range gives null, as
// QStackedWidget::widget() does.
QWidget* TfmLogin::panel(int step) const
{
    return m_panels->widget(LoginWizard::stepServer - step);
}

// Copies the fields of all panels, hidden ones included, so the wizard's values are overwritten
// before each action.
void TfmLogin::takeInput()
{
    // A port typed on the server step is the one the connection takes.
    bool portOk = false;
    // The port is written only if it is a number from 1 to 65535 and differs from the stored text.
    // "0211" is compared and saved as 211; an empty field or 70000 leaves CONFIG.INI as it is.
    const int port = m_port->text().trimmed().toInt(&portOk);
    if (m_wizard.tag() == LoginWizard::stepServer && portOk && port > 0 && port < 65536
        && ReadConfig(m_wizard.programFolder(), u"PORT").trimmed() != QString::number(port))
        WriteConfig(m_wizard.programFolder(), u"PORT", QString::number(port));
    m_wizard.setServerText(m_server->text());
    m_wizard.setDate(m_date->date());
    m_wizard.setOperatorText(m_user->currentText());
    m_wizard.setPassword(m_password->text());
    m_wizard.selectRow(m_grid->Row());
}

// Redraws captions, rows and error text each time, but moves the focus and refills the operator
// list only when the step has changed. After a failed try on the same step the typed name and the
// cursor stay.
void TfmLogin::refresh()
{
    setWindowTitle(m_wizard.caption());
    const int index = LoginWizard::stepServer - m_wizard.tag();
    if (m_panels->currentIndex() != index) {
        m_panels->setCurrentIndex(index);
        switch (m_wizard.tag()) {
        case LoginWizard::stepAccountSet:
            m_grid->setFocus();
            break;
        case LoginWizard::stepDate:
            // With the focus on Next, Enter accepts the date shown.
            m_next->setFocus();
            break;
        case LoginWizard::stepOperator:
            // The text is set after the items because clear() and addItems() both change what the
            // box shows.
            m_user->clear();
            m_user->addItems(m_wizard.operatorItems());
            m_user->setCurrentText(m_wizard.operatorText());
            m_user->setFocus();
            break;
        default:
            m_server->setFocus();
            break;
        }
    }
    // The grid mirrors the wizard's rows.
    m_grid->core().copyFrom(m_wizard.mainGrid());
    m_grid->refresh();
    m_next->setText(m_wizard.nextCaption());
    // A failed connection names what to check: the name, the port, the server.
    if (m_wizard.tag() == LoginWizard::stepServer)
        m_error->setText(QStringLiteral("连接 %1 端口 %2 失败：请检查服务器名称或IP、端口（须与服务器的端口相同）以及服务器是否在运行。")
                             .arg(m_server->text().trimmed(), m_port->text().trimmed()));
    else
        m_error->setText(m_wizard.errorCaption());
    // The text is prepared on each refresh; errorVisible() alone decides whether it is seen.
    m_error->setVisible(m_wizard.errorVisible());
}

// Ends the dialog once. The flag is set before FormClose() and the base call, so a reject()
// arriving meanwhile returns at once and a close event is let through.
void TfmLogin::finishIfEnded()
{
    if (m_closing)
        return;
    switch (m_wizard.outcome()) {
    case LoginWizard::Outcome::Accepted:
        m_closing = true;
        m_wizard.FormClose();
        QDialog::accept();
        break;
    case LoginWizard::Outcome::Cancelled:
        m_closing = true;
        m_wizard.FormClose();
        // The base version is named because the override would return at once with m_closing set
        // and leave the dialog open.
        QDialog::reject();
        break;
    case LoginWizard::Outcome::Open:
        break;
    }
}

// takeInput() stands before the guard object, so an exception from it reaches the caller without a
// redraw.
void TfmLogin::act(const std::function<void()>& action)
{
    takeInput();
    // The destructor runs on normal return and on an exception alike. It is noexcept by default,
    // so an exception leaving refresh() or finishIfEnded() here would end the program.
    struct Show {
        TfmLogin* self;
        ~Show()
        {
            self->refresh();
            self->finishIfEnded();
        }
    } show{this};
    action();
}

// Escape reaches this override through QDialog. The dialog closes only if btnCancelClick() leaves
// the wizard with the outcome Cancelled.
void TfmLogin::reject()
{
    if (m_closing)
        return;
    act([this] { m_wizard.btnCancelClick(); });
}

void TfmLogin::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        // The event is refused first; if the wizard agrees to cancel, finishIfEnded() closes the
        // dialog on its own.
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void TfmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        // A window can be shown again, for example after being minimized; the flag limits
        // FormShow() to the first time.
        m_shown = true;
        m_wizard.FormShow();
        // refresh() moves the focus only when the panel changes, so a wizard that starts on the
        // server step gets its focus here.
        m_server->setFocus();
    }
}

// Enter in the operator box goes to the password instead of Next. Returning true consumes the key;
// otherwise the default button would receive it as well and run Next.
bool TfmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnter(event)) {
        if (watched == m_user || (m_user->lineEdit() && watched == m_user->lineEdit())) {
            m_password->setFocus();
            return true;
        }
        if (watched == m_server || watched == m_password || watched == m_date) {
            act([this] { m_wizard.btnNextClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ledra::client
