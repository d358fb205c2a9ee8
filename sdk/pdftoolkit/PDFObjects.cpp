// Constructors of direct objects and the get-or-create accessors.
#include "pdftoolkit/PDFDocument.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <cstdio>

namespace SX_PDF {
namespace PDFObjects {

// Helpers that build direct PDF values and read or extend existing dictionaries. The constructors
// wrap qpdf's factories and settle number formats and text encodings in one place. The
// get-or-create accessors change the owner they are given, since a qpdf handle passed by value
// still refers to the same object; addResource relies on this to file an object under a free name.
PDFObject name(const std::string& name)
{
  // The slash is optional for the caller: "Font" and "/Font" both give /Font.
  return QPDFObjectHandle::newName(name.empty() || name[0] != '/' ? "/" + name : name);
}

PDFObject real(double value)
{
  // Rounds to six decimals and trims trailing zeros, so 0.1234567 is written as 0.123457.
  return QPDFObjectHandle::newReal(value, 6, true);
}

PDFObject integer(long long value)
{
  return QPDFObjectHandle::newInteger(value);
}

// Pass four ints or four doubles: a mix of two and two is ambiguous between the overloads and does
// not compile.
PDFObject rectangle(int llx, int lly, int urx, int ury)
{
  PDFObject box = QPDFObjectHandle::newArray();
  for (int v : {llx, lly, urx, ury})
    box.appendItem(integer(v));
  return box;
}

PDFObject rectangle(double llx, double lly, double urx, double ury)
{
  PDFObject box = QPDFObjectHandle::newArray();
  for (double v : {llx, lly, urx, ury})
    box.appendItem(real(v));
  return box;
}

PDFObject textString(const std::wstring& text)
{
  // qpdf picks PDFDocEncoding when it can represent the text and UTF-16BE otherwise.
  std::string utf8;
  for (wchar_t wc : text) {
    // Each wchar_t is taken as a whole code point and encoded as UTF-8; U+20AC becomes E2 82 AC.
    const auto c = static_cast<uint32_t>(wc);
    if (c < 0x80)
      utf8 += static_cast<char>(c);
    else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return QPDFObjectHandle::newUnicodeString(utf8);
}

// Differs from textString for text beyond ASCII, which here becomes UTF-16 with a byte order mark
// even if PDFDocEncoding could hold it: "é" is stored as FE FF 00 E9. The cast to unsigned char
// matters where char is signed, as bytes from 0x80 up would be negative and pass for ASCII.
PDFObject utf16TextString(const std::string& utf8)
{
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return QPDFObjectHandle::newString(ascii ? utf8 : QUtil::utf8_to_utf16(utf8));
}

PDFObject byteString(const std::string& bytes)
{
  return QPDFObjectHandle::newString(bytes);
}

// UTC as the Z says; a moment of 0 gives D:19700101000000Z.
std::string dateText(std::time_t moment)
{
  std::tm utc{};
  gmtime_r(&moment, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

PDFObject date(std::time_t moment)
{
  return QPDFObjectHandle::newString(dateText(moment));
}

// An entry of another type counts as missing and is overwritten by an empty dictionary.
PDFObject subDictionary(PDFObject owner, const std::string& key)
{
  PDFObject value = owner.getKey(key);
  if (value.isDictionary())
    return value;
  value = QPDFObjectHandle::newDictionary();
  owner.replaceKey(key, value);
  return owner.getKey(key);
}

PDFObject subArray(PDFObject owner, const std::string& key)
{
  PDFObject value = owner.getKey(key);
  if (value.isArray())
    return value;
  value = QPDFObjectHandle::newArray();
  owner.replaceKey(key, value);
  return owner.getKey(key);
}

// Returns the raw bytes, so a stream that does carry a filter comes back still encoded. An object
// that is not a stream gives an empty string.
std::string streamData(const PDFObject& stream)
{
  if (!const_cast<PDFObject&>(stream).isStream())
    return std::string();
  // The export writes its streams unfiltered; filters are applied when the file is written.
  const std::shared_ptr<Buffer> data = const_cast<PDFObject&>(stream).getRawStreamData();
  return data ? std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()) : std::string();
}

// Takes the lowest free number: with oc1 and oc3 present the next name is oc2. The category is
// passed with its slash, while the prefix and the returned name have none. The object is not
// compared with existing entries, so adding it twice gives two names.
std::string addResource(PDFObject resources, const std::string& category, const std::string& prefix,
                        const PDFObject& object)
{
  PDFObject group = subDictionary(resources, category);
  for (int n = 1;; ++n) {
    const std::string key = prefix + std::to_string(n);
    if (!group.hasKey("/" + key)) {
      group.replaceKey("/" + key, object);
      return key;
    }
  }
}

} // namespace PDFObjects
} // namespace SX_PDF
