#include "lumistepdf/SceneEntityDrawable.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"

#include <cmath>
#include <fstream>

namespace lumistepdf {

namespace {

// Circles are written as polylines of this many segments.
constexpr int kCircleSegments = 72;
const char* const kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool isReadable(const std::string& path)
{
  return !path.empty() && std::ifstream(path, std::ios::binary).good();
}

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

void drawText(HxGiGeometry& geometry, const HxSkTextData& text, const HxGeMatrix3d& matrix)
{
  HxGiTextStyle style;
  style.height = text.getTextSize();
  style.widthFactor = text.getWidthFactor() > 0.0 ? text.getWidthFactor() : 1.0;
  HxString fontName;
  if (!text.getTextStyle().isNull())
    if (auto textStyle = text.getTextStyle().openObject())
      fontName = textStyle->getFontName();
  style.fontFile = SceneEntityDrawable::fontFileFor(fontName);
  HxGeVector3d normal = text.getNormal().isZeroLength() ? HxGeVector3d::kZAxis : text.getNormal().normal();
  // Text lying in the XY plane reads along X, as on screen.
  HxGeVector3d direction = std::abs(normal.z) > 1.0 - 1e-9 ? HxGeVector3d::kXAxis : normal.perpVector().normal();
  direction.rotateBy(text.getRotation(), normal);
  const HxGeVector3d up = normal.crossProduct(direction).normal();
  const HxGePoint3d position = matrix.transformPoint(text.getPosition());
  geometry.text(position, matrix.transformVector(direction).normal(), matrix.transformVector(up).normal(),
                text.getString(), style);
}

} // namespace

HxString SceneEntityDrawable::fontFileFor(const HxString& fontName)
{
  const std::string name = fontName.toStdString();
  if (isReadable(name))
    return fontName;
  return HxString(kFallbackFont);
}

void SceneEntityDrawable::worldDraw(HxGiWorldDraw* pWorldDraw) const
{
  auto entity = m_entity.isNull() ? HxSkSmartPtr<HxSkEntity>() : m_entity.openObject();
  if (!entity || !entity->getVisibility())
    return;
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
    traits.setFillType(HxGiSubEntityTraits::kHxFillNever);
    const HxGeMatrix3d matrix = data->getModelingMatrix();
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
        if (polygon->getFilled() && m_filled) {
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
        drawText(geometry, *text, matrix);
      break;
    default: break;
    }
  }
}

} // namespace lumistepdf
