/*
 * Converts packed colour words to QColor and back, and builds the style sheet of colour buttons.
 */
#include "params/options/ColorButtonStyle.h"

QString getButtonStyle(const QColor& color)
{
  const QColor text = color.value() <= 128 ? QColor(Qt::white) : QColor(Qt::black);
  return QStringLiteral("background-color: %1; color: %2").arg(color.name(), text.name());
}

QColor colorFromPacked(uint32_t packed)
{
  // 0x0000FF gives pure red. Bits 24-31 are ignored, so an alpha value is lost in a round trip.
  return QColor(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF));
}

uint32_t packedFromColor(const QColor& color)
{
  return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}
