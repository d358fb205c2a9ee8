#include "kit/HxString.h"

#include <cwchar>
#include <vector>

#include "kit/HxAnsiString.h"
#include "kit/HxError.h"
#include "kit/HxStringOps.h"
#include "kit/HxUtf8LocaleScope.h"

// Built before any other static of the kit: the kit's own start-up code uses it.
const HxString HxString::kEmpty __attribute__((init_priority(101)));

void hxThrowInvalidIndex()
{
  throw HxError_InvalidIndex();
}

HxString::HxString(wchar_t ch, int count)
{
  std::wstring text(count > 0 ? size_t(count) : 0, ch);
  assign(text.data(), text.size());
}

HxString::HxString(const char* text, HxCodePageId codePage)
{
  if (text) {
    std::wstring wide = hxWidenText(text, std::strlen(text), codePage);
    assign(wide.data(), wide.size());
  }
}

HxString::HxString(const HxAnsiString& text, HxCodePageId codePage)
{
  std::wstring wide = hxWidenText(text.c_str(), size_t(text.getLength()), codePage);
  assign(wide.data(), wide.size());
}

HxString& HxString::operator=(const wchar_t* text)
{
  assign(text, text ? std::wcslen(text) : 0);
  return *this;
}

HxString& HxString::operator=(wchar_t ch)
{
  assign(&ch, 1);
  return *this;
}

HxString& HxString::operator+=(const HxString& text)
{
  append(text.c_str(), size_t(text.getLength()));
  return *this;
}

HxString& HxString::operator+=(const wchar_t* text)
{
  append(text, text ? std::wcslen(text) : 0);
  return *this;
}

HxString& HxString::operator+=(wchar_t ch)
{
  append(&ch, 1);
  return *this;
}

int HxString::iCompare(const HxString& other) const
{
  return hxStringOps::caseInsensitiveCompare(str(), other.str());
}

HxString HxString::right(int count) const
{
  return mid(getLength() - std::clamp(count, 0, getLength()));
}

HxString& HxString::makeUpper()
{
  return *this = HxString(hxStringOps::upper(str()));
}

HxString& HxString::makeLower()
{
  return *this = HxString(hxStringOps::lower(str()));
}

HxString& HxString::trimLeft()
{
  return *this = HxString(hxStringOps::trimLeft(str()));
}

HxString& HxString::trimRight()
{
  return *this = HxString(hxStringOps::trimRight(str()));
}

int HxString::replace(wchar_t from, wchar_t to)
{
  return replace(std::wstring(1, from).c_str(), std::wstring(1, to).c_str());
}

int HxString::replace(const wchar_t* from, const wchar_t* to)
{
  std::wstring text = str();
  int count = hxStringOps::replaceAll(text, std::wstring(from ? from : L""), std::wstring(to ? to : L""));
  if (count)
    *this = HxString(text);
  return count;
}

HxString& HxString::format(const wchar_t* fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  formatV(fmt, args);
  va_end(args);
  return *this;
}

HxString& HxString::formatV(const wchar_t* fmt, va_list args)
{
  HxUtf8LocaleScope utf8; // %ls and %s convert as UTF-8
  // vswprintf does not report the needed size: grow until the text fits.
  std::vector<wchar_t> buffer(256);
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    int written = std::vswprintf(buffer.data(), buffer.size(), fmt, copy);
    va_end(copy);
    if (written >= 0) {
      assign(buffer.data(), size_t(written));
      return *this;
    }
    if (buffer.size() >= (size_t(1) << 24))
      throw HxError(kInvalidInput, L"Text cannot be formatted");
    buffer.resize(buffer.size() * 4);
  }
}

std::string HxString::toStdString(HxCodePageId codePage) const
{
  return hxNarrowText(c_str(), size_t(getLength()), codePage);
}

HxString operator+(const HxString& a, const HxString& b)
{
  HxString result(a);
  return result += b;
}

HxString operator+(const HxString& a, const wchar_t* b)
{
  HxString result(a);
  return result += b;
}

HxString operator+(const wchar_t* a, const HxString& b)
{
  HxString result(a);
  return result += b;
}

HxString operator+(const HxString& a, wchar_t b)
{
  HxString result(a);
  return result += b;
}
