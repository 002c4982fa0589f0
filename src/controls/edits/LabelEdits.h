#pragma once

#include "controls/edits/BoundLabel.h"
#include "controls/edits/FormBound.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

// The editors that carry their caption: the plain edit, the memo, the combo
// box and the date picker. Each owns a bound label (left of it, 3 pixels
// away, visible at creation) and the form-binding values; the memo and the
// combo box fire OnHintEvent after each mouse press.
namespace ledra::controls {

class TCustomLabelEdit : public QLineEdit, public LabelledEditor, public FormBound {
    Q_OBJECT
public:
    explicit TCustomLabelEdit(QWidget* parent = nullptr);
};

class TCustomLabelMemo : public QPlainTextEdit, public LabelledEditor, public FormBound {
    Q_OBJECT
public:
    explicit TCustomLabelMemo(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class TLabelMemo : public TCustomLabelMemo {
    Q_OBJECT
public:
    explicit TLabelMemo(QWidget* parent = nullptr);
    // Id of the record whose name the memo shows (up to 255 characters).
    QString Typeid() const { return m_typeid; }
    void SetTypeid(const QString& id) { m_typeid = id.left(255); }

private:
    QString m_typeid;
};

class TCustomLabelComBox : public QComboBox, public LabelledEditor, public FormBound {
    Q_OBJECT
public:
    explicit TCustomLabelComBox(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    // A press in the text of an editable box is a press on the box.
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

class TLabelComboBox : public TCustomLabelComBox {
    Q_OBJECT
public:
    explicit TLabelComboBox(QWidget* parent = nullptr);
};

// The date (or, with a time format, time) picker, showing "yyyy-MM-dd" at
// creation; its label also stays hidden while the picker is hidden.
class TLabelDate : public QDateTimeEdit, public LabelledEditor, public FormBound {
    Q_OBJECT
public:
    explicit TLabelDate(QWidget* parent = nullptr);
};

} // namespace ledra::controls
