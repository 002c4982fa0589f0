#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtGui/QPixmap>

namespace ledra::controls {

// A list of equal-sized images that forms address by index.
class ImageList {
public:
    ImageList() = default;
    // The images of the strip picture at `resource`, cut into squares of
    // `size` from the left; no resource gives an empty list.
    ImageList(QString name, QSize size, const QString& resource);

    const QString& name() const { return m_name; }
    QSize imageSize() const { return m_size; }
    int count() const { return int(m_images.size()); }
    // A null pixmap for an index outside the list.
    QPixmap image(int index) const;

private:
    QString m_name;
    QSize m_size;
    QList<QPixmap> m_images;
};

// The image lists shared by all windows, created once at the client's
// start-up and living as long as the program.
class TdmImageList : public QObject {
    Q_OBJECT
public:
    explicit TdmImageList(QObject* parent = nullptr);

    const ImageList& imgList() const { return m_lists[0]; }
    const ImageList& imgList211111() const { return m_lists[1]; }
    // The radio-choice dialog's pictures.
    const ImageList& ilCondBox() const { return m_lists[2]; }
    const ImageList& imgList21111111() const { return m_lists[3]; }
    const ImageList& imgList2() const { return m_lists[4]; }
    const ImageList& ImageList1() const { return m_lists[5]; }
    // The list of that name, nullptr when there is none.
    const ImageList* list(QStringView name) const;
    const QList<ImageList>& lists() const { return m_lists; }

private:
    QList<ImageList> m_lists;
};

} // namespace ledra::controls
