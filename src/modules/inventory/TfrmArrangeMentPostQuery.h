#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QCheckBox;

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

    controls::TGSpeedBtn* tbtUp = nullptr;
    QCheckBox* chkFilterZero = nullptr;

protected:
    void RowDoubleClicked() override { DrillDown(); }

private:
    QString procedure() const;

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

} // namespace ledra::inventory
