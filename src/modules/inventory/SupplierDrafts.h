#pragma once

#include "modules/bills/BillRecords.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace ledra::client {
class TdmClient;
}

// The purchase drafts per supplier that the template order statistics and
// the purchase advice make from their confirmed rows: one draft purchase
// bill (34) or purchase order (150) per supplier, a row per confirmed goods
// at its price with tax 17.
namespace ledra::inventory {

struct SupplierDraftLine {
    QString supplier, goods;
    double price = 0;
    QString confirmed; // 确认数量 as entered ("" none)
    QString amount;    // 金额 ("" while nothing is confirmed)
};

// The confirmed quantity typed into a line: an empty text clears the
// amount, a negative one becomes "0", the amount is quantity × price.
void confirmQuantity(SupplierDraftLine& line, const QString& text);

// The distinct suppliers of the lines in the order they first appear.
QStringList draftSuppliers(const QList<SupplierDraftLine>& lines);
// The lines that have both a supplier and a confirmed quantity.
int draftableRows(const QList<SupplierDraftLine>& lines);
// Whether a confirmed quantity is longer than 10 characters (refused).
bool confirmedTooLong(const QList<SupplierDraftLine>& lines);
// The draft kind chosen: 1 purchase bills (34), 2 purchase orders (150).
int supplierDraftBillType(int choice);

// The header fields of every draft.
struct SupplierDraftHead {
    QString date; // the log-in date
    QString rowDate;
    int billType = 34;
    QString store, operatorId, department, summary;
    int period = 0;
};
// One supplier's draft: the header and a row per line of that supplier
// with a confirmed quantity. False when the supplier has no such line.
bool fillSupplierDraft(const SupplierDraftHead& head, const QString& supplier, const QList<SupplierDraftLine>& lines,
                       bills::TBillTitleData& title, bills::TBillDetailDatas& details);

// How the run asks: the warehouse of the drafts (empty: cancelled), the
// kind (1 bills, 2 orders; else cancelled), the confirmation, a notice.
struct SupplierDraftQuestions {
    std::function<QString()> store;
    std::function<int()> kind;
    std::function<bool(const QString& question)> confirm;
    std::function<void(const QString& text)> inform;
};
// The whole run: the refusals (a too long quantity, no usable line), the
// questions, the drafts saved one per supplier (the summary of a bill or of
// an order), the count reported. The drafts saved; -1 when it stopped first.
int makeSupplierDrafts(client::TdmClient& dm, const QList<SupplierDraftLine>& lines, const SupplierDraftQuestions& ask,
                       const QString& billSummary, const QString& orderSummary);

} // namespace ledra::inventory
