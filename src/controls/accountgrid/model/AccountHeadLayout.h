#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <vector>

// The fixed heads of the account books: one layout per mode and variant,
// built in code. A layout names, per body column, the data column it shows,
// its caption, its width and its place in a two-level group.
namespace ledra::controls {

enum class TAccountGridMode : std::uint8_t {
    agmQtyAndTotal = 0,
    agmCash = 1,
    agmDetail = 2,
    agmDuoLan = 3,
    agmZhongQty = 4,
    agmDepZhong = 5,
    agmSelf = 6,
    agmDepZhongNoQty = 7,
    agmDetailSub = 8,
    agmQtyAndTotalSub = 9,
    agmYueBiao = 10,
    agmDepZhongNoQty02 = 11,
    agmBaseAtypecw = 12,
    agmVoucherQuery = 13,
    agmVoucherAudit = 14,
    agmVoucherInk = 15,
    agmAtypecwGather = 16,
    agmBalanceTable = 17,
    agmVoucherAccount = 18,
    agmVchOrderAccount = 19,
    agmClassAccount = 20,
};
inline constexpr int kAccountGridModeCount = 21;

// Account-list modes show one line per account (code and name in front);
// the others are dated modes (month, day and voucher number in front).
bool isAccountListMode(TAccountGridMode mode);
// The mode's part of the layout-file key ("ca", "de", ... "no").
QString accountModeCode(TAccountGridMode mode);

inline constexpr int kMaxHeadColumns = 208;
inline constexpr int kMaxCaptionBytes = 30; // code page 936
// The widest multi-column book: 200 analysis columns after its eight.
inline constexpr int kMaxDuoLanCount = 200;
inline constexpr int kHeadFillerWidth = 1000;

struct TAccountHeadColumn {
    std::uint8_t DataCol = 0;
    bool GroupStart = false;
    bool GroupEnd = false;
    bool Direction = false; // balance side: caption painted as two stacked characters
    bool Grouped = false;   // caption in the lower half under GroupCaption
    QString Caption;
    QString GroupCaption;
    int Width = -1; // pixels; -1 hides the column
};

struct TAccountHeadLayout {
    std::vector<TAccountHeadColumn> Columns; // index = body column, ColCount entries
    int DateSplit = 0;                       // 1: body columns 0 and 1 (month, day) sit under one cell showing the year
    int FixedCols = 0;                       // fixed columns of the body
    int ColCount() const { return int(Columns.size()); }
};

// What a head is built from. OutMoney and QtyTotal are exclusive; with both
// set OutMoney wins. Texts longer than 30 bytes are cut.
struct AccountHeadInput {
    TAccountGridMode mode = TAccountGridMode::agmQtyAndTotal;
    bool outMoney = false;
    bool qtyTotal = false;
    QString outMoneyStr;
    QString depUsercode;
    QString depFullname;
    // Multi-column ledger only.
    int duoLanCount = 0;
    QStringList fieldCaption;
    QString duoLanLastName;
};

TAccountHeadLayout buildAccountHead(const AccountHeadInput& in);

} // namespace ledra::controls
