#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/statistics/DataCenterPanels.h"

class QLabel;
class QLineEdit;
class QMenu;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::statistics {

class TfrmPtypeCenterDetail;

// The totals a goods center's grid sums: quantities and amounts when the
// option to total quantities (110) is on, amounts only when it is off.
void setGoodsTotals(client::TdmClient& dm, controls::TGeneralGrid& grid);

// A ranked-list panel of the goods data center: one of eleven lists per
// goods (orders, rankings by sales, margin and purchases limited to
// NumberNo goods, stock moves, estimated-price receipts).
class TfrmPtypeCenterView : public TfrmDataView {
    Q_OBJECT
public:
    explicit TfrmPtypeCenterView(client::TdmClient& dm, QWidget* parent = nullptr);

    int NumberNo() const { return m_numberNo; }
    // The ranking range (0 stores 20): the list-mode menu's captions; a
    // ranked list shown takes its new caption.
    void SetNumberNo(int value);

protected:
    QString Procedure() const override;
    QList<std::pair<QString, QVariant>> Inputs() const override;
    forms::QueryColumns Columns() const override;

private:
    int m_numberNo = 20;
};

// The goods data center: the stock of every goods above two ranked-list panels.
class TfrmPtypeCenter : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmPtypeCenter(client::TdmClient& dm, QWidget* parent = nullptr);

    // The upper grid: the stock of every goods.
    void LoadSummary();
    // The edit's button: both panels' ranking range from edtRows (empty: 1).
    void ApplyRows();
    // 刷新: the upper grid, then the ranking range (an empty edit becomes "1").
    void Refresh();
    // Double click on the upper grid: the goods' detail center (nullptr when
    // the row names none or the operator may not open it).
    TfrmPtypeCenterDetail* OpenGoods();

    QLineEdit* edtRows = nullptr;
    controls::TGeneralGrid* MainGrid = nullptr;
    TfrmPtypeCenterView* leftPanel = nullptr;
    TfrmPtypeCenterView* rightPanel = nullptr;
    QMenu* pmuLoad = nullptr;
    QMenu* pmuBill = nullptr;
    QMenu* PmuDataCenter = nullptr;

private:
    client::TdmClient& m_dm;
    client::ClientDataSet m_summary{QStringLiteral("cdsGetRecordSet")};
};

TfrmPtypeCenter* ShowGoodsCenter(client::TdmClient& dm);

} // namespace ledra::statistics
