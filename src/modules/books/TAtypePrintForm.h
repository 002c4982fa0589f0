#pragma once

#include "modules/books/AccountBooks.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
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

    QLabel* AtypeNameLabel = nullptr;
    QList<QLabel*> SettingLabels;
    QLineEdit* BeginPage_Edit = nullptr;
    QLineEdit* EndPage_Edit = nullptr;
    QPushButton* PrintButton = nullptr;

private:
    BookPrintJob m_job;
    bool m_prepared = false;
};

// The settings dialog "账表打印配置框" on a copy; true after 确定 (written back).
class TAtypePrintConfigForm : public QDialog {
    Q_OBJECT
public:
    TAtypePrintConfigForm(const BookPrintSettings& s, QWidget* parent = nullptr);
    BookPrintSettings settings() const;

    QCheckBox* PrintNext = nullptr;
    QCheckBox* PrintNextTotal = nullptr;
    QCheckBox* PrintBefore = nullptr;
    QCheckBox* PrintBeforeTotal = nullptr;
    QCheckBox* NewPageEachMonth = nullptr;
    QCheckBox* AllYear = nullptr;
    QSpinBox* EveryPageRow = nullptr;

private:
    BookPrintSettings m_settings;
};
bool AskBookPrintSettings(BookPrintSettings& s, QWidget* parent = nullptr);

// "账表打印" from the menu ('C' cash and bank accounts) or a book ('D'): the
// accounts of the kind, then the print window of the one chosen.
void ShowBookPrintSelect(client::TdmClient& dm, QChar kind, QWidget* parent = nullptr);

inline const QString kPrepareFirst = QStringLiteral("请先准备数据！");

} // namespace ledra::books
