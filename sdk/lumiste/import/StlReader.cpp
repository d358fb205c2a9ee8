#include "lumiste/import/StlReader.h"

#include "lumiste/import/TextScanner.h"
#include "lumiste/store/ByteReader.h"
#include "lumiste/store/Failure.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <limits>

namespace lumiste {
namespace {

constexpr std::size_t kBinaryHeader = 84;
constexpr std::size_t kBinaryTriangle = 50;

bool isFinite(Vec3 v)
{
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The unit normal of the triangle's winding, zero for a triangle without area.
Vec3 windingNormal(const StlTriangle& t)
{
  const Vec3 a = t.vertices[0], b = t.vertices[1], c = t.vertices[2];
  const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - a.x, c.y - a.y, c.z - a.z};
  const Vec3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(length > 0.0) || !std::isfinite(length))
    return Vec3{};
  return Vec3{n.x / length, n.y / length, n.z / length};
}

// A triangle as the scene can take it: false for one with a non-finite vertex, which
// has no place to be drawn; a non-finite normal is only a hint, so it is recomputed.
bool mend(StlTriangle& t, StlDamage& damage)
{
  for (const Vec3& v : t.vertices)
    if (!isFinite(v)) {
      ++damage.droppedTriangles;
      return false;
    }
  if (!isFinite(t.normal)) {
    t.normal = windingNormal(t);
    ++damage.recomputedNormals;
  }
  return true;
}

Vec3 readFloat3(ByteReader& r)
{
  float f[3];
  for (float& c : f) {
    std::uint32_t bits = r.u32();
    std::memcpy(&c, &bits, sizeof c);
  }
  return Vec3{f[0], f[1], f[2]};
}

bool isExactBinary(const std::vector<std::uint8_t>& bytes)
{
  if (bytes.size() < kBinaryHeader)
    return false;
  ByteReader r(bytes.data() + 80, 4);
  const std::uint64_t count = r.u32();
  return bytes.size() == kBinaryHeader + count * kBinaryTriangle;
}

// ASCII STL starts with "solid", in any case, and holds no NUL byte; binary headers may start with
// "solid" too, but their counts and floats almost always hold zero bytes.
bool isAsciiText(const std::vector<std::uint8_t>& bytes)
{
  if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end())
    return false;
  std::size_t i = 0;
  while (i < bytes.size() && std::isspace(bytes[i]))
    ++i;
  return bytes.size() - i >= 5 && strncasecmp(reinterpret_cast<const char*>(bytes.data() + i), "solid", 5) == 0;
}

// Every triangle the file holds whole, whatever its count says: a count larger than the body
// names triangles that are missing, a smaller one (a writer that never went back to write it)
// leaves triangles beyond it that are read all the same. Both are told as damage.
std::vector<StlTriangle> readBinary(const std::vector<std::uint8_t>& bytes, StlDamage& damage)
{
  ByteReader r(bytes.data() + 80, bytes.size() - 80);
  const std::uint64_t count = r.u32();
  const std::uint64_t whole = (bytes.size() - kBinaryHeader) / kBinaryTriangle;
  if (whole == 0 && count > 0)
    throw Failure(eHxSkDamagedFile, "STL: binary file size does not match its triangle count");
  damage.missingTriangles = count > whole ? count - whole : 0;
  damage.uncountedTriangles = whole > count ? whole - count : 0;
  damage.ignoredBytes = bytes.size() - kBinaryHeader - whole * kBinaryTriangle;
  std::vector<StlTriangle> triangles;
  triangles.reserve(static_cast<std::size_t>(whole));
  for (std::uint64_t i = 0; i < whole; ++i) {
    StlTriangle t;
    t.normal = readFloat3(r);
    for (Vec3& v : t.vertices)
      v = readFloat3(r);
    r.u16(); // attribute byte count
    if (mend(t, damage))
      triangles.push_back(t);
  }
  return triangles;
}

// Words a writer prints for a number it could not write finitely: "nan", "-inf", "1e999".
bool spellsANumber(const std::string& word)
{
  const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
  return std::isdigit(static_cast<unsigned char>(first)) || first == '+' || first == '-' || first == '.' ||
         first == 'n' || first == 'i';
}

std::string lowerCase(std::string word)
{
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word;
}

// The words of an ASCII body, its keywords read in any case ("SOLID", "Facet"). The last word
// read is kept: a facet that breaks off at the word that starts the next facet, or ends the
// solid, gives that word back to the solid.
class StlWords
{
public:
  explicit StlWords(TextScanner& s) : m_s(s) {}

  std::string next(const char* expected)
  {
    m_last.clear(); // a word past the end is none
    return m_last = m_s.word(expected);
  }
  // The next word in lower case.
  std::string keyword(const char* expected) { return lowerCase(next(expected)); }
  void expect(const char* keyword)
  {
    if (this->keyword(keyword) != keyword)
      m_s.fail(std::string("expected ") + keyword + ", found \"" + m_last + "\"");
  }
  std::string lastKeyword() const { return lowerCase(m_last); }
  TextScanner& scanner() { return m_s; }

private:
  TextScanner& m_s;
  std::string m_last;
};

double component(StlWords& words, const char* what)
{
  const std::string w = words.next(what);
  double v = 0.0;
  if (parseNumber(w, v))
    return v;
  if (!spellsANumber(w))
    words.scanner().fail(std::string("bad number \"") + w + "\" in " + what);
  return std::numeric_limits<double>::quiet_NaN();
}

Vec3 readVec3(StlWords& words, const char* what)
{
  Vec3 v;
  v.x = component(words, what);
  v.y = component(words, what);
  v.z = component(words, what);
  return v;
}

// One facet's triangles: its corners, three or more, as a fan from the first (some writers
// write a facet of four corners); none for a facet of fewer, which is named in the damage.
void readFacet(StlWords& words, std::vector<StlTriangle>& triangles, StlDamage& damage)
{
  const std::string facet = words.scanner().where();
  words.expect("normal");
  const Vec3 normal = readVec3(words, "normal");
  words.expect("outer");
  words.expect("loop");
  std::vector<Vec3> corners;
  for (std::string word = words.keyword("vertex or endloop"); word != "endloop";
       word = words.keyword("vertex or endloop")) {
    if (word != "vertex")
      words.scanner().fail("expected vertex or endloop, found \"" + word + "\"");
    corners.push_back(readVec3(words, "vertex"));
  }
  words.expect("endfacet");
  if (corners.size() < 3) {
    damage.noteSkipped(facet + "a facet of " +
                       (corners.size() == 1 ? std::string("1 vertex") : std::to_string(corners.size()) + " vertices") +
                       " has no triangle");
    return;
  }
  if (corners.size() > 3)
    ++damage.polygonFacets;
  for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
    StlTriangle t{normal, {corners[0], corners[k], corners[k + 1]}};
    if (mend(t, damage))
      triangles.push_back(t);
  }
}

// The words reading picks up at again after what it cannot read: the start of a facet, and
// the end or the start of a solid.
bool resumesReading(const std::string& keyword)
{
  return keyword == "facet" || keyword == "endsolid" || keyword == "solid";
}

// Passes over words up to the next one reading picks up at, which it answers (empty at the
// end of the text). The word last read, where a facet broke off, may be that word already.
std::string skipToResume(StlWords& words, bool fromLastWord)
{
  std::string word = fromLastWord ? words.lastKeyword() : std::string();
  for (;;) {
    if (resumesReading(word))
      return word;
    if (words.scanner().atEnd())
      return std::string();
    word = words.keyword("facet");
  }
}

// The solids of the text, facet by facet. Whatever cannot be read, a facet or words between
// facets, is passed over to the next facet or solid boundary and named; only a text cut
// inside a facet stops reading.
void readSolids(TextScanner& s, std::vector<StlTriangle>& triangles, StlDamage& damage)
{
  StlWords words(s);
  bool inSolid = false;
  std::string word; // read ahead and not yet acted on
  for (;;) {
    if (word.empty()) {
      if (s.atEnd()) {
        damage.missingEndsolid = inSolid;
        return;
      }
      word = words.keyword(inSolid ? "facet or endsolid" : "solid");
    }
    if (word == "solid" || (word == "endsolid" && inSolid)) {
      if (word == "solid" && inSolid)
        damage.noteStray(s.where() + "a solid begins before the one before it ends");
      s.skipLine(); // the solid's name, any words
      inSolid = word == "solid";
      word.clear();
      continue;
    }
    if (word != "facet") {
      damage.noteStray(s.where() + "expected " + (inSolid ? "facet or endsolid" : "solid") + ", found \"" +
                       words.lastKeyword() + "\"");
      word = skipToResume(words, false);
      continue;
    }
    if (!inSolid)
      damage.noteStray(s.where() + "a facet outside any solid, read as one of it");
    inSolid = true;
    word.clear();
    try {
      readFacet(words, triangles, damage);
    } catch (const Failure& f) {
      // A file cut inside a facet stops there; a facet malformed inside the file is passed
      // over, and the next one read.
      if (s.atEnd() && !resumesReading(words.lastKeyword()))
        throw;
      damage.noteSkipped(f.what());
      word = skipToResume(words, true);
    }
  }
}

// The facets of the text; a text cut off before its first good facet fails.
std::vector<StlTriangle> readAscii(const std::vector<std::uint8_t>& bytes, StlDamage& damage)
{
  TextScanner s(bytes, "STL");
  std::vector<StlTriangle> triangles;
  try {
    readSolids(s, triangles, damage);
  } catch (const Failure& f) {
    if (triangles.empty())
      throw;
    damage.stoppedAt = f.what();
  }
  return triangles;
}

} // namespace

bool StlDamage::any() const
{
  return recomputedNormals || droppedTriangles || missingTriangles || uncountedTriangles || ignoredBytes ||
         !stoppedAt.empty() || missingEndsolid || skippedFacets || strayPassages || polygonFacets;
}

void StlDamage::noteSkipped(const std::string& why)
{
  if (skippedFacets++ == 0)
    firstSkipped = why;
}

void StlDamage::noteStray(const std::string& why)
{
  if (strayPassages++ == 0)
    firstStray = why;
}

std::string StlDamage::text() const
{
  std::string out;
  auto say = [&out](const std::string& sentence) { out += (out.empty() ? "" : "\n") + sentence; };
  if (!stoppedAt.empty())
    say(stoppedAt + "; reading stopped there, the facets before it are kept");
  if (skippedFacets)
    say("STL: " + counted(skippedFacets, "facet") + " that cannot be read left out, the first at " + firstSkipped);
  if (strayPassages)
    say("STL: " + counted(strayPassages, "passage") + " between facets that cannot be read passed over, the first at " +
        firstStray);
  if (polygonFacets)
    say("STL: " + counted(polygonFacets, "facet") + " of more than three vertices read as fans of triangles");
  if (missingEndsolid)
    say("STL: the file ends without \"endsolid\"; the rest of it may be missing");
  if (missingTriangles)
    say("STL: the triangle count names " + counted(missingTriangles, "triangle") +
        " more than the file holds; they are missing");
  if (uncountedTriangles)
    say("STL: the file holds " + counted(uncountedTriangles, "triangle") +
        " more than its triangle count names; they are read");
  if (ignoredBytes)
    say("STL: " + counted(ignoredBytes, "byte") + " after the last triangle ignored");
  if (droppedTriangles)
    say("STL: " + counted(droppedTriangles, "triangle") + " with a non-finite vertex left out");
  if (recomputedNormals)
    say("STL: " + counted(recomputedNormals, "non-finite normal") + " recomputed from the triangle's vertices");
  return out;
}

std::vector<StlTriangle> readStl(const std::vector<std::uint8_t>& bytes, StlDamage* damage)
{
  StlDamage local;
  StlDamage& d = damage ? *damage : local;
  d = StlDamage{};
  std::vector<StlTriangle> triangles;
  if (isExactBinary(bytes))
    triangles = readBinary(bytes, d);
  else if (isAsciiText(bytes))
    triangles = readAscii(bytes, d);
  else if (bytes.size() >= kBinaryHeader)
    triangles = readBinary(bytes, d);
  else
    throw Failure(eHxSkBadFileFormat, "STL: not an STL file");
  if (triangles.empty()) {
    if (d.any())
      throw Failure(eHxSkDamagedFile, "STL: no good triangle in the file\n" + d.text());
    throw Failure(eHxSkEmptyImport, "STL: the file holds no triangles");
  }
  return triangles;
}

} // namespace lumiste
