#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

// Where a labelled editor puts its caption label, what the label's caption
// becomes when the editor is renamed, and the caption of the name/value
// label TLabelLabel.
namespace ledra::controls {

enum class TLabelPosition : unsigned char { lpAbove, lpBelow, lpLeft, lpRight };
inline constexpr int kDefaultLabelSpacing = 3;

// The top-left corner of a label of size `label` beside an editor at
// `editor`, `spacing` pixels away. Left and right labels are centred on the
// editor's height; an odd difference leaves the extra pixel below.
QPoint boundLabelTopLeft(TLabelPosition position, const QRect& editor, const QSize& label, int spacing);

// The label's caption after its editor was renamed from `oldName`: the new
// name when the caption was empty or the old name (letters compared without
// case), else the caption unchanged.
QString captionAfterRename(const QString& caption, const QString& oldName, const QString& newName);

inline constexpr char16_t kDefaultCaptionDevide[] = u" : ";
// name + separator + value, or the value alone when the name is hidden.
QString labelLabelCaption(const QString& name, const QString& devide, const QString& value, bool labelVisible);

} // namespace ledra::controls
