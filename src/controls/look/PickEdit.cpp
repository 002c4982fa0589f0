/*
 * Builds a line edit with a pick button laid over its right end and a thin line along its bottom.
 * A click travels from the inner tool button through its holder to OnDownClick, while the holder's
 * event filter first moves the focus to the edit. Size, border and button visibility meet in
 * layoutButton, which has to run after a change to one of them. The two concrete edits differ only
 * in border and colours, and the house edit takes its colours from the version.
 */
#include "controls/look/PickEdit.h"

#include "controls/look/LookPictures.h"
#include "controls/look/VtqShadowPanel.h"
#include "controls/look/model/REditRules.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleOptionFocusRect>
#include <QtWidgets/QStylePainter>

#include <memory>

namespace ledra::controls {

namespace {

constexpr int kPickButtonWidth = 15;
constexpr int kPickButtonHeight = 17;

} // namespace

// --- TPickButton ---------------------------------------------------------------

TPickButton::TPickButton(QWidget* parent)
    : QToolButton(parent)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TPickButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter p(this);
    QPen pen(palette().color(QPalette::ButtonText));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    // drawRect with a thin pen reaches one pixel beyond the rectangle's right and bottom, so 4
    // there matches 3 at the left and top. At width 15 the outline runs from x 3 to 11, leaving
    // three pixels on both sides.
    QRect r = rect().adjusted(3, 3, -4, -4);
    if (isDown())
        r.translate(1, 1);
    p.drawRect(r);
}

// --- TCPickButton --------------------------------------------------------------

TCPickButton::TCPickButton(QWidget* parent)
    : QWidget(parent)
    , m_button(new TPickButton(this))
{
    setFocusPolicy(Qt::NoFocus);
    resize(20, 25);
    m_button->setIcon(pickArrowGlyph());
    m_button->installEventFilter(this);
    QObject::connect(m_button, &QToolButton::clicked, this, [this] {
        if (OnDownClick)
            OnDownClick(this);
    });
}

void TCPickButton::SetDownGlyph(const QPixmap& glyph)
{
    m_button->setIcon(glyph.isNull() ? pickArrowGlyph() : glyph);
}

QPixmap TCPickButton::DownGlyph() const
{
    // A larger glyph comes back scaled to fit 12 by 12, not in the size that was set.
    return m_button->icon().pixmap(12, 12);
}

void TCPickButton::resizeEvent(QResizeEvent*)
{
    const int w = look::pickButtonWidth(width());
    // A width that is too small is corrected first; that resize brings a second resizeEvent, which
    // places the button. pickButtonWidth must return its own results unchanged, or the correction
    // would repeat without end.
    if (w != width()) {
        resize(w, height());
        return;
    }
    m_button->setGeometry(rect());
}

void TCPickButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        m_button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TCPickButton::focusInEvent(QFocusEvent*)
{
    if (QWidget* parent = parentWidget())
        parent->setFocus();
}

bool TCPickButton::eventFilter(QObject* watched, QEvent* event)
{
    // The tool button has no focus policy, so a press alone would leave the focus where it was.
    // The focus control gets it if it accepts Tab focus, is enabled and visible; otherwise the
    // holder takes it, but only once its own policy has been changed from NoFocus. The event is
    // passed on, so the button still sees the press.
    if (watched == m_button && event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QWidget* target = m_focusControl;
        if (target && (target->focusPolicy() & Qt::TabFocus) && target->isEnabled() && target->isVisible()) {
            if (!target->hasFocus())
                target->setFocus(Qt::MouseFocusReason);
        } else if ((focusPolicy() & Qt::TabFocus) && !hasFocus() && isEnabled()) {
            setFocus(Qt::MouseFocusReason);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- TVtqPickEditClass ---------------------------------------------------------

TVtqPickEditClass::TVtqPickEditClass(QWidget* parent)
    : QLineEdit(parent)
    , m_pick(new TCPickButton(this))
    , m_line(new QFrame(this))
{
    m_pick->resize(kPickButtonWidth, kPickButtonHeight);
    m_pick->SetFocusControl(this);
    m_pick->setCursor(Qt::ArrowCursor);
    m_line->setFrameShape(QFrame::NoFrame);
    // Without a frame shape the line shows only as a filled background, in the palette's Window
    // colour that SetBottomLineColor sets.
    m_line->setAutoFillBackground(true);
    SetBottomLineColor(m_lineColour);
    layoutButton();
}

bool TVtqPickEditClass::ButtonEnabled() const
{
    return m_pick->Btn()->isEnabled();
}

void TVtqPickEditClass::SetButtonEnabled(bool value)
{
    m_pick->Btn()->setEnabled(value);
}

void TVtqPickEditClass::SetButtonVisible(bool value)
{
    if (value == m_buttonVisible)
        return;
    m_buttonVisible = value;
    layoutButton();
}

QPixmap TVtqPickEditClass::Glyph() const
{
    return m_pick->DownGlyph();
}

void TVtqPickEditClass::SetGlyph(const QPixmap& glyph)
{
    m_pick->SetDownGlyph(glyph);
}

void TVtqPickEditClass::SetBottomLineColor(const QColor& colour)
{
    m_lineColour = colour;
    QPalette pal = m_line->palette();
    pal.setColor(QPalette::Window, colour);
    m_line->setPalette(pal);
}

QColor TVtqPickEditClass::Color() const
{
    return palette().color(QPalette::Base);
}

void TVtqPickEditClass::SetColor(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, colour);
    setPalette(pal);
}

void TVtqPickEditClass::SetOnButtonClick(std::function<void(TCPickButton* sender)> handler)
{
    m_pick->OnDownClick = std::move(handler);
}

int TVtqPickEditClass::minimumEditHeight() const
{
    return look::pickEditMinHeight(QFontMetrics(font()).height(), QFontMetrics(QGuiApplication::font()).height());
}

void TVtqPickEditClass::layoutButton()
{
    const int w = width(), h = height();
    const int bw = m_pick->width();
    if (m_buttonVisible) {
        m_pick->show();
        if (hasFrame()) {
            // With a border, an edit 120 by 21 and a button 15 wide give the button x 100 and
            // height 16, which keeps it inside the frame.
            m_pick->setGeometry(w - bw - 5, 0, bw, h - 5);
            m_line->hide();
        } else {
            // The same edit without a border puts the button at x 105, y 1, height 19, and the
            // line below becomes 102 wide, ending three pixels before the button.
            m_pick->setGeometry(w - bw, 1, bw, h - 2);
            m_line->show();
        }
        setTextMargins(0, 0, bw, 0);
        m_line->setGeometry(0, h - 1, w - bw - 3, 1);
    } else {
        // The button is pushed below the edit's visible area instead of being hidden, so its width
        // stays available for the next layout.
        m_pick->move(m_pick->x(), h + 10);
        setTextMargins(0, 0, 0, 0);
        m_line->setGeometry(0, h - 1, w, 1);
        m_line->setVisible(!hasFrame());
    }
}

void TVtqPickEditClass::resizeEvent(QResizeEvent* event)
{
    const int least = minimumEditHeight();
    // Growing to the least height brings another resizeEvent, and that one does the layout.
    if (height() < least) {
        resize(width(), least);
        return;
    }
    QLineEdit::resizeEvent(event);
    layoutButton();
}

void TVtqPickEditClass::keyPressEvent(QKeyEvent* event)
{
    // The key is accepted although nothing happens, so that it does not travel on to the parent
    // widget.
    if ((event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) && !cutPasteAllowed()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TVtqPickEditClass::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A mouse click keeps the caret where it was placed. Pressing the pick button also gives the
    // mouse reason, so it leaves the selection alone.
    if (m_autoSelect && event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TVtqPickEditClass::contextMenuEvent(QContextMenuEvent* event)
{
    // The caller owns the standard menu; exec blocks until it closes, after which it is deleted.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (!cutPasteAllowed()) {
        for (QAction* action : menu->actions()) {
            // Object names identify the actions because their visible texts change with the
            // language.
            if (action->objectName() == QLatin1String("edit-cut") || action->objectName() == QLatin1String("edit-paste"))
                action->setEnabled(false);
        }
    }
    menu->exec(event->globalPos());
}

// --- the two published pick edits ------------------------------------------------

TVtqPickEdit::TVtqPickEdit(QWidget* parent)
    : TVtqPickEditClass(parent)
{
    setFrame(true);
    // SetColor writes the active colour into all colour groups, so a disabled edit keeps the same
    // background.
    SetColor(palette().color(QPalette::Active, QPalette::Base));
    // setFrame does not lay out the button, and the base constructor placed it before the border
    // was chosen.
    layoutButton();
}

TCWPickEdit::TCWPickEdit(QWidget* parent)
    : TVtqPickEditClass(parent)
{
    setFrame(false);
    SetColor(houseQColor(look::kPaleBlue));
    SetBottomLineColor(houseQColor(look::kMaroon));
    layoutButton();
}

void TCWPickEdit::SetVersion(look::TLedraVersion version)
{
    // A new edit already holds gvCW, so the colours from the constructor stay until a different
    // version is set.
    if (version == m_version)
        return;
    m_version = version;
    SetColor(houseQColor(look::houseColour(look::HouseControl::PickEdit, version)));
    SetBottomLineColor(houseQColor(look::pickEditLineColour(version)));
}

} // namespace ledra::controls
