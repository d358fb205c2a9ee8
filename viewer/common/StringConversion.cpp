/*
 * Converts by viewing wchar_t buffers as UCS-4 arrays.
 */
#include "common/StringConversion.h"

#include <QVector>

// Both casts below depend on this; a platform with 2-byte wchar_t stops at compile time.
static_assert(sizeof(wchar_t) == sizeof(uint), "the kit's characters are UCS-4 code points");

QString toQString(const HxString& text)
{
  return QString::fromUcs4(reinterpret_cast<const uint*>(text.c_str()), text.getLength());
}

HxString toHxString(const QString& text)
{
  const QVector<uint> ucs4 = text.toUcs4();
  return HxString(reinterpret_cast<const wchar_t*>(ucs4.constData()), ucs4.size());
}
