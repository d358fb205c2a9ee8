#include "lumistepdf/SceneEntityDrawable.h"
#include "lumistepdf/SceneHatch.h"
#include "lumiste/geom/ShellTopology.h"

#include "ge/HxGeKnotVector.h"
#include "ge/HxGeNurbCurve3d.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkCurveData.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkNurbsData.h"
#include "lumiste/HxSkPointCloudData.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkRasterImage.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"
#include "gi/HxGiRasterImage.h"
#include "kit/HxNamedFile.h"
#include "lumistedevice/vectorizer/RasterImageDisplay.h"
#include "lumistedevice/vectorizer/TextLayout.h"
#include "pdftoolkit/PDFFontProgram.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace lumistepdf {

namespace {

// Circles are written as polylines of this many segments.
constexpr int kCircleSegments = 72;
// Blocks placed inside blocks deeper than this are left out: a block that places itself
// would never end.
constexpr int kMaxInsertDepth = 16;
const char* const kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFallbackFontName = "DejaVu Sans";

// The colour a geometry is drawn in: its own, else its entity's, else its layer's; black
// when none is set (the pages are white).
HxCmEntityColor resolvedColor(const HxSkColorDef& geometry, const HxSkColorDef& entity, const HxSkLayer* pLayer)
{
  for (const HxSkColorDef& color : {geometry, entity, pLayer ? pLayer->getColor() : HxSkColorDef()}) {
    if (color.getType() == HxSkColorDef::kColor) {
      // White, the default of a dark screen, is the foreground colour (index 7), which the
      // device palette turns black on a light page.
      const HxSkRGBColor rgb = color.getColor();
      if (rgb.red == 255 && rgb.green == 255 && rgb.blue == 255)
        return HxCmEntityColor::byIndex(7);
      return HxCmEntityColor(rgb.red, rgb.green, rgb.blue);
    }
    if (color.getType() == HxSkColorDef::kIndexed)
      return HxCmEntityColor::byIndex(color.getColorIndex());
  }
  return HxCmEntityColor(0, 0, 0);
}

// Whether the box, placed, lies within the farthest coordinate a page takes; a box of no
// geometry does.
bool withinReach(const HxGeExtents3d& box, const HxGeMatrix3d& placement)
{
  if (!box.isValidExtents())
    return true;
  const HxGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
  for (int i = 0; i < 8; ++i) {
    const HxGePoint3d p = placement.transformPoint({corners[i & 1].x, corners[(i >> 1) & 1].y, corners[i >> 2].z});
    for (double c : {p.x, p.y, p.z})
      if (!(std::fabs(c) <= SceneEntityDrawable::kFarthestCoordinate))
        return false;
  }
  return true;
}

// Whether geometry of the type is drawn as faces (a highlight colours it with its face colour).
bool showsFaces(int type)
{
  return type == HxSkGeometryData::kShell || type == HxSkGeometryData::kMesh || type == HxSkGeometryData::kPolygon;
}

// A highlight colour laid over the entity's own colour (an RGB one; an indexed colour is
// covered wholly).
HxCmEntityColor highlighted(const HxCmEntityColor& own, const HxCmEntityColor& highlight, std::uint8_t transparency)
{
  if (own.colorMethod() != HxCmEntityColor::kByColor || transparency == 0)
    return highlight;
  const auto mix = [transparency](std::uint8_t under, std::uint8_t over) {
    return std::uint8_t((over * (255 - transparency) + under * transparency + 127) / 255);
  };
  return HxCmEntityColor(mix(own.red(), highlight.red()), mix(own.green(), highlight.green()),
                         mix(own.blue(), highlight.blue()));
}

std::vector<HxGePoint3d> transformed(std::vector<HxGePoint3d> points, const HxGeMatrix3d& matrix)
{
  for (HxGePoint3d& point : points)
    point = matrix.transformPoint(point);
  return points;
}

void drawCircle(HxGiGeometry& geometry, const HxSkCircleData& circle, const HxGeMatrix3d& matrix)
{
  const HxGeVector3d normal = circle.getNormal().normal();
  const HxGeVector3d u = normal.perpVector().normal();
  const HxGeVector3d v = normal.crossProduct(u).normal();
  std::vector<HxGePoint3d> points;
  for (int i = 0; i <= kCircleSegments; ++i) {
    const double angle = 2.0 * M_PI * i / kCircleSegments;
    points.push_back(circle.getCenter() + u * (circle.getRadius() * std::cos(angle)) +
                     v * (circle.getRadius() * std::sin(angle)));
  }
  points = transformed(points, matrix);
  geometry.polyline(int(points.size()), points.data());
}

void drawMesh(HxGiGeometry& geometry, const HxSkMeshData& mesh, const HxGeMatrix3d& matrix)
{
  const std::vector<HxGePoint3d> vertices = transformed(mesh.getVertices(), matrix);
  const int rows = int(mesh.getRows()), columns = int(mesh.getColumns());
  if (rows < 2 || columns < 2 || std::size_t(rows) * std::size_t(columns) > vertices.size())
    return;
  std::vector<int> faces;
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c)
      faces.insert(faces.end(),
                   {4, r * columns + c, r * columns + c + 1, (r + 1) * columns + c + 1, (r + 1) * columns + c});
  geometry.shell(int(vertices.size()), vertices.data(), int(faces.size()), faces.data());
}

// A shell in lines as the screen draws it: its outline and creases, not the triangulation of
// a flat face such as a filled hatch.
// False, drawing nothing, when the face list does not parse over the vertices.
bool drawShellEdges(HxGiGeometry& geometry, const std::vector<HxGePoint3d>& vertices,
                    const std::vector<std::int32_t>& faces)
{
  for (std::size_t at = 0; at < faces.size();) {
    const std::size_t count = std::size_t(std::abs(std::int64_t(faces[at])));
    if (count == 0 || count > faces.size() - at - 1)
      return false;
    for (std::size_t k = 1; k <= count; ++k)
      if (faces[at + k] < 0 || std::size_t(faces[at + k]) >= vertices.size())
        return false;
    at += count + 1;
  }
  const lumiste::CoordinateView points(vertices);
  for (const auto& [from, to] : lumiste::shellFeatureEdges(points, lumiste::FaceListView(faces.data(), faces.size()))) {
    const HxGePoint3d edge[] = {vertices[std::size_t(from)], vertices[std::size_t(to)]};
    geometry.polyline(2, edge);
  }
  return true;
}

// A font name as a font file: its TrueType program, or why the file it names is not used
// (empty for a name that is no file at all, such as a typeface's).
struct FontFileRead
{
  std::shared_ptr<SX_PDF::PDFFontProgram> program;
  std::string problem;
};

// The font file a name stands for, read once per process.
const FontFileRead& fontFileRead(const HxString& fontFile)
{
  static std::mutex s_guard;
  static std::map<std::wstring, FontFileRead> s_reads;
  const std::lock_guard<std::mutex> lock(s_guard);
  auto found = s_reads.find(fontFile.str());
  if (found != s_reads.end())
    return found->second;
  FontFileRead read;
  const std::string path = fontFile.toStdString();
  if (HxNamedFile::check(path, HxNamedFileKind::kFontProgram).outcome != HxNamedFile::kMissing)
    read.program = SX_PDF::PDFFontProgram::open(path, &read.problem);
  return s_reads.emplace(fontFile.str(), std::move(read)).first->second;
}

// The TrueType program of a font file, opened once per process.
std::shared_ptr<SX_PDF::PDFFontProgram> fontProgramFor(const HxString& fontFile)
{
  return fontFileRead(fontFile).program;
}

// The length of the line's base line in the style's font, in drawing units; 0 when the
// font cannot be read.
double lineLength(const HxGiTextStyle& style, const HxString& string)
{
  const std::shared_ptr<SX_PDF::PDFFontProgram> program = fontProgramFor(style.fontFile);
  if (!program)
    return 0.0;
  double thousandths = 0.0;
  for (wchar_t c : string.str())
    thousandths += program->advanceWidth(program->glyphIndex(std::uint32_t(c)));
  return thousandths / 1000.0 * style.height * style.widthFactor;
}

void drawText(HxGiGeometry& geometry, const HxSkTextData& text, const HxGeMatrix3d& matrix, std::set<HxString>* pNotes)
{
  HxGiTextStyle style;
  style.height = text.getTextSize();
  style.widthFactor = text.getWidthFactor() > 0.0 ? text.getWidthFactor() : 1.0;
  // Drawn only when switched on, as on screen: a text style's lines are not inherited.
  style.underlined = text.getUnderlined() == HxSkTextData::kOn;
  style.overlined = text.getOverlined() == HxSkTextData::kOn;
  HxString fontName;
  if (!text.getTextStyle().isNull())
    if (auto textStyle = text.getTextStyle().openObject())
      fontName = textStyle->getFontName();
  std::string problem;
  style.fontFile = SceneEntityDrawable::fontFileFor(fontName, &problem);
  if (!problem.empty() && pNotes)
    pNotes->insert(L"The font file \"" + fontName + L"\" is not used (" + HxString(problem.c_str()) +
                   L"): its texts are written in " + HxString(kFallbackFontName));
  // Placed by its alignment as on screen, but measured in the font the page shows it in.
  const HxString& string = text.getString();
  const lumistedevice::TextLayout layout =
      lumistedevice::layoutText(text, style.height, std::size_t(string.getLength()));
  const double length = lineLength(style, string);
  HxGePoint3d start = layout.origin;
  if (layout.span > 0.0 && length > 0.0) {
    // An aligned line keeps its letters' proportions, a fitted one its height.
    if (text.getAlignmentMode() == HxSkTextData::kAligned)
      style.height *= layout.span / length;
    else
      style.widthFactor *= layout.span / length;
  } else
    start = layout.origin - layout.along * (length * layout.anchor);
  geometry.text(matrix.transformPoint(start), matrix.transformVector(layout.along).normal(),
                matrix.transformVector(layout.up).normal(), string, style);
}

// The arc from start through middle to end; points on one line give the polyline through
// them. A wedge closes through the centre.
void drawThreePointArc(HxGiGeometry& geometry, const HxSkThreePointArcData& arc, const HxGeMatrix3d& matrix, bool wedge)
{
  const HxGePoint3d p1 = matrix.transformPoint(arc.getStart()), p2 = matrix.transformPoint(arc.getMiddle()),
                    p3 = matrix.transformPoint(arc.getEnd());
  const HxGeVector3d a = p2 - p1, b = p3 - p1, n = a.crossProduct(b);
  const double n2 = n.dotProduct(n);
  if (n2 <= 1e-20 * std::max(1.0, a.dotProduct(a) * b.dotProduct(b))) {
    const HxGePoint3d points[3] = {p1, p2, p3};
    geometry.polyline(3, points);
    return;
  }
  const HxGePoint3d center = p1 + (b * a.dotProduct(a) - a * b.dotProduct(b)).crossProduct(n) / (2.0 * n2);
  const HxGeVector3d normal = n / std::sqrt(n2);
  const HxGeVector3d major = p1 - center;
  const HxGeVector3d minor = normal.crossProduct(major);
  geometry.ellipArc(center, major, minor, 0.0, major.angleTo(p3 - center, normal));
  if (wedge) {
    const HxGePoint3d spokes[3] = {p3, center, p1};
    geometry.polyline(3, spokes);
  }
}

void drawEllipse(HxGiGeometry& geometry, const HxSkEllipseData& ellipse, const HxGeMatrix3d& matrix, double start,
                 double end)
{
  const HxGePoint3d center = matrix.transformPoint(ellipse.getCenter());
  geometry.ellipArc(center, matrix.transformPoint(ellipse.getMajorPoint()) - center,
                    matrix.transformPoint(ellipse.getMinorPoint()) - center, start, end);
}

void drawNurbs(HxGiGeometry& geometry, const HxSkNurbsData& nurbs, const HxGeMatrix3d& matrix)
{
  const int degree = int(nurbs.getDegree());
  const std::vector<HxGePoint3d> points = transformed(nurbs.getControlPoints(), matrix);
  const int n = int(points.size());
  if (degree < 1 || n < degree + 1)
    return;
  std::vector<double> knots = nurbs.getKnots();
  if (knots.empty()) {
    // Uniform and clamped, from 0 to 1.
    knots.assign(std::size_t(degree + 1), 0.0);
    for (int i = 1; i < n - degree; ++i)
      knots.push_back(double(i) / (n - degree));
    knots.insert(knots.end(), std::size_t(degree + 1), 1.0);
  }
  geometry.nurbs(HxGeNurbCurve3d(degree, HxGeKnotVector(knots), points, nurbs.getWeights(), false));
}

// Each point as a dot: a line that starts and ends there.
void drawPoints(HxGiGeometry& geometry, const std::vector<HxGePoint3d>& points, const HxGeMatrix3d& matrix)
{
  for (const HxGePoint3d& point : points) {
    const HxGePoint3d at = matrix.transformPoint(point);
    const HxGePoint3d dot[2] = {at, at};
    geometry.polyline(2, dot);
  }
}

// A raster image in its pixels, with its clip boundary and adjustments as on screen; one
// whose pixels are not at hand shows its outline.
void drawRasterImage(HxGiGeometry& geometry, const HxSkRasterImageData& raster, const HxGeMatrix3d& matrix)
{
  HxGePoint3d origin;
  HxGeVector3d u, v;
  raster.getOrientation(origin, u, v);
  origin = matrix.transformPoint(origin);
  u = matrix.transformVector(u);
  v = matrix.transformVector(v);
  const HxSkRasterImageId imageId = raster.getImage();
  const lumistedevice::ImagePixels pixels =
      imageId.isNull() ? lumistedevice::ImagePixels() : lumistedevice::decodePixels(*imageId.openObject());
  if (pixels.empty()) {
    double width = 0, height = 0;
    raster.getImageSize(width, height);
    const HxGePoint3d frame[5] = {origin, origin + u * width, origin + u * width + v * height, origin + v * height,
                                  origin};
    geometry.polyline(5, frame);
    return;
  }
  // The scene counts rows from the bottom up, the geometry from the top down.
  HxGiRasterImageRGB image(pixels.width, pixels.height);
  for (std::uint32_t y = 0; y < pixels.height; ++y)
    for (std::uint32_t x = 0; x < pixels.width; ++x) {
      const std::uint32_t color = pixels.at(x, y);
      image.setPixel(x, pixels.height - 1 - y, std::uint8_t(color), std::uint8_t(color >> 8),
                     std::uint8_t(color >> 16));
    }
  // Boundary points are pixel corners from the origin; the geometry takes pixel centres
  // counted from the top row down.
  std::vector<HxGePoint2d> boundary;
  if (raster.isClipped() && !raster.isClipInverted())
    for (const HxGePoint2d& p : raster.getClipBoundary())
      boundary.emplace_back(p.x - 0.5, double(pixels.height) - p.y - 0.5);
  geometry.rasterImage(origin, u, v, &image, boundary.empty() ? nullptr : boundary.data(), unsigned(boundary.size()),
                       false, raster.getBrightness(), raster.getContrast(), raster.getFade());
}

} // namespace

HxString SceneEntityDrawable::fontFileFor(const HxString& fontName, std::string* problem)
{
  const FontFileRead& read = fontFileRead(fontName);
  if (read.program)
    return fontName;
  if (problem)
    *problem = read.problem;
  return HxString(kFallbackFont);
}

void SceneEntityDrawable::worldDraw(HxGiWorldDraw* pWorldDraw) const
{
  drawEntity(m_entity, HxGeMatrix3d(), m_pen, pWorldDraw, 0);
}

double SceneEntityDrawable::lineweightFor(const HxSkGeometryData& geometry, const HxSkEntity& entity,
                                          const lumistedevice::PenSettings& pen) const
{
  if (geometry.getType() == HxSkGeometryData::kPointCloud && !pen.pointLineweights)
    return 0.0;
  const HxSkLineWeightDef weight = lumistedevice::lineweightOf(geometry, entity, pen);
  if (weight.getType() != HxSkLineWeightDef::kWeight || !(pen.lineweightScale > 0.0))
    return 0.0;
  return weight.getValue() * pen.lineweightScale;
}

void SceneEntityDrawable::drawEntity(const HxSkEntityId& entityId, const HxGeMatrix3d& placement,
                                     const lumistedevice::PenSettings& pen, HxGiWorldDraw* pWorldDraw, int depth) const
{
  auto entity = entityId.isNull() ? HxSkSmartPtr<HxSkEntity>() : entityId.openObject();
  if (!entity || !entity->getVisibility())
    return;
  if (!withinReach(entity->getExtents(), placement)) {
    if (m_pLeftOut)
      m_pLeftOut->insert(entity->getName());
    return;
  }
  HxGiGeometry& geometry = pWorldDraw->geometry();
  HxGiSubEntityTraits& traits = pWorldDraw->subEntityTraits();
  for (const HxSkGeometryDataId& id : entity->getGeometryDataList()) {
    auto data = id.openObject();
    if (!data || !data->isVisible())
      continue;
    const HxSkLayerId layerId = data->getLayer().isNull() ? entity->getLayer() : data->getLayer();
    auto layer = layerId.isNull() ? HxSkSmartPtr<HxSkLayer>() : layerId.openObject();
    // As on screen: a layer that is off or totally invisible hides what lies on it.
    if (layer && (!layer->isVisible() || layer->isTotallyInvisible()))
      continue;
    traits.setLayer(layer ? layer->getName() : HxString());
    traits.setTrueColor(resolvedColor(data->getColor(), entity->getColor(), layer.get()));
    if (m_highlight) {
      const bool faces = showsFaces(data->getType());
      traits.setTrueColor(highlighted(traits.trueColor(), faces ? m_highlight->faces : m_highlight->edges,
                                      faces ? m_highlight->facesTransparency : m_highlight->edgesTransparency));
    }
    traits.setFillType(HxGiSubEntityTraits::kHxFillNever);
    traits.setLineWeight(lineweightFor(*data, *entity, pen));
    const HxGeMatrix3d matrix = placement * data->getModelingMatrix();
    switch (data->getType()) {
    case HxSkGeometryData::kPolyline:
      if (auto polyline = id.openAsPolyline()) {
        const std::vector<HxGePoint3d> points = transformed(polyline->getPoints(), matrix);
        geometry.polyline(int(points.size()), points.data());
      }
      break;
    case HxSkGeometryData::kPolygon:
      if (auto polygon = id.openAsPolygon()) {
        std::vector<HxGePoint3d> points = transformed(polygon->getPoints(), matrix);
        if (points.size() < 2)
          break;
        if (polygon->getFilled() && m_filled && SceneHatch::fits(points)) {
          // In the drawing's plane a filled polygon is a solid hatch.
          const SceneHatch hatch(points);
          pWorldDraw->draw(&hatch);
        } else if (polygon->getFilled() && m_filled) {
          std::vector<int> face{int(points.size())};
          for (int i = 0; i < int(points.size()); ++i)
            face.push_back(i);
          traits.setFillType(HxGiSubEntityTraits::kHxFillAlways);
          geometry.shell(int(points.size()), points.data(), int(face.size()), face.data());
        } else {
          points.push_back(points.front());
          geometry.polyline(int(points.size()), points.data());
        }
      }
      break;
    case HxSkGeometryData::kCircle:
      if (auto circle = id.openAsCircle())
        drawCircle(geometry, *circle, matrix);
      break;
    case HxSkGeometryData::kShell:
      if (auto shell = id.openAsShell()) {
        const std::vector<HxGePoint3d> vertices = transformed(shell->getVertices(), matrix);
        const std::vector<std::int32_t> faces = shell->getFaces();
        if (!m_filled && drawShellEdges(geometry, vertices, faces))
          break;
        traits.setFillType(m_filled ? HxGiSubEntityTraits::kHxFillAlways : HxGiSubEntityTraits::kHxFillNever);
        geometry.shell(int(vertices.size()), vertices.data(), int(faces.size()), faces.data());
      }
      break;
    case HxSkGeometryData::kMesh:
      if (auto mesh = id.openAsMesh()) {
        traits.setFillType(m_filled ? HxGiSubEntityTraits::kHxFillAlways : HxGiSubEntityTraits::kHxFillNever);
        drawMesh(geometry, *mesh, matrix);
      }
      break;
    case HxSkGeometryData::kText:
      if (auto text = id.openAsText())
        drawText(geometry, *text, matrix, m_pNotes);
      break;
    case HxSkGeometryData::kCircularArc:
      if (auto arc = id.openAsCircleArc())
        drawThreePointArc(geometry, *arc, matrix, false);
      break;
    case HxSkGeometryData::kCircleWedge:
      if (auto wedge = id.openAsCircleWedge())
        drawThreePointArc(geometry, *wedge, matrix, true);
      break;
    case HxSkGeometryData::kEllipse:
      if (auto ellipse = id.openAsEllipse())
        drawEllipse(geometry, *ellipse, matrix, 0.0, 2.0 * M_PI);
      break;
    case HxSkGeometryData::kEllipticArc:
      if (auto arc = id.openAsEllipticArc())
        drawEllipse(geometry, *arc, matrix, arc->getStart(), arc->getEnd());
      break;
    case HxSkGeometryData::kNurbs:
      if (auto nurbs = id.openAsNurbs())
        drawNurbs(geometry, *nurbs, matrix);
      break;
    case HxSkGeometryData::kPointCloud:
      if (auto cloud = id.openAsPointCloud())
        drawPoints(geometry, cloud->getPoints(), matrix);
      break;
    case HxSkGeometryData::kRasterImage:
      if (auto raster = id.openAsRasterImage())
        drawRasterImage(geometry, *raster, matrix);
      break;
    case HxSkGeometryData::kSubInsert:
      if (depth < kMaxInsertDepth)
        if (auto insert = id.openAsInsert())
          drawBlock(insert->getBlock(), matrix, lumistedevice::blockPenOf(*entity, pen), pWorldDraw, depth + 1);
      break;
    default: break;
    }
  }
  // An insert entity places its block; the block may hold inserts in turn.
  if (entityId.getType() == kHxSkInsert && depth < kMaxInsertDepth)
    if (auto insert = entityId.openObjectAsInsert())
      drawBlock(insert->getBlock(), placement * insert->getBlockTransform(), lumistedevice::blockPenOf(*entity, pen),
                pWorldDraw, depth + 1);
}

void SceneEntityDrawable::drawBlock(const HxSkBlockId& blockId, const HxGeMatrix3d& placement,
                                    const lumistedevice::PenSettings& pen, HxGiWorldDraw* pWorldDraw, int depth) const
{
  auto block = blockId.isNull() ? HxSkSmartPtr<HxSkBlock>() : blockId.openObject();
  if (!block)
    return;
  for (const HxSkEntityId& inner : block->getEntities()) {
    if (m_pPlacementsLeft) {
      if (*m_pPlacementsLeft == 0) {
        if (m_pLeftOut)
          m_pLeftOut->insert(m_entity.openObject()->getName());
        return;
      }
      --*m_pPlacementsLeft;
    }
    drawEntity(inner, placement, pen, pWorldDraw, depth);
  }
}

} // namespace lumistepdf
