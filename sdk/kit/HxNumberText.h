#pragma once

#include "kit/HxAnsiString.h"
#include "kit/HxKitExport.h"

// Numbers as text, always with '.' as the decimal point whatever the locale.

// A real as text, as printf would write it with the format letter ('f', 'e' or 'g')
// and precision; a non-zero `trimZeros` drops trailing zeros after the point.
HXKIT_EXPORT HxAnsiString hxDToStr(double value, char format, int precision, int trimZeros = 0);
// The real number at the start of the text [first, last) (after blanks); the rest is
// ignored, and a text without one gives 0. `end`, when given, receives where the reading
// stopped. Nothing past `last` is looked at, so a number inside a large buffer costs
// only its own length. A number too large for a double gives an infinity, one too
// close to zero a zero, both with its sign.
HXKIT_EXPORT double hxStrToD(const char* first, const char* last, const char** end = nullptr);
HXKIT_EXPORT double hxStrToD(const wchar_t* first, const wchar_t* last);
