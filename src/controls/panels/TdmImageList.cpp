/*
 * Cuts strip pictures from the program's Qt resources into equal tiles and keeps them as named
 * lists. TdmImageList builds its lists once in the constructor, each from a name, a tile size and
 * a resource path. Callers then reach a list by its fixed position or by name, and a picture by
 * its index in that list.
 */
#include "controls/panels/TdmImageList.h"

#include <QtGui/QImage>

namespace ledra::controls {
namespace {

QString stripResource(const char* name)
{
    return QStringLiteral(":/controls/panels/pictures/%1.png").arg(QLatin1String(name));
}

} // namespace

ImageList::ImageList(QString name, QSize size, const QString& resource)
    : m_name(std::move(name))
    , m_size(size)
{
    // An empty size must stop here as well: with a width of 0 the loop below would never advance.
    if (resource.isEmpty() || size.isEmpty())
        return;
    const QImage strip(resource);
    // Only whole tiles are taken. A strip 70 wide cut at 16 gives tiles at 0, 16, 32 and 48, and
    // the last 6 pixels are dropped. A picture that fails to load has width 0 and leaves the list
    // empty.
    for (int x = 0; x + size.width() <= strip.width() && size.height() <= strip.height(); x += size.width())
        m_images.append(QPixmap::fromImage(strip.copy(x, 0, size.width(), size.height())));
}

QPixmap ImageList::image(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images[index] : QPixmap();
}

TdmImageList::TdmImageList(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dmImageList"));
    const QSize small(16, 16), large(32, 32);
    // The order is fixed: the accessors in the header return these entries by position, 0 to 5, so
    // a new list belongs at the end.
    m_lists = {
        ImageList(QStringLiteral("imgList"), small, QString()),
        ImageList(QStringLiteral("imgList211111"), small, stripResource("imgList211111")),
        ImageList(QStringLiteral("ilCondBox"), large, stripResource("ilCondBox")),
        ImageList(QStringLiteral("imgList21111111"), small, stripResource("imgList21111111")),
        ImageList(QStringLiteral("imgList2"), small, stripResource("imgList2")),
        ImageList(QStringLiteral("ImageList1"), large, stripResource("ImageList1")),
    };
}

const ImageList* TdmImageList::list(QStringView name) const
{
    // The match is exact, including case. The pointer refers to an element of m_lists, which is
    // not changed after construction, so it stays valid as long as this object lives.
    for (const ImageList& l : m_lists)
        if (l.name() == name)
            return &l;
    return nullptr;
}

} // namespace ledra::controls
