#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

namespace ledra::inventory {

// A bill type of the bill statistics: its entry in the choice dialog, its
// title (a text number, else the text), its function caption and the
// letter of its condition set (A with a partner, B warehouse, C employee
// and department, D two warehouses).
struct BillStatType {
    int billstyle;
    int entryText;
    int titleText; // 0: title
    const char16_t* title;
    const char16_t* functionCaption;
    char conditionSet;
};

// The types in the order of the choice dialog; the price adjustment (57)
// only while "usesamecostmode" is "0".
QList<BillStatType> billStatTypes(bool withPriceAdjustment);
const BillStatType* billStatType(int billstyle);
// Whether the type opens the detail ledger (purchases, sales and their returns).
bool billStatHasLedger(int billstyle);
// The columns of a type in the tree window or in the partial list.
forms::QueryColumns billStatColumns(client::TdmClient& dm, int billstyle, bool list);
forms::TCondition billStatConditions(int billstyle);
// The list windows' titles ("进货单统计列表", ...).
QString billStatListTitle(int billstyle);

// The bill statistics ("单据统计") of one bill type: one level of the goods
// tree with what the type's posted bills of the conditions moved.
class TfrmQryStocksDly : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryStocksDly(client::TdmClient& dm, int billstyle, QWidget* parent = nullptr);

    int BillType() const { return m_billstyle; }
    // The condition dialog; false when cancelled.
    bool AskConditions();
    // 列表: choice 1 every goods, 2 the current class (refused on a goods).
    class TfrmQryStocksDlyList* ShowList(int choice);
    // 明细账 of the current row (purchases, sales and their returns only).
    void OpenLedger();

    std::function<int()> AskListChoice;
    QWidget* tblReturn = nullptr;
    QWidget* tbtnDetail = nullptr;

protected:
    void AfterQuery() override;

private:
    client::TdmClient& m_dm;
    int m_billstyle;
};

// The same statistics as a list of every goods under a class.
class TfrmQryStocksDlyList : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryStocksDlyList(client::TdmClient& dm, int billstyle, const QString& classId, const forms::TConditions& conditions,
                         QWidget* parent = nullptr);
    void OpenLedger();

protected:
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    int m_billstyle;
};

// The detail ledger of a row of the bill statistics, refused while a
// condition names a class.
void openBillStatLedger(client::TdmClient& dm, int billstyle, const QString& rowId, const forms::TConditions& conditions);

// ShowBillStat: the bill type asked, then the window after its conditions.
void ShowBillStat(client::TdmClient& dm);

} // namespace ledra::inventory
