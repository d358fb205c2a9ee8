/*
 * Turns core failures and result codes into the SDK's errors and delivers them, either through the
 * caller's result pointer or as an exception.
 */
#include "lumiste/detail/Reporting.h"

#include "lumiste/detail/HxSkText.h"

namespace lumiste {

std::wstring widen(const std::string& utf8)
{
  // Details are ASCII apart from file names; decode UTF-8 so those survive.
  std::wstring out;
  for (std::size_t i = 0; i < utf8.size();)
  {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow. For C3 A9, one follows: the lead leaves 3, and 3
    // shifted by 6 bits with 29 hex added gives E9, the letter é.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    if (i + extra >= utf8.size())
      break; // a cut sequence at the end
    for (int k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(static_cast<wchar_t>(cp));
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

HxSkError toHxSkError(const Failure& failure)
{
  std::wstring text = widen(hxSkResultText(failure.code()));
  const std::string detail = failure.what();
  // A missed import module is reported by its result text alone, without the detail.
  if (!detail.empty() && failure.code() != eHxSkImportModuleMissed)
    text += L": " + widen(detail);
  return HxSkError(failure.code(), toHx(text));
}

void report(const HxSkError& error, HxSkResult* pResult)
{
  if (!pResult)
    throw error;
  *pResult = error.code();
}

void reportOk(HxSkResult code, HxSkResult* pResult)
{
  // Without a result pointer the code is dropped and nothing is raised.
  if (pResult)
    *pResult = code;
}

void fail(HxSkResult code)
{
  throw HxSkError(code);
}

void fail(HxSkResult code, const char* detail)
{
  throw HxSkError(code, toHx(widen(hxSkResultText(code)) + L": " + widen(detail)));
}

} // namespace lumiste
