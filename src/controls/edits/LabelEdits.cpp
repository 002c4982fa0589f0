/*
 * Gives standard Qt editors a bound label and reports mouse presses through their form binding.
 * The Qt base comes first in each class, so LabelledEditor is handed a widget whose Qt part is
 * already built.
 */
#include "controls/edits/LabelEdits.h"

#include <QtGui/QMouseEvent>

namespace ledra::controls {

TCustomLabelEdit::TCustomLabelEdit(QWidget* parent)
    : QLineEdit(parent)
    , LabelledEditor(this, LabelHiding::FollowsLabelVisible)
{
}

TCustomLabelMemo::TCustomLabelMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , LabelledEditor(this, LabelHiding::FollowsLabelVisible)
{
}

void TCustomLabelMemo::mousePressEvent(QMouseEvent* e)
{
    // The base class goes first, so the hint handler sees the cursor where the press put it.
    QPlainTextEdit::mousePressEvent(e);
    Binding().fireHint(this);
}

TLabelMemo::TLabelMemo(QWidget* parent)
    : TCustomLabelMemo(parent)
{
}

TCustomLabelComBox::TCustomLabelComBox(QWidget* parent)
    : QComboBox(parent)
    , LabelledEditor(this, LabelHiding::FollowsLabelVisible)
{
}

void TCustomLabelComBox::mousePressEvent(QMouseEvent* e)
{
    QComboBox::mousePressEvent(e);
    Binding().fireHint(this);
}

bool TCustomLabelComBox::event(QEvent* e)
{
    // The line edit of an editable box comes and goes with setEditable.
    if (e->type() == QEvent::ChildAdded) {
        // At ChildAdded the child may not be fully constructed, so it cannot yet be recognised as
        // the line edit. Every widget child is filtered, and eventFilter picks out the right one.
        QObject* child = static_cast<QChildEvent*>(e)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
    return QComboBox::event(e);
}

bool TCustomLabelComBox::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && watched == lineEdit())
        Binding().fireHint(this);
    return QComboBox::eventFilter(watched, e);
}

TLabelComboBox::TLabelComboBox(QWidget* parent)
    : TCustomLabelComBox(parent)
{
}

TLabelDate::TLabelDate(QWidget* parent)
    : QDateTimeEdit(parent)
    , LabelledEditor(this, LabelHiding::HiddenWithEditor)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
}

} // namespace ledra::controls
