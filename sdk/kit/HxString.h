#pragma once

#include <cstdarg>
#include <cwchar>
#include <string>

#include "kit/HxCodePage.h"
#include "kit/HxKitExport.h"
#include "kit/HxStringCore.h"

class HxAnsiString;

// The kit's wide string: 4-byte characters (wchar_t on this platform), shared
// copy-on-write, length-counted.
class HXKIT_EXPORT HxString : public HxStringCore<wchar_t> {
public:
  static const HxString kEmpty;

  HxString() = default;
  HxString(const wchar_t* text) : HxStringCore(text, text ? std::wcslen(text) : 0) {}
  HxString(const wchar_t* text, int length) : HxStringCore(text, length > 0 ? size_t(length) : 0) {}
  HxString(wchar_t ch, int count);
  HxString(const std::wstring& text) : HxStringCore(text.data(), text.size()) {}
  // 8-bit text, converted with the given code page.
  HxString(const char* text, HxCodePageId codePage = CP_UTF_8);
  HxString(const HxAnsiString& text, HxCodePageId codePage = CP_UTF_8);

  HxString& operator=(const wchar_t* text);
  HxString& operator=(wchar_t ch);
  HxString& operator+=(const HxString& text);
  HxString& operator+=(const wchar_t* text);
  HxString& operator+=(wchar_t ch);

  int compare(const HxString& other) const { return HxStringCore::compare(other.c_str(), other.getLength()); }
  int compare(const wchar_t* text) const { return HxStringCore::compare(text, text ? std::wcslen(text) : 0); }
  // Compares with 8-bit text read as UTF-8.
  int compare(const char* text) const { return compare(HxString(text)); }
  // Compares ignoring letter case.
  int iCompare(const HxString& other) const;

  HxString mid(int first, int count = -1) const { return HxString(substr(first, count)); }
  HxString left(int count) const { return HxString(substr(0, count)); }
  HxString right(int count) const;

  HxString& makeUpper();
  HxString& makeLower();
  HxString& trimLeft();
  HxString& trimRight();
  // Replaces every occurrence; answers how many were replaced.
  int replace(wchar_t from, wchar_t to);
  int replace(const wchar_t* from, const wchar_t* to);

  // printf-style formatting (the C library's wide rules: %ls takes a wide string, %s an 8-bit one).
  HxString& format(const wchar_t* fmt, ...);
  HxString& formatV(const wchar_t* fmt, va_list args);

  // The text as 8-bit characters in the given code page.
  std::string toStdString(HxCodePageId codePage = CP_UTF_8) const;
};

HXKIT_EXPORT HxString operator+(const HxString& a, const HxString& b);
HXKIT_EXPORT HxString operator+(const HxString& a, const wchar_t* b);
HXKIT_EXPORT HxString operator+(const wchar_t* a, const HxString& b);
HXKIT_EXPORT HxString operator+(const HxString& a, wchar_t b);

inline bool operator==(const HxString& a, const HxString& b) { return a.compare(b) == 0; }
inline bool operator!=(const HxString& a, const HxString& b) { return a.compare(b) != 0; }
inline bool operator<(const HxString& a, const HxString& b) { return a.compare(b) < 0; }
inline bool operator>(const HxString& a, const HxString& b) { return a.compare(b) > 0; }
inline bool operator<=(const HxString& a, const HxString& b) { return a.compare(b) <= 0; }
inline bool operator>=(const HxString& a, const HxString& b) { return a.compare(b) >= 0; }
inline bool operator==(const HxString& a, const wchar_t* b) { return a.compare(b) == 0; }
inline bool operator!=(const HxString& a, const wchar_t* b) { return a.compare(b) != 0; }
inline bool operator==(const wchar_t* a, const HxString& b) { return b.compare(a) == 0; }
inline bool operator!=(const wchar_t* a, const HxString& b) { return b.compare(a) != 0; }

// Hash for unordered containers keyed by HxString.
struct HxStringHash {
  size_t operator()(const HxString& text) const
  {
    return std::hash<std::wstring_view>()(std::wstring_view(text.c_str(), size_t(text.getLength())));
  }
};
