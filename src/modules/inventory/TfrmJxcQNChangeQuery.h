#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/inventory/StockMovement.h"

#include <functional>

class QCheckBox;

namespace ledra::inventory {

// The stock movement summary ("库存余额汇总表" with amounts, "库存数量汇总表"
// quantities only): per goods and class the opening, each kind of receipt
// and issue and the closing stock of a range, one level of the goods tree at
// a time from the working table, which is built once, when the window first
// queries. Its list window shows the goods under one class flat.
class TfrmJxcQNChangeQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmJxcQNChangeQuery(client::TdmClient& dm, int variant, const QString& store, const QString& begin, const QString& end,
                         QWidget* parent = nullptr);
    // The list window of the goods under `classId` ("00000" every goods).
    TfrmJxcQNChangeQuery(client::TdmClient& dm, const TfrmJxcQNChangeQuery& source, const QString& classId, QWidget* parent = nullptr);

    const StockMovementTable& Table() const { return m_table; }
    bool ListMode() const { return m_listMode; }
    int Variant() const { return m_variant; }

    // A class row opened (its children, unchanged goods shown); a goods row: 明细账.
    void OpenRow();
    // "上一级": the list window closes; from a class one level up with the
    // class it came from current; at the top the window closes.
    void LevelUp();
    // "列表": every goods (choice 1) or the goods under the current row
    // (choice 2) in a list window shown as an MDI child; the new window.
    TfrmJxcQNChangeQuery* OpenList();
    // "明细账": the stock detail ledger of the current goods in the store over the range.
    void OpenDetail();

    // The list's range (1 all, 2 the current class; else nothing); SelectOneOf unless replaced.
    std::function<int()> AskListRange;

    controls::TGSpeedBtn* GBitbtn1 = nullptr;
    controls::TGSpeedBtn* tbtReturn = nullptr;
    QCheckBox* GckChang = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;
    void RowDoubleClicked() override { OpenRow(); }

private:
    void addTools(bool showUnchanged);

    client::TdmClient& m_dm;
    int m_variant = 1;
    StockMovementTable m_table;
    bool m_built = false;
    int m_buildCode = 0;
    bool m_listMode = false;
    QString m_listClass;
    bool m_showAll = true; // the next level shown with its unchanged goods
};

// ShowStockChangeSummary(variant): the store asked first for the quantities
// (0) or while the same-cost mode is on, then the dates; then the window.
void ShowStockChangeSummary(client::TdmClient& dm, int variant);

} // namespace ledra::inventory
