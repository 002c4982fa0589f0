#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>
#include <vector>

namespace ledra::bills {

// ---- the records through which the bill window hands a bill to the save calls ----

// The bill header as the save calls receive it (each field but DraftKind
// travels in the header packet under its own name).
struct TBillTitleData {
    int dcode = 0;
    QString Date; // "yyyy-mm-dd"
    QString Number;
    int billstyle = 0;
    QString ZY;
    int BZ = 0; // fee-allocation basis of type 160 (0 amount, 1 quantity, -1 none)
    QString dcid, zcid, ccid, ccid2, IF_DJSH, Checke;
    int Period = 0;
    QString accte, ZDR;
    int DraftKind = 3; // not sent: "@Draft" follows the process mode
    QString Red_Z = QStringLiteral("F");
    int Attach = 0;
    int BL_LX = 0;
    QString DJSJ_RQ, proctid;
    QString zdy1, zdy2, zdy3, zdy4, zdy5;
    QString zcid2;
    QString SourceNumber;
    int Sourcedcode = 0;
    int Sourcebillstyle = 0;
    double dTotal = 0;
    QString szTemp1, szTemp2;
    int XJ_JS = 0;
    int Attach2 = 0;
};

// One detail row.
struct TBillDetailData {
    int dcode = 0;
    int billstyle = 0;
    QString Date;
    int Period = 0;
    QString acid, dcid, zcid, ccid, ccid2, scid, Red_Z, proctid;
    QString zdy1, zdy2, zdy3, zdy4, zdy5;
    QString zcid2, SP_PH;
    int GoodsNo = 0;
    QString SC_RQ;
    int cbsf = 0;
    int XL_BH = 0;
    int Unit = 0;
    double Qty = 0, Price = 0, Total = 0, agi = 0, agiPrice = 0, agiTotal = 0, cbTotal = 0, cbPrice = 0, Tax = 0, HS_Price = 0,
           HS_Total = 0, CJ_Total = 0, JF_TTotal = 0, DF_TTotal = 0, kp_Total = 0;
    QString Notes;
    int UsedType = 0;
    int Sourcedj_jlid = 0;
    double toqty = 0;
    int originaldj_jlid = 0;
    char symbol = 0; // 'N' new, 'M' changed, 'D' deleted (re-saving a posted bill)
};

// One batch, serial-number, fee or settlement line.
struct TBillSerialData {
    int dcode = 0;
    int Sdcode = 0;
    int billstyle = 0;
    QString scid, dcid, zcid, ccid, Ddataid, xlh_no, SC_RQ, SP_PH;
    double Qty = 0;
    int Tag = 0;
    int vchlineno = 0;
    double Total = 0, TaxRate = 0, HS_Total = 0;
    int type = 0;
    QString BZ;
    int Fyzu_id = 0;
    int usedtype = 0;
};

// Owning lists of records. Add gives a zeroed record of row origin 1.
// Detach (-1: every item) lets go of records the list only borrowed, so
// that destroying it frees nothing of them.
template <typename Record> class TOwningList {
public:
    TOwningList() = default;
    ~TOwningList() { Clear(); }
    TOwningList(const TOwningList&) = delete;
    TOwningList& operator=(const TOwningList&) = delete;

    Record* Add();
    void Clear()
    {
        for (Record* r : m_items)
            delete r;
        m_items.clear();
    }
    int Count() const { return int(m_items.size()); }
    Record* Items(int index) const { return m_items.at(size_t(index)); }
    void SetItem(int index, Record* record) { m_items.at(size_t(index)) = record; }
    void Detach(int index)
    {
        if (index < 0)
            std::fill(m_items.begin(), m_items.end(), nullptr);
        else
            m_items.at(size_t(index)) = nullptr;
    }

private:
    std::vector<Record*> m_items;
};

template <> inline TBillDetailData* TOwningList<TBillDetailData>::Add()
{
    auto* r = new TBillDetailData;
    r->UsedType = 1;
    m_items.push_back(r);
    return r;
}
template <> inline TBillSerialData* TOwningList<TBillSerialData>::Add()
{
    auto* r = new TBillSerialData;
    r->usedtype = 1;
    m_items.push_back(r);
    return r;
}

using TBillDetailDatas = TOwningList<TBillDetailData>;
using TBillSerialDatas = TOwningList<TBillSerialData>;

// The price history of one goods item for one partner and warehouse.
struct TProductPrice {
    QString GoodsID, Acode, wh_mc;
    double CostPrice = 0;
    double ysPrice1 = 0, ysPrice2 = 0, ysPrice3 = 0, ysPrice4 = 0, ysPrice5 = 0, ysPrice6 = 0;
    double Price7 = 0, Price8 = 0, Price9 = 0;
    double zjPrice = 0, agizj_price = 0, cbprice = 0, xsprice = 0;
    double agi2 = 0, agi = 0; // the last discount twice (the server fills both alike)
    double JG_90 = 0;
};

// Unpacks the 20 elements of the server's price track (0..2 texts, 3..19
// numbers; 13..18 are cbprice, xsprice, the two discounts, zjPrice and
// agizj_price).
void VarToProductPrice(const QVariant& packed, TProductPrice& price);

// ---- the layout of a bill type ----------------------------------------------------

// The header settings of a custom bill type: the direction letter of its
// main account ("D" / "L", empty when unset), the main account and the
// type's default summary.
struct TCustomBill {
    int BillStyle = 0;
    QString Direct, AcID, AcName, Summary;
};

struct TBillTitle {
    int StringNo = 0;
    QString dis_fsName;
    int DataType = 0; // the base kind of the field's control
    bool Visible = false, Enabled = false, Readonly = false, Required = false, BtnVisible = false;
    void* Control = nullptr; // the header control bound to it by the window
};

struct TBillColumn {
    int StringNo = 0;
    QString dis_fsname;
    int col_ord = 0;
    int ColumnNo = 0;
    QString Col_mc; // the field of a stored row that fills the column
    QString ZD_mc;  // the caption of the grid column kind that shows it
    int SJ_dq = 0;  // 0 the main grid
    bool Visible = false, Enabled = false, Readonly = false, Required = false;
};

inline constexpr int kBillTitleCount = 30;
inline constexpr int kBillColumnCount = 131;
using TBillTitles = std::array<TBillTitle, kBillTitleCount>;
using TBillColumns = std::array<TBillColumn, kBillColumnCount>;

// One bill type's layout; never loaded it is all zeros.
struct TBills {
    int billstyle = 0;
    QString Reserved; // left empty by the loader
    QString DJ_head;
    QString DJBH_FORT;
    TBillTitles Titles;
    TBillColumns Columns;      // the main grid
    TBillColumns OtherColumns; // the second grid
    unsigned char SJZD = 0;    // bit i: character i + 1 of "@SJZD" is "1"
    int ZY_gridtype = 0, QT_gridtype = 0, ZY_KMtype = 0, QT_KMtype = 0;
    int zyno = 0;

    bool flag(int bit) const { return (SJZD >> bit) & 1; }
};

// The bill marks the window shows: 0 none, 1 执行完毕 (completed order),
// 2 已冲红 (red-reversed bill), 3 none.
struct TBillMarkProp {
    bool Shown = false;
    QString Text;
    unsigned Color = 0; // 0x00BBGGRR; 0 the face colour
};
TBillMarkProp billMark(int index);

// The column kind of a bill column: fixed for 15, 27..38, 41, 44, 46, 113
// and 128, otherwise that of the caption (-1: use the caption).
int fixedKindOfColumn(int columnNo);
// The column numbers whose values are numbers.
bool isNumericColumn(int columnNo);

// A number of a row set as a double: exact decimals and plain numbers alike.
double rowNumber(const QVariant& value);

} // namespace ledra::bills
