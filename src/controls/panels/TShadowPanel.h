#pragma once

#include "controls/panels/PanelShape.h"

#include <QtWidgets/QWidget>

namespace ledra::controls {

// A panel drawn as a coloured face with a drop shadow, a decorative frame
// on many forms. Two shape children: the shadow behind, the face in front;
// the face is smaller than the panel by `ShadowOffset`, the shadow the same
// size moved right and down by it.
class TShadowPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kDefaultFaceColor{100, 198, 244};

    explicit TShadowPanel(QWidget* parent = nullptr);

    QColor faceColor() const { return m_face->brushColor(); }
    void setFaceColor(const QColor& color);
    // The face's outline and the shadow's fill and outline.
    QColor shadowColor() const { return m_shadow->brushColor(); }
    void setShadowColor(const QColor& color);
    ShapeType shape() const { return m_face->shape(); }
    void setShape(ShapeType shape);
    int shadowOffset() const { return m_offset; }
    void setShadowOffset(int offset);
    bool shapeVisible() const { return m_face->isVisibleTo(this); }
    void setShapeVisible(bool visible);

    PanelShape* faceShape() const { return m_face; }
    PanelShape* shadowShape() const { return m_shadow; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeShapes();

    PanelShape* m_shadow;
    PanelShape* m_face;
    int m_offset = 2;
};

} // namespace ledra::controls
