/*
 * Ties a caption label to an editor by watching the editor from outside. LabelBinder is an event
 * filter that repeats the editor's moves, parent changes, showing and enabling on the label and
 * works out the label's corner in Place. A new caption reaches Place through OnAutoSized. The
 * label is held by a QPointer, because the parent it shares with the editor may delete it first.
 */
#include "controls/edits/BoundLabel.h"

#include <QtGui/QMouseEvent>

namespace ledra::controls {

TBoundLabel::TBoundLabel(QWidget* editor)
    : m_editor(editor)
{
    setBuddy(editor); // the caption's accelerator focuses the editor
}

void TBoundLabel::SetWidth(int width)
{
    resize(width, height());
}

void TBoundLabel::SetHeight(int height)
{
    resize(width(), height);
}

void TBoundLabel::SetCaption(const QString& caption)
{
    setText(caption);
    // Place reads the label's size, so the label must have its new size before the callback runs.
    adjustSize();
    if (OnAutoSized)
        OnAutoSized();
}

void TBoundLabel::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    if (m_editor && e->button() == Qt::LeftButton)
        m_editor->setFocus(Qt::MouseFocusReason);
}

LabelBinder::LabelBinder(QWidget* editor, LabelHiding hiding)
    : m_editor(editor)
    , m_label(new TBoundLabel(editor))
    , m_hiding(hiding)
    , m_name(editor->objectName())
{
    m_label->hide();
    if (m_label->text().isEmpty())
        m_label->SetCaption(editor->objectName());
    // Set after the first caption, so that one sizes the label without placing it; followParent
    // does the first placing.
    m_label->OnAutoSized = [this] { Place(); };
    // A label deleted by its parent before the editor is simply forgotten.
    editor->installEventFilter(this);
    connect(editor, &QObject::objectNameChanged, this, [this](const QString& name) {
        if (m_label)
            m_label->SetCaption(captionAfterRename(m_label->text(), m_name, name));
        // Stored last, because captionAfterRename needs the old name beside the new one.
        m_name = name;
    });
    if (editor->parentWidget())
        followParent();
}

LabelBinder::~LabelBinder()
{
    // Null when the parent has already deleted the label, and deleting null does nothing.
    delete m_label.data();
}

void LabelBinder::SetPosition(TLabelPosition position)
{
    m_position = position;
    Place();
}

void LabelBinder::SetSpacing(int spacing)
{
    m_spacing = spacing;
    Place();
}

void LabelBinder::SetVisible(bool visible)
{
    m_visible = visible;
    if (m_label && m_label->parentWidget())
        m_label->setVisible(labelShownByLabelVisible());
}

void LabelBinder::SetLabelEnabled(bool enabled)
{
    if (m_label)
        m_label->setEnabled(enabled);
}

void LabelBinder::Place()
{
    if (!m_label)
        return;
    // Once followParent has run, both widgets share a parent, so the editor's geometry and the
    // label's corner use the same coordinates.
    m_label->move(boundLabelTopLeft(m_position, m_editor->geometry(), m_label->size(), m_spacing));
}

bool LabelBinder::labelShownByLabelVisible() const
{
    // isHidden asks about the editor itself, not its window, so a label on a form not yet shown is
    // still marked to appear.
    if (m_hiding == LabelHiding::HiddenWithEditor && m_editor->isHidden())
        return false;
    return m_visible;
}

void LabelBinder::followParent()
{
    if (!m_label)
        return;
    // Moving to another parent hides a widget, so the visibility is set again at the end.
    m_label->setParent(m_editor->parentWidget());
    m_label->setEnabled(m_editor->isEnabled());
    m_label->setLayoutDirection(m_editor->layoutDirection());
    Place();
    // A label without a parent would be a window of its own: it stays hidden.
    if (m_label->parentWidget())
        m_label->setVisible(labelShownByLabelVisible());
}

bool LabelBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor || !m_label)
        return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        Place();
        break;
    case QEvent::ParentChange:
        followParent();
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // The editor's own visibility wins over LabelVisible.
        if (m_label->parentWidget())
            m_label->setVisible(!m_editor->isHidden());
        break;
    case QEvent::EnabledChange:
        m_label->setEnabled(m_editor->isEnabled());
        break;
    case QEvent::LayoutDirectionChange:
        m_label->setLayoutDirection(m_editor->layoutDirection());
        break;
    default:
        break;
    }
    // False in every case, so the editor still handles each event itself.
    return false;
}

LabelledEditor::LabelledEditor(QWidget* editor, LabelHiding hiding)
    : m_binder(std::make_unique<LabelBinder>(editor, hiding))
{
}

LabelledEditor::~LabelledEditor() = default;

QString LabelledEditor::Caption() const
{
    return m_binder->Label() ? m_binder->Label()->text() : QString();
}

void LabelledEditor::SetCaption(const QString& caption)
{
    if (m_binder->Label())
        m_binder->Label()->SetCaption(caption);
}

} // namespace ledra::controls
