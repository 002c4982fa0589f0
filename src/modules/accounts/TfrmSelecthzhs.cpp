/*
 * Lets the user set the project on the voucher lines of one bill, identified by m_dcode. load()
 * fetches the lines through a stored procedure, a double click replaces a line's project in
 * memory, and save() sends the lines back through the same procedure one by one. m_lines and the
 * grid rows run in parallel, which pickProject() relies on.
 */
#include "modules/accounts/TfrmSelecthzhs.h"

#include "modules/accounts/PacketCells.h"
#include "modules/accounts/SetupWindowKit.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {
namespace {

// Shared by both calls of the procedure, so each value list must keep this order and length. The
// first value picks the mode: L loads the lines, S stores one.
const QStringList kParams{QStringLiteral("@cMode"), QStringLiteral("@dcode"), QStringLiteral("@acid"), QStringLiteral("@mcid"),
                          QStringLiteral("@nTYPE")};

// An empty string means that there is no refusal to show. For example, -9222 gives the text about
// the cashier's signature, and save() then stops.
QString refusalText(int code)
{
    switch (code) {
    case -9221:
        return QStringLiteral("凭证已经被审核,更改辅助核算失败!");
    case -9222:
        return QStringLiteral("凭证已经被出纳签字,更改辅助核算失败!");
    case -9223:
        return QStringLiteral("凭证已经被合并,更改辅助核算失败!");
    case -9225:
        return QStringLiteral("项目已经被分类或删除,更改辅助核算失败!");
    case -8107:
        return QStringLiteral("单据已经被删除,更改辅助核算失败!");
    default:
        return {};
    }
}

} // namespace

TfrmSelecthzhs::TfrmSelecthzhs(client::TdmClient& dm, qint64 dcode, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dcode(dcode)
{
    setObjectName(QStringLiteral("frmSelecthzhs"));
    setWindowTitle(QStringLiteral("设置科目辅助核算-项目"));
    SetTitle(QStringLiteral("设置科目辅助核算-项目"));
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->addWidget(new QLabel(QStringLiteral("(双击可以修改辅助核算科目)"), pnlEntry));
    Main_GenGrid = rowsTable(pnlEntry, "Main_GenGrid",
                             {QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目全名"), QStringLiteral("辅助核算")});
    layout->addWidget(Main_GenGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = addButton(pnlEntry, buttons, QStringLiteral("保存"));
    btnCancel = addButton(pnlEntry, buttons, QStringLiteral("取消"));
    layout->addLayout(buttons);
    connect(Main_GenGrid, &QTableWidget::cellDoubleClicked, this, [this](int row) { pickProject(row); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 360);
}

bool TfrmSelecthzhs::load()
{
    client::ClientDataSet rows;
    const int r = services().dataModule().OpenProcData(QStringLiteral("Suc_GZ_fzhs"), kParams,
                                                       {QStringLiteral("L"), m_dcode, QString(), QString(), 0}, rows);
    m_lines.clear();
    const DataPacket& p = rows.data();
    // A negative result counts as no lines: the grid gets zero rows, the loop is not entered and
    // the method returns false.
    Main_GenGrid->setRowCount(r < 0 ? 0 : int(p.rowCount()));
    for (qsizetype i = 0; r >= 0 && i < p.rowCount(); ++i) {
        // The project starts as Checkmcid and is overwritten when the user picks another.
        m_lines.append({cellText(p, i, "acid"), cellText(p, i, "Checkmcid")});
        Main_GenGrid->setItem(int(i), 0, new QTableWidgetItem(QString()));
        Main_GenGrid->setItem(int(i), 1, new QTableWidgetItem(cellText(p, i, "AtypeACode")));
        Main_GenGrid->setItem(int(i), 2, new QTableWidgetItem(cellText(p, i, "Atypewh_mc")));
        // This empty cell must exist, because pickProject() writes to item(row, 3) without a null
        // test.
        Main_GenGrid->setItem(int(i), 3, new QTableWidgetItem(QString()));
    }
    return !m_lines.isEmpty();
}

void TfrmSelecthzhs::pickProject(int row)
{
    // Rows without an acid or a project value cannot be edited; save() skips the same rows.
    if (row < 0 || row >= m_lines.size() || m_lines[row].acid.isEmpty() || m_lines[row].project.isEmpty())
        return;
    basedata::TBaseArray picked;
    if (!basedata::SelectBaseByLetter(services().dataModule(), u'M', u'0', QString(), m_lines[row].project, QString(), TBaseSelectOptions{},
                                      picked, this)
        || picked.isEmpty())
        return;
    // The grid shows the name while the line keeps the id that save() sends. Only the first picked
    // entry is used.
    Main_GenGrid->item(row, 3)->setText(picked.first().FullName);
    m_lines[row].project = picked.first().TypeID;
}

bool TfrmSelecthzhs::save()
{
    for (const Line& l : m_lines) {
        if (l.acid.isEmpty() || l.project.isEmpty())
            continue;
        const int r = services().dataModule().ExecProc(QStringLiteral("Suc_GZ_fzhs"), kParams,
                                                       {QStringLiteral("S"), m_dcode, l.acid, l.project, 0});
        // Each line is a call of its own. With three lines and a refusal on the second, the first
        // has already been sent and the third has not; the window stays open, and the next 保存
        // starts again from the first line.
        if (const QString refused = refusalText(r); !refused.isEmpty()) {
            notice(refused);
            return false;
        }
    }
    m_stored = true;
    return true;
}

bool EditLineProjectItem(client::TdmClient& dm, qint64 dcode, QWidget* parent)
{
    TfrmSelecthzhs window(dm, dcode, parent);
    // Without lines the window is not shown. The caller gets the same false for that as for a
    // cancelled window.
    if (!window.load())
        return false;
    window.exec();
    return window.stored();
}

} // namespace ledra::accounts
