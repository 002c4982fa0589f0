#pragma once

#include "controls/edits/BoundLabel.h"
#include "controls/edits/FormBound.h"
#include "controls/edits/model/EmptyDateRules.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <functional>

class QCalendarWidget;
class QFrame;
class QToolButton;

// A date field that may stay empty: a masked edit for "yyyy-mm-dd" (the
// locale's separator shown), a drop-down calendar and a clear button "清".
// Entering selects the day, F11 walks day, year, month; a text that is no
// real date is emptied when the field is left. Focus that moves to the
// calendar, a context menu or another window is no leaving.
namespace ledra::controls {

// The masked edit; a paste or drop with anything but digits, blanks and
// separators is refused whole (the mask alone would keep part of it).
class TEmptyDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEmptyDateEdit(QWidget* parent);
    // Whether the field takes a paste of this text.
    bool PasteAccepted(const QString& pasted) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void insertPasted(const QString& pasted);
};

class TEmptyDate : public QWidget, public FormBound {
    Q_OBJECT
public:
    explicit TEmptyDate(QWidget* parent = nullptr);

    // The edit's text, empty while it holds no digit.
    QString DateStr() const;
    void SetDateStr(const QString& text);
    // The text as shown, blanks as spaces ("2004-02-  ").
    QString Text() const;
    bool TabStop() const;
    void SetTabStop(bool on);

    TEmptyDateEdit* Edit() const { return m_edit; }
    QToolButton* PickerButton() const { return m_picker; }
    QToolButton* ClearButton() const { return m_clear; }
    QCalendarWidget* Calendar() const { return m_calendar; }

    // Every key of the edit but F11; a handler that sets the key to 0 keeps
    // it from the edit.
    std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(QObject* sender)> OnChange;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutChildren();
    void openCalendar();
    void select(TextSpan span);

    TEmptyDateEdit* m_edit;
    QToolButton* m_picker;
    QToolButton* m_clear;
    QFrame* m_topLine;
    QFrame* m_bottomLine;
    QFrame* m_rightLine;
    QCalendarWidget* m_calendar = nullptr;
    DatePartCycle m_parts;
    // Between entering and leaving, whatever popup or window borrows the focus.
    bool m_inside = false;
};

class TLabelEmptyDate : public TEmptyDate, public LabelledEditor {
    Q_OBJECT
public:
    explicit TLabelEmptyDate(QWidget* parent = nullptr);
};

} // namespace ledra::controls
