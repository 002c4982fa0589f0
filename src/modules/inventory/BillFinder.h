#pragma once

#include "forms/base/core/QueryDescription.h"

#include <functional>

// The any-condition bill finder ('W', "单据查找") and the period journal
// ('C', "时间段流水账"): their descriptions and condition dialogs, the bill
// types that are never red-reversed, deleted or copied, the function whose
// detail right 92 allows a red reversal, and the texts of the server's
// refusals. Qt Core only.
namespace ledra::forms {
struct TCondition;
}

namespace ledra::inventory {

forms::QueryDescription billFinderDescription(QChar mode, const QString& operatorId);
forms::TCondition billFinderConditions(QChar mode);

bool isNeverReversed(int billType);
bool isNeverDeleted(int billType);
bool isNeverCopied(int billType);
// The function number whose detail right 92 allows reversing a bill type
// below 1000; 0 when the table names none.
int reversalRightFunction(int billType);
// Orders (150, 151) are not bills of the finder.
bool isOrderType(int billType);

// What a refusal names: the kind of base record and the output parameter
// that holds its id.
struct RefusalName {
    int kind = 0; // 2 goods, 3 partner, 1 account, 8 store; 0 none
    const char* param = nullptr;
    bool withMinimumPrice = false; // 8062: the goods and its minimum sale price
};
// The name a refusal of red reversal (`deleting` false) or of deletion
// carries; kind 0 when its message takes no name.
RefusalName refusalName(int code, bool deleting);
// The text shown for a refusal: server message |code| filled with `names`
// in order ("%s"), or followed by "(code)" when it names nothing.
QString refusalText(int code, const QString& message, const QStringList& names);

} // namespace ledra::inventory
