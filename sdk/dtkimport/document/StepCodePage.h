#pragma once

#include <Resource_FormatType.hxx>

#include <string>

namespace dtkimport {

// The code page a STEP file's names are read in where their bytes are no UTF-8 (the standard
// allows only escapes there, and some writers put the bytes of their system's code page):
// the one of the name given ("CP1251", "ISO-8859-5", any case), else the system's: the code
// set its locale (LC_ALL, LC_CTYPE, LANG) names where that is an 8-bit one, else the Windows
// code page of its language, as Windows gives a system its code page (Russian CP1251, Polish
// CP1250, Greek CP1253, Japanese Shift-JIS; CP1252 for the languages of western Europe and
// any other).
Resource_FormatType stepNameCodePage(const std::string& chosen);

// The code page's name as messages give it ("CP1251").
std::string codePageName(Resource_FormatType codePage);

} // namespace dtkimport
