#include "vectorizer/EntityVectorizer.h"

#include "vectorizer/EdgeContrast.h"

#include "lumiste/HxSkCurveData.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFacetedData.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkSubEntityData.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLightEntity.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkNurbsData.h"
#include "lumiste/HxSkPointCloudData.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkRasterImage.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkSolidData.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"
#include "lumiste/HxSkVisualStyle.h"
#include "srvis/HxSrVisMetafileFactory.h"
#include "lumiste/geom/ShellTopology.h"
#include "lumiste/geom/TubeShell.h"
#include "vectorizer/CurveOutline.h"
#include "lumiste/geom/NurbsCurve.h"
#include "vectorizer/PolygonFill.h"
#include "vectorizer/RasterImageDisplay.h"
#include "vectorizer/TextLayout.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace lumistedevice {
namespace {

bool shaded(int mode)
{
  return mode >= HxSkGsView::kFlatShaded;
}
bool withEdges(int mode)
{
  return mode <= HxSkGsView::kHiddenLine || mode >= HxSkGsView::kFlatShadedWithWireframe;
}
bool gouraud(int mode)
{
  return mode == HxSkGsView::kGouraudShaded || mode == HxSkGsView::kGouraudShadedWithWireframe;
}

std::uint32_t packed(const HxSkRGBColor& c)
{
  return c.packed();
}

// The colour a colour definition shows on the device; a default colour shows as index 7.
std::uint32_t resolve(const HxSkColorDef& color, const HxSkEntity& entity, const VectorizeContext& context)
{
  HxSkSmartPtr<HxSkGsDevice> device = context.device.openObject();
  switch (color.getType()) {
  case HxSkColorDef::kColor: return packed(color.getColor());
  case HxSkColorDef::kIndexed: return packed(device->getPaletteColor(std::uint8_t(color.getColorIndex())));
  case HxSkColorDef::kInherited:
    if (const HxSkLayerId layer = entity.getLayer(); !layer.isNull()) {
      const HxSkColorDef layerColor = layer.openObject()->getColor();
      if (layerColor.getType() != HxSkColorDef::kInherited)
        return resolve(layerColor, entity, context);
    }
    break;
  default: break;
  }
  return packed(device->getPaletteColor(7));
}

// A line, point, text or fill in the background's own colour would not show: it takes the
// colour that contrasts with the background, white on a dark one (HSV value 128 or less),
// else black. Faces keep their own colour: a shaded face is seen by its lighting, and a
// white one drawn black would look unlit.
std::uint32_t visibleOn(std::uint32_t color, std::uint32_t background)
{
  if ((color & 0xFFFFFFu) != (background & 0xFFFFFFu))
    return color;
  const std::uint32_t value = std::max({background & 0xFFu, (background >> 8) & 0xFFu, (background >> 16) & 0xFFu});
  return value <= 128 ? 0xFFFFFFu : 0x000000u;
}

// A line, point or text in a colour too near the background's to read (yellow or cyan on
// white, blue on black) is drawn moved towards the contrasting colour just far enough to
// stand at 3:1 against it, as text must; the scene keeps its own colour. Fills keep theirs,
// and so do the outlines drawn round them.
std::uint32_t readableOn(std::uint32_t color, std::uint32_t background)
{
  return (color & 0xFF000000u) | standingOut(color & 0xFFFFFFu, background & 0xFFFFFFu, kLineOnBackground);
}

void addNormal(VertexFloats& out, const HxGeVector3d& n)
{
  out.push_back(float(n.x));
  out.push_back(float(n.y));
  out.push_back(float(n.z));
}

// Faces as one list of, per face, its corner count and then its vertex indexes, as shells keep
// theirs: a shell's faces are read where they are, a mesh's quads and the surfaces of solids
// are made in the same form.
using FaceList = std::vector<std::int32_t>;
using lumiste::CoordinateView;
using lumiste::FaceListView;
using lumiste::NurbsCurve;

void addFace(FaceList& list, std::initializer_list<std::int32_t> corners)
{
  list.push_back(std::int32_t(corners.size()));
  list.insert(list.end(), corners);
}

FaceList meshFaces(std::uint32_t rows, std::uint32_t columns)
{
  FaceList faces;
  for (std::uint32_t r = 0; r + 1 < rows; ++r)
    for (std::uint32_t c = 0; c + 1 < columns; ++c) {
      const std::int32_t a = std::int32_t(r * columns + c);
      addFace(faces, {a, a + 1, a + std::int32_t(columns) + 1, a + std::int32_t(columns)});
    }
  return faces;
}

HxGeVector3d faceNormal(const CoordinateView& v, const std::int32_t* face, std::size_t count)
{
  // Newell's method: robust for any planar polygon.
  HxGeVector3d n;
  for (std::size_t i = 0; i < count; ++i) {
    const HxGePoint3d a = v.point(std::size_t(face[i]));
    const HxGePoint3d b = v.point(std::size_t(face[(i + 1) % count]));
    n += HxGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  return n.normal();
}

// Faces meeting at a sharper angle than this keep their own normals at their shared
// vertices: a box stays a box under smooth shading, a curved surface looks round.
const double kCreaseCosine = std::cos(40.0 * 3.14159265358979323846 / 180.0);

// Smooth normals at face corners: at each vertex, the sum of the normals of the faces around
// it that are within the crease angle of the corner's face. The faces around each vertex are
// kept, as one array with offsets; a face's corner normals are made as its triangles are, not
// kept for every corner of a shell of millions.
class CornerNormals
{
public:
  CornerNormals(std::size_t vertexCount, const FaceListView& faces, const std::vector<HxGeVector3d>& normals)
      : m_normals(normals), m_start(vertexCount + 1, 0)
  {
    faces.forEachFace([&](const std::int32_t* face, std::size_t count) {
      for (std::size_t k = 0; k < count; ++k)
        ++m_start[std::size_t(face[k]) + 1];
    });
    for (std::size_t i = 0; i < vertexCount; ++i)
      m_start[i + 1] += m_start[i];
    m_around.resize(m_start.back());
    std::vector<std::uint32_t> filled(m_start.begin(), m_start.end() - 1);
    std::uint32_t f = 0;
    faces.forEachFace([&](const std::int32_t* face, std::size_t count) {
      for (std::size_t k = 0; k < count; ++k)
        m_around[filled[std::size_t(face[k])]++] = f;
      ++f;
    });
  }

  // The normals at the corners of face f, in its corner order.
  void ofFace(std::size_t f, const std::int32_t* face, std::size_t count, std::vector<HxGeVector3d>& out) const
  {
    out.clear();
    for (std::size_t c = 0; c < count; ++c) {
      const std::size_t i = std::size_t(face[c]);
      HxGeVector3d sum;
      for (std::size_t k = m_start[i]; k < m_start[i + 1]; ++k)
        if (m_normals[m_around[k]].dotProduct(m_normals[f]) >= kCreaseCosine)
          sum += m_normals[m_around[k]];
      out.push_back(sum.length() > 1e-12 ? sum.normal() : m_normals[f]);
    }
  }

private:
  const std::vector<HxGeVector3d>& m_normals;
  std::vector<std::uint32_t> m_start;
  std::vector<std::uint32_t> m_around;
};

// Whether every corner of the face turns the same way about its normal, and it goes round its
// first corner only once, never through it again (a star of five points, or a triangle gone
// round twice, turns the same way at every corner too): such a face is a fan from its first
// corner. A face of no normal turns both ways as much (a bow tie), or lies on a line.
bool convexFace(const CoordinateView& v, const std::int32_t* face, std::size_t count, const HxGeVector3d& normal)
{
  if (normal.isZeroLength())
    return false;
  const HxGePoint3d first = v.point(std::size_t(face[0]));
  for (std::size_t k = 0; k < count; ++k) {
    const HxGePoint3d a = v.point(std::size_t(face[k]));
    const HxGePoint3d b = v.point(std::size_t(face[(k + 1) % count]));
    const HxGePoint3d c = v.point(std::size_t(face[(k + 2) % count]));
    if ((b - a).crossProduct(c - b).dotProduct(normal) < 0)
      return false;
    if (k + 2 < count && ((b - first).crossProduct(c - first).dotProduct(normal) < 0 || b == first))
      return false;
  }
  return true;
}

// A shell's triangles held with shared corners: corners of the same shell vertex and the same
// normal, to the bit, are one vertex of the batch, so that a flat face's triangles hold each of
// its points once and a smooth surface's hold each grid point once. Written out corner by
// corner, the batch gives back exactly the floats it would hold unshared.
class SharedCorners
{
public:
  SharedCorners(std::size_t shellVertices, std::size_t corners, DisplayBatch& batch)
      : m_batch(batch), m_first(shellVertices, kNone)
  {
    m_corners.reserve(corners);
  }

  void add(std::size_t shellVertex, const HxGePoint3d& p, const HxGeVector3d& n)
  {
    const Floats normal = floatsOf(n);
    for (std::uint32_t v = m_first[shellVertex]; v != kNone; v = m_next[v])
      if (std::memcmp(&m_batch.normals[3 * std::size_t(v)], normal.data(), sizeof normal) == 0) {
        m_corners.push_back(v);
        return;
      }
    const std::uint32_t fresh = addVertex(p, normal);
    m_next.back() = m_first[shellVertex];
    m_first[shellVertex] = fresh;
  }

  // A corner made inside a face (where its edges cross) is a vertex of its own.
  void addMade(const HxGePoint3d& p, const HxGeVector3d& n) { addVertex(p, floatsOf(n)); }

  // The corners go into the batch once all are made: their indexes are as wide as its vertices
  // need.
  void finish() { m_batch.setIndices(m_corners); }

private:
  static constexpr std::uint32_t kNone = ~std::uint32_t(0);
  using Floats = std::array<float, 3>;

  // A normal as the batch holds it, the floats its corners are told apart by.
  static Floats floatsOf(const HxGeVector3d& n) { return {float(n.x), float(n.y), float(n.z)}; }

  std::uint32_t addVertex(const HxGePoint3d& p, const Floats& normal)
  {
    const std::uint32_t fresh = std::uint32_t(m_next.size());
    m_batch.addPosition(p);
    m_batch.normals.insert(m_batch.normals.end(), normal.begin(), normal.end());
    m_corners.push_back(fresh);
    m_next.push_back(kNone);
    return fresh;
  }

  DisplayBatch& m_batch;
  // Per shell vertex, the first of the batch's vertices at it; per batch vertex, the next one.
  std::vector<std::uint32_t> m_first;
  std::vector<std::uint32_t> m_next;
  std::vector<std::uint32_t> m_corners;
};

// Triangles of the faces: a convex face fanned from its first corner, any other clipped ear
// by ear along its outline (a ring drawn as one face stays a ring); with colours per vertex,
// each corner keeps its vertex's colour, else the triangles share their corners. Answers how
// many faces were too costly to cut, and kept their fans.
std::size_t addTriangles(const CoordinateView& v, const FaceListView& faces, const CoordinateView& vertexNormals,
                         const std::vector<std::uint32_t>& vertexColors, bool smooth, DisplayBatch& batch)
{
  const bool coloured = vertexColors.size() == v.size();
  const bool given = smooth && vertexNormals.size() == v.size();
  // Smooth shading with the shell's own vertex normals needs no face normals.
  std::vector<HxGeVector3d> normals;
  if (!given) {
    normals.reserve(faces.faceCount());
    faces.forEachFace(
        [&](const std::int32_t* face, std::size_t count) { normals.push_back(faceNormal(v, face, count)); });
  }
  std::optional<CornerNormals> around;
  if (smooth && !given)
    around.emplace(v.size(), faces, normals);
  std::vector<HxGeVector3d> corners;
  std::size_t cornerCount = 0;
  faces.forEachFace([&](const std::int32_t*, std::size_t count) { cornerCount += count > 2 ? 3 * (count - 2) : 0; });
  // Corners are shared only in a batch of the shell's triangles alone, of one colour.
  std::optional<SharedCorners> shared;
  if (!coloured && batch.positions.empty() && cornerCount > 0) {
    shared.emplace(v.size(), cornerCount, batch);
  } else {
    // The batch stays as long as the entity is drawn: room for exactly its corners, not the
    // half again that growing by push_back leaves.
    batch.positions.reserve(batch.positions.size() + 3 * cornerCount);
    batch.normals.reserve(batch.normals.size() + 3 * cornerCount);
    if (coloured)
      batch.colors.reserve(batch.colors.size() + cornerCount);
  }
  std::size_t f = 0, fanned = 0;
  faces.forEachFace([&](const std::int32_t* face, std::size_t count) {
    if (around)
      around->ofFace(f, face, count, corners);
    auto normalAt = [&](std::size_t k) {
      if (given)
        return vertexNormals.vector(std::size_t(face[k]));
      return smooth ? corners[k] : normals[f];
    };
    auto addCorner = [&](std::size_t at) {
      const std::size_t vertex = std::size_t(face[at]);
      if (shared) {
        shared->add(vertex, v.point(vertex), normalAt(at));
        return;
      }
      batch.addPosition(v.point(vertex));
      addNormal(batch.normals, normalAt(at));
      if (coloured)
        batch.colors.push_back(vertexColors[vertex]);
    };
    std::vector<FillCorner> clipped;
    std::vector<HxGePoint3d> outline;
    if (count > 3 && !convexFace(v, face, count, given ? faceNormal(v, face, count) : normals[f])) {
      for (std::size_t k = 0; k < count; ++k)
        outline.push_back(v.point(std::size_t(face[k])));
      bool tooCostly = false;
      clipped = fillCorners(outline, &tooCostly);
      fanned += tooCostly;
    }
    // A corner where edges cross lies between two of the face's: its normal between theirs,
    // its colour the nearer one's.
    auto addMadeCorner = [&](const FillCorner& c) {
      const HxGeVector3d n = (normalAt(c.from) * (1 - c.along) + normalAt(c.to) * c.along).normal();
      if (shared) {
        shared->addMade(fillCornerPoint(outline, c), n);
        return;
      }
      batch.addPosition(fillCornerPoint(outline, c));
      addNormal(batch.normals, n);
      if (coloured)
        batch.colors.push_back(vertexColors[std::size_t(face[c.along < 0.5 ? c.from : c.to])]);
    };
    // An outline too large to clip in time, or one of no area, keeps the fan.
    if (!clipped.empty()) {
      for (const FillCorner& c : clipped)
        c.isGiven() ? addCorner(c.from) : addMadeCorner(c);
    } else {
      for (std::size_t k = 1; k + 1 < count; ++k)
        for (std::size_t at : {std::size_t(0), k, k + 1})
          addCorner(at);
    }
    ++f;
  });
  if (shared)
    shared->finish();
  return fanned;
}

// Which edges of the faces draw as lines: a mesh shows its grid, a shell its outline and creases,
// or the sides its edge visibilities show.
enum class EdgeSet
{
  kFeature,
  kAll,
  kListed
};

// The sides a shell's edge visibilities (per side of each face, face by face) show, each once
// however many faces share it; a side past the list's end, or inheriting, is left to the outline
// and creases.
void addListedEdges(const CoordinateView& v, const FaceListView& faces, const std::vector<int>& visibilities,
                    DisplayBatch& batch)
{
  std::set<std::pair<std::int32_t, std::int32_t>> seen;
  std::size_t side = 0;
  bool inherited = false;
  faces.forEachFace([&](const std::int32_t* face, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k, ++side) {
      const int visibility = side < visibilities.size() ? visibilities[side] : HxSkGeometryData::kInheritVisibility;
      inherited = inherited || visibility == HxSkGeometryData::kInheritVisibility;
      const std::int32_t a = face[k], b = face[(k + 1) % count];
      if (visibility != HxSkGeometryData::kVisible || !seen.insert({std::min(a, b), std::max(a, b)}).second)
        continue;
      batch.addPosition(v.point(std::size_t(a)));
      batch.addPosition(v.point(std::size_t(b)));
    }
  });
  if (!inherited)
    return;
  for (const auto& [a, b] : lumiste::shellFeatureEdges(v, faces)) {
    batch.addPosition(v.point(std::size_t(a)));
    batch.addPosition(v.point(std::size_t(b)));
  }
}

void addEdges(const CoordinateView& v, const FaceListView& faces, EdgeSet which, DisplayBatch& batch,
              const std::vector<int>& visibilities = {})
{
  if (which == EdgeSet::kListed) {
    addListedEdges(v, faces, visibilities, batch);
    return;
  }
  if (which == EdgeSet::kFeature) {
    for (const auto& [a, b] : lumiste::shellFeatureEdges(v, faces)) {
      batch.addPosition(v.point(std::size_t(a)));
      batch.addPosition(v.point(std::size_t(b)));
    }
    return;
  }
  // Each edge once, however many faces share it.
  std::set<std::pair<std::int32_t, std::int32_t>> seen;
  faces.forEachFace([&](const std::int32_t* face, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
      std::int32_t a = face[k], b = face[(k + 1) % count];
      if (!seen.insert({std::min(a, b), std::max(a, b)}).second)
        continue;
      batch.addPosition(v.point(std::size_t(a)));
      batch.addPosition(v.point(std::size_t(b)));
    }
  });
}

// What the style changes: a single face colour, face opacity and the faces' edges.
StyleLook styleLook(const HxSkVisualStyleId& styleId, const HxSkEntity& entity, const VectorizeContext& context)
{
  StyleLook look;
  auto style = styleId.isNull() ? HxSkSmartPtr<HxSkVisualStyle>() : styleId.openObject();
  if (!style)
    return look;
  look.mono = style->getIntOption(HxSkVisualStyle::FaceColorMode) == HxSkVisualStyle::Mono;
  const HxSkColorDef mono = style->getColorOption(HxSkVisualStyle::FaceMonoColor);
  look.monoColorSet = mono.getType() != HxSkColorDef::kDefault;
  if (look.monoColorSet)
    look.monoColor = resolve(mono, entity, context);
  if (style->getIntOption(HxSkVisualStyle::FaceModifiers) & HxSkVisualStyle::FaceOpacityFlag)
    look.transparency = float(1.0 - std::clamp(style->getDoubleOption(HxSkVisualStyle::FaceOpacityAmount), 0.0, 1.0));
  look.noEdges = style->hasOption(HxSkVisualStyle::EdgeModel) &&
                 style->getIntOption(HxSkVisualStyle::EdgeModel) == HxSkVisualStyle::NoEdges;
  return look;
}

// Tells the user of what an entity draws another way, its fills too costly to cut: the cut
// of loops whose edges cross everywhere is bounded, and past that bound the drawing goes on.
void noteTooCostly(const VectorizeContext& context, const DisplayEntity& entity, const std::wstring& drawn)
{
  if (context.notes)
    context.notes->add(L"Entity #" + std::to_wstring(entity.entity) + L" " + drawn);
}

void vectorizeFaces(const CoordinateView& v, const FaceListView& faces, const CoordinateView& normals,
                    std::uint32_t color, const VectorizeContext& context, DisplayEntity& out,
                    EdgeSet edgeSet = EdgeSet::kFeature, const std::vector<std::uint32_t>& vertexColors = {},
                    const std::vector<int>& edgeVisibilities = {})
{
  const int mode = context.renderMode;
  const StyleLook& look = context.look;
  // The edges are found first and drawn last: finding them takes far more than they keep,
  // and a large shell's triangles are not yet made then.
  const bool edged = withEdges(mode) && !look.noEdges;
  DisplayBatch edges;
  if (edged) {
    edges.kind = DisplayBatch::kLines;
    // The edges stand out from the background, and from the faces where those are shaded.
    const std::uint32_t faceColor = shaded(mode) && look.mono && look.monoColorSet ? look.monoColor : color;
    edges.color = edgeColor(faceColor, context.background, shaded(mode));
    addEdges(v, faces, edgeSet, edges, edgeVisibilities);
  }
  if (shaded(mode) || mode == HxSkGsView::kHiddenLine) {
    DisplayBatch fill;
    fill.kind = DisplayBatch::kTriangles;
    fill.color = mode == HxSkGsView::kHiddenLine  ? context.background
                 : look.mono && look.monoColorSet ? look.monoColor
                                                  : color;
    fill.transparency = look.transparency;
    // A single face colour, or the hidden line's background, covers the vertices' own.
    const bool ownColors = shaded(mode) && !look.mono;
    if (addTriangles(v, faces, normals, ownColors ? vertexColors : std::vector<std::uint32_t>(), gouraud(mode), fill))
      noteTooCostly(context, out,
                    L"has faces too large, or whose edges cross too often, to be cut in good time: they are drawn "
                    L"as fans from their first corners, which overlap where their edges cross.");
    out.batches.push_back(std::move(fill));
  }
  if (edged)
    out.batches.push_back(std::move(edges));
}

constexpr int kCircleSegments = 64;
// How far an infinite line is drawn each way from its first point: far beyond any model.
constexpr double kInfiniteReach = 1.0e6;

// A circle as a closed loop of line segments in its plane.
void circleLines(const HxSkCircleData& circle, DisplayBatch& lines)
{
  const HxGeVector3d normal = circle.getNormal().normal();
  const HxGeVector3d x = normal.perpVector().normal();
  const HxGeVector3d y = normal.crossProduct(x);
  const double r = circle.getRadius();
  for (int k = 0; k < kCircleSegments; ++k)
    for (int end : {k, k + 1}) {
      const double a = 2.0 * M_PI * end / kCircleSegments;
      lines.addPosition(circle.getCenter() + (x * std::cos(a) + y * std::sin(a)) * r);
    }
}

// A filled circle's disc, fanned from its centre over the loop's segments.
void circleDisc(const HxSkCircleData& circle, std::uint32_t color, DisplayEntity& out)
{
  DisplayBatch loop;
  circleLines(circle, loop);
  DisplayBatch disc;
  disc.kind = DisplayBatch::kTriangles;
  disc.color = color;
  for (std::size_t v = 0; v + 1 < loop.vertexCount(); v += 2) {
    disc.addPosition(circle.getCenter());
    for (std::size_t k : {v, v + 1})
      disc.positions.insert(disc.positions.end(), loop.positions.begin() + std::ptrdiff_t(3 * k),
                            loop.positions.begin() + std::ptrdiff_t(3 * k + 3));
  }
  out.batches.push_back(std::move(disc));
}

// A filled polygon's inside, unlit in its colour under its outline, as see-through as the
// polygon's fill; answers whether it was too costly to cut, and left unfilled.
bool polygonFill(const std::vector<HxGePoint3d>& points, std::uint32_t color, double transparency, DisplayEntity& out)
{
  DisplayBatch fill;
  fill.kind = DisplayBatch::kTriangles;
  fill.color = color;
  fill.transparency = float(transparency);
  bool tooCostly = false;
  for (const HxGePoint3d& p : fillTriangles(points, &tooCostly))
    fill.addPosition(p);
  if (fill.vertexCount() > 0)
    out.batches.push_back(std::move(fill));
  return tooCostly;
}

// The colours of a curve's line and of the area it closes; a filled one's outline takes its
// fill's colour.
struct CurvePens
{
  std::uint32_t line, fill;
  std::uint32_t outline(bool filled) const { return filled ? fill : line; }
};

// An arc or ellipse as the polyline through its points and, filled, the area that closes:
// an arc's up to its chord, a wedge's through its centre.
void curveOutline(const std::vector<HxGePoint3d>& points, bool filled, const CurvePens& pens, DisplayEntity& out)
{
  if (points.size() < 2)
    return;
  if (filled)
    polygonFill(points, pens.fill, 0.0, out);
  DisplayBatch lines;
  lines.kind = DisplayBatch::kLines;
  lines.color = pens.outline(filled);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    lines.addPosition(points[i]);
    lines.addPosition(points[i + 1]);
  }
  out.batches.push_back(std::move(lines));
}

void threePointCurve(const HxSkThreePointArcData& arc, bool wedge, const CurvePens& pens, DisplayEntity& out)
{
  HxGePoint3d center;
  std::vector<HxGePoint3d> points = threePointArc(arc.getStart(), arc.getMiddle(), arc.getEnd(), center);
  if (wedge && points.size() > 2)
    points.insert(points.end(), {center, points.front()});
  curveOutline(points, arc.getFilled(), pens, out);
}

void ellipse(const HxSkEllipseData& shape, double start, double end, const CurvePens& pens, DisplayEntity& out)
{
  curveOutline(ellipticArc(shape.getCenter(), shape.getMajorPoint(), shape.getMinorPoint(), start, end),
               shape.getFilled(), pens, out);
}

// A ray from its first point, or a line both ways, drawn as one long segment.
void infiniteLine(const HxSkInfiniteLineData& line, DisplayBatch& lines)
{
  const HxGeVector3d along = line.getSecondPoint() - line.getFirstPoint();
  if (along.isZeroLength())
    return;
  const HxGeVector3d reach = along.normal() * kInfiniteReach;
  lines.addPosition(line.getLineType() == HxSkInfiniteLineData::kRay ? line.getFirstPoint()
                                                                     : line.getFirstPoint() - reach);
  lines.addPosition(line.getFirstPoint() + reach);
}

constexpr int kSphereSegments = 24;

// A sphere as quadrilaterals between circles of latitude (triangles at the poles).
void sphereSurface(const HxSkSphereData& sphere, std::vector<HxGePoint3d>& v, FaceList& faces)
{
  HxGeVector3d axis, meridian;
  sphere.getBasis(axis, meridian);
  axis = axis.normal();
  const HxGeVector3d across = meridian - axis * meridian.dotProduct(axis);
  const HxGeVector3d x = across.isZeroLength() ? axis.perpVector().normal() : across.normal();
  const HxGeVector3d y = axis.crossProduct(x);
  const double r = sphere.getRadius();
  const int rings = kSphereSegments / 2;
  for (int i = 0; i <= rings; ++i) {
    const double latitude = M_PI * i / rings;
    for (int k = 0; k < kSphereSegments; ++k) {
      const double longitude = 2.0 * M_PI * k / kSphereSegments;
      v.push_back(
          sphere.getCenter() +
          (axis * -std::cos(latitude) + (x * std::cos(longitude) + y * std::sin(longitude)) * std::sin(latitude)) * r);
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int k = 0; k < kSphereSegments; ++k) {
      const int a = i * kSphereSegments + k, b = i * kSphereSegments + (k + 1) % kSphereSegments;
      addFace(faces, {a, b, b + kSphereSegments, a + kSphereSegments});
    }
}

// A box by its centre, its height along the base normal and its length along the length
// direction.
void boxSurface(const HxSkBoxData& box, std::vector<HxGePoint3d>& v, FaceList& faces)
{
  const HxGeVector3d normal = box.getBaseNormal().normal();
  const HxGeVector3d length = box.getLengthDirection().normal();
  const HxGeVector3d up = normal * (box.getHeight() / 2);
  const HxGeVector3d along = length * (box.getLength() / 2);
  const HxGeVector3d across = normal.crossProduct(length).normal() * (box.getWidth() / 2);
  for (int k = 0; k < 8; ++k)
    v.push_back(box.getCenterPoint() + along * (k & 1 ? 1 : -1) + across * (k & 2 ? 1 : -1) + up * (k & 4 ? 1 : -1));
  faces = {4, 0, 2, 3, 1, 4, 4, 5, 7, 6, 4, 0, 1, 5, 4, 4, 2, 6, 7, 3, 4, 0, 4, 6, 2, 4, 1, 3, 7, 5};
}

constexpr int kCylinderSegments = 32;

// A cylinder as the tube through its points; one that makes no tube (fewer than two points,
// a path of no length) draws nothing.
bool cylinderSurface(const HxSkCylinderData& cylinder, std::vector<HxGePoint3d>& v, FaceList& faces)
{
  lumiste::TubeShell tube;
  if (!lumiste::makeTubeShell(cylinder.getPoints(), cylinder.getRadii(), int(cylinder.getCaps()), kCylinderSegments,
                              tube))
    return false;
  v = std::move(tube.vertices);
  faces = std::move(tube.faces);
  return true;
}

// A NURBS curve as segments along the curve between its start and end parameters.
void nurbsLines(const HxSkNurbsData& nurbs, DisplayBatch& lines)
{
  NurbsCurve curve;
  if (!curve.set(nurbs.getDegree(), nurbs.getControlPoints(), nurbs.getWeights(), nurbs.getKnots()))
    return;
  double start = 0, end = 0;
  nurbs.getStartEnd(start, end);
  const std::vector<HxGePoint3d> points = curve.sample(start, end, NurbsCurve::kStepsPerSpan);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    lines.addPosition(points[i]);
    lines.addPosition(points[i + 1]);
  }
}

// A raster image in its pixels' colours, drawn alike in every render mode; an image whose
// pixels are not at hand shows its outline in the geometry's colour.
void rasterImage(const HxSkRasterImageData& raster, std::uint32_t color, DisplayEntity& out)
{
  ImagePlacement placement;
  raster.getOrientation(placement.origin, placement.u, placement.v);
  placement.clip = raster.getClipBoundary();
  placement.clipInverted = raster.isClipInverted();
  const HxSkRasterImageId imageId = raster.getImage();
  const auto pixels =
      std::make_shared<const ImagePixels>(imageId.isNull() ? ImagePixels() : decodePixels(*imageId.openObject()));
  DisplayBatch batch;
  batch.color = color;
  if (pixels->empty()) {
    double width = 0, height = 0;
    raster.getImageSize(width, height);
    batch.kind = DisplayBatch::kLines;
    imageFrame(width, height, placement, batch);
  } else {
    batch.kind = DisplayBatch::kTriangles;
    if (!imageQuad(pixels, placement, batch))
      imageTriangles(*pixels, placement, batch);
  }
  out.batches.push_back(std::move(batch));
}

// Points of a size in pixels (1 to 3, as the import chose).
void pointBatch(const std::vector<HxGePoint3d>& points, const std::vector<HxSkRGBColor>& colors, std::uint32_t color,
                int size, DisplayEntity& out)
{
  DisplayBatch batch;
  batch.kind = DisplayBatch::kPoints;
  batch.color = color;
  batch.lineweight = std::uint16_t(size > 1 ? size : 0);
  for (const HxGePoint3d& p : points)
    batch.addPosition(p);
  for (const HxSkRGBColor& c : colors)
    batch.colors.push_back(c.packed());
  out.batches.push_back(std::move(batch));
}

// Underline, overline and strike-through as lines across the whole string, at these shares of
// the letters' height above the baseline. Only lines switched on are drawn: the text style
// sets none to inherit.
void textDecorations(const HxSkTextData& text, const TextLayout& layout, std::size_t letterCount, std::uint32_t color,
                     DisplayEntity& out)
{
  DisplayBatch lines;
  lines.kind = DisplayBatch::kLines;
  lines.color = color;
  const HxGeVector3d span = layout.along * layout.width(letterCount);
  const std::pair<HxSkTextData::DecorationMode, double> decorations[] = {
      {text.getUnderlined(), -0.15}, {text.getOverlined(), 1.05}, {text.getStriked(), 0.4}};
  for (const auto& [mode, share] : decorations) {
    if (mode != HxSkTextData::kOn)
      continue;
    const HxGePoint3d start = layout.start(letterCount) + layout.up * (layout.cellHeight * share);
    lines.addPosition(start);
    lines.addPosition(start + span);
  }
  if (lines.vertexCount() > 0)
    out.batches.push_back(std::move(lines));
}

// The face a style's font description asks for.
std::uint8_t textFaceOf(const HxSkTextStyle& style)
{
  HxString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  style.getFont(typeface, bold, italic, charset, pitchAndFamily);
  return std::uint8_t((bold ? unsigned(HxSrVisMetafileFactory::kBoldFace) : 0u) |
                      (italic ? unsigned(HxSrVisMetafileFactory::kItalicFace) : 0u));
}

// A line of text laid out by its alignment, turned by its rotation about its normal from the
// normal's own x axis, at its own size: a style's fixed height is the size new texts of the
// style were given when they were written, not the one they are drawn at. The style gives the
// font and its face, and its obliquing angle leans the letters.
void textBatch(const HxSkTextData& text, std::uint32_t color, DisplayEntity& out)
{
  DisplayBatch batch;
  batch.kind = DisplayBatch::kText;
  batch.color = color;
  batch.text = text.getString();
  const double height = text.getTextSize();
  if (const HxSkTextStyleId styleId = text.getTextStyle(); !styleId.isNull()) {
    HxSkSmartPtr<HxSkTextStyle> style = styleId.openObject();
    batch.typeface = style->getFontName();
    batch.textOblique = float(style->getObliquingAngle());
    batch.textFace = textFaceOf(*style);
  }
  const std::size_t letterCount = std::size_t(batch.text.getLength());
  const TextLayout layout = layoutText(text, height, letterCount);
  batch.addPosition(layout.origin);
  batch.addPosition(layout.origin + layout.along * layout.cellWidth);
  batch.addPosition(layout.origin + layout.up * layout.cellHeight);
  batch.textAnchor = float(layout.anchor);
  batch.textSpan = layout.span > 0.0 && layout.cellWidth > 0.0 ? float(layout.span / layout.cellWidth) : 0.0f;
  out.batches.push_back(std::move(batch));
  textDecorations(text, layout, letterCount, color, out);
}

// The sweep of a curve with a thickness: its thickness along its normal (an arc's or an
// ellipse's that of its plane); none for other geometry.
HxGeVector3d extrusionOf(const HxSkGeometryDataId& id)
{
  auto along = [](double thickness, const HxGeVector3d& normal) {
    return std::isfinite(thickness) && thickness != 0.0 && !normal.isZeroLength() ? normal.normal() * thickness
                                                                                  : HxGeVector3d();
  };
  switch (id.getType()) {
  case HxSkGeometryData::kPolyline: {
    HxSkSmartPtr<HxSkPolylineData> polyline = id.openAsPolyline();
    bool filled = false;
    const double thickness = polyline->getThickness(filled);
    return along(thickness, polyline->getNormal());
  }
  case HxSkGeometryData::kCircle: {
    HxSkSmartPtr<HxSkCircleData> circle = id.openAsCircle();
    return along(circle->getThickness(), circle->getNormal());
  }
  case HxSkGeometryData::kCircularArc:
  case HxSkGeometryData::kCircleWedge: {
    HxSkSmartPtr<HxSkThreePointArcData> arc = id.getType() == HxSkGeometryData::kCircularArc
                                                  ? HxSkSmartPtr<HxSkThreePointArcData>(id.openAsCircleArc())
                                                  : HxSkSmartPtr<HxSkThreePointArcData>(id.openAsCircleWedge());
    return along(arc->getThickness(), (arc->getStart() - arc->getEnd()).crossProduct(arc->getMiddle() - arc->getEnd()));
  }
  case HxSkGeometryData::kEllipse:
  case HxSkGeometryData::kEllipticArc: {
    HxSkSmartPtr<HxSkEllipseData> shape = id.getType() == HxSkGeometryData::kEllipse
                                              ? id.openAsEllipse()
                                              : HxSkSmartPtr<HxSkEllipseData>(id.openAsEllipticArc());
    return along(
        shape->getThickness(),
        (shape->getMajorPoint() - shape->getCenter()).crossProduct(shape->getMinorPoint() - shape->getCenter()));
  }
  default: return HxGeVector3d();
  }
}

// The block's ByBlock parts take the pen of the entity placing it.
void place(const HxSkBlockId& block, const HxGeMatrix3d& transform, const HxSkEntity& placing,
           const VectorizeContext& placingContext, DisplayEntity& out)
{
  VectorizeContext context = placingContext;
  context.pen = blockPenOf(placing, placingContext.pen);
  std::shared_ptr<const DisplayEntity> display =
      context.block ? context.block(block, context) : std::make_shared<DisplayEntity>(vectorizeBlock(block, context));
  out.placements.push_back({std::move(display), transform});
}

// The part of an entity's geometry a geometry's lines are: a curve's own, a text's
// decorations, or the edges of faces.
GeometryPart linesPart(int type)
{
  switch (type) {
  case HxSkGeometryData::kPolyline:
  case HxSkGeometryData::kPolygon:
  case HxSkGeometryData::kNurbs:
  case HxSkGeometryData::kCircle:
  case HxSkGeometryData::kInfiniteLine:
  case HxSkGeometryData::kRasterImage: return GeometryPart::kPolylines;
  case HxSkGeometryData::kText: return GeometryPart::kTexts;
  default: return GeometryPart::kEdges;
  }
}

void vectorizeGeometry(const HxSkGeometryDataId& id, const HxSkEntity& entity, const VectorizeContext& context,
                       DisplayEntity& out)
{
  HxSkSmartPtr<HxSkGeometryData> geometry = id.openObject();
  if (!geometry->isVisible() || !layerShows(geometry->getLayer()))
    return;
  const std::size_t firstBatch = out.batches.size();
  // A transparency of its own covers its entity's, in every part.
  std::optional<EntityAppearance> ownLook;
  if (geometry->getTransparency() > 0.0)
    ownLook = geometryAppearance(*geometry, context.appearance);
  const EntityAppearance& appearance = ownLook ? *ownLook : context.appearance;
  const HxSkColorDef own = geometry->getColor();
  const std::uint32_t faceColor =
      resolve(own.getType() == HxSkColorDef::kDefault ? entity.getColor() : own, entity, context);
  const std::uint32_t fill = visibleOn(faceColor, context.background);
  const std::uint32_t color = context.overOwnFill ? fill : readableOn(fill, context.background);
  const CurvePens pens{color, fill};
  switch (id.getType()) {
  case HxSkGeometryData::kShell: {
    HxSkSmartPtr<HxSkShellData> shell = id.openAsShell();
    // Read where the shell keeps them: a copy of a large shell would stay beside it while its
    // edges and triangles are made. Edges the shell shows or hides itself are drawn as it says.
    const std::vector<int> visibilities = shell->getEdgeVisibilities();
    vectorizeFaces(shell->verticesView(), shell->facesView(), shell->vertexNormalsView(), faceColor, context, out,
                   visibilities.empty() ? EdgeSet::kFeature : EdgeSet::kListed, {}, visibilities);
    break;
  }
  case HxSkGeometryData::kMesh: {
    HxSkSmartPtr<HxSkMeshData> mesh = id.openAsMesh();
    const std::vector<HxGePoint3d> v = mesh->getVertices();
    const FaceList faces = meshFaces(mesh->getRows(), mesh->getColumns());
    vectorizeFaces(CoordinateView(v), FaceListView(faces), {}, faceColor, context, out, EdgeSet::kAll);
    break;
  }
  case HxSkGeometryData::kPolyline:
  case HxSkGeometryData::kPolygon: {
    const std::vector<HxGePoint3d> points = id.getType() == HxSkGeometryData::kPolyline
                                                ? id.openAsPolyline()->getPoints()
                                                : id.openAsPolygon()->getPoints();
    DisplayBatch lines;
    lines.kind = DisplayBatch::kLines;
    const bool closed = id.getType() == HxSkGeometryData::kPolygon;
    const bool filled = closed && id.openAsPolygon()->getFilled();
    lines.color = pens.outline(filled);
    if (filled && polygonFill(points, fill, geometry->getTransparency(), out))
      noteTooCostly(context, out,
                    L"has a filled polygon too large, or whose edges cross too often, to be filled in good time: it "
                    L"is drawn as its outline.");
    for (std::size_t i = 0; i + 1 < points.size() + (closed ? 1 : 0); ++i) {
      lines.addPosition(points[i]);
      lines.addPosition(points[(i + 1) % points.size()]);
    }
    out.batches.push_back(std::move(lines));
    break;
  }
  case HxSkGeometryData::kPointCloud: {
    HxSkSmartPtr<HxSkPointCloudData> cloud = id.openAsPointCloud();
    pointBatch(cloud->getPoints(), cloud->getColors(), color, cloud->getPointSize(), out);
    break;
  }
  case HxSkGeometryData::kRcsPointCloud: {
    HxSkSmartPtr<HxSkRcsPointCloudData> cloud = id.openAsRcsPointCloud();
    pointBatch(cloud->getPoints(), {}, color, cloud->getPointSize(), out);
    break;
  }
  case HxSkGeometryData::kBrep: {
    // A B-rep shows its faceted shell.
    HxSkSmartPtr<HxSkBrepData> brep = id.openAsBrep();
    const std::vector<HxGePoint3d> v = brep->getFacetVertices();
    const FaceList faces = brep->getFacetFaces();
    vectorizeFaces(CoordinateView(v), FaceListView(faces), {}, faceColor, context, out);
    break;
  }
  case HxSkGeometryData::kColoredShape: {
    HxSkSmartPtr<HxSkColoredShapeData> shape = id.openAsColoredShape();
    std::vector<HxGePoint3d> v;
    std::vector<std::int32_t> list;
    shape->getVerticesAndFaces(v, list);
    std::vector<std::uint32_t> colors;
    for (const HxSkRGBColor& c : shape->getVertexColors())
      colors.push_back(c.packed());
    vectorizeFaces(CoordinateView(v), FaceListView(list), {}, faceColor, context, out, EdgeSet::kFeature, colors);
    break;
  }
  case HxSkGeometryData::kCylinder: {
    std::vector<HxGePoint3d> v;
    FaceList faces;
    if (cylinderSurface(*id.openAsCylinder(), v, faces))
      vectorizeFaces(CoordinateView(v), FaceListView(faces), {}, faceColor, context, out);
    break;
  }
  case HxSkGeometryData::kNurbs: {
    DisplayBatch lines;
    lines.kind = DisplayBatch::kLines;
    lines.color = color;
    nurbsLines(*id.openAsNurbs(), lines);
    out.batches.push_back(std::move(lines));
    break;
  }
  case HxSkGeometryData::kRasterImage: rasterImage(*id.openAsRasterImage(), color, out); break;
  case HxSkGeometryData::kSphere:
  case HxSkGeometryData::kBox: {
    std::vector<HxGePoint3d> v;
    FaceList faces;
    if (id.getType() == HxSkGeometryData::kSphere)
      sphereSurface(*id.openAsSphere(), v, faces);
    else
      boxSurface(*id.openAsBox(), v, faces);
    // A sphere has neither outline nor crease: its wireframe is its grid.
    vectorizeFaces(CoordinateView(v), FaceListView(faces), {}, faceColor, context, out,
                   id.getType() == HxSkGeometryData::kSphere ? EdgeSet::kAll : EdgeSet::kFeature);
    break;
  }
  case HxSkGeometryData::kCircle:
  case HxSkGeometryData::kInfiniteLine: {
    DisplayBatch lines;
    lines.kind = DisplayBatch::kLines;
    lines.color = color;
    if (id.getType() == HxSkGeometryData::kCircle) {
      HxSkSmartPtr<HxSkCircleData> circle = id.openAsCircle();
      lines.color = pens.outline(circle->getFilled());
      if (circle->getFilled())
        circleDisc(*circle, fill, out);
      circleLines(*circle, lines);
    } else
      infiniteLine(*id.openAsInfiniteLine(), lines);
    out.batches.push_back(std::move(lines));
    break;
  }
  case HxSkGeometryData::kText: textBatch(*id.openAsText(), color, out); break;
  case HxSkGeometryData::kCircularArc: threePointCurve(*id.openAsCircleArc(), false, pens, out); break;
  case HxSkGeometryData::kCircleWedge: threePointCurve(*id.openAsCircleWedge(), true, pens, out); break;
  case HxSkGeometryData::kEllipse: ellipse(*id.openAsEllipse(), 0.0, 2.0 * M_PI, pens, out); break;
  case HxSkGeometryData::kEllipticArc: {
    HxSkSmartPtr<HxSkEllipticArcData> arc = id.openAsEllipticArc();
    ellipse(*arc, arc->getStart(), arc->getEnd(), pens, out);
    break;
  }
  case HxSkGeometryData::kSubEntity: {
    // Its geometries give their own look and take the sub-entity's transparency.
    VectorizeContext inner = context;
    inner.appearance = appearance;
    for (const HxSkGeometryDataId& child : id.openAsSubEntity()->getGeometryDataList())
      vectorizeGeometry(child, entity, inner, out);
    return;
  }
  case HxSkGeometryData::kSubInsert:
    // The placed block keeps its own pens; it takes the sub-insert's transparency.
    place(id.openAsInsert()->getBlock(), HxGeMatrix3d(), entity, context, out);
    applyAppearance(out.batches, firstBatch, appearance, linesPart(id.getType()), shaded(context.renderMode),
                    context.look.mono);
    return;
  default: break; // grids and the rest are drawn by the tools that own them
  }
  extrudeCurve(extrusionOf(id), id.getType() == HxSkGeometryData::kPolyline, shaded(context.renderMode), out.batches,
               firstBatch);
  applyPen(penOf(*geometry, entity, context.pen), context.pen, out.batches, firstBatch);
  applyAppearance(out.batches, firstBatch, appearance, linesPart(id.getType()), shaded(context.renderMode),
                  context.look.mono);
}

// A display is kept until its entity changes: the room its arrays grew into is given back, and
// the vertex floats, which mostly go once a metafile holds them, move apart from the blocks
// that stay.
void releaseSlack(DisplayEntity& display)
{
  display.batches.shrink_to_fit();
  const HxChunkHeap::CutScope apart;
  for (DisplayBatch& batch : display.batches) {
    for (VertexFloats* floats : {&batch.positions, &batch.normals, &batch.texCoords})
      if (!floats->empty())
        VertexFloats(*floats).swap(*floats);
    if (!batch.indices.empty())
      VertexIndices(batch.indices).swap(batch.indices);
    batch.colors.shrink_to_fit();
  }
}

HxSrVisLightDef::Type lightType(HxSkLightEntity::LightType type)
{
  switch (type) {
  case HxSkLightEntity::kPointLight: return HxSrVisLightDef::kPoint;
  case HxSkLightEntity::kSpotLight: return HxSrVisLightDef::kSpot;
  default: return HxSrVisLightDef::kDistant;
  }
}

// How the light fades: the rendition's constant, linear and quadratic terms (1 / (c + l d +
// q d^2)), and where limits are used, the distances it reaches from and to.
void lightFalloff(const HxSkLightAttenuation& attenuation, HxSrVisLightDef& def)
{
  constexpr int kConstant = HxSrVisLightDef::kConstantAttenuation;
  const int type = attenuation.getAttenuationType();
  def.values[kConstant] = type == HxSkLightAttenuation::kNone ? 1.0f : 0.0f;
  def.values[kConstant + 1] = type == HxSkLightAttenuation::kInverseLinear ? 1.0f : 0.0f;
  def.values[kConstant + 2] = type == HxSkLightAttenuation::kInverseSquare ? 1.0f : 0.0f;
  if (!attenuation.getUseLimits())
    return;
  def.values[kConstant + 3] = float(attenuation.getStartLimit());
  def.values[kConstant + 4] = float(attenuation.getEndLimit());
  def.flags |= HxSrVisLightDef::kLimits;
}

// A light that casts shadows, with its map's size and softness; the view draws them where the
// device's shadows are on.
void lightShadows(const HxSkShadowParameters& shadows, HxSrVisLightDef& def)
{
  if (!shadows.getShadowsOn())
    return;
  def.flags |= HxSrVisLightDef::kShadows;
  def.parameters[0] = shadows.getShadowMapSize();
  def.parameters[1] = shadows.getShadowMapSoftness();
}

} // namespace

HxSrVisLightDef vectorizeLight(const HxSkEntityId& lightId, const VectorizeContext& context)
{
  HxSkSmartPtr<HxSkLightEntity> light = lightId.openObjectAsLight();
  const HxSkColorDef own = light->getColor();
  const bool coloured = own.getType() == HxSkColorDef::kColor || own.getType() == HxSkColorDef::kIndexed;
  const HxSkRGBColor color = HxSkRGBColor::fromPacked(coloured ? resolve(own, *light, context) : 0xFFFFFF);
  const double intensity = light->getIntensity();
  HxSrVisLightDef def;
  def.type = lightType(light->getLightType());
  def.position = light->getPosition();
  def.direction = light->getLightDirection();
  const std::uint8_t channels[3] = {color.red, color.green, color.blue};
  for (int i = 0; i < 3; ++i)
    def.values[HxSrVisLightDef::kRed + i] = float(channels[i] / 255.0 * intensity);
  lightFalloff(light->getLightAttenuation(), def);
  lightShadows(light->getShadowParameters(), def);
  // The entity's cones are whole angles; the rendition takes the angle from the axis.
  constexpr double kHalfInDegrees = 90.0 / 3.14159265358979323846;
  def.values[HxSrVisLightDef::kFallOff] = float(light->getFalloff() * kHalfInDegrees);
  def.values[HxSrVisLightDef::kHotspot] = float(light->getHotspot() * kHalfInDegrees);
  def.flags |= HxSrVisLightDef::kOn;
  return def;
}

// Whether the geometry fills an area: a shell's or mesh's faces, or a filled outline.
bool fillsAnArea(const HxSkGeometryDataId& id)
{
  switch (id.getType()) {
  case HxSkGeometryData::kShell:
  case HxSkGeometryData::kMesh: return true;
  case HxSkGeometryData::kPolygon: return id.openAsPolygon()->getFilled();
  case HxSkGeometryData::kCircle: return id.openAsCircle()->getFilled();
  case HxSkGeometryData::kCircularArc: return id.openAsCircleArc()->getFilled();
  case HxSkGeometryData::kCircleWedge: return id.openAsCircleWedge()->getFilled();
  case HxSkGeometryData::kEllipse: return id.openAsEllipse()->getFilled();
  case HxSkGeometryData::kEllipticArc: return id.openAsEllipticArc()->getFilled();
  default: return false;
  }
}

DisplayEntity vectorizeEntity(const HxSkEntityId& entityId, const VectorizeContext& viewContext)
{
  DisplayEntity out;
  out.entity = entityId.getHandle();
  out.changeSerial = entityId.getChangeSerial();
  HxSkSmartPtr<HxSkEntity> entity = entityId.openObject();
  VectorizeContext context = viewContext;
  const HxSkVisualStyleId own = entity->getVisualStyle();
  context.look = styleLook(own.isNull() ? viewContext.visualStyle : own, *entity, viewContext);
  context.appearance = entityAppearance(*entity, viewContext.device);
  if (viewContext.notes && !context.appearance.material.mapProblem.empty())
    viewContext.notes->add(context.appearance.material.mapProblem);
  const std::vector<HxSkGeometryDataId> geometries = entity->getGeometryDataList();
  context.overOwnFill = std::any_of(geometries.begin(), geometries.end(), fillsAnArea);
  for (const HxSkGeometryDataId& geometry : geometries)
    vectorizeGeometry(geometry, *entity, context, out);
  if (entityId.getType() == kHxSkInsert) {
    HxSkSmartPtr<HxSkInsert> insert = entityId.openObjectAsInsert();
    place(insert->getBlock(), insert->getBlockTransform(), *insert, context, out);
  }
  releaseSlack(out);
  return out;
}

DisplayEntity vectorizeBlock(const HxSkBlockId& blockId, const VectorizeContext& context)
{
  DisplayEntity out;
  out.entity = blockId.getHandle();
  HxSkSmartPtr<HxSkBlock> block = blockId.openObject();
  for (const HxSkEntityId& entityId : block->getEntities()) {
    if (entityId.getType() == kHxSkLight)
      continue;
    HxSkSmartPtr<HxSkEntity> entity = entityId.openObject();
    if (!entity->getVisibility() || !layerShows(entity->getLayer()) ||
        std::binary_search(context.hiddenLayers.begin(), context.hiddenLayers.end(), entity->getLayer().getHandle()))
      continue;
    DisplayEntity part = vectorizeEntity(entityId, context);
    std::move(part.batches.begin(), part.batches.end(), std::back_inserter(out.batches));
    std::move(part.placements.begin(), part.placements.end(), std::back_inserter(out.placements));
  }
  out.batches.shrink_to_fit();
  return out;
}

} // namespace lumistedevice
