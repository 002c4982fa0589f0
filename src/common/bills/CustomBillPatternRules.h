#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

// The rules of a custom bill type's voucher pattern, told by its dialog
// before it stores and applied by the server to what was stored.
namespace ledra::bills {

// The voucher pattern of a custom bill type: one main account on the side
// of the direction ("D" debit, "L" credit) against items on the other side.
struct CustomPatternItem {
    QString code, name, accountId, accountName;
    bool used = false; // drafts or posted rows of the type use its account
};
struct CustomPattern {
    int billstyle = 0;
    QString direction; // "D" or "L"
    QString mainId = QStringLiteral("00000"), mainName = QStringLiteral("全部科目");
    QList<CustomPatternItem> items; // the grid rows, some without account
    bool inUse = false;             // the type has drafts or posted bills
};
// What the checks of a save need beside the pattern.
struct CustomPatternKeys {
    QString receivable, payable;
    std::function<bool(const QString& acid)> isStockAccount;
};

// The message that stops a save, empty when the pattern may be stored:
// a main account, items with code and name on accounts other than the
// main one and each other, not both the receivable and the payable key
// account, no stock account of a product.
QString customPatternRefusal(const CustomPattern& p, const CustomPatternKeys& keys);

// The other side's letter of a direction ("D" debit, else "L").
QString otherPatternLetter(const QString& direction);

} // namespace ledra::bills
