#pragma once

// The formula wizard's dialogs besides the account dialog: the formula
// definition ("定义公式") with its syntax check, the function guide
// ("函数向导") over the guide file "Exlfuc.INI", the exchange rate and the
// cash-flow dialogs and the cash-flow item picker.

#include <QtWidgets/QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace ledra::client {
class TdmClient;
}

namespace ledra::report {

class TlcCustomSheetBook;

class TFormExpDialog : public QDialog {
public:
    TFormExpDialog(TlcCustomSheetBook& book, const QString& reference, const QString& formula, QWidget* parent = nullptr);
    QLineEdit* formulaBox() const { return m_formula; }
    // The check behind "确定" and "语法检查": true for an empty text or one
    // the analyzer parses; otherwise the analyzer's message is shown.
    bool checkSyntax();
    void syntaxButton(); // "语法检查": "语法正确!" when it passed
    void okButton();     // closes with OK only when the check passed
    // "函数向导": what it returns is appended (tests replace it).
    std::function<QString()> functionGuide;

private:
    TlcCustomSheetBook& m_book;
    QLineEdit* m_formula = nullptr;
};

// The function guide over the guide file of the program's folder.
class TFormExpGuide : public QDialog {
public:
    TFormExpGuide(client::TdmClient& dm, const QString& guideFile, QWidget* parent = nullptr);
    QListWidget* categories() const { return m_categories; }
    QListWidget* functions() const { return m_functions; }
    QLineEdit* inputBox() const { return m_input; }
    QPushButton* referenceButton() const { return m_reference; }
    int functionKind() const { return m_kind; }
    void next();
    void back();
    // "参考": the parameter dialog of the chosen accounting function.
    void reference();
    // Runs a kind's parameter dialog (tests replace it).
    std::function<QString(int kind)> parameterDialog;

private:
    void showFunctions();
    QString m_file;
    int m_kind = 0;
    QStackedWidget* m_pages = nullptr;
    QListWidget* m_categories = nullptr;
    QListWidget* m_functions = nullptr;
    QLabel* m_name = nullptr;
    QPlainTextEdit* m_format = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLineEdit* m_input = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_reference = nullptr;
};

// "财务函数" for HL: the currency, the period and the rate kind.
class TFrmExpHL : public QDialog {
public:
    TFrmExpHL(client::TdmClient& dm, QWidget* parent = nullptr);
    QComboBox* currencyBox() const { return m_currency; }
    QComboBox* periodBox() const { return m_period; }
    QComboBox* rateKindBox() const { return m_rateKind; }
    QString call() const;

private:
    QComboBox* m_currency = nullptr;
    QComboBox* m_period = nullptr;
    QComboBox* m_rateKind = nullptr;
};

// "财务函数" for XJLL: the item code, the period and the direction.
class TFormXJLL : public QDialog {
public:
    TFormXJLL(client::TdmClient& dm, QWidget* parent = nullptr);
    QLineEdit* itemBox() const { return m_item; }
    QComboBox* periodBox() const { return m_period; }
    QComboBox* directionBox() const { return m_direction; }
    QString call() const;

private:
    QLineEdit* m_item = nullptr;
    QComboBox* m_period = nullptr;
    QComboBox* m_direction = nullptr;
};

// "现金流量选择": one row per cash-flow item.
class TFormStreamType : public QDialog {
public:
    TFormStreamType(client::TdmClient& dm, QWidget* parent = nullptr);
    QTableWidget* grid() const { return m_grid; }
    QString chosenCode() const;

private:
    QTableWidget* m_grid = nullptr;
};

// Modal runs: the formula on OK (else empty), the guide's text, the calls.
QString EditCellFormula(TlcCustomSheetBook& book, client::TdmClient& dm, const QString& reference, const QString& formula,
                        QWidget* parent = nullptr);
QString RunFunctionGuide(client::TdmClient& dm, QWidget* parent = nullptr);
QString RunExchangeRateDialog(client::TdmClient& dm, int kind, QWidget* parent = nullptr);
QString RunCashFlowDialog(client::TdmClient& dm, int kind, QWidget* parent = nullptr);
QString PickCashFlowItem(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::report
