#pragma once

#include "controls/look/model/HouseColours.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

// A panel that paints itself with a drop shadow at an angle
// (TVtqShadowPanelClass), and the house's shadowed blue panel on it.
namespace ledra::controls {

class TVtqShadowPanelClass : public QWidget {
public:
    explicit TVtqShadowPanelClass(QWidget* parent = nullptr);

    // Every setter repaints when the value changes.
    int ShadowAngle() const { return m_angle; }
    void SetShadowAngle(int degrees);
    // Limited to half the width and half the height.
    int ShadowDistance() const { return m_distance; }
    void SetShadowDistance(int pixels);
    QColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(const QColor& colour);
    QColor FrameColor() const { return m_frameColor; }
    void SetFrameColor(const QColor& colour);
    // Below 1: no frame.
    int FrameWidth() const { return m_frameWidth; }
    void SetFrameWidth(int pixels);
    // -1 (plain colour) to 34; any other value is ignored.
    int FacePattern() const { return m_facePattern; }
    void SetFacePattern(int pattern);
    int ShadowPattern() const { return m_shadowPattern; }
    void SetShadowPattern(int pattern);
    // The face colour (clWindow at creation).
    QColor Color() const { return m_color; }
    void SetColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_angle = 45;
    int m_distance = 12;
    QColor m_shadowColor = QColor(0x80, 0x80, 0x80);
    QColor m_frameColor = Qt::black;
    int m_frameWidth = 1;
    int m_facePattern = -1;
    int m_shadowPattern = -1;
    QColor m_color;
};

class TCWBluePanel : public TVtqShadowPanelClass {
public:
    explicit TCWBluePanel(QWidget* parent = nullptr);
    look::TLedraVersion Version() const { return m_version; }
    void SetVersion(look::TLedraVersion version);

private:
    look::TLedraVersion m_version = look::TLedraVersion::gvCW;
};

// The colour of a scheme entry (an empty one is the button face).
QColor houseQColor(const look::HouseColour& colour);

} // namespace ledra::controls
