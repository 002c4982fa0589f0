#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>

namespace ledra::db::ledger {

inline constexpr int kVoucherBillStyle = 125;
inline constexpr int kDraftSaved = 2;
inline constexpr int kDraftUnfinished = 1;
inline constexpr int kSourceEntered = 5;
inline constexpr int kCustomItems = 16;

// One voucher line as it is staged and stored. Money at scale 4,
// quantities, prices, rates and custom items 11 and 12 at scale 8.
struct VoucherLine {
    QString acid;
    qint64 dr = 0, cr = 0;       // JF_TTotal, DF_TTotal
    qint64 drQty = 0, crQty = 0; // JF_TQTY, DF_TQTY
    qint64 price = 0;
    qint64 drFx = 0, crFx = 0; // wJF_TTotal, wDF_TTotal
    qint64 rate = 0;           // W_Sl
    QString notes, memo;
    QString dcid, proctid, zcid, mcid, jcid, jdjNo, jDate;
    int ifKH = 0;
    int usedType = 0;
    int type = 0;
    QString readOnly = QStringLiteral("F");
    QString redZ = QStringLiteral("F");
    // zdyxm1..16: texts, 11 and 12 scale-8 integers, 13 and 14 integers.
    std::array<QVariant, kCustomItems> custom;

    bool hasCustom() const;
};

// A voucher header as staged.
struct VoucherHeader {
    QString date; // "yyyy-mm-dd"
    int msZt = kSourceEntered;
    qint64 origin = 0;
    QString zy;
    int tsType = 1;
    int pzNo = 0; // 0: the next free number
    int attach = 0;
    QString zdr;
    QString srcKind;
    QString redZ = QStringLiteral("F");
    QString redNdx = QStringLiteral("F");
    qint64 redSource = 0;
};

// A staged voucher: its id becomes the voucher's dcode.
struct VoucherDraft {
    qint64 id = 0;
    VoucherHeader header;
    QList<VoucherLine> lines;
};

// The voucher lines the system makes are in whole fen (0.01, 100 units of
// scale 4), though the costs behind them keep four places: every line
// rounded half away from zero; the difference that leaves between the
// sides goes on the last line of the side with more lines (the debit side
// when both have as many), where the roundings added up; a line that rounds
// to nothing drops out. Lines whose sides differ before are left as they
// are, so that the save refuses them.
void roundToFen(QList<VoucherLine>& lines);
// One amount of scale 4 rounded to whole fen, half away from zero.
qint64 roundedToFen(qint64 units);
// Whether a balance is more than half a fen: what a voucher in fen leaves
// of a balance with four places (at most half a fen) counts as none.
bool beyondHalfFen(qint64 units);
// SQL: whether the prepared voucher entry h.qdcode has a line that rounds
// to a fen at least; an entry without one can never become a voucher, so
// the closes do not wait for it.
QString preparedEntryRoundsToAFenSql();

// ", COALESCE(s.zdyxm1, '') … , COALESCE(s.zdyxm16, '')": the custom items
// of a line read through "LEFT JOIN Pz_sdsup s" (0 for the numeric items
// 11 to 14, '' for the others when the line has none).
QString customItemColumns();

} // namespace ledra::db::ledger
