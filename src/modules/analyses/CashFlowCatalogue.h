#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <array>

namespace ledra::client {
class TdmClient;
}

// The cash-flow items without their windows: the catalogue ("现金流量项目"),
// an item's add and change with the dialog's checks, its delete, and the
// opening amounts per item of the months before the books start
// ("现金流量初始数据").
namespace ledra::analyses {

struct CashFlowItemRow {
    int id = 0, pid = 0, children = 0;
    QString code, name, direction;            // direction "+" inflow, "-" outflow
    std::array<double, 12> debit{}, credit{}; // the openings JF_PRT01..12, DF_PRT01..12
    QString directionText() const { return direction == u"+" ? QStringLiteral("流入") : QStringLiteral("流出"); }
};

// "Pz_HQ_XJLLbase": every item (leaves false) or the leaves, in code order;
// empty when there are none. False when the server could not answer
// ("连接服务器失败，请检查网络是否正确连接。" shown) or refused (-1).
bool loadCashFlowItems(client::TdmClient& dm, bool leaves, QList<CashFlowItemRow>& items);

// The add and change dialog "增加现金流量项目" / "修改现金流量项目" without its
// window.
class CashFlowItemEdit {
public:
    // mode 'A' adds; 'U' changes the item.
    CashFlowItemEdit(client::TdmClient& dm, QChar mode, const CashFlowItemRow& item = {});
    QChar mode() const { return m_mode; }
    QString caption() const;
    // The code is kept while the item has children.
    bool codeEditable() const { return m_mode == u'A' || m_item.children == 0; }

    QString name, code;
    bool inflow = true;

    enum class Focus { None, Name, Code };
    // "确定": the checks in their order and the server's answer; true when
    // stored (the dialog closes), else its message shown and the field
    // that gets the focus.
    bool confirm(Focus* focus = nullptr);

private:
    client::TdmClient& m_dm;
    QChar m_mode;
    CashFlowItemRow m_item;
};

// "删除": the question, then the server; true when the list is to be read
// again (deleted, or refused as in use).
bool deleteCashFlowItem(client::TdmClient& dm, const CashFlowItemRow& item);

// The opening amounts without their window.
class CashFlowOpenings {
public:
    explicit CashFlowOpenings(client::TdmClient& dm);
    // The months before the books start ("一月份" …); empty after the
    // window's refusal ("现在是一月，不需要输入初始数据" in January, else
    // "期初是一月份，不用设置现金流量的初始数据。").
    QStringList months();
    // The month the window opens on: the last before the start.
    int startMonth() const { return m_months; }
    // The leaves with their amounts; false when the server failed.
    bool load();
    const QList<CashFlowItemRow>& items() const { return m_items; }
    // A row's two amounts of the month stored; false after "修改数据错误!".
    bool store(int row, int month, const QString& debit, const QString& credit);

private:
    client::TdmClient& m_dm;
    QList<CashFlowItemRow> m_items;
    int m_months = 0;
};

QString monthName(int month); // "一月份" … "十二月份"

} // namespace ledra::analyses
