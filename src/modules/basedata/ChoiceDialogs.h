#pragma once

#include "forms/base/TfrmDialogParent.h"

#include <QtCore/QList>
#include <utility>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ledra::controls {
class TGBitbtn;
class TGGroupBox;
class TGRadioButton;
class TGRadioGroup;
class TLabelBtnEdit;
} // namespace ledra::controls

// The small dialogs that ask one question: a radio choice built at run
// time, the kind of a stock count, a new group number (as a dialog of the
// form framework and as a plain window its caller drives).
namespace ledra::basedata {

// 确定 and 取消 on a dialog's bottom panel (取消 rejects; the caller
// connects 确定).
std::pair<controls::TGBitbtn*, controls::TGBitbtn*> okCancel(forms::TfrmDialogParent& d);

// One radio per caption (text-library numbers or literal texts), the
// default position (1-based) checked at start.
class TfrmMultiRadioBox : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmMultiRadioBox(client::TdmClient& dm, const QString& title, const QList<int>& textNumbers, const QStringList& texts,
                      int defaultPosition, QWidget* parent = nullptr);
    // The chosen radio's position; 0 when none is chosen.
    int chosen() const;
    QList<controls::TGRadioButton*> radios() const { return m_radios; }
    controls::TGBitbtn* btnOK = nullptr;
    controls::TGBitbtn* btnCancel = nullptr;

private:
    QList<controls::TGRadioButton*> m_radios;
    controls::TGRadioButton* m_chosen = nullptr;
};

// The 1-based position after 确定 (0 when no radio was chosen), -1 after
// 取消 or closing.
int SelectOneOf(client::TdmClient& dm, const QString& title, const QList<int>& textNumbers, int defaultPosition, QWidget* parent = nullptr);
int SelectOneOfStrings(client::TdmClient& dm, const QString& title, const QStringList& texts, int defaultPosition,
                       QWidget* parent = nullptr);

class TfrmSelectTotalKind : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmSelectTotalKind(client::TdmClient& dm, const QString& itemText, QWidget* parent = nullptr);
    controls::TGRadioGroup* rgKind = nullptr;
    controls::TGBitbtn* btnOK = nullptr;
    controls::TGBitbtn* btnCancel = nullptr;
};
// 0 = 全部盘点, 1 = only the item; -1 after 取消.
int SelectTotalKind(client::TdmClient& dm, const QString& itemText, QWidget* parent = nullptr);

class TfrmSetGroup : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmSetGroup(client::TdmClient& dm, QWidget* parent = nullptr);
    controls::TLabelBtnEdit* LabelBtnEdit1 = nullptr;
    controls::TGGroupBox* GGroupBox1 = nullptr;
    controls::TGRadioButton* GRadioButton1 = nullptr;
    controls::TGRadioButton* GRadioButton2 = nullptr;
    controls::TGBitbtn* btnOK = nullptr;
    controls::TGBitbtn* btnCancel = nullptr;
    bool confirmed = false;
};
// True after 确定: the group number (leading digits of the edit, 0 for
// none) and whether only this line takes it.
bool InputGroupNo(client::TdmClient& dm, int& groupNumber, bool& thisLineOnly, QWidget* parent = nullptr);

// The same question as a plain window: its caller may fill Edit1, hide
// RadioGroup1 and shrink the window, and reads both after OK.
class TSetGroupIDDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSetGroupIDDlg(QWidget* parent = nullptr);
    QLineEdit* Edit1 = nullptr;
    controls::TGRadioGroup* RadioGroup1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace ledra::basedata
