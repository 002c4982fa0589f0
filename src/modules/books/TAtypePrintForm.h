#pragma once

#include "modules/books/AccountBooks.h"

#include <QtWidgets/QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QSpinBox;

namespace ledra::books {

// The settings' texts as the print window shows them (ShowSettings).
QStringList settingsTexts(const BookPrintSettings& s, int pageCount);

// The book print window "账表打印": an account's settings, 准备数据 (the
// pool and its pages), the page range and 打印; over BookPrintJob.
class TAtypePrintForm : public QDialog {
    Q_OBJECT
public:
    // account: the id, code, name and direction the defaults keep.
    TAtypePrintForm(client::TdmClient& dm, const BookPrintSettings& account, QWidget* parent = nullptr);
    BookPrintJob& job() { return m_job; }
    bool prepareData();
    // 打印 of the range in the two edits (mode 2 writes the PDF file).
    int printPages(int mode, const QString& file = {});
    void showSettings();
    // 选择科目's answer (and the opener's account): its settings, or the
    // defaults keeping its code, name and direction; 准备数据 again.
    void takeAccount(const BookPrintSettings& account);
    // 配置: the settings dialog, written and read back; prepared pages are
    // dropped with the message.
    void configure();
    // The progress marks 0 "进行打印配置" … 4 "重排完毕，进行打印".
    bool markSet(int i) const;

    QLabel* AtypeNameLabel = nullptr;
    QList<QLabel*> SettingLabels;
    QListWidget* CheckListBox1 = nullptr;
    QLineEdit* BeginPage_Edit = nullptr;
    QLineEdit* EndPage_Edit = nullptr;
    QPushButton *Ready_Button = nullptr, *PrintButton = nullptr, *Config_Button = nullptr, *Select_Button = nullptr;

private:
    void setMarks(int first, int last, bool on);
    client::TdmClient& m_dm;
    BookPrintJob m_job;
    bool m_prepared = false;
};

// The settings dialog "账表打印配置框" on a copy; true after 确定 (written back).
class TAtypePrintConfigForm : public QDialog {
    Q_OBJECT
public:
    TAtypePrintConfigForm(const BookPrintSettings& s, QWidget* parent = nullptr);
    BookPrintSettings settings() const;
    // 确定's checks in their order; the dialog stays open on a refusal
    // (its message shown), closes with OK when they pass.
    bool acceptSettings();

    QCheckBox* PrintNext = nullptr;
    QCheckBox* PrintNextTotal = nullptr;
    QCheckBox* PrintBefore = nullptr;
    QCheckBox* PrintBeforeTotal = nullptr;
    QCheckBox* NewPageEachMonth = nullptr;
    QCheckBox* AllYear = nullptr;
    QLineEdit* HowManyRow_Edit = nullptr; // rows per page, 1 to 80

private:
    BookPrintSettings m_settings;
};
bool AskBookPrintSettings(BookPrintSettings& s, QWidget* parent = nullptr);

// "账表打印选择框": the kind ('C' 日记账, 'D' 明细分类账, 'O' 其它项目), the
// accounts of the kind (the print window of the one chosen, then the list
// again) or the two other items (the cover, the title page) of the account
// picked or printed last.
class TAtypePrintSelectForm : public QDialog {
    Q_OBJECT
public:
    TAtypePrintSelectForm(client::TdmClient& dm, QChar kind, QWidget* parent = nullptr);
    QChar kind() const { return m_kind; }
    // The accounts of the kind ("PZ_ationprint111"); false after the result code's message.
    bool listAccounts();
    void fillList();
    // 选择科目's answer for the other items.
    void takeOtherAccount(const BookPrintSettings& account);
    // 确定 on the current row; false when nothing was done.
    bool confirm();
    // The list, then the dialog modally; false (no dialog) when the list was refused.
    bool execute();
    // The list's proportions: rows 17/150 of its height, the three columns
    // 12/85, 28/85 and 36/85 of its width (any other 24/85), whole pixels.
    void layOutList();
    // Where a listed account is printed (the print window unless replaced).
    std::function<void(const BookPrintSettings& account)> openPrintWindow;

    QRadioButton *Cash_Button = nullptr, *Detail_Button = nullptr, *Other_Button = nullptr;
    QTableWidget* Main_Grid = nullptr;
    QLabel* Atype_Label = nullptr;
    QPushButton* Select_Button = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    client::TdmClient& m_dm;
    QChar m_kind;
    DataPacket m_rows;
    BookPrintSettings m_account;
    bool m_haveAccount = false;
};

// The cover ("帐表打印表头": 科目名称, 科目编号, 账表名称 = name + "明细账")
// and the title page ("帐表打印扉页", with the head and body as they stand).
bool printBookCover(const BookPrintSettings& account);
bool printBookTitlePage();
// The print window of one account, modally.
void ShowBookPrint(client::TdmClient& dm, QChar kind, const BookPrintSettings& account, QWidget* parent = nullptr);

// "账表打印" from the menu and the journals ('C') or the detail ledger ('D').
void ShowBookPrintSelect(client::TdmClient& dm, QChar kind, QWidget* parent = nullptr);

inline const QString kPrepareFirst = QStringLiteral("您还没有准备数据，请您先准备数据！");

} // namespace ledra::books
