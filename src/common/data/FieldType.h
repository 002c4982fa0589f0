#pragma once

#include <cstdint>

namespace ledra {

// Field and parameter data types. The numbers are the ones clients send in
// parameter packets (1 text, 6 floating point, 8 decimal are the ones the
// server tests), so they never change.
enum class FieldType : std::uint8_t {
    Unknown = 0,
    String = 1,
    SmallInt = 2,
    Integer = 3,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    Decimal = 8, // exact decimal ("BCD"); precision and scale in the field
    Date = 9,
    Time = 10,
    DateTime = 11,
    Blob = 15,
    Memo = 16,
    WideString = 24,
    LargeInt = 25,
};

// Directions of a procedure parameter as packets carry them.
enum class ParamDirection : std::uint8_t {
    Unknown = 0,
    Input = 1,
    Output = 2,
    InputOutput = 3,
    ReturnValue = 4,
};

constexpr bool isInput(ParamDirection d)
{
    return d == ParamDirection::Input || d == ParamDirection::InputOutput;
}
constexpr bool isOutput(ParamDirection d)
{
    return d == ParamDirection::Output || d == ParamDirection::InputOutput;
}
constexpr bool isTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::WideString || t == FieldType::Memo;
}

} // namespace ledra
