#pragma once

#include "common/data/DataPacket.h"
#include "forms/print/core/PrintData.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class QWidget;

namespace ledra::client {
class TdmClient;
}

namespace ledra::vouchers {

// Which print data a saved voucher gets: the search lists' (the account
// followed by "→" and the partner name in the pick list, without it in the
// open list, empty cells for zero amounts) or the continuous printing
// dialog's (head names with full-width colons, "0" printed).
enum class VoucherPrintVariant { PickList, OpenList, BatchDialog };

// Which vouchers a run prints: every one, those with a line on a cash or
// bank account, or those without.
enum class CashierFilter { Any, WithCash, WithoutCash };

// The print head (twelve named values) and body of one saved voucher, read
// from the server. found false when the voucher is not there or the filter
// rejects it.
struct VoucherPrintData {
    bool found = false;
    QList<forms::TPrintHeadItem> head;
    DataPacket body;
};
VoucherPrintData buildVoucherPrintData(client::TdmClient& dm, int voucherId, VoucherPrintVariant variant,
                                       CashierFilter filter = CashierFilter::Any);

// The voucher window's print data: thirteen head values from the window's
// fields, ten body columns from its grid rows and line records, and the
// template by content: "凭证" + "有出纳" / "无出纳" (a line on a cash or
// bank account) + "外币" (foreign columns shown) + "数量" (a quantity).
class VoucherDocument;
class VoucherGrid;
VoucherPrintData voucherWindowPrintData(client::TdmClient& dm, const VoucherDocument& doc, const VoucherGrid& grid, QString& templateName);

// The voucher window's print command: 'G' print (to outputFile as PDF when
// given), 'V' preview, 'P' the template editor. With option 16 only an
// audited voucher prints; with option 10 a changed voucher is offered for
// saving first (printing goes on whatever the save answers).
bool printVoucherFromWindow(client::TdmClient& dm, VoucherDocument& doc, const VoucherGrid& grid, QChar printMode,
                            const QString& outputFile = {});

// Hands one voucher's print data to the print layer with the template
// (mode 0 preview, 1 print, 2 PDF to outputFile); false when nothing was made.
bool printVoucherData(const VoucherPrintData& data, const QString& templateName, int mode, const QString& outputFile);

// Prints the vouchers one print job each with the template "凭证有出纳"
// (mode 2: "<folder>/<n>.pdf", n counting from 1). progress(done, total)
// comes before each voucher; false stops the run. The vouchers printed.
int printVouchers(client::TdmClient& dm, const QList<int>& voucherIds, int mode, const QString& folder, VoucherPrintVariant variant,
                  const std::function<bool(int done, int total)>& progress, CashierFilter filter = CashierFilter::Any,
                  const QString& templateName = QStringLiteral("凭证有出纳"));

// The continuous printing of a period's vouchers of one type within a number
// range ("凭证连续打印"): filter WithCash with the template "凭证有出纳", the
// others with "凭证无出纳". "凭证起止编号录入错误！" for a first number below 1
// or a last below it, "可打印的凭证张数为0!" when the filter leaves none.
// The vouchers printed.
int printVoucherRange(client::TdmClient& dm, int period, int typeId, int firstNumber, int lastNumber, CashierFilter filter, int mode,
                      const QString& folder, const std::function<bool(int done, int total)>& progress = {});

// "凭证连续打印": period, voucher type and number range; with one type
// defined the cashier's and the other vouchers print apart.
void ShowVoucherBatchPrint(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::vouchers
