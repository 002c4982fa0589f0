/*
 * Shows the program's message boxes and gives back the button chosen. The constructor measures
 * font, text and buttons, lets layoutMessage() work out the positions and then creates the widgets
 * from that result. A button with a result closes the box through done(), and the keyboard goes
 * through the same buttons by clicking them. WidgetMessagePresenter is the way in for callers: it
 * picks kind and buttons, runs the box modally and translates a plain close.
 */
#include "forms/messagebox/TfrmMessageBox.h"

#include "forms/help/Help.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

namespace ledra::forms {
namespace {

// The width each of the twelve buttons needs: measured once per run.
const std::array<int, 12>& measuredButtonWidths(const QFontMetrics& fm)
{
    // The first call decides: a later call with other font metrics gets the same widths.
    static const std::array<int, 12> widths = [&] {
        std::array<int, 12> w{};
        // The "&" marks the shortcut letter and is not drawn, so it must not add to the width. The
        // array has room for twelve entries, which the button table must not exceed.
        for (std::size_t i = 0; i < msgButtonTable().size(); ++i)
            w[i] = fm.horizontalAdvance(msgButtonCaption(msgButtonTable()[i].button).remove(u'&')) + 8;
        return w;
    }();
    return widths;
}

// Kinds without a picture of their own, mkCustom among them, get the information picture.
QStyle::StandardPixmap iconOf(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::mkWarning:
        return QStyle::SP_MessageBoxWarning;
    case TMsgKind::mkError:
        return QStyle::SP_MessageBoxCritical;
    case TMsgKind::mkConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

TfrmMessageBox::TfrmMessageBox(const QString& text, const QString& caption, TMsgKind kind, TMsgButtons buttons, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessageBox"));
    setFont(QApplication::font("QMessageBox"));
    setLayoutDirection(QGuiApplication::layoutDirection());
    setWindowTitle(messageCaption(kind, caption));

    const QFontMetrics fm(font());
    MessageMetrics m;
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The mean over the 52 letters: a total of 364 pixels gives 7.
    m.averageWidth = fm.horizontalAdvance(letters) / 52;
    m.averageHeight = fm.height();
    m.letterWHeight = fm.boundingRect(QStringLiteral("W")).height();
    // Without a primary screen a size of 1024 x 768 is assumed, so that the layout still has
    // limits to work with.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    m.screenWidth = screen.width();
    m.screenHeight = screen.height();

    // The rectangle has height 0 because just its width limits the text; the result grows
    // downwards as lines wrap.
    const QRect measured = fm.boundingRect(QRect(0, 0, messageWrapWidth(m), 0), Qt::TextWordWrap | Qt::TextExpandTabs, text);
    QList<TMsgButton> shown;
    int needed = 0;
    const auto& widths = measuredButtonWidths(fm);
    // Walking the table fixes the order of the buttons, whatever way the caller combined the
    // flags. The layout gets one width, that of the widest button shown.
    for (std::size_t i = 0; i < msgButtonTable().size(); ++i) {
        if (buttons.testFlag(msgButtonTable()[i].button)) {
            shown.append(msgButtonTable()[i].button);
            needed = std::max(needed, widths[i]);
        }
    }
    const MessageLayout l = layoutMessage(m, kind, measured.size(), int(shown.size()), needed, layoutDirection() == Qt::RightToLeft);

    setFixedSize(l.clientSize);
    m_entry = new QWidget(this);
    m_entry->setObjectName(QStringLiteral("pnlEntry"));
    m_entry->setGeometry(0, 0, l.clientSize.width(), l.clientSize.height() - l.bottomHeight);
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("pnlBottom"));
    m_bottom->setGeometry(0, l.clientSize.height() - l.bottomHeight, l.clientSize.width(), l.bottomHeight);

    // The window's fixed picture, shown for every kind.
    auto* image1 = new QLabel(m_entry);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(23, 18, 34, 33);
    image1->setPixmap(style()->standardIcon(iconOf(kind)).pixmap(32, 32));
    if (l.icon) {
        auto* image = new QLabel(m_entry);
        image->setObjectName(QStringLiteral("Image"));
        image->setGeometry(QRect(*l.icon, QSize(32, 32)));
    }
    m_message = new QLabel(text, m_entry);
    m_message->setObjectName(QStringLiteral("Message"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setGeometry(l.label);

    // Both are kept for keyPressEvent(). They must be among the buttons shown, because button()
    // gives nullptr for others and its result is used unchecked.
    const std::optional<TMsgButton> def = defaultMsgButton(buttons);
    m_default = def;
    m_cancel = cancelMsgButton(buttons);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const MsgButtonInfo& info = msgButtonInfo(shown[i]);
        auto* b = new QPushButton(msgButtonCaption(shown[i]), m_bottom);
        b->setObjectName(QString::fromLatin1(info.componentName));
        // The layout was asked for shown.size() buttons, so both lists run in step.
        b->setGeometry(l.buttons[i]);
        // With auto default off, Enter on another focused button is passed on to the dialog, and
        // keyPressEvent() clicks the default one.
        b->setAutoDefault(false);
        b->setDefault(def == shown[i]);
        // A button whose result is mrNone does not close the box.
        if (info.result != mrNone) {
            const int result = info.result;
            connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        } else if (shown[i] == TMsgButton::mbtHelp) {
            // The message window belongs to no function, so its topic is
            // the blank one: the welcome page. The window stays open.
            connect(b, &QPushButton::clicked, this, [] { ShowHelp(QString()); });
        }
        m_buttons.append({shown[i], b});
    }
    if (def)
        button(*def)->setFocus();
    // Centres the box on the screen: 300 wide on 1024 gives 512 - 150 = 362 from the left.
    move(m.screenWidth / 2 - width() / 2, m.screenHeight / 2 - height() / 2);
}

QPushButton* TfrmMessageBox::button(TMsgButton b) const
{
    for (const auto& [kind, widget] : m_buttons)
        if (kind == b)
            return widget;
    return nullptr;
}

// Escape and Enter act as clicks on the cancel and default buttons, so they give the same results
// as the mouse. Both keys are used up even without such a button: Escape then does nothing, where
// QDialog would have closed the box.
void TfrmMessageBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_cancel)
            button(*m_cancel)->click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_default)
            button(*m_default)->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closing the window by its frame ends exec() with 0, which is no button's answer; callers get
// mrCancel instead.
int WidgetMessagePresenter::showMsg(const QString& text, const QString& caption, TMsgKind kind, TMsgButtons buttons)
{
    TfrmMessageBox box(text, caption, kind, buttons, QApplication::activeWindow());
    const int result = box.exec();
    return result == 0 ? int(mrCancel) : result;
}

void WidgetMessagePresenter::systemMessage(const QString& text, const QString& caption, SystemIcon icon)
{
    // The platform's box of the original program is the program's own box
    // here, with its button captions: every box of the program looks alike.
    TMsgKind kind = TMsgKind::mkInformation;
    switch (icon) {
    case SystemIcon::Information:
        kind = TMsgKind::mkInformation;
        break;
    case SystemIcon::Warning:
        kind = TMsgKind::mkWarning;
        break;
    case SystemIcon::Error:
        kind = TMsgKind::mkError;
        break;
    case SystemIcon::Question:
        kind = TMsgKind::mkConfirmation;
        break;
    }
    // OK is the one button here, so the result of exec() is of no use to the caller.
    TfrmMessageBox box(text, caption, kind, TMsgButton::mbtOK, QApplication::activeWindow());
    box.exec();
}

int WidgetMessagePresenter::systemQuestion(const QString& text, const QString& caption, TMsgButtons buttons)
{
    // The program's own box here too, keeping the caller's caption.
    TMsgButtons shown = TMsgButton::mbtYes | TMsgButton::mbtNo;
    // Yes and No are shown in any case, and Cancel is the one flag taken from the caller: a
    // request for OK and Cancel shows Yes, No and Cancel.
    if (buttons.testFlag(TMsgButton::mbtCancel))
        shown |= TMsgButton::mbtCancel;
    TfrmMessageBox box(text, caption, TMsgKind::mkCustom, shown, QApplication::activeWindow());
    const int result = box.exec();
    // mrCancel can come back even when no Cancel button was shown, since the window can be closed
    // by its frame. Callers should not take every answer other than Yes for No.
    return result == 0 ? int(mrCancel) : result;
}

} // namespace ledra::forms
