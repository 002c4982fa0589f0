/*
 * Draws amount columns divided into cells and lets the user edit an amount digit by digit in them.
 * TVtqVoucherEdit turns keys, clicks and focus into calls on its VoucherEditCore member, which
 * keeps value, digits and caret, and then repaints from that state. Moves to other cells, the
 * space and equals keys and the verdict on a new value go out through callbacks. TVtqVCHHeader
 * paints the unit captions over the same cell grid, through the shared paintCells, so the rules of
 * both line up at equal width. TOutMoneyEdit puts an amount edit above a currency and rate band
 * and passes the events of its children on to its own callbacks.
 */
#include "controls/voucher/VtqVoucherEdit.h"

#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

#include <cmath>

namespace ledra::controls {

using voucher::VoucherEditCore;

namespace {

// Frame and the eleven rules of an amount column, shared by the edit and
// its header.
void paintCells(QPainter& p, const QRect& r, const QColor& fill, const QColor& border, const QColor& spliter, const QColor& kiloBit,
                const QColor& decimal)
{
    // The fill goes first because it covers the whole rectangle. A one pixel pen draws a rectangle
    // one pixel past its width and height, so the frame is shrunk by one to keep its right and
    // bottom edges inside the widget.
    p.fillRect(r, fill);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // Rule i stands between cell i and the next one, so counting starts at 1 and twelve cells give
    // eleven rules. Each line stops one pixel short of the top and bottom so that it does not
    // cross the frame.
    for (int i = 1; i < VoucherEditCore::kCells; ++i) {
        switch (VoucherEditCore::ruleKind(i)) {
        case VoucherEditCore::Rule::KiloBit:
            p.setPen(kiloBit);
            break;
        case VoucherEditCore::Rule::Decimal:
            p.setPen(decimal);
            break;
        case VoucherEditCore::Rule::Splitter:
            p.setPen(spliter);
            break;
        }
        const int x = VoucherEditCore::ruleX(i, r.left(), r.width());
        p.drawLine(x, r.top() + 1, x, r.bottom() - 1);
    }
}

// Takes the member by reference, so one helper serves the colours of both the edit and the header.
// An equal colour causes no repaint.
template <typename Widget> void setColour(Widget* w, QColor& field, const QColor& value)
{
    if (field != value) {
        field = value;
        w->update();
    }
}

} // namespace

// --- TVtqVoucherEdit -------------------------------------------------------------

TVtqVoucherEdit::TVtqVoucherEdit(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    resize(110, 42);
    setFocusPolicy(Qt::StrongFocus);
    // The timer only gets its interval here; focusInEvent starts it and focusOutEvent stops it, so
    // a cell without focus does not tick.
    m_timer->setInterval(int(m_flashTime));
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { blink(); });
    // The flag starts as true, so a new value is allowed when no OnChange is set or when the
    // handler leaves the flag alone. A handler refuses by setting it to false.
    m_core.canChange = [this](double value) {
        bool canChange = true;
        if (OnChange)
            OnChange(this, value, canChange);
        return canChange;
    };
}

bool TVtqVoucherEdit::SetValue(double value)
{
    // The core has the last word. When it refuses, the cell is not repainted and the caller learns
    // of it from the false result.
    const bool taken = m_core.setValue(value);
    if (taken)
        update();
    return taken;
}

bool TVtqVoucherEdit::SetCaption(const QString& text)
{
    const bool taken = m_core.setCaption(text);
    if (taken)
        update();
    return taken;
}

void TVtqVoucherEdit::SetRedWord(bool red)
{
    m_core.setRedWord(red);
    update();
}

void TVtqVoucherEdit::SetReadOnly(bool value)
{
    if (value != m_core.readOnly()) {
        m_core.setReadOnly(value);
        update();
    }
}

void TVtqVoucherEdit::SetNeedDrawZero(bool value)
{
    if (value != m_needDrawZero) {
        m_needDrawZero = value;
        update();
    }
}

void TVtqVoucherEdit::SetFlashTime(unsigned ms)
{
    if (ms != m_flashTime) {
        m_flashTime = ms;
        m_timer->setInterval(int(ms));
    }
}

void TVtqVoucherEdit::SetColor(const QColor& colour)
{
    setColour(this, m_color, colour);
}
void TVtqVoucherEdit::SetBorderColor(const QColor& colour)
{
    setColour(this, m_borderColor, colour);
}
void TVtqVoucherEdit::SetSpliterColor(const QColor& colour)
{
    setColour(this, m_spliterColor, colour);
}
void TVtqVoucherEdit::SetKiloBitColor(const QColor& colour)
{
    setColour(this, m_kiloBitColor, colour);
}
void TVtqVoucherEdit::SetDecimalColor(const QColor& colour)
{
    setColour(this, m_decimalColor, colour);
}

void TVtqVoucherEdit::blink()
{
    // The bar shows and hides on alternate ticks.
    m_caretShown = m_showNext;
    m_showNext = !m_showNext;
    update();
}

void TVtqVoucherEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    paintCells(p, r, m_color, m_borderColor, m_spliterColor, m_kiloBitColor, m_decimalColor);
    // The digits keep the program's default font, whatever the control's.
    p.setFont(QApplication::font());
    const QFontMetrics fm(p.font());
    const int digitWidth = fm.horizontalAdvance(QLatin1Char('0'));
    const int digitHeight = fm.height();
    // One past the last pixel, unlike QRect::right(), which is left + width - 1. The digit and
    // caret positions are both worked out from this edge.
    const int right = r.left() + r.width();
    // A zero amount stays blank unless m_needDrawZero is set or the cell has focus. Focus changes
    // therefore alter the digits as well as the caret, and both focus handlers must repaint.
    if (m_needDrawZero || m_core.value() != 0.0 || hasFocus()) {
        p.setPen(m_core.redWord() ? Qt::red : Qt::black);
        const QString& digits = m_core.digits();
        const int y = (r.top() + r.top() + r.height() - digitHeight) / 2;
        // Digits are placed from the right: i = 1 is the last character of the string. With
        // "1234", i = 1 draws the 4 and i = 4 the 1. digitCount() must not exceed the string's
        // length, or the index would go negative.
        for (int i = 1; i <= m_core.digitCount(); ++i) {
            const int x = VoucherEditCore::digitX(i, right, r.width(), digitWidth);
            p.drawText(QRect(x, y, digitWidth, digitHeight), Qt::AlignCenter, QString(digits[digits.size() - i]));
        }
    }
    if (m_caretShown && hasFocus()) {
        const VoucherEditCore::CaretBar bar = m_core.caretBar(r.left(), right, r.top(), r.top() + r.height(), digitHeight);
        // A QRect built from two points includes both corners, hence the - 1 on each. With left
        // 10, right 18 and a cursor height of 2, it fills columns 10 to 17 and two rows.
        if (m_cursorHeight >= 2)
            p.fillRect(QRect(QPoint(bar.left, bar.top), QPoint(bar.right - 1, bar.top + m_cursorHeight - 1)), m_cursorColor);
        else {
            p.setPen(m_cursorColor);
            p.drawLine(bar.left, bar.top, bar.right, bar.top);
        }
    }
}

bool TVtqVoucherEdit::event(QEvent* event)
{
    // Tab reaches the owner before the focus chain, which takes it only when
    // the owner leaves it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (OnControlKeyDown) {
                VoucherChildKey child{key->key(), false};
                OnControlKeyDown(this, child);
                // Returning true ends the event here, so neither the focus chain nor keyPressEvent
                // sees the key. Otherwise QWidget::event below moves the focus as usual.
                if (child.handled)
                    return true;
            }
        }
    }
    return QWidget::event(event);
}

void TVtqVoucherEdit::keyPressEvent(QKeyEvent* event)
{
    using Key = VoucherEditCore::Key;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // These keys never edit the amount. The handled flag is not read back here, and the event
        // stays accepted either way, so the parent widget does not get the key a second time.
        if (OnControlKeyDown) {
            VoucherChildKey child{event->key(), false};
            OnControlKeyDown(this, child);
        }
        return;
    case Qt::Key_Left:
        m_core.pressKey(Key::Left);
        update();
        return;
    case Qt::Key_Right:
        m_core.pressKey(Key::Right);
        update();
        return;
    case Qt::Key_Home:
        m_core.pressKey(Key::Home);
        update();
        return;
    case Qt::Key_End:
        m_core.pressKey(Key::End);
        update();
        return;
    case Qt::Key_Backspace:
        m_core.pressKey(Key::Backspace);
        update();
        return;
    case Qt::Key_Delete:
        m_core.pressKey(Key::Delete);
        update();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Keys that give no single character, such as function keys, and Ctrl or Alt combinations are
    // no amount input. The base handler ignores the event, which lets it travel on to the parent.
    if (text.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A character the core does not want also goes on to the parent. Space and equals are only
    // reported, since what they do involves more than this cell; the callback may change the
    // value, so the repaint comes after it.
    switch (m_core.typeChar(text[0])) {
    case VoucherEditCore::KeyOutcome::Ignored:
        QWidget::keyPressEvent(event);
        return;
    case VoucherEditCore::KeyOutcome::Handled:
        break;
    case VoucherEditCore::KeyOutcome::SpaceKey:
        if (OnSpaceKey)
            OnSpaceKey(this);
        break;
    case VoucherEditCore::KeyOutcome::EqualKey:
        if (OnEqualKey)
            OnEqualKey(this);
        break;
    }
    update();
}

void TVtqVoucherEdit::mousePressEvent(QMouseEvent* event)
{
    // In an active window setFocus runs focusInEvent at once, and with it m_core.enter(). clickAt
    // must come afterwards so that the clicked cell, not the state set on entry, decides.
    setFocus(Qt::MouseFocusReason);
    const int cell = m_core.clickAt(int(event->position().x()), width());
    update();
    // The handler gets the result of clickAt in the place of an x position, while y is passed on
    // in pixels.
    if (OnMouseDownSelf)
        OnMouseDownSelf(this, event->button(), event->modifiers(), cell, int(event->position().y()));
}

void TVtqVoucherEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged out of the cell before release does not count as a click.
    if (rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
}

void TVtqVoucherEdit::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_core.enter();
    // Setting the flag before calling blink() makes the caret show at once instead of after the
    // first interval: blink() shows it and turns the flag to false, so the first tick hides it and
    // the second shows it again.
    m_showNext = true;
    blink();
    m_timer->start();
}

void TVtqVoucherEdit::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_timer->stop();
    m_caretShown = false;
    update();
}

// --- TVtqVCHHeader -----------------------------------------------------------------

TVtqVCHHeader::TVtqVCHHeader(QWidget* parent)
    : QWidget(parent)
    , InstalledFonts([] { return QFontDatabase::families(); })
{
    resize(110, 21);
    setFocusPolicy(Qt::NoFocus);
    // The header only displays. Disabled and without a focus policy, it takes neither keys nor
    // clicks.
    setEnabled(false);
}

void TVtqVCHHeader::SetFontName(const QString& name)
{
    // An empty name selects 宋体 directly, without asking the installed list.
    if (name.isEmpty()) {
        m_fontName = QStringLiteral("宋体");
        return;
    }
    if (name == m_fontName)
        return;
    // The choice between the old and the new name depends on the installed families. Getting the
    // old name back means nothing changed and no repaint is needed.
    const QString taken = voucher::acceptedHeaderFont(m_fontName, name, InstalledFonts());
    if (taken != m_fontName) {
        m_fontName = taken;
        update();
    }
}

void TVtqVCHHeader::SetFontColor(const QColor& colour)
{
    setColour(this, m_fontColor, colour);
}
void TVtqVCHHeader::SetColor(const QColor& colour)
{
    setColour(this, m_color, colour);
}
void TVtqVCHHeader::SetBorderColor(const QColor& colour)
{
    setColour(this, m_borderColor, colour);
}
void TVtqVCHHeader::SetSpliterColor(const QColor& colour)
{
    setColour(this, m_spliterColor, colour);
}
void TVtqVCHHeader::SetKiloBitColor(const QColor& colour)
{
    setColour(this, m_kiloBitColor, colour);
}
void TVtqVCHHeader::SetDecimalColor(const QColor& colour)
{
    setColour(this, m_decimalColor, colour);
}

QFont TVtqVCHHeader::captionFont(const QSize& size) const
{
    const double w = size.width() / double(VoucherEditCore::kCells);
    QFont font(m_fontName);
    // At 110 by 21 the size is 15.75, rounded to 16 pixels. A cell is 110 / 12 = 9.17 wide, so
    // wanted is 0.75 * 11.17 = 8.4. If the character is 16 wide, the stretch becomes 52 percent; a
    // font that ignores it falls to 8 pixels further down.
    font.setPixelSize(std::max(1, int(std::lround(size.height() * 3.0 / 4.0))));
    const int natural = QFontMetrics(font).horizontalAdvance(QStringLiteral("十"));
    const double wanted = 0.75 * (w + 2);
    if (natural > 0 && natural > wanted)
        font.setStretch(std::clamp(int(100.0 * wanted / natural), 1, 100));
    // Most fonts of the screen have no narrower face and ignore the
    // stretch: the captions then overlapped their neighbours. A caption
    // still too wide makes the font smaller instead.
    const int stretched = QFontMetrics(font).horizontalAdvance(QStringLiteral("十"));
    if (stretched > wanted && wanted >= 1) {
        // The stretch is taken off first because natural was measured without it. The scale wanted
        // / natural would otherwise narrow the text twice on a font that honours part of the
        // stretch.
        font.setStretch(QFont::Unstretched);
        font.setPixelSize(std::max(1, int(font.pixelSize() * wanted / natural)));
    }
    return font;
}

void TVtqVCHHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    paintCells(p, r, m_color, m_borderColor, m_spliterColor, m_kiloBitColor, m_decimalColor);
    // The cell width stays fractional so that rounding does not add up. At 110 pixels a whole
    // width of 9 would put the last of twelve captions almost two pixels too far left.
    const double w = r.width() / double(VoucherEditCore::kCells);
    const QFont font = captionFont(r.size());
    p.setFont(font);
    p.setPen(m_fontColor);
    const QFontMetrics fm(font);
    const int textHeight = fm.height();
    const int y = (r.top() + r.top() + r.height() - textHeight) / 2;
    const QStringList captions = VoucherEditCore::headerCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        const int tw = fm.horizontalAdvance(captions[i]);
        const int x = int(std::lround(i * w + r.left() + (w - tw) / 2.0)) + 1;
        p.drawText(QRect(x, y, tw + 1, textHeight), Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
    }
}

// --- TOutMoneyEdit ------------------------------------------------------------------

TOutMoneyEdit::TOutMoneyEdit(QWidget* parent)
    : QWidget(parent)
    , m_amount(new TVtqVoucherEdit(this))
    , m_kind(new QLabel(this))
    , m_rate(new QLabel(this))
    , m_frame(new QFrame(this))
    , m_divider(new QFrame(this))
{
    QFont small(QStringLiteral("宋体"));
    small.setPointSize(9);
    m_kind->setFont(small);
    m_rate->setFont(small);
    QPalette blue = m_rate->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_rate->setPalette(blue);
    m_rate->setCursor(Qt::PointingHandCursor);
    m_rate->setText(QStringLiteral("0.00"));
    m_frame->setFrameShape(QFrame::Box);
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFixedWidth(1);
    // The labels and the frame have no callbacks of their own, so their presses are caught in
    // eventFilter. The amount edit needs no filter, as it reports through its own callbacks.
    m_kind->installEventFilter(this);
    m_rate->installEventFilter(this);
    m_frame->installEventFilter(this);
    setFocusProxy(m_amount);
    // canChange is handed on by reference, so a refusal by the outer handler reaches the core of
    // the inner edit. Here the sender becomes this control, while OnCtrlKeyDown below still names
    // the inner edit.
    m_amount->OnChange = [this](QObject*, double value, bool& canChange) {
        if (OnChange)
            OnChange(this, value, canChange);
    };
    m_amount->OnClick = [this](TVtqVoucherEdit*) {
        if (OnClick)
            OnClick(this);
    };
    m_amount->OnControlKeyDown = [this](TVtqVoucherEdit* sender, VoucherChildKey& key) {
        if (OnCtrlKeyDown)
            OnCtrlKeyDown(sender, key);
    };
    resize(110, 48);
    // The frame covers the same band as the labels. Without raising them, a press on the rate
    // would land on the frame and count as an ordinary press.
    m_kind->raise();
    m_rate->raise();
}

QString TOutMoneyEdit::OutKind() const
{
    return m_kind->text();
}

void TOutMoneyEdit::SetOutKind(const QString& kind)
{
    m_kind->setText(kind);
    m_kind->adjustSize();
    // The text changes the label's width but not the control's size, so Qt sends no resize event.
    // The direct call centres the label again; passing null works because resizeEvent does not use
    // its argument.
    resizeEvent(nullptr);
}

double TOutMoneyEdit::OutRate() const
{
    bool ok = false;
    // The label text is the only store of the rate, so reading it back gives no more precision
    // than outRateText wrote. After Clear the text is empty, the conversion fails and the result
    // is 0.0.
    const double rate = m_rate->text().toDouble(&ok);
    return ok ? rate : 0.0;
}

void TOutMoneyEdit::SetOutRate(double rate)
{
    m_rate->setText(voucher::outRateText(rate));
    // The rate starts at a fixed left edge and grows to the right, so it needs no new layout as
    // the centred currency label does.
    m_rate->adjustSize();
}

bool TOutMoneyEdit::AmountEnabled() const
{
    return m_amount->isEnabled();
}

void TOutMoneyEdit::SetAmountEnabled(bool value)
{
    // Only the amount is switched off; the currency and rate labels still react to presses.
    m_amount->setEnabled(value);
}

void TOutMoneyEdit::Clear()
{
    m_amount->SetCaption(QString());
    m_kind->clear();
    m_rate->clear();
}

void TOutMoneyEdit::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    // With 110 by 48 the divider stands at 27 and the amount takes the upper 24 pixels. A label 12
    // high then gets top 24 + (24 - 12) / 2 = 30, and the rate starts at x = 32. An odd height
    // gives its spare pixel to the lower band.
    m_dividerX = w * 3 / 12;
    const int amountHeight = h / 2;
    m_amount->setGeometry(0, 0, w, amountHeight);
    m_kind->adjustSize();
    m_rate->adjustSize();
    const int labelTop = amountHeight + (h - amountHeight - m_kind->height()) / 2;
    m_kind->move((m_dividerX - m_kind->width()) / 2, labelTop);
    m_rate->move(m_dividerX + 5, labelTop);
    // Starting one pixel higher lays the frame's top line over the amount's bottom border, so the
    // two parts share one line instead of showing a double one.
    m_frame->setGeometry(0, amountHeight - 1, w, h - amountHeight + 1);
    m_divider->setGeometry(m_dividerX, amountHeight - 1, 1, h - amountHeight + 1);
}

bool TOutMoneyEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (watched == m_rate) {
            if (OnOutRateClick)
                OnOutRateClick(this);
            // A press on the rate, with whichever button, ends here even when no handler is set.
            // Presses on the frame or the currency label are consumed only when OnMouseDown is
            // set.
            return true;
        }
        if ((watched == m_frame || watched == m_kind) && OnMouseDown) {
            OnMouseDown(this, button);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ledra::controls
