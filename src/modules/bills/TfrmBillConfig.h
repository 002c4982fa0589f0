#pragma once

#include "forms/base/TfrmDialogParent.h"

#include <QtCore/QList>
#include <QtCore/QString>

class QTableWidget;

namespace ledra::bills {

// The bill types a query function shows (单据配置), as the operator chose
// them ("Suc_HQ_billgspz", table czypz): function types 4 the sales and 6
// the purchase detail tables.
struct BillTypeChoiceRow {
    int billstyle = 0;
    QString name;
    bool ticked = false;
};

// The choice without its window.
class BillTypeChoice {
public:
    BillTypeChoice(client::TdmClient& dm, int functionType);

    // The types the function offers with the stored choice; the purchase
    // tables leave out 161 where goods are costed one by one ("usesamecostmode" 3).
    void load();
    QList<BillTypeChoiceRow> rows;
    // Stores every row's tick in order and reads the choice again; true
    // when a row was stored.
    bool store();

private:
    client::TdmClient& m_dm;
    int m_functionType;
};

// 单据配置: every row ticked on opening (the stored choice is not shown), a
// click toggles a row, 全选 and 全消 every row, 确定 stores them.
class TfrmBillConfig : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmBillConfig(client::TdmClient& dm, int functionType, QWidget* parent = nullptr);

    BillTypeChoice& choice() { return m_choice; }
    QTableWidget* grid() const { return Main_GenGrid; }
    void toggle(int row);
    void tickAll(bool ticked);
    // 确定: stores the rows; the dialog closes with OK.
    void confirm();
    bool changed() const { return m_changed; }

private:
    void fillGrid();

    BillTypeChoice m_choice;
    QTableWidget* Main_GenGrid = nullptr;
    bool m_changed = false;
};

// True when closed with 确定 and at least one row was stored.
bool ShowBillConfig(client::TdmClient& dm, int functionType, QWidget* parent = nullptr);
// The operator's first copy of a function type's choice: true when he has
// one now.
bool EnsureOperatorBillTypes(client::TdmClient& dm, int functionType);

} // namespace ledra::bills
