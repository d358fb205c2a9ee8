#pragma once

#include <QDataStream>
#include <QMetaType>
#include <cstdint>

// A device rectangle as the import settings store it: X min, X max, Y max, Y min.
// Stored through QSettings as the user type "DcRect" (four signed 32-bit integers).
class DcRect
{
public:
  DcRect() = default;
  DcRect(int32_t xmin, int32_t xmax, int32_t ymax, int32_t ymin)
    : m_xmin(xmin), m_xmax(xmax), m_ymax(ymax), m_ymin(ymin) {}
  virtual ~DcRect() = default;
  DcRect(const DcRect&) = default;
  DcRect& operator=(const DcRect&) = default;

  int32_t width() const { return m_xmax - m_xmin; }
  int32_t height() const { return m_ymax - m_ymin; }
  bool operator==(const DcRect& o) const
  {
    return m_xmin == o.m_xmin && m_xmax == o.m_xmax && m_ymax == o.m_ymax && m_ymin == o.m_ymin;
  }

  // Registers the type and its stream operators with Qt once; safe to call often.
  static void registerType();

  int32_t m_xmin = 0;
  int32_t m_xmax = 0;
  int32_t m_ymax = 0;
  int32_t m_ymin = 0;
};

Q_DECLARE_METATYPE(DcRect)

QDataStream& operator<<(QDataStream& out, const DcRect& rect);
QDataStream& operator>>(QDataStream& in, DcRect& rect);
