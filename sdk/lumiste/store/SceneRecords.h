#pragma once

#include "lumiste/store/Boxed.h"
#include "lumiste/store/CompactText.h"
#include "lumiste/store/FaceArray.h"
#include "lumiste/store/PointArray.h"
#include "lumiste/store/UserDataList.h"
#include "lumiste/store/Vec3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// Plain records of the scene store. The public object classes read and write these through
// their ids; the scene stream format saves and restores them field by field.
namespace lumiste {

using Handle = std::uint64_t;
constexpr Handle kNullHandle = 0;

struct Vec2
{
  double x = 0.0, y = 0.0;

  auto members() const { return std::tie(x, y); }
};

// Colour value: type 0 default, 1 RGB (value = packed 0x00BBGGRR), 2 inherited (value 0 by
// layer, 1 by block), 3 indexed (value = index).
struct ColorValue
{
  std::uint8_t type = 0;
  std::uint32_t value = 0;

  auto members() const { return std::tie(type, value); }
};

inline bool operator==(const ColorValue& a, const ColorValue& b)
{
  return a.members() == b.members();
}

// How a linetype or material reference resolves beyond its handle (saved from version 10
// on): kind 0 by the handle (none when null), 1 inherited (code 0 by layer, 1 by block),
// 2 a predefined linetype (code 0 Solid to 8 LongDash2ShortDash). Kinds 1 and 2 hold a null
// handle.
struct RefKind
{
  std::uint8_t kind = 0;
  std::uint8_t code = 0;

  auto members() const { return std::tie(kind, code); }
};

inline bool operator==(const RefKind& a, const RefKind& b)
{
  return a.members() == b.members();
}

// Models and blocks: named lists of top-level entities.
struct ContainerRecord
{
  std::wstring name;
  std::vector<Handle> entities;
  bool sectionable = true;
  // What a pick in the model or block selects (HxSkSelectabilityDef::Level; saved from
  // version 9 on).
  std::uint8_t selectability = 0;
  // Not saved: entities hidden for this session by isolate or hide, and the entities whose
  // own visibility isolate or hide turned off (unisolate shows both again).
  std::vector<Handle> sessionHidden;
  std::vector<Handle> isolationHidden;
  // Not saved: the shells were checked for section filling.
  bool shellsChecked = false;
  // What applications keep with the object, as with an entity (version 13): an import its
  // link to the source's object.
  UserDataList userData;
};

// A camera entity: where it looks from and to, its field and projection, and how its glyph
// shows.
// A clip of a camera: on or off, and its distance from the target along the direction of
// view (towards the camera for the front clip, away from it for the back clip).
struct ClipSetting
{
  bool on = false;
  double distance = 0.0;

  auto members() const { return std::tie(on, distance); }
};

struct CameraParams
{
  Vec3 position{0.0, 0.0, 1.0};
  Vec3 target;
  Vec3 up{0.0, 1.0, 0.0};
  double fieldWidth = 1.0;
  double fieldHeight = 1.0;
  bool perspective = false;
  bool glyphShown = true;
  bool targetShown = false;
  std::uint32_t glyphSize = 10;
  // Not saved in the scene stream.
  ClipSetting frontClip;
  ClipSetting backClip;

  auto members() const
  {
    return std::tie(position, target, up, fieldWidth, fieldHeight, perspective, glyphShown, targetShown, glyphSize,
                    frontClip, backClip);
  }
};

// A light entity: its kind (1 distant, 2 point, 3 spot), placement, cone and intensity.
struct LightParams
{
  std::uint8_t type = 2;
  Vec3 position;
  Vec3 target{0.0, 0.0, -1.0};
  Vec3 direction{0.0, 0.0, -1.0};
  double hotspot = 0.7;
  double falloff = 0.8;
  double intensity = 1.0;
  // Attenuation and shadows (saved from version 7 on).
  std::uint8_t attenuationType = 0; // 0 none, 1 inverse linear, 2 inverse square
  bool useLimits = false;
  double startLimit = 1.0;
  double endLimit = 10.0;
  bool shadowsOn = false;
  std::uint32_t shadowMapSize = 256;
  std::uint8_t shadowMapSoftness = 1;

  auto members() const
  {
    return std::tie(type, position, target, direction, hotspot, falloff, intensity, attenuationType, useLimits,
                    startLimit, endLimit, shadowsOn, shadowMapSize, shadowMapSoftness);
  }
};

// An insert entity: the block it places and how (saved from version 6 on). The block's
// entities are scaled, then rotated about the normal, then moved to the position.
struct InsertParams
{
  Handle block = kNullHandle;
  Vec3 position;
  Vec3 normal{0.0, 0.0, 1.0};
  double rotation = 0.0;
  Vec3 scale{1.0, 1.0, 1.0};

  auto members() const { return std::tie(block, position, normal, rotation, scale); }
};

// An entity's texture mapper (saved from version 6 on): type 0 leaves the mapping to the
// material; projection 0 planar, 1 box, 2 cylinder, 3 sphere; automatic transform 1 none,
// 2 object, 4 model; the transform row-major.
struct MapperValue
{
  std::uint8_t type = 0;
  std::uint8_t projection = 0;
  std::uint8_t autoTransform = 1;
  std::array<double, 16> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  auto members() const { return std::tie(type, projection, autoTransform, transform); }
};

// An entity's appearance and behaviour beyond its colour, layer and linetype (saved from
// version 7 on). Types: 0 the default (none set), 1 a value.
struct EntityLook
{
  std::uint8_t lineweightType = 0;
  std::uint8_t lineweight = 0;
  std::uint8_t transparencyType = 0;
  double transparency = 0.0;
  Handle textStyle = kNullHandle;
  std::array<double, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double linetypeScale = 1.0;
  std::uint8_t targetDisplayMode = 0; // 0 every render mode, 1 wireframe ones, 2 rendered ones
  std::uint8_t selectability = 0;     // HxSkSelectabilityDef::Level
  bool sectionable = true;
  bool castShadows = true;
  bool receiveShadows = true;
  // Its closed shells are a body of matter, capped where a cut opens them (saved from version
  // 12 on).
  bool solidBody = true;

  auto members() const
  {
    return std::tie(lineweightType, lineweight, transparencyType, transparency, textStyle, matrix, linetypeScale,
                    targetDisplayMode, selectability, sectionable, castShadows, receiveShadows, solidBody);
  }
};

// What one part of an entity's geometry (polylines, edges, faces, vertices or text) sets for
// itself over the entity's own values (saved from version 8 on). Types: 0 default, 1 a value;
// visibility 0 inherited, 1 visible, 2 invisible.
struct PartLook
{
  ColorValue color;
  std::uint8_t lineweightType = 0;
  std::uint8_t lineweight = 0;
  Handle linetype = kNullHandle;
  std::uint8_t transparencyType = 0;
  double transparency = 0.0;
  Handle layer = kNullHandle;
  std::uint8_t visibility = 0;
  double linetypeScale = 1.0;
  RefKind linetypeKind;

  auto members() const
  {
    return std::tie(color, lineweightType, lineweight, linetype, transparencyType, transparency, layer, visibility,
                    linetypeScale, linetypeKind);
  }
};

constexpr std::size_t kEntityPartCount = 5;

struct EntityRecord
{
  CompactText name;
  Boxed<CameraParams> camera;
  Boxed<LightParams> light;
  Boxed<InsertParams> insert; // an insert's placement
  Boxed<MapperValue> mapper;
  Handle owner = kNullHandle; // the model or block
  std::vector<Handle> geometries;
  ColorValue color;
  Handle layer = kNullHandle;
  Handle material = kNullHandle;
  Handle linetype = kNullHandle;
  RefKind materialKind;
  RefKind linetypeKind;
  bool visible = true;
  bool autoRegen = false; // regenerated with the view (a grid follows the camera)
  // 0 a plain entity, 1 an insert, 2 a light, 3 a camera (HxSkEntityType); saved from
  // version 4 on, inserts from version 6 on. The small fields sit together: a scene holds
  // tens of thousands of entities.
  std::uint8_t kind = 0;
  UserDataList userData;
  Boxed<EntityLook> look;
  // Polylines, edges, faces, vertices, text, in this order.
  Boxed<std::array<PartLook, kEntityPartCount>> parts;
  // The entity's own visual style over the view's (saved from version 11 on).
  Handle visualStyle = kNullHandle;
};

// Geometry types, numbered as the SDK numbers them (0 undefined .. 24 progressive mesh).
enum class GeometryType : std::uint8_t
{
  Undefined = 0,
  Polyline = 1,
  Circle = 2,
  CircleWedge = 3,
  CircularArc = 4,
  Ellipse = 5,
  EllipticArc = 6,
  Polygon = 7,
  Text = 8,
  Shell = 9,
  Sphere = 10,
  Cylinder = 11,
  SubInsert = 12,
  SubEntity = 13,
  Nurbs = 14,
  RasterImage = 15,
  InfiniteLine = 16,
  Mesh = 17,
  PointCloud = 18,
  Grid = 19,
  ColoredShape = 20,
  Box = 21,
  Brep = 22,
  RcsPointCloud = 23,
  ProgressiveMesh = 24
};

// The curves that carry a thickness and a fill of their own.
inline bool isThickCurve(GeometryType type)
{
  return type == GeometryType::CircleWedge || type == GeometryType::CircularArc || type == GeometryType::Ellipse ||
         type == GeometryType::EllipticArc;
}

// The parameters of a grid beyond its three points (origin, end of the first axis, end of
// the second axis). A count of 0 leaves the grid unbounded along that axis.
struct GridParams
{
  std::int32_t firstCount = 0;
  std::int32_t secondCount = 0;
  std::int32_t type = 0;  // 0 quadratic, 1 radial
  std::int32_t style = 0; // 0 lines, 1 crosses
  std::int32_t crossSize = 0;
  double minCellArea = 0.0; // cells smaller than this on screen are not drawn
  bool minorGrid = false;
  ColorValue minorColor;
  std::int32_t minorXDiv = 1;
  std::int32_t minorYDiv = 1;

  auto members() const
  {
    return std::tie(firstCount, secondCount, type, style, crossSize, minCellArea, minorGrid, minorColor, minorXDiv,
                    minorYDiv);
  }
};

// A text's placement and look beyond its position and alignment point (its two points) and
// its normal (its one normal).
constexpr std::uint8_t kTextAlignmentCount = 15;

struct TextParams
{
  std::wstring string;
  std::uint8_t alignment = 0; // HxSkTextData::AlignmentMode
  double rotation = 0.0;
  double size = 1.0;
  double widthFactor = 1.0;
  bool nonRotatable = false;
  // Decorations: 0 inherit, 1 on, 2 off.
  std::uint8_t underlined = 0;
  std::uint8_t overlined = 0;
  std::uint8_t striked = 0;
  Handle style = kNullHandle; // a text style, or none

  auto members() const
  {
    return std::tie(string, alignment, rotation, size, widthFactor, nonRotatable, underlined, overlined, striked,
                    style);
  }
};

// A raster image placed in the scene: the image, the display adjustments (0 to 100) and a
// clip boundary of x, y pairs in image pixels (saved from version 6 on).
struct RasterPlacement
{
  Handle image = kNullHandle;
  std::uint8_t brightness = 50;
  std::uint8_t contrast = 50;
  std::uint8_t fade = 0;
  bool clipInverted = false;
  std::vector<double> clipBoundary;

  auto members() const { return std::tie(image, brightness, contrast, fade, clipInverted, clipBoundary); }
};

// How any geometry shows beyond its colour (saved from version 6 on): its own layer and
// linetype (none: the entity's), lineweight (type 0 default, 1 the value), visibility (0
// inherited, 1 visible, 2 hidden), modeling matrix (row-major), linetype scale, and the
// render modes it is meant for (0 every, 1 wireframe, 2 rendered).
struct GeometryAppearance
{
  Handle layer = kNullHandle;
  Handle linetype = kNullHandle;
  std::uint8_t lineweightType = 0;
  std::uint8_t lineweight = 0;
  std::uint8_t visibility = 0;
  std::array<double, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double linetypeScale = 1.0;
  std::uint8_t targetDisplayMode = 0;
  // The colours of its edges and of its faces beside the colour of the whole (saved from
  // version 9 on); type 0 leaves them to that colour.
  ColorValue edgeColor;
  ColorValue faceColor;
  RefKind linetypeKind;
  // The geometry's transparency (0 opaque to 1 clear); a polygon's saved from version 3 on.
  double transparency = 0.0;
  // A material of its own, as an entity's (not saved in the scene stream).
  Handle material = kNullHandle;
  RefKind materialKind;

  auto members() const
  {
    return std::tie(layer, linetype, lineweightType, lineweight, visibility, matrix, linetypeScale, targetDisplayMode,
                    edgeColor, faceColor, linetypeKind, transparency, material, materialKind);
  }
};

// A hatch pattern: families of parallel lines, each at an angle through a base point, repeated
// by an offset, dashed by its dash lengths (negative for gaps; none for a solid line).
struct HatchPatternLine
{
  double angle = 0.0;
  Vec2 base;
  Vec2 offset;
  std::vector<double> dashes;

  auto members() const { return std::tie(angle, base, offset, dashes); }
};

struct HatchPattern
{
  std::wstring name;
  std::vector<HatchPatternLine> lines;

  auto members() const { return std::tie(name, lines); }
};

// What a shell's or mesh's edges and faces set for themselves, one entry per edge or face
// from the first on; an empty list sets nothing (saved from version 7 on). Visibilities: 0
// inherited, 1 visible, 2 invisible. Transparencies below 0 leave the face's to its geometry.
struct ElementAttributes
{
  std::vector<ColorValue> edgeColors;
  std::vector<Handle> edgeLayers;
  std::vector<Handle> edgeLinetypes;
  std::vector<std::uint8_t> edgeVisibilities;
  std::vector<ColorValue> faceColors;
  std::vector<Handle> faceLayers;
  std::vector<Handle> faceMaterials;
  std::vector<std::uint8_t> faceVisibilities;
  std::vector<Vec3> faceNormals;
  std::vector<double> faceTransparencies;
  // Saved from version 8 on: texture coordinates per vertex, a mapper per face, and the
  // pattern that fills the faces with an origin and a direction per face.
  std::vector<Vec2> mapperCoordinates;
  std::vector<MapperValue> faceMappers;
  bool hasFillPattern = false;
  HatchPattern fillPattern;
  std::vector<Vec2> faceFillOrigins;
  std::vector<Vec2> faceFillDirections;

  auto members() const
  {
    return std::tie(edgeColors, edgeLayers, edgeLinetypes, edgeVisibilities, faceColors, faceLayers, faceMaterials,
                    faceVisibilities, faceNormals, faceTransparencies, mapperCoordinates, faceMappers, hasFillPattern,
                    fillPattern, faceFillOrigins, faceFillDirections);
  }
};

// How a shell or mesh shows its facets (saved from version 6 on): lighting, back-face culling
// (0 inherited, 1 on, 2 off), what picks select, the vertex orientation (0 none, 1 counter-
// clockwise, 2 clockwise), and the display of vertices, normals and sharp edges (colours
// packed 0x00BBGGRR).
struct FacetDisplay
{
  bool disableLighting = false;
  std::uint8_t backFaceCulling = 0;
  bool facesSelectable = true;
  bool edgesSelectable = true;
  std::uint8_t orientation = 0;
  bool showVertices = false;
  std::int32_t vertexSize = 5;
  bool showOnlyVertices = false;
  bool overrideVertexColor = false;
  std::uint32_t vertexColor = 0;
  bool showNormals = false;
  double normalsLength = 1.0;
  std::uint32_t normalsColor = 0x0000FF;
  bool showSharpEdges = false;
  std::uint8_t sharpEdgesLineweight = 1;
  std::uint32_t sharpEdgesColor = 0;

  auto members() const
  {
    return std::tie(disableLighting, backFaceCulling, facesSelectable, edgesSelectable, orientation, showVertices,
                    vertexSize, showOnlyVertices, overrideVertexColor, vertexColor, showNormals, normalsLength,
                    normalsColor, showSharpEdges, sharpEdgesLineweight, sharpEdgesColor);
  }
};

// The levels of detail of a progressive mesh: level `levels` is the full shell, lower ones
// are coarser. The automatic choice (0 none, 1 by the square, 2 by the square root of the
// pixels covered, 3 custom) picks a level between the pixel thresholds.
struct ProgressiveParams
{
  std::uint32_t levels = 0;
  std::uint32_t level = 0;
  std::uint8_t autoMode = 0;
  std::uint32_t minPixels = 0;
  std::uint32_t maxPixels = 0;
  bool ignoreFaceNormals = false;

  auto members() const { return std::tie(levels, level, autoMode, minPixels, maxPixels, ignoreFaceNormals); }
};

// The measures of a geometry beyond its points that only curves, solids, NURBS curves, meshes,
// point clouds, sub-inserts and sub-entities take: a scene of shells and polylines keeps none.
struct ShapeParams
{
  // A circle: its centre is the one point, its normal the one normal.
  double radius = 0.0;
  // Curves: a circle wedge or arc through its start, middle and end points; an ellipse or
  // elliptic arc by centre, major and minor point, the arc between its start and end
  // parameters; all of them with a thickness and a fill (saved from version 5 on). Circles
  // and polylines have them from version 9 on, a polyline with the normal it is extruded along.
  double thickness = 0.0;
  Vec3 curveNormal{0.0, 0.0, 1.0};
  double arcStart = 0.0;
  double arcEnd = 0.0;
  // An infinite line through its two points: 0 a ray from the first, 1 a line both ways.
  std::uint8_t lineType = 0;
  // A sphere: its centre is the one point, its axis and prime meridian the two normals, its
  // radius the circle's. A box: its centre point is the one point, its base normal and length
  // direction the two normals; its sizes below. Both saved from version 5 on.
  double length = 0.0;
  double width = 0.0;
  double height = 0.0;
  // Saved from version 6 on. A cylinder runs through its points with one radius per point
  // (in `values`), closed by its caps (0 none, 1 first, 2 second, 3 both). A NURBS curve has
  // its control points as points, its weights (none, or one per point) in `values`, its knots
  // (none, or points + degree + 1, not decreasing) and runs between arcStart and arcEnd with the
  // curves' thickness and fill. A B-rep is kept as its faceted shell, made at its facet
  // resolution; an RCS point cloud is points grouped in cubic voxels of the voxel size.
  std::vector<double> values;
  std::uint8_t caps = 0;
  std::uint32_t degree = 0;
  std::vector<double> knots;
  double facetResolution = 1.0;
  bool caching = false;
  double voxelSize = 1.0;
  // Whether picks in a point cloud search its points through a spatial tree (saved from
  // version 9 on).
  bool spatialTreeForSelection = false;
  // A mesh's points in rows by columns; a point cloud's point size.
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  std::uint8_t pointSize = 1;
  // A sub-insert places a block (saved from version 6 on).
  Handle block = kNullHandle;
  // A sub-entity: geometries of the same entity grouped under it, listed here and not in the
  // entity's own list (saved from version 6 on).
  std::vector<Handle> subGeometries;
  // A grid's cells and look (saved from version 2 on).
  GridParams grid;
  // A progressive mesh: a shell shown at one of its levels of detail (saved from version 4 on).
  ProgressiveParams progressive;

  auto members() const
  {
    return std::tie(radius, thickness, curveNormal, arcStart, arcEnd, lineType, length, width, height, values, caps,
                    degree, knots, facetResolution, caching, voxelSize, spatialTreeForSelection, rows, columns,
                    pointSize, block, subGeometries, grid, progressive);
  }
};

// One geometry. Which payload fields are used depends on the type: a polyline uses points; a
// polygon uses points (closed, filled when asked); a shell uses points, the face list (count, then that many vertex
// indexes, per face) and optional vertex normals; a mesh uses points in rows by columns; a point cloud uses points and
// optional per-point colours (packed 0x00BBGGRR); a grid uses three points (origin, first and second axis ends) and its
// grid parameters; a coloured shape is faces as a shell's with one colour per point.
// What a sub-entity keeps as an entity does beside a geometry's appearance: the look of each
// part but the whole (whose look is the geometry's), its text style and visual style, automatic
// regeneration and selectability (not saved in the scene stream).
struct SubEntityLook
{
  std::array<PartLook, kEntityPartCount> parts;
  Handle textStyle = kNullHandle;
  Handle visualStyle = kNullHandle;
  bool autoRegen = false;
  std::uint8_t selectability = 0; // HxSkSelectabilityDef::Level
};

struct GeometryRecord
{
  GeometryType type = GeometryType::Undefined;
  // A polygon's fill, and whether its normal is turned against the winding of its points (saved
  // from version 9 on); kept beside the type, where they take no room of their own.
  bool filled = false;
  bool inverseNormal = false;
  Handle entity = kNullHandle;
  ColorValue color;
  PointArray points;
  FaceArray faces;
  std::vector<Vec3> normals;
  std::vector<std::uint32_t> colors;
  // The measures of the other types, a grid's and a progressive mesh's parameters with them;
  // shells and polylines, most of a model, leave them as they start.
  Boxed<ShapeParams> shape;
  // A text (saved from version 5 on); a sub-entity's name is its string.
  Boxed<TextParams> text;
  Boxed<GeometryAppearance> appearance;
  Boxed<FacetDisplay> facets;
  Boxed<ElementAttributes> elements;
  // A raster image: its origin is the one point, its width and height directions (one
  // pixel long) the two normals.
  Boxed<RasterPlacement> raster;
  Boxed<SubEntityLook> subEntity;
  bool hidden() const { return appearance->visibility == 2; }
};

// The bytes a geometry's record and its point, face, normal and colour data take.
inline std::uint64_t storedBytesOf(const GeometryRecord& geometry)
{
  return sizeof(GeometryRecord) + geometry.points.storedBytes() + geometry.faces.storedBytes() +
         geometry.normals.size() * sizeof(Vec3) + geometry.colors.size() * sizeof(std::uint32_t);
}

// A shell keeps the vertices it repeats once each: a mesher's triangles give each corner
// of each face its own copy.
// Its faces, triangles only as a mesher gives them, are kept as their corners alone.
inline void poolShellPoints(GeometryRecord& geometry)
{
  if (geometry.type == GeometryType::Shell) {
    geometry.points.pool();
    geometry.faces.compact();
  }
}

// A raster image kept for other objects to refer to (saved from version 6 on). Kind 0 a file
// image, 1 binary pixels, 2 palette indexes, 3 monochrome bits; format 0 RGB, 1 RGBA, 2 BGR,
// 3 BGRA, 4 BGR_16, of the pixels of a binary image or of the palette of a palette image.
// Pixel rows start at multiples of 4 bytes.
struct RasterImageRecord
{
  std::wstring name;
  std::uint8_t kind = 0;
  std::wstring filePath;
  std::uint8_t format = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool inverted = false;
  bool eightBitsPerIndex = true;
  std::vector<std::uint8_t> palette;
  std::vector<std::uint8_t> pixels;
  // What applications keep with the object, as with an entity (version 13): an import its
  // link to the source's object.
  UserDataList userData;
};

// A view background (saved from version 6 on): kind 0 a solid colour (the first colour), 1 a
// gradient of its top, middle and bottom colours, 2 an image from a file.
struct BackgroundRecord
{
  std::wstring name;
  std::uint8_t kind = 0;
  std::array<ColorValue, 3> colors;
  double height = 0.33;
  double horizon = 0.5;
  double rotation = 0.0;
  std::wstring fileName;
  bool fitToScreen = false;
  bool maintainAspectRatio = true;
  bool useTiling = false;
  double xOffset = 0.0;
  double yOffset = 0.0;
  double xScale = 1.0;
  double yScale = 1.0;
};

struct LayerRecord
{
  std::wstring name;
  std::wstring description;
  ColorValue color;
  bool visible = true;
  // Lineweight and transparency: type 0 default, 1 the value.
  std::uint8_t lineweightType = 0;
  std::uint8_t lineweight = 0;
  std::uint8_t transparencyType = 0;
  double transparency = 0.0;
  bool totallyInvisible = false;
  bool byBlock = false;
  // The material of the entities on the layer (saved from version 9 on); none by default.
  Handle material = kNullHandle;
  RefKind materialKind;
  // The linetype of the entities on the layer (saved from version 10 on).
  Handle linetype = kNullHandle;
  RefKind linetypeKind;
  // What applications keep with the object, as with an entity (version 13): an import its
  // link to the source's object.
  UserDataList userData;
};

// A colour channel of a material: method 0 inherits, 1 overrides with the colour, scaled
// by the factor.
struct MaterialColorValue
{
  std::uint8_t method = 0;
  ColorValue color;
  double factor = 1.0;
};

// A texture map: its source (-1 none, 0 a file, 1 a raster image of the database), how much
// it blends in, and its mapper's tiling along u and v (0 inherit, 1 tile, 2 crop, 3 clamp,
// 4 mirror) and transform (row-major, 16 values).
struct MaterialMapValue
{
  std::int8_t sourceType = -1;
  std::wstring fileName;
  Handle rasterImage = kNullHandle;
  double blendFactor = 1.0;
  std::uint8_t uTiling = 0;
  std::uint8_t vTiling = 0;
  std::array<double, 16> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// A material: its diffuse colour and opacity, and from version 6 on its other channels.
struct MaterialRecord
{
  std::wstring name;
  std::wstring description;
  ColorValue diffuse;
  double opacity = 1.0;
  MaterialColorValue ambient;
  std::uint8_t diffuseMethod = 0;
  double diffuseFactor = 1.0;
  MaterialMapValue diffuseMap;
  MaterialColorValue emission;
  MaterialColorValue specular;
  double glossFactor = 0.0;
  MaterialMapValue opacityMap;
  MaterialMapValue bumpMap;
  MaterialColorValue secondaryAmbient;
  MaterialColorValue secondaryDiffuse;
  MaterialColorValue secondarySpecular;
  double secondaryOpacity = 1.0;
  bool supportNonTextureMode = true;
  // What applications keep with the object, as with an entity (version 13): an import its
  // link to the source's object.
  UserDataList userData;
};

struct LinetypeRecord
{
  std::wstring name;
  std::wstring description;
  std::vector<double> dashes; // positive: dash length, negative: gap length, 0: dot
  bool scaledToFit = false;   // the pattern stretches to end a line with a whole dash (version 7)
  // The elements the dashes come from, with what shapes and texts draw (version 7; older
  // streams make them from the dashes).
  struct Element
  {
    std::uint8_t type = 0; // HxSkLinetypeElement::Type
    double size = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double rotation = 0.0;
    double scale = 1.0;
    Handle style = kNullHandle;
    bool ucsOriented = false;
    bool upright = false;
    std::wstring text;
    std::uint32_t sourceNumber = 0;
  };
  std::vector<Element> elements;
  // What applications keep with the linetype, as with an entity (version 13): an import its
  // link to the source's object.
  UserDataList userData;

  // Dashes (positive), spaces (negative) and dots (0) as elements.
  static std::vector<Element> elementsOf(const std::vector<double>& dashes)
  {
    std::vector<Element> made;
    for (double d : dashes) {
      Element e;
      e.type = d > 0.0 ? 1 : d < 0.0 ? 2 : 3;
      e.size = d < 0.0 ? -d : d;
      made.push_back(e);
    }
    return made;
  }
};

struct TextStyleRecord
{
  std::wstring name;
  std::wstring fontName;
  double textSize = 0.0;
  // Saved from version 7 on.
  std::wstring bigFontName;
  std::uint8_t alignment = 0; // HxSkTextData::AlignmentMode
  bool backwards = false;
  bool shapeStatus = false;
  bool upsideDown = false;
  bool vertical = false;
  bool underlined = false;
  bool overlined = false;
  bool striked = false;
  std::wstring typeface;
  bool bold = false;
  bool italic = false;
  std::int32_t charset = 0;
  std::int32_t pitchAndFamily = 0;
  double obliquingAngle = 0.0;
  double widthFactor = 1.0;
  // What applications keep with the object, as with an entity (version 13): an import its
  // link to the source's object.
  UserDataList userData;
};

// A device option keeps the value type it was declared with; see DeviceOptions.
struct OptionValue
{
  enum class Type : std::uint8_t
  {
    Bool,
    Int16,
    Int32,
    UInt32,
    Double
  } type = Type::Bool;
  std::int64_t integer = 0;
  double real = 0.0;

  auto members() const { return std::tie(type, integer, real); }
};

// How a highlighted object shows through one entry of a highlight style.
struct HighlightLook
{
  std::uint32_t color = 0; // packed 0x00BBGGRR
  std::uint8_t transparency = 0;
  bool visible = true;
  bool stipple = false;
};

// One entry of a highlight style: 2D, 2D on top, 3D, 3D on top.
struct HighlightEntry
{
  HighlightLook faces;
  HighlightLook edges;
  std::uint8_t lineweight = 0;
  std::uint8_t edgeDrawMode = 0; // 0 existing edges, 1 isolines, 2 contour
};

constexpr std::size_t kHighlightEntries = 4;

struct HighlightStyleRecord
{
  std::wstring name;
  bool isDefault = false; // built in: keeps its name and can be restored
  bool onTopOfDepth = false;
  HighlightEntry entries[kHighlightEntries];
};

struct DeviceRecord
{
  std::wstring name;
  std::vector<Handle> views;
  Handle activeView = kNullHandle;
  std::uint32_t backgroundColor = 0x00FFFFFF;
  bool lineSmoothing = false;
  std::map<std::int16_t, OptionValue> options;
  Handle highlightStyle = kNullHandle;
  // Styles a view's highlights name by index after the device's own one (index 0); not
  // stored in the stream.
  std::vector<Handle> extraHighlightStyles;
  // Packed colours of the colour indexes; empty for the standard palette.
  std::vector<std::uint32_t> logicalPalette;
  // Lineweight display: points with lineweight (0 off, 1 on), line cap style, line join style.
  std::uint8_t lineweightConfig[3] = {0, 4, 5};
  // Whether the device takes part in exports that pick their devices; not stored in the
  // stream, so a device read back is active.
  bool active = true;
  // The kind of renderer the device draws for (0 OpenGLES2, 1 OpenGL, 2 Bitmap, 3 DirectX,
  // 4 GDI, 5 custom); the view that draws it sets it, so it is not stored in the stream.
  std::int32_t kind = 0;
  // What applications keep with the object, as with an entity (version 13): an import its
  // link to the source's object.
  UserDataList userData;
};

// A highlighted part of an entity: the entity path, the geometry path and, for faces or
// edges, the sub-geometry kind (1 faces, 2 edges) with its indexes.
struct HighlightPath
{
  std::vector<Handle> entities;
  std::vector<Handle> geometries;
  std::uint8_t subType = 0;
  std::vector<std::int32_t> indexes;
  // Which of the device's highlight styles shows it; not part of the path's identity.
  std::int32_t styleIndex = 0;
};

inline bool operator==(const HighlightPath& a, const HighlightPath& b)
{
  return a.entities == b.entities && a.geometries == b.geometries && a.subType == b.subType && a.indexes == b.indexes;
}

// A view embedded in a paper view: its rectangle and clip outline in the paper view's world
// coordinates, points as x, y pairs.
struct ViewportRecord
{
  Handle view = kNullHandle;
  double lowerLeft[2] = {0.0, 0.0};
  double upperRight[2] = {0.0, 0.0};
  std::vector<std::int32_t> contourCounts;
  std::vector<double> contourPoints;
};

struct ViewRecord
{
  std::wstring name;
  Handle device = kNullHandle;
  std::vector<Handle> models;
  std::uint8_t renderMode = 0;
  std::uint8_t projection = 0;
  // Camera (saved from stream version 3 on): looking from the position at the target, the
  // field of view given as a width and height at the target.
  Vec3 position{0.0, 0.0, 1.0};
  Vec3 target;
  Vec3 up{0.0, 1.0, 0.0};
  double fieldWidth = 1.0;
  double fieldHeight = 1.0;
  double lensLength = 50.0;
  // Layers hidden in this view only, and the camera entity the view follows (saved from
  // version 4 on).
  std::vector<Handle> hiddenLayers;
  Handle assignedCamera = kNullHandle;
  Handle background = kNullHandle; // saved from version 6 on
  // How lineweights are drawn (0 fixed in device pixels, 1 fixed in world units, 2 by the
  // device's index of weights) and the scale they are drawn at (saved from version 9 on).
  std::uint8_t lineweightMode = 0;
  double lineweightScale = 1.0;
  // Not saved: the viewport on the device (xMin, xMax, yMax at the top, yMin at the bottom),
  // what is highlighted, and the fixed-frame-rate mode.
  std::int64_t rect[4] = {0, 100, 0, 100};
  std::vector<HighlightPath> highlighted;
  double fixedFrameRate = 0.0;
  // Not saved either: the cutting planes, each its origin and two in-plane axes; what lies
  // below a plane is cut away.
  std::vector<std::array<Vec3, 3>> cuttingPlanes;
  // How their cuts are filled: the fill (packed RGBA, red in the low byte) and a pattern over it.
  bool sectionFilled = true;
  std::uint32_t sectionFillColor = 0xFF0000FF;
  bool sectionPatternEnabled = false;
  std::int32_t sectionPatternStyle = 1;
  std::uint32_t sectionPatternColor = 0;
  // Default lighting (not saved): on or off, its type (0 one light, 1 two lights, 2 back
  // light, 3 user-defined direction), direction, intensity, and light and ambient colours.
  bool defaultLightingOn = true;
  // Two lights: a building's walls facing either way from the key light stay readable.
  std::int32_t defaultLightingType = 1;
  Vec3 lightDirection{0.0, 0.0, -1.0};
  double lightIntensity = 1.0;
  ColorValue lightColor{1, 0xFFFFFF};
  // A dark grey ambient keeps the faces turned from the light readable.
  ColorValue ambientLightColor{1, 0x333333};
  // The visual style the view draws with; none draws by the render mode alone (saved from
  // version 11 on).
  Handle visualStyle = kNullHandle;
  // A paper view's sibling views and the views it embeds as viewports. Not saved. The siblings
  // that follow this view's camera (a gizmo overlay) are listed again in cameraFollowers.
  std::vector<Handle> siblingViews;
  std::vector<Handle> cameraFollowers;
  std::vector<ViewportRecord> viewports;
  // The border a paper layout's primary view shows (packed colour, red in the low byte, and
  // width in pixels), and the two clip settings of the camera (front first), each on or off
  // at a distance from the target. Not saved.
  bool borderVisible = true;
  std::uint32_t borderColor = 0;
  std::int32_t borderWidth = 1;
  ClipSetting frontClip;
  ClipSetting backClip;
  // A view left out of the scene stream when the database is saved (the viewer's own views).
  bool needSaveInFile = true;
  // What applications keep with the object, as with an entity (version 13): an import its
  // link to the source's object.
  UserDataList userData;
};

// A visual style: how faces and edges are drawn, as option values by code. The built-in
// styles come with every database; they are saved with the user's own, so that edits to them
// and the handles views name stay as they were.
struct VisualStyleRecord
{
  std::wstring name;
  std::map<std::int32_t, OptionValue> options;

  auto members() const { return std::tie(name, options); }
};

} // namespace lumiste
