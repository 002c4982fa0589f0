#pragma once

#include "controls/look/model/REditRules.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <functional>

// The edit of the fixed-asset forms (TREdit): a character filter by data
// kind, focus moves on Enter and the arrows, a focus colour, the number
// formatting on exit and an optional side button beside it.
namespace ledra::controls {

// The side button: a raised edge around the usual tool button.
class TRSpeedButton : public QToolButton {
public:
    explicit TRSpeedButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TREdit : public QLineEdit {
public:
    explicit TREdit(QWidget* parent = nullptr);
    ~TREdit() override;

    look::TDataType R_DataType() const { return m_dataType; }
    void SetR_DataType(look::TDataType kind) { m_dataType = kind; }
    // Enter and Down move the focus to the next control, Up to the previous.
    bool R_KeyDown() const { return m_keyDown; }
    void SetR_KeyDown(bool value) { m_keyDown = value; }
    // Every typed character but Enter is dropped.
    bool R_CanAllKey() const { return m_canAllKey; }
    void SetR_CanAllKey(bool value) { m_canAllKey = value; }
    QColor R_FocusColor() const { return m_focusColour; }
    void SetR_FocusColor(const QColor& colour) { m_focusColour = colour; }

    // The side button exists while a caption or a glyph is set.
    QString ButtonCaption() const { return m_buttonCaption; }
    void SetButtonCaption(const QString& caption);
    QPixmap ButtonGlyph() const { return m_buttonGlyph; }
    void SetButtonGlyph(const QPixmap& glyph);
    TRSpeedButton* SideButton() const { return m_button; }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    std::function<void(TREdit* sender)> OnButtonClick;

    // Replaceable so that tests see the refusals.
    std::function<void()> Beep;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateButton();
    void placeButton();
    bool pasteAllowed() const;
    void setBaseColour(const QColor& colour);

    look::TDataType m_dataType = look::TDataType::r_String;
    bool m_keyDown = false;
    bool m_canAllKey = false;
    QColor m_focusColour;
    QColor m_colourBeforeEntry;
    QString m_buttonCaption;
    QPixmap m_buttonGlyph;
    QPointer<TRSpeedButton> m_button;
    bool m_transparent = false;
};

} // namespace ledra::controls
