#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

// Style sheet of a colour button: the colour as background, white text on dark
// colours (HSV value 128 or less) and black text on light ones.
QString getButtonStyle(const QColor& color);

// The opaque colour of a packed word (red in bits 0-7, green 8-15, blue 16-23).
QColor colorFromPacked(uint32_t packed);
uint32_t packedFromColor(const QColor& color);
