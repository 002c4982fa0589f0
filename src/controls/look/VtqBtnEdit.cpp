/*
 * A composite of a frameless line edit, a tool button and a thin underline, placed by hand
 * whenever the size changes. The text, read-only state and button state live in the child widgets,
 * and the accessors pass through to them. The control watches its inner edit through an event
 * filter, which offers keys, double clicks and focus losses to the public callbacks before the
 * edit handles them; an unset callback leaves the edit's usual behaviour.
 */
#include "controls/look/VtqBtnEdit.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

namespace ledra::controls {

TVtqBtnEdit::TVtqBtnEdit(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
    , m_line(new QFrame(this))
{
    m_edit->setFrame(false);
    m_edit->installEventFilter(this);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_line->setFrameShape(QFrame::NoFrame);
    // With no frame shape the line draws nothing itself; it is visible only as a background filled
    // with its Window colour.
    m_line->setAutoFillBackground(true);
    SetBottomLineColor(m_lineColour);
    setFocusProxy(m_edit);
    QObject::connect(m_button, &QToolButton::clicked, this, [this] {
        if (OnButtonClick)
            OnButtonClick(this);
    });
    resize(160, 19);
    // A hidden widget gets its resize event only when shown, so the parts are placed here at once.
    layoutParts();
}

QString TVtqBtnEdit::Text() const
{
    return m_edit->text();
}

void TVtqBtnEdit::SetText(const QString& text)
{
    m_edit->setText(text);
}

QString TVtqBtnEdit::BtnCaption() const
{
    return m_button->text();
}

void TVtqBtnEdit::SetBtnCaption(const QString& caption)
{
    m_button->setText(caption);
}

void TVtqBtnEdit::SetGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    m_button->setIcon(glyph);
}

bool TVtqBtnEdit::ButtonEnabled() const
{
    return m_button->isEnabled();
}

void TVtqBtnEdit::SetButtonEnabled(bool value)
{
    m_button->setEnabled(value);
}

QColor TVtqBtnEdit::BKColor() const
{
    return m_edit->palette().color(QPalette::Base);
}

void TVtqBtnEdit::SetBKColor(const QColor& colour)
{
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, colour);
    m_edit->setPalette(pal);
    // The strips around the edit belong to the control itself, so its Window colour has to match.
    QPalette own = palette();
    own.setColor(QPalette::Window, colour);
    setPalette(own);
    setAutoFillBackground(true);
}

void TVtqBtnEdit::SetBottomLineColor(const QColor& colour)
{
    m_lineColour = colour;
    QPalette pal = m_line->palette();
    pal.setColor(QPalette::Window, colour);
    m_line->setPalette(pal);
}

bool TVtqBtnEdit::ReadOnly() const
{
    return m_edit->isReadOnly();
}

void TVtqBtnEdit::SetReadOnly(bool value)
{
    m_edit->setReadOnly(value);
}

void TVtqBtnEdit::SetMaxLength(int length)
{
    // 0 means no limit, as QLineEdit's own default.
    m_edit->setMaxLength(length > 0 ? length : 32767);
}

// At the initial 160 by 19 the edit is 143 by 17, the button starts at x 144, and the line starts
// at y 18, so one of its two rows lies inside the control.
void TVtqBtnEdit::layoutParts()
{
    const int editWidth = width() - 17;
    const int editHeight = height() - 2;
    m_edit->setGeometry(0, 0, editWidth, editHeight);
    m_line->setGeometry(0, editHeight + 1, width(), 2);
    const int buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_button->setGeometry(editWidth + 1, 0, buttonWidth, editHeight);
}

void TVtqBtnEdit::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

bool TVtqBtnEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (OnCtrlKeyDown) {
                // A copy: only handled is read back, so changing the key or modifiers in it does
                // not alter the event.
                ChildKey child{key->key(), key->modifiers(), false};
                OnCtrlKeyDown(child);
                if (child.handled)
                    return true;
            }
            break;
        default:
            break;
        }
        // Navigation keys reach this handler too, unless OnCtrlKeyDown swallowed them.
        if (OnEditKeyDown) {
            bool consumed = false;
            OnEditKeyDown(key, consumed);
            if (consumed)
                return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (OnButtonClick) {
            OnButtonClick(this);
            // Swallowed so that the edit does not also select the word.
            return true;
        }
        break;
    case QEvent::FocusOut: {
        // Another window or a menu taking the focus is no exit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (OnExit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            OnExit(this);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ledra::controls
