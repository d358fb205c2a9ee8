// TrueType programs read through FreeType.
#include "pdftoolkit/PDFFontProgram.h"

#include "kit/HxNamedFile.h"
#include "pdftoolkit/PDFFontSubsetter.h"

#include <algorithm>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

namespace SX_PDF {
namespace {
// Reads a font file through FreeType and supplies what a PDF needs of it: glyph numbers, measures
// in thousandths of the em, a font descriptor and outlines as polygons. open() builds the object,
// and the other methods rely on the face and character map it selected. FreeType reads m_bytes in
// place and the same bytes are embedded or subset, so they must stay unchanged while the face
// exists. Loading a glyph overwrites the face's single glyph slot, so even const calls on one
// object must not overlap.
FT_Face face(void* p)
{
  return static_cast<FT_Face>(p);
}

// Scales to 1000 units per em: 1229 units of 2048 give 1229000 / 2048 = 600. Division cuts towards
// zero, so -434 gives -211. An em size of 0 is taken as 1000, which leaves the value as it is.
int toGlyphSpace(FT_Face f, long fontUnits)
{
  return static_cast<int>(fontUnits * 1000 / static_cast<long>(f->units_per_EM ? f->units_per_EM : 1000));
}
} // namespace

// Every failure goes through refused, which gives the reason if the caller asked for one and
// returns null. The library and the face are stored in the program as soon as they exist, so its
// destructor releases whatever a later failure leaves behind.
std::shared_ptr<PDFFontProgram> PDFFontProgram::open(const std::string& path, std::string* problem)
{
  const auto refused = [problem](std::string why) {
    if (problem)
      *problem = std::move(why);
    return nullptr;
  };
  HxNamedFile file = HxNamedFile::read(path, HxNamedFileKind::kFontProgram);
  if (!file.isRead())
    return refused(file.problem);
  std::shared_ptr<PDFFontProgram> program(new PDFFontProgram);
  program->m_path = path;
  program->m_bytes = std::move(file.bytes);
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
    return refused("FreeType cannot be started");
  program->m_library = library;
  FT_Face f = nullptr;
  // The bytes are not copied, so they are moved into the program before this call. Index 0 takes
  // the first face of a collection.
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program->m_bytes.data()),
                         static_cast<FT_Long>(program->m_bytes.size()), 0, &f) != 0)
    return refused("it is no font FreeType reads");
  program->m_face = f;
  // Only fonts with TrueType outlines can go into /FontFile2.
  if (!FT_IS_SFNT(f) || !FT_Get_Sfnt_Table(f, FT_SFNT_HEAD) || !FT_Get_Sfnt_Table(f, FT_SFNT_MAXP))
    return refused("it holds no TrueType outlines");
  // A font without Unicode characters may still be a symbol font with codes of its own.
  if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) {
    if (FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) != 0)
      return refused("it maps no characters to its glyphs");
    program->m_unicodeMap = false;
  }
  const char* psName = FT_Get_Postscript_Name(f);
  program->m_postScriptName = psName ? psName : "Unnamed";
  return program;
}

// The face goes first: closing the library also destroys its faces, and releasing one afterwards
// would touch freed memory. Either may be absent when open() gave up early.
PDFFontProgram::~PDFFontProgram()
{
  if (m_face)
    FT_Done_Face(face(m_face));
  if (m_library)
    FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

// Returns 0 when the font has no glyph for the character. The code is tried as given first, so a
// caller may also pass a symbol code directly. Otherwise, with a symbol map, 'A' (0x41) is looked
// up again as 0xF041; codes above 0xFF do not fit that scheme.
unsigned PDFFontProgram::glyphIndex(uint32_t unicode) const
{
  const unsigned glyph = FT_Get_Char_Index(face(m_face), unicode);
  // A symbol map keeps its codes at 0xF000 up, where most symbol fonts put them.
  if (glyph || m_unicodeMap || unicode > 0xFF)
    return glyph;
  return FT_Get_Char_Index(face(m_face), 0xF000 | unicode);
}

bool PDFFontProgram::isBold() const
{
  return (face(m_face)->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

bool PDFFontProgram::isItalic() const
{
  return (face(m_face)->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

// Pairs come in ascending character order, and several characters may share a glyph. FreeType
// reports the end of the map with glyph 0; the other limit keeps to codes that fit 16 bits. A
// symbol font gives an empty list, since its codes are not Unicode.
std::vector<std::pair<uint32_t, unsigned>> PDFFontProgram::unicodeGlyphs() const
{
  std::vector<std::pair<uint32_t, unsigned>> characters;
  if (!m_unicodeMap)
    return characters;
  FT_UInt glyph = 0;
  for (FT_ULong code = FT_Get_First_Char(face(m_face), &glyph); glyph != 0 && code < 0x10000;
       code = FT_Get_Next_Char(face(m_face), code, &glyph))
    characters.emplace_back(uint32_t(code), glyph);
  return characters;
}

int PDFFontProgram::advanceWidth(unsigned glyph) const
{
  FT_Fixed advance = 0;
  // FT_LOAD_NO_SCALE gives the advance in font units, with no size set on the face. An advance of
  // 1139 in an em of 2048 becomes 556; a glyph that cannot be read counts as 0 wide.
  if (FT_Get_Advance(face(m_face), glyph, FT_LOAD_NO_SCALE, &advance) != 0)
    return 0;
  return toGlyphSpace(face(m_face), advance);
}

int PDFFontProgram::capHeight() const
{
  FT_Face f = face(m_face);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  // The sCapHeight field exists only from version 2 of the OS/2 table on, so the version is tested
  // before it is read.
  if (os2 && os2->version >= 2 && os2->sCapHeight > 0)
    return toGlyphSpace(f, os2->sCapHeight);
  // Older tables give none: the capital H shows it, else the ascender stands for it.
  const unsigned h = glyphIndex('H');
  if (h != 0 && FT_Load_Glyph(f, h, FT_LOAD_NO_SCALE) == 0 && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    // This box encloses control points too, so it can exceed a curved shape, but it is exact for
    // an H made of straight lines.
    FT_Outline_Get_CBox(&f->glyph->outline, &box);
    if (box.yMax > 0)
      return toGlyphSpace(f, box.yMax);
  }
  return toGlyphSpace(f, f->ascender);
}

// The result is an indirect object for the caller to link from its font dictionary. With embed
// false there is no /FontFile2, and embedSubset then has nothing to replace.
PDFObject PDFFontProgram::makeDescriptor(PDFDocument& document, const std::string& fontName, bool embed,
                                         bool symbolic) const
{
  FT_Face f = face(m_face);
  PDFObject descriptor = document.newDictionary(true, "FontDescriptor");
  descriptor.replaceKey("/FontName", PDFObjects::name(fontName));
  // Flags: 4 symbolic (glyphs outside the standard Latin set), 32 non-symbolic.
  descriptor.replaceKey("/Flags", PDFObjects::integer(symbolic ? 4 : 32));
  descriptor.replaceKey("/FontBBox",
                        PDFObjects::rectangle(toGlyphSpace(f, f->bbox.xMin), toGlyphSpace(f, f->bbox.yMin),
                                              toGlyphSpace(f, f->bbox.xMax), toGlyphSpace(f, f->bbox.yMax)));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(f, FT_SFNT_POST));
  // The table stores the angle as 16.16 fixed point: -786432 / 65536 is -12 degrees.
  descriptor.replaceKey("/ItalicAngle", PDFObjects::real(post ? post->italicAngle / 65536.0 : 0.0));
  descriptor.replaceKey("/Ascent", PDFObjects::integer(toGlyphSpace(f, f->ascender)));
  descriptor.replaceKey("/Descent", PDFObjects::integer(toGlyphSpace(f, f->descender)));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  // Falls back straight to the ascender, where capHeight() would measure an H first.
  const long capHeight = os2 && os2->version >= 2 ? os2->sCapHeight : f->ascender;
  descriptor.replaceKey("/CapHeight", PDFObjects::integer(toGlyphSpace(f, capHeight)));
  descriptor.replaceKey("/StemV", PDFObjects::integer(80));
  if (embed) {
    PDFObject file = document.newStream(m_bytes);
    // /Length1 is the size of the program before compression. The writer works out /Length by
    // itself but not this entry, so it must change whenever the data does.
    file.getDict().replaceKey("/Length1", PDFObjects::integer(static_cast<long long>(m_bytes.size())));
    descriptor.replaceKey("/FontFile2", file);
  }
  return descriptor;
}

// Both refusals come before the first change, so false leaves the embedded program and names as
// they were. The subset is always cut from the complete m_bytes, so a later call with other glyphs
// does not depend on an earlier one. fonts should hold every font dictionary that uses this
// descriptor, as each must carry the new name.
bool PDFFontProgram::embedSubset(PDFObject descriptor, const std::set<unsigned>& glyphs,
                                 const std::vector<PDFObject>& fonts,
                                 const std::map<uint32_t, unsigned>& characters) const
{
  PDFObject file = descriptor.getKey("/FontFile2");
  if (!file.isStream())
    return false;
  const std::string subset = subsetTrueType(m_bytes, glyphs, characters);
  if (subset.empty())
    return false;
  file.replaceStreamData(subset, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  file.getDict().replaceKey("/Length1", PDFObjects::integer(static_cast<long long>(subset.size())));
  // The tag names this subset: six capitals drawn from the glyphs it holds.
  uint64_t hash = 1469598103934665603ull;
  // A set is walked in ascending order, so the same glyphs give the same tag on every run. The
  // product wraps at 64 bits, which is well defined for unsigned numbers.
  for (unsigned glyph : glyphs)
    hash = (hash ^ glyph) * 1099511628211ull;
  std::string tag;
  // Takes base-26 digits, lowest first: a hash of 27 would give B, B and then four A's.
  for (int i = 0; i < 6; ++i, hash /= 26)
    tag += static_cast<char>('A' + hash % 26);
  const std::string name = "/" + tag + "+" + m_postScriptName;
  // /FontName and /BaseFont have to be the same name, so they are replaced together.
  descriptor.replaceKey("/FontName", QPDFObjectHandle::newName(name));
  for (PDFObject font : fonts)
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName(name));
  return true;
}

namespace {
// Collects an outline as FreeType walks it. x and y keep the current point in unscaled font units,
// because curve control points arrive in those units; only the stored points are scaled.
struct OutlineWalk
{
  std::vector<std::vector<std::pair<double, double>>> contours;
  double scale;
  int pieces;
  double x = 0, y = 0;

  // Needs an open contour; FreeType starts each one with a move, which adds it.
  void lineTo(double tx, double ty)
  {
    contours.back().emplace_back(tx * scale, ty * scale);
    x = tx, y = ty;
  }
  static OutlineWalk& of(void* user) { return *static_cast<OutlineWalk*>(user); }
  // Zero tells FreeType to go on; any other result would stop the walk.
  static int move(const FT_Vector* to, void* user)
  {
    OutlineWalk& w = of(user);
    w.contours.emplace_back();
    w.lineTo(double(to->x), double(to->y));
    return 0;
  }
  static int line(const FT_Vector* to, void* user)
  {
    of(user).lineTo(double(to->x), double(to->y));
    return 0;
  }
  // Replaces a quadratic curve by straight pieces. The start is saved first because lineTo moves
  // the current point. Steps begin at 1, as the start is already stored, and the last has t = 1,
  // which lands on the end point. From (0,0) through control (50,100) to (100,0) in two pieces,
  // the points are (50,50) and (100,0).
  static int conic(const FT_Vector* c, const FT_Vector* to, void* user)
  {
    OutlineWalk& w = of(user);
    const double x0 = w.x, y0 = w.y;
    for (int i = 1; i <= w.pieces; ++i) {
      const double t = double(i) / w.pieces, u = 1 - t;
      w.lineTo(u * u * x0 + 2 * u * t * c->x + t * t * to->x, u * u * y0 + 2 * u * t * c->y + t * t * to->y);
    }
    return 0;
  }
  // Steps in the same way with cubic weights; at t = 0.5 the four points count 1/8, 3/8, 3/8 and
  // 1/8.
  static int cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
  {
    OutlineWalk& w = of(user);
    const double x0 = w.x, y0 = w.y;
    for (int i = 1; i <= w.pieces; ++i) {
      const double t = double(i) / w.pieces, u = 1 - t;
      w.lineTo(u * u * u * x0 + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x,
               u * u * u * y0 + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y);
    }
    return 0;
  }
};
} // namespace

// Points are in thousandths of the em, and each contour ends on its starting point because
// FreeType closes it. A blank glyph gives an empty result, just as one that fails to load does.
std::vector<std::vector<std::pair<double, double>>> PDFFontProgram::glyphContours(unsigned glyph,
                                                                                  int piecesPerCurve) const
{
  FT_Face f = face(m_face);
  if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE) != 0 || f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return {};
  // At least one piece is used for a curve; with none, the loops would add no points and lose the
  // curve's end.
  OutlineWalk walk{{}, 1000.0 / f->units_per_EM, std::max(1, piecesPerCurve)};
  // Clearing the structure sets its shift and delta to 0, so coordinates reach the callbacks
  // unchanged.
  FT_Outline_Funcs funcs{};
  funcs.move_to = &OutlineWalk::move;
  funcs.line_to = &OutlineWalk::line;
  funcs.conic_to = &OutlineWalk::conic;
  funcs.cubic_to = &OutlineWalk::cubic;
  if (FT_Outline_Decompose(&f->glyph->outline, &funcs, &walk) != 0)
    return {};
  return walk.contours;
}

} // namespace SX_PDF
