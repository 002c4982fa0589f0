#pragma once

#include <QtCore/QtGlobal>

// The two sides of a bank line as the reconciliation compares them: a
// negative amount counts on the other side. Shared by the reconciliation's
// matching on the client and its balance check on the server.
namespace ledra::cashier {

struct Sides {
    qint64 debit = 0, credit = 0;
};

inline Sides sidesOf(qint64 debit, qint64 credit)
{
    return {(debit > 0 ? debit : 0) + (credit < 0 ? -credit : 0), (credit > 0 ? credit : 0) + (debit < 0 ? -debit : 0)};
}

} // namespace ledra::cashier
