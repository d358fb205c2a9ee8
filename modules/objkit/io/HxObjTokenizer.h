#pragma once

#include "kit/HxString.h"

namespace ObjKit
{

// Statement codes of OBJ keywords.
enum HxObjTokens
{
  kObjTokO = 0,
  kObjTokG = 1,
  kObjTokV = 2,
  kObjTokVp = 3,
  kObjTokVt = 4,
  kObjTokVn = 5,
  kObjTokP = 6,
  kObjTokL = 7,
  kObjTokF = 8,
  kObjTokCstype = 9,
  kObjTokDeg = 10,
  kObjTokCurv = 11,
  kObjTokParm = 12,
  kObjTokEnd = 13,
  kObjTokCurv2 = 14,
  kObjTokSurf = 15,
  kObjTokTrim = 16,
  kObjTokHole = 17,
  kObjTokMtlLib = 40,
  kObjTokUseMtl = 41,
  kObjTokUnknown = 42
};

// The statement code of a keyword, compared without regard to case.
HxObjTokens GetObjToken(char*& keyword);

// The next space-separated word at the cursor, terminated in place; null when none is left.
char* GetNext(char*& cursor);

// The next slash-separated field at the cursor; an empty field between two slashes is "".
char* GetNextSlash(char*& cursor);

// The text from pos up to the next delimiter; pos moves past the delimiter.
HxString GetNext(const HxString& text, int& pos, wchar_t delimiter);

// The next space-separated word from pos; pos moves to the start of the word after it.
HxString GetNext(const HxString& text, int& pos);

} // namespace ObjKit
