/*
 * Paints the tab strip and the bordered frame below it, and turns mouse input into calls on the
 * TabStripModel the strip owns. Each paint asks the model for a layout at the current width, font
 * and cursor, then draws what comes back. A left press goes to the model; a selection made there
 * returns through the callbacks set in the strip's constructor, reaches DoTabActive and leaves as
 * TabActive and Change. The frame's tab methods forward to the strip's model without a null check,
 * so attachStrip must run before them.
 */
#include "controls/tabbar/TldrTabControl.h"
#include "controls/message/ControlMessage.h"

#include <QtCore/QTimer>
#include <QtGui/QBitmap>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace ledra::controls {
namespace {

QImage picture(const char* name)
{
    // A picture missing from the resources gives a null image, which ends up as a null pixmap and
    // has to be tested for before drawing.
    return QImage(QStringLiteral(":/controls/tabbar/pictures/%1.png").arg(QLatin1String(name)));
}

// A tab picture with its transparent colour, chosen by its top-left pixel,
// masked out.
QPixmap tabPicture(const char* name)
{
    const QImage source = picture(name);
    if (source.isNull())
        return {};
    // The cast below needs one 32-bit QRgb per pixel, and the alpha channel is what makes a pixel
    // set to 0 fully transparent.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const unsigned key = TabStripModel::transparentColor(image.pixel(0, 0) & 0xFFFFFFu);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

// A null picture leaves its default size in place, so the layout still works without it. The
// scroll picture holds four frames side by side: 72 pixels wide gives buttons of 18.
TabStripModel::Metrics metricsOf(const QPixmap& active, const QPixmap& inactive, const QPixmap& scroll)
{
    TabStripModel::Metrics m;
    if (!active.isNull())
        m.tabHeight = active.height();
    if (!inactive.isNull())
        m.inactiveHeight = inactive.height();
    if (!scroll.isNull()) {
        m.buttonWidth = scroll.width() / 4;
        m.buttonHeight = scroll.height();
    }
    return m;
}

} // namespace

// ---- the strip ----------------------------------------------------------------------------------

TldrTabControlTopPanel::TldrTabControlTopPanel(TldrTab* owner)
    : QWidget(owner)
    , m_owner(owner)
    , m_active(tabPicture("TAB_CONTROL_IMAGE_ACTIVE"))
    , m_inactive(tabPicture("TAB_CONTROL_IMAGE_NOACTIVE"))
    , m_scroll(QPixmap::fromImage(picture("SCROLL_BUTTON_IMAGE")))
    , m_model(metricsOf(m_active, m_inactive, m_scroll))
{
    setObjectName(QStringLiteral("TopPanel"));
    // attachStrip takes its top margin from this height, so it has to be set before the
    // constructor ends.
    setFixedHeight(m_model.metrics().tabHeight);
    // Without tracking, moves arrive only while a button is held and the scroll buttons could not
    // light up under the mouse.
    setMouseTracking(true);
    m_model.repaint = [this] { update(); };
    // With no OnChanging handler the selection is allowed.
    m_model.changing = [this] { return !m_owner->OnChanging || m_owner->OnChanging(); };
    m_model.tabActive = [this](int index) { m_owner->DoTabActive(index); };
    ShowMessage = [this](const QString& text) { showControlMessage(this, text, QString()); };
}

void TldrTabControlTopPanel::setActiveFontColor(const QColor& color)
{
    m_activeFontColor = color;
    update();
}

int TldrTabControlTopPanel::captionWidth(const QString& caption) const
{
    return fontMetrics().horizontalAdvance(caption);
}

TabStripModel::TextWidth TldrTabControlTopPanel::textWidth() const
{
    return [this](const QString& caption) { return captionWidth(caption); };
}

// Left end, stretched middle and right end, each a third of the picture,
// drawn at the picture's own height from the rectangle's top.
void TldrTabControlTopPanel::drawTab(QPainter& p, const QPixmap& pic, const QRect& rect) const
{
    if (pic.isNull() || rect.isEmpty())
        return;
    // A picture 31 wide gives ends of 10 and a middle of 11, so the rounding remainder goes to the
    // stretched part. On a tab 100 wide the middle is drawn 80 wide.
    const int part = pic.width() / 3;
    const int h = pic.height();
    const int top = rect.top();
    p.save();
    // The ends keep their full width, so on a narrow cut tab they would reach past the rectangle
    // without this clip.
    p.setClipRect(QRect(rect.left(), top, rect.width(), h));
    p.drawPixmap(QRect(rect.left() + part, top, rect.width() - 2 * part, h), pic, QRect(part, 0, pic.width() - 2 * part, h));
    p.drawPixmap(QRect(rect.left(), top, part, h), pic, QRect(0, 0, part, h));
    p.drawPixmap(QRect(rect.right() + 1 - part, top, part, h), pic, QRect(pic.width() - part, 0, part, h));
    p.restore();
}

// The backing store is the off-screen picture: the strip is drawn into it
// whole and shown in one step, over whatever the owner paints behind it.
void TldrTabControlTopPanel::paintEvent(QPaintEvent*)
{
    // The layout also updates the model: it clamps or moves the scroll offset and records the
    // widths that hitTest reads. It must get the same width and measure as press does.
    const TabStripFrame frame = m_model.layout(width(), textWidth(), m_cursor);
    QPainter p(this);
    p.setPen(Qt::black);
    const QStringList& tabs = m_model.tabs();
    for (const TabPlacement& tab : frame.tabs) {
        drawTab(p, m_inactive, tab.rect);
        // A cut tab is left-aligned so that the beginning of its caption stays readable.
        const Qt::Alignment align = (tab.cut ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
        p.drawText(tab.captionRect, int(align) | Qt::TextSingleLine, tabs.value(tab.index));
    }
    // Drawn after all the inactive tabs, because neighbours overlap by 8 pixels and the selected
    // tab has to lie on top. There is no rectangle when the selected tab is scrolled out of view.
    if (frame.activeRect) {
        drawTab(p, m_active, *frame.activeRect);
        if (frame.activeCaption) {
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            p.setPen(m_activeFontColor);
            p.drawText(*frame.activeRect, Qt::AlignCenter | Qt::TextSingleLine, tabs.value(m_model.tabIndex()));
        }
    }
    if (!frame.buttons)
        return;
    if (m_scroll.isNull()) {
        // Reported once, after the paint: a message box inside it would
        // paint again and again.
        if (!m_scrollFailureShown && ShowMessage) {
            m_scrollFailureShown = true;
            QTimer::singleShot(0, this, [this] { ShowMessage(QStringLiteral("error5")); });
        }
        return;
    }
    const int bw = m_model.metrics().buttonWidth;
    const int bh = m_model.metrics().buttonHeight;
    // ScrollFrame counts from 1, so Right (3) with 18-pixel frames starts at x = 36.
    const auto source = [bw, bh](ScrollFrame f) { return QRect((int(f) - 1) * bw, 0, bw, bh); };
    p.drawPixmap(frame.rightButton.topLeft(), m_scroll, source(frame.rightFrame));
    p.drawPixmap(frame.leftButton.topLeft(), m_scroll, source(frame.leftFrame));
}

void TldrTabControlTopPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Kept for the next paint too, so a scroll button stays lit after the press while the mouse
    // rests on it.
    m_cursor = event->position().toPoint();
    m_model.press(*m_cursor, width(), textWidth());
}

void TldrTabControlTopPanel::mouseMoveEvent(QMouseEvent* event)
{
    m_cursor = event->position().toPoint();
    // The mouse position changes nothing but the look of the scroll buttons, so without overflow a
    // move needs no repaint.
    if (m_model.overflow())
        update();
    QWidget::mouseMoveEvent(event);
}

void TldrTabControlTopPanel::leaveEvent(QEvent* event)
{
    // With no cursor the next layout draws neither button as hot and clears the recorded scroll
    // hit.
    m_cursor.reset();
    if (m_model.overflow() || m_model.scrollOffset() > 0)
        update();
    QWidget::leaveEvent(event);
}

void TldrTabControlTopPanel::changeEvent(QEvent* event)
{
    // Caption widths depend on the font; the repaint measures them again through the layout.
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

// ---- the frame ----------------------------------------------------------------------------------

TldrTab::TldrTab(QWidget* parent)
    : QWidget(parent)
    , m_color(palette().color(QPalette::Button))
{
    resize(width(), 80);
}

TldrTab::~TldrTab() = default;

QString TldrTab::handleText(const QWidget* form)
{
    // Only the address is used, the widget itself is not touched. A null pointer gives "0".
    return QString::number(quintptr(form));
}

// Takes the strip that the tab methods work on. The child area's top margin follows the strip's
// height: 20 pixels give 23.
void TldrTab::attachStrip(TldrTabControlTopPanel* strip)
{
    m_strip = strip;
    const int h = m_strip->height();
    // Child controls go inside the area below the strip, 3 pixels in.
    setContentsMargins(3, h + 3, 3, 3);
    placeStrip();
}

void TldrTab::placeStrip()
{
    if (m_strip)
        m_strip->setGeometry(0, 0, width(), m_strip->height());
}

bool TldrTab::AddForm(const QWidget* form)
{
    // The caption is read only from a form that exists; a null one goes on to the overload below,
    // which throws.
    return AddForm(form, form ? form->windowTitle() : QString());
}

bool TldrTab::AddForm(const QWidget* form, const QString& caption)
{
    if (!form)
        throw TabBarError("Addobject is nill");
    return m_strip->model().addTab(caption, handleText(form));
}

void TldrTab::ClearTabs()
{
    m_strip->model().clearTabs();
}

int TldrTab::IndexOfForm(const QWidget* form) const
{
    // No form gives 0 but an unknown form gives -1. Passed to setTabIndex, the first asks for the
    // first tab and the second is ignored.
    return form ? m_strip->model().indexOfObject(handleText(form)) : 0;
}

bool TldrTab::MoveTab(int from, int to)
{
    return m_strip->model().moveTab(from, to);
}

int TldrTab::TabIndex() const
{
    return m_strip->model().tabIndex();
}

void TldrTab::setTabIndex(int value)
{
    // The number of tabs itself passes as well, so 0 reaches the model even when there are no
    // tabs; the model then decides what becomes of the selection.
    if (value >= 0 && value <= m_strip->model().tabs().size())
        m_strip->model().setTabIndex(value);
}

int TldrTab::LeftMargin() const
{
    return m_strip->model().leftMargin();
}

void TldrTab::setLeftMargin(int margin)
{
    m_strip->model().setLeftMargin(margin);
}

void TldrTab::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    // Called after the colour is stored, so an override already reads the new one from
    // BorderColor.
    BorderChanged();
    update();
    m_strip->update();
}

void TldrTab::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TldrTab::DoTabActive(int index)
{
    // Only the signals are held back while loading: the model has stored the new index by now, so
    // TabIndex already returns it.
    if (m_loading)
        return;
    emit TabActive(index);
    emit Change();
}

void TldrTab::paintEvent(QPaintEvent*)
{
    const int top = m_strip ? m_strip->height() : 0;
    QPainter p(this);
    p.fillRect(QRect(0, top, width(), height() - top), m_color);
    p.setPen(m_borderColor);
    // Runs down the left side, along the bottom and up the right side; the top stays open where
    // the strip lies.
    const QPoint points[] = {{0, top}, {0, height() - 1}, {width() - 1, height() - 1}, {width() - 1, top - 1}};
    p.drawPolyline(points, 4);
}

void TldrTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeStrip();
}

// ---- the tab bar ----------------------------------------------------------------------------------

TldrTabControl::TldrTabControl(QWidget* parent)
    : TldrTab(parent)
{
    // Done here and not in the base constructor, where CreateTopPanel is still pure virtual. For
    // the same reason an override in a class derived from this one is not reached by this call.
    attachStrip(CreateTopPanel());
}

TldrTabControlTopPanel* TldrTabControl::CreateTopPanel()
{
    return new TldrTabControlTopPanel(this);
}

const QStringList& TldrTabControl::Tabs() const
{
    return strip()->model().tabs();
}

void TldrTabControl::setTabs(const QStringList& tabs)
{
    // Replaces the captions only. Names belong to captions by index, so setObjectNames has to
    // follow with a matching list.
    strip()->model().setTabs(tabs);
}

const QStringList& TldrTabControl::objectNames() const
{
    return strip()->model().objectNames();
}

void TldrTabControl::setObjectNames(const QStringList& names)
{
    strip()->model().setObjectNames(names);
}

} // namespace ledra::controls
