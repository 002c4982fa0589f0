/*
 * Rebuilds the shown text from its stored parts whenever a setter runs, so text set directly on
 * the label lasts only until the next setter call.
 */
#include "controls/edits/LabelLabel.h"

namespace ledra::controls {

TLabelLabel::TLabelLabel(QWidget* parent)
    : QLabel(parent)
{
    recompute();
}

void TLabelLabel::SetCaptionName(const QString& name)
{
    m_name = name;
    recompute();
}

void TLabelLabel::SetCaptionValue(const QString& value)
{
    // Not compared with the old value: setting an equal one fires OnAfterChange again.
    m_value = value;
    setText(labelLabelCaption(m_name, m_devide, m_value, m_labelVisible));
    if (OnAfterChange)
        OnAfterChange(this);
    update();
}

void TLabelLabel::SetCaptionDevide(const QString& devide)
{
    m_devide = devide;
    recompute();
}

void TLabelLabel::SetLabelVisible(bool visible)
{
    m_labelVisible = visible;
    recompute();
}

void TLabelLabel::recompute()
{
    setText(labelLabelCaption(m_name, m_devide, m_value, m_labelVisible));
    update();
}

} // namespace ledra::controls
