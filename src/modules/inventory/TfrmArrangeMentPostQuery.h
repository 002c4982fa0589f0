#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <QtCore/QHash>

#include <functional>

class QAction;
class QCheckBox;
class QMenu;

namespace ledra::inventory {

// The sales ('S', "销售汇总表") and purchase ('I', "进货汇总表") summaries of
// posted bills by one kind (goods, partner, employee, store, department,
// brand): one level of its tree or every record under a class, down into a
// class and back up, narrowed by the other five and the dates.
class TfrmArrangeMentPostQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmArrangeMentPostQuery(client::TdmClient& dm, QChar side, QChar kind, QWidget* parent = nullptr);

    QChar Kind() const { return m_kind; }
    int Load();
    bool AskConditions();
    // Down into the current row when it is a class (the double click); "上一级".
    void DrillDown();
    void btnUpClick();
    // "列表": from the tree view every record (all) or those of the current
    // class; from the list view back to the tree.
    void ToggleList(bool all);
    bool ListView() const { return m_list; }
    // "明细账" of the current row.
    void btnDetailClick();
    // "商品/职员/客户销售汇总": a summary of `kind` for the current row.
    TfrmArrangeMentPostQuery* OpenSummaryFor(QChar kind);
    // The filters in the slots (six dimensions, dates) then a load.
    void SetFilter(QChar kind, const QString& id);

    // The sales pop-up: a goods, customer, employee, store or department
    // picked into its filter, then a load (the window's own dimension has
    // none); false when nothing was picked.
    bool PickFilter(QChar kind);
    // The goods summary's detail of the current goods ("商品明细") or of the
    // row's partner, else the customer filtered ("单位明细"): the sales
    // ledger (code 1038, kind S) in the store filtered and the dates.
    void OpenGoodsDetail();
    void OpenPartnerDetail();
    // "单据配置": the bill types the sales summaries count (function type 2),
    // then a load when they were changed; the pop-up shows it where the
    // window's function defines the detail right 118.
    bool ConfigureBillTypes();
    // The record picker as the pop-up uses it (the test's seam): its id, or
    // empty when cancelled.
    std::function<QString(int pickerKind)> pickRecord;
    // The bill-type dialog as the pop-up uses it (the test's seam): true
    // when the choice was changed.
    std::function<bool()> chooseBillTypes;

    controls::TGSpeedBtn* tbtUp = nullptr;
    QCheckBox* chkFilterZero = nullptr;
    // The sales window's pop-up on the grid (none on the purchase side).
    QMenu* PopupMenu = nullptr;
    QHash<QChar, QAction*> PickActions;
    QAction* acBillConfig = nullptr;

protected:
    void RowDoubleClicked() override { DrillDown(); }

private:
    QString procedure() const;
    void addSalesPopup();
    void openSalesLedger(int textIndex, const QString& id);

    client::TdmClient& m_dm;
    QChar m_side, m_kind;
    QHash<QChar, QString> m_previous;
    bool m_list = false;
    bool m_upBeforeList = false;
    int m_depth = 0;
};

class TfrmSaleArrangeMentPostQuery : public TfrmArrangeMentPostQuery {
    Q_OBJECT
public:
    TfrmSaleArrangeMentPostQuery(client::TdmClient& dm, QChar kind, QWidget* parent = nullptr)
        : TfrmArrangeMentPostQuery(dm, u'S', kind, parent)
    {
    }
};

class TfrmBuyArrangeMentPostQuery : public TfrmArrangeMentPostQuery {
    Q_OBJECT
public:
    TfrmBuyArrangeMentPostQuery(client::TdmClient& dm, QChar kind, QWidget* parent = nullptr)
        : TfrmArrangeMentPostQuery(dm, u'I', kind, parent)
    {
    }
};

// OpenSaleArrangeMentPost(letter) / OpenBuyArrangeMentPost(letter): 'A' asks the kind.
void OpenSaleArrangeMentPost(client::TdmClient& dm, QChar letter);
void OpenBuyArrangeMentPost(client::TdmClient& dm, QChar letter);
// The sales summary of a kind over a date range with every other filter at
// all ("00000"), shown at once without the condition dialog (what another
// area's report opens).
TfrmArrangeMentPostQuery* OpenSaleArrangeMentPostFiltered(client::TdmClient& dm, QChar kind, const QString& beginDate,
                                                          const QString& endDate);

} // namespace ledra::inventory
