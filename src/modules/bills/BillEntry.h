#pragma once

#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::bills {

// Whether the operator may use a bill type, and the window's bill name.
struct BillOpenCheck {
    bool allowed = false;
    QString name;          // the window title (empty for a custom bill type)
    int messageNumber = 0; // the server message of a refusal: 6052 no bill, 8044 no right
};

// The right check of the entry routines: a built-in type by the function of
// its name (for a stored bill "其他收款单" and "其他付款单" are the functions
// "其他收款业务" and "其他付款业务"; `sameName` keeps the name, as posting
// does), a custom type (1000 and up) by the operator's rows of the bill-type
// restriction. billstyle 0 is a bill that is not there (6052).
BillOpenCheck CheckBillOpen(client::TdmClient& dm, int billstyle, bool sameName);

// The server message of a refusal (6052 a bill that is not there, 8044 no
// right, or any other number a load answered), with a text of our own when
// the account set has no such message.
QString RefusalText(client::TdmClient& dm, int messageNumber);

// The help topic of a bill type's window.
QString BillHelpTopic(client::TdmClient& dm, int billstyle);

// The text that replaces any error raised while a bill window is opened.
QString BillOpenFailureText();

} // namespace ledra::bills
