#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::statistics {

// The single-goods analysis: for one goods its figures per month of the
// year, the ratio rows (from the fourth) in per cent. A cost view: opened
// only with the cost right.
class TfrmOneGoodsAssay : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmOneGoodsAssay(client::TdmClient& dm, QWidget* parent = nullptr);

    // The goods picked (false when the pick was cancelled: the table stays).
    bool ChooseGoods();
    // The table of a goods.
    int ShowGoods(const QString& id, const QString& name);
    // The goods picker (the base picker; tests replace it): id and name.
    std::function<bool(QString& id, QString& name)> PickGoods;

protected:
    void AfterQuery() override;

private:
    client::TdmClient& m_dm;
};

forms::QueryColumns singleGoodsColumns(client::TdmClient& dm);
// The refusal without the cost right, else the window (nullptr when nothing opened).
TfrmOneGoodsAssay* ShowSingleGoodsAnalysis(client::TdmClient& dm);

} // namespace ledra::statistics
