#pragma once

#include "common/misc/BasicTypes.h"
#include "protocol/interface/ServerInterface.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantList>

// The base-data kinds every window names a base record by (the numbers of
// enSelectBaseType, shared with the server), what each kind brings to the
// picker (letter, title kind, selection and search procedures, the right
// for adding, its record dialog and path table), the picker's options as
// the server receives them and the picker's result. Qt Core only.
namespace ledra::basedata {

using iface::enSelectBaseType;

// The client-only kind the picker treats as the employees.
inline constexpr int kClientEmployeeKind = 24;
inline constexpr int kBaseKindCount = 24; // 0 .. 23 on client and server

struct BaseKindInfo {
    int kind = -1;
    QChar letter;           // SelectBaseByLetter's letter; null for none
    int captionKind = btNo; // the TBasicType whose caption titles the picker
    const char16_t* holds = u"";
    const char16_t* selectionProc = u"";
    const char16_t* searchProc = u""; // empty: no find box procedure
    int addRight = 0;                 // 0: no right named for 新增
    const char16_t* addDialog = u"";  // empty: the kind has no record dialog
    const char16_t* pathTable = u"";  // empty: no path names
};

// nullptr outside 0..23 (kind 24 is mapped by the picker, not here).
const BaseKindInfo* baseKindInfo(int kind);
// The kind of a picker letter: any unknown letter (and the letter "P")
// gives the products; "A" is the account picker's and gives the finance
// accounts.
int kindOfLetter(QChar letter);
// The kind the picker works with: 24 is the employees.
inline int effectiveKind(int kind)
{
    return kind == kClientEmployeeKind ? int(iface::sbtEType) : kind;
}

// The options as the server's BaseSelect takes them: 14 Booleans, index n
// = option bit n.
QVariantList selectOptionsArray(TBaseSelectOptions options);
// szAssistant1 for the commission options: "1" when bit 10 is set, else
// "5" for bit 12, else "4" for bit 11; the given text when none is set.
QString commissionAssistant(TBaseSelectOptions options, const QString& assistant1);

// One picked record. Texts are cut to their fixed lengths when filled.
struct TBaseRecord {
    QString UserCode; // 100
    QString FullName; // 100
    QString TypeID;   // 50
    QString DeptID;   // 50
    QString Standard; // 30
    QString Model;    // 30
    QString UnitText; // 10
    QString Unit1;    // 10
    QString Unit2;    // 10
    QString Origin;   // 30
    double UnitRate1 = 0;
    int Rec = 0;
    int BillType = 0;
    int CostMode = 0;
    QString BarCode; // 50
    double ARTotal = 0, APTotal = 0, OtherARTotal = 0, OtherAPTotal = 0;
    double Qty = 0;
    double Total = 0;
    int SonNum = 0;
    int DepAttr = 0;

    bool operator==(const TBaseRecord&) const = default;
};
using TBaseArray = QList<TBaseRecord>;

// The fixed lengths of the text fields.
struct TBaseRecordLimits {
    static constexpr int UserCode = 100, FullName = 100, TypeID = 50, DeptID = 50, Standard = 30, Model = 30, UnitText = 10, Unit1 = 10,
                         Unit2 = 10, Origin = 30, BarCode = 50;
};
// Cuts every text field to its fixed length.
void clampRecordTexts(TBaseRecord& record);

} // namespace ledra::basedata
