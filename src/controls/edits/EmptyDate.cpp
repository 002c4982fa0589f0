/*
 * Joins a masked line edit, a calendar popup and two buttons into one date field. Typed keys,
 * filtered pastes and picked dates all end up in the edit's text, whose textChanged signal drives
 * OnChange. The owner is an event filter on the edit, so it handles focus changes and keys before
 * the edit does. The flag m_inside marks one visit to the field and pairs each entering with one
 * leaving check.
 */
#include "controls/edits/EmptyDate.h"

#include "common/format/DateText.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace ledra::controls {

namespace {

constexpr int kClearSize = 17;
constexpr int kPickerWidth = 21;

QFrame* lineOf(QWidget* parent, const QColor& colour)
{
    auto* line = new QFrame(parent);
    // A plain child widget paints no background of its own; without this the palette colour would
    // not show.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    line->setPalette(p);
    return line;
}

// Focus that goes to a popup (the calendar, a context menu) or to another
// window comes back to the field: it does not leave it, and coming back is
// no new entering.
bool movesWithinWindow(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

TEmptyDateEdit::TEmptyDateEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // A drop would reach the text without passing insertPasted, so the edit takes none.
    setAcceptDrops(false);
}

bool TEmptyDateEdit::PasteAccepted(const QString& pasted) const
{
    return emptyDatePasteAccepted(pasted, currentDateLocale().separator);
}

// With "-" as the locale's separator, "2004/02/29" pasted into an empty field goes in as
// "20040229" and shows as "2004-02-29". A refused paste leaves text and selection as they were.
void TEmptyDateEdit::insertPasted(const QString& pasted)
{
    // The digits alone: the mask places them around its own separators.
    if (PasteAccepted(pasted))
        insert(digitsOf(pasted));
}

void TEmptyDateEdit::keyPressEvent(QKeyEvent* e)
{
    // Caught before the base class, whose own paste would bypass the check. The event is accepted
    // even when the text is refused, so the key goes no further.
    if (e->matches(QKeySequence::Paste)) {
        insertPasted(QGuiApplication::clipboard()->text());
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TEmptyDateEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->objectName() == u"edit-paste") {
            // The standard Paste action is wired to the edit's own paste. That connection has to
            // go first, or one click would paste twice, once unchecked.
            disconnect(action, nullptr, this, nullptr);
            connect(action, &QAction::triggered, this, [this] { insertPasted(QGuiApplication::clipboard()->text()); });
        }
    }
    // popup() returns at once, so the menu must delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TEmptyDateEdit::mouseReleaseEvent(QMouseEvent* e)
{
    // The middle button pastes the selection clipboard: the same rule.
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        insertPasted(QGuiApplication::clipboard()->text(QClipboard::Selection));
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

TEmptyDate::TEmptyDate(QWidget* parent)
    : QWidget(parent)
    , m_edit(new TEmptyDateEdit(this))
    , m_picker(new QToolButton(this))
    , m_clear(new QToolButton(this))
    , m_topLine(lineOf(this, Qt::gray))
    , m_bottomLine(lineOf(this, Qt::white))
    , m_rightLine(lineOf(this, Qt::white))
{
    m_edit->setInputMask(emptyDateMask(currentDateLocale().separator));
    // The filter is what makes entering, leaving, F11 and OnKeyDown work; the edit class itself
    // knows nothing of them.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);

    // Neither button takes the focus, so clicking one while the user is in the edit does not count
    // as leaving it.
    m_picker->setFocusPolicy(Qt::NoFocus);
    m_picker->setArrowType(Qt::DownArrow);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setText(QStringLiteral("清"));

    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    connect(m_clear, &QToolButton::clicked, this, [this] { m_edit->setText(QString()); });
    connect(m_picker, &QToolButton::clicked, this, &TEmptyDate::openCalendar);

    resize(120, 22);
    layoutChildren();
}

QString TEmptyDate::Text() const
{
    // displayText() keeps one character for each blank, while text() drops blanks. The fixed
    // positions of datePartSpan depend on the full length.
    return emptyDateTextOf(m_edit->displayText());
}

QString TEmptyDate::DateStr() const
{
    return emptyDateStr(Text());
}

void TEmptyDate::SetDateStr(const QString& text)
{
    // Only the mask shapes the text here; whether it is a real date is checked when the field is
    // left.
    m_edit->setText(text);
}

bool TEmptyDate::TabStop() const
{
    return m_edit->focusPolicy() & Qt::TabFocus;
}

void TEmptyDate::SetTabStop(bool on)
{
    // With the tab stop off, a mouse click can still enter the field.
    m_edit->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    setFocusPolicy(m_edit->focusPolicy());
}

void TEmptyDate::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
}

void TEmptyDate::layoutChildren()
{
    // At the initial 120 by 22, the clear button covers x 102 to 118, the picker 81 to 101 and the
    // edit 0 to 82, so the picker hides the edit's last two pixels.
    const int w = width();
    const int h = height();
    m_clear->setGeometry(w - kClearSize - 1, 2, kClearSize, kClearSize);
    m_picker->setGeometry(w - kClearSize - kPickerWidth - 1, 0, kPickerWidth, h);
    m_edit->setGeometry(0, 0, w - kClearSize - kPickerWidth + 1, h);
    m_topLine->setGeometry(0, 0, w, 1);
    m_bottomLine->setGeometry(0, h - 1, w, 1);
    m_rightLine->setGeometry(w, 0, 1, h);
    // The picker and the clear button lie over the edit's right end.
    m_picker->raise();
    m_clear->raise();
    // Raised after the buttons, so that the border lines stay visible across them.
    m_topLine->raise();
    m_bottomLine->raise();
}

void TEmptyDate::openCalendar()
{
    // Built on first use and kept as a child of the field, so later openings reuse it and it is
    // destroyed with the field.
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        // A popup is a window of its own although it has a parent, which is why its position below
        // is in global coordinates.
        m_calendar->setWindowFlags(Qt::Popup);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
            m_calendar->hide();
            m_edit->setText(pickedDateText(date));
        });
        connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
            m_calendar->hide();
            m_edit->setText(pickedDateText(date));
        });
    }
    // The serial is read only from a valid date. Otherwise the calendar keeps the date it had
    // selected before.
    if (!IsDateStrInvalid(Text()))
        m_calendar->setSelectedDate(dateOfDayNumber(DateStrToSerial(Text()).value));
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
}

void TEmptyDate::select(TextSpan span)
{
    m_edit->setSelection(span.start, span.length);
}

bool TEmptyDate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The focus the field gets with its window is an entering too.
        if (!m_inside || movesWithinWindow(static_cast<QFocusEvent*>(event)->reason())) {
            m_inside = true;
            // The edit handles the focus first, because its own handling can change the selection;
            // the day is selected afterwards. Calling event() directly skips the event filters, so
            // this does not recurse, and returning true prevents a second delivery.
            m_edit->event(event);
            select(m_parts.enter());
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (m_inside && movesWithinWindow(static_cast<QFocusEvent*>(event)->reason())) {
            m_inside = false;
            // Runs before the edit's own focus-out handling, which therefore sees the emptied
            // text. A field without digits is not written again, so leaving it blank raises no
            // change.
            const QString kept = emptyDateTextAfterLeave(Text());
            if (kept.isEmpty() && !DateStr().isEmpty())
                m_edit->setText(QString());
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Handled ahead of OnKeyDown, and swallowed even when no part can be selected.
        if (key->key() == Qt::Key_F11) {
            if (const auto span = m_parts.next(Text().size()))
                select(*span);
            return true;
        }
        if (OnKeyDown) {
            // The handler gets a copy of the key code. Only a result of 0 has an effect; any other
            // value leaves the event unchanged.
            int code = key->key();
            OnKeyDown(this, code, key->modifiers());
            if (code == 0)
                return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

TLabelEmptyDate::TLabelEmptyDate(QWidget* parent)
    : TEmptyDate(parent)
    , LabelledEditor(this, LabelHiding::HiddenWithEditor)
{
}

} // namespace ledra::controls
