/*
 * Finds a button kind's caption and tag. An installed source replaces the built-in captions, while
 * tags come from the table either way.
 */
#include "controls/edits/model/ButtonKinds.h"

#include "common/format/ButtonCaptions.h"

namespace ledra::controls {

namespace {

ButtonCaptionSource& captionSource()
{
    static ButtonCaptionSource source;
    return source;
}

} // namespace

void setButtonCaptionSource(ButtonCaptionSource source)
{
    captionSource() = std::move(source);
}

QString buttonCaptionOf(TBtnType kind)
{
    const ButtonCaptionSource& source = captionSource();
    return source ? source(int(kind)) : ButtonCaption(int(kind));
}

QString captionForBtnType(TBtnType kind, const QString& present)
{
    QString caption = buttonCaptionOf(kind);
    // A caption containing "自定义" (custom) marks a kind without fixed wording, so the button keeps
    // its present caption.
    if (caption.contains(u"自定义"))
        return present;
    return caption;
}

qint32 btnTagOf(TBtnType kind)
{
    return ButtonTableInt(int(kind));
}

} // namespace ledra::controls
