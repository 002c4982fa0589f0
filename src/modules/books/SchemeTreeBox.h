#pragma once

#include "modules/books/BookSchemes.h"

#include <QtWidgets/QGroupBox>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialog;
class QDate;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The common pieces of the books' condition dialogs. The group "我的账簿" of the books' condition dialogs: the operator's
// schemes of a kind under the root, 增加 / 保存 / 删除, a chosen scheme's
// slots handed to the dialog, and the last used mark on 确定.
namespace ledra::books {

class SchemeTreeBox : public QGroupBox {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QStringList()> conditions;              // the dialog's conditions as slots
        std::function<void(const QStringList&)> apply;        // a chosen scheme into the dialog
        std::function<bool()> mayStore = [] { return true; }; // the dialog's own check of 增加 / 保存
    };
    SchemeTreeBox(client::TdmClient& dm, const QString& kind, Hooks hooks, QWidget* parent = nullptr);

    // The tree again, on the last used scheme (applied) or the root.
    void load();
    bool addScheme(const QString& name);
    bool saveCurrent();
    bool removeCurrent();
    // 确定: the scheme selected becomes the last used; true with the root.
    bool confirmChoice();

    QTreeWidget* Tree_MyAccount = nullptr;
    QPushButton* Butt_Add = nullptr;
    QPushButton* Butt_Save = nullptr;
    QPushButton* Butt_Delete = nullptr;

private:
    QString currentScheme() const;
    void selectNode(QTreeWidgetItem* item);
    BookSchemes m_schemes;
    Hooks m_hooks;
};

// The period box of the books' dialogs: "01".."12", "本月" (index + 1 = 13).
QComboBox* bookPeriodBox(QWidget* parent);
// The level box of the books' dialogs: "1".."9".
QComboBox* bookLevelBox(QWidget* parent);

// The range rows of the books' dialogs: 按期间查询 / 按日期查询 with the
// period boxes and the date edits, one pair shown at a time. Switching
// starts the pair shown on 本月 or on the log-in date.
struct BookRangeRows {
    QRadioButton* Rb_Period = nullptr;
    QRadioButton* Rb_Date = nullptr;
    QComboBox* ComBox_SPeriod = nullptr;
    QComboBox* ComBox_EPeriod = nullptr;
    QDateEdit* DateTime_Start = nullptr;
    QDateEdit* DateTime_End = nullptr;
    QFormLayout* form = nullptr; // the rows' layout: a hidden pair hides its captions too

    void showByPeriod(bool byPeriod) const;
    // The range into the rows (the pair of the mode shown) and back.
    void show(bool byPeriod, int startPeriod, int endPeriod, const QDate& startDate, const QDate& endDate) const;
    void read(bool& byPeriod, int& startPeriod, int& endPeriod, QDate& startDate, QDate& endDate) const;
};
BookRangeRows addBookRangeRows(QFormLayout* form, QWidget* box, const QDate& loginDate);
// The row "会计科目：" of a books' dialog: the edit and its "选择" button,
// which runs pick.
QLineEdit* addAccountRow(QFormLayout* form, QWidget* box, std::function<void()> pick);
// The foot of a books' condition dialog: the box "包括未记账凭证" (returned)
// and 确定(&Y) / 取消(&X), bound to the dialog's accept and reject.
QCheckBox* addUnpostedAndButtons(QFormLayout* form, QWidget* box, QDialog* dialog);
// A refusal of a books' dialog: information with OK under "提示".
void informBook(const QString& text);

} // namespace ledra::books
