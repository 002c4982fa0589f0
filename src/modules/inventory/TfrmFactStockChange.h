#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/inventory/StockChangeTable.h"

#include <functional>

class QCheckBox;

namespace ledra::inventory {

// The store stock change table of one store and range: one level of the
// goods tree at a time from the working table, which is built once, when
// the window first queries (there is no refresh). Its list window shows
// the goods under one class flat, from a copy of the source's table.
class TfrmFactStockChange : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmFactStockChange(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end, QWidget* parent = nullptr);
    // The list window of the goods under `classId` ("00000" every goods).
    TfrmFactStockChange(client::TdmClient& dm, const TfrmFactStockChange& source, const QString& classId, QWidget* parent = nullptr);

    const StockChangeTable& Table() const { return m_table; }
    bool ListMode() const { return m_listMode; }

    // "列表": every goods (choice 1) or the goods under the current row
    // (choice 2) in a list window, shown as an MDI child; the new window.
    TfrmFactStockChange* OpenList();
    // "明细账": the stock detail ledger of the current row's goods in the store.
    void OpenDetail();
    // "退出": the list window closes; the tree goes one level up, or closes
    // from an empty grid.
    void LevelUp();

    // The list's range (1 all, 2 the current class; else nothing); SelectOneOf unless replaced.
    std::function<int()> AskListRange;

    controls::TGSpeedBtn* GBitbtn1 = nullptr;
    controls::TGSpeedBtn* GBitbtn6 = nullptr;
    controls::TGSpeedBtn* btnExit = nullptr;
    QCheckBox* GCheckBox1 = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void RowDoubleClicked() override;

private:
    void addTools();

    client::TdmClient& m_dm;
    StockChangeTable m_table;
    bool m_built = false;
    int m_buildCode = 0;
    bool m_listMode = false;
    QString m_listClass;
};

forms::QueryDescription factStockChangeDescription(const QString& operatorId);

// OpenFactStockChange(): the table after its conditions (begin, end, a store).
void OpenFactStockChange(client::TdmClient& dm);

} // namespace ledra::inventory
