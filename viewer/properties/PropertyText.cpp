/*
 * Turns numbers into the texts of the rows and typed text back into numbers. The writers build on
 * QString's own formatting, which does not follow the user's locale, and the readers parse in the
 * C locale, so the decimal point is the same both ways. Nothing is kept between calls.
 */
#include "properties/PropertyText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace PropertyText {

QString count(std::uint64_t n)
{
  return QStringLiteral("%1").arg(n);
}

QString number(double value)
{
  return QStringLiteral("%1").arg(value);
}

QString measure(double value)
{
  constexpr int kDigits = 6;
  const double magnitude = std::fabs(value);
  // NaN, infinities and extreme sizes go to the general format; zero is caught here too, as its
  // logarithm below would be minus infinity.
  if (!std::isfinite(value) || magnitude < 1e-4 || magnitude >= 1e15)
    return value == 0.0 ? QStringLiteral("0") : number(value);
  const int exponent = int(std::floor(std::log10(magnitude)));
  // 1234567.891 has exponent 6, so max(0, -1) leaves no decimals; 0.785082789 has exponent -1 and
  // gets six.
  QString text = QString::number(value, 'f', std::max(0, kDigits - 1 - exponent));
  // Zeros are cut only behind a point: "100.000" becomes "100", while "1200000" keeps its own.
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0')))
      text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
      text.chop(1);
  }
  return text;
}

QString coordinate(double value)
{
  return number(value > 1e-16 || value < -1e-16 ? value : 0.0);
}

QString seconds(std::int64_t milliseconds)
{
  return QStringLiteral("%1 s").arg(double(milliseconds) / 1000.0);
}

QString byteSize(std::uint64_t bytes)
{
  if (bytes <= 1024)
    return QStringLiteral("%1 bytes").arg(bytes);
  static const char* const kUnits[] = {"KB", "MB", "GB"};
  double value = double(bytes) / 1024.0;
  std::size_t unit = 0;
  // Exactly 1024 stays in its unit: 1048576 bytes read "1024.000 KB".
  while (value > 1024.0 && unit + 1 < std::size(kUnits)) {
    value /= 1024.0;
    ++unit;
  }
  return QStringLiteral("%1 %2").arg(value, 0, 'f', 3).arg(QLatin1String(kUnits[unit]));
}

std::optional<double> readDouble(const QString& text)
{
  bool ok = false;
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<std::int64_t> readInteger(const QString& text)
{
  bool ok = false;
  const qlonglong value = QLocale::c().toLongLong(text.trimmed(), &ok);
  return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

} // namespace PropertyText
