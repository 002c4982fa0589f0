#pragma once

#include "controls/edits/FormBound.h"
#include "controls/edits/model/ButtonKinds.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

class QButtonGroup;

// The push and tool buttons that know their standard kind, and the boxes
// that carry a base kind and a custom caption number for the base form.
// Choosing a kind gives a button the kind's caption (custom kinds keep the
// caption they have) and the kind's tag; the tag follows the kind only. The
// buttons fire OnHintEvent after each mouse move over them, the check box,
// radio button and radio group after each mouse press.
namespace ledra::controls {

// What both button classes add to their Qt button.
class ButtonKind {
public:
    TBtnType Btntype() const { return m_kind; }
    qint32 BtnTag() const { return m_tag; }
    // A tag read from a stored layout changes nothing: the kind sets it.
    void SetBtnTag(qint32) {}
    bool ShowCaption = true;
    bool ShowCustomCaption = false;
    int CustomCaptionNo = 0;
    std::function<void(QObject* sender)> OnHintEvent;

protected:
    ButtonKind() = default;
    ~ButtonKind() = default;
    // Stores the kind and its tag; the caption the button is to show.
    QString applyKind(TBtnType kind, const QString& present);

private:
    TBtnType m_kind = gbtNone;
    qint32 m_tag = 0;
};

class TGBitbtn : public QPushButton, public ButtonKind {
    Q_OBJECT
public:
    explicit TGBitbtn(QWidget* parent = nullptr);
    void SetBtntype(TBtnType kind);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

class TGSpeedBtn : public QToolButton, public ButtonKind {
    Q_OBJECT
public:
    explicit TGSpeedBtn(QWidget* parent = nullptr);
    void SetBtntype(TBtnType kind);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

class TGCheckBox : public QCheckBox, public FormBound {
    Q_OBJECT
public:
    explicit TGCheckBox(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class TGRadioButton : public QRadioButton, public FormBound {
    Q_OBJECT
public:
    explicit TGRadioButton(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A framed group of radio buttons, one per item; ItemIndex is the checked
// one (-1 none).
class TGRadioGroup : public QGroupBox, public FormBound {
    Q_OBJECT
public:
    explicit TGRadioGroup(QWidget* parent = nullptr);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* m_group;
    bool m_itemPressed = false;
};

class TGGroupBox : public QGroupBox, public FormBound {
    Q_OBJECT
public:
    explicit TGGroupBox(QWidget* parent = nullptr);
    bool ShowCaption = true;
};

} // namespace ledra::controls
