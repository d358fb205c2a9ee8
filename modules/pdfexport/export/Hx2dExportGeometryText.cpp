// Text of the 2D export geometry: stroke-font text to shxText, TrueType text to setText
// with its font description and character codes.
#include "export/Hx2dExportGeometry.h"

#include "dbroot/HxDbTextIterator.h"

#include <cmath>

#include "gi/HxFont.h"
#include "gi/HxGiTextBasis.h"

namespace SX_PDF_2D_EXPORT {

namespace {
// Sizes a text's u and v vectors, decides whether it goes out as stroke-font or TrueType text, and
// turns TrueType text into single bytes or 16-bit codes. textProc works out the basis and hands it
// with two callbacks to routeText, which calls at most one of them. routeText takes the font from
// describeFont and the characters from textProcessing, which it may run twice. Everything below
// textProc is static and works on its arguments, so nothing carries over from one text to the
// next.
constexpr double kZero = 1e-10;

// The angle from a to b about +z, in radians.
double angleAboutZ(const HxGeVector3d& a, const HxGeVector3d& b)
{
  // Only x and y count. The result lies between -pi and pi and is positive when b is
  // counter-clockwise from a: a = (1, 0) and b = (0, 2) give atan2(2, 0), a quarter turn.
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}
} // namespace

void Hx2dExportGeometry::textBasis(const HxGeVector3d& direction, const HxGeVector3d& up, const HxGiTextStyle& style,
                                   HxGeVector3d& u, HxGeVector3d& v)
{
  const uint32_t flags = style.flags();
  hxgiCalculateTextBasis(u, v, direction, up, style.height, style.widthFactor, style.oblique,
                         (flags & HxGiTextStyle::kUpsideDown) != 0, (flags & HxGiTextStyle::kBackward) != 0);
}

Hx2dFont Hx2dExportGeometry::describeFont(const HxGeVector3d& u, const HxGeVector3d& v, const HxGiTextStyle& style)
{
  Hx2dFont font;
  font.typeface = style.typeface.isEmpty() ? style.fontFile : style.typeface;
  const uint32_t description = style.trueTypeDescription();
  font.charset = int32_t((description >> 8) & 0xFF);
  font.italic = uint8_t((description >> 24) & 1);
  font.bold = uint8_t((description >> 25) & 1);
  const uint32_t fontFlags = style.font ? style.font->flags() : 0;
  font.pitch = int32_t(fontFlags & 0x3);
  font.family = int32_t(fontFlags & 0xF0);
  const uint32_t flags = style.flags();
  font.underlined = (flags & HxGiTextStyle::kUnderlined) ? 1 : 0;
  // The rotation is in degrees, while the slant below stays in radians.
  font.rotation = angleAboutZ(HxGeVector3d::kXAxis, u) * 180.0 / M_PI;
  font.height = v.length();
  // With u 1.6 long and v 2 long the factor is 0.8; a zero height gives 1 instead of a division by
  // zero.
  font.widthFactor = font.height > 0.0 ? u.length() / font.height : 1.0;
  // Upright characters have v a quarter turn ahead of u, which gives 0; with v at 75 degrees from
  // u the slant is 15 degrees, about 0.26.
  font.oblique = M_PI / 2.0 - angleAboutZ(u, v);
  font.flags = ((flags & HxGiTextStyle::kVertical) ? Hx2dFont::kVertical : 0u) |
               ((flags & HxGiTextStyle::kBackward) ? Hx2dFont::kBackward : 0u) |
               ((flags & HxGiTextStyle::kUpsideDown) ? Hx2dFont::kUpsideDown : 0u) |
               ((flags & HxGiTextStyle::kUnderlined) ? Hx2dFont::kUnderlined : 0u) |
               ((flags & HxGiTextStyle::kOverlined) ? Hx2dFont::kOverlined : 0u);
  return font;
}

void Hx2dExportGeometry::textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                                  const HxString& text, const HxGiTextStyle& style)
{
  HxGeVector3d u, v;
  textBasis(direction, up, style, u, v);
  // The callbacks hold references to locals of this call, which works because routeText calls them
  // before it returns.
  routeText(
      getDeviceType(), position, u, v, text, style,
      [&](const HxString& shown, const Hx2dFont& font, const std::vector<uint16_t>* pCodes) {
        setText(position, u, v, shown, true, style, true, &font, pCodes);
      },
      [&] { shxText(position, u, v, text, false, style, nullptr); });
}

void Hx2dExportGeometry::routeText(uint32_t deviceType, const HxGePoint3d& position, const HxGeVector3d& u,
                                   const HxGeVector3d& v, const HxString& text, const HxGiTextStyle& style,
                                   const TrueTypeOutput& trueType, const std::function<void()>& shx)
{
  if (text.isEmpty())
    return;
  // Stroke-font text leaves before the length test, so it goes out even when its basis has
  // collapsed.
  if (style.flags() & HxGiTextStyle::kShxFont)
    return shx();
  if (u.length() <= kZero || v.length() <= kZero)
    return;
  const Hx2dFont font = describeFont(u, v, style);
  HxString singleBytes;
  std::vector<uint16_t> codes;
  // On a device without kUnicodeText, "Ab" goes out as single bytes with no codes. In "Aé" the é
  // is 233, so the walk gives up and the text is walked again for its codes.
  if (!(deviceType & kUnicodeText) &&
      textProcessing(position, u, v, text, false, style, singleBytes, codes, true, nullptr, nullptr))
    return trueType(singleBytes, font, nullptr);
  codes.clear();
  textProcessing(position, u, v, text, false, style, singleBytes, codes, false, nullptr, nullptr);
  trueType(text, font, &codes);
}

bool Hx2dExportGeometry::textProcessing(const HxGePoint3d& position, const HxGeVector3d& u, const HxGeVector3d& v,
                                        const HxString& text, bool raw, const HxGiTextStyle& style,
                                        HxString& singleByteText, std::vector<uint16_t>& codes, bool singleByte,
                                        std::vector<bool>* pBigFont, std::vector<HxGePoint2d>* pPositions)
{
  std::wstring bytes;
  HxGePoint3d pen = position;
  // The characters as they stand, each of the style's big font given as that font's code.
  const std::wstring& characters = text.str();
  HxDbTextIterator iterator(characters.c_str(), int(characters.size()), true, &style);
  for (wchar_t c = iterator.nextChar(); c; c = iterator.nextChar()) {
    const bool big = iterator.currProperties().bInBigFont;
    if (pBigFont)
      pBigFont->push_back(big);
    if (singleByte) {
      // The cast turns a negative wchar_t into a large number, so it is refused too. On this
      // return singleByteText is untouched, but pBigFont already has an entry for the refused
      // character.
      if (uint32_t(c) > 127)
        return false;
      bytes += c;
    } else
      // Beyond the basic plane a character has no two-byte code.
      codes.push_back(uint32_t(c) > 0xFFFF ? 0 : uint16_t(c));
    // The start is noted before the pen moves on, so a character's flag, code and position share
    // one index.
    if (pPositions)
      pPositions->emplace_back(pen.x, pen.y);
    // Both fonts measure their advances in text heights.
    const HxFont* pFont = big && style.bigFont ? style.bigFont.get() : style.font.get();
    HxGePoint2d advance;
    // With u = (2, 0) and v = (0, 2), an advance of (0.6, 0) moves the pen 1.2 along x. Without a
    // font or a measured advance the pen stays, and the next character starts at the same point.
    if ((pPositions || !raw) && pFont && pFont->advance(uint32_t(c), advance))
      pen = pen + u * advance.x + v * advance.y;
    if (iterator.currProperties().bLastChar)
      break;
  }
  if (singleByte)
    singleByteText = HxString(bytes);
  return true;
}

} // namespace SX_PDF_2D_EXPORT
