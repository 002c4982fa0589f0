/*
 * Gives Qt's buttons and boxes a standard kind, hint callbacks and, for the radio group, access by
 * item index. The two button classes pass their present text through applyKind and show what it
 * returns. TGRadioGroup stores no index of its own: the ids in its button group are the item
 * numbers. It watches its items through an event filter, since a press that an item accepts does
 * not reach the group.
 */
#include "controls/edits/Buttons.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QVBoxLayout>

#include <utility>

namespace ledra::controls {

QString ButtonKind::applyKind(TBtnType kind, const QString& present)
{
    m_kind = kind;
    m_tag = btnTagOf(kind);
    return captionForBtnType(kind, present);
}

TGBitbtn::TGBitbtn(QWidget* parent)
    : QPushButton(parent)
{
    // Tracking makes moves arrive with no button held, which a hint on hovering needs.
    setMouseTracking(true);
}

void TGBitbtn::SetBtntype(TBtnType kind)
{
    setText(applyKind(kind, text()));
}

void TGBitbtn::mouseMoveEvent(QMouseEvent* e)
{
    QPushButton::mouseMoveEvent(e);
    if (OnHintEvent)
        OnHintEvent(this);
}

TGSpeedBtn::TGSpeedBtn(QWidget* parent)
    : QToolButton(parent)
{
    setMouseTracking(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TGSpeedBtn::SetBtntype(TBtnType kind)
{
    setText(applyKind(kind, text()));
}

void TGSpeedBtn::mouseMoveEvent(QMouseEvent* e)
{
    QToolButton::mouseMoveEvent(e);
    if (OnHintEvent)
        OnHintEvent(this);
}

TGCheckBox::TGCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
}

void TGCheckBox::mousePressEvent(QMouseEvent* e)
{
    QCheckBox::mousePressEvent(e);
    Binding().fireHint(this);
}

TGRadioButton::TGRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
}

void TGRadioButton::mousePressEvent(QMouseEvent* e)
{
    QRadioButton::mousePressEvent(e);
    Binding().fireHint(this);
}

TGRadioGroup::TGRadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this))
{
    new QVBoxLayout(this);
}

QStringList TGRadioGroup::Items() const
{
    QStringList items;
    for (QAbstractButton* b : m_group->buttons())
        items.append(b->text());
    return items;
}

void TGRadioGroup::SetItems(const QStringList& items)
{
    // The loop runs over the list buttons() returned, a copy, so the group may shrink meanwhile.
    // Deleting a button also takes it out of the layout.
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->installEventFilter(this);
        // The id is the item's index: three items get 0, 1 and 2, which ItemIndex returns
        // unchanged.
        m_group->addButton(button, i);
        layout()->addWidget(button);
    }
}

int TGRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TGRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // No item of that number: nothing stays checked.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for this one step.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

void TGRadioGroup::mousePressEvent(QMouseEvent* e)
{
    QGroupBox::mousePressEvent(e);
    // A press beside an item's text comes on from the item: one hint a press.
    if (!std::exchange(m_itemPressed, false))
        Binding().fireHint(this);
}

bool TGRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    // A press on one of the group's items is a press on the group.
    if (m_group->buttons().contains(qobject_cast<QAbstractButton*>(watched))) {
        if (event->type() == QEvent::MouseButtonPress) {
            // If the item ignores the press, it travels on to mousePressEvent, which finds the
            // flag, clears it and skips its own hint. If the item takes it, the release clears the
            // flag, so the next press on the frame still gives a hint.
            m_itemPressed = true;
            Binding().fireHint(this);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_itemPressed = false;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

TGGroupBox::TGGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
}

} // namespace ledra::controls
