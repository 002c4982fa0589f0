#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace ledra::client {
class TdmClient;
}

namespace ledra::periods {

// The opening of an account set without its windows: the openings entered
// while the books are not opened (stock by goods and store, its weighted-
// average twin, batches and serials, the planned-cost difference, partners,
// employees), the opening itself with the warehouse start, and the system
// rebuild. The server refuses every change of an opening once the books are
// opened (-2162); the windows refuse first with their own texts.

// True while the books are not opened ("iniover" other than "1").
bool booksNotOpened(client::TdmClient& dm);

// ---- the opening and the warehouse start (the dialog of "启用账套", mode 1,
// and "启用仓库库存管理", mode 2) -------------------------------------------------

class AccountSetOpening {
public:
    AccountSetOpening(client::TdmClient& dm, int mode)
        : m_dm(dm)
        , m_mode(mode)
    {
    }
    int mode() const { return m_mode; }

    struct Texts {
        QString title; // and the start button's caption
        QString backCaption;
        QString memo;
    };
    Texts texts();

    // The start button: true when the dialog closes.
    bool start();
    // Back to the opening state: true when the dialog closes.
    bool back();

    // Cancel on a difference question, with the right 1013: the finance
    // opening balances (the entry "ShowFinanceOpening").
    std::function<void()> openFinanceOpening;

private:
    bool serialsAgree();
    bool differencesPassed(const QString& flags);
    bool openTheBooks();
    bool startWarehouseStock();
    client::TdmClient& m_dm;
    int m_mode;
};

// ---- the system rebuild ---------------------------------------------------------------------

struct RebuildChoices {
    bool clearOpenings = false; // "清除库存商品和会计科目的期初值"
    bool clearDrafts = false;   // "清除草稿库"
    bool clearStopped = false;  // "清除已停用的基本信息"
    int orders = 0;             // 0 "保留订单", 1 "清除所有订单"
    int warehouseStock = 0;     // 0 "保留期初仓库库存", 1 "清除期初仓库库存"
    int cashier = 0;            // 0 "保留出纳管理", 1 "清除当前出纳管理", 2 "清除期初及当前出纳管理"
};

class SystemRebuild {
public:
    explicit SystemRebuild(client::TdmClient& dm)
        : m_dm(dm)
    {
    }
    // The parameters "X_XTCJ" gets for the choices (kinds 14, 41 to 45, 22).
    QStringList parameterNames() const;
    QVariantList parameterValues(const RebuildChoices& choices) const;
    // OK: false when the question was cancelled (the dialog stays), true
    // when the dialog closes (after the rebuild or its refusal).
    bool ok(const RebuildChoices& choices);
    // The backup offered before the rebuild (the entry "ShowBackup").
    void backup();
    std::function<void()> openBackup;

private:
    client::TdmClient& m_dm;
};

// ---- opening stock by goods and store -------------------------------------------------------

// One level of the goods tree with the opening of a store ("00000": every
// store), as "Suc_BB_KC_qcsplb" answers it.
class OpeningStockList {
public:
    explicit OpeningStockList(client::TdmClient& dm);

    bool plannedCost() const { return m_planned; }
    const QString& level() const { return m_level; }
    const QString& store() const { return m_store; }
    const DataPacket& rows() const { return m_rows; }
    qsizetype rowOf(const QString& goods) const;
    QVariant cell(qsizetype row, const char* field) const;
    bool isClass(qsizetype row) const { return cell(row, "child").toInt() > 0; }

    void load();
    // The store picked: its id ("00000" all) and whether it is a class of
    // stores, where changes need a store of its own.
    void setStore(const QString& store, bool isClass = false);
    // A class row becomes the level shown; true when it did.
    bool drillDown(qsizetype row);
    bool upEnabled() const;
    void up();

    // "修改" of a row: its refusals in order, then the dialog that fits
    // the goods (the input dialog, or `openBatchDetail` for a goods with a
    // cost mode); the list reloads after a save.
    void modify(qsizetype row);
    // "修改" of the weighted-average twin: classes drill down first, then
    // the right 1519, then `openAverage` (which hides "确定" once opened).
    void modifyAverage(qsizetype row);
    std::function<void(const QString& goods, double qty, double amount)> openAverage;
    // "批号序列号管理": the batch list or the serial list of the row's goods.
    void batchesOrSerials(qsizetype row);
    // "差异金额" (planned cost only).
    void difference(qsizetype row);

    // The dialogs, replaced by the tests; each answers true when it saved.
    std::function<bool(const QString& goods, double qty, double price, double amount)> openInput;
    std::function<void(const QString& goods)> openBatchDetail;
    std::function<void(const QString& goods, double qty)> openBatches;
    std::function<void(const QString& goods, int serialFlag, double qty)> openSerials;
    std::function<bool(const QString& goods)> openDifference;

private:
    bool storeIsClass();
    client::TdmClient& m_dm;
    bool m_planned = false;
    QString m_level;
    QString m_store;
    bool m_storeIsClass = false;
    DataPacket m_rows;
};

// The input dialog of a goods in a store: quantity, price and amount.
class StockOpeningInput {
public:
    StockOpeningInput(client::TdmClient& dm, QString goods, QString store, double qty, double price, double amount);

    // The edits' texts (4 decimals at most).
    QString quantity, price, amount;
    // Leaving an edit recomputes the others as the user expects.
    void leaveQuantity();
    void leaveAmount();
    void leavePrice();
    // "确定": true when stored.
    bool save();

private:
    client::TdmClient& m_dm;
    QString m_goods, m_store;
};

// The weighted-average twin: a goods' quantity in every store, one amount.
class AverageStockInput {
public:
    AverageStockInput(client::TdmClient& dm, QString goods, double amount);

    struct StoreRow {
        QString id, code, name;
        QString quantity;
    };
    // Loads the stores ("Suc_XG_qsckgoodsAvg" 'S'); false after
    // "请先在基础资料中录入仓库信息！".
    bool load();
    QList<StoreRow> stores;
    QString amount;
    double totalQuantity() const;
    QString priceText() const;
    // "确定": true when the window closes.
    bool save();

private:
    client::TdmClient& m_dm;
    QString m_goods;
};

// One opening batch line of "批号期初数据录入": 'A' a new line, 'M' the
// line `id` changed.
struct OpeningBatchLine {
    QChar mode = u'A';
    QString goods, store, batch, date;
    double qty = 0;
    qint64 id = 0;
};
// Why the typed values cannot be stored ("数量不能小于等于零。", "批号不能不空。");
// empty when they can.
QString openingBatchLineRefusal(double qty, const QString& batch);
// Stores the line at once; false after the server's message.
bool saveOpeningBatchLine(client::TdmClient& dm, const OpeningBatchLine& line);

// The batch lines or serials of a goods in a store ("Suc_HQ_Qcxlhno",
// "Suc_XG_xlhno").
class OpeningLines {
public:
    OpeningLines(client::TdmClient& dm, QString goods, QString store, double quantity, bool serials);

    void load();
    const DataPacket& rows() const { return m_rows; }
    double linesQuantity() const;
    // Batch lines: "@szSP_PH", "@szSC_RQ" (the expiry or production date).
    bool addBatch(const QString& batch, const QString& date, double qty);
    bool changeBatch(qint64 id, const QString& batch, const QString& date, double qty);
    // Serials.
    bool addSerial(const QString& serial);
    bool renameSerial(qint64 id, const QString& serial);
    bool remove(qint64 id);
    bool clear();
    // Closing: true when the window may close (asks when the lines do not
    // make up the quantity).
    bool mayClose(int serialFlag = 0);

private:
    int change(const QString& mode, qint64 id, const QString& batch, const QString& date, double qty, const QString& serial);
    client::TdmClient& m_dm;
    QString m_goods, m_store;
    double m_quantity;
    bool m_serials;
    DataPacket m_rows;
};

// The serial range entry: prefix + the numbers first..last in `digits`.
struct SerialRange {
    QString prefix;
    int digits = 1;
    qint64 first = 0, last = 0;
    static QString formatted(qint64 number, int digits);
    // A number edit left: its text cut to the digit count, its leading
    // digits read (0 when none) and formatted again.
    static QString leftNumber(const QString& text, int digits);
    // The numbers, or empty after the refusal (shown).
    QStringList generate() const;
};

// The planned-cost difference of a goods ("Suc_HQ_jhcb").
class PlannedCostDifference {
public:
    PlannedCostDifference(client::TdmClient& dm, QString goods);
    bool read();
    double quantity = 0, plannedPrice = 0, cost = 0;
    double plannedAmount() const;
    double differenceAmount() const;
    bool save();

private:
    client::TdmClient& m_dm;
    QString m_goods;
};

// ---- partner openings -----------------------------------------------------------------------

// 'C' receivables of the customers, 'S' payables of the suppliers.
class PartnerOpeningList {
public:
    PartnerOpeningList(client::TdmClient& dm, QChar mode);

    QString caption() const;
    const QString& level() const { return m_level; }
    const DataPacket& rows() const { return m_rows; }
    qsizetype rowOf(const QString& partner) const;
    QVariant cell(qsizetype row, const char* field) const;
    bool modifyVisible() const { return m_modifiable; }
    // "综合应收合计": the opening receivable and the consigned-out settlement.
    double combinedReceivable(qsizetype row) const;

    void load();
    bool drillDown(qsizetype row);
    bool upEnabled() const;
    void up();
    // "修改": the amount dialog (`askAmounts`), then the save.
    void modify(qsizetype row);
    struct Amounts {
        double opening = 0, consignedSettlement = 0, shipped = 0;
    };
    std::function<bool(const QString& partner, Amounts& amounts)> askAmounts;
    bool save(const QString& partner, const Amounts& amounts);

private:
    client::TdmClient& m_dm;
    QChar m_mode;
    QString m_level = QStringLiteral("00000");
    DataPacket m_rows;
    bool m_modifiable = true;
};

// ---- employee openings ----------------------------------------------------------------------

// 'R' receivables, 'P' payables.
class EmployeeOpenings {
public:
    EmployeeOpenings(client::TdmClient& dm, QChar mode);
    QChar mode() const { return m_mode; }

    // The employee list (filtered to the mode's holders).
    DataPacket employees();
    // One employee's partners.
    DataPacket allocation(const QString& employee);
    // The partners' openings against the allocated sums.
    DataPacket comparison();

    // The list's commands: true when something changed.
    bool addEmployee(const QString& employee, const DataPacket& listed);
    bool removeEmployee(const QString& employee);
    // The allocation's commands (amount as typed).
    bool addPartner(const QString& employee, const QString& partner, const QString& amount, const DataPacket& listed);
    bool changePartner(const QString& employee, const QString& partner, const QString& amount);
    bool removePartner(const QString& employee, const QString& partner);

    std::function<void(const QString& employee)> openAllocation;

private:
    bool refusedWhenOpened(const QString& text);
    bool store(int mode, const QString& employee, const QString& partner, const QString& amount);
    client::TdmClient& m_dm;
    QChar m_mode;
};

} // namespace ledra::periods
