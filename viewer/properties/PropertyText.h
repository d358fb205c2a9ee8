#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The texts the properties pages show for numbers, and the reading back of typed numbers.
namespace PropertyText {

// A number in Qt's general format with six significant digits ("%1").
QString number(double value);
// A measured value as a property row shows it: six significant digits, in fixed notation from
// 1e-4 up to 1e15 (a coordinate of 1234567.891 reads "1234568", an area of 0.785082789 "0.785083"),
// without trailing zeros.
QString measure(double value);
// A count in decimal ("%1").
QString count(std::uint64_t n);
// A coordinate of a point, vector or matrix row: values within 1e-16 of zero (and NaN) show as 0.
QString coordinate(double value);
// Milliseconds as seconds with the unit: 1500 reads "1.5 s".
QString seconds(std::int64_t milliseconds);
// A byte size: up to 1024 in "bytes"; above, in "KB", "MB" or "GB" with three decimals.
QString byteSize(std::uint64_t bytes);

// The typed text as a number in the C locale, surrounding blanks ignored; nothing when the
// text is not a number.
std::optional<double> readDouble(const QString& text);
std::optional<std::int64_t> readInteger(const QString& text);

} // namespace PropertyText
