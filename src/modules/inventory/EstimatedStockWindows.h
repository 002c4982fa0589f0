#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "session/ClientDataSet.h"

#include <functional>

namespace ledra::inventory {

// "估价入库一览表": the open goods received at an estimated price, bill by
// bill and goods by goods (the statement "EstimatedStock.Open").
class TfrmGoodestimateLay : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmGoodestimateLay(client::TdmClient& dm, QWidget* parent = nullptr);

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
};

// "供应商估价入库汇总表" (mode 'B') / "商品估价入库汇总表" ('P'): one level of
// the supplier or goods tree with the opening, what came in at an
// estimated price and what was reversed in a range, and the balance.
class TfrmGoodsestimate : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmGoodsestimate(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

    QChar mode() const { return m_mode; }
    // 查询条件: the dates, then the query; false when cancelled.
    bool AskDates();
    // 明细账: the detail of the current row (the window or null).
    class TfrmestimateDetail* OpenDetail();

    // The date dialog (true on OK); the condition box unless replaced.
    std::function<bool()> askDates;
    // Runs on a detail opened by 明细账 before its dialog (after the
    // summary's dates were copied into it): the tests' seam.
    std::function<void(class TfrmestimateDetail&)> prepareDetail;
    controls::TGSpeedBtn* tbtReturn = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;

private:
    client::TdmClient& m_dm;
    QChar m_mode;
};

// "供应商估价入库明细表" / "商品估价入库明细表": per supplier or goods its
// opening, the rows received and reversed with the running balance and its
// closing (EstimatedStock).
class TfrmestimateDetail : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    // `fromMenu`: the goods, supplier and dates are asked; else the dates.
    TfrmestimateDetail(client::TdmClient& dm, QChar mode, bool fromMenu, QWidget* parent = nullptr);

    QChar mode() const { return m_mode; }
    // The condition dialog of the window; false when cancelled.
    bool AskConditions();
    // 查询条件: the dialog, then the rows anew; cancel changes nothing.
    bool Requery();

    // The condition dialog (true on OK); the condition box unless replaced.
    std::function<bool()> askConditions;
    client::ClientDataSet cdsInit{QStringLiteral("cdsInit")};

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    QChar m_mode;
    bool m_fromMenu;
};

void ShowEstimatedStockList(client::TdmClient& dm);
void ShowEstimatedStockSummary(client::TdmClient& dm, QChar mode);
// The detail after its condition dialog (cancelled: no window); from the
// summary (`fromMenu` false) of the supplier (B) or goods (P) given.
// `prepare` runs on the new window before its dialog. The window or null.
TfrmestimateDetail* ShowEstimatedStockDetail(client::TdmClient& dm, QChar mode, bool fromMenu, const QString& supplier,
                                             const QString& goods, const std::function<void(TfrmestimateDetail&)>& prepare = {});

} // namespace ledra::inventory
