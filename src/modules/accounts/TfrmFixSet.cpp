/*
 * Shows the key items with their accounts and comparison marks on one page, and asset balances
 * against account balances on the other. Double clicks change an item in m_setup and redraw just
 * that cell; confirmSave() asks, saves and reads everything again. Grid rows index the lists of
 * m_setup directly, so sorting a grid on its own would make edits hit the wrong item. The
 * constructor only builds the window, so reload() has to run before it is shown.
 */
#include "modules/accounts/TfrmFixSet.h"

#include "modules/accounts/SetupWindowKit.h"

#include "common/format/NumberFormat.h"
#include "forms/help/Help.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {

using forms::TMsgButton;
using forms::TMsgKind;

namespace {

const QString kCaption = QStringLiteral("提示信息");

void tell(const QString& text)
{
    notice(text, kCaption);
}

bool ask(const QString& text)
{
    // Only OK counts as yes; any other result is false.
    return forms::ShowMsg(text, kCaption, TMsgKind::mkConfirmation, TMsgButton::mbtOK | TMsgButton::mbtCancel) == forms::mrOk;
}

QTableWidget* grid(QWidget* owner, const QStringList& heads)
{
    // No name is passed, so the caller sets the object name. The widths cover the first three
    // columns, which both grids have.
    auto* g = rowsTable(owner, nullptr, heads);
    g->setColumnWidth(0, 30);
    g->setColumnWidth(1, 120);
    g->setColumnWidth(2, 150);
    return g;
}

void put(QTableWidget* g, int row, int column, const QString& text, const QColor& colour = Qt::black)
{
    // The table takes ownership of the new cell and deletes the one it replaces, so put() may be
    // repeated on the same cell.
    auto* item = new QTableWidgetItem(text);
    item->setForeground(colour);
    g->setItem(row, column, item);
}

} // namespace

TfrmFixSet::TfrmFixSet(client::TdmClient& dm, QWidget* parent)
    : Tqmxcwform(dm, parent)
    , m_setup(dm)
{
    setObjectName(QStringLiteral("frmFixSet"));
    FunctionCaption = QStringLiteral("业务单据核算科目设置");
    setWindowTitle(QStringLiteral("业务单据核算科目设置"));
    YtxFile = QStringLiteral("业务单据核算科目设置");
    auto* layout = new QVBoxLayout(pnlBody);
    layout->setContentsMargins(0, 0, 0, 0);
    pages = new QTabWidget(pnlBody);
    GdgSubject = grid(pages, {QStringLiteral("行号"), QStringLiteral("业务项目"), QStringLiteral("总账科目"), QStringLiteral("余额对比")});
    GdgSubject->setObjectName(QStringLiteral("GdgSubject"));
    GdgCheck = grid(pages,
                    {QStringLiteral("行号"), QStringLiteral("固定项目"), QStringLiteral("资产余额"), QStringLiteral("对应核算科目"),
                     QStringLiteral("核算余额")});
    GdgCheck->setObjectName(QStringLiteral("GdgCheck"));
    pages->addTab(GdgSubject, QStringLiteral("科目设置(&K)"));
    pages->addTab(GdgCheck, QStringLiteral("余额对比(&Y)"));
    layout->addWidget(pages, 1);
    // 确定 before the base's 打印 and 退出, 帮助 after them.
    BitBtn3 = new QPushButton(QStringLiteral("确定(&O)"), pnlBottom);
    BitBtn4 = new QPushButton(QStringLiteral("帮助(&H)"), pnlBottom);
    // Qt makes push buttons in a dialog auto-default, so Enter could press one of them; that is
    // switched off here.
    for (QPushButton* b : {BitBtn3, BitBtn4})
        b->setAutoDefault(false);
    bottomRow()->insertWidget(1, BitBtn3);
    bottomRow()->addWidget(BitBtn4);
    BitBtn1->setText(QStringLiteral("退出(&X)"));
    // Columns count from 0, so 2 is 总账科目 and 3 is 余额对比. Double clicks on the other two columns
    // change nothing here.
    connect(GdgSubject, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 2)
            changeAccount(row);
        else if (column == 3)
            toggleCompare(row);
    });
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmFixSet::confirmSave);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // confirmSave() returns no result, so either answer to its question is followed by
        // closing.
        confirmSave();
        reject();
    });
    connect(BitBtn4, &QPushButton::clicked, this,
            [this] { forms::ShowHelp(services().GetFunctionHelp(QStringLiteral("业务单据核算科目设置"))); });
    resize(620, 520);
}

void TfrmFixSet::reload()
{
    // Loading comes first, since fill() takes both grids from m_setup and reads nothing itself.
    m_setup.load();
    fill();
}

void TfrmFixSet::fill()
{
    const QList<BillAccountItem>& items = m_setup.items();
    GdgSubject->clearContents();
    GdgSubject->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        put(GdgSubject, r, 0, QString::number(r + 1));
        put(GdgSubject, r, 1, items[r].name);
        put(GdgSubject, r, 2, items[r].accountText);
        put(GdgSubject, r, 3, items[r].compare ? QStringLiteral("√") : QString());
    }
    const QList<AssetComparison>& rows = m_setup.comparison();
    GdgCheck->clearContents();
    GdgCheck->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Chosen once per row, so a difference turns all five cells red and not just the two
        // amounts.
        const QColor colour = rows[r].differs() ? Qt::red : Qt::black;
        put(GdgCheck, r, 0, QString::number(r + 1), colour);
        put(GdgCheck, r, 1, rows[r].name, colour);
        put(GdgCheck, r, 2, RoundTo4Str(rows[r].assets), colour);
        put(GdgCheck, r, 3, rows[r].accountText, colour);
        put(GdgCheck, r, 4, RoundTo4Str(rows[r].balance), colour);
    }
}

int TfrmFixSet::rowOfItem(const QString& projectId) const
{
    // Turns a project id into a row number. The first match wins; -1 means none, and
    // changeAccount() and toggleCompare() ignore that value.
    for (int r = 0; r < m_setup.items().size(); ++r)
        if (m_setup.items().at(r).projectId == projectId)
            return r;
    return -1;
}

void TfrmFixSet::changeAccount(int row)
{
    if (row < 0 || row >= m_setup.items().size())
        return;
    // Tested before the question and the picker, so nobody is led through both for an item that is
    // locked. An empty text means that the account may change.
    if (const QString locked = m_setup.mayChange(row); !locked.isEmpty()) {
        tell(locked);
        return;
    }
    if (!ask(QStringLiteral("设置会计科目会使账务产生影响，确定设置科目吗？")))
        return;
    TAtypeBase chosen;
    // A false result from the picker and a choice with a blank id both leave the item unchanged.
    if (!SelectAccount(services().dataModule(), QString(), QString(), chosen, 0, false, true, QString(), false, this)
        || chosen.dataid.trimmed().isEmpty())
        return;
    if (const QString refused = m_setup.setAccount(row, chosen.dataid); !refused.isEmpty()) {
        tell(refused);
        return;
    }
    // Reached only when setAccount() gave no refusal. The text comes from the item and not from
    // the picker, so the cell shows what m_setup holds; the comparison page waits for the next
    // reload().
    put(GdgSubject, row, 2, m_setup.items().at(row).accountText);
}

void TfrmFixSet::toggleCompare(int row)
{
    if (row < 0 || row >= m_setup.items().size())
        return;
    m_setup.toggleCompare(row);
    // Drawn from the item after the call, so the mark cannot drift from m_setup.
    put(GdgSubject, row, 3, m_setup.items().at(row).compare ? QStringLiteral("√") : QString());
}

void TfrmFixSet::confirmSave()
{
    if (pages->currentIndex() != 0)
        return;
    if (ask(QStringLiteral("是否保存科目设置的修改？"))) {
        m_setup.save();
        tell(QStringLiteral("科目设置修改完成。"));
    }
    // Runs after either answer: after 取消 the grids go back to what load() delivers, and after OK
    // the comparison page is refilled as well.
    reload();
}

void ShowBillAccountSetup(client::TdmClient& dm, QWidget* parent)
{
    TfrmFixSet window(dm, parent);
    window.reload();
    window.exec();
}

} // namespace ledra::accounts
