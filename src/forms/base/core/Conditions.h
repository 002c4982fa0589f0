#pragma once

#include "common/misc/BasicTypes.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>
#include <bitset>

// The condition array of a window: one slot per base kind (TBasicType 0 to
// 148). A slot is Null (takes no part in a query), empty (never written:
// takes part with an empty text) or holds a value. Id-valued kinds hold the
// internal id of a base record; "00000" stands for all records of the kind.
namespace ledra::forms {

inline constexpr int kConditionCount = kBasicTypeCount;
inline const QString kAllRecordsId = QStringLiteral("00000");

// Kinds whose slot holds a base-record id rather than a displayable value.
bool isIdValuedKind(int kind);

class TConditions {
public:
    // Every slot empty (not Null).
    TConditions() = default;

    static bool inRange(int kind) { return kind >= 0 && kind < kConditionCount; }

    bool isNull(int kind) const { return !inRange(kind) || m_null.test(std::size_t(kind)); }
    // Null for a Null slot, an empty text for a never-written one.
    QVariant value(int kind) const;
    // The slot converted to text (empty for Null).
    QString text(int kind) const { return value(kind).toString(); }
    // The slot read as a whole number, 0 when it is none.
    int integer(int kind) const;

    void set(int kind, const QVariant& value);
    void setNull(int kind);
    // Back to the never-written state.
    void setEmpty(int kind);
    void setAllNull();

    QVariant operator[](int kind) const { return value(kind); }
    bool operator==(const TConditions& other) const = default;

private:
    std::array<QVariant, kConditionCount> m_values;
    std::bitset<kConditionCount> m_null;
};

} // namespace ledra::forms
