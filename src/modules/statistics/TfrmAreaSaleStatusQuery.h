#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <functional>

class QCheckBox;

namespace ledra::statistics {

// The area sales report: the sales, tax, cost and gross margin per region
// (mode G) or per customer of one region (mode L).
class TfrmAreaSaleStatusQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmAreaSaleStatusQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    QChar mode() const { return m_mode; }
    // 客户销售汇总: the customers of the current region (refused for a region
    // without sales); false when nothing changed.
    bool ShowCustomers();
    // 关闭 in mode L: back to the regions.
    void ShowAreas();
    // 查询条件 (mode L): the customers of the region alone (0) or with those
    // of the regions under it (1); the choice dialog unless a test replaces it.
    bool ChooseOption();
    std::function<int()> AskOption;

    controls::TGSpeedBtn* btnView = nullptr;
    controls::TGSpeedBtn* btnQCond = nullptr;
    QCheckBox* chkFilterZero = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;

private:
    void SetMode(QChar mode, const QString& area);
    client::TdmClient& m_dm;
    QChar m_mode = u'G';
    QString m_area;
    int m_option = 0;
};

forms::QueryColumns areaSalesColumns(QChar mode);
TfrmAreaSaleStatusQuery* ShowAreaSaleReport(client::TdmClient& dm);

} // namespace ledra::statistics
