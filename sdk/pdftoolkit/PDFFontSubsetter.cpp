// TrueType subsetting: glyf and loca rebuilt around the glyphs in use.
#include "pdftoolkit/PDFFontSubsetter.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace SX_PDF {
namespace {
// Cuts a TrueType program down by working on copies of its tables. subsetTrueType collects the
// wanted tables in a map, grows the glyph set through addComponents until no composite adds a new
// part, rebuilds glyf, loca and the tables that depend on the glyph count, then writes a fresh
// directory with checksums. Numbers are read big-endian through a reader that refers to its bytes
// instead of copying them, so a table must be read to the end before its map entry is replaced. A
// read past the end gives 0 and clears a flag that stays cleared.
struct Reader
{
  const std::string& bytes;
  bool ok = true;
  uint32_t u16(size_t at)
  {
    if (at + 2 > bytes.size())
      return ok = false, 0;
    return uint32_t(uint8_t(bytes[at])) << 8 | uint8_t(bytes[at + 1]);
  }
  uint32_t u32(size_t at) { return u16(at) << 16 | u16(at + 2); }
};

void put16(std::string& out, uint32_t v)
{
  out += char(v >> 8 & 0xFF);
  out += char(v & 0xFF);
}

void put32(std::string& out, uint32_t v)
{
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}

void set32(std::string& out, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    out[at + i] = char(v >> (24 - 8 * i) & 0xFF);
}

// Adds the data as big-endian 32-bit words, wrapping modulo 2^32 as the font format expects. Zeros
// fill the last word, so 10 bytes are summed as 12.
uint32_t checksum(const std::string& data)
{
  uint32_t sum = 0;
  std::string padded = data;
  padded.append((4 - padded.size() % 4) % 4, '\0');
  for (size_t i = 0; i < padded.size(); i += 4)
    sum += uint32_t(uint8_t(padded[i])) << 24 | uint32_t(uint8_t(padded[i + 1])) << 16 |
           uint32_t(uint8_t(padded[i + 2])) << 8 | uint8_t(padded[i + 3]);
  return sum;
}

// Tables an embedded TrueType font needs in a PDF file.
const char* const kKeptTables[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                   "hmtx", "loca", "maxp", "name", "post", "prep"};

// Adds the components of a composite glyph to the set.
void addComponents(Reader& in, size_t glyph, size_t end, std::set<unsigned>& keep, std::vector<unsigned>& pending)
{
  // A negative contour count marks a composite glyph. Simple glyphs, and entries too short for the
  // 10-byte glyph header, name no components.
  if (glyph + 10 > end || int16_t(in.u16(glyph)) >= 0)
    return;
  size_t at = glyph + 10;
  // Starting with the continuation bit set lets the first record be read; after that each record's
  // own flags tell whether another follows.
  for (uint32_t flags = 0x20; (flags & 0x20) && at + 4 <= end;) {
    flags = in.u16(at);
    const unsigned component = in.u16(at + 2);
    // Only a number new to the set is queued, so a shared part is scanned once and composites that
    // refer to each other cannot keep the search running.
    if (keep.insert(component).second)
      pending.push_back(component);
    // The record's length depends on its flags: 4 bytes for flags and glyph number, 4 or 2 for the
    // placement, then 0, 2, 4 or 8 for a scale. Flags 0x21 make 8 bytes, with another record after
    // them.
    at += 4 + ((flags & 0x1) ? 4 : 2) + ((flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
  }
}

// A character map of one (3, 1) format 4 subtable: a segment per character of the Basic
// Multilingual Plane, then the closing segment.
std::string unicodeCmap(const std::map<uint32_t, unsigned>& characters)
{
  std::vector<std::pair<uint32_t, unsigned>> kept;
  // 0xFFFF is reserved for the closing segment. The map's ascending order carries over to the
  // segments, which format 4 needs for its binary search.
  for (const auto& entry : characters)
    if (entry.first < 0xFFFF)
      kept.push_back(entry);
  const auto segments = static_cast<uint32_t>(kept.size() + 1);
  uint32_t power = 1, log2 = 0;
  while (power * 2 <= segments)
    power *= 2, ++log2;
  std::string table;
  put16(table, 0); // version
  put16(table, 1); // one subtable
  put16(table, 3);
  put16(table, 1);
  put32(table, 12);
  put16(table, 4); // format
  // The length is 14 header bytes and the 2-byte pad, plus four 16-bit arrays with one entry per
  // segment.
  put16(table, 16 + 8 * segments);
  put16(table, 0); // language
  put16(table, 2 * segments);
  put16(table, 2 * power);
  put16(table, log2);
  put16(table, 2 * segments - 2 * power);
  for (const auto& entry : kept)
    put16(table, entry.first);
  put16(table, 0xFFFF);
  put16(table, 0); // reserved pad
  for (const auto& entry : kept)
    put16(table, entry.first);
  put16(table, 0xFFFF);
  // Readers add the delta to the character modulo 65536. Character 0x41 with glyph 36 stores
  // 0xFFE3, and 0x41 + 0xFFE3 wraps to 0x24, which is 36.
  for (const auto& entry : kept)
    put16(table, (entry.second - entry.first) & 0xFFFF);
  // In the closing segment 0xFFFF + 1 wraps to glyph 0, the missing glyph.
  put16(table, 1);
  for (uint32_t i = 0; i < segments; ++i)
    put16(table, 0); // no range offsets
  return table;
}

// Metrics of the first glyphs, every glyph with its own advance.
std::string truncatedHmtx(Reader& hmtx, unsigned longMetrics, unsigned glyphs)
{
  std::string table;
  for (unsigned g = 0; g < glyphs; ++g) {
    const unsigned last = longMetrics ? longMetrics - 1 : 0;
    put16(table, hmtx.u16(4 * std::min(g, last)));
    // After the 4-byte long metrics come bare 2-byte side bearings. With 2 long metrics, glyph 3
    // takes its advance from byte 4 (the last one given) and its bearing from byte 10.
    put16(table, g < longMetrics ? hmtx.u16(4 * g + 2) : hmtx.u16(4 * longMetrics + 2 * (g - longMetrics)));
  }
  return table;
}
} // namespace

std::string subsetTrueType(const std::string& program, const std::set<unsigned>& glyphs,
                           const std::map<uint32_t, unsigned>& characters)
{
  Reader in{program};
  const uint32_t numTables = in.u16(4);
  std::map<std::string, std::string> tables;
  for (uint32_t i = 0; i < numTables && in.ok; ++i) {
    const size_t record = 12 + 16 * i;
    if (record + 16 > program.size())
      return std::string();
    const std::string tag = program.substr(record, 4);
    const uint32_t offset = in.u32(record + 8), length = in.u32(record + 12);
    // The sum is taken in 64 bits, since two large 32-bit values could wrap and pass the test.
    if (uint64_t(offset) + length > program.size())
      return std::string();
    if (std::find(std::begin(kKeptTables), std::end(kKeptTables), tag) != std::end(kKeptTables))
      tables[tag] = program.substr(offset, length);
  }
  if (!in.ok || !tables.count("head") || !tables.count("loca") || !tables.count("glyf") || !tables.count("maxp") ||
      tables["head"].size() < 54 || tables["maxp"].size() < 6)
    return std::string();

  Reader head{tables["head"]}, maxp{tables["maxp"]}, loca{tables["loca"]}, glyf{tables["glyf"]};
  const bool longOffsets = head.u16(50) == 1;
  const unsigned numGlyphs = maxp.u16(4);
  // loca holds one entry more than there are glyphs, because a glyph ends where the next one
  // starts.
  if (loca.bytes.size() < (numGlyphs + 1) * (longOffsets ? 4u : 2u))
    return std::string();
  // Short entries store half the byte offset, so an entry of 50 means byte 100.
  auto offsetOf = [&](unsigned g) { return longOffsets ? loca.u32(4 * g) : 2 * loca.u16(2 * g); };

  std::set<unsigned> keep = {0};
  std::vector<unsigned> pending(glyphs.begin(), glyphs.end());
  keep.insert(glyphs.begin(), glyphs.end());
  while (!pending.empty()) {
    const unsigned g = pending.back();
    pending.pop_back();
    // Glyph numbers come from the caller and from composite records, so they may lie beyond the
    // font's last glyph; such numbers are not looked up.
    if (g < numGlyphs && offsetOf(g + 1) <= glyf.bytes.size())
      addComponents(glyf, offsetOf(g), offsetOf(g + 1), keep, pending);
  }

  // Glyphs after the last one kept are dropped.
  const unsigned kept = std::min(numGlyphs, *keep.rbegin() + 1);
  std::string newGlyf, newLoca;
  for (unsigned g = 0; g < kept; ++g) {
    put32(newLoca, static_cast<uint32_t>(newGlyf.size()));
    const uint32_t start = offsetOf(g), end = offsetOf(g + 1);
    // A glyph that is not kept adds no data, so its loca entry equals the next one, which is how
    // an empty glyph is written.
    if (keep.count(g) && start < end && end <= glyf.bytes.size()) {
      newGlyf += glyf.bytes.substr(start, end - start);
      newGlyf.append((4 - newGlyf.size() % 4) % 4, '\0');
    }
  }
  put32(newLoca, static_cast<uint32_t>(newGlyf.size()));
  tables["glyf"] = newGlyf;
  tables["loca"] = newLoca;
  tables["maxp"][4] = char(kept >> 8 & 0xFF), tables["maxp"][5] = char(kept & 0xFF);
  if (tables.count("hhea") && tables["hhea"].size() >= 36 && tables.count("hmtx")) {
    Reader hhea{tables["hhea"]}, hmtx{tables["hmtx"]};
    // This has to come before the new count is written to hhea below, as the old count tells where
    // the long metrics end.
    tables["hmtx"] = truncatedHmtx(hmtx, std::min(hhea.u16(34), numGlyphs), kept);
    if (!hmtx.ok)
      return std::string();
    tables["hhea"][34] = char(kept >> 8 & 0xFF), tables["hhea"][35] = char(kept & 0xFF);
  }
  // No glyph names: the header alone, as format 3.
  if (tables.count("post") && tables["post"].size() >= 32) {
    tables["post"].resize(32);
    set32(tables["post"], 0, 0x00030000);
  }
  if (characters.empty())
    tables.erase("cmap");
  else
    tables["cmap"] = unicodeCmap(characters);
  std::string& newHead = tables["head"];
  newHead[50] = 0, newHead[51] = 1; // long loca offsets
  set32(newHead, 8, 0);             // checksum adjustment, set below

  // Offset table, directory in tag order, tables 4-byte aligned.
  std::string font;
  put32(font, 0x00010000);
  const auto count = static_cast<uint32_t>(tables.size());
  uint32_t power = 1, log2 = 0;
  while (power * 2 <= count)
    power *= 2, ++log2;
  put16(font, count);
  // The search fields follow from the largest power of two within the count: 10 tables give 128, 3
  // and 32.
  put16(font, power * 16);
  put16(font, log2);
  put16(font, count * 16 - power * 16);
  uint32_t offset = 12 + 16 * count;
  std::string data;
  size_t headOffset = 0;
  // The map sorts tags by byte value, the order the directory needs, so "OS/2" comes before
  // "cmap". Each offset is taken before the table's data is appended.
  for (const auto& [tag, body] : tables) {
    font += tag;
    put32(font, checksum(body));
    put32(font, offset + static_cast<uint32_t>(data.size()));
    put32(font, static_cast<uint32_t>(body.size()));
    if (tag == "head")
      headOffset = offset + data.size();
    data += body;
    data.append((4 - data.size() % 4) % 4, '\0');
  }
  font += data;
  // The adjustment field is still zero here, and header and tables fill whole words, so the sum
  // covers the finished file. It must be the last change to the font.
  set32(font, headOffset + 8, 0xB1B0AFBAu - checksum(font));
  return font;
}

} // namespace SX_PDF
