#pragma once

#include "common/ViewerSettings.h"
#include "params/import/DcRect.h"

#include <QVariant>
#include <cstdint>

// Keys of one format's group "settings/import_params/<fmt>/".
class ImportSettings
{
public:
  explicit ImportSettings(const char* fmt)
    : m_prefix(QStringLiteral("settings/import_params/") + QLatin1String(fmt) + QLatin1Char('/')) {}

  QString key(const char* name) const { return m_prefix + QLatin1String(name); }

  QVariant value(const char* name, const QVariant& fallback) const
  {
    return ViewerSettings().value(key(name), fallback);
  }
  void setValue(const char* name, const QVariant& value) const
  {
    ViewerSettings().setValue(key(name), value);
  }

  // Flag words are kept in their low 8 bits.
  uint8_t flagWord(unsigned fallback) const { return uint8_t(value("flag", fallback).toUInt()); }
  void setFlagWord(uint8_t word) const { setValue("flag", int(word)); }

  // Colour words are read as 64-bit numbers and kept in 32 bits.
  uint32_t color(const char* name, uint32_t fallback) const
  {
    return uint32_t(value(name, qulonglong(fallback)).toULongLong());
  }
  void setColor(const char* name, uint32_t color) const { setValue(name, qulonglong(color)); }

  // A stored device rectangle; fallback when none (or one of another type) is stored.
  DcRect rect(const char* name, const DcRect& fallback) const
  {
    DcRect::registerType();
    const QVariant v = value(name, QVariant::fromValue(fallback));
    return v.canConvert<DcRect>() ? v.value<DcRect>() : DcRect();
  }
  void setRect(const char* name, const DcRect& rect) const
  {
    DcRect::registerType();
    setValue(name, QVariant::fromValue(rect));
  }

private:
  QString m_prefix;
};

inline bool flagBit(uint8_t word, int bit) { return (word >> bit) & 1u; }
inline void setFlagBit(uint8_t& word, int bit, bool on)
{
  word = on ? uint8_t(word | (1u << bit)) : uint8_t(word & ~(1u << bit));
}
