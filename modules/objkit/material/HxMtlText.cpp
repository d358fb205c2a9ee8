#include "material/HxMtlText.h"

#include "kit/HxNumberText.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace ObjKit {
namespace HxMtlText {

double toDouble(const HxString& text)
{
  return hxStrToD(text.c_str(), text.c_str() + text.length());
}

bool isNumber(const HxString& text)
{
  std::string narrow;
  for (const wchar_t* p = text.c_str(); *p; ++p) {
    if (*p >= 0x80)
      return false;
    narrow += char(*p);
  }
  const char* end = nullptr;
  hxStrToD(narrow.data(), narrow.data() + narrow.size(), &end);
  return !narrow.empty() && end == narrow.data() + narrow.size();
}

std::int64_t toInteger(const HxString& text)
{
  return static_cast<std::int64_t>(std::wcstoll(text.c_str(), nullptr, 10));
}

bool isOn(const HxString& text)
{
  const wchar_t* p = text.c_str();
  return std::towlower(p[0]) == L'o' && p[0] && std::towlower(p[1]) == L'n';
}

HxString withSlashes(const HxString& text)
{
  HxString out(text);
  out.replace(L'\\', L'/');
  return out;
}

HxString fileNameOf(const HxString& text)
{
  HxString out(text);
  out.replace(L"\\ ", L" ");
  return withSlashes(out);
}

} // namespace HxMtlText
} // namespace ObjKit
