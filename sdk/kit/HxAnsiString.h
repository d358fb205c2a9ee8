/*
 * A thin layer over HxStringCore<char>, which holds the text; this class adds conversions,
 * comparisons, slices and formatting. It declares no copy operations or destructor, so sharing and
 * releasing the buffer stay with the base. Each way in settles the length before calling the base,
 * either from the caller or by strlen. The free operators rest on compare and +=.
 */
#pragma once

#include <cstdarg>
#include <cstring>
#include <string>

#include "kit/HxCodePage.h"
#include "kit/HxKitExport.h"
#include "kit/HxStringCore.h"

// The declaration is enough for a reference parameter; the constructor that reads the wide text is
// defined in the source file.
class HxString;

// The kit's 8-bit string: length-counted, so it may hold any byte (0xFF, and zero
// bytes inside the text) and answers its length without scanning. Shared copy-on-write.
class HXKIT_EXPORT HxAnsiString : public HxStringCore<char> {
public:
  HxAnsiString() = default;
  HxAnsiString(const char* text) : HxStringCore(text, text ? std::strlen(text) : 0) {}
  // Takes the length as given, so zero bytes inside it are kept; a negative length counts as 0.
  HxAnsiString(const char* text, int length) : HxStringCore(text, length > 0 ? size_t(length) : 0) {}
  HxAnsiString(char ch, int count);
  HxAnsiString(const std::string& text) : HxStringCore(text.data(), text.size()) {}
  // Wide text, converted with the given code page.
  HxAnsiString(const HxString& text, HxCodePageId codePage = CP_UTF_8);

  HxAnsiString& operator=(const char* text);
  HxAnsiString& operator+=(const HxAnsiString& text);
  HxAnsiString& operator+=(const char* text);
  HxAnsiString& operator+=(char ch);

  int compare(const HxAnsiString& other) const { return HxStringCore::compare(other.c_str(), other.getLength()); }
  int compare(const char* text) const { return HxStringCore::compare(text, text ? std::strlen(text) : 0); }
  int iCompare(const HxAnsiString& other) const;

  // The default count of -1 asks for the rest of the text, which right() relies on.
  HxAnsiString mid(int first, int count = -1) const { return HxAnsiString(substr(first, count)); }
  HxAnsiString left(int count) const { return HxAnsiString(substr(0, count)); }
  HxAnsiString right(int count) const;

  HxAnsiString& makeUpper();
  HxAnsiString& makeLower();
  HxAnsiString& trimLeft();
  HxAnsiString& trimRight();
  int replace(char from, char to);

  // printf-style formatting.
  HxAnsiString& format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // Reads from the caller's args, so the caller must not read them again afterwards and still has
  // to call va_end. A format that fails throws HxError and leaves the string as it was.
  HxAnsiString& formatV(const char* fmt, va_list args);
};

HXKIT_EXPORT HxAnsiString operator+(const HxAnsiString& a, const HxAnsiString& b);
HXKIT_EXPORT HxAnsiString operator+(const HxAnsiString& a, const char* b);
HXKIT_EXPORT HxAnsiString operator+(const char* a, const HxAnsiString& b);

inline bool operator==(const HxAnsiString& a, const HxAnsiString& b) { return a.compare(b) == 0; }
inline bool operator!=(const HxAnsiString& a, const HxAnsiString& b) { return a.compare(b) != 0; }
inline bool operator<(const HxAnsiString& a, const HxAnsiString& b) { return a.compare(b) < 0; }
inline bool operator>(const HxAnsiString& a, const HxAnsiString& b) { return a.compare(b) > 0; }
// Compares without building a temporary string; b counts only up to its first zero byte.
inline bool operator==(const HxAnsiString& a, const char* b) { return a.compare(b) == 0; }
inline bool operator!=(const HxAnsiString& a, const char* b) { return a.compare(b) != 0; }
// The operands are swapped to reach the member compare, which does not matter for equality.
inline bool operator==(const char* a, const HxAnsiString& b) { return b.compare(a) == 0; }
inline bool operator!=(const char* a, const HxAnsiString& b) { return b.compare(a) != 0; }
