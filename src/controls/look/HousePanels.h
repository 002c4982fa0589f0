#pragma once

#include "controls/look/model/HouseColours.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

// The house-coloured panels: the background panel behind a form
// (TCWBackPanel) and the bottom button bar (TCWMaroonPanel).
namespace ledra::controls {

class TCWBackPanel : public QWidget {
public:
    explicit TCWBackPanel(QWidget* parent = nullptr);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& colour);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    look::TLedraVersion Version() const { return m_version; }
    void SetVersion(look::TLedraVersion version);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QString m_caption;
    look::TLedraVersion m_version = look::TLedraVersion::gvCW;
};

// Keeps itself at the bottom of its parent, across its width.
class TCWMaroonPanel : public QWidget {
public:
    explicit TCWMaroonPanel(QWidget* parent = nullptr);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& colour);
    // Set: the panel paints nothing at all.
    bool NoPaint() const { return m_noPaint; }
    void SetNoPaint(bool value);
    look::TLedraVersion Version() const { return m_version; }
    void SetVersion(look::TLedraVersion version);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void alignToBottom();

    QColor m_color;
    bool m_noPaint = false;
    look::TLedraVersion m_version = look::TLedraVersion::gvCW;
};

} // namespace ledra::controls
