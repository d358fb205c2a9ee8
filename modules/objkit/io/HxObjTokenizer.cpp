#include "io/HxObjTokenizer.h"
#include "kit/HxStringCompare.h"

#include <cstring>

namespace ObjKit {
namespace {
struct KeywordEntry
{
  const char* keyword;
  unsigned compared;
  unsigned length;
  HxObjTokens token;
};

// Table order matters: the first match wins.
const KeywordEntry kKeywords[] = {
    {"o", 1, 1, kObjTokO},        {"g", 1, 1, kObjTokG},         {"v", 1, 1, kObjTokV},
    {"vp", 2, 2, kObjTokVp},      {"vt", 2, 2, kObjTokVt},       {"vn", 2, 2, kObjTokVn},
    {"p", 1, 1, kObjTokP},        {"l", 1, 1, kObjTokL},         {"f", 1, 1, kObjTokF},
    {"mtl", 3, 6, kObjTokMtlLib}, {"use", 3, 6, kObjTokUseMtl},  {"cstype", 6, 6, kObjTokCstype},
    {"deg", 3, 3, kObjTokDeg},    {"curv", 4, 4, kObjTokCurv},   {"parm", 4, 4, kObjTokParm},
    {"end", 3, 3, kObjTokEnd},    {"curv2", 5, 5, kObjTokCurv2}, {"surf", 4, 4, kObjTokSurf},
    {"trim", 4, 4, kObjTokTrim},  {"hole", 4, 4, kObjTokHole},
};

char* skipSpaces(char* p)
{
  while (*p == ' ')
    ++p;
  return p;
}

// Cuts the field that starts at the cursor at the first separator and moves the cursor past it.
char* cutField(char*& cursor, bool (*isSeparator)(char))
{
  if (!cursor || !*cursor)
    return nullptr;
  char* start = skipSpaces(cursor);
  if (!*start)
    return nullptr;
  char* end = start;
  while (*end && !isSeparator(*end))
    ++end;
  if (*end) {
    *end = '\0';
    cursor = end + 1;
  } else {
    cursor = nullptr;
  }
  return start;
}

bool isSpace(char c)
{
  return c == ' ';
}
bool isSlash(char c)
{
  return c == '/';
}
} // namespace

HxObjTokens GetObjToken(char*& keyword)
{
  const std::size_t length = keyword ? std::strlen(keyword) : 0;
  if (length == 0 || length > 6)
    return kObjTokUnknown;
  // The statements that fill a large file, answered without the table walk.
  if (length == 1 && (keyword[0] == 'v' || keyword[0] == 'V'))
    return kObjTokV;
  if (length == 1 && (keyword[0] == 'f' || keyword[0] == 'F'))
    return kObjTokF;
  for (const KeywordEntry& entry : kKeywords)
    if (entry.length == length && Hx_strnicmpA(keyword, entry.keyword, entry.compared) == 0)
      return entry.token;
  return kObjTokUnknown;
}

char* GetNext(char*& cursor)
{
  return cutField(cursor, isSpace);
}

char* GetNextSlash(char*& cursor)
{
  return cutField(cursor, isSlash);
}

HxString GetNext(const HxString& text, int& pos, wchar_t delimiter)
{
  const int length = text.getLength();
  if (pos < 0 || pos >= length)
    return HxString();
  int end = pos;
  while (end < length && text.getAt(end) != delimiter)
    ++end;
  HxString word = text.mid(pos, end - pos);
  pos = end < length ? end + 1 : end;
  return word;
}

HxString GetNext(const HxString& text, int& pos)
{
  const int length = text.getLength();
  if (pos < 0 || pos >= length)
    return HxString();
  int end = pos;
  while (end < length && text.getAt(end) != L' ')
    ++end;
  HxString word = text.mid(pos, end - pos);
  pos = end;
  if (end < length)
    while (pos < length && text.getAt(pos) == L' ')
      ++pos;
  return word;
}

} // namespace ObjKit
