#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <functional>

namespace ledra::statistics {

// The goods shipment query: per goods class or goods what the customers
// hold on shipment before and in a range, walked level by level (5
// characters of the goods id per level) or listed flat.
class TfrmGoodsSendQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmGoodsSendQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    int level() const { return m_level; }
    const QString& parentClass() const { return m_parent; }
    bool listMode() const { return m_list; }
    // 查询条件: the conditions asked, then the query (false on a cancel).
    bool ChooseConditions();
    // Double click: into the current class row (false on a goods or in the list).
    bool Down();
    // 关闭: one level up, or closing at the top and in the flat list.
    void CloseOrClimb();
    // 列表: the flat list of every goods (1) or of the current class (2), or
    // back to the levels; the choice dialog unless a test replaces it.
    void ToggleList();
    std::function<int()> AskListRange;

    controls::TGSpeedBtn* btnClose = nullptr;
    controls::TGSpeedBtn* btnList = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    int m_level = 5;
    QString m_parent;
    bool m_list = false;
    int m_savedLevel = 5;
    QString m_savedParent;
};

TfrmGoodsSendQuery* ShowGoodsShipmentQuery(client::TdmClient& dm);

} // namespace ledra::statistics
