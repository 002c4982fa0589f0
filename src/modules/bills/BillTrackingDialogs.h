#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/core/Conditions.h"
#include "modules/bills/BillDocument.h"

#include <QtCore/QStringList>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The three dialogs with which a bill row records its batches and serial
// numbers: the batches of the row's goods and store, its serial numbers, and
// a range of serial numbers generated from a prefix and two numbers. Each is
// a windowless class holding the rules and a thin window over it. They work
// on the bill's side lines (BillDocument::SideLine: 1 quantity, 2 batch,
// 3 date, 4 goods, 5 store, 6 partner, 7 serial number); a line whose goods
// is empty is free.
namespace ledra::bills {

// ---- batches of a row --------------------------------------------------------------

class BatchEntry {
public:
    struct Row {
        QString stockQty; // 库存数量 (outgoing rows)
        QString batch;
        QString date; // shown as 到期日期
        QString qty;  // the quantity taken or entered
    };
    enum class OkOutcome { Close, Refused, Stay };

    // conditions: slot 2 goods, 3 partner, 8 store, 20 "OUT" / "IN", 41
    // "STOCK" / "FACTSTOCK".
    BatchEntry(client::TdmClient& dm, const forms::TConditions& conditions, bool readOnly);

    // Outgoing: the batches in stock from "Suc_hq_dj_ph" with the quantities
    // chosen before; incoming: the lines entered before. At least 15 rows.
    void open(const SideLines& lines);
    bool outgoing() const { return m_out; }
    bool physical() const { return m_stock == u'F'; }
    bool readOnly() const { return m_readOnly; }
    // Whether the quantity column shows (outgoing book stock and incoming).
    bool quantityShown() const { return !m_out || m_stock == u'S'; }
    bool canModify(int column) const; // 0 stock, 1 batch, 2 date, 3 quantity
    QList<Row> rows;

    // OK with the current row (0-based): Refused after the message of a
    // line without batch and date; Stay when physical stock without a stock
    // quantity in the current row.
    OkOutcome ok(int currentRow);
    // Double click on a row of physical outgoing stock: true when the row's
    // whole stock is taken and the dialog closes.
    bool pick(int currentRow);
    // The first row of exactly that batch number, -1 after the message.
    int search(const QString& batch) const;
    // Frees the lines of the goods and store, then writes a line per row
    // taken.
    void writeBack(SideLines& lines) const;

    QString goodsId() const { return m_goods; }
    QString storeId() const { return m_store; }

private:
    client::TdmClient& m_dm;
    forms::TConditions m_conditions;
    QString m_goods, m_store;
    QChar m_stock;
    bool m_out = false;
    bool m_readOnly = false;
};

// ---- serial numbers of a row -----------------------------------------------------------

class SerialEntry {
public:
    struct Row {
        QString serial;
        QString qty;
        bool ticked = false;
        bool inStock = false; // painted yellow by OK's stock check
    };
    // mode 'R' view, 'S' choose from stock, 'W' enter; stockCode '1'..'4'.
    SerialEntry(client::TdmClient& dm, QString goods, QString store, QString partner, QChar stockCode, QChar mode, int dcode,
                int serialSetting);

    // Fills the rows (and the stock list in mode 'W') and restores what the
    // side lines hold for the goods. False when "Suc_HQ_xlhdj" refused.
    bool open(const SideLines& lines);
    QChar mode() const { return m_mode; }
    bool newAllowed() const { return m_mode == u'W' || (m_mode == u'S' && m_setting == 1); }
    QList<Row> rows;
    // The serials in stock in the row's store (mode 'W', right-hand list).
    QStringList stockInStore() const;

    // Appends serials of the range entry not yet listed (blank rows go first).
    void addSerials(const QStringList& serials);
    // Enter in the search edit (tick: mode 'S' ticks the row found).
    int search(const QString& serial, bool tick);
    void clearAll();
    // OK: true when the dialog may close; otherwise the message was shown
    // and `currentRow` may point at the offending row.
    bool ok(int& currentRow);
    void writeBack(SideLines& lines) const;

private:
    int usedRows() const;

    client::TdmClient& m_dm;
    QString m_goods, m_store, m_partner;
    QChar m_code, m_mode;
    int m_dcode = 0;
    int m_setting = 0;
    QList<QPair<QString, QString>> m_stock; // serial, store
};

// ---- a range of serial numbers ---------------------------------------------------------

// The number the range edits read: leading blanks skipped, the digits up to
// the first other character; blank, unreadable or beyond 32 bits read as 0.
int readRangeNumber(const QString& text);
// The serials prefix + first..last padded to width; empty text on success,
// else the refusal's message (and `focus` 1 first, 2 last, 0 none).
QString generateSerialRange(const QString& prefix, const QString& first, const QString& last, int width, QStringList& out,
                            int* focus = nullptr);

// ---- the windows -----------------------------------------------------------------------

class TfrmBillBlockNo : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmBillBlockNo(client::TdmClient& dm, BatchEntry& entry, QWidget* parent = nullptr);
    QTableWidget* maingrid = nullptr;
    QLineEdit* lbeInputBlockNo = nullptr;
    QPushButton *sbtSearch = nullptr, *btnOK = nullptr, *btnCancel = nullptr;

private:
    void toRows();
    void showRows();
    BatchEntry& m_entry;
    bool m_showing = false;
};

class TfrmGoodStockPhVch : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmGoodStockPhVch(client::TdmClient& dm, SerialEntry& entry, QWidget* parent = nullptr);
    QTableWidget* GrdMain = nullptr;
    QTableWidget* Read_GenGrid = nullptr;
    QLineEdit* lbeSerialInput = nullptr;
    QPushButton *sbtSearch = nullptr, *btnNew = nullptr, *btnDelete = nullptr, *btnOk = nullptr, *btnExit = nullptr, *btnClear = nullptr;

private:
    void toRows();
    void showRows();
    SerialEntry& m_entry;
    bool m_showing = false;
};

class TfrmuSerialInput : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmuSerialInput(client::TdmClient& dm, const QStringList& serials, QWidget* parent = nullptr);
    QStringList serials() const;
    QTableWidget* grdMain = nullptr;
    QLineEdit *lbeHead = nullptr, *lbeBegin = nullptr, *lbeEnd = nullptr;
    QSpinBox* seStep = nullptr;
    QPushButton *btnSetup = nullptr, *btnOK = nullptr, *btnCancel = nullptr;

private:
    void generate();
};

// The entry routines: true when confirmed (the lines then rewritten).
bool InputBillBlockNo(client::TdmClient& dm, const forms::TConditions& conditions, SideLines& lines, bool readOnly,
                      QWidget* parent = nullptr);
bool InputBillSerialNo(client::TdmClient& dm, SideLines& lines, const QString& goods, const QString& store, const QString& partner,
                       QChar stockCode, QChar mode, int dcode, int serialSetting, QWidget* parent = nullptr);
bool InputSerialRange(client::TdmClient& dm, QStringList& serials, const QString& goods, const QString& store, QWidget* parent = nullptr);

} // namespace ledra::bills
