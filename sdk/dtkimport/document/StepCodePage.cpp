/*
 * Picks the code page for names whose bytes are not UTF-8, and gives a code page its name for
 * messages. The choice runs through three sources and stops at the first that answers: the name
 * given, the code set in the locale, then the language of the locale. One table serves both
 * directions, from name to page and back, and names are brought to its spelling before they are
 * compared. Nothing is kept between calls, so a changed environment shows in the next one.
 */
#include "document/StepCodePage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace dtkimport {
namespace {

struct NamedPage
{
  const char* name; // upper case, without dashes or underscores
  Resource_FormatType page;
};

// Searched from the top in both directions. Where two names share a page, the first is the one
// messages show: Shift-JIS reads as "SJIS" or "SHIFTJIS" but is written "SJIS". UTF-8 has no row,
// so a UTF-8 locale names no page here.
constexpr NamedPage kPages[] = {
    {"CP1250", Resource_FormatType_CP1250},      {"CP1251", Resource_FormatType_CP1251},
    {"CP1252", Resource_FormatType_CP1252},      {"CP1253", Resource_FormatType_CP1253},
    {"CP1254", Resource_FormatType_CP1254},      {"CP1255", Resource_FormatType_CP1255},
    {"CP1256", Resource_FormatType_CP1256},      {"CP1257", Resource_FormatType_CP1257},
    {"CP1258", Resource_FormatType_CP1258},      {"ISO88591", Resource_FormatType_iso8859_1},
    {"ISO88592", Resource_FormatType_iso8859_2}, {"ISO88593", Resource_FormatType_iso8859_3},
    {"ISO88594", Resource_FormatType_iso8859_4}, {"ISO88595", Resource_FormatType_iso8859_5},
    {"ISO88596", Resource_FormatType_iso8859_6}, {"ISO88597", Resource_FormatType_iso8859_7},
    {"ISO88598", Resource_FormatType_iso8859_8}, {"ISO88599", Resource_FormatType_iso8859_9},
    {"CP850", Resource_FormatType_CP850},        {"SJIS", Resource_FormatType_SJIS},
    {"SHIFTJIS", Resource_FormatType_SJIS},      {"EUCJP", Resource_FormatType_EUC},
    {"GB2312", Resource_FormatType_GB},          {"GBK", Resource_FormatType_GBK},
};

// "windows-1251" and "cp1251" alike: upper case, without dashes and underscores, WINDOWS as CP.
std::string normalized(std::string name)
{
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '-' || c == '_'; }), name.end());
  // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
  // can hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  if (name.rfind("WINDOWS", 0) == 0)
    name = "CP" + name.substr(7);
  return name;
}

// Leaves page untouched when the name is not in the table.
bool pageNamed(const std::string& name, Resource_FormatType& page)
{
  const std::string wanted = normalized(name);
  for (const NamedPage& p : kPages)
    if (wanted == p.name) {
      page = p.page;
      return true;
    }
  return false;
}

// The Windows code page of a locale's language ("ru_RU.UTF-8" -> CP1251).
Resource_FormatType languagePage(const std::string& locale)
{
  static const std::pair<const char*, Resource_FormatType> languages[] = {
      {"ru", Resource_FormatType_CP1251}, {"uk", Resource_FormatType_CP1251}, {"be", Resource_FormatType_CP1251},
      {"bg", Resource_FormatType_CP1251}, {"sr", Resource_FormatType_CP1251}, {"mk", Resource_FormatType_CP1251},
      {"kk", Resource_FormatType_CP1251}, {"pl", Resource_FormatType_CP1250}, {"cs", Resource_FormatType_CP1250},
      {"sk", Resource_FormatType_CP1250}, {"hu", Resource_FormatType_CP1250}, {"sl", Resource_FormatType_CP1250},
      {"hr", Resource_FormatType_CP1250}, {"ro", Resource_FormatType_CP1250}, {"el", Resource_FormatType_CP1253},
      {"tr", Resource_FormatType_CP1254}, {"he", Resource_FormatType_CP1255}, {"ar", Resource_FormatType_CP1256},
      {"fa", Resource_FormatType_CP1256}, {"et", Resource_FormatType_CP1257}, {"lv", Resource_FormatType_CP1257},
      {"lt", Resource_FormatType_CP1257}, {"vi", Resource_FormatType_CP1258}, {"ja", Resource_FormatType_SJIS},
      {"zh", Resource_FormatType_GB},
  };
  // With none of the separators the whole text is the language, so "C" or an empty locale matches
  // no row and ends at CP1252.
  const std::string language = locale.substr(0, locale.find_first_of("_.@"));
  for (const auto& [code, page] : languages)
    if (language == code)
      return page;
  return Resource_FormatType_CP1252;
}

} // namespace

// A chosen name that is not in the table is not reported; the choice falls through to the locale.
Resource_FormatType stepNameCodePage(const std::string& chosen)
{
  Resource_FormatType page = Resource_FormatType_CP1252;
  if (!chosen.empty() && pageNamed(chosen, page))
    return page;
  std::string locale;
  // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=ru_RU.UTF-8
  // gives CP1252, not CP1251.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) {
      locale = value;
      break;
    }
  const std::size_t dot = locale.find('.');
  if (dot != std::string::npos) {
    // Takes what stands between the dot and an "@": "ru_RU.ISO8859-5@x" gives "ISO8859-5", found
    // as "ISO88595". Without an "@" the count is huge and substr stops at the end of the text.
    const std::string set = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
    if (pageNamed(set, page))
      return page;
  }
  return languagePage(locale);
}

std::string codePageName(Resource_FormatType codePage)
{
  // The table's "ISO88595" gets its dashes back by taking what follows the seven characters
  // "ISO8859", giving "ISO-8859-5".
  for (const NamedPage& p : kPages)
    if (p.page == codePage)
      return p.name[0] == 'I' ? "ISO-8859-" + std::string(p.name + 7) : p.name;
  return codePage == Resource_FormatType_UTF8 ? "UTF-8" : "the system's code page";
}

} // namespace dtkimport
