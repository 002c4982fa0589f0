/*
 * Shows the system log in a child window and lets the user change its dates, export it and clear
 * it. The log object m_log does the querying, exporting and clearing and holds the date range; the
 * window turns its results into messages and grid rows. InitForm runs the first Query, and a
 * successful one goes through showListing, which hands the rows of m_log to the grid. A change of
 * dates and an export end in a new Query, while a clearing shows the rows m_log then holds.
 */
#include "modules/desktop/TfrmSysEnventLog.h"

#include "protocol/client/ServerConnection.h"
#include "session/TdmClient.h"
#include "controls/grid/GeneralGrid.h"
#include "session/messages/Messages.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::desktop {
namespace {

void information(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

} // namespace

TfrmSysEnventLog::TfrmSysEnventLog(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryParent(dm, parent)
    , m_dm(dm)
    , m_log(dm)
{
    setObjectName(QStringLiteral("frmSysEnventLog"));
    // ShowSysEventLog creates the window without a parent and keeps no pointer to it, so closing
    // is what frees it. Nothing may use the window after close().
    setAttribute(Qt::WA_DeleteOnClose);
    FunctionCaption = QStringLiteral("系统日志");
    ProcName = QStringLiteral("Jb_HQ_RZ");
    // The log grows without bound: the listing reads it a page at a time.
    QueryInPages = true;
    auto* layout = new QVBoxLayout(pnlEntry);
    Main_GenGrid = new controls::TGeneralGrid(pnlEntry);
    Main_GenGrid->setObjectName(QStringLiteral("Main_GenGrid"));
    // The two lists meet at the slot name before the semicolon: 字符串3 is bound to the field EVENT
    // here and headed 事件 below. ID号 is bound but has no shown column.
    Main_GenGrid->Model().FieldListNameVs() = {QStringLiteral("字符串4;DATE"), QStringLiteral("字符串1;HOSTNAME"),
                                               QStringLiteral("字符串2;etion"), QStringLiteral("字符串3;EVENT"),
                                               QStringLiteral("ID号;etionID")};
    Main_GenGrid->Model().FieldListAll() = {QStringLiteral("行号;FIX"), QStringLiteral("字符串4;") + dm.GetLibString(1463),
                                            QStringLiteral("字符串1;计算机名"), QStringLiteral("字符串2;操作员"),
                                            QStringLiteral("字符串3;事件")};
    layout->addWidget(Main_GenGrid, 1);
    auto* buttons = new QHBoxLayout;
    // Buttons stand in the order of these calls, and the stretch added before the last one pushes
    // 关闭 to the right edge.
    auto add = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, pnlEntry);
        b->setObjectName(QLatin1StringView(name));
        buttons->addWidget(b);
        return b;
    };
    btnDate = add(QStringLiteral("日期选择"), "btnDate");
    // A caption the library leaves empty falls back to the built-in text; 清除 and the window title
    // follow the same rule.
    btnExPort = add(dm.GetLibString(3328).isEmpty() ? QStringLiteral("导出") : dm.GetLibString(3328), "btnExPort");
    btnClear = add(dm.GetLibString(3329).isEmpty() ? QStringLiteral("清除") : dm.GetLibString(3329), "btnClear");
    buttons->addStretch();
    btnClose = add(QStringLiteral("关闭"), "btnClose");
    layout->addLayout(buttons);
    connect(btnDate, &QPushButton::clicked, this, &TfrmSysEnventLog::btnDateClick);
    connect(btnExPort, &QPushButton::clicked, this, &TfrmSysEnventLog::btnExPortClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmSysEnventLog::btnClearClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    SetTitle(dm.GetLibString(3308).isEmpty() ? QStringLiteral("系统日志") : dm.GetLibString(3308));
}

void TfrmSysEnventLog::InitForm()
{
    TfrmQueryParent::InitForm();
    Query();
}

void TfrmSysEnventLog::Query()
{
    // A refused listing says why (the server's refusal or its code); the rows shown stay.
    int code = 0;
    // A refusal arrives in two ways: as a ServerError carrying its own text, or as a negative code
    // that queryRefusalText puts into words. Both return before showListing; zero and above count
    // as success.
    try {
        code = m_log.query();
    } catch (const ServerError& e) {
        information(e.message());
        return;
    }
    if (code < 0) {
        information(forms::queryRefusalText(code, forms::RefusalStyle::Dialog, services()));
        return;
    }
    showListing();
}

void TfrmSysEnventLog::showListing()
{
    // The grid shows the listing in paged mode: only the pages it draws are read.
    cdsGetRecordSet = m_log.rows();
    // Works on cdsGetRecordSet, so the rows must be assigned first.
    ShowQueryData();
}

// The box opens on the range now in force. Cancelling returns before m_log is touched, so its
// dates and the rows shown stay; after OK both dates are taken over before Query reads them.
void TfrmSysEnventLog::btnDateClick()
{
    // The condition box of the dates, on the window's slots.
    Conditions.set(btDateBegin, m_log.beginDate);
    Conditions.set(btDateEnd, m_log.endDate);
    if (!forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
        return;
    m_log.beginDate = Conditions.text(btDateBegin).trimmed();
    m_log.endDate = Conditions.text(btDateEnd).trimmed();
    Query();
}

void TfrmSysEnventLog::exportTo(const QString& chosenName)
{
    if (chosenName.trimmed().isEmpty()) {
        information(m_dm.GetServerMessage(2262));
        return;
    }
    QString error;
    // On failure the reason comes back in error and the list is not read again; a success is
    // reported first and then followed by a fresh Query.
    if (!m_log.exportTo(chosenName + QStringLiteral(".txt"), &error)) {
        information(error);
        return;
    }
    information(m_dm.GetServerMessage(8004));
    Query();
}

void TfrmSysEnventLog::btnExPortClick()
{
    // With no rows there is nothing to export, so the file dialog does not even open.
    if (m_log.rowCount() == 0)
        return;
    const QString name = QFileDialog::getSaveFileName(this, QString(),
                                                      QDir(m_dm.programFolder()).filePath(QStringLiteral("data/exportLog")),
                                                      QStringLiteral("Text files (*.txt)"));
    // getSaveFileName gives a null string when cancelled. Leaving here keeps a cancel silent,
    // whereas exportTo would answer the blank name with a message.
    if (name.isNull())
        return;
    exportTo(name);
}

void TfrmSysEnventLog::clearExported()
{
    QString error;
    // An empty return value means failure, with the reason in error; otherwise it is the text to
    // show. The current time is passed in rather than read by the log.
    const QString message = m_log.exportAndClear(QDateTime::currentDateTime(), &error);
    if (message.isEmpty()) {
        information(error); // the log stays as it was
        return;
    }
    information(message);
    showListing();
}

void TfrmSysEnventLog::btnClearClick()
{
    // Any answer but OK, closing the question included, leaves the log untouched.
    if (forms::ShowMsg(m_dm.GetServerMessage(8015), QString(), forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    clearExported();
}

void ShowSysEventLog(client::TdmClient& dm, const QString& text)
{
    auto* window = new TfrmSysEnventLog(dm);
    // Set before the window is shown, so the text is in place when the log is first used.
    window->logic().eventText = text;
    forms::ShowMdiChild(window);
}

} // namespace ledra::desktop
