#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/statistics/DataCenterPanels.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;

namespace ledra::statistics {

// A list panel of the goods detail center: one of seven lists of one
// goods' business; a row opens its order or bill.
class TfrmPtypeDetailCView : public TfrmDataView {
    Q_OBJECT
public:
    explicit TfrmPtypeDetailCView(client::TdmClient& dm, QWidget* parent = nullptr);

    QString szBtypeID; // the goods
    // The current row's order (lists 1 and 2) or bill opened; false when the row has none.
    bool OpenRowBill();

protected:
    QString Procedure() const override;
    QList<std::pair<QString, QVariant>> Inputs() const override;
    forms::QueryColumns Columns() const override;
};

// The goods detail center: the card of one goods above two panels of its business.
class TfrmPtypeCenterDetail : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TfrmPtypeCenterDetail(client::TdmClient& dm, const QString& goods, QWidget* parent = nullptr);

    const QString& goods() const { return m_goods; }
    // Another goods: its card and both panels' lists.
    void ShowGoods(const QString& id);
    // The card of the goods (none read without a goods).
    void LoadCard();
    // 刷新: the card and both lists again.
    void Refresh();

    // The goods picker (the base picker unless a test replaces it).
    std::function<bool(QString& id, QString& name)> PickGoods;

    QLineEdit* edtBtype = nullptr;
    std::array<QLabel*, 10> card{};
    TfrmPtypeDetailCView* leftPanel = nullptr;
    TfrmPtypeDetailCView* rightPanel = nullptr;
    QMenu* PmuDataCenter = nullptr;
    QMenu* pmuBill = nullptr;

private:
    client::TdmClient& m_dm;
    QString m_goods;
};

TfrmPtypeCenterDetail* ShowGoodsDetailCenter(client::TdmClient& dm, const QString& goods);

} // namespace ledra::statistics
