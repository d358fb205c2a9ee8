/*
 * Builds scene stores in memory, saves them with LsfWriter, reads them back with LsfReader and
 * compares the two. The main measure is that a store read back and saved again gives the same
 * bytes; checks on single values stand beside it, because a value that writer and reader both drop
 * would leave the bytes equal. Streams of older format versions come from fixtures and are
 * compared only after being saved in the current version. Damage is made by editing saved bytes,
 * with the check sum recomputed where the edit has to reach the parsing behind it, or by saving a
 * store that breaks a rule. The rest covers ByteWriter's filling in of lengths across buffers, and
 * what remains on disk when a save fails.
 */
#include "ProcessCpuTime.h"
#include "TestFiles.h"
#include "ThreadStarts.h"
#include "lumiste/store/ByteWriter.h"
#include "lumiste/store/Crc32.h"
#include "lumiste/store/Failure.h"
#include "lumiste/store/LsfFormat.h"
#include "lumiste/store/LsfReader.h"
#include "lumiste/store/LsfWriter.h"
#include "lumiste/store/RecordMembers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/resource.h>

using namespace lumiste;

namespace {

// A store with one of everything, including data that a naive format loses: non-ASCII
// names, user data bytes, a non-default device option, per-point colours and normals.
SceneStore sampleStore()
{
  SceneStore s = SceneStore::withDefaults();
  const Handle model = s.addModel(L"Model \u00e9\u4e2d");
  const Handle block = s.addBlock(L"Door");
  const Handle layer = s.addLayer(L"Walls");
  const Handle entity = s.addEntity(model, L"Slab");
  s.entities.find(entity)->layer = layer;
  s.entities.find(entity)->color = ColorValue{1, 0x00336699};
  s.entities.find(entity)->userData.push_back({s.registerApp(L"HFN"), {1, 2, 3, 0, 255}});

  GeometryRecord shell;
  shell.type = GeometryType::Shell;
  shell.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.25}};
  // Faces are one flat list, a corner count followed by that many point indices: {3, 0, 1, 2} is a
  // single triangle over points 0, 1 and 2, which the statistics later count as one face.
  shell.faces = {3, 0, 1, 2};
  shell.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  s.addGeometry(entity, shell);

  GeometryRecord cloud;
  cloud.type = GeometryType::PointCloud;
  // -1e300 lies far outside the range of a 32-bit float (about 3.4e38), so a coordinate narrowed
  // on its way through the stream could not come back equal.
  cloud.points = {{-1e300, 2, 3}, {4, 5, 6}};
  cloud.colors = {0x123456, 0xABCDEF};
  // edit() is the writing access to a boxed part and marks it as written, even if nothing is
  // changed through it. Reading with -> gives the defaults while the part is unwritten.
  cloud.shape.edit().pointSize = 3;
  s.addGeometry(s.addEntity(block, L"Leaf"), cloud);

  const Handle device = s.addDevice(L"Device");
  s.devices.find(device)->options[22].real = 2.5;
  s.devices.find(device)->lineSmoothing = true;
  const Handle view = s.addView(device, L"Top");
  // The view refers to the model by handle, so the stream has to keep handles as they are: a
  // renumbered model would leave this link pointing elsewhere.
  s.views.find(view)->models.push_back(model);
  s.views.find(view)->renderMode = 4;

  GeometryRecord grid;
  grid.type = GeometryType::Grid;
  grid.points = {{1, 2, 0}, {5, 0, 0}, {0, 5, 0}};
  grid.shape.edit().grid = GridParams{4, -3, 1, 1, 5, 0.25, true, ColorValue{1, 0x00FFE6E6}, 3, 4};
  const Handle gridEntity = s.addEntity(model, L"GRID");
  s.entities.find(gridEntity)->autoRegen = true;
  // Set against the default on this entity alone. The slab keeps the default true, so the round
  // trip shows that the flag is stored per entity and not taken from a common default.
  s.entities.find(gridEntity)->look.edit().solidBody = false;
  s.addGeometry(gridEntity, grid);
  // The new style starts as a copy of the built-in Stipple one. Entry 3 is then changed while
  // entry 0 keeps the copied stipple, so the reader has to bring back both inherited and changed
  // entries.
  const Handle style = s.addHighlightStyle(L"Mine", s.highlightStyles.findByName(L"Stipple"));
  s.highlightStyles.find(style)->entries[3].edgeDrawMode = 2;
  s.devices.find(device)->highlightStyle = style;
  return s;
}

HxSkResult failureOf(const std::function<void()>& f)
{
  // Only Failure is turned into a code. Another exception type passes through and fails the
  // running test, so a reader that throws something else is not mistaken for one that reports
  // damage.
  try {
    f();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return eHxSkOk;
}

// Works on its own copy, so the caller's bytes stay as they were. The sum covers what lies between
// the header and the last four bytes, where it is stored; header edits do not change it. The input
// must be at least kLsfHeaderSize + 4 bytes long, since a shorter one would wrap the unsigned
// payload size.
std::vector<std::uint8_t> resealed(std::vector<std::uint8_t> bytes)
{
  // Recompute the check sum so that a test reaches the checks behind it.
  const std::size_t payload = bytes.size() - kLsfHeaderSize - 4;
  const std::uint32_t crc = crc32(bytes.data() + kLsfHeaderSize, payload);
  std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
  return bytes;
}

} // namespace

TEST(LsfStream, RoundTripKeepsEverything)
{
  const SceneStore original = sampleStore();
  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(original);
  const SceneStore copy = LsfReader::fromBytes(bytes.data(), bytes.size());

  EXPECT_EQ(LsfWriter::toBytes(copy), bytes); // nothing lost, nothing reordered
  // The handle counter has to travel too: a copy that started lower could give a new record the
  // handle of an existing one.
  EXPECT_EQ(copy.nextHandle(), original.nextHandle());
  const Handle model = copy.models.findByName(L"Model \u00e9\u4e2d");
  ASSERT_NE(model, kNullHandle);
  // Entry 0 is the slab because it was the first entity added to this model; adding another one
  // before it in sampleStore() would shift this lookup.
  const EntityRecord* slab = copy.entities.find(copy.models.find(model)->entities.at(0));
  ASSERT_NE(slab, nullptr);
  EXPECT_EQ(slab->userData.at(0).bytes, (std::vector<std::uint8_t>{1, 2, 3, 0, 255}));
  EXPECT_EQ(copy.registeredApps, std::vector<std::wstring>{L"HFN"});
  const SceneStatistics st = copy.statistics();
  EXPECT_EQ(st.shells, 1u);
  EXPECT_EQ(st.pointClouds, 1u);
  // Three shell points, two cloud points and three grid points make 8. The cloud sits in a block,
  // so geometry held by blocks is counted as well as geometry held by models.
  EXPECT_EQ(st.points, 8u);
  EXPECT_EQ(st.faces, 1u);

  const EntityRecord* gridEntity = copy.entities.find(copy.entities.findByName(L"GRID"));
  ASSERT_NE(gridEntity, nullptr);
  EXPECT_TRUE(gridEntity->autoRegen);
  EXPECT_FALSE(gridEntity->look->solidBody);
  EXPECT_TRUE(slab->look->solidBody);
  const GridParams& grid = copy.geometries.find(gridEntity->geometries.at(0))->shape->grid;
  EXPECT_EQ(grid.secondCount, -3);
  EXPECT_EQ(grid.minorColor, (ColorValue{1, 0x00FFE6E6}));
  EXPECT_EQ(grid.minorYDiv, 4);
  const Handle style = copy.highlightStyles.findByName(L"Mine");
  EXPECT_EQ(copy.devices.all().begin()->second.highlightStyle, style);
  EXPECT_EQ(copy.highlightStyles.find(style)->entries[3].edgeDrawMode, 2);
  EXPECT_TRUE(copy.highlightStyles.find(style)->entries[0].faces.stipple) << "copied from Stipple";
}

namespace {

// A curve or solid of the type through its points, with its normals.
GeometryRecord curve(GeometryType type, std::vector<Vec3> points, std::vector<Vec3> normals = {})
{
  // Nothing here calls edit(), so the shape part stays unmade. Tests that need it made, or need a
  // measure in it, do that on the returned record.
  GeometryRecord g;
  g.type = type;
  g.points = std::move(points);
  g.normals = std::move(normals);
  return g;
}

} // namespace

// A plain shell and its entity carry none of the parts most records leave unset (looks,
// element attributes, facet display...): saving them makes none, and reading them back gives
// the defaults they stand for, saved again to the same bytes.
TEST(LsfStream, PartsNeverWrittenStayUnmadeAndReadBackAsTheirDefaults)
{
  SceneStore s = SceneStore::withDefaults();
  const Handle entity = s.addEntity(s.addModel(L"M"), L"Plain");
  GeometryRecord shell;
  shell.type = GeometryType::Shell;
  shell.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  shell.faces = {3, 0, 1, 2};
  const Handle shellHandle = s.addGeometry(entity, shell);
  const Handle polylineHandle = s.addGeometry(entity, curve(GeometryType::Polyline, {{0, 0, 0}, {1, 2, 3}}));

  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(s);
  // Looked at after the save on purpose: if toBytes() made parts while going through the store,
  // they would show up here as written.
  const EntityRecord& e = *s.entities.find(entity);
  EXPECT_FALSE(e.parts.isWritten() || e.look.isWritten() || e.camera.isWritten() || e.light.isWritten() ||
               e.mapper.isWritten() || e.insert.isWritten());
  const SceneStore copy = LsfReader::fromBytes(bytes.data(), bytes.size());
  // The cast gives both list elements the same type, as a braced list in a range-for requires: &s
  // alone is a pointer to a non-const store, &copy a pointer to a const one.
  for (const SceneStore* scene : {static_cast<const SceneStore*>(&s), &copy})
    for (const Handle h : {shellHandle, polylineHandle}) {
      const GeometryRecord& g = *scene->geometries.find(h);
      EXPECT_FALSE(g.elements.isWritten() || g.appearance.isWritten() || g.facets.isWritten() || g.raster.isWritten() ||
                   g.text.isWritten() || g.shape.isWritten())
          << "geometry " << h << (scene == &s ? " as made" : " read back");
    }
  const GeometryRecord& read = *copy.geometries.find(shellHandle);
  EXPECT_EQ(read.faces, shell.faces);
  EXPECT_TRUE(read.elements->faceColors.empty());
  // Compared with a freshly constructed struct and not with a literal, so the expectation follows
  // the default if it is changed. The same goes for the two lines after it.
  EXPECT_EQ(read.appearance->linetypeScale, GeometryAppearance().linetypeScale);
  EXPECT_EQ(read.facets->facesSelectable, FacetDisplay().facesSelectable);
  EXPECT_EQ(copy.entities.find(entity)->look->linetypeScale, EntityLook().linetypeScale);
  EXPECT_EQ(LsfWriter::toBytes(copy), bytes);
}

namespace {

// A part reads back as it was written, and is made only when it holds more than its defaults.
template <class T>
void expectPartReadBack(const Boxed<T>& read, const Boxed<T>& written, const char* what, Handle record)
{
  // The second check measures the written value against the defaults and does not ask
  // written.isWritten(). A part made by a bare edit() is written in the original but must come
  // back unwritten, while a part with a value of its own must come back written.
  EXPECT_TRUE(identical(read.get(), written.get())) << what << " of record " << record;
  EXPECT_EQ(read.isWritten(), !identical(written.get(), Boxed<T>::defaults())) << what << " of record " << record;
}

// Every entity's and geometry's parts in the copy as in the original.
void expectPartsReadBack(const SceneStore& copy, const SceneStore& original)
{
  // Walks the original and looks up each handle in the copy. The lookups are dereferenced
  // directly, so the copy must hold the same handles. Records the copy has in excess are not seen
  // here; the callers' byte comparison after this call covers those.
  for (const auto& [h, e] : original.entities.all()) {
    const EntityRecord& read = *copy.entities.find(h);
    expectPartReadBack(read.camera, e.camera, "camera", h);
    expectPartReadBack(read.light, e.light, "light", h);
    expectPartReadBack(read.mapper, e.mapper, "mapper", h);
    expectPartReadBack(read.look, e.look, "look", h);
    expectPartReadBack(read.parts, e.parts, "part looks", h);
    expectPartReadBack(read.insert, e.insert, "insert placement", h);
  }
  for (const auto& [h, g] : original.geometries.all()) {
    const GeometryRecord& read = *copy.geometries.find(h);
    expectPartReadBack(read.appearance, g.appearance, "appearance", h);
    expectPartReadBack(read.facets, g.facets, "facet display", h);
    expectPartReadBack(read.elements, g.elements, "element attributes", h);
    expectPartReadBack(read.raster, g.raster, "raster placement", h);
    expectPartReadBack(read.text, g.text, "text", h);
    expectPartReadBack(read.shape, g.shape, "shape measures", h);
  }
}

// Gives the three corner points the structure their type calls for: a mesh gets 1 row by 3
// columns, which matches the 3 points, a grid gets no structure at all, and the other types get
// one triangle in the face list. For a mesh this already makes the shape part, because rows and
// columns live there.
GeometryRecord triangleShell(GeometryType type)
{
  GeometryRecord g;
  g.type = type;
  g.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  if (type == GeometryType::Mesh) {
    g.shape.edit().rows = 1;
    g.shape.edit().columns = 3;
  } else if (type != GeometryType::Grid)
    g.faces = {3, 0, 1, 2};
  return g;
}

} // namespace

// Setters make a part on their first write, even of a default value. Read back from a file,
// records of every kind and type make none that holds only its defaults: a scene opened from a
// file is as small as one never touched.
TEST(LsfStream, PartsHoldingOnlyTheirDefaultsReadBackUnmade)
{
  SceneStore s = SceneStore::withDefaults();
  const Handle model = s.addModel(L"M");
  // The kinds used in these tests for plain entities, lights and cameras. Kind 1, used for
  // inserts, is not among them; every entity here still gets an insert part, so that part is tried
  // on entities that are not inserts.
  for (std::uint8_t kind : {0, 2, 3}) {
    EntityRecord& e = *s.entities.find(s.addEntity(model, L"E" + std::to_wstring(kind)));
    e.kind = kind;
    // The returned reference is dropped; the call alone makes the part, filled with defaults. That
    // is the state a setter leaves after storing a default value.
    e.camera.edit();
    e.light.edit();
    e.mapper.edit();
    e.look.edit();
    e.parts.edit();
    e.insert.edit();
  }
  const Handle holder = s.addEntity(model, L"Geometries");
  for (GeometryType type :
       {GeometryType::Shell, GeometryType::Mesh, GeometryType::Grid, GeometryType::ProgressiveMesh}) {
    GeometryRecord g = triangleShell(type);
    // Only the edit() call has an effect: it makes the shape part. Naming the member afterwards
    // changes nothing in it.
    g.shape.edit().grid;
    g.shape.edit().progressive;
    g.appearance.edit();
    g.facets.edit();
    g.elements.edit();
    s.addGeometry(holder, g);
  }
  // Curves and solids whose measures may all be left as they start.
  const std::vector<Vec3> line = {{0, 0, 0}, {1, 0, 0}}, corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                          centre = {{0, 0, 0}}, frame = {{0, 0, 1}, {1, 0, 0}};
  // The points member is a reference, so line, corners and centre must outlive this table; several
  // rows share them. The number of points and normals follows the type: a circle has its centre
  // and one normal, a sphere or box its centre and two directions.
  const struct
  {
    GeometryType type;
    const std::vector<Vec3>& points;
    std::vector<Vec3> normals;
  } measured[] = {{GeometryType::Polyline, line, {}},       {GeometryType::Circle, centre, {{0, 0, 1}}},
                  {GeometryType::EllipticArc, corners, {}}, {GeometryType::InfiniteLine, line, {}},
                  {GeometryType::Sphere, centre, frame},    {GeometryType::Box, centre, frame},
                  {GeometryType::Brep, corners, {}},        {GeometryType::RcsPointCloud, line, {}},
                  {GeometryType::PointCloud, line, {}}};
  for (const auto& m : measured) {
    GeometryRecord g = curve(m.type, m.points, m.normals);
    // A Brep carries a face list besides its points; {3, 0, 1, 2} joins the three corners into one
    // triangle.
    if (m.type == GeometryType::Brep)
      g.faces = {3, 0, 1, 2};
    g.shape.edit();
    s.addGeometry(holder, g);
  }

  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(s);
  const SceneStore copy = LsfReader::fromBytes(bytes.data(), bytes.size());
  // Here the original holds made parts with default values while the copy holds none. The equal
  // bytes below therefore also show that the writer puts out the same stream for a made default
  // part as for an unmade one.
  expectPartsReadBack(copy, s);
  EXPECT_EQ(LsfWriter::toBytes(copy), bytes);
}

// Each part with values of its own comes back whole, including a part that differs from its
// defaults only in a piece read after the rest (light shadows, part linetype kinds) and a
// -0.0 where the default holds 0.0.
TEST(LsfStream, EveryPartWithValuesOfItsOwnReadsBackWhole)
{
  SceneStore s = SceneStore::withDefaults();
  const Handle model = s.addModel(L"M");
  const Handle layer = s.layers.findByName(L"0");
  const Handle linetype = s.linetypes.findByName(L"Continuous");
  // Returns a reference into the store. Each reference is used up before the next call adds an
  // entity, so the test does not depend on references staying valid while the entity table grows.
  const auto addEntity = [&](std::uint8_t kind) -> EntityRecord& {
    EntityRecord& e = *s.entities.find(s.addEntity(model, L"E"));
    e.kind = kind;
    return e;
  };

  EntityRecord& light = addEntity(2);
  light.light = LightParams{3, {1, 2, 3}, {4, 5, 6}, {0, 1, 0}, 0.25, 0.5, 2.0, 2, true, 2.0, 20.0, true, 1024, 3};
  light.mapper = MapperValue{1, 2, 4, {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  // These braced lists fill the fields by position, so inserting a field into the struct moves the
  // values after it. The matrix is the identity apart from the 7 at index 12, and the mapper's
  // above has its 5 at index 3, so a transposed matrix would be noticed.
  light.look = EntityLook{1,
                          9,
                          1,
                          0.5,
                          s.textStyles.findByName(L"Standard"),
                          {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 0, 0, 1},
                          3.0,
                          2,
                          4,
                          false,
                          false,
                          false};
  EntityRecord& camera = addEntity(3);
  camera.camera = CameraParams{{1, 2, 3}, {4, 5, 6}, {0, 0, 1}, 2.0, 3.0, true, false, true, 24, {}, {}};
  // Each part gets a lineweight of its own, 1 for the first, 2 for the second and so on, so parts
  // stored in the wrong order show. The loop has to come first: part 4 is replaced as a whole
  // afterwards, while part 3 keeps its lineweight 4 and gains a linetype kind.
  for (std::size_t i = 0; i < kEntityPartCount; ++i)
    camera.parts.edit()[i].lineweight = std::uint8_t(i + 1);
  camera.parts.edit()[4] = PartLook{{1, 0xFF}, 1, 3, linetype, 1, 0.25, layer, 2, 0.5, {}};
  camera.parts.edit()[3].linetypeKind = RefKind{2, 3};
  // This light and the ones after it each leave their defaults in a single value. They show that
  // one differing field is enough to have the part written and made again on reading.
  addEntity(2).light.edit().shadowsOn = true;
  addEntity(2).light.edit().type = 1;
  addEntity(0).parts.edit()[1].linetypeKind = RefKind{1, 1};
  // -0.0 == 0.0 is true in C++, so a plain value comparison would take this matrix for the default
  // and lose the sign.
  addEntity(0).look.edit().matrix[1] = -0.0;

  const Handle holder = s.addEntity(model, L"Geometries");
  GeometryRecord shell = triangleShell(GeometryType::Shell);
  shell.appearance = GeometryAppearance{
      layer,  linetype, 1,   5,           1, {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 4.0, 1, {1, 0x10},
      {3, 7}, {},       0.0, kNullHandle, {}};
  shell.facets = FacetDisplay{true, 2, false, false, 1, true, 7, true, true, 0x123456, true, 2.5, 0xFF, true, 3, 0xABC};
  // Lists per edge and per face, with one entry each. Their values differ from list to list, so
  // two lists of the same type exchanged in the stream would not compare equal, except where both
  // hold the same layer handle.
  ElementAttributes& e = shell.elements.edit();
  e.edgeColors = {{1, 0x20}};
  e.edgeLayers = {layer};
  e.edgeLinetypes = {linetype};
  e.edgeVisibilities = {2};
  e.faceColors = {{3, 5}};
  e.faceLayers = {layer};
  e.faceMaterials = {s.addMaterial(L"Glass")};
  e.faceVisibilities = {1};
  e.faceNormals = {{0, 0, -1}};
  e.faceTransparencies = {0.75};
  e.mapperCoordinates = {{0.5, 0.25}};
  e.faceMappers = {MapperValue{1, 3, 2, {}}};
  e.hasFillPattern = true;
  e.fillPattern = HatchPattern{L"ANSI31", {HatchPatternLine{0.785, {0, 0}, {0, 0.125}, {0.5, -0.25}}}};
  e.faceFillOrigins = {{1, 2}};
  e.faceFillDirections = {{0, 1}};
  s.addGeometry(holder, shell);
  GeometryRecord mesh = triangleShell(GeometryType::Mesh);
  mesh.appearance.edit().linetypeKind = RefKind{1, 0};
  mesh.facets.edit().normalsLength = -0.0;
  s.addGeometry(holder, mesh);
  GeometryRecord grid = triangleShell(GeometryType::Grid);
  grid.shape.edit().grid = GridParams{4, -3, 1, 1, 5, 0.25, true, ColorValue{1, 0x00FFE6E6}, 3, 4};
  s.addGeometry(holder, grid);
  GeometryRecord progressive = triangleShell(GeometryType::ProgressiveMesh);
  progressive.shape.edit().progressive = ProgressiveParams{3, 2, 2, 10, 100, true};
  s.addGeometry(holder, progressive);
  RasterImageRecord image;
  image.name = L"Mono";
  image.kind = 3;
  image.width = 8;
  image.height = 1;
  // Eight pixels of this image kind come as four bytes, and the nine-pixel image in a later test
  // also has four. Other images here use three bytes per pixel.
  image.pixels = {0xAA, 0, 0, 0};
  GeometryRecord raster;
  raster.type = GeometryType::RasterImage;
  raster.points = {{0, 0, 0}};
  raster.normals = {{1, 0, 0}, {0, 1, 0}};
  // addRasterImage() runs inside the initializer, so the image already exists and its handle is
  // known when the placement is filled. The clip boundary is a flat list of six numbers reaching
  // to 8 and 1, the width and height of the image.
  raster.raster = RasterPlacement{s.addRasterImage(image), 40, 60, 10, true, {0, 0, 8, 0, 8, 1}};
  s.addGeometry(holder, raster);
  // Shape measures: a polyline differing only in its normal, read after its thickness; a
  // circle of radius -0.0; a box with one size of its own.
  GeometryRecord polyline = curve(GeometryType::Polyline, {{0, 0, 0}, {1, 0, 0}});
  // Differs from the default normal (0, 0, 1) only in the sign of a zero, the smallest difference
  // that still has to make the shape part come back as written.
  polyline.shape.edit().curveNormal = Vec3{0, -0.0, 1};
  s.addGeometry(holder, polyline);
  GeometryRecord circle = curve(GeometryType::Circle, {{0, 0, 0}}, {{0, 0, 1}});
  circle.shape.edit().radius = -0.0;
  s.addGeometry(holder, circle);
  GeometryRecord box = curve(GeometryType::Box, {{0, 0, 0}}, {{0, 0, 1}, {1, 0, 0}});
  box.shape.edit().height = 2.5;
  s.addGeometry(holder, box);

  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(s);
  const SceneStore copy = LsfReader::fromBytes(bytes.data(), bytes.size());
  expectPartsReadBack(copy, s);
  EXPECT_EQ(LsfWriter::toBytes(copy), bytes);
}

// Each record type leaves its defaults in values that belong to it alone, such as arc limits, line
// type and text layout. The copy is searched with the handles returned while building, which works
// because the stream keeps handles unchanged.
TEST(LsfStream, CurvesAndTextsKeepTheirDefiningValues)
{
  SceneStore s = SceneStore::withDefaults();
  const Handle entity = s.addEntity(s.addModel(L"M"), L"Curves");
  GeometryRecord arc;
  arc.type = GeometryType::EllipticArc;
  arc.points = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}};
  arc.shape.edit().thickness = -0.5;
  arc.filled = true;
  arc.shape.edit().arcStart = 0.25;
  arc.shape.edit().arcEnd = 3.5;
  GeometryRecord line;
  line.type = GeometryType::InfiniteLine;
  line.points = {{0, 0, 0}, {0, 0, 1}};
  line.shape.edit().lineType = 1;
  GeometryRecord text;
  text.type = GeometryType::Text;
  text.points = {{1, 2, 3}, {4, 5, 6}};
  text.normals = {{0, 1, 0}};
  // Alignment, the three line marks and the sizes are given different values where possible, so
  // fields read in the wrong order are noticed. The name holds a non-ASCII letter, so the text has
  // to survive its encoding too.
  text.text = TextParams{L"T\u00fcr", 11, 0.5, 2.5, 0.75, true, 1, 2, 1, s.textStyles.findByName(L"Standard")};
  const Handle textHandle = s.addGeometry(entity, text);
  const Handle arcHandle = s.addGeometry(entity, arc);
  const Handle lineHandle = s.addGeometry(entity, line);

  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(s);
  const SceneStore copy = LsfReader::fromBytes(bytes.data(), bytes.size());
  const GeometryRecord& arcCopy = *copy.geometries.find(arcHandle);
  EXPECT_EQ(arcCopy.points.at(1), (Vec3{2, 0, 0}));
  EXPECT_EQ(arcCopy.shape->thickness, -0.5);
  EXPECT_TRUE(arcCopy.filled);
  EXPECT_EQ(arcCopy.shape->arcStart, 0.25);
  EXPECT_EQ(arcCopy.shape->arcEnd, 3.5);
  EXPECT_EQ(copy.geometries.find(lineHandle)->shape->lineType, 1);
  const TextParams& t = copy.geometries.find(textHandle)->text.get();
  EXPECT_EQ(t.string, L"T\u00fcr");
  EXPECT_EQ(t.alignment, 11);
  EXPECT_EQ(t.widthFactor, 0.75);
  EXPECT_TRUE(t.nonRotatable);
  EXPECT_EQ(t.overlined, 2);
  // Equal handles are enough here: the style keeps its handle in the copy, so the text still
  // refers to the same named style.
  EXPECT_EQ(t.style, text.text->style);
  EXPECT_EQ(LsfWriter::toBytes(copy), bytes);
}

TEST(LsfStream, InsertsAndTheLaterGeometryTypesKeepTheirValues)
{
  SceneStore s = SceneStore::withDefaults();
  const Handle block = s.addBlock(L"B");
  const Handle entity = s.addEntity(s.addModel(L"M"), L"Shapes");
  // The insert sits in a second model, apart from the shapes. Block B itself is empty at this
  // point, so the insert is valid and forms no loop.
  const Handle insert = s.addEntity(s.addModel(L"N"), L"Insert");
  EntityRecord& e = *s.entities.find(insert);
  e.kind = 1;
  e.insert = InsertParams{block, {1, 2, 3}, {0, 1, 0}, 0.5, {2, 3, 4}};
  GeometryRecord nurbs;
  nurbs.type = GeometryType::Nurbs;
  nurbs.points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  nurbs.shape.edit().degree = 2;
  nurbs.shape.edit().values = {1, 0.5, 1};
  // A curve of degree 2 over 3 points needs 3 + 2 + 1 = 6 knots, and it has 3 values, one for each
  // point. The knots run from 0 to 2, and the limits 0.5 and 1.5 set below lie inside that range.
  nurbs.shape.edit().knots = {0, 0, 0, 2, 2, 2};
  nurbs.shape.edit().arcStart = 0.5;
  nurbs.shape.edit().arcEnd = 1.5;
  nurbs.shape.edit().thickness = 0.25;
  nurbs.appearance.edit().targetDisplayMode = 1;
  nurbs.appearance.edit().linetypeScale = 2.5;
  nurbs.appearance.edit().layer = s.layers.findByName(L"0");
  GeometryRecord cylinder;
  cylinder.type = GeometryType::Cylinder;
  cylinder.points = {{0, 0, 0}, {0, 0, 1}};
  cylinder.shape.edit().values = {0.5, 0.25};
  cylinder.shape.edit().caps = 2;
  GeometryRecord brep;
  brep.type = GeometryType::Brep;
  brep.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  brep.faces = {3, 0, 1, 2};
  brep.shape.edit().facetResolution = 0.125;
  brep.shape.edit().caching = true;
  GeometryRecord scan;
  scan.type = GeometryType::RcsPointCloud;
  scan.points = {{0, 0, 0}};
  scan.shape.edit().voxelSize = 0.75;
  GeometryRecord subInsert;
  subInsert.type = GeometryType::SubInsert;
  subInsert.shape.edit().block = block;
  RasterImageRecord image;
  image.name = L"Mono";
  image.kind = 3;
  image.width = 9;
  image.height = 1;
  image.inverted = true;
  image.pixels = {0xAA, 0x80, 0, 0};
  // Added before the raster geometry because the placement below stores this handle.
  const Handle imageHandle = s.addRasterImage(image);
  BackgroundRecord background;
  background.name = L"Paper";
  background.kind = 2;
  background.fileName = L"paper.png";
  background.yScale = 2.5;
  const Handle backgroundHandle = s.addBackground(background);
  GeometryRecord raster;
  raster.type = GeometryType::RasterImage;
  raster.points = {{0, 0, 0}};
  raster.normals = {{1, 0, 0}, {0, 1, 0}};
  raster.raster = RasterPlacement{imageHandle, 40, 60, 10, true, {0, 0, 9, 0, 9, 1}};
  // The elements of a braced list are evaluated from left to right, so the geometries are added in
  // the order written and the indices below are fixed: 0 nurbs, 1 cylinder, 2 brep, 3 scan, 4
  // sub-insert, 5 raster.
  const Handle handles[] = {s.addGeometry(entity, nurbs),     s.addGeometry(entity, cylinder),
                            s.addGeometry(entity, brep),      s.addGeometry(entity, scan),
                            s.addGeometry(entity, subInsert), s.addGeometry(entity, raster)};

  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(s);
  const SceneStore copy = LsfReader::fromBytes(bytes.data(), bytes.size());
  const InsertParams& i = copy.entities.find(insert)->insert.get();
  EXPECT_EQ(i.block, block);
  EXPECT_EQ(i.normal, (Vec3{0, 1, 0}));
  EXPECT_EQ(i.rotation, 0.5);
  EXPECT_EQ(i.scale, (Vec3{2, 3, 4}));
  const GeometryRecord& n = *copy.geometries.find(handles[0]);
  EXPECT_EQ(n.shape->degree, 2u);
  EXPECT_EQ(n.shape->values, nurbs.shape->values);
  EXPECT_EQ(n.shape->knots, nurbs.shape->knots);
  EXPECT_EQ(n.shape->arcEnd, 1.5);
  EXPECT_EQ(n.shape->thickness, 0.25);
  EXPECT_EQ(n.appearance->targetDisplayMode, 1);
  EXPECT_EQ(n.appearance->linetypeScale, 2.5);
  EXPECT_EQ(n.appearance->layer, nurbs.appearance->layer);
  EXPECT_EQ(copy.geometries.find(handles[1])->shape->caps, 2);
  EXPECT_EQ(copy.geometries.find(handles[1])->shape->values, cylinder.shape->values);
  EXPECT_EQ(copy.geometries.find(handles[2])->shape->facetResolution, 0.125);
  EXPECT_TRUE(copy.geometries.find(handles[2])->shape->caching);
  EXPECT_EQ(copy.geometries.find(handles[3])->shape->voxelSize, 0.75);
  EXPECT_EQ(copy.geometries.find(handles[4])->shape->block, block);
  const RasterPlacement& placement = copy.geometries.find(handles[5])->raster.get();
  EXPECT_EQ(placement.image, imageHandle);
  EXPECT_EQ(placement.contrast, 60);
  EXPECT_EQ(placement.clipBoundary.size(), 6u);
  EXPECT_EQ(copy.rasterImages.find(imageHandle)->pixels, image.pixels);
  EXPECT_TRUE(copy.rasterImages.find(imageHandle)->inverted);
  EXPECT_EQ(copy.backgrounds.find(backgroundHandle)->yScale, 2.5);
  EXPECT_EQ(LsfWriter::toBytes(copy), bytes);

  // What a stream must not hold is damage, not an endless loop.
  const auto readBack = [](const SceneStore& store) {
    // Saving happens outside failureOf(), so only what the reader reports is returned. This relies
    // on the writer putting out such a store as it stands; a Failure thrown while saving would end
    // the test.
    const std::vector<std::uint8_t> saved = LsfWriter::toBytes(store);
    return failureOf([&] { LsfReader::fromBytes(saved.data(), saved.size()); });
  };
  // A block that places itself through an insert.
  SceneStore looped = copy;
  // The new entity belongs to the block and places that same block, so following the links goes
  // from block to entity and back to the block. The change is made on a copy of the store, which
  // keeps the next case free of this loop.
  const Handle inBlock = looped.addEntity(block, L"Loop");
  looped.entities.find(inBlock)->kind = 1;
  looped.entities.find(inBlock)->insert.edit().block = block;
  EXPECT_EQ(readBack(looped), eHxSkDamagedFile);
  // A sub-entity that holds itself.
  SceneStore holding = copy;
  GeometryRecord group;
  group.type = GeometryType::SubEntity;
  // The group has to be added empty first, since its handle exists only afterwards; then it is
  // entered in its own list of sub-geometries.
  const Handle groupHandle = holding.addGeometry(entity, group);
  holding.geometries.find(groupHandle)->shape.edit().subGeometries = {groupHandle};
  EXPECT_EQ(readBack(holding), eHxSkDamagedFile);
}

// Deep but valid nesting, as this writer makes it: a chain of blocks each inserting the next,
// and sub-entities each holding the next. Reading checks the links without recursing, in
// time linear in the stream.
SceneStore nestedStore(std::size_t blocks, std::size_t subEntities)
{
  SceneStore s = SceneStore::withDefaults();
  const Handle model = s.addModel(L"M");
  std::vector<Handle> chain;
  for (std::size_t i = 0; i < blocks; ++i)
    chain.push_back(s.addBlock(L"B" + std::to_wstring(i)));
  // The first insert goes into the model and each later one into the block before it. With 3
  // blocks this gives model -> B0 -> B1 -> B2, with B2 left empty, so the chain ends and is valid.
  // The blocks were made in a loop of their own, so each handle is known here.
  for (std::size_t i = 0; i < blocks; ++i) {
    const Handle insert = s.addEntity(i == 0 ? model : chain[i - 1], L"I");
    s.entities.find(insert)->kind = 1;
    s.entities.find(insert)->insert.edit().block = chain[i];
  }
  const Handle holder = s.addEntity(model, L"Groups");
  GeometryRecord group;
  group.type = GeometryType::SubEntity;
  Handle parent = s.addGeometry(holder, group);
  // The first group was made before the loop, so counting starts at 1; a subEntities of 0 or 1
  // gives a single group without children. With 3, the holder lists the first group, the first
  // holds the second and the second holds the third.
  for (std::size_t i = 1; i < subEntities; ++i) {
    const Handle child = s.addGeometry(holder, group);
    // addGeometry() has just put the child at the end of the holder's list. Taking it off again
    // leaves the child held by its parent group alone, so that the depth comes from the chain.
    s.entities.find(holder)->geometries.pop_back();
    s.geometries.find(parent)->shape.edit().subGeometries.push_back(child);
    parent = child;
  }
  return s;
}

TEST(LsfStream, DeeplyNestedBlocksAndSubEntitiesReadBackInLinearTime)
{
  auto readBackSeconds = [](const SceneStore& store) {
    const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(store);
    // Only the reading lies between the two clock readings; building and saving the store happen
    // before, and the size checks and the release of the copy after. Processor time is used so
    // that other load on the machine counts less than with a wall clock.
    const double start = hfn::test::processCpuSeconds();
    const SceneStore copy = LsfReader::fromBytes(bytes.data(), bytes.size());
    const double seconds = hfn::test::processCpuSeconds() - start;
    EXPECT_EQ(copy.blocks.size(), store.blocks.size());
    EXPECT_EQ(copy.geometries.size(), store.geometries.size());
    return seconds;
  };
  // The time is not used. This call is about depth: a reader that recursed once per link would go
  // 100000 blocks or 200000 groups deep and could run out of stack.
  readBackSeconds(nestedStore(100000, 200000));
  // Four times the chain takes about four times as long, not sixteen.
  const double small = readBackSeconds(nestedStore(5000, 1)), large = readBackSeconds(nestedStore(20000, 1));
  // Growth in proportion gives a factor of 4 and growth with the square a factor of 16, so a limit
  // of 10 lies between them. The added half second absorbs timer noise when the small run takes
  // almost no time.
  EXPECT_LT(large, 10.0 * small + 0.5) << small << " s for 5000 blocks, " << large << " s for 20000";
}

TEST(LsfStream, CurveThicknessFillNormalsPartColoursLayerMaterialAndViewLineweightsReadBack)
{
  SceneStore s = SceneStore::withDefaults();
  const Handle model = s.addModel(L"Model");
  // The model gets 3 and the block 4, so the value of one read into the other would be noticed.
  s.models.find(model)->selectability = 3;
  const Handle block = s.addBlock(L"Door");
  s.blocks.find(block)->selectability = 4;
  const Handle entity = s.addEntity(model, L"Curves");
  GeometryRecord line;
  line.type = GeometryType::Polyline;
  line.points = {{0, 0, 0}, {1, 0, 0}};
  line.shape.edit().thickness = 2.5;
  line.filled = true;
  line.shape.edit().curveNormal = {0, 1, 0};
  line.appearance.edit().edgeColor = ColorValue{2, 1};
  const Handle lineHandle = s.addGeometry(entity, line);
  GeometryRecord circle;
  circle.type = GeometryType::Circle;
  circle.points = {{2, 2, 0}};
  circle.normals = {{0, 0, 1}};
  circle.shape.edit().radius = 1.5;
  circle.shape.edit().thickness = -0.5;
  circle.filled = true;
  circle.appearance.edit().faceColor = ColorValue{1, 0x00FF00};
  const Handle circleHandle = s.addGeometry(entity, circle);
  GeometryRecord polygon;
  polygon.type = GeometryType::Polygon;
  polygon.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  polygon.inverseNormal = true;
  const Handle polygonHandle = s.addGeometry(entity, polygon);
  GeometryRecord cloud;
  cloud.type = GeometryType::PointCloud;
  cloud.points = {{0, 0, 0}};
  cloud.shape.edit().spatialTreeForSelection = true;
  const Handle cloudHandle = s.addGeometry(entity, cloud);
  const Handle layer = s.addLayer(L"Windows");
  s.layers.find(layer)->material = s.addMaterial(L"Glass");
  const Handle view = s.addView(s.addDevice(L"Device"), L"Top");
  s.views.find(view)->lensLength = 35.0;
  s.views.find(view)->lineweightMode = 1;
  s.views.find(view)->lineweightScale = 0.25;

  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(s);
  const SceneStore copy = LsfReader::fromBytes(bytes.data(), bytes.size());
  const GeometryRecord& lineCopy = *copy.geometries.find(lineHandle);
  EXPECT_EQ(lineCopy.shape->thickness, 2.5);
  EXPECT_TRUE(lineCopy.filled);
  EXPECT_EQ(lineCopy.shape->curveNormal, (Vec3{0, 1, 0}));
  EXPECT_EQ(lineCopy.appearance->edgeColor, (ColorValue{2, 1}));
  const GeometryRecord& circleCopy = *copy.geometries.find(circleHandle);
  EXPECT_EQ(circleCopy.shape->thickness, -0.5);
  EXPECT_TRUE(circleCopy.filled);
  EXPECT_EQ(circleCopy.appearance->faceColor, (ColorValue{1, 0x00FF00}));
  EXPECT_TRUE(copy.geometries.find(polygonHandle)->inverseNormal);
  EXPECT_TRUE(copy.geometries.find(cloudHandle)->shape->spatialTreeForSelection);
  EXPECT_EQ(copy.models.find(model)->selectability, 3);
  EXPECT_EQ(copy.blocks.find(block)->selectability, 4);
  // The material is looked up by name in the copy, which shows that the layer's handle leads to
  // the right record and was not merely carried over as a number.
  EXPECT_EQ(copy.layers.find(layer)->material, copy.materials.findByName(L"Glass"));
  const ViewRecord& viewCopy = *copy.views.find(view);
  EXPECT_EQ(viewCopy.lensLength, 35.0);
  EXPECT_EQ(viewCopy.lineweightMode, 1);
  EXPECT_EQ(viewCopy.lineweightScale, 0.25);
  EXPECT_EQ(LsfWriter::toBytes(copy), bytes);

  // Values no writer makes are refused as damage, not taken in.
  const auto damaged = [](const std::function<void(SceneStore&)>& damage) {
    // Each case starts from a fresh default store, so the one value set by the callback is the
    // only reason for refusal. Saving is again outside failureOf(), so the code returned is the
    // reader's.
    SceneStore broken = SceneStore::withDefaults();
    damage(broken);
    const std::vector<std::uint8_t> written = LsfWriter::toBytes(broken);
    return failureOf([&] { LsfReader::fromBytes(written.data(), written.size()); });
  };
  GeometryRecord flat = line;
  // A normal of zero length has no direction. The rest of the record is a copy of the line that
  // was read back without complaint above, and it refers to no handles of the other store.
  flat.shape.edit().curveNormal = {0, 0, 0};
  EXPECT_EQ(damaged([&](SceneStore& b) { b.addGeometry(b.addEntity(b.addModel(L"M"), L"E"), flat); }),
            eHxSkDamagedFile);
  GeometryRecord badColour = circle;
  // Type 9 lies beyond the colour types used in the records above. The circle it is copied from
  // was accepted, so the colour type alone decides.
  badColour.appearance.edit().edgeColor = ColorValue{9, 0};
  EXPECT_EQ(damaged([&](SceneStore& b) { b.addGeometry(b.addEntity(b.addModel(L"M"), L"E"), badColour); }),
            eHxSkDamagedFile);
  EXPECT_EQ(damaged([](SceneStore& b) { b.views.find(b.addView(b.addDevice(L"D"), L"V"))->lineweightMode = 3; }),
            eHxSkDamagedFile);
}

TEST(LsfStream, VersionEightStreamsStillRead)
{
  // Written by the eighth version of the format: a polyline, a circle and a filled polygon in
  // "Model", and a view with a 35 mm lens, before curve thickness, part colours and lineweights.
  const std::vector<std::uint8_t> bytes = fixtureBytes("version8.lsf");
  // Byte 8 holds the version. The check guards the fixture: a file saved again by a newer writer
  // would no longer test the old layout.
  ASSERT_EQ(bytes.at(8), 8);
  const SceneStore store = LsfReader::fromBytes(bytes.data(), bytes.size());
  const Handle model = store.models.findByName(L"Model");
  ASSERT_NE(model, kNullHandle);
  EXPECT_EQ(store.models.find(model)->selectability, 0);
  const std::vector<Handle>& entities = store.models.find(model)->entities;
  ASSERT_EQ(entities.size(), 1u);
  const std::vector<Handle>& geometries = store.entities.find(entities[0])->geometries;
  ASSERT_EQ(geometries.size(), 3u);
  const GeometryRecord& line = *store.geometries.find(geometries[0]);
  EXPECT_EQ(line.type, GeometryType::Polyline);
  EXPECT_EQ(line.color, (ColorValue{1, 0x0000FF}));
  // From here on the values that version 8 did not store must equal the defaults: no thickness, a
  // normal along z, no colour for parts, and further down a lineweight scale of 1 and not 0.
  EXPECT_EQ(line.shape->thickness, 0.0);
  EXPECT_FALSE(line.filled);
  EXPECT_EQ(line.shape->curveNormal, (Vec3{0, 0, 1}));
  EXPECT_EQ(line.appearance->edgeColor.type, 0) << "part colours follow the whole";
  EXPECT_FALSE(line.appearance.isWritten() || line.facets.isWritten()) << "nothing of its own: nothing made";
  EXPECT_EQ(store.geometries.find(geometries[1])->shape->radius, 1.5);
  const GeometryRecord& polygon = *store.geometries.find(geometries[2]);
  EXPECT_TRUE(polygon.filled);
  EXPECT_FALSE(polygon.inverseNormal);
  ASSERT_EQ(store.views.all().size(), 1u);
  const ViewRecord& view = store.views.all().begin()->second;
  EXPECT_EQ(view.lensLength, 35.0);
  EXPECT_EQ(view.lineweightMode, 0);
  EXPECT_EQ(view.lineweightScale, 1.0);
  // Saved again, it is a stream of this version that reads back the same.
  const std::vector<std::uint8_t> saved = LsfWriter::toBytes(store);
  EXPECT_EQ(saved.at(8), kLsfVersion);
  const SceneStore again = LsfReader::fromBytes(saved.data(), saved.size());
  // The second save is compared with the first one and not with the fixture, whose version byte
  // already differs from that of the current format.
  EXPECT_EQ(LsfWriter::toBytes(again), saved);
}

TEST(LsfStream, VersionFiveStreamsStillRead)
{
  // Written by the fifth version of the format: a sphere, a text and a light in "Model", and
  // the material "Global" at half opacity, before inserts, raster images and backgrounds.
  const std::vector<std::uint8_t> bytes = fixtureBytes("version5.lsf");
  ASSERT_EQ(bytes.at(8), 5);
  const SceneStore store = LsfReader::fromBytes(bytes.data(), bytes.size());
  const Handle model = store.models.findByName(L"Model");
  ASSERT_NE(model, kNullHandle);
  const std::vector<Handle>& entities = store.models.find(model)->entities;
  // The asserts on the sizes come before the indexed accesses below, so a reader that drops a
  // record ends the test here and does not run past the end of a list.
  ASSERT_EQ(entities.size(), 2u);
  const EntityRecord& ball = *store.entities.find(entities[0]);
  ASSERT_EQ(ball.geometries.size(), 2u);
  EXPECT_EQ(store.geometries.find(ball.geometries[0])->shape->radius, 2.5);
  EXPECT_EQ(store.geometries.find(ball.geometries[1])->text->string, L"Label");
  EXPECT_EQ(ball.mapper->type, 0) << "no mapper before version 6";
  EXPECT_TRUE(ball.look->solidBody) << "a solid body, as every entity was before version 12";
  EXPECT_EQ(store.entities.find(entities[1])->kind, 2);
  const MaterialRecord& global = *store.materials.find(store.materials.findByName(L"Global"));
  EXPECT_EQ(global.opacity, 0.5);
  EXPECT_EQ(global.specular.method, 0) << "later channels keep their defaults";
  EXPECT_TRUE(store.rasterImages.all().empty());
  // Saved again, it is a stream of this version that reads back the same.
  const std::vector<std::uint8_t> saved = LsfWriter::toBytes(store);
  EXPECT_EQ(saved.at(8), kLsfVersion);
  const SceneStore again = LsfReader::fromBytes(saved.data(), saved.size());
  EXPECT_EQ(LsfWriter::toBytes(again), saved);
}

TEST(LsfStream, VersionOneStreamsReadWithTheBuiltInHighlightStyles)
{
  // Written by the first version of the format: no styles, grids or regeneration flags.
  const std::vector<std::uint8_t> bytes = fixtureBytes("version1.lsf");
  ASSERT_EQ(bytes.at(8), 1);
  const SceneStore store = LsfReader::fromBytes(bytes.data(), bytes.size());
  const Handle wall = store.entities.findByName(L"Wall");
  ASSERT_NE(wall, kNullHandle);
  EXPECT_FALSE(store.entities.find(wall)->autoRegen);
  EXPECT_EQ(store.geometries.find(store.entities.find(wall)->geometries.at(0))->points.size(), 3u);
  // The two styles come from the reader, since the file has none. They must be marked as defaults
  // like those of a new store, while the device read from the file keeps a null style and is not
  // given one of them.
  ASSERT_EQ(store.highlightStyles.size(), 2u);
  for (const wchar_t* name : {L"Default", L"Stipple"})
    EXPECT_TRUE(store.highlightStyles.find(store.highlightStyles.findByName(name))->isDefault);
  EXPECT_EQ(store.devices.all().begin()->second.highlightStyle, kNullHandle);
  // New handles stay clear of the old ones.
  EXPECT_GT(store.nextHandle(), store.highlightStyles.all().rbegin()->first);

  // Saved again, it is a version 2 stream that reads back the same.
  const std::vector<std::uint8_t> saved = LsfWriter::toBytes(store);
  EXPECT_EQ(saved.at(8), kLsfVersion);
  EXPECT_EQ(LsfWriter::toBytes(LsfReader::fromBytes(saved.data(), saved.size())), saved);
}

TEST(LsfStream, SectionsReadSideBySideAgreeWithReadingInTurn)
{
  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(sampleStore());
  // The outcome as saved bytes, or the failure's code.
  auto outcome = [](const std::vector<std::uint8_t>& b, bool parallel) {
    // Success gives eHxSkOk with the saved bytes, failure gives the code with no bytes, so
    // comparing the pairs catches a different store as well as a different error. Both returns
    // must have the same pair type because the lambda's return type is deduced.
    try {
      return std::make_pair(eHxSkOk, LsfWriter::toBytes(LsfReader::fromBytes(b.data(), b.size(), parallel)));
    } catch (const Failure& f) {
      return std::make_pair(f.code(), std::vector<std::uint8_t>{});
    }
  };
  EXPECT_EQ(outcome(bytes, true).second, bytes);
  // On as few threads as the system starts, none at all among them: the calling thread reads
  // the sections left.
  for (const int allowed : {0, 2}) {
    // Lives for one round of the loop and limits how many thread starts succeed while the reader
    // runs. The check on refused() shows that the reader asked for more threads than it got;
    // without it the round could pass without trying the fallback.
    const RefusedThreadStarts refusal(allowed);
    EXPECT_EQ(outcome(bytes, true).second, bytes) << allowed << " threads";
    EXPECT_GT(refusal.refused(), 0);
  }
  // Damage behind a valid check sum, in every section.
  int failures = 0;
  // Every fifth payload byte is damaged in turn. The condition at + 4 < size keeps the index off
  // the stored check sum: with 100 bytes, the last index allowed is 95 and the sum occupies 96 to
  // 99.
  for (std::size_t at = kLsfHeaderSize; at + 4 < bytes.size(); at += 5) {
    std::vector<std::uint8_t> damaged = bytes;
    damaged[at] ^= 0xA5;
    damaged = resealed(damaged);
    const auto inTurn = outcome(damaged, false);
    // With several damaged places or threads finishing in another order, a parallel reader could
    // report another error than a serial one. Equal pairs require the same code, or the same
    // content where the changed byte still reads.
    EXPECT_EQ(outcome(damaged, true), inTurn) << "byte " << at;
    failures += inTurn.first != eHxSkOk;
  }
  // Makes sure that some of the edits really were refused, so the comparison above has covered
  // error codes and not just stores that still read.
  EXPECT_GT(failures, 0);
}

TEST(LsfStream, FileRoundTripAndFailedWriteKeepsOldFile)
{
  const auto dir = freshTempDir("lumiste_lsf_test");
  const std::wstring path = (dir / "scene.lsf").wstring();
  LsfWriter::writeFile(sampleStore(), path);
  // The sample has three entities: Slab and GRID in the model and Leaf in the block.
  EXPECT_EQ(LsfReader::readFile(path).statistics().entities, 3u);
  EXPECT_FALSE(std::filesystem::exists(dir / "scene.lsf.part"));

  try {
    // The folder "missing" is never created, so the file cannot be opened for writing. The line
    // after this one is reached only if no exception was thrown.
    LsfWriter::writeFile(sampleStore(), (dir / "missing" / "x.lsf").wstring());
    ADD_FAILURE() << "write into a missing folder succeeded";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), eHxSkFileWriteError);
  }
  std::filesystem::remove_all(dir);
}

namespace {

// The sample with a record in every section and sections several times the writer's buffer:
// a big shell, and a raster image whose pixels go out as one block.
SceneStore storeOfEveryKindPastTheBuffer()
{
  SceneStore s = sampleStore();
  s.materials.find(s.addMaterial(L"Brick"))->diffuse = ColorValue{1, 0x00A0522D};
  s.linetypes.find(s.addLinetype(L"Dashed"))->dashes = {0.5, -0.25};
  s.textStyles.find(s.addTextStyle(L"Notes"))->fontName = L"DejaVu Sans";
  RasterImageRecord image;
  image.name = L"Photo";
  image.width = 1024;
  image.height = 1536;
  // Three bytes per pixel: 1024 x 1536 x 3 = 4718592 bytes.
  image.pixels.resize(image.width * image.height * 3);
  // i * 7 repeats after 256 bytes, and i / 4099 shifts the pattern by one every 4099 bytes. Pieces
  // of the image written twice, left out or swapped therefore change the content, where a constant
  // or purely periodic fill could hide it.
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 4099);
  s.addRasterImage(std::move(image));
  BackgroundRecord background;
  background.name = L"Sky";
  background.kind = 2;
  s.addBackground(background);
  GeometryRecord shell;
  shell.type = GeometryType::Shell;
  std::vector<std::int32_t> faces;
  // Builds a strip in which each point from the third on closes a triangle with the two before it:
  // i = 2 gives {3, 0, 1, 2}, i = 3 gives {3, 1, 2, 3}. That makes 59998 triangles, or 239992
  // integers in the face list.
  for (int i = 0; i < 60000; ++i) {
    shell.points.push_back({i * 0.5, (i % 7) * 1.25, i * 1e-3});
    if (i >= 2)
      faces.insert(faces.end(), {3, i - 2, i - 1, i});
  }
  shell.faces = std::move(faces);
  s.addGeometry(s.entities.findByName(L"Slab"), shell);
  return s;
}

std::vector<std::uint8_t> fileContent(const std::filesystem::path& path)
{
  // Binary mode and istreambuf_iterator take the bytes unchanged, without skipping white space. A
  // file that cannot be opened gives an empty vector, which then fails the caller's comparison.
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(LsfStream, SavedFileIsTheStreamWithItsSizeLengthsAndCheckSumFilledIn)
{
  const SceneStore store = storeOfEveryKindPastTheBuffer();
  // Guards the helper's promise: if a kind of record were missing, its section would be empty and
  // the length checks below would say less than they seem to.
  for (std::size_t records :
       {store.layers.size(), store.materials.size(), store.linetypes.size(), store.textStyles.size(),
        store.models.size(), store.blocks.size(), store.entities.size(), store.geometries.size(), store.devices.size(),
        store.views.size(), store.highlightStyles.size(), store.rasterImages.size(), store.backgrounds.size()})
    ASSERT_GT(records, 0u);

  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(store);
  // With more than four buffers of data, the header has left the buffer long before the payload
  // size is known. The writer has to go back to fill it in, which is the case this test is after.
  ASSERT_GT(bytes.size(), 4 * ByteWriter::kBufferSize);
  std::uint64_t payload = 0;
  // The payload size takes the last 8 bytes of the header and counts neither the header nor the 4
  // bytes of the check sum. memcpy is used because the position in the vector need not be aligned
  // for a 64-bit read.
  std::memcpy(&payload, bytes.data() + kLsfHeaderSize - 8, 8);
  EXPECT_EQ(payload, bytes.size() - kLsfHeaderSize - 4);
  std::uint32_t check = 0;
  std::memcpy(&check, bytes.data() + bytes.size() - 4, 4);
  EXPECT_EQ(check, crc32(bytes.data() + kLsfHeaderSize, bytes.size() - kLsfHeaderSize - 4));
  // The reader walks every section by its length.
  EXPECT_EQ(LsfWriter::toBytes(LsfReader::fromBytes(bytes.data(), bytes.size())), bytes);

  const auto dir = freshTempDir("lumiste_lsf_streamed");
  const std::filesystem::path path = dir / "scene.lsf";
  LsfWriter::writeFile(store, path.wstring());
  // The same store goes once into memory and once into a file. Equal content shows that lengths
  // filled in on disk end up the same as those filled in in memory.
  EXPECT_EQ(fileContent(path), bytes);
  std::filesystem::remove_all(dir);
}

// Lengths filled in while still buffered, after going out, or split across the two, and check
// sums started mid-buffer: every buffer size gives the bytes and check sum of writing at once.
TEST(LsfStream, WriterGivesTheSameBytesAndCheckSumWhateverItsBufferSize)
{
  const auto writeAll = [](ByteSink& sink, std::size_t bufferSize) {
    ByteWriter w(sink, bufferSize);
    // These 4 bytes and the 8 reserved next come before beginCheck(), so the checked range starts
    // at offset 12.
    w.u32(0xCAFE);
    const std::uint64_t sizeAt = w.reserve(8);
    w.beginCheck();
    std::vector<std::uint64_t> lengths;
    for (std::uint32_t section = 1; section <= 9; ++section) {
      // reserve() leaves room and returns its position for a later fill. The start is taken after
      // it, so the length does not count its own 4 bytes. These lengths lie inside the checked
      // range: the check sum has to reflect the values filled in, even when the place was written
      // out earlier.
      const std::uint64_t lengthAt = w.reserve(4);
      const std::uint64_t start = w.position();
      // The number of single bytes grows from 1 to 81 over the sections and the block further down
      // from 5 to 45, so the length fields fall at many different places relative to the buffer's
      // end.
      for (std::uint32_t i = 0; i < section * section; ++i)
        w.u8(static_cast<std::uint8_t>(section * 31 + i));
      w.text(L"\u00e9t\u00e9");
      w.f64(section / 3.0);
      std::vector<std::uint8_t> block(section * 5, static_cast<std::uint8_t>(section));
      w.bytes(block.data(), block.size());
      w.fillU32(lengthAt, static_cast<std::uint32_t>(w.position() - start));
    }
    w.fillU64(sizeAt, w.position());
    const std::uint32_t check = w.endCheck();
    // Written after endCheck(), so the sum does not cover itself. The flush after it is needed
    // because the end of the stream may still sit in the buffer, and the sink would be compared
    // without it.
    w.u32(check);
    w.flush();
    return check;
  };
  MemorySink whole;
  // The reference run. Its 65536-byte buffer is larger than the whole output, which the assert
  // below confirms, so every length is filled in while still in memory.
  const std::uint32_t wholeCheck = writeAll(whole, 1 << 16);
  const std::vector<std::uint8_t>& expected = whole.bytes();
  ASSERT_LT(expected.size(), std::size_t(1) << 16);
  // 12 bytes lie before the checked range and the 4-byte sum after it, hence the 16 taken off the
  // size.
  EXPECT_EQ(wholeCheck, crc32(expected.data() + 12, expected.size() - 16));
  // The sizes start below the width of a single field: with a buffer of 1 byte, neither the
  // reserved 8 bytes nor a section length fits in at once. Larger sizes move the buffer's end
  // through the fields step by step.
  for (std::size_t bufferSize = 1; bufferSize <= 160; ++bufferSize) {
    MemorySink sink;
    EXPECT_EQ(writeAll(sink, bufferSize), wholeCheck) << "buffer " << bufferSize;
    EXPECT_EQ(sink.bytes(), expected) << "buffer " << bufferSize;
  }
}

TEST(LsfStream, SaveFailingMidwayKeepsTheOldFileAndLeavesNoPart)
{
  const auto dir = freshTempDir("lumiste_lsf_failing");
  const std::filesystem::path path = dir / "scene.lsf";
  LsfWriter::writeFile(sampleStore(), path.wstring());
  // Kept before the failing save, for comparison afterwards. This file holds the plain sample, so
  // its content differs from what the failing save would write.
  const std::vector<std::uint8_t> old = fileContent(path);

  // The file size limit makes a write fail partway, as a full disk does.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit saved = limit;
  // One and a half buffers: a first full buffer goes through and a second is cut short, so the
  // save breaks off after data has reached the disk. Only the soft limit is lowered, so the
  // process may raise it again without privileges.
  limit.rlim_cur = 3 * ByteWriter::kBufferSize / 2;
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error the writer can report, so it has to be set before the limit takes
  // effect.
  auto* const previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const HxSkResult result = failureOf([&] { LsfWriter::writeFile(storeOfEveryKindPastTheBuffer(), path.wstring()); });
  // The limit applies to the whole process, including files the test runner writes, so it is
  // lifted before the checks below. failureOf() has turned the Failure into a code, so control
  // does get here when the save fails.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(result, eHxSkFileWriteError);
  EXPECT_EQ(fileContent(path), old);
  // The folder was fresh, so one entry means that scene.lsf is alone in it. The iterator
  // constructed from {} marks the end.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "a partial file is left";
  std::filesystem::remove_all(dir);
}

TEST(LsfStream, DamagedStreamsAreErrors)
{
  const std::vector<std::uint8_t> good = LsfWriter::toBytes(sampleStore());
  using Edit = std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)>;
  struct Case
  {
    const char* name;
    Edit edit;
    HxSkResult code;
  };
  // Offsets in the last two cases start here: the length of the first section begins 4 bytes in
  // and its content 8 bytes in.
  const std::size_t firstSection = kLsfHeaderSize;
  const Case cases[] = {
      {"empty", [](auto) { return std::vector<std::uint8_t>{}; }, eHxSkBadFileFormat},
      {"wrong magic",
       [](auto b) {
         b[0] = 'X';
         return b;
       },
       eHxSkBadFileFormat},
      {"newer version",
       [](auto b) {
         // Expects the code for an unsupported version and not the one for damage, so a caller can
         // tell a stream from a newer program apart from a broken one. Version 0 is treated the
         // same way.
         b[8] = 99;
         return b;
       },
       eHxSkUnsupportedVersion},
      {"version zero",
       [](auto b) {
         b[8] = 0;
         return b;
       },
       eHxSkUnsupportedVersion},
      {"newer layout under an older version",
       [](auto b) {
         b[8] = 1;
         return resealed(b);
       },
       eHxSkDamagedFile},
      {"truncated header",
       [](auto b) {
         // Cuts the header after the start of the version field. What is left still begins
         // correctly, so this counts as damage, whereas an empty input is a wrong format.
         b.resize(12);
         return b;
       },
       eHxSkDamagedFile},
      {"truncated body",
       [](auto b) {
         b.resize(b.size() / 2);
         return b;
       },
       eHxSkDamagedFile},
      {"lost check sum",
       [](auto b) {
         // The payload stays whole, but the last four bytes present are now its own and the total
         // no longer matches the size in the header.
         b.resize(b.size() - 4);
         return b;
       },
       eHxSkDamagedFile},
      {"trailing bytes",
       [](auto b) {
         b.push_back(0);
         return b;
       },
       eHxSkDamagedFile},
      {"flipped payload bit",
       [](auto b) {
         // Not resealed, unlike the cases at the end: the stored sum no longer fits the payload. A
         // CRC detects every change of a single bit.
         b[b.size() / 2] ^= 0x10;
         return b;
       },
       eHxSkDamagedFile},
      {"huge payload size",
       [](auto b) {
         // Sets the top byte of the 8-byte size, which makes it at least 127 x 2^56, about
         // 9.15e18. The reader must refuse such a size instead of using it to find the end of the
         // payload.
         b[16 + 7] = 0x7F;
         return b;
       },
       eHxSkDamagedFile},
      // Behind a valid check sum: a section length past the end, and a record count that
      // promises more records than bytes remain.
      {"section overrun",
       [=](auto b) {
         // Sets the top byte of the 4-byte section length, which makes it at least 0x40000000, or
         // 1073741824 bytes, far more than this sample holds.
         b[firstSection + 4 + 3] = 0x40;
         return resealed(b);
       },
       eHxSkDamagedFile},
      {"bad head count",
       [=](auto b) {
         // Sets the top byte of a 4-byte count, so it is at least 0x7F000000, or 2130706432.
         // Reserving memory for that many records before comparing with the bytes left would be
         // very costly.
         b[firstSection + 8 + 8 + 3] = 0x7F;
         return resealed(b);
       },
       eHxSkDamagedFile},
  };
  for (const Case& c : cases) {
    // Each edit gets its own copy of the good stream, so the cases do not build on each other and
    // their order does not matter.
    const std::vector<std::uint8_t> bytes = c.edit(good);
    try {
      LsfReader::fromBytes(bytes.data(), bytes.size());
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), c.code) << c.name << ": " << f.what();
    }
  }
}

// Goes through every payload byte of the sample, one at a time, which makes it slower than the
// single cases but independent of where fields lie. Larger samples cost time twice over: more
// positions, and more to read and save at each.
TEST(LsfStream, EveryTruncationAndByteFlipBehindTheCheckSumIsAnError)
{
  // Resealed flips reach the record parsing: each must end in a Failure or in a store that
  // states exactly what the file says (saved again, it gives the same bytes).
  const std::vector<std::uint8_t> good = LsfWriter::toBytes(sampleStore());
  std::size_t rejected = 0;
  for (std::size_t at = kLsfHeaderSize; at + 4 < good.size(); ++at) {
    std::vector<std::uint8_t> bytes = good;
    bytes[at] ^= 0xFF;
    bytes = resealed(bytes);
    try {
      const SceneStore store = LsfReader::fromBytes(bytes.data(), bytes.size());
      // Asks for more than reading without a crash. If the reader quietly replaced an odd value by
      // a valid one, the new save would differ from the bytes it was given.
      EXPECT_EQ(LsfWriter::toBytes(store), bytes) << "flip at " << at;
    } catch (const Failure&) {
      ++rejected;
    }
  }
  EXPECT_GT(rejected, 0u);
  // Starts at 0 and stays below the full size, so each length tried is a real truncation. These
  // prefixes keep their original bytes and are not resealed.
  for (std::size_t size = 0; size < good.size(); size += 7)
    EXPECT_THROW(LsfReader::fromBytes(good.data(), size), Failure) << "size " << size;
}
