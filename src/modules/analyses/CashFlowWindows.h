#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/analyses/CashFlowCatalogue.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

namespace ledra::analyses {

// "增加现金流量项目" / "修改现金流量项目": the name, the code (digits and Latin
// letters, kept while the item has children) and the direction.
class TAddMoneyStreamform : public QDialog {
    Q_OBJECT
public:
    TAddMoneyStreamform(client::TdmClient& dm, QChar mode, const CashFlowItemRow& item, QWidget* parent = nullptr);
    CashFlowItemEdit& edit() { return m_edit; }
    // "确定": closes with OK when stored.
    void confirm();

    QLineEdit *edtname = nullptr, *edtcode = nullptr;
    QRadioButton *rbInflow = nullptr, *rbOutflow = nullptr;
    QPushButton *btbyes = nullptr, *btbno = nullptr;

private:
    CashFlowItemEdit m_edit;
};

// The dialog for one item; true after a stored add (the list asks the next).
bool EditCashFlowItem(client::TdmClient& dm, QChar mode, const CashFlowItemRow& item, QWidget* parent = nullptr);

// "现金流量项目 ": the catalogue, its items added (one after the other until
// a dialog is left without adding), changed and deleted, and printed.
class TEMoneySTform : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TEMoneySTform(client::TdmClient& dm, QWidget* parent = nullptr);
    void loadItems();
    const QList<CashFlowItemRow>& items() const { return m_items; }
    void addItems();
    void modifyCurrent();
    void deleteCurrent();
    bool print(QChar choice, const QString& outputFile = {});

    // How an item's dialog runs (mode, item) -> stored; tests put their own.
    std::function<bool(QChar, const CashFlowItemRow&)> runDialog;

    QTableWidget* MainGrid = nullptr;
    QPushButton *btbAdd = nullptr, *btbDelete = nullptr, *btbUpdate = nullptr, *btbExit = nullptr, *btbPrint = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int currentIndex() const;
    client::TdmClient& m_dm;
    QList<CashFlowItemRow> m_items;
};
TEMoneySTform* ShowCashFlowItems(client::TdmClient& dm);

// "现金流量初始数据": the opening debit and credit of each leaf item for a
// month before the books start, each edited amount stored at once.
class TMoneyStreamIniform : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TMoneyStreamIniform(client::TdmClient& dm, QWidget* parent = nullptr);
    // The months; false (after the refusal) when there is none to enter.
    bool start();
    void loadMonth();
    int month() const;
    bool print(QChar choice, const QString& outputFile = {});

    QComboBox* cmbmonth = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton *btbExit = nullptr, *btbPrint = nullptr;

private:
    void cellEdited(QTableWidgetItem* item);
    client::TdmClient& m_dm;
    CashFlowOpenings m_openings;
    bool m_filling = false;
};
TMoneyStreamIniform* ShowCashFlowOpening(client::TdmClient& dm);

} // namespace ledra::analyses
