/*
 * Keeps the ordered list of control class names and converts between condition kinds and picker
 * kinds. One hand-written array gives the condition kind of each picker, and the reverse table is
 * computed from it at compile time, so the two cannot drift apart. The conversions are not strict
 * inverses: condition kind 79 goes to picker 11, which leads back to 7.
 */
#include "common/misc/ControlClasses.h"

#include "common/format/TextRoutines.h"

#include <array>
#include <iterator>

namespace ledra {

namespace {

// Condition kind of each picker kind 0..24 (23: operators, 24: clerks).
constexpr int kBasicTypeOfPicker[] = {1, 2,   3,   5,  4,   6,   102, 101, 108, 19,  8,  7,  107,
                                      9, 104, 103, 12, 100, 106, 110, 111, 112, 125, 22, 148};

// Condition kinds that share a picker with the kind the table above names.
struct KindPair {
    int basicType;
    int picker;
};
constexpr KindPair kSharedPickers[] = {{79, 11}, {128, 11}, {23, 10}};

// One more than the largest condition kind above, 148. A larger kind added there needs this
// raised, or the table below no longer compiles.
constexpr int kBasicTypeCount = 149;

// Picker kind of each condition kind; 1 (the kind of condition kind 2) for the rest.
constexpr std::array<int, kBasicTypeCount> makePickerOfBasicType()
{
    std::array<int, kBasicTypeCount> table{};
    for (int& picker : table)
        picker = 1;
    for (int picker = 0; picker < int(std::size(kBasicTypeOfPicker)); ++picker)
        table[kBasicTypeOfPicker[picker]] = picker;
    for (const KindPair& pair : kSharedPickers)
        table[pair.basicType] = pair.picker;
    return table;
}

constexpr std::array<int, kBasicTypeCount> kPickerOfBasicType = makePickerOfBasicType();

} // namespace

const QStringList& ControlClassNames()
{
    // The position in the list is the index callers receive, so inserting or reordering names
    // shifts it.
    static const QStringList names{
        QStringLiteral("TLabelLabel"),
        QStringLiteral("TLabelMemo"),
        QStringLiteral("TLabelComboBox"),
        QStringLiteral("TLabelBtnEdit"),
        QStringLiteral("TGBitBtn"),
        QStringLiteral("TGSpeedBtn"),
        QStringLiteral("TToolButton"),
        QStringLiteral("TLabelDate"),
        QStringLiteral("TGeneralGrid"),
        QStringLiteral("TPopupMenu"),
        QStringLiteral("TAction"),
        QStringLiteral("TGRadioButton"),
        QStringLiteral("TGCheckBox"),
        QStringLiteral("TRadioGroup"),
        QStringLiteral("TGeneralWGrid"),
        QStringLiteral("TLabelEmptyDate"),
        QStringLiteral("TGRadioGroup"),
        QStringLiteral("TGGroupBox"),
        QStringLiteral("TStringGrid"),
        QStringLiteral("TSupGrids"),
        QStringLiteral("TTabControl"),
        QStringLiteral("TPageControl"),
        QString(),
    };
    return names;
}

qsizetype controlClassIndex(QStringView className)
{
    return IndexOfTextCI(className, ControlClassNames());
}

int BasicTypeToPickerKind(int basicType)
{
    return basicType >= 0 && basicType < kBasicTypeCount ? kPickerOfBasicType[basicType] : 1;
}

int PickerKindToBasicType(int pickerKind)
{
    // The mask also keeps negative input from becoming a negative index. 0x85 reads as picker 5
    // and gives 6; 25 to 127 fall through to 2.
    const int kind = pickerKind & 0x7F;
    return kind < int(std::size(kBasicTypeOfPicker)) ? kBasicTypeOfPicker[kind] : 2;
}

} // namespace ledra
