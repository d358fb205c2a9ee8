// Reading compiled shape fonts and running their pen programs.
#include "gi/HxGiShapeFont.h"

#include "kit/HxNamedFile.h"

#include <cmath>

namespace
{
// fromBytes compares only this prefix, without its terminating zero, so what follows it on the
// line does not matter.
const char kSignature[] = "AutoCAD-86 shapes 1.";
// The character itself runs at depth 0, so sixteen levels of nested calls run and a deeper one
// draws nothing. This is what ends a shape that calls itself.
constexpr int kMaxSubshapeDepth = 16;
// A half circle, four octants, becomes 16 chords and a full circle 32.
constexpr int kArcPiecesPerOctant = 4;

// The sixteen directions of a vector code, as unit steps.
const double kDirections[16][2] = {{1, 0},   {1, 0.5},   {1, 1},   {0.5, 1},  {0, 1},  {-0.5, 1},
                                   {-1, 1},  {-1, 0.5},  {-1, 0},  {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                   {0, -1},  {0.5, -1},  {1, -1},  {1, -0.5}};

// Low byte first: the bytes 34 12 (hex) give 0x1234. The uint8_t casts keep bytes from 0x80 on
// from being sign-extended. The caller must have checked that at + 1 lies within the bytes.
uint16_t le16(const std::string& bytes, size_t at)
{
  return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}
} // namespace

// The state a character's program works on, shared by its subshapes. It writes straight into the
// caller's strokes, so it must not outlive them.
struct HxGiShapeFont::Pen
{
  std::vector<std::vector<HxGePoint2d>>& strokes;
  HxGePoint2d at;
  bool down = true;
  double scale = 1.0;
  std::vector<HxGePoint2d> stack;

  void moveTo(const HxGePoint2d& to)
  {
    if (down)
    {
      // A stroke is begun only when a line is drawn, and only if the last one does not end exactly
      // here. Moves with the pen up therefore leave no empty strokes, and lines that meet stay one
      // polyline.
      if (strokes.empty() || strokes.back().empty() || strokes.back().back() != at)
        strokes.push_back({at});
      strokes.back().push_back(to);
    }
    at = to;
  }
  void penDown(bool isDown)
  {
    down = isDown;
  }
  // An arc about a centre from one angle through a sweep (radians), ending where it ends.
  void arc(const HxGePoint2d& center, double radius, double start, double sweep)
  {
    // The start point is never emitted: the pen must already stand on it. At least one piece is
    // made, so even a tiny sweep ends at its end point.
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 4) * kArcPiecesPerOctant)));
    for (int i = 1; i <= pieces; ++i)
    {
      const double a = start + sweep * i / pieces;
      moveTo({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
  }
  // A bulge arc to the displacement: bulge −127..127, 127 a half circle.
  void bulge(double dx, double dy, int bulgeValue)
  {
    const HxGePoint2d end{at.x + dx, at.y + dy};
    if (bulgeValue == 0)
    {
      moveTo(end);
      return;
    }
    const double chord = std::hypot(dx, dy);
    if (chord == 0.0)
      return;
    // For a chord of 10 and a bulge of 127, h is 5, the radius (25 + 25) / 10 = 5 and the sweep 4
    // * atan(1), a half circle. The early returns above keep both the chord and h from being zero
    // in the divisions below.
    const double h = chord * bulgeValue / 127.0 / 2.0; // the arc's height over the chord
    const double radius = (chord * chord / 4.0 + h * h) / (2.0 * std::fabs(h));
    const double sweep = 4.0 * std::atan(2.0 * h / chord);
    // The centre lies on the chord's normal, on the side away from the bulge.
    const double mx = at.x + dx / 2, my = at.y + dy / 2;
    const double nx = -dy / chord, ny = dx / chord;
    const double offset = radius - std::fabs(h);
    const double side = h > 0 ? -1.0 : 1.0;
    const HxGePoint2d center{mx + side * nx * offset, my + side * ny * offset};
    arc(center, radius, std::atan2(at.y - center.y, at.x - center.x), sweep);
    at = end;
  }
};

// `problem` is written only on failure; after a success it keeps what it held.
std::shared_ptr<HxGiShapeFont> HxGiShapeFont::load(const std::string& path, std::string* problem)
{
  HxNamedFile file = HxNamedFile::read(path, HxNamedFileKind::kShapeFont);
  std::shared_ptr<HxGiShapeFont> font = file.isRead() ? fromBytes(file.bytes) : nullptr;
  if (!font && problem)
    *problem = file.isRead() ? "it is no compiled shape file" : file.problem;
  return font;
}

std::shared_ptr<HxGiShapeFont> HxGiShapeFont::fromBytes(const std::string& bytes)
{
  const size_t signatureLength = sizeof kSignature - 1;
  if (bytes.compare(0, signatureLength, kSignature) != 0)
    return nullptr;
  const size_t header = bytes.find('\x1a');
  // Seven bytes must be there: the 0x1A mark, two shape numbers and the count, each of two bytes.
  if (header == std::string::npos || header + 7 > bytes.size())
    return nullptr;
  size_t at = header + 1 + 4; // first and last shape numbers
  const unsigned count = le16(bytes, at);
  at += 2;
  // The index holds four bytes per shape, number and length, and the definitions follow it in the
  // same order. With the mark at 22, the index starts at 29, and for 3 shapes the definitions
  // start at 41.
  if (at + 4 * size_t(count) > bytes.size())
    return nullptr;
  auto font = std::shared_ptr<HxGiShapeFont>(new HxGiShapeFont());
  size_t definition = at + 4 * size_t(count);
  for (unsigned i = 0; i < count; ++i)
  {
    const uint16_t number = le16(bytes, at + 4 * i);
    const uint16_t length = le16(bytes, at + 4 * i + 2);
    // One definition that runs past the end refuses the whole font, as does one whose name has no
    // terminating zero.
    if (definition + length > bytes.size())
      return nullptr;
    const std::string entry = bytes.substr(definition, length);
    definition += length;
    const size_t nameEnd = entry.find('\0');
    if (nameEnd == std::string::npos)
      return nullptr;
    const std::string program = entry.substr(nameEnd + 1);
    // Shape 0 describes the font: its height above and below the base line.
    if (number == 0)
    {
      if (program.size() >= 2)
      {
        // At least 1, since advance() divides by it. A font without a usable shape 0 keeps the
        // defaults, 1 above and 0 below.
        font->m_above = std::max(1, int(uint8_t(program[0])));
        font->m_below = uint8_t(program[1]);
      }
      // Shape 0 is not stored, so hasShape(0) is false and it can't be drawn or called as a
      // subshape.
      continue;
    }
    font->m_shapes[number] = program;
  }
  return font;
}

bool HxGiShapeFont::drawCharacter(uint32_t code, std::vector<std::vector<HxGePoint2d>>& strokes,
                                  HxGePoint2d& advance) const
{
  SequenceHandle handle;
  return drawCharacterImp(code, strokes, advance, handle);
}

bool HxGiShapeFont::drawCharacterImp(uint32_t code, std::vector<std::vector<HxGePoint2d>>& strokes,
                                     HxGePoint2d& advance, SequenceHandle& handle) const
{
  // A missing character leaves strokes, advance and handle untouched; the strokes are cleared only
  // after this.
  if (!hasShape(code))
    return false;
  strokes.clear();
  // Each character starts at the origin with the pen down and scale 1. The handle is written but
  // never read, so a scale left by one character does not carry into the next.
  Pen pen{strokes, {0, 0}, true, 1.0, {}};
  run(code, pen, 0);
  advance = pen.at;
  handle.lastScale = HxGePoint2d(pen.scale, pen.scale);
  return true;
}

void HxGiShapeFont::run(uint32_t code, Pen& pen, int depth) const
{
  const auto found = m_shapes.find(code);
  if (found == m_shapes.end() || depth > kMaxSubshapeDepth)
    return;
  const std::string& p = found->second;
  // Reading past the end gives 0, so a program cut off within a command finishes with zero
  // operands.
  auto byte = [&](size_t i) { return i < p.size() ? uint8_t(p[i]) : uint8_t(0); };
  auto signedByte = [&](size_t i) { return double(int8_t(byte(i))); };
  bool verticalOnly = false;
  for (size_t i = 0; i < p.size();)
  {
    const uint8_t c = byte(i++);
    // Code 14 makes the next command count for vertical text only: skip what it covers.
    const bool skip = verticalOnly;
    verticalOnly = false;
    const bool penWasDown = pen.down;
    const HxGePoint2d atBefore = pen.at;
    const double scaleBefore = pen.scale;
    // A skipped command is still decoded, because only that moves `i` past its operands. With the
    // pen up, moveTo adds no line.
    if (skip)
      pen.down = false;
    if (c >= 0x10)
    {
      // The high half of the byte is the length, the low half the direction: 0x24 goes 2 units
      // straight up, times the scale.
      const double length = (c >> 4) * pen.scale;
      if (!skip)
        pen.moveTo({pen.at.x + kDirections[c & 0xF][0] * length, pen.at.y + kDirections[c & 0xF][1] * length});
    }
    else
      switch (c)
      {
      case 0:
        return;
      case 1:
        pen.penDown(true);
        break;
      case 2:
        pen.penDown(false);
        break;
      case 3:
        // A zero divisor is passed over, leaving the scale as it is, but its byte is still
        // consumed.
        if (byte(i))
          pen.scale /= byte(i);
        ++i;
        break;
      case 4:
        pen.scale *= byte(i++);
        break;
      case 5:
        pen.stack.push_back(pen.at);
        break;
      case 6:
        if (!pen.stack.empty())
        {
          // Only the position comes back, not the scale or the pen's state. The jump draws
          // nothing; the next line starts a new stroke unless the last one happens to end here.
          pen.at = pen.stack.back();
          pen.stack.pop_back();
        }
        break;
      case 7:
      {
        const bool down = pen.down;
        // The subshape works on the same pen, so its end position, scale and stack carry over;
        // only pen up or down is restored. The operand is one byte, so shapes above 255 can't be
        // called.
        run(byte(i++), pen, depth + 1);
        pen.down = down;
        break;
      }
      case 8:
        pen.moveTo({pen.at.x + signedByte(i) * pen.scale, pen.at.y + signedByte(i + 1) * pen.scale});
        i += 2;
        break;
      case 9:
        while (i + 1 < p.size() && (byte(i) || byte(i + 1)))
        {
          pen.moveTo({pen.at.x + signedByte(i) * pen.scale, pen.at.y + signedByte(i + 1) * pen.scale});
          i += 2;
        }
        // Steps over the 0,0 pair that ended the list.
        i += 2;
        break;
      case 10:
      {
        // Octant arc: radius, then direction bit, start octant and octant count (0 a circle).
        const double radius = byte(i) * pen.scale;
        const uint8_t spec = byte(i + 1);
        i += 2;
        // The pen stands on the arc at the start angle, and the centre is worked back from there.
        // Spec 0x12 starts at octant 1 (45 degrees) and runs 2 octants counter-clockwise, 90
        // degrees; bit 0x80 turns it clockwise.
        const double start = ((spec >> 4) & 7) * M_PI / 4;
        const int octants = (spec & 7) ? (spec & 7) : 8;
        const double sweep = (spec & 0x80 ? -1 : 1) * octants * M_PI / 4;
        const HxGePoint2d center{pen.at.x - radius * std::cos(start), pen.at.y - radius * std::sin(start)};
        pen.arc(center, radius, start, sweep);
        break;
      }
      case 11:
      {
        // Fractional arc: start and end offsets (1/256 octant), radius high and low, octant spec.
        const double startOffset = byte(i), endOffset = byte(i + 1);
        const double radius = (byte(i + 2) * 256 + byte(i + 3)) * pen.scale;
        const uint8_t spec = byte(i + 4);
        i += 5;
        const double octant = M_PI / 4, direction = spec & 0x80 ? -1 : 1;
        // With offsets 128 and 64 and spec 0x12, the arc starts at 45 + 22.5 = 67.5 degrees and
        // sweeps 45 + 11.25 - 22.5 = 33.75, ending at 101.25.
        const double start = ((spec >> 4) & 7) * octant + direction * startOffset / 256 * octant;
        const int octants = (spec & 7) ? (spec & 7) : 8;
        const double sweep = direction * ((octants - 1) * octant + endOffset / 256 * octant - startOffset / 256 * octant);
        const HxGePoint2d center{pen.at.x - radius * std::cos(start), pen.at.y - radius * std::sin(start)};
        pen.arc(center, radius, start, sweep);
        break;
      }
      case 12:
        // The bulge is a ratio to the chord, so only the displacement is scaled.
        pen.bulge(signedByte(i) * pen.scale, signedByte(i + 1) * pen.scale, int(int8_t(byte(i + 2))));
        i += 3;
        break;
      case 13:
        while (i + 1 < p.size() && (byte(i) || byte(i + 1)))
        {
          pen.bulge(signedByte(i) * pen.scale, signedByte(i + 1) * pen.scale, int(int8_t(byte(i + 2))));
          i += 3;
        }
        // The list ends with a pair, not a triple: the closing 0,0 has no bulge byte.
        i += 2;
        break;
      case 14:
        verticalOnly = true;
        break;
      default:
        break;
      }
    if (skip)
    {
      pen.down = penWasDown;
      pen.at = atBefore;
      pen.scale = scaleBefore;
    }
  }
}

bool HxGiShapeFont::advance(uint32_t code, HxGePoint2d& advance) const
{
  // The strokes are drawn just to learn where the pen stops. With 20 units above the base line, a
  // stop at x = 15 is an advance of 0.75 heights.
  std::vector<std::vector<HxGePoint2d>> strokes;
  HxGePoint2d units;
  if (!drawCharacter(code, strokes, units) || m_above <= 0.0)
    return false;
  advance = HxGePoint2d(units.x / m_above, units.y / m_above);
  return true;
}
