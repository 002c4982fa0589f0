/*
 * Shows a list of database servers and returns the one the user picks. ShowServerList runs the
 * search, hands the names to fill and reads the choice once the modal dialog closes. An empty
 * string stands for no choice, both in the dialog's own check and in the result.
 */
#include "server/ui/TfrmServerList.h"

#include "server/settings/ServerDiscovery.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::server {

TfrmServerList::TfrmServerList(QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_showMessage(messageBoxOver(this))
{
    setWindowTitle(QStringLiteral("选择服务器"));
    auto* text = new QLabel(QStringLiteral("下列运行SQL Server的服务器当前在网络上处于活动状态。"), this);
    text->setWordWrap(true);
    auto* label = new QLabel(QStringLiteral("活动服务器(&S):"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstServers"));
    label->setBuddy(m_list);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    connect(m_ok, &QPushButton::clicked, this, &TfrmServerList::accept);
    connect(cancel, &QPushButton::clicked, this, &TfrmServerList::reject);
    // A double click goes through the same accept as the button, and so through its check for a
    // selection.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TfrmServerList::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    m_ok->setEnabled(false);
}

void TfrmServerList::fill(const QStringList& names)
{
    m_list->clear();
    m_list->addItems(filterServerNames(names));
    m_ok->setEnabled(m_list->count() > 0);
}

QString TfrmServerList::selectedServer() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // A list can have a current item that is not selected, so both are required before a name is
    // returned.
    return item && item->isSelected() ? item->text() : QString();
}

void TfrmServerList::accept()
{
    if (selectedServer().isEmpty()) {
        m_showMessage(QMessageBox::Information, noticeCaption(), QStringLiteral("请选择一个活动的服务器！"));
        return;
    }
    QDialog::accept();
}

QString ShowServerList(QWidget* parent)
{
    TfrmServerList dialog(parent);
    // The search runs before the dialog is shown; the wait cursor is taken off before exec so that
    // it does not stay over the dialog.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dialog.fill(availablePostgresServers());
    QApplication::restoreOverrideCursor();
    return dialog.exec() == QDialog::Accepted ? dialog.selectedServer() : QString();
}

} // namespace ledra::server
