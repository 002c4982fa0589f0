#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace ledra::controls {

enum class ShapeType { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

// A plain drawn shape filling its widget: a face in the brush colour
// outlined by a one-pixel pen. The squares and the circle keep equal sides,
// centred in the widget.
class PanelShape : public QWidget {
    Q_OBJECT
public:
    explicit PanelShape(QWidget* parent = nullptr);

    ShapeType shape() const { return m_shape; }
    void setShape(ShapeType shape);
    QColor brushColor() const { return m_brush; }
    void setBrushColor(const QColor& color);
    QColor penColor() const { return m_pen; }
    void setPenColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShapeType m_shape = ShapeType::Rectangle;
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
};

} // namespace ledra::controls
