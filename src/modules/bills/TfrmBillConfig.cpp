/*
 * Lets the operator tick bill types for a function type and stores the ticks through a database
 * procedure. BillTypeChoice holds the rows and makes the procedure calls; TfrmBillConfig is the
 * window over it. Clicks change only the rows in memory, and the grid is redrawn from them after
 * each change. Nothing is written until the window is confirmed. ShowBillConfig runs the window
 * modally, while EnsureOperatorBillTypes works without it, through two named SQL statements.
 */
#include "modules/bills/TfrmBillConfig.h"

#include "common/error/UserError.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {
namespace {

// The value lists in load and store follow this order, so a change here must be made in both.
// @zdy1 carries the tick when storing and is empty when reading.
const QStringList kParams{QStringLiteral("@cMode"), QStringLiteral("@lMode"), QStringLiteral("@billstyle"), QStringLiteral("@zdy1"),
                          QStringLiteral("@Oper_ID")};

} // namespace

BillTypeChoice::BillTypeChoice(client::TdmClient& dm, int functionType)
    : m_dm(dm)
    , m_functionType(functionType)
{
}

// Rows are cleared before the procedure is called, so an error thrown by the call leaves the list
// empty.
void BillTypeChoice::load()
{
    rows.clear();
    client::ClientDataSet read(QStringLiteral("cdsBillTypes"));
    m_dm.OpenProcData(QStringLiteral("Suc_HQ_billgspz"), kParams,
                      {QStringLiteral("R"), m_functionType, 0, QString(), m_dm.login().LoginOperatorId}, read);
    // The setting is read only for function type 6; when it is "3", bill type 161 is left out of
    // the list.
    const bool oneByOne = m_functionType == 6 && m_dm.ReadSysValueCW(QStringLiteral("usesamecostmode")).trimmed() == u"3";
    for (read.first(); !read.eof(); read.next()) {
        const int billstyle = read.fieldByName(u"billstyle").asInteger();
        if (oneByOne && billstyle == 161)
            continue;
        // Only the exact text "True" counts as ticked; other spellings or an empty field give an
        // unticked row.
        rows.append({billstyle, read.fieldByName(u"wh_mc").asString().trimmed(), read.fieldByName(u"SELECTED").asString() == u"True"});
    }
}

// Sends one call per row, ticked or not, so that cleared ticks are stored too. The result says
// that at least one row was sent, not that a tick differs from before. An error thrown midway
// leaves the earlier rows already sent and skips the reload.
bool BillTypeChoice::store()
{
    bool stored = false;
    for (const BillTypeChoiceRow& r : std::as_const(rows)) {
        if (r.billstyle == 0)
            break;
        m_dm.ExecProc(QStringLiteral("Suc_HQ_billgspz"), kParams,
                      {QStringLiteral("M"), m_functionType, r.billstyle, r.ticked ? QStringLiteral("1") : QStringLiteral("0"),
                       m_dm.login().LoginOperatorId});
        stored = true;
    }
    load();
    return stored;
}

TfrmBillConfig::TfrmBillConfig(client::TdmClient& dm, int functionType, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_choice(dm, functionType)
{
    setObjectName(QStringLiteral("frmBillConfig"));
    const auto lib = [&](int n, const QString& fallback) {
        const QString t = dm.GetLibString(n);
        return t.isEmpty() ? fallback : t;
    };
    SetTitle(functionType == 0       ? lib(2881, QStringLiteral("单据配置"))
                 : functionType == 1 ? lib(1399, QStringLiteral("单据配置"))
                                     : QStringLiteral("单据配置"));
    auto* layout = new QVBoxLayout(pnlEntry);
    Main_GenGrid = new QTableWidget(0, 3, pnlEntry);
    Main_GenGrid->setObjectName(QStringLiteral("Main_GenGrid"));
    Main_GenGrid->setHorizontalHeaderLabels(
        {QStringLiteral("行号"), QStringLiteral("单据类型"), QStringLiteral("是否") + dm.GetLibString(2772)});
    Main_GenGrid->verticalHeader()->hide();
    Main_GenGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Main_GenGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(Main_GenGrid, 1);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& caption, auto handler) {
        auto* b = new QPushButton(caption, pnlEntry);
        b->setObjectName(caption);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
    };
    button(QStringLiteral("全选"), [this] { tickAll(true); });
    button(QStringLiteral("全消"), [this] { tickAll(false); });
    button(QStringLiteral("确定"), [this] { confirm(); });
    button(QStringLiteral("取消"), [this] { reject(); });
    layout->addLayout(buttons);
    connect(Main_GenGrid, &QTableWidget::cellClicked, this, [this](int row, int) { toggle(row); });
    // An error while reading is shown as a message and the window still opens, with an empty grid.
    try {
        m_choice.load();
    } catch (const UserError& e) {
        forms::ShowMsg(e.message(), {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    }
    // The window opens with every row ticked, whatever load has read; this call also fills the
    // grid for the first time.
    tickAll(true);
}

// The grid row serves directly as index into the rows, which holds because fillGrid writes them in
// list order. Sorting the grid would break this.
void TfrmBillConfig::toggle(int row)
{
    if (row < 0 || row >= m_choice.rows.size())
        return;
    m_choice.rows[row].ticked = !m_choice.rows[row].ticked;
    fillGrid();
}

void TfrmBillConfig::tickAll(bool ticked)
{
    for (BillTypeChoiceRow& r : m_choice.rows)
        r.ticked = ticked;
    fillGrid();
}

void TfrmBillConfig::confirm()
{
    try {
        // store must stand first: with m_changed on the left, the short circuit would skip the
        // writing once it is true.
        m_changed = m_choice.store() || m_changed;
    } catch (const UserError& e) {
        forms::ShowMsg(e.message(), {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        // Returning before accept keeps the window open after an error, so the operator can try
        // again or cancel.
        return;
    }
    fillGrid();
    accept();
}

// setItem hands each new item to the table, which deletes the one it replaces. A type without a
// name shows its number: an unnamed, ticked type 161 in the third row reads 3, 161, True.
void TfrmBillConfig::fillGrid()
{
    Main_GenGrid->setRowCount(int(m_choice.rows.size()));
    for (int r = 0; r < m_choice.rows.size(); ++r) {
        const BillTypeChoiceRow& row = m_choice.rows.at(r);
        const QStringList cells{QString::number(r + 1), row.name.isEmpty() ? QString::number(row.billstyle) : row.name,
                                row.ticked ? QStringLiteral("True") : QStringLiteral("False")};
        for (int c = 0; c < cells.size(); ++c)
            Main_GenGrid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

// True needs both a confirmed window and at least one row sent, so confirming an empty list gives
// false.
bool ShowBillConfig(client::TdmClient& dm, int functionType, QWidget* parent)
{
    TfrmBillConfig dialog(dm, functionType, parent);
    return dialog.exec() == QDialog::Accepted && dialog.changed();
}

// The Ensure statement runs only when the first query counts nothing, and its own result then
// decides the answer. It takes the function type twice, under two parameter names.
bool EnsureOperatorBillTypes(client::TdmClient& dm, int functionType)
{
    if (dm.SQLFirstValue(QStringLiteral("BillTypeChoice.Has"), {{QStringLiteral("functionType"), functionType}}).toInt() > 0)
        return true;
    return dm.RunSQL(QStringLiteral("BillTypeChoice.Ensure"),
                     {{QStringLiteral("functionType"), functionType}, {QStringLiteral("functionType2"), functionType}})
        > 0;
}

} // namespace ledra::bills
