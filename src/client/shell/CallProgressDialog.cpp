/*
 * Raises the wait signs in two steps as waiting() is told ever longer times, and takes both down
 * in finished(). m_cursor and m_dialog record what is up, so repeated calls add nothing twice.
 */
#include "client/shell/CallProgressDialog.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>

namespace ledra::client {

CallProgressDialog::CallProgressDialog() = default;

CallProgressDialog::~CallProgressDialog()
{
    // Gives the cursor back if the object goes while a call is still being waited for.
    finished();
}

QString CallProgressDialog::waitText(qint64 waitedMs)
{
    // Whole seconds, rounded down: 1999 ms reads as 1.
    return QStringLiteral("正在等待服务器完成操作，已等待 %1 秒……").arg(waitedMs / 1000);
}

void CallProgressDialog::waiting(QStringView, qint64 waitedMs)
{
    // Qt stacks override cursors, so exactly one is set for the one restore in finished().
    if (waitedMs >= kCursorAfterMs && !m_cursor) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursor = true;
    }
    if (waitedMs >= kDialogAfterMs) {
        if (!m_dialog) {
            m_dialog = std::make_unique<QProgressDialog>(QApplication::activeWindow());
            m_dialog->setWindowTitle(QStringLiteral("提示"));
            m_dialog->setCancelButton(nullptr); // the server finishes what it began
            m_dialog->setRange(0, 0);           // no end known: a moving bar
            m_dialog->setMinimumDuration(0);
            m_dialog->setWindowModality(Qt::ApplicationModal);
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
            m_dialog->show();
        }
        m_dialog->setLabelText(waitText(waitedMs));
        m_dialog->setValue(0);
    }
    // Input stays queued, so a click cannot start a second call inside this one.
    if (m_cursor)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CallProgressDialog::finished()
{
    if (m_dialog) {
        m_dialog->hide();
        m_dialog.reset();
    }
    if (m_cursor) {
        QGuiApplication::restoreOverrideCursor();
        m_cursor = false;
    }
}

} // namespace ledra::client
