#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/TfrmQueryWindow.h"
#include "modules/statistics/PriceFormulas.h"

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ledra::controls {
class TGBitbtn;
}

namespace ledra::statistics {

// The goods' selling prices: listed with the latest purchase price and the
// stock's cost, one goods' prices changed by hand, every listed goods'
// prices recomputed by the price formulas.
class TfrmGetWJGL : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmGetWJGL(client::TdmClient& dm, QWidget* parent = nullptr);

    // The list of the conditions (a class chosen before is cleared).
    int ListQuery();
    // 查询条件: the conditions asked, then the list (false on a cancel).
    bool ChooseConditions();
    // The class button: the list of a goods class (or goods).
    int ShowClass(const QString& id);
    // 修改价格: the current goods' prices asked and written; the code (0
    // written, else unchanged; kNotRun when nothing was sent).
    int ModifyPrice();
    // 自动调价: the formulas edited and run over the listed goods (false when nothing ran).
    bool AutoPrice();

    // The dialogs and the call of one formula, replaced by tests.
    std::function<bool(forms::TConditions&)> AskConditions;
    std::function<bool(forms::TConditions&)> AskPrices;
    std::function<bool(QString& mask)> AskFormulas;
    std::function<int(int target, const QString& goods, const PriceFormula& formula)> RunFormula;

private:
    QStringList BaseNames();
    // Back to listing: mode R and the price slots 0.
    void ClearPrices();
    client::TdmClient& m_dm;
};

// A dialog of labelled edits bound to condition slots, working on a copy
// of the window's slots and copying it back on 确定: the price window's
// conditions (texts) and a goods' prices (numbers).
class SlotEditsDialog : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    struct Row {
        QString caption;
        int slot;
    };
    SlotEditsDialog(client::TdmClient& dm, const QString& title, const QList<Row>& rows, bool numbers, const forms::TConditions& conditions,
                    QWidget* parent = nullptr);
    // The edits' texts into the copy of the slots.
    const forms::TConditions& Confirmed();

    QList<QLineEdit*> edits;
    controls::TGBitbtn* btnOK = nullptr;
    controls::TGBitbtn* btnCancel = nullptr;

private:
    QList<Row> m_rows;
    forms::TConditions m_slots;
};

SlotEditsDialog* NewPriceConditionsDialog(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent = nullptr);
SlotEditsDialog* NewGoodsPricesDialog(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent = nullptr);

// The six price formulas: per formula its base, operator and operand; 确定
// stores each changed formula and marks it in the change mask.
class TfrmAutoPrice : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmAutoPrice(client::TdmClient& dm, const QStringList& baseNames, QWidget* parent = nullptr);

    // 确定: the changed formulas written; their marks set in `mask`.
    void Save(QString& mask);

    std::array<QComboBox*, 6> cbxPrice{};
    std::array<QComboBox*, 6> cbxOperat{};
    std::array<QLineEdit*, 6> edtPrice{};
    controls::TGBitbtn* btnOK = nullptr;
    controls::TGBitbtn* btnCancel = nullptr;

private:
    void BaseChosen(int n);
    client::TdmClient& m_dm;
    QStringList m_baseNames;
    std::array<QString, 6> m_loaded;
};

bool AskPriceFormulas(client::TdmClient& dm, const QStringList& baseNames, QString& mask, QWidget* parent = nullptr);
TfrmGetWJGL* ShowPriceManager(client::TdmClient& dm);

} // namespace ledra::statistics
