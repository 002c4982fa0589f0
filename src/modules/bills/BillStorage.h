#pragma once

#include "common/bills/BillPacket.h"
#include "modules/bills/BillRecords.h"

#include <QtCore/QVariant>

#include <functional>

namespace ledra::controls {
class TParams;
}
namespace ledra::client {
class TdmClient;
}

namespace ledra::bills {

// The process modes of ProcessBill.
enum enProcessMode { pmSave = 0, pmSaveAs = 1, pmDraft = 2, pmUpdate = 3, pmDelete = 4, pmRed = 5, pmAuditing = 6, pmKeepAccount = 7 };

// No detail rows to save, draft or post.
inline constexpr int kNoDetailRows = -6053;

// The head's "@Draft" for a mode: 7 an order stored as draft, 1 any other
// draft, 2 an order posted or updated, 8 the opening bills 170 and 171, else 3.
int DraftStateFor(int mode, bool isOrder, int billstyle);

// The records as the shared codec packs them (money at 4 decimals,
// quantities and prices at 8).
BillHead toPacketHead(const TBillTitleData& title, int draft);
BillRow toPacketRow(const TBillDetailData& row);
BillSerial toPacketSerial(const TBillSerialData& serial);

// The owner data of ProcessBill for a mode: null when the mode is not sent
// (pmDelete, pmAuditing, pmKeepAccount and any other) or, for pmSave,
// pmDraft and pmUpdate, when there is no detail row (noRows set then).
QVariant BuildBillPacket(int mode, bool isOrder, const TBillTitleData& title, const TBillDetailDatas* details,
                         const TBillSerialDatas* serials, const QVariant& extra, bool* noRows = nullptr);

// The server call: (mode, isOrder, owner data, var out params) -> result.
using ProcessBillCall = std::function<int(int mode, bool isOrder, const QVariant& ownerData, QVariant& outParams)>;
ProcessBillCall processBillOf(client::TdmClient& dm);

// ProcessBillEx: packs and calls; -6053 without rows (no call), 0 for a mode
// that is not sent (no call), else the server's result. The reply's
// parameters go into outParams when both are there.
int ProcessBillEx(const ProcessBillCall& call, int mode, bool isOrder, const TBillTitleData& title, const TBillDetailDatas* details,
                  const TBillSerialDatas* serials, const QVariant& extra, controls::TParams* outParams);
int SaveBill(const ProcessBillCall& call, bool isOrder, const TBillTitleData& title, const TBillDetailDatas& details,
             const TBillSerialDatas* serials, const QVariant& extra, controls::TParams* outParams);
int UpdateBill(const ProcessBillCall& call, bool isOrder, const TBillTitleData& title, const TBillDetailDatas& details,
               const TBillSerialDatas* serials, const QVariant& extra, controls::TParams* outParams);
int SaveBillDraft(const ProcessBillCall& call, bool isOrder, const TBillTitleData& title, const TBillDetailDatas& details,
                  const TBillSerialDatas* serials, const QVariant& extra);
int SaveBillDraftNoSerials(const ProcessBillCall& call, bool isOrder, const TBillTitleData& title, const TBillDetailDatas& details);
int SaveBillDraftNotOrder(const ProcessBillCall& call, const TBillTitleData& title, const TBillDetailDatas& details);
int ProcessBillOwner(const ProcessBillCall& call, int mode, bool isOrder, const QVariant& owner, controls::TParams* outParams);
int CopyBill(const ProcessBillCall& call, int dcode, bool doCopy);
int RedReverseBill(const ProcessBillCall& call, int dcode, const QString& operatorId, const QString& loginDate,
                   controls::TParams* outParams);

// ModifyBill: the same call shape as ProcessBill.
ProcessBillCall modifyBillOf(client::TdmClient& dm);
// Bill types a posted bill of which is never deleted through ModifyBill (-8112).
bool isUndeletableType(int billstyle);
// ModifyBillUpdate: a changed posted bill (its rows marked 'N', 'M', 'D';
// none travel as null); 0 without a call for an order. The extra value is
// [dcode, billstyle, operator, the bill's date]. `feeItems`: the fee item
// lines of a changed fee allocation bill (its shares must make them up;
// without them the server keeps the stored ones).
int ModifyBillUpdate(const ProcessBillCall& modify, bool isOrder, const TBillTitleData& title, const TBillDetailDatas& details,
                     const QString& operatorId, controls::TParams* outParams, const TBillSerialDatas* feeItems = nullptr);
// ModifyBillDelete: 0 without a call for an order, -8112 for the types that
// are never deleted; the extra value carries the log-in date.
int ModifyBillDelete(const ProcessBillCall& modify, bool isOrder, int billstyle, int dcode, const QString& operatorId,
                     const QString& loginDate, controls::TParams* outParams);

// DeleteBill: an order that is not a draft through "Suc_deledOrder", a
// draft through "suc_deledsd_lead", a posted bill through
// "P_SC_JXC_DEL_VCHTYPE_DATA;1"; the procedure's value.
int DeleteBill(client::TdmClient& dm, int dcode, bool isDraft, bool isOrder);

// CopyBillToDraft: the draft dcode copied into a new draft of billstyle
// ("Suc_Fzdraftto;1"); zdy1 is the draft's own type. Negative: refused,
// else the number of the message that reports the copy. Money bills are
// refused by the caller before the call.
int CopyBillToDraft(client::TdmClient& dm, int dcode, int billstyle, int zdy1, const QString& szzcid);
// SubmitDraft: the draft handed on to the maker ZDR, deleted after when
// isDelete ("Suc_Tjdraft;1"); negative: refused.
int SubmitDraft(client::TdmClient& dm, int dcode, const QString& zdr, bool isDelete);

} // namespace ledra::bills
