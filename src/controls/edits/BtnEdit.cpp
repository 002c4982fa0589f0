/*
 * Joins a line edit, a pick button and thin frame lines into one field. An event filter on the
 * inner edit turns focus, key and mouse events into calls to entered, left, keyDown and the On
 * callbacks. Text is checked per character and per change while it is edited, and as a whole in
 * left, together with the LastText taken on entering. The button, a double click and Enter all
 * call OnSelectBasic with m_modifyed, but only keyDown acts on the answer. The labelled variants
 * add a LabelBinder.
 */
#include "controls/edits/BtnEdit.h"
#include "controls/message/ControlMessage.h"

#include "common/format/TextRoutines.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QValidator>
#include <QtWidgets/QFrame>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <utility>

namespace ledra::controls {

namespace {

// Whatever reaches the edit at once (paste, drop, undo) keeps to the
// kind's rule, or the edit keeps its text.
class KindValidator : public QValidator {
public:
    explicit KindValidator(TQmxEdit* edit)
        : QValidator(edit)
        , m_edit(edit)
    {
    }
    // Invalid, not Intermediate, makes the edit undo the change, so half-typed text must pass
    // acceptsText too. The kind is read at each call, so SetDataType needs no new validator.
    State validate(QString& input, int&) const override { return acceptsText(m_edit->DataType(), input) ? Acceptable : Invalid; }

private:
    TQmxEdit* m_edit;
};

QFrame* blackLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, Qt::black);
    line->setPalette(p);
    return line;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Focus that goes to a popup or another window comes back: it does not
// leave the field, and coming back is no new entering.
bool movesWithinWindow(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

TQmxEdit::TQmxEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new KindValidator(this));
}

void TQmxEdit::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    // Shortcuts such as Ctrl+V pass through; the validator judges the text they produce.
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isNumericKind(m_dataType) && !command && !typed.isEmpty() && typed.front().isPrint()) {
        for (QChar c : typed) {
            if (!acceptsTypedChar(m_dataType, c, text())) {
                e->accept(); // refused: the edit never sees it
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}

TQmxBtnEdit::TQmxBtnEdit(QWidget* parent)
    : QWidget(parent)
    , m_edit(new TQmxEdit(this))
    , m_button(new QToolButton(this))
    , m_topLine(blackLine(this))
    , m_bottomLine(blackLine(this))
    , m_underline(blackLine(m_edit))
    , m_buttonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2)
{
    m_edit->setObjectName(objectName() + QStringLiteral("Edit"));
    connect(this, &QObject::objectNameChanged, m_edit,
            [this](const QString& name) { m_edit->setObjectName(name + QStringLiteral("Edit")); });
    // Without tracking, MouseMove would come only with a button held, and the hint would not fire
    // on hovering.
    m_edit->setMouseTracking(true);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    // A focus policy is passed on to the proxy: the edit takes focus by
    // click and by Tab (the frame itself is skipped in the tab chain).
    setFocusPolicy(Qt::StrongFocus);
    m_color = m_edit->palette().color(QPalette::Base);

    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, &TQmxBtnEdit::buttonClicked);
    // Fires for typed and assigned text alike. Blank text drops only m_typeid here; m_keptTypeid
    // stays, so left can still bring the id back.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (IsBlankStr(text))
            m_typeid.clear();
        if (OnChange)
            OnChange(this);
    });
    ShowMessage = [this](const QString& text, const QString& caption) { showControlMessage(this, text, caption); };

    resize(122, 21);
    // A hidden widget gets its resize event only when shown, so the first layout is made by hand;
    // the lines below need the edit's width.
    layoutChildren();
    // The frame lines are placed once; later layouts leave them.
    m_topLine->setGeometry(0, 0, m_edit->width(), 1);
    m_bottomLine->setGeometry(0, height() - 1, m_edit->width(), 1);
    updateVisibility();
}

QString TQmxBtnEdit::Text() const
{
    return m_edit->text();
}

void TQmxBtnEdit::SetText(const QString& text)
{
    m_edit->setText(text);
    // Unlike blank text typed by the user, a blank text set by the program forgets the kept id as
    // well.
    if (IsBlankStr(text)) {
        m_typeid.clear();
        m_keptTypeid.clear();
    }
}

void TQmxBtnEdit::SetTypeid(const QString& id)
{
    m_typeid = id.left(255);
    m_keptTypeid = m_typeid;
}

void TQmxBtnEdit::SetDataType(TDataType type)
{
    // The outer copy serves the check in left, the inner one the typing filters, so both must
    // change together. Text already in the field is not checked here.
    m_dataType = type;
    m_edit->SetDataType(type);
}

int TQmxBtnEdit::MaxLength() const
{
    // 0 means no limit, as the platform's edits count it.
    return m_edit->maxLength() == 32767 ? 0 : m_edit->maxLength();
}

void TQmxBtnEdit::SetMaxLength(int length)
{
    m_edit->setMaxLength(length > 0 ? length : 32767);
}

bool TQmxBtnEdit::ReadOnly() const
{
    return m_edit->isReadOnly();
}

void TQmxBtnEdit::SetReadOnly(bool on)
{
    m_edit->setReadOnly(on);
}

void TQmxBtnEdit::SetEnabled(bool on)
{
    // Enables the two children and leaves the outer widget's own enabled state alone. The button
    // takes the same value, whatever SetBtnEnabled set before.
    m_enabled = on;
    m_edit->setEnabled(on);
    m_button->setEnabled(on);
}

void TQmxBtnEdit::SetBtnVisible(bool on)
{
    m_btnVisible = on;
    layoutChildren();
    updateVisibility();
}

bool TQmxBtnEdit::BtnEnabled() const
{
    return m_button->isEnabled();
}

void TQmxBtnEdit::SetBtnEnabled(bool on)
{
    m_button->setEnabled(on);
}

QString TQmxBtnEdit::BtnCaption() const
{
    return m_button->text();
}

void TQmxBtnEdit::SetBtnCaption(const QString& caption)
{
    m_button->setText(caption);
}

void TQmxBtnEdit::SetGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    m_button->setIcon(QIcon(glyph));
}

void TQmxBtnEdit::SetFlat(bool on)
{
    m_flat = on;
    m_edit->setFrame(!on);
    if (on)
        m_topLine->move(width() + 2, m_topLine->y());
    else
        m_topLine->move(0, m_topLine->y());
    layoutChildren();
    updateVisibility();
}

void TQmxBtnEdit::SetColor(const QColor& colour)
{
    m_color = colour;
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Base, colour);
    m_edit->setPalette(p);
}

void TQmxBtnEdit::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
}

QSize TQmxBtnEdit::sizeHint() const
{
    QSize s = m_edit->sizeHint();
    if (m_btnVisible && !m_flat)
        s.rwidth() += m_buttonWidth;
    // Room for the 3 pixels by which layoutChildren lowers a flat edit.
    if (m_flat)
        s.rheight() += 3;
    return s;
}

QSize TQmxBtnEdit::minimumSizeHint() const
{
    QSize s = m_edit->minimumSizeHint();
    if (m_btnVisible && !m_flat)
        s.rwidth() += m_buttonWidth;
    if (m_flat)
        s.rheight() += 3;
    return s;
}

void TQmxBtnEdit::layoutChildren()
{
    const int w = width();
    const int h = height();
    int editWidth = w;
    if (m_btnVisible) {
        // With a width of 122 and a button width of 18, the edit covers columns 0 to 103 and the
        // button starts at 105. The button's last column and row fall outside the widget and are
        // clipped.
        m_button->setGeometry(w - m_buttonWidth + 1, 0, m_buttonWidth, h + 1);
        editWidth = w - m_buttonWidth;
    }
    m_edit->setGeometry(0, m_flat ? 3 : 0, editWidth, h);
    m_underline->setGeometry(m_flat ? 0 : w + 10, m_edit->height() - 2, editWidth + 300, 1);
    m_button->raise();
}

void TQmxBtnEdit::updateVisibility()
{
    // A flat field rests without its button; entered shows it and left hides it again.
    const bool button = m_btnVisible && !m_flat;
    m_button->setVisible(button);
    m_topLine->setVisible(button);
    m_bottomLine->setVisible(button);
    m_underline->setVisible(m_flat);
}

void TQmxBtnEdit::buttonClicked()
{
    // Focus goes first, so that a field not yet entered has its LastText taken before the picker
    // can change the text.
    m_edit->setFocus(Qt::OtherFocusReason);
    m_modifyed = false;
    if (OnSelectBasic)
        OnSelectBasic(this, QStringLiteral("BTNCLICK"), m_modifyed);
    if (OnBtnClick)
        OnBtnClick(this);
}

bool TQmxBtnEdit::keyDown(QKeyEvent* key)
{
    m_modifyed = true;
    if (isEnter(key->key()) && OnSelectBasic) {
        m_modifyed = false;
        OnSelectBasic(this, QStringLiteral("KEYDOWN"), m_modifyed);
    }
    // The handler may change the code. Setting it to 0 keeps the key from the edit and, since 0 is
    // not Enter, from moving on; another value affects only the test below, as the edit still gets
    // the original event.
    int code = key->key();
    if (OnKeyDown)
        OnKeyDown(this, code, key->modifiers());
    // Without a pick handler Enter always moves on; with one, only once the
    // handler reported the field settled.
    if (isEnter(code) && SelectNextC && m_modifyed && OnSelectNextC)
        OnSelectNextC(this);
    return code == 0;
}

void TQmxBtnEdit::entered()
{
    m_inside = true;
    LastText = Text();
    if (m_flat && m_btnVisible)
        m_button->show();
    QPalette p = m_edit->palette();
    m_color = p.color(QPalette::Base);
    p.setColor(QPalette::Base, m_focusColor);
    m_edit->setPalette(p);
    Binding().fireHint(this);
    if (OnEnter)
        OnEnter(this);
}

void TQmxBtnEdit::left()
{
    m_inside = false;
    const BtnEditExit out = btnEditExitCheck({m_dataType, Binding().BasicType, MinValue, MaxValue, Text(), LastText});
    // Goes to the inner edit, not through SetText, which would forget m_keptTypeid on blank text
    // before the restore below could use it.
    if (out.text != Text())
        m_edit->setText(out.text);
    // The id is settled after the text, because a blank text clears m_typeid through textChanged.
    if (out.clearTypeid)
        m_typeid.clear();
    if (out.restoreTypeid)
        m_typeid = m_keptTypeid;
    if (m_flat)
        m_button->hide();
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Base, m_color);
    m_edit->setPalette(p);
    if (out.dateRefused && ShowMessage)
        ShowMessage(QString::fromUtf16(kDateRefusedText), QString::fromUtf16(kDateRefusedCaption));
    if (OnExit)
        OnExit(this);
}

bool TQmxBtnEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The focus a field gets with its window is an entering too.
        if (!m_inside || movesWithinWindow(static_cast<QFocusEvent*>(event)->reason()))
            entered();
        break;
    case QEvent::FocusOut:
        if (m_inside && movesWithinWindow(static_cast<QFocusEvent*>(event)->reason()))
            left();
        break;
    case QEvent::KeyPress:
        if (keyDown(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    // Clicks and double clicks are the left button's. A click is a press
    // and a release inside the edit; the release that ends a double click
    // is none.
    case QEvent::MouseButtonPress:
        m_clicked = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonDblClick:
        m_clicked = false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        m_modifyed = false;
        // Without a visible button a double click starts no pick, but OnDblClick below still runs.
        if (m_btnVisible && m_enabled && OnSelectBasic)
            OnSelectBasic(this, QStringLiteral("DBLCLICK"), m_modifyed);
        if (OnDblClick)
            OnDblClick(this);
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A left release clears the flag even when the pointer has left the edit, so an abandoned
        // click cannot count later. The button test comes first, so releasing another button keeps
        // the flag.
        if (mouse->button() == Qt::LeftButton && std::exchange(m_clicked, false) && m_edit->rect().contains(mouse->position().toPoint())
            && OnClick)
            OnClick(this);
        break;
    }
    case QEvent::MouseMove:
        Binding().fireHint(this);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// TQmxBtnEdit is the first base, so the widget is complete when the binder hooks onto it, and on
// destruction the binder goes before the widget.
TCustomLabelBtnEdit::TCustomLabelBtnEdit(QWidget* parent)
    : TQmxBtnEdit(parent)
    , LabelledEditor(this, LabelHiding::HiddenWithEditor)
{
    SetGlyph(btnEditGlyph());
}

void TCustomLabelBtnEdit::SetEnabled(bool on)
{
    TQmxBtnEdit::SetEnabled(on);
    // The label is told directly: the base call leaves the outer widget's enabled state alone, so
    // the binder sees no EnabledChange.
    Binder().SetLabelEnabled(on);
}

TLabelBtnEdit::TLabelBtnEdit(QWidget* parent)
    : TCustomLabelBtnEdit(parent)
{
}

QPixmap btnEditGlyph()
{
    // Three dots: "pick from a list".
    static const QPixmap glyph = [] {
        // Drawn once on the first call, which needs a running GUI application, and shared after
        // that.
        QPixmap pm(12, 12);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Dots of 2 by 2 pixels at x = 1, 5 and 9, near the bottom of the 12 pixel square.
        for (int i = 0; i < 3; ++i)
            painter.drawRect(1 + i * 4, 8, 2, 2);
        return pm;
    }();
    return glyph;
}

} // namespace ledra::controls
