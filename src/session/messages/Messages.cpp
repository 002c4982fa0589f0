/*
 * Holds the rules of the message box and passes the showing to an installed presenter. Captions
 * come from the installed texts first and from built-in ones where those are empty. ShowMsg and
 * its system variants ask the presenter and fall back to the log when there is none. The layout
 * functions are pure arithmetic on measured sizes, so they need no window.
 */
#include "session/messages/Messages.h"

#include "common/format/ButtonCaptions.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ledra::forms {
namespace {

using B = TMsgButton;

// The order of the rows matters: it follows the bits of TMsgButton, and msgButtonInfo falls back
// to the row at index 4, OK.
constexpr std::array<MsgButtonInfo, 12> kButtons{{
    {B::mbtSave, "Save", 11, mrSave},
    {B::mbtSaveToDraft, "SaveToDraft", 112, mrSaveToDraft},
    {B::mbtYes, "Yes", 17, mrYes},
    {B::mbtNo, "No", 18, mrNo},
    {B::mbtOK, "OK", 1, mrOk},
    {B::mbtCancel, "Cancel", 16, mrCancel},
    {B::mbtAbort, "Abort", 20, mrAbort},
    {B::mbtRetry, "Retry", 22, mrRetry},
    {B::mbtIgnore, "Ignore", 21, mrIgnore},
    {B::mbtAll, "All", 19, mrAll},
    {B::mbtHelp, "Help", 14, mrNone},
    {B::mbtClose, "Close", 33, mrClose},
}};

// Both pointers are borrowed. The atomics make the exchange of a pointer whole but do not keep its
// object alive, so an owner must uninstall it before destroying it.
std::atomic<const MessageTexts*> g_texts{nullptr};
std::atomic<MessagePresenter*> g_presenter{nullptr};

// Captions of texts 1601..1604 while no account set has given its own.
QString builtInCaption(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::mkWarning:
        return QStringLiteral("警告");
    case TMsgKind::mkError:
        return QStringLiteral("错误");
    case TMsgKind::mkInformation:
        return QStringLiteral("提示");
    case TMsgKind::mkConfirmation:
        return QStringLiteral("确认");
    case TMsgKind::mkCustom:
        break;
    }
    return {};
}

// The order of the list decides, not the bit order of the set.
std::optional<TMsgButton> firstOf(TMsgButtons set, std::initializer_list<TMsgButton> order)
{
    for (TMsgButton b : order)
        if (set.testFlag(b))
            return b;
    return std::nullopt;
}

} // namespace

const std::array<MsgButtonInfo, 12>& msgButtonTable()
{
    return kButtons;
}

const MsgButtonInfo& msgButtonInfo(TMsgButton button)
{
    for (const MsgButtonInfo& info : kButtons)
        if (info.button == button)
            return info;
    // Reached for a value that is not exactly one of the twelve buttons, such as a combination of
    // bits.
    return kButtons[4];
}

TMsgKind msgKindFromNumber(int kind)
{
    return kind >= 0 && kind <= 4 ? TMsgKind(kind) : TMsgKind::mkCustom;
}

TMsgButtons msgButtonsFromNumber(int buttons)
{
    // The mask keeps bits 0 to 11, one for each button: 4144 (4096 + 48) becomes 48, OK and
    // Cancel.
    return TMsgButtons::fromInt(quint16(buttons & 0x0FFF));
}

std::optional<TMsgButton> defaultMsgButton(TMsgButtons buttons)
{
    return firstOf(buttons, {B::mbtSave, B::mbtOK, B::mbtYes, B::mbtRetry});
}

std::optional<TMsgButton> cancelMsgButton(TMsgButtons buttons)
{
    // A set of OK alone gives OK both here and in defaultMsgButton, so Enter and Escape answer the
    // same. Yes and No together give No here.
    return firstOf(buttons, {B::mbtCancel, B::mbtNo, B::mbtOK});
}

void setMessageTexts(const MessageTexts* texts)
{
    g_texts.store(texts);
}

QString messageCaption(TMsgKind kind, const QString& callerCaption)
{
    if (kind == TMsgKind::mkCustom)
        return callerCaption;
    QString caption;
    if (const MessageTexts* texts = g_texts.load())
        caption = texts->libString(1601 + int(kind));
    return caption.isEmpty() ? builtInCaption(kind) : caption;
}

QString msgButtonCaption(TMsgButton button)
{
    const int kind = msgButtonInfo(button).buttonKind;
    QString caption;
    QString letter;
    if (const MessageTexts* texts = g_texts.load()) {
        caption = texts->buttonCaption(kind);
        letter = texts->buttonLetter(kind).trimmed();
    }
    if (caption.isEmpty())
        caption = ButtonCaption(kind);
    // The letter comes only from installed texts. "OK" with the letter "O" becomes "OK(&O)", where
    // the ampersand marks the shortcut key.
    if (!letter.isEmpty())
        caption += QStringLiteral("(&") + letter + u')';
    return caption;
}

MessagePresenter* setMessagePresenter(MessagePresenter* presenter)
{
    // One atomic step installs the new presenter and yields the old one, which the caller can put
    // back later.
    return g_presenter.exchange(presenter);
}

int ShowMsg(const QString& text, const QString& caption, TMsgKind kind, TMsgButtons buttons)
{
    if (MessagePresenter* p = g_presenter.load())
        return p->showMsg(text, caption, kind, buttons);
    qWarning().noquote() << messageCaption(kind, caption) << ':' << text;
    // With nobody to answer, a question counts as cancelled, so callers do not go on as if it had
    // been confirmed.
    return mrCancel;
}

void SystemMessageBox(const QString& text, const QString& caption, SystemIcon icon)
{
    if (MessagePresenter* p = g_presenter.load()) {
        p->systemMessage(text, caption, icon);
        return;
    }
    qWarning().noquote() << caption << ':' << text;
}

int SystemQuestionBox(const QString& text, const QString& caption, TMsgButtons buttons)
{
    if (MessagePresenter* p = g_presenter.load())
        return p->systemQuestion(text, caption, buttons);
    qWarning().noquote() << caption << ':' << text;
    return mrCancel;
}

// ---- layout -------------------------------------------------------------------

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is formed in double, so it cannot overflow an int. Halves round away from zero:
    // 10 * 7 / 4 is 17.5 and gives 18.
    return int(std::lround(double(a) * double(b) / double(c)));
}

int messageWrapWidth(const MessageMetrics& m)
{
    return m.screenWidth / 2;
}

MessageLayout layoutMessage(const MessageMetrics& m, TMsgKind kind, QSize textSize, int buttonCount, int neededButtonWidth,
                            bool rightToLeft)
{
    MessageLayout l;
    const int aw = m.averageWidth;
    const int ah = m.averageHeight;
    // Sizes are in dialog units, a quarter of the average character width across and an eighth of
    // its height down. With a width of 8 and a height of 16 the margins are 20 and 14, and a
    // button is at least 110 by 26.
    l.horzMargin = mulDiv(10, aw, 4);
    l.vertMargin = mulDiv(7, ah, 8);
    l.horzSpacing = mulDiv(10, aw, 4);
    l.vertSpacing = mulDiv(10, ah, 8);
    l.buttonWidth = std::max(mulDiv(55, aw, 4), neededButtonWidth);
    l.buttonHeight = mulDiv(13, ah, 8);
    l.buttonSpacing = mulDiv(4, aw, 4);

    const QSize text(textSize.width() + aw, textSize.height() + ah);
    const bool withIcon = kind != TMsgKind::mkCustom;
    // The icon adds its 32 pixels and one spacing, 52 in the example above.
    const int iconTextWidth = text.width() + (withIcon ? l.horzSpacing + 32 : 0);
    const int iconTextHeight = withIcon ? std::max(text.height(), 32) : text.height();
    // There is one gap fewer than buttons: two buttons of 110 with a gap of 8 take 228. The test
    // for zero avoids a negative width.
    const int groupWidth = buttonCount > 0 ? l.buttonWidth * buttonCount + l.buttonSpacing * (buttonCount - 1) : 0;

    l.bottomHeight = l.buttonHeight + 2 * l.vertMargin;
    const int clientWidth = std::max(iconTextWidth, groupWidth) + 2 * l.horzMargin;
    const int clientHeight = iconTextHeight + l.vertSpacing + 2 * l.vertMargin + l.bottomHeight;
    l.clientSize = QSize(clientWidth, clientHeight);

    if (withIcon)
        l.icon = QPoint(l.horzMargin, l.vertMargin);
    int left = iconTextWidth - text.width() + l.horzMargin;
    // Mirrors the label within the client width: its distance from the left edge becomes its
    // distance from the right.
    if (rightToLeft)
        left = clientWidth - left - text.width();
    l.label = QRect(QPoint(left, l.vertMargin + m.letterWHeight / 2), text);

    int x = (clientWidth - groupWidth) / 2;
    // Relative to the button panel, not the window. As the panel is the button height plus two
    // margins, this equals the vertical margin.
    const int y = (l.bottomHeight - l.buttonHeight) / 2;
    for (int i = 0; i < buttonCount; ++i) {
        l.buttons.append(QRect(x, y, l.buttonWidth, l.buttonHeight));
        x += l.buttonWidth + l.buttonSpacing;
    }
    return l;
}

QString fillMessage(QString text, const QStringList& args)
{
    qsizetype from = 0;
    for (const QString& a : args) {
        const qsizetype at = text.indexOf(u"%s", from);
        if (at < 0)
            break;
        text.replace(at, 2, a);
        // The search goes on behind the inserted text, so a "%s" inside an argument is not filled:
        // "%s-%s" with "a%s" and "b" gives "a%s-b".
        from = at + a.size();
    }
    return text;
}

} // namespace ledra::forms
