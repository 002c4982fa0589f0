/*
 * An edit that filters typing and pasting by data kind, tints itself while focused, tidies its
 * text on exit and keeps an optional button at its right side. The accept and format decisions
 * come from the look rules; the code here applies them to Qt events. The button is a sibling, not
 * a child, so moves, resizes and parent changes of the edit must be passed on to it by hand. The
 * caption and glyph setters both run through updateButton, which creates, refreshes or removes it.
 */
#include "controls/look/REdit.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>

#include <memory>

namespace ledra::controls {

TRSpeedButton::TRSpeedButton(QWidget* parent)
    : QToolButton(parent)
{
    // Clicking the button must not take the focus, or the edit's focusOutEvent would rewrite its
    // text before the click is handled.
    setFocusPolicy(Qt::NoFocus);
}

void TRSpeedButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // The dark lines come last, so the two corners shared with the light lines end up dark.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

TREdit::TREdit(QWidget* parent)
    : QLineEdit(parent)
    , Beep([] { QApplication::beep(); })
{
    // Equal to the normal Base colour, so entry shows no tint until SetR_FocusColor is called.
    m_focusColour = palette().color(QPalette::Base);
}

// m_button is a QPointer: if the shared parent destroyed the button first, it is null here and the
// delete does nothing.
TREdit::~TREdit()
{
    // The side button lives on the parent; it goes with the edit.
    delete m_button;
}

void TREdit::SetButtonCaption(const QString& caption)
{
    m_buttonCaption = caption;
    updateButton();
}

void TREdit::SetButtonGlyph(const QPixmap& glyph)
{
    m_buttonGlyph = glyph;
    updateButton();
}

void TREdit::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    if (m_button)
        m_button->setAutoRaise(value);
    setAttribute(Qt::WA_OpaquePaintEvent, value);
    update();
}

void TREdit::updateButton()
{
    const bool wanted = !m_buttonCaption.isEmpty() || !m_buttonGlyph.isNull();
    if (!wanted) {
        delete m_button;
        return;
    }
    if (!m_button) {
        m_button = new TRSpeedButton(parentWidget());
        QObject::connect(m_button, &QToolButton::clicked, this, [this] {
            if (OnButtonClick)
                OnButtonClick(this);
        });
        // Without a parent the button would open as a window of its own; the ParentChange case in
        // event() shows it later.
        if (parentWidget())
            m_button->show();
    }
    m_button->setAutoRaise(m_transparent);
    m_button->setText(m_buttonCaption);
    m_button->setIcon(m_buttonGlyph);
    m_button->setToolButtonStyle(m_buttonGlyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    placeButton();
}

void TREdit::placeButton()
{
    if (!m_button)
        return;
    const int h = height();
    const int captionWidth = m_button->fontMetrics().horizontalAdvance(m_buttonCaption);
    const int glyphWidth = m_buttonGlyph.isNull() ? 0 : m_buttonGlyph.width();
    const int w = look::sideButtonWidth(h, !m_buttonCaption.isEmpty(), captionWidth, glyphWidth);
    m_button->setGeometry(x() + width(), y(), w, h);
}

bool TREdit::pasteAllowed() const
{
    return look::acceptsPaste(m_dataType, m_canAllKey, QGuiApplication::clipboard()->text());
}

void TREdit::setBaseColour(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, colour);
    setPalette(pal);
}

void TREdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !pasteAllowed()) {
        // A paste is held to the same filter as typing: refused whole.
        Beep();
        event->accept();
        return;
    }
    if (m_keyDown) {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
            focusNextChild();
        else if (key == Qt::Key_Up)
            focusPreviousChild();
    }
    // Arrow keys have no text, and Ctrl or Alt shortcuts are exempt, so both reach QLineEdit
    // unfiltered.
    const QString text = event->text();
    if (text.size() == 1 && (text[0].isPrint() || text[0] == u'\r' || text[0] == u'\b')
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        switch (look::filterChar(m_dataType, m_canAllKey, text[0])) {
        case look::CharVerdict::Accept:
            break;
        case look::CharVerdict::Drop:
            event->accept();
            return;
        case look::CharVerdict::DropWithBeep:
            Beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TREdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Recorded even when read-only, because focusOutEvent restores it in either case; a Base
    // colour set from outside during focus is therefore lost on exit.
    m_colourBeforeEntry = palette().color(QPalette::Base);
    if (!isReadOnly())
        setBaseColour(m_focusColour);
}

void TREdit::focusOutEvent(QFocusEvent* event)
{
    if (m_colourBeforeEntry.isValid())
        setBaseColour(m_colourBeforeEntry);
    // Formatted before the base handler runs, so what QLineEdit does on losing the focus already
    // sees the final text.
    setText(look::exitText(m_dataType, text()));
    QLineEdit::focusOutEvent(event);
}

void TREdit::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (!pasteAllowed()) {
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-paste"))
                action->setEnabled(false);
        }
    }
    menu->exec(event->globalPos());
}

bool TREdit::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
        if (!m_transparent)
            update();
        placeButton();
        break;
    case QEvent::Resize:
        placeButton();
        break;
    case QEvent::ParentChange:
        if (m_button) {
            // setParent hides a widget, so show() is needed again.
            m_button->setParent(parentWidget());
            m_button->show();
            placeButton();
        }
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

} // namespace ledra::controls
