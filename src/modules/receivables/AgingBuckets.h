#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>

namespace ledra::client {
class TdmClient;
}

// The eight age buckets of the receivables aging and the analysis rows
// built from the customers' answers, windowless.
namespace ledra::receivables {

inline constexpr int kAgeBuckets = 8;

struct AgeBucket {
    QString title;
    int width = 0;
    int first = 0, last = 0; // last 0 for the eighth bucket
};
using AgeBuckets = std::array<AgeBucket, kAgeBuckets>;

// The titles and day ranges from the widths: bucket 1 "<w1>天以内", 2 to 7
// the range text (two numbers: first and last day), 8 the open-ended text
// (its first day). A width below 1 takes the one of `stored` instead.
AgeBuckets retitledBuckets(const std::array<int, kAgeBuckets>& widths, const AgeBuckets& stored, const QString& rangeText,
                           const QString& openText);

// The buckets stored in the account set ("Suc_HQ_ZlfxGrid" R).
AgeBuckets loadBuckets(client::TdmClient& dm);
// All eight stored in one transaction (delete, then each appended); false
// and nothing changed when the server refused one.
bool saveBuckets(client::TdmClient& dm, const AgeBuckets& buckets);

// One row of the analysis.
struct AgingRow {
    QString code, name;
    QString limit; // the credit limit ('' none asked)
    std::array<double, kAgeBuckets> amounts{};
    std::array<bool, kAgeBuckets> has{};
    double total = 0;
    bool hasTotal = false;
};

// A customer's row from its answer (rows of TITLE and SKTOTAL, with SK_LMT
// and SKTOTALHJ): each bucket takes the amount of the answer row whose
// title (without trailing blanks) is the bucket's.
AgingRow agingRow(const QString& code, const QString& name, const DataPacket& answer, const QStringList& titles);
// The total row ("合计" or the text given) and the share row ("占全部金额的
// 比例": each bucket's part of the total in percent, 100 each when 0).
AgingRow totalRow(const QList<AgingRow>& rows, const QString& caption);
AgingRow shareRow(const AgingRow& total);

} // namespace ledra::receivables
