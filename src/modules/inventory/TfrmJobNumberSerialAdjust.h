#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QLabel;

namespace ledra::inventory {

// The batches or serials of a goods in book stock ("Suc_spbh_xlh"), in a
// store or in all stores; modal, read-only, printable.
class TfrmGoodStockPh : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmGoodStockPh(client::TdmClient& dm, const QString& goods, const QString& store, QChar kind, QWidget* parent = nullptr);

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;

private:
    client::TdmClient& m_dm;
};

// The batch and serial adjustment of book stock ("账面库存批号或序列号调整"):
// the batch lines or serials of a goods in a store brought into line with
// its book stock through "Suc_xlh_tz". Modal.
class TfrmJobNumberSerialAdjust : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmJobNumberSerialAdjust(client::TdmClient& dm, const QString& store, const QString& goods, QWidget* parent = nullptr);

    // The list again with the stock and the difference; false (its message
    // shown) for a goods of neither kind or a failed load.
    bool Load();
    // Serials: each of the numbers added; one message per number in stock
    // already. Batches: a new batch line ('A').
    void AddSerials(const QStringList& serials);
    void btnAddClick();
    // Batches: the current line given the batch, date and quantity of its row.
    void ChangeBatch(const QString& batch, const QString& date, double quantity);
    void btnEdtClick();
    // The selected lines deleted (asks first).
    void btnDelClick();
    // Whether the window may close: no difference left, or the user ignores it.
    bool CloseAllowed();

    int Kind() const { return m_kind; }
    double Stock() const { return m_stock; }
    double Difference() const { return m_difference; }

    QLabel *lblQty = nullptr, *lblQtyDiff = nullptr, *lblqtymx = nullptr;
    controls::TGSpeedBtn *btnAdd = nullptr, *btnEdt = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // One "Suc_xlh_tz" call; "@lMode" comes back in `mode`.
    int call(qint64 id, QChar cMode, int& mode, const QString& date, const QString& batch, double quantity, const QString& serial,
             controls::TParams* outputs = nullptr);

    client::TdmClient& m_dm;
    QString m_store, m_goods;
    int m_kind = 0;
    double m_stock = 0, m_difference = 0;
};

// ShowGoodStockPh(grid, goods, store, 0, stock code, kind 'J'/'S', mode, line): the list; false.
bool ShowGoodStockPh(client::TdmClient& dm, const QString& goods, const QString& store, QChar kind);
// OpenJobNumberSerialAdjust(): option 64, the store and goods asked, then the window.
void OpenJobNumberSerialAdjust(client::TdmClient& dm);

} // namespace ledra::inventory
