// The sRGB ICC profile and the PDF/A output intent.
#include "pdftoolkit/PDFColorProfile.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace SX_PDF
{
namespace
{
// ICC numbers are big-endian, so the highest byte goes first whatever the machine's own order:
// 0x02100000 is written as 02 10 00 00.
void put32(std::string& out, uint32_t v)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>((v >> shift) & 0xFF);
}

// Signed fixed point with 16 fraction bits: 0.9642 * 65536 rounds to 63190, written as 00 00 F6
// D6. The cast through int32_t keeps negative values in two's complement.
void putS15(std::string& out, double v)
{
  put32(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536.0))));
}

// Always 20 bytes: the type name, four reserved bytes and three numbers.
std::string xyzTag(double x, double y, double z)
{
  std::string tag = "XYZ ";
  put32(tag, 0);
  putS15(tag, x);
  putS15(tag, y);
  putS15(tag, z);
  return tag;
}

std::string descTag(const std::string& text)
{
  std::string tag = "desc";
  put32(tag, 0);
  // The count includes the closing zero byte, so a 17-character text is stored with 18.
  put32(tag, static_cast<uint32_t>(text.size() + 1));
  tag += text;
  tag += '\0';
  put32(tag, 0);  // Unicode language
  put32(tag, 0);  // Unicode count
  tag += std::string(2 + 1 + 67, '\0'); // ScriptCode code, count and its fixed 67 bytes
  return tag;
}

std::string textTag(const std::string& text)
{
  std::string tag = "text";
  put32(tag, 0);
  return tag + text + '\0';
}

std::string gammaTag(double gamma)
{
  std::string tag = "curv";
  put32(tag, 0);
  // A count of 1 means that a single gamma value follows instead of a sampled curve. It has 8
  // fraction bits: 2.2 * 256 rounds to 563, or 0x0233.
  put32(tag, 1);
  const auto u8f8 = static_cast<uint16_t>(std::lround(gamma * 256.0));
  tag += static_cast<char>(u8f8 >> 8);
  tag += static_cast<char>(u8f8 & 0xFF);
  return tag;
}
} // namespace

std::string srgbIccProfile()
{
  const std::string curve = gammaTag(2.2);
  const std::vector<std::pair<const char*, std::string>> tags = {
      {"desc", descTag("sRGB IEC61966-2.1")},
      {"cprt", textTag("No copyright, use freely")},
      {"wtpt", xyzTag(0.9642, 1.0, 0.8249)},
      {"rXYZ", xyzTag(0.4361, 0.2225, 0.0139)},
      {"gXYZ", xyzTag(0.3851, 0.7169, 0.0971)},
      {"bXYZ", xyzTag(0.1431, 0.0606, 0.7141)},
      {"rTRC", curve},
      {"gTRC", curve},
      {"bTRC", curve},
  };
  // Tag data follows the 128-byte header and the table, each element 4-byte aligned.
  std::string table, data;
  // The table is a 4-byte count and 12 bytes for each tag, so with nine tags the data starts at
  // 128 + 4 + 108 = 240. Offsets count from the start of the profile, header included.
  uint32_t offset = 128 + 4 + 12 * static_cast<uint32_t>(tags.size());
  put32(table, static_cast<uint32_t>(tags.size()));
  for (const auto& [signature, body] : tags)
  {
    table += signature;
    put32(table, offset + static_cast<uint32_t>(data.size()));
    put32(table, static_cast<uint32_t>(body.size()));
    data += body;
    data.append((4 - data.size() % 4) % 4, '\0');
  }
  std::string header;
  // The total size comes first in the header, so the table and the data have to be complete by
  // now.
  put32(header, static_cast<uint32_t>(128 + table.size() + data.size()));
  header += std::string(4, '\0');        // preferred CMM
  put32(header, 0x02100000);             // version 2.1
  header += "mntrRGB XYZ ";              // display class, data and connection spaces
  header += std::string(12, '\0');       // date
  header += "acsp";
  header += std::string(4 + 4 + 4 + 4 + 8, '\0'); // platform, flags, maker, model, attributes
  put32(header, 0);                      // perceptual intent
  // The header's illuminant is the bare three numbers, so the tag's type name and reserved bytes,
  // 8 in all, are cut off.
  header += xyzTag(0.9642, 1.0, 0.8249).substr(8);
  header += std::string(4, '\0');        // creator
  // The fields so far take 84 bytes; zeros fill the rest, since the table has to start at byte
  // 128.
  header.append(128 - header.size(), '\0');
  return header + table + data;
}

PDFObject newIccBasedStream(PDFDocument& document)
{
  PDFObject stream = document.newStream(srgbIccProfile());
  // /N must equal the number of components of the profile's color space, three for RGB. /Alternate
  // is for readers that cannot use the profile.
  stream.getDict().replaceKey("/N", PDFObjects::integer(3));
  stream.getDict().replaceKey("/Alternate", PDFObjects::name("DeviceRGB"));
  return stream;
}

// Every call embeds a new copy of the profile, so one intent should be made for a document and
// reused.
PDFObject newOutputIntent(PDFDocument& document)
{
  PDFObject intent = document.newDictionary(false, "OutputIntent");
  intent.replaceKey("/S", PDFObjects::name("GTS_PDFA1"));
  intent.replaceKey("/OutputConditionIdentifier", PDFObjects::byteString("sRGB IEC61966-2.1"));
  intent.replaceKey("/Info", PDFObjects::byteString("sRGB IEC61966-2.1"));
  intent.replaceKey("/DestOutputProfile", newIccBasedStream(document));
  return intent;
}

} // namespace SX_PDF
