#pragma once

#include <QtCore/QString>

#include <utility>

namespace ledra {

// The outcome of a conversion that can be refused: the value read, or the
// message that tells the user why the text was refused ("'12x' is not a valid
// integer value"). Readers return it instead of throwing, so a bad text never
// unwinds through a window; the caller shows `error` where the user should
// see it. On failure `value` holds the type's zero.
template <typename T> struct Converted {
    T value{};
    QString error;

    bool ok() const noexcept { return error.isEmpty(); }
    explicit operator bool() const noexcept { return ok(); }
    // The value, or the fallback when the conversion was refused.
    T valueOr(T fallback) const { return ok() ? value : std::move(fallback); }

    static Converted success(T v) { return Converted{std::move(v), QString()}; }
    static Converted failure(QString message) { return Converted{T{}, std::move(message)}; }
};

// The platform's conversion messages, with the offending text in place of %1.
inline QString invalidIntegerMessage(QStringView text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}
inline QString invalidFloatMessage(QStringView text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}
inline QString invalidDateMessage(QStringView text)
{
    return QStringLiteral("'%1' is not a valid date").arg(text);
}

} // namespace ledra
