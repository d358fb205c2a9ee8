#include "lumiste/import/StlReader.h"

#include "lumiste/import/TextScanner.h"
#include "lumiste/store/ByteReader.h"
#include "lumiste/store/Failure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumiste {
namespace {

constexpr std::size_t kBinaryHeader = 84;
constexpr std::size_t kBinaryTriangle = 50;

Vec3 checked(Vec3 v, const char* what)
{
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
    throw Failure(eHxSkDamagedFile, std::string("STL: non-finite ") + what);
  return v;
}

Vec3 readFloat3(ByteReader& r)
{
  float f[3];
  for (float& c : f)
  {
    std::uint32_t bits = r.u32();
    std::memcpy(&c, &bits, sizeof c);
  }
  return Vec3{f[0], f[1], f[2]};
}

bool isBinary(const std::vector<std::uint8_t>& bytes)
{
  if (bytes.size() < kBinaryHeader)
    return false;
  ByteReader r(bytes.data() + 80, 4);
  const std::uint64_t count = r.u32();
  return bytes.size() == kBinaryHeader + count * kBinaryTriangle;
}

// ASCII STL starts with "solid" and holds no NUL byte; binary headers may start with
// "solid" too, but their counts and floats almost always hold zero bytes.
bool isAsciiText(const std::vector<std::uint8_t>& bytes)
{
  if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end())
    return false;
  std::size_t i = 0;
  while (i < bytes.size() && std::isspace(bytes[i]))
    ++i;
  return bytes.size() - i >= 5 && std::memcmp(bytes.data() + i, "solid", 5) == 0;
}

std::vector<StlTriangle> readBinary(const std::vector<std::uint8_t>& bytes)
{
  ByteReader r(bytes.data() + 80, bytes.size() - 80);
  const std::uint32_t count = r.u32();
  std::vector<StlTriangle> triangles(count);
  for (StlTriangle& t : triangles)
  {
    t.normal = checked(readFloat3(r), "normal");
    for (Vec3& v : t.vertices)
      v = checked(readFloat3(r), "vertex");
    r.u16(); // attribute byte count
  }
  return triangles;
}

Vec3 readVec3(TextScanner& s, const char* what)
{
  Vec3 v;
  v.x = s.number(what);
  v.y = s.number(what);
  v.z = s.number(what);
  return checked(v, what);
}

StlTriangle readFacet(TextScanner& s)
{
  StlTriangle t;
  s.expect("normal");
  t.normal = readVec3(s, "normal");
  s.expect("outer");
  s.expect("loop");
  for (Vec3& v : t.vertices)
  {
    s.expect("vertex");
    v = readVec3(s, "vertex");
  }
  s.expect("endloop");
  s.expect("endfacet");
  return t;
}

std::vector<StlTriangle> readAscii(const std::vector<std::uint8_t>& bytes)
{
  TextScanner s(bytes, "STL");
  std::vector<StlTriangle> triangles;
  while (!s.atEnd())
  {
    s.expect("solid");
    s.skipLine(); // the solid's name, any words
    for (;;)
    {
      const std::string word = s.word("facet or endsolid");
      if (word == "endsolid")
      {
        s.skipLine();
        break;
      }
      if (word != "facet")
        s.fail("expected facet or endsolid, found \"" + word + "\"");
      triangles.push_back(readFacet(s));
    }
  }
  return triangles;
}

} // namespace

std::vector<StlTriangle> readStl(const std::vector<std::uint8_t>& bytes)
{
  std::vector<StlTriangle> triangles;
  if (isBinary(bytes))
    triangles = readBinary(bytes);
  else if (isAsciiText(bytes))
    triangles = readAscii(bytes);
  else if (bytes.size() >= kBinaryHeader)
    throw Failure(eHxSkDamagedFile, "STL: binary file size does not match its triangle count");
  else
    throw Failure(eHxSkBadFileFormat, "STL: not an STL file");
  if (triangles.empty())
    throw Failure(eHxSkEmptyImport, "STL: the file holds no triangles");
  return triangles;
}

} // namespace lumiste
