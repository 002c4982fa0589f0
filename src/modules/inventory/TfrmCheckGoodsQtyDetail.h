#pragma once

#include "forms/base/TfrmDialogParent.h"

class QPushButton;

namespace ledra::controls {
class TSupGrids;
}

namespace ledra::inventory {

// The stock count entry ("库存盘点"): the counted quantities of one store
// for one count, their gains and losses, the save of the count on closing
// and the gain (14) and loss (9) drafts. Modal; opened from the count list.
class TfrmCheckGoodsQtyDetail : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmCheckGoodsQtyDetail(client::TdmClient& dm, int countId, const QString& store, bool printable, QWidget* parent = nullptr);

    // The first load of the count's lines; false (the message shown) when it failed.
    bool FirstLoad();
    // "全部盘点": every stock of the store the grid has no line of.
    bool btnAllClick();
    // The batch details button of a batch or serial line: the line's goods'
    // batches or serials in stock in the store; false on any other line.
    bool btnJobNumberClick();
    // "增加商品" with the picker; AddGoods the picked goods' stock rows.
    void btnAddClick(const QString& searchText = {});
    bool AddGoods(const QString& goodsId);
    // The counted quantity typed into a row (as the grid's edit does).
    void SetCounted(int row, const QString& quantity);
    // "生成草稿": the gain draft then the loss draft; the drafts saved.
    int btnCreatClick();
    // "删除盘点" (asks first).
    void btnClearClick();
    // The close question's answers: Yes saves the count; Cancel keeps the
    // window open (false).
    bool AnswerClose(int answer);
    void SaveCount();

    int CountId() const;
    bool Loaded() const { return m_loaded; }

    controls::TSupGrids* GrdMain = nullptr;
    QPushButton *btnJobNumber = nullptr, *btnAdd = nullptr, *btnClear = nullptr, *btnAll = nullptr, *btnCreat = nullptr, *btnHlp = nullptr,
                *btnPrint = nullptr, *btnExit = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int loadLines(int mode);
    void applyBatchRule(int row);
    void afterEdit(int row);
    void setRows(int rows);
    void releaseCount(bool saved);

    client::TdmClient& m_dm;
    bool m_loaded = false;
    bool m_reloaded = false;
    bool m_filling = false;
    bool m_countedEditable = true;
    int m_costMethod = 0;
};

// OpenCheckGoodsQtyDetail(count id, store id, print flag): the count entry,
// shown modally when its first load succeeded.
void OpenCheckGoodsQtyDetail(client::TdmClient& dm, int countId, const QString& store, bool printable);

} // namespace ledra::inventory
