/*
 * Lets an operator spread the cash movement of one voucher over the cash flow items and saves each
 * change to the server at once. CashFlowAllotment holds the server lock, the items and their
 * amounts; the dialog only shows them and passes edits on. open() must succeed before the rest is
 * used, each accepted edit reads the list again, and finish() compares the total with the
 * voucher's net before the dialog may close. The lock is given back when the allotment object is
 * destroyed.
 */
#include "modules/vouchers/CashFlowAllot.h"

#include "common/format/NumberFormat.h"
#include "controls/edits/AmountDelegate.h"
#include "common/routines/NumberParsers.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QDate>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QDialog>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

namespace {

constexpr int kMinDataRows = 16;

void errorBox(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("错误"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Zero is shown as an empty cell, so items without an amount stay blank in the grid.
QString shown(double v)
{
    const QString t = RoundTo4Str(v);
    return t == u"0" ? QString() : t;
}

} // namespace

CashFlowAllotment::CashFlowAllotment(client::TdmClient& dm, int voucherId, double cashNet)
    : m_dm(dm)
    , m_voucherId(voucherId)
    , m_cashNet(cashNet)
{
}

CashFlowAllotment::~CashFlowAllotment()
{
    // Nothing is given back unless open() took the lock itself.
    if (!m_locked)
        return;
    // An exception leaving a destructor would end the program, so it is stopped here.
    try {
        m_dm.ExecProc(QStringLiteral("Pz_XJLL_lock"), {QStringLiteral("@lVouchId"), QStringLiteral("@szzcID"), QStringLiteral("@nTag")},
                      {m_voucherId, m_dm.login().LoginOperatorId, 0});
    } catch (const std::exception&) {
        // A lost connection: the server gives the lock back as the session ends.
    }
}

bool CashFlowAllotment::open()
{
    // The same procedure takes and gives back the lock: @nTag 1 here, 0 in the destructor.
    const int r = m_dm.ExecProc(QStringLiteral("Pz_XJLL_lock"),
                                {QStringLiteral("@lVouchId"), QStringLiteral("@szzcID"), QStringLiteral("@nTag")},
                                {m_voucherId, m_dm.login().LoginOperatorId, 1});
    if (r == -100) {
        errorBox(QStringLiteral("这张凭证正在被其他操作员分配现金流量，请稍后再试。"));
        return false;
    }
    // -102 is the one negative answer that lets the dialog go on; -100 was dealt with above.
    if (r < 0 && r != -102) {
        errorBox(QStringLiteral("这张凭证不存在或已经作废，不能分配现金流量。"));
        return false;
    }
    // Only a lock this dialog took is given back when it goes: the
    // operator's own lock held already (-102) stays as it was.
    m_locked = r == 1;
    fill();
    return true;
}

int CashFlowAllotment::rowCount() const
{
    // The grid has at least 16 rows, so the row count can exceed the number of items; rows past
    // m_items are padding and hold no data.
    return std::max(kMinDataRows, int(m_items.size()));
}

void CashFlowAllotment::fill()
{
    client::ClientDataSet base, alloc;
    int code = 0;
    try {
        code = m_dm.OpenProcData(QStringLiteral("Pz_HQ_XJLLbase"), {QStringLiteral("@lSon")}, {1}, base);
    } catch (const std::exception&) {
        errorBox(QStringLiteral("连接服务器失败，请检查网络是否正确连接。"));
        return;
    }
    // The order of these steps matters: after -1 the rows read earlier stay, whereas -100 comes
    // after the clear() and leaves the list empty.
    if (code == -1)
        return;
    m_items.clear();
    if (code == -100)
        return;
    // Every item starts with allocation id 0 and no amounts; the second query fills in those that
    // already have an allocation for this voucher.
    for (base.first(); !base.eof(); base.next())
        m_items.append({int(base.fieldByName(u"id").asInteger()), base.fieldByName(u"aCode").asString(),
                        base.fieldByName(u"Name").asString(), base.fieldByName(u"Direction").asString(), 0, QString(), QString()});
    try {
        m_dm.OpenProcData(QStringLiteral("Pz_HQ_XJLL_dj"), {QStringLiteral("@lVouchId")}, {m_voucherId}, alloc);
    } catch (const std::exception&) {
        errorBox(QStringLiteral("连接服务器失败，请检查网络是否正确连接。"));
        return;
    }
    // Allocations are matched to items by msdType. Should two records name the same item, the
    // later one overwrites the earlier.
    for (alloc.first(); !alloc.eof(); alloc.next())
        for (Item& item : m_items)
            if (item.id == alloc.fieldByName(u"msdType").asInteger()) {
                item.allocationId = int(alloc.fieldByName(u"msdid").asInteger());
                item.inflow = shown(alloc.fieldByName(u"input").asFloat());
                item.outflow = shown(alloc.fieldByName(u"output").asFloat());
            }
}

bool CashFlowAllotment::cellEdited(int row, const QString& inflow, const QString& outflow)
{
    // Rows count from 1 here, so row 1 is m_items[0]; padding rows are refused.
    if (row < 1 || row > m_items.size())
        return false;
    // This reference is valid only until fill() below, which clears m_items.
    const Item& item = m_items[row - 1];
    int code = -1;
    try {
        // Both amounts are sent even if only one was edited. The item's allocation id is 0 until
        // the server has a record for it, which separates adding from changing.
        code = m_dm.ExecProc(QStringLiteral("Pz_new_XJLL_dj"),
                             {QStringLiteral("@lId"), QStringLiteral("@szDate"), QStringLiteral("@lcwPz_id"), QStringLiteral("@ldataid"),
                              QStringLiteral("@dInput"), QStringLiteral("@dOutput"), QStringLiteral("@lFinish")},
                             {item.allocationId, QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), m_voucherId, item.id,
                              StrToMoney(inflow), StrToMoney(outflow), 0});
    } catch (const std::exception&) {
        code = -1;
    }
    if (code == -1) {
        errorBox(item.allocationId > 0 ? QStringLiteral("修改数据错误！") : QStringLiteral("添加数据错误！"));
        return false;
    }
    // Reading the list again brings in the id of a newly added allocation, so that the next edit
    // of that row changes the record instead of adding another.
    fill();
    return true;
}

// Returns 1 when the amounts agree, 0 when the operator accepts a difference, and -1 when the
// dialog must stay open.
int CashFlowAllotment::finish()
{
    double in = 0, out = 0;
    for (const Item& item : m_items) {
        in += StrToMoney(item.inflow);
        out += StrToMoney(item.outflow);
    }
    // The rounded texts are compared rather than the doubles, so that the tiny remainder of a sum
    // such as 0.1 + 0.2 does not count as a difference from 0.3.
    const QString difference = RoundTo4Str(in - out);
    const QString net = RoundTo4Str(m_cashNet);
    int mark = -1;
    // With inflows of 500 and outflows of 200 a net of 300 passes silently and mark stays -1. A
    // net of 350 raises the question, and OK turns mark into -2.
    if (difference != net) {
        const QString text = QStringLiteral("凭证中现金流量类科目借方、贷方差额为") + net + u'\r'
            + QStringLiteral("而现金流量分配中流入、流出差额为") + difference + u'\r' + QStringLiteral("两者不相等，是否继续退出？");
        if (forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                           forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
            != forms::mrOk)
            return -1;
        mark = -2;
    }
    int code = -1;
    try {
        // The edit procedure is used once more, with the mark in place of an allocation id and
        // with no item or amounts.
        code = m_dm.ExecProc(QStringLiteral("Pz_new_XJLL_dj"),
                             {QStringLiteral("@lId"), QStringLiteral("@szDate"), QStringLiteral("@lcwPz_id"), QStringLiteral("@ldataId"),
                              QStringLiteral("@dInput"), QStringLiteral("@dOutput"), QStringLiteral("@lFinish")},
                             {mark, QString(), m_voucherId, 0, 0.0, 0.0, 0});
    } catch (const std::exception&) {
        return -1;
    }
    if (code == -1) {
        errorBox(QStringLiteral("修改数据错误！"));
        return -1;
    }
    return mark == -1 ? 1 : 0;
}

// ---- the dialog ------------------------------------------------------------------------

namespace {

using controls::AmountDelegate;

class TMoneySAllot : public QDialog {
public:
    TMoneySAllot(CashFlowAllotment& allot, QWidget* parent)
        : QDialog(parent)
        , m_allot(allot)
    {
        setWindowTitle(QStringLiteral("现金流量金额分配"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("现金流量金额分配"), this));
        m_grid = new QTableWidget(this);
        m_grid->setColumnCount(5);
        m_grid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("现金流量代码"), QStringLiteral("现金流量名称"),
                                           QStringLiteral("流入"), QStringLiteral("流出")});
        m_grid->verticalHeader()->hide();
        m_grid->setItemDelegate(new AmountDelegate(m_grid));
        layout->addWidget(m_grid);
        auto* exit = new QPushButton(QStringLiteral("退出"), this);
        layout->addWidget(exit);
        // The button goes through close(), so that closeEvent() and its call of finish() run for
        // it too.
        connect(exit, &QPushButton::clicked, this, &QDialog::close);
        connect(m_grid, &QTableWidget::cellChanged, this, [this](int r, int c) {
            // The signal also fires when the program sets cells, so m_filling keeps refill() from
            // being taken for typing. The first three columns are not amounts.
            if (m_filling || c < 3)
                return;
            // Text typed into a padding row is wiped, as there is no item to save it to. With 10
            // items the grid rows 10 to 15 are such rows.
            if (r >= m_allot.items().size()) {
                m_filling = true;
                m_grid->item(r, c)->setText(QString());
                m_filling = false;
                return;
            }
            // Grid rows count from 0 and cellEdited() from 1. After a failed save the grid is not
            // refilled, so the typed text stays visible.
            if (m_allot.cellEdited(r + 1, text(r, 3), text(r, 4)))
                refill();
        });
        refill();
        resize(560, 420);
    }
    int code = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        const int r = m_allot.finish();
        // Ignoring the event keeps the dialog open, and the next attempt to close runs the
        // comparison again.
        if (r < 0) {
            e->ignore();
            return;
        }
        code = r;
        QDialog::closeEvent(e);
    }

private:
    QString text(int r, int c) const { return m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString(); }
    void refill()
    {
        m_filling = true;
        m_grid->setRowCount(m_allot.rowCount());
        for (int r = 0; r < m_allot.rowCount(); ++r) {
            const bool item = r < m_allot.items().size();
            // The choice between an item and an empty one yields a temporary, which the const
            // reference keeps alive for this pass of the loop.
            const auto& it = item ? m_allot.items()[r] : CashFlowAllotment::Item{};
            const QString cells[] = {QString::number(r + 1), it.code, it.name, it.inflow, it.outflow};
            for (int c = 0; c < 5; ++c) {
                auto* cell = new QTableWidgetItem(cells[c]);
                // Only the two amount columns can be edited.
                if (c < 3)
                    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
                m_grid->setItem(r, c, cell);
            }
        }
        m_filling = false;
    }
    CashFlowAllotment& m_allot;
    QTableWidget* m_grid = nullptr;
    bool m_filling = false;
};

} // namespace

int AllotVoucherCashFlow(client::TdmClient& dm, int voucherId, double cashNet, QWidget* parent)
{
    // The allotment must be declared before the dialog, which keeps a reference to it. Destruction
    // runs in reverse, so the lock is given back only after the dialog is gone.
    CashFlowAllotment allot(dm, voucherId, cashNet);
    if (!allot.open())
        return 0;
    TMoneySAllot dialog(allot, parent);
    dialog.exec();
    // 0 stands for an accepted difference as well as for a voucher that could not be opened; only
    // 1 says that the amounts agree.
    return dialog.code;
}

} // namespace ledra::vouchers
