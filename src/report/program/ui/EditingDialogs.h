#pragma once

// The report editing dialogs: the count of rows, columns or pages to
// insert, a row height or column width, a text, the report keys (define,
// remove, enter values) and the formula list.

#include "report/program/ui/PasswordDialogs.h"

#include <QtCore/QStringList>

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace ledra::report {

class TlcCustomSheetBook;

// kind: 0 rows, 1 columns, 2 pages.
class TfmlcInsertCell : public TfmlcDialogParent {
public:
    explicit TfmlcInsertCell(int kind, QWidget* parent = nullptr);
    QSpinBox* countBox() const { return m_count; }

protected:
    void okClicked() override;

private:
    QSpinBox* m_count = nullptr;
};

// kind: 0 row height, 1 column width.
class TfmlcSetRowCol : public TfmlcDialogParent {
public:
    TfmlcSetRowCol(int kind, int value, const QString& reference, QWidget* parent = nullptr);
    QSpinBox* sizeBox() const { return m_size; }

private:
    QSpinBox* m_size = nullptr;
};

class TfmlcSetValueEdit1 : public TfmlcDialogParent {
public:
    TfmlcSetValueEdit1(const QString& title, const QString& value, QWidget* parent = nullptr);
    QLineEdit* textBox() const { return m_text; }

protected:
    void okClicked() override;

private:
    QString m_title;
    QLineEdit* m_text = nullptr;
};

// "设置报表关键字": mode 0 define, 1 remove, 2 values.
class TfmSetRptKey : public QDialog {
public:
    TfmSetRptKey(TlcCustomSheetBook& book, int mode, QWidget* parent = nullptr);
    // Key types 1..6: the option of define mode, the tick box of remove
    // mode, the edit box of value mode.
    QRadioButton* option(int keyType) const { return m_options[keyType]; }
    QCheckBox* tick(int keyType) const { return m_ticks[keyType]; }
    QLineEdit* valueBox(int keyType) const { return m_values[keyType]; }
    // "确  定": applies the mode to the book; false (after the message)
    // when a value fails its check.
    bool apply(int col, int row);

private:
    bool valuesPass() const;
    TlcCustomSheetBook& m_book;
    int m_mode;
    QRadioButton* m_options[7] = {};
    QCheckBox* m_ticks[7] = {};
    QLineEdit* m_values[7] = {};
};

// The error of a key value that fails its check (empty: it passes).
QString keyValueError(int keyType, const QString& value);
// The formula lines of a page: "B4=QM('1001','m','')".
QStringList formulaLines(const TlcCustomSheetBook& book, int page);

class TfmFormulaList : public QDialog {
public:
    TfmFormulaList(const TlcCustomSheetBook& book, QWidget* parent = nullptr);
    QPlainTextEdit* text() const { return m_text; }
    // "保  存": the lines to the file (".txt" added); false without lines.
    bool save(const QString& fileName) const;

private:
    QStringList m_lines;
    QPlainTextEdit* m_text = nullptr;
};

// "插入" / "删除" of cells: the modify mode (0 along the row, 1 along the
// column, 2 entire columns, 3 entire rows).
class TfmModifyForm : public QDialog {
public:
    TfmModifyForm(bool insert, QWidget* parent = nullptr);
    QRadioButton* option(int index) const { return m_options[index]; }
    int mode() const;

private:
    QRadioButton* m_options[4] = {};
};

bool AskModifyMode(bool insert, int& mode, QWidget* parent = nullptr);
bool AskInsertCount(int kind, int& count, QWidget* parent = nullptr);
bool AskRowColSize(int kind, int& value, const QString& reference, QWidget* parent = nullptr);
bool AskText(const QString& title, QString& value, QWidget* parent = nullptr);

} // namespace ledra::report
