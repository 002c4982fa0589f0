/*
 * Asks for a closing date and runs the cashier's day closing on it. ShowRPSettle first checks that
 * the cashier has been started and only then opens the dialog modally; the button passes the
 * chosen date to closeCashierDay, whose outcome decides whether the dialog closes.
 */
#include "modules/cashier/TfrmRPSettle.h"

#include "modules/cashier/DayClosing.h"
#include "session/messages/Messages.h"
#include "session/services/DataModuleCalls.h"
#include "session/services/SharedLookups.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

inline constexpr int kCashierNotStartedMessage = 2192;

TfrmRPSettle::TfrmRPSettle(forms::DataModuleCalls& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("出纳轧账"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请注意："), this));
    layout->addWidget(new QLabel(QStringLiteral("轧账后，轧账日期前的任何数据都不能再修改！"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("轧账日期"), this));
    // The log-in date is only the proposal; no range is set on the field here, so the chosen date
    // goes to closeCashierDay as it is.
    dtpSettleDate = new QDateEdit(dm.LoginDate(), this);
    dtpSettleDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpSettleDate->setCalendarPopup(true);
    row->addWidget(dtpSettleDate);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    btnSettle = new QPushButton(QStringLiteral("轧账"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addStretch();
    buttons->addWidget(btnSettle);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnSettle, &QPushButton::clicked, this, &TfrmRPSettle::btnSettleClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRPSettle::btnSettleClick()
{
    // Leave ends the dialog with the same result as the cancel button. StayOpen does nothing on
    // purpose: the dialog remains, and the user can pick another date and try again.
    switch (closeCashierDay(m_dm, dtpSettleDate->date())) {
    case DayClosingOutcome::Closed:
        accept();
        break;
    case DayClosingOutcome::Leave:
        reject();
        break;
    case DayClosingOutcome::StayOpen:
        break;
    }
}

void ShowRPSettle(forms::DataModuleCalls& dm, QWidget* parent)
{
    if (forms::RPInitOverUnset(dm)) {
        forms::ShowMsg(dm.GetServerMessage(kCashierNotStartedMessage), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButtons(forms::TMsgButton::mbtOK));
        return;
    }
    // The dialog lives on the stack and exec blocks until it is closed, so dm only has to outlive
    // this call.
    TfrmRPSettle window(dm, parent);
    window.exec();
}

} // namespace ledra::cashier
