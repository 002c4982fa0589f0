/*
 * Computes where a bound label sits and what captions read. The label's position is in the same
 * coordinates as the editor rectangle passed in.
 */
#include "controls/edits/model/LabelRules.h"

namespace ledra::controls {

QPoint boundLabelTopLeft(TLabelPosition position, const QRect& editor, const QSize& label, int spacing)
{
    const int left = editor.x();
    const int top = editor.y();
    // Integer division truncates toward zero, also when the label is the taller.
    const int centred = top + (editor.height() - label.height()) / 2;
    switch (position) {
    case TLabelPosition::lpAbove:
        return {left, top - label.height() - spacing};
    case TLabelPosition::lpBelow:
        return {left, top + editor.height() + spacing};
    case TLabelPosition::lpRight:
        return {left + editor.width() + spacing, centred};
    case TLabelPosition::lpLeft:
        break;
    }
    // An editor at (100, 10) of 80 by 22 with a 40 by 16 label and spacing 3 puts the label at
    // (57, 13).
    return {left - label.width() - spacing, centred};
}

QString captionAfterRename(const QString& caption, const QString& oldName, const QString& newName)
{
    // A caption equal to the old name, ignoring case, counts as not set by hand and follows the
    // rename; other wording stays.
    if (caption.isEmpty() || caption.compare(oldName, Qt::CaseInsensitive) == 0)
        return newName;
    return caption;
}

QString labelLabelCaption(const QString& name, const QString& devide, const QString& value, bool labelVisible)
{
    return labelVisible ? name + devide + value : value;
}

} // namespace ledra::controls
