/*
 * Builds three modal dialogs and runs the server work behind them in the GUI thread. Each dialog
 * hands its logic call a callback that moves the progress bar, and the call's boolean result
 * decides what happens next: the backup and restore dialogs close only on success, while the
 * automatic one closes either way. The Show and Check functions at the end create a dialog on the
 * stack, run it with exec and read its outcome before it goes out of scope.
 */
#include "modules/admin/BackupWindows.h"
#include "modules/admin/AdminWidgets.h"

#include "common/routines/ConfigFile.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::admin {
namespace {

QProgressBar* makeProgressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

// One step of a bar while the server works, round again at its end.
void step(QProgressBar* bar)
{
    // With the range 0 to 100, a bar at 99 goes to 100 and the next call takes it back to 0. The
    // bar shows activity, not a share of the work done.
    bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 1);
}

// The hourglass for a scope.
struct Hourglass {
    // Qt keeps override cursors on a stack, so each set needs one restore. The destructor provides
    // it on every way out of the scope, an exception included.
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmBackUp::TfrmBackUp(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmBackUp"));
    setWindowTitle(QStringLiteral("数据备份"));
    SetTitle(QStringLiteral("服务器备份"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(pnlEntry);
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_name->setMaxLength(AccountBackup::kNameMaxLength + 10); // longer names are refused with their message
    form->addRow(QStringLiteral("数据备份文件名"), m_name);
    layout->addLayout(form);
    auto* autoRow = new QHBoxLayout;
    m_auto = new QCheckBox(QStringLiteral("在退出系统时进行一次自动备份,每 "), pnlEntry);
    m_auto->setObjectName(QStringLiteral("chkAutoBackUp"));
    m_auto->setChecked(m_logic.autoBackup());
    m_days = new QLineEdit(m_logic.daysText(), pnlEntry);
    m_days->setObjectName(QStringLiteral("Edit2"));
    autoRow->addWidget(m_auto);
    autoRow->addWidget(m_days);
    autoRow->addWidget(new QLabel(QStringLiteral("天备份一次。"), pnlEntry));
    layout->addLayout(autoRow);
    m_progress = makeProgressBar(pnlEntry);
    layout->addWidget(m_progress);
    // The clicked signal comes from the user's action and not from setChecked, so showing the
    // stored setting does not write it back. The box takes effect at once, whereas the days text
    // waits for done.
    connect(m_auto, &QCheckBox::clicked, this, [this](bool on) { m_logic.setAutoBackup(on); });
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    connect(addButton(pnlBottom, buttons, QStringLiteral("确定"), QStringLiteral("btnOK")), &QPushButton::clicked, this,
            &TfrmBackUp::btnOKClick);
    connect(addButton(pnlBottom, buttons, QStringLiteral("取消"), QStringLiteral("btnCancel")), &QPushButton::clicked, this,
            &QDialog::reject);
}

// A failed backup sets the bar back to 0 and leaves the dialog open, so the user can change the
// name and press the button again.
void TfrmBackUp::btnOKClick()
{
    m_progress->setValue(0);
    bool made = false;
    {
        // The inner block ends the hourglass before the bar gets its final value and the dialog
        // closes.
        const Hourglass busy;
        made = m_logic.backUp(m_name->text(), [this] {
            ++m_beats;
            step(m_progress);
        });
    }
    m_progress->setValue(made ? m_progress->maximum() : 0);
    if (made)
        accept();
}

// QDialog's accept and reject both end here, so the days text reaches the logic after a cancel as
// well as after a backup. It has to be read before the base class finishes the dialog.
void TfrmBackUp::done(int result)
{
    m_logic.close(m_days->text());
    TfrmDialogParent::done(result);
}

TfrmRestore::TfrmRestore(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(QStringLiteral("数据恢复"));
    SetTitle(QStringLiteral("数据恢复"));
    auto* layout = new QVBoxLayout(pnlEntry);
    m_grid = new QTableWidget(0, 5, pnlEntry);
    m_grid->setObjectName(QStringLiteral("maingrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("账套名称"), QStringLiteral("数据库名称"),
                                       QStringLiteral("备份时间"), QStringLiteral("备份文件名")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_grid);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(pnlEntry);
    m_name->setObjectName(QStringLiteral("Edit1"));
    form->addRow(QStringLiteral("备份文件名"), m_name);
    layout->addLayout(form);
    m_progress = makeProgressBar(pnlEntry);
    layout->addWidget(m_progress);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        // Rows beyond the entries have no items, so item returns null for them. A click on such a
        // row leaves the typed name as it is.
        const QTableWidgetItem* number = m_grid->item(row, 0);
        if (number && !number->text().isEmpty())
            m_name->setText(m_grid->item(row, 4)->text());
    });
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    const QString restoreCaption = dm.GetLibString(3380).isEmpty() ? QStringLiteral("恢复") : dm.GetLibString(3380);
    connect(addButton(pnlBottom, buttons, restoreCaption, QStringLiteral("btnRestoreServer")), &QPushButton::clicked, this,
            &TfrmRestore::btnRestoreServerClick);
    connect(addButton(pnlBottom, buttons, QStringLiteral("删除"), QStringLiteral("btnDelete")), &QPushButton::clicked, this,
            &TfrmRestore::btnDeleteClick);
    connect(addButton(pnlBottom, buttons, QStringLiteral("退出"), QStringLiteral("btnExit")), &QPushButton::clicked, this,
            &QDialog::reject);
    fillGrid();
}

// Reloads the entries and rebuilds the grid from them; the constructor and a deletion both come
// through here. The row count comes from gridRows and not from the number of entries, so rows may
// stay blank below the last entry.
void TfrmRestore::fillGrid()
{
    m_logic.load();
    m_grid->clearContents();
    m_grid->setRowCount(m_logic.gridRows());
    for (int r = 0; r < m_logic.entries().size(); ++r) {
        const BackupEntry& e = m_logic.entries().at(r);
        const QStringList cells{QString::number(r + 1), e.accountSet, e.database, e.date, e.name};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

void TfrmRestore::btnDeleteClick()
{
    // Deletion goes by the grid's current row, while restoring goes by the text in the name field.
    // With no current row currentRow is -1, and nothing is deleted.
    const QTableWidgetItem* name = m_grid->currentRow() >= 0 ? m_grid->item(m_grid->currentRow(), 4) : nullptr;
    if (!name || name->text().trimmed().isEmpty())
        return;
    m_logic.remove(name->text());
    // Refilling destroys the grid's items, so the name pointer must not be used after this call.
    fillGrid();
}

void TfrmRestore::btnRestoreServerClick()
{
    m_progress->setValue(0);
    {
        const Hourglass busy;
        // The result is kept in m_restored because ShowRestore reads it after exec has returned.
        m_restored = m_logic.restore(m_name->text(), [this] {
            ++m_beats;
            step(m_progress);
        });
    }
    m_progress->setValue(m_restored ? m_progress->maximum() : 0);
    if (m_restored)
        accept();
}

TFrmAutobackup::TFrmAutobackup(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FrmAutobackup"));
    auto* layout = new QVBoxLayout(this);
    for (const char16_t* text : {u"正在备份文件", u"系统正在做自动备份，将您目前的数据压缩到", u"服务器端的BACKUP目录下。", u"请耐心等候!"})
        layout->addWidget(new QLabel(QString::fromUtf16(text), this));
    m_progress = makeProgressBar(this);
    layout->addWidget(m_progress);
    setFixedSize(sizeHint());
    // The work starts from a timer and not from the constructor, so it begins only once exec is
    // running the event loop.
    auto* timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, &TFrmAutobackup::tick);
    timer->start();
}

void TFrmAutobackup::tick()
{
    step(m_progress);
    // The backup runs inside the first tick. Should events be processed meanwhile, later ticks
    // only move the bar; m_started is therefore set before the call, not after it, or a second
    // backup could start.
    if (m_started)
        return;
    m_started = true;
    {
        const Hourglass busy;
        m_succeeded = runAutoBackup(m_dm, [this] { step(m_progress); });
    }
    // Closes after a failure too; the caller learns the outcome from succeeded.
    accept();
}

void ShowBackup(client::TdmClient& dm, QWidget* parent)
{
    TfrmBackUp w(dm, parent);
    w.exec();
}

bool ShowRestore(client::TdmClient& dm, int openWindows, QWidget* parent)
{
    const QString face = ReadConfig(dm.programFolder(), u"FaceType", QStringLiteral("1")).trimmed();
    // With one window open, FaceType "1" refuses the restore and any other value lets it go on;
    // two open windows are refused in both cases.
    if (face == u"1" ? openWindows > 0 : openWindows > 1) {
        forms::ShowMsg(QStringLiteral("请关闭所有功能模块窗口,再进行恢复账套的操作。"), {}, forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    TfrmRestore w(dm, parent);
    w.exec();
    return w.restored();
}

bool CheckAutoBackup(client::TdmClient& dm, QWidget* parent)
{
    if (!autoBackupDue(dm))
        return true; // nothing due: no window at all
    TFrmAutobackup w(dm, parent);
    w.exec();
    return w.succeeded();
}

} // namespace ledra::admin
