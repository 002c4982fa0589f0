#pragma once

#include "forms/base/TLedraForm.h"
#include "forms/base/TfrmQueryWindow.h"

class QListWidget;
class QPlainTextEdit;

namespace ledra::inventory {

// The order stock status ("订单库存状况"): per goods of a warehouse the book
// stock, what open purchase and sales orders bring in and take out, and a
// quantity of the user's formula over those three.
class TfrmQryOrderStock : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmQryOrderStock(client::TdmClient& dm, QWidget* parent = nullptr);

    bool AskConditions();
    // The formula edited in the dialog, then the list again.
    void btnCalFieldClick();
    const QString& Formula() const { return m_formula; }
    // The formula set as the dialog would return it, then the list again.
    void SetFormula(const QString& formula);

    // The dialog as the command opens it (the test's seam).
    std::function<bool(const QStringList& items, QString& formula)> editExpression;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;

private:
    client::TdmClient& m_dm;
    QString m_formula;
};

// The formula editor ("计算公式"): the quantity names, the operators and the
// syntax check; the formula without blanks on OK.
class TfrmQryEditExpressions : public forms::TLedraForm {
    Q_OBJECT
public:
    TfrmQryEditExpressions(client::TdmClient& dm, const QStringList& items, const QString& formula, QWidget* parent = nullptr);

    // The check of the memo's formula: true, or its refusal shown.
    bool btnCheckClick(bool tellPassed = true);
    bool btnOKClick();
    // Appends an item (after a blank) or an operator within 100 characters.
    void AppendItem(const QString& item);
    void AppendOperator(QChar op);
    // Whether the dialog may close; a refused or empty formula asks and falls
    // back to the starting one.
    bool CloseAllowed();

    QString Result() const { return m_working; }

    QListWidget* lsbItem = nullptr;
    QPlainTextEdit* memExpressions = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    client::TdmClient& m_dm;
    QStringList m_items;
    QString m_start, m_working;
};

// EditExpression(items, formula): true and the new formula on OK.
bool EditExpression(client::TdmClient& dm, const QStringList& items, QString& formula, QWidget* parent = nullptr);
void OpenQryOrderStock(client::TdmClient& dm);

} // namespace ledra::inventory
