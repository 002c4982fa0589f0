#pragma once

#include "controls/look/model/HouseColours.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <functional>

class QFrame;

// The flat pick edits: an edit with a small pick button at its right and a
// line under the text, for fields whose value is chosen from a list.
namespace ledra::controls {

// A tool button that marks itself with a dotted rectangle, one pixel lower
// and further right while pressed.
class TPickButton : public QToolButton {
public:
    explicit TPickButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The holder of one pick button; at least 15 pixels wide.
class TCPickButton : public QWidget {
public:
    explicit TCPickButton(QWidget* parent = nullptr);

    TPickButton* Btn() const { return m_button; }
    // The control that takes the focus when the button is pressed; cleared
    // when that control goes away.
    QWidget* FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget* control) { m_focusControl = control; }
    // An empty picture brings back the pick arrow.
    void SetDownGlyph(const QPixmap& glyph);
    QPixmap DownGlyph() const;
    std::function<void(TCPickButton* sender)> OnDownClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPickButton* m_button;
    QPointer<QWidget> m_focusControl;
};

class TVtqPickEditClass : public QLineEdit {
public:
    explicit TVtqPickEditClass(QWidget* parent = nullptr);

    TCPickButton* PickButton() const { return m_pick; }
    // Cut and paste are carried out only while this is on and the edit is
    // not read-only; typing is not affected.
    bool EditorEnabled() const { return m_editorEnabled; }
    void SetEditorEnabled(bool value) { m_editorEnabled = value; }
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool value) { m_autoSelect = value; }
    bool ButtonEnabled() const;
    void SetButtonEnabled(bool value);
    bool ButtonVisible() const { return m_buttonVisible; }
    void SetButtonVisible(bool value);
    QPixmap Glyph() const;
    void SetGlyph(const QPixmap& glyph);
    QColor BottomLineColor() const { return m_lineColour; }
    void SetBottomLineColor(const QColor& colour);
    QColor Color() const;
    void SetColor(const QColor& colour);
    // The pick button's own click (Sender = the pick button); writing it
    // replaces the holder's wiring.
    void SetOnButtonClick(std::function<void(TCPickButton* sender)> handler);

    int minimumEditHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Places the pick button and the bottom line for the size and border.
    void layoutButton();

private:
    bool cutPasteAllowed() const { return m_editorEnabled && !isReadOnly(); }

    TCPickButton* m_pick;
    QFrame* m_line;
    QColor m_lineColour = Qt::black;
    bool m_editorEnabled = true;
    bool m_autoSelect = true;
    bool m_buttonVisible = true;
};

// The pick edit with a single border on the window colour.
class TVtqPickEdit : public TVtqPickEditClass {
public:
    explicit TVtqPickEdit(QWidget* parent = nullptr);
};

// The house pick edit: borderless, pale blue at creation, maroon line; its
// Version switches the scheme.
class TCWPickEdit : public TVtqPickEditClass {
public:
    explicit TCWPickEdit(QWidget* parent = nullptr);
    look::TLedraVersion Version() const { return m_version; }
    void SetVersion(look::TLedraVersion version);

private:
    look::TLedraVersion m_version = look::TLedraVersion::gvCW;
};

} // namespace ledra::controls
