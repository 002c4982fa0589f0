#pragma once

#include "common/misc/BasicTypes.h"

#include <QtCore/QString>

// The value rules of the button edit: which typed characters each value
// kind takes, and what the field's text becomes when the user leaves it.
namespace ledra::controls {

enum class TDataType : unsigned char {
    dtTotal,
    dtPrice,
    dtTaxRate,
    dtTaxPrice,
    dtQty,
    dtString,
    dtDate,
    dtInteger,
    dtDouble,
    dtIntegerPlus
};

inline constexpr double kDefaultMinValue = -100000000.0;
inline constexpr double kDefaultMaxValue = 100000000.0;

inline constexpr char16_t kDateRefusedText[] = u"日期格式输入错误!";
inline constexpr char16_t kDateRefusedCaption[] = u"提示";

// Amounts, prices, rates, quantities and plain decimals.
bool isDecimalKind(TDataType type);
bool isNumericKind(TDataType type);

// Whether a typed character may go into a field of the kind holding `text`.
// Numeric kinds take digits and backspace, decimals also one "." and one "-"
// and dtInteger one "-", looking at the whole text whatever is selected;
// every other character, control characters included, is refused there.
// dtString and dtDate take everything.
bool acceptsTypedChar(TDataType type, QChar c, QStringView text);
// Whether a text put in at once (pasted, dropped) keeps to the same rule:
// only characters the kind takes, at most one "." and one "-".
bool acceptsText(TDataType type, QStringView text);

// The base kinds whose fields keep only picked names: typing over the name
// brings it back when the field is left.
bool keepsOnlyPickedNames(TBasicType kind);

// dtInteger: leading spaces, an optional "-", then up to nine digits (more
// are cut off, so the value fits 32 bits); 0 when no digit follows.
qint32 readSignedInteger(QStringView text);

struct BtnEditExitInput {
    TDataType dataType = TDataType::dtString;
    TBasicType basicType = btNo;
    double minValue = kDefaultMinValue;
    double maxValue = kDefaultMaxValue;
    QString text;
    QString lastText;
};

struct BtnEditExit {
    QString text;
    // The picked id goes: the field was emptied.
    bool clearTypeid = false;
    // The last picked name came back, and with it the id written with it.
    bool restoreTypeid = false;
    // The date was no real date: the field was emptied and the user is told.
    bool dateRefused = false;
};

// The exit check: numbers read, clamped to the bounds and written back
// (decimals with at most four places), dates checked and shown with the
// locale's separator, names of picked kinds kept to the last pick.
BtnEditExit btnEditExitCheck(const BtnEditExitInput& in);

} // namespace ledra::controls
