#pragma once

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>

class QFrame;
class QKeyEvent;
class QLineEdit;
class QToolButton;

// The slim edit with a pick button and an underline (TVtqBtnEdit), the
// in-place editor of the voucher entry grid.
namespace ledra::controls {

class TVtqBtnEdit : public QWidget {
public:
    explicit TVtqBtnEdit(QWidget* parent = nullptr);

    // A key that a child passes to its parent (Tab, Enter, the arrows); the
    // handler sets handled to swallow it.
    struct ChildKey {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool handled = false;
    };

    QLineEdit* InnerEdit() const { return m_edit; }
    QToolButton* Button() const { return m_button; }

    QString Text() const;
    void SetText(const QString& text);
    QString BtnCaption() const;
    void SetBtnCaption(const QString& caption);
    QPixmap Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap& glyph);
    bool ButtonEnabled() const;
    void SetButtonEnabled(bool value);
    // Reading gives the inner edit's colour; writing colours the edit and
    // the control.
    QColor BKColor() const;
    void SetBKColor(const QColor& colour);
    QColor BottomLineColor() const { return m_lineColour; }
    void SetBottomLineColor(const QColor& colour);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    void SetMaxLength(int length);

    // The button's click; a double click in the edit fires it too.
    std::function<void(TVtqBtnEdit* sender)> OnButtonClick;
    // The inner edit's own key-down; setting consumed keeps the key from
    // the edit.
    std::function<void(QKeyEvent* event, bool& consumed)> OnEditKeyDown;
    std::function<void(ChildKey& key)> OnCtrlKeyDown;
    // The inner edit lost the focus to another control of its window.
    std::function<void(TVtqBtnEdit* sender)> OnExit;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutParts();

    QLineEdit* m_edit;
    QToolButton* m_button;
    QFrame* m_line;
    QPixmap m_glyph;
    QColor m_lineColour = QColor(0x80, 0x80, 0x80);
};

} // namespace ledra::controls
