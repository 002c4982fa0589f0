/*
 * Loads the pictures from Qt resources anew at each call and reads the button face from the
 * application's current palette.
 */
#include "controls/look/LookPictures.h"

#include "controls/look/model/ShadowGeometry.h"

#include <QtGui/QBitmap>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPalette>

namespace ledra::controls {

QBitmap lookPattern(int index)
{
    if (index < 0 || index > look::kLastPattern)
        return QBitmap();
    // The number is padded to two digits, so index 7 loads pattern07.xpm; the range check above
    // keeps to existing numbers.
    const QImage picture(QStringLiteral(":/controls/look/pictures/pattern%1.xpm").arg(index, 2, 10, QLatin1Char('0')));
    return QBitmap::fromImage(picture.convertToFormat(QImage::Format_Mono));
}

QPixmap pickArrowGlyph()
{
    return QPixmap(QStringLiteral(":/controls/look/pictures/pickarrow.xpm"));
}

QColor buttonFaceColour()
{
    return QGuiApplication::palette().color(QPalette::Button);
}

} // namespace ledra::controls
