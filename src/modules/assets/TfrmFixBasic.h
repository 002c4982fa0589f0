#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/FixBaseList.h"

#include <QtWidgets/QDialog>

class QButtonGroup;
class QKeyEvent;
class QEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace ledra::assets {

// The edit dialog of one base record: the name, for a mode its direction
// and (for an addition) the account from the account picker.
class TfrmFixBasicEdit : public QDialog {
    Q_OBJECT
public:
    TfrmFixBasicEdit(client::TdmClient& dm, const FixBaseList& list, const FixBaseList::Record& record, QWidget* parent = nullptr);
    FixBaseList::Record record() const;
    // The account picker, searching for `search` (the field's text from the button).
    void pickAccount(const QString& search);
    void accept() override;

    QLineEdit* edtName = nullptr;
    QRadioButton* rbAdd = nullptr;
    QRadioButton* rbDecrease = nullptr;
    QLineEdit* edtAccount = nullptr;
    QPushButton* btnAccount = nullptr;
    QPushButton* btnOk = nullptr;

private:
    client::TdmClient& m_dm;
    const FixBaseList& m_list;
    FixBaseList::Record m_record;
};

// What the picker hands back: the name (and for an asset its code) and the
// record's id as text, empty when nothing was chosen.
struct TFixBaseChoice {
    QString code, name, id;
};

// The window of a base kind. In list mode ("ShowFixBasic"): "添加", "修改",
// "删除", "打印" and "退出"; in picker mode ("SelectFixBase"): "选中" (Enter or a
// double click) takes the current record, adding and changing stay at hand
// (not for the assets, 'N'), printing is not offered.
class TfrmFixBasic : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFixBasic(client::TdmClient& dm, QChar kind, QWidget* parent = nullptr);
    TfrmFixBasic(client::TdmClient& dm, QChar kind, bool picker, int filter, QWidget* parent = nullptr);
    FixBaseList& list() { return m_list; }
    void fill();
    void addClick();
    void modifyClick();
    void deleteClick();
    // "打印(&P)": the shown list under its kind's template, printed at once.
    void printClick(QChar mode = u'P');
    // "选中(&S)": the current record taken, the window closed.
    void selectClick();
    const TFixBaseChoice& choice() const { return m_choice; }

    QTableWidget* grid = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The list's column widths in the local store ('R' read, 'W' written):
    // record 501 the categories, 502 the addition and decrease modes, 503
    // the usage states; the picker and the asset list keep none.
    void storeWidths(QStringView mode);
    // The edit dialog until the record is stored or the user cancels.
    bool edit(FixBaseList::Record record, int row);
    bool onRecord() const;
    void enableRowButtons();
    client::TdmClient& m_dm;
    FixBaseList m_list;
    bool m_picker;
    TFixBaseChoice m_choice;
};

// "ShowFixBasic"(kind): the list window, modally.
void ShowFixBasic(client::TdmClient& dm, QChar kind);
// "SelectFixBase"(kind, filter): the picker, modally ('A': filter 0 the
// addition modes, 1 the decrease modes, another value all).
TFixBaseChoice SelectFixBase(client::TdmClient& dm, QChar kind, int filter, QWidget* parent = nullptr);

// A card's field of a base record picked through SelectFixBase: the name
// (an asset's code) shown read-only with its button; the button, a double click and Enter
// open the picker. `chosen` follows a choice.
class FixBaseField : public QWidget {
    Q_OBJECT
public:
    FixBaseField(client::TdmClient& dm, QChar kind, int filter, QWidget* parent = nullptr);
    qint64 id() const { return m_id; }
    QString name() const;
    void set(qint64 id, const QString& name);
    void setPickable(bool pickable);
    // The picker; true when a record was chosen.
    bool pick();

    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;

signals:
    void chosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    client::TdmClient& m_dm;
    QChar m_kind;
    int m_filter;
    qint64 m_id = 0;
    bool m_pickable = true;
};

} // namespace ledra::assets
