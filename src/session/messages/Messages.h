#pragma once

#include <QtCore/QFlags>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <optional>

// The program's message box: every message, warning, error and question of
// the client goes through ShowMsg. This part holds the rules (kinds,
// buttons, captions, the default and cancel buttons, the window's layout)
// and hands the showing to the installed presenter: the message window in
// the program, a script in tests. Qt Core only.
namespace ledra::forms {

enum class TMsgKind : quint8 { mkWarning = 0, mkError = 1, mkInformation = 2, mkConfirmation = 3, mkCustom = 4 };

// The twelve system buttons, laid out in bit order.
enum class TMsgButton : quint16 {
    mbtSave = 1 << 0,
    mbtSaveToDraft = 1 << 1,
    mbtYes = 1 << 2,
    mbtNo = 1 << 3,
    mbtOK = 1 << 4,
    mbtCancel = 1 << 5,
    mbtAbort = 1 << 6,
    mbtRetry = 1 << 7,
    mbtIgnore = 1 << 8,
    mbtAll = 1 << 9,
    mbtHelp = 1 << 10,
    mbtClose = 1 << 11,
};
Q_DECLARE_FLAGS(TMsgButtons, TMsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgButtons)

// Results of a message: the platform's modal results 1..8 and the system's
// own 101..103. Closing the window by its close box gives mrCancel.
enum MsgResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrSave = 101,
    mrSaveToDraft = 102,
    mrClose = 103,
};

struct MsgButtonInfo {
    TMsgButton button;
    const char* componentName; // "Save", "OK", ...
    int buttonKind;            // the standard button kind that gives its caption
    int result;                // mrNone for the help button: it leaves the window open
};
// In bit order.
const std::array<MsgButtonInfo, 12>& msgButtonTable();
const MsgButtonInfo& msgButtonInfo(TMsgButton button);

// Kinds and button sets as other code gives them in numbers: the kind is its
// value (2 = mkInformation, anything above 4 = mkCustom); a set is the sum
// of 2 to the power of each member's bit (16 = OK, 48 = OK and Cancel).
TMsgKind msgKindFromNumber(int kind);
TMsgButtons msgButtonsFromNumber(int buttons);

// Enter presses Save, else OK, else Yes, else Retry; Escape presses Cancel,
// else No, else OK. Empty when the set has none of them.
std::optional<TMsgButton> defaultMsgButton(TMsgButtons buttons);
std::optional<TMsgButton> cancelMsgButton(TMsgButtons buttons);

// Where the captions come from: the account set's text library and button
// table. The client installs its tables; until then (and for texts the
// library leaves empty) the built-in captions stand in.
class MessageTexts {
public:
    virtual ~MessageTexts() = default;
    virtual QString libString(int number) const = 0;
    virtual QString buttonCaption(int buttonKind) const = 0;
    virtual QString buttonLetter(int buttonKind) const = 0;
};
// Not owned; nullptr returns to the built-in captions.
void setMessageTexts(const MessageTexts* texts);

// Text 1601 (warning), 1602 (error), 1603 (information) or 1604 (question);
// the caller's caption only for mkCustom.
QString messageCaption(TMsgKind kind, const QString& callerCaption);
// The caption of a button: its table caption, and "(&L)" for its letter.
QString msgButtonCaption(TMsgButton button);

// The platform's own simple message box, which a few places use instead of
// the program's ("system message box" with caption "提示" and an icon).
enum class SystemIcon { Information, Warning, Error, Question };

// Shows messages. The program installs the message window; tests install a
// script. Without a presenter a message goes to the log and answers as the
// close box does (mrCancel).
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual int showMsg(const QString& text, const QString& caption, TMsgKind kind, TMsgButtons buttons) = 0;
    virtual void systemMessage(const QString& text, const QString& caption, SystemIcon icon) = 0;
    // The question box with the caller's caption and Yes, No and Cancel as
    // the set asks; the answer is mrYes, mrNo or mrCancel. Presenters
    // without one of their own ask through showMsg with the custom kind.
    virtual int systemQuestion(const QString& text, const QString& caption, TMsgButtons buttons)
    {
        return showMsg(text, caption, TMsgKind::mkCustom, buttons);
    }
};
// Not owned; returns the presenter it replaces.
MessagePresenter* setMessagePresenter(MessagePresenter* presenter);

// The message box of every message; returns the pressed button's result.
int ShowMsg(const QString& text, const QString& caption, TMsgKind kind, TMsgButtons buttons);
void SystemMessageBox(const QString& text, const QString& caption, SystemIcon icon);
// Yes/No (and Cancel when the set has it) through the platform's question box.
int SystemQuestionBox(const QString& text, const QString& caption, TMsgButtons buttons);

// A message text (a server message, most often) with its "%s" filled by
// the arguments in order; extra arguments are dropped, missing ones leave
// their "%s".
QString fillMessage(QString text, const QStringList& args);

// ---- layout of the message window -------------------------------------------

struct MessageMetrics {
    int averageWidth = 0;  // of "A".."Z" "a".."z" in the window's font, / 52
    int averageHeight = 0; // height of that text
    int letterWHeight = 0; // height of "W"
    int screenWidth = 0;
    int screenHeight = 0;
};

struct MessageLayout {
    int horzMargin = 0, vertMargin = 0, horzSpacing = 0, vertSpacing = 0;
    int buttonWidth = 0, buttonHeight = 0, buttonSpacing = 0;
    QSize clientSize;
    int bottomHeight = 0;       // of the button panel
    std::optional<QPoint> icon; // the 32 x 32 picture of kinds 0 to 3
    QRect label;                // the word-wrapped text
    QList<QRect> buttons;       // in the button panel, in bit order
};

// a * b / c rounded to the nearest integer.
int mulDiv(int a, int b, int c);
// The width a text is wrapped at: half the screen.
int messageWrapWidth(const MessageMetrics& m);
// textSize: the text measured word-wrapped at messageWrapWidth.
// neededButtonWidth: the largest measured width of the set's buttons.
MessageLayout layoutMessage(const MessageMetrics& m, TMsgKind kind, QSize textSize, int buttonCount, int neededButtonWidth,
                            bool rightToLeft);

} // namespace ledra::forms
