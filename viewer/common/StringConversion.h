#pragma once

#include "kit/HxString.h"

#include <QString>

// Conversions between the kit's wide string (4-byte characters) and Qt's string,
// through the UCS-4 form of both.
QString toQString(const HxString& text);
HxString toHxString(const QString& text);
