#pragma once

#include "controls/edits/BoundLabel.h"
#include "controls/edits/FormBound.h"
#include "controls/edits/model/BtnEditRules.h"

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <functional>

class QFrame;
class QToolButton;

// The button edit: the field in which a user names a base record or types a
// value of a kind. The pick button, a double click or Enter ask the form
// (OnSelectBasic) to run the picker; leaving the field checks and
// normalises the text by its value kind. Focus that moves to a popup (the
// context menu, the picker's window) or to another window is no leaving:
// what was typed stays as it is until the user really moves on.
namespace ledra::controls {

// The inner edit: typed characters and pasted or dropped text are filtered
// by the value kind; a paste that breaks the kind's rule is refused whole.
class TQmxEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQmxEdit(QWidget* parent = nullptr);
    TDataType DataType() const { return m_dataType; }
    void SetDataType(TDataType type) { m_dataType = type; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDataType m_dataType = TDataType::dtString;
};

class TQmxBtnEdit : public QWidget, public FormBound {
    Q_OBJECT
public:
    explicit TQmxBtnEdit(QWidget* parent = nullptr);

    // "BTNCLICK", "DBLCLICK" or "KEYDOWN"; the handler sets `modifyed` when
    // the field now holds a settled pick, so that Enter moves on.
    using SelectBasicEvent = std::function<void(QObject* sender, const QString& mode, bool& modifyed)>;
    using NotifyEvent = std::function<void(QObject* sender)>;
    using KeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers modifiers)>;

    QString Text() const;
    // A text that is blank also forgets the picked id.
    void SetText(const QString& text);
    QString Typeid() const { return m_typeid; }
    void SetTypeid(const QString& id);
    TDataType DataType() const { return m_dataType; }
    void SetDataType(TDataType type);
    double MinValue = kDefaultMinValue;
    double MaxValue = kDefaultMaxValue;
    int MaxLength() const;
    void SetMaxLength(int length);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool on);
    bool BtnVisible() const { return m_btnVisible; }
    void SetBtnVisible(bool on);
    bool BtnEnabled() const;
    void SetBtnEnabled(bool on);
    QString BtnCaption() const;
    void SetBtnCaption(const QString& caption);
    QPixmap Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap& glyph);
    bool Flat() const { return m_flat; }
    void SetFlat(bool on);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& colour);
    QColor FocusColor() const { return m_focusColor; }
    void SetFocusColor(const QColor& colour) { m_focusColor = colour; }
    QString LastText;
    bool RunSelectBasic = true;
    TBaseSelectOptions SelectOptions = TBaseSelectOption::bopInsert;
    bool SelectNextC = true;
    qint32 DepAttr = 0;

    SelectBasicEvent OnSelectBasic;
    NotifyEvent OnBtnClick;
    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    NotifyEvent OnChange;
    NotifyEvent OnSelectNextC;
    KeyEvent OnKeyDown;
    // Assigned by the base form; the control never fires it.
    NotifyEvent OnAfterChange;
    // Shows the refusal of a date (text, caption); replaceable for tests.
    std::function<void(const QString& text, const QString& caption)> ShowMessage;

    TQmxEdit* Edit() const { return m_edit; }
    QToolButton* Button() const { return m_button; }
    // As large as its edit (and button) want in the font in use: a layout
    // gave the composite no height of its own and cut the edits short.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutChildren();
    void updateVisibility();
    void buttonClicked();
    bool keyDown(QKeyEvent* key);
    void entered();
    void left();

    TQmxEdit* m_edit;
    QToolButton* m_button;
    QFrame* m_topLine;
    QFrame* m_bottomLine;
    QFrame* m_underline;
    int m_buttonWidth;
    QString m_typeid;
    // The id the form wrote last: a picked name that comes back on leaving
    // brings it back too.
    QString m_keptTypeid;
    TDataType m_dataType = TDataType::dtString;
    bool m_enabled = true;
    bool m_btnVisible = true;
    bool m_flat = false;
    QPixmap m_glyph;
    QColor m_color;
    QColor m_focusColor = Qt::white;
    bool m_modifyed = false;
    // Between entering and leaving, whatever popup or window borrows the focus.
    bool m_inside = false;
    bool m_clicked = false;
};

// The button edit with its caption label (left, 3 pixels away) and the
// values the form keeps per field; its label follows Enabled and stays
// hidden while the field is hidden.
class TCustomLabelBtnEdit : public TQmxBtnEdit, public LabelledEditor {
    Q_OBJECT
public:
    explicit TCustomLabelBtnEdit(QWidget* parent = nullptr);
    void SetEnabled(bool on) override;
    qint32 Rec = 0;
    bool ParamIsID = false;
    bool ImmeEvaluate = false;
};

class TLabelBtnEdit : public TCustomLabelBtnEdit {
    Q_OBJECT
public:
    explicit TLabelBtnEdit(QWidget* parent = nullptr);
};

// The pick button's picture of the labelled button edits.
QPixmap btnEditGlyph();

} // namespace ledra::controls
