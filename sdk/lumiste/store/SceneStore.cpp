/*
 * Adds, removes and counts the records of a scene, which sit in one table per kind and refer to
 * each other by handle. Add methods check the name or owner where one matters, then take a handle,
 * insert the record and list it with its owner; a failed check throws before anything is inserted.
 * Ownership is stored on both sides, for example an entity names its container and the container
 * lists the entity, so both must change together. Remove methods unlink a record from its owner
 * and clear or delete what still refers to it, so that no stale handle stays behind.
 */
#include "lumiste/store/SceneStore.h"

#include "lumiste/store/DeviceOptions.h"
#include "lumiste/store/Failure.h"
#include "lumiste/store/HighlightStyles.h"

#include <algorithm>

namespace lumiste {
namespace {

// Removes every occurrence and keeps the order of the rest; an absent value changes nothing. The
// value must not refer to an element of v, because std::remove shifts elements while still
// comparing with it. Callers here pass their own copy of the handle.
template <class T>
void eraseValue(std::vector<T>& v, const T& value)
{
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// A new record of that kind with the name given, the rest as the record defaults it.
template <class R>
R named(const std::wstring& name)
{
  R record;
  record.name = name;
  return record;
}

} // namespace

// Layer "0" has to exist before entities are added, since addEntity() looks it up by name for each
// new entity.
SceneStore SceneStore::withDefaults()
{
  SceneStore store;
  store.addLayer(L"0");
  Handle continuous = store.addLinetype(L"Continuous");
  store.linetypes.find(continuous)->description = L"Solid line";
  store.addTextStyle(L"Standard");
  store.addMaterial(L"Global");
  store.addBuiltInHighlightStyles();
  store.addBuiltInVisualStyles();
  return store;
}

// Visual styles take handles from their own counter, not from newHandle(). A null copyOf starts
// from a default record, while a non-null one that isn't found throws. The source is copied before
// the insert, so the two styles share no later changes.
Handle SceneStore::addVisualStyle(const std::wstring& name, Handle copyOf)
{
  if (name.empty() || visualStyles.findByName(name) != kNullHandle)
    throw Failure(eHxSkDuplicateName, "visual style name empty or taken");
  const VisualStyleRecord* source = visualStyles.find(copyOf);
  if (copyOf != kNullHandle && !source)
    throw Failure(eHxSkInvalidObjectId, "visual style template is missing");
  VisualStyleRecord style = source ? *source : VisualStyleRecord();
  style.name = name;
  Handle h = m_nextVisualStyleHandle++;
  visualStyles.insert(h, std::move(style));
  return h;
}

void SceneStore::addBuiltInVisualStyles()
{
  // Option codes: 2 face colour mode (3 mono), 3 face modifiers (bit 1 opacity), 4 face
  // opacity, 7 edge model (0 none, 2 facet edges).
  const auto integer = [](std::int64_t v) { return OptionValue{OptionValue::Type::Int32, v, 0.0}; };
  const auto real = [](double v) { return OptionValue{OptionValue::Type::Double, 0, v}; };
  // X-Ray shows how the codes combine: 3 set to 1 turns the opacity modifier on, 4 gives the value
  // 0.5, and 7 set to 2 keeps facet edges visible.
  const std::pair<const wchar_t*, std::map<std::int32_t, OptionValue>> builtIns[] = {
      {L"2dWireframe", {{7, integer(2)}}},
      {L"Wireframe", {{7, integer(2)}}},
      {L"Shaded", {{7, integer(0)}}},
      {L"X-Ray", {{3, integer(1)}, {4, real(0.5)}, {7, integer(2)}}}};
  // Names already present are skipped, so this can run on a filled store without throwing or
  // overwriting a style's options.
  for (const auto& [name, options] : builtIns)
    if (visualStyles.findByName(name) == kNullHandle)
      visualStyles.find(addVisualStyle(name, kNullHandle))->options = options;
}

// Must run after visual styles were put into the table with handles of their own, or
// addVisualStyle() could hand out one that is in use. The next handle is one past the highest, and
// never below kFirstVisualStyleHandle.
void SceneStore::continueVisualStyleHandles()
{
  m_nextVisualStyleHandle = kFirstVisualStyleHandle;
  // A handle out of range stays for validate() to reject; one at the very top would wrap.
  if (!visualStyles.all().empty())
    m_nextVisualStyleHandle = std::max(m_nextVisualStyleHandle, visualStyles.all().rbegin()->first + 1);
}

// Views and entities that used the style fall back to a null handle. The loops change fields of
// existing records but insert or erase none, so the iteration stays valid.
void SceneStore::removeVisualStyle(Handle style)
{
  if (!visualStyles.erase(style))
    return;
  for (const auto& [h, v] : views.all())
    if (v.visualStyle == style)
      views.find(h)->visualStyle = kNullHandle;
  for (const auto& [h, e] : entities.all())
    if (e.visualStyle == style)
      entities.find(h)->visualStyle = kNullHandle;
}

// Works like addVisualStyle(), but the handle comes from newHandle() and, without a template, the
// starting values come from builtInHighlightStyle() for that name.
Handle SceneStore::addHighlightStyle(const std::wstring& name, Handle copyOf)
{
  if (name.empty() || highlightStyles.findByName(name) != kNullHandle)
    throw Failure(eHxSkDuplicateName, "highlight style name empty or taken");
  const HighlightStyleRecord* source = highlightStyles.find(copyOf);
  if (copyOf != kNullHandle && !source)
    throw Failure(eHxSkInvalidObjectId, "highlight style template is missing");
  HighlightStyleRecord style = source ? *source : builtInHighlightStyle(name);
  style.name = name;
  // Only the built-in names are default styles, whatever the copy came from.
  style.isDefault = builtInHighlightStyle(name).isDefault;
  Handle h = newHandle();
  highlightStyles.insert(h, std::move(style));
  return h;
}

void SceneStore::addBuiltInHighlightStyles()
{
  for (const wchar_t* name : {kDefaultHighlightStyle, kStippleHighlightStyle})
    if (highlightStyles.findByName(name) == kNullHandle)
      addHighlightStyle(name, kNullHandle);
}

// Text styles are referenced from geometry text and from entity looks, so both tables are swept.
// The test reads first, and edit() is called just for records that really change.
void SceneStore::removeTextStyle(Handle style)
{
  if (!textStyles.erase(style))
    return;
  for (const auto& [h, g] : geometries.all())
    if (g.text->style == style)
      geometries.find(h)->text.edit().style = kNullHandle;
  for (const auto& [h, e] : entities.all())
    if (e.look->textStyle == style)
      entities.find(h)->look.edit().textStyle = kNullHandle;
}

void SceneStore::removeHighlightStyle(Handle style)
{
  if (!highlightStyles.erase(style))
    return;
  // A device can refer to a highlight style twice over, as its main style and in its extra list.
  // The main one becomes null, while the extra entry is dropped so that the list holds no null
  // handles in its place.
  for (const auto& [h, d] : devices.all()) {
    DeviceRecord& device = *devices.find(h);
    if (d.highlightStyle == style)
      device.highlightStyle = kNullHandle;
    std::vector<Handle>& extra = device.extraHighlightStyles;
    extra.erase(std::remove(extra.begin(), extra.end(), style), extra.end());
  }
}

Handle SceneStore::addModel(const std::wstring& name)
{
  Handle h = newHandle();
  ContainerRecord model;
  model.name = name;
  models.insert(h, std::move(model));
  return h;
}

Handle SceneStore::addBlock(const std::wstring& name)
{
  Handle h = newHandle();
  ContainerRecord block;
  block.name = name;
  blocks.insert(h, std::move(block));
  return h;
}

// Entities may be owned by a model or a block, so callers with just an owner handle come through
// here. Models and blocks both draw from newHandle(), and null means the handle is neither.
ContainerRecord* SceneStore::findContainer(Handle h)
{
  if (ContainerRecord* model = models.find(h))
    return model;
  return blocks.find(h);
}

Handle SceneStore::addEntity(Handle container, std::wstring name)
{
  ContainerRecord* owner = findContainer(container);
  if (!owner)
    throw Failure(eHxSkInvalidObjectId, "entity owner is not a model or block");
  Handle h = newHandle();
  EntityRecord entity;
  entity.name = std::move(name);
  entity.owner = container;
  // The lookup gives a null handle if the store has no layer "0".
  entity.layer = layers.findByName(L"0");
  entity.color.type = 2; // by layer
  entities.insert(h, std::move(entity));
  owner->entities.push_back(h);
  return h;
}

Handle SceneStore::addGeometry(Handle entity, GeometryRecord geometry)
{
  EntityRecord* owner = entities.find(entity);
  if (!owner)
    throw Failure(eHxSkInvalidObjectId, "geometry owner is not an entity");
  Handle h = newHandle();
  geometry.entity = entity;
  // Has to come before the insert, which moves the geometry away.
  poolShellPoints(geometry);
  geometries.insert(h, std::move(geometry));
  owner->geometries.push_back(h);
  return h;
}

// Takes over a table node built elsewhere, so the record is moved in without building a new one.
// Unlike addGeometry() it doesn't call poolShellPoints(); the owner is set through the node before
// the table takes it.
Handle SceneStore::addPackedGeometry(Handle entity, RecordTable<GeometryRecord>::Node&& geometry)
{
  EntityRecord* owner = entities.find(entity);
  if (!owner)
    throw Failure(eHxSkInvalidObjectId, "geometry owner is not an entity");
  Handle h = newHandle();
  geometry.mapped().entity = entity;
  geometries.insert(h, std::move(geometry));
  owner->geometries.push_back(h);
  return h;
}

Handle SceneStore::addLayer(const std::wstring& name)
{
  if (layers.findByName(name) != kNullHandle)
    throw Failure(eHxSkDuplicateName, "layer exists");
  Handle h = newHandle();
  LayerRecord layer = named<LayerRecord>(name);
  layer.color = ColorValue{1, 0x00FFFFFF};
  layers.insert(h, std::move(layer));
  return h;
}

Handle SceneStore::addMaterial(const std::wstring& name)
{
  if (materials.findByName(name) != kNullHandle)
    throw Failure(eHxSkDuplicateName, "material exists");
  Handle h = newHandle();
  materials.insert(h, named<MaterialRecord>(name));
  return h;
}

// The check covers empty as well as duplicate names, and both throw with the same text from taken.
// The record is moved into the table, so its name must be tested first.
template <class R>
Handle SceneStore::addNamed(RecordTable<R>& table, R record, const char* taken)
{
  if (record.name.empty() || table.findByName(record.name) != kNullHandle)
    throw Failure(eHxSkDuplicateName, taken);
  Handle h = newHandle();
  table.insert(h, std::move(record));
  return h;
}

Handle SceneStore::addRasterImage(RasterImageRecord image)
{
  return addNamed(rasterImages, std::move(image), "raster image exists");
}

Handle SceneStore::addBackground(BackgroundRecord background)
{
  return addNamed(backgrounds, std::move(background), "background exists");
}

void SceneStore::removeRasterImage(Handle image)
{
  // Handles are collected first because removeGeometry() erases from the table being walked. If
  // one collected geometry is nested in another, it is already gone when its turn comes, and
  // removeGeometry() returns without effect.
  std::vector<Handle> placed;
  for (const auto& [h, g] : geometries.all())
    if (g.type == GeometryType::RasterImage && g.raster->image == image)
      placed.push_back(h);
  for (Handle g : placed)
    removeGeometry(g);
  // Maps of the image lose their source.
  for (const auto& [h, m] : materials.all()) {
    MaterialRecord& material = *materials.find(h);
    // The whole map is reset, not just its image handle, so no setting of the old map outlives its
    // source.
    for (MaterialMapValue* map : {&material.diffuseMap, &material.opacityMap, &material.bumpMap})
      if (map->sourceType == 1 && map->rasterImage == image)
        *map = MaterialMapValue{};
  }
  rasterImages.erase(image);
}

void SceneStore::removeBackground(Handle background)
{
  for (const auto& [h, view] : views.all())
    if (view.background == background)
      views.find(h)->background = kNullHandle;
  backgrounds.erase(background);
}

Handle SceneStore::addLinetype(const std::wstring& name)
{
  if (linetypes.findByName(name) != kNullHandle)
    throw Failure(eHxSkDuplicateName, "linetype exists");
  Handle h = newHandle();
  linetypes.insert(h, named<LinetypeRecord>(name));
  return h;
}

Handle SceneStore::addTextStyle(const std::wstring& name)
{
  if (textStyles.findByName(name) != kNullHandle)
    throw Failure(eHxSkDuplicateName, "text style exists");
  Handle h = newHandle();
  textStyles.insert(h, named<TextStyleRecord>(name));
  return h;
}

Handle SceneStore::addDevice(const std::wstring& name)
{
  Handle h = newHandle();
  DeviceRecord device;
  device.name = name;
  device.options = defaultDeviceOptions();
  devices.insert(h, std::move(device));
  return h;
}

Handle SceneStore::addView(Handle device, const std::wstring& name)
{
  DeviceRecord* owner = devices.find(device);
  if (!owner)
    throw Failure(eHxSkInvalidObjectId, "view owner is not a device");
  Handle h = newHandle();
  ViewRecord view;
  view.name = name;
  view.device = device;
  views.insert(h, std::move(view));
  owner->views.push_back(h);
  // The first view of a device becomes its active one; later views leave the choice alone.
  if (owner->activeView == kNullHandle)
    owner->activeView = h;
  return h;
}

// Unlinks the geometry before erasing it, since the owner is found through the record itself. The
// handle may be listed directly by the entity or deeper inside a sub-entity, so both places are
// searched.
void SceneStore::removeGeometry(Handle geometry)
{
  const GeometryRecord* g = geometries.find(geometry);
  if (!g)
    return;
  if (EntityRecord* owner = entities.find(g->entity)) {
    eraseValue(owner->geometries, geometry);
    // Or it sits in a sub-entity of the same entity.
    for (Handle other : owner->geometries)
      eraseNested(other, geometry);
  }
  eraseSubtree(geometry);
}

// Collects shells and meshes in list order, descending into sub-entities where they occur; missing
// handles are skipped. The pointers lead into the table, so they must not be used after the
// geometry they point to is erased.
std::vector<GeometryRecord*> SceneStore::facetedGeometries(const std::vector<Handle>& list)
{
  std::vector<GeometryRecord*> found;
  for (Handle h : list) {
    GeometryRecord* g = geometries.find(h);
    if (!g)
      continue;
    if (g->type == GeometryType::Shell || g->type == GeometryType::Mesh)
      found.push_back(g);
    else if (g->type == GeometryType::SubEntity) {
      const std::vector<GeometryRecord*> nested = facetedGeometries(g->shape->subGeometries);
      found.insert(found.end(), nested.begin(), nested.end());
    }
  }
  return found;
}

// Searches the whole tree below list, not stopping at the first hit. The early return for leaves
// also avoids calling edit() on shapes that have no children to change.
void SceneStore::eraseNested(Handle list, Handle geometry)
{
  GeometryRecord* holder = geometries.find(list);
  if (!holder || holder->shape->subGeometries.empty())
    return;
  eraseValue(holder->shape.edit().subGeometries, geometry);
  for (Handle child : holder->shape->subGeometries)
    eraseNested(child, geometry);
}

void SceneStore::eraseSubtree(Handle geometry)
{
  const GeometryRecord* g = geometries.find(geometry);
  if (!g)
    return;
  // Copied because erasing the record destroys its own child list. This doesn't touch the parent's
  // list, so callers unlink the top handle themselves.
  const std::vector<Handle> children = g->shape->subGeometries;
  geometries.erase(geometry);
  for (Handle child : children)
    eraseSubtree(child);
}

// Each geometry goes with its subtree, and the entity's own list needs no upkeep because the
// record is erased at the end. Views that used the entity as their camera get a null handle.
void SceneStore::removeEntity(Handle entity)
{
  EntityRecord* e = entities.find(entity);
  if (!e)
    return;
  for (Handle g : e->geometries)
    eraseSubtree(g);
  if (ContainerRecord* owner = findContainer(e->owner))
    eraseValue(owner->entities, entity);
  for (const auto& [h, view] : views.all())
    if (view.assignedCamera == entity)
      views.find(h)->assignedCamera = kNullHandle;
  entities.erase(entity);
}

void SceneStore::removeModel(Handle model)
{
  ContainerRecord* m = models.find(model);
  if (!m)
    return;
  // Loops over a copy, because removeEntity() takes each handle out of the model's own list during
  // the loop.
  for (Handle e : std::vector<Handle>(m->entities))
    removeEntity(e);
  for (const auto& [h, view] : views.all())
    eraseValue(views.find(h)->models, model);
  models.erase(model);
}

void SceneStore::removeBlock(Handle block)
{
  ContainerRecord* b = blocks.find(block);
  if (!b)
    return;
  for (Handle e : std::vector<Handle>(b->entities))
    removeEntity(e);
  blocks.erase(block);
  // What placed the block goes with it: inserts and sub-inserts never dangle.
  std::vector<Handle> inserts, subInserts;
  // The block's own entities are gone by now, so these scans find just the placements elsewhere.
  // Collecting before removing keeps both iterations valid, and a sub-insert that already went
  // with an insert's entity is skipped by removeGeometry().
  for (const auto& [h, e] : entities.all())
    if (e.kind == 1 && e.insert->block == block)
      inserts.push_back(h);
  for (const auto& [h, g] : geometries.all())
    if (g.type == GeometryType::SubInsert && g.shape->block == block)
      subInserts.push_back(h);
  for (Handle e : inserts)
    removeEntity(e);
  for (Handle g : subInserts)
    removeGeometry(g);
}

void SceneStore::removeView(Handle view)
{
  const ViewRecord* v = views.find(view);
  if (!v)
    return;
  if (DeviceRecord* owner = devices.find(v->device)) {
    eraseValue(owner->views, view);
    // The view has left the list by this point, so front() is a remaining one. With views A, B and
    // C and A active, removing A makes B active; removing the last view leaves null.
    if (owner->activeView == view)
      owner->activeView = owner->views.empty() ? kNullHandle : owner->views.front();
  }
  views.erase(view);
}

void SceneStore::removeDevice(Handle device)
{
  DeviceRecord* d = devices.find(device);
  if (!d)
    return;
  // Views are erased directly, not through removeView(), as the device's list and active view
  // vanish with the device anyway.
  for (Handle v : std::vector<Handle>(d->views))
    views.erase(v);
  devices.erase(device);
}

// Returns a number that starts at 1: the first name gets 1, the next new one 2, and repeating the
// first gives 1 again. Numbers are positions in registeredApps, so reordering or erasing entries
// there would change what existing numbers mean.
std::uint32_t SceneStore::registerApp(const std::wstring& name)
{
  auto it = std::find(registeredApps.begin(), registeredApps.end(), name);
  if (it != registeredApps.end())
    return static_cast<std::uint32_t>(it - registeredApps.begin()) + 1;
  registeredApps.push_back(name);
  return static_cast<std::uint32_t>(registeredApps.size());
}

// Face lists store a vertex count followed by that many indices. For 3,0,1,2,4,0,1,2,3 the index
// steps from 0 to 4 to 9, giving two faces. A mesh counts grid cells, so 3 rows by 4 columns give
// 2 * 3 = 6; fewer than two rows or columns give 0. Other types give 0.
std::uint64_t faceCountOf(const GeometryRecord& g)
{
  std::uint64_t faces = 0;
  if (g.type == GeometryType::Shell || g.type == GeometryType::ProgressiveMesh)
    for (std::size_t i = 0; i < g.faces.size(); i += static_cast<std::size_t>(g.faces[i]) + 1)
      ++faces;
  else if (g.type == GeometryType::Mesh && g.shape->rows > 1 && g.shape->columns > 1)
    faces = std::uint64_t(g.shape->rows - 1) * (g.shape->columns - 1);
  return faces;
}

SceneStatistics SceneStore::statistics() const
{
  SceneStatistics s;
  s.models = models.size();
  s.blocks = blocks.size();
  s.entities = entities.size();
  s.geometries = geometries.size();
  s.layers = layers.size();
  s.materials = materials.size();
  s.linetypes = linetypes.size();
  s.textStyles = textStyles.size();
  s.devices = devices.size();
  s.views = views.size();
  s.rasterImages = rasterImages.size();
  s.visualStyles = visualStyles.size();
  s.backgrounds = backgrounds.size();
  // The table is flat, so geometry nested in sub-entities is counted too. Points are added for
  // every type, before the switch.
  for (const auto& [h, g] : geometries.all()) {
    s.points += g.points.size();
    switch (g.type) {
    case GeometryType::Shell:
      ++s.shells;
      s.faces += faceCountOf(g);
      break;
    case GeometryType::Mesh:
      ++s.meshes;
      s.faces += faceCountOf(g);
      break;
    case GeometryType::Polyline: ++s.polylines; break;
    case GeometryType::PointCloud: ++s.pointClouds; break;
    default: break;
    }
  }
  for (const auto& [h, e] : entities.all())
    for (const UserDataEntry& u : e.userData)
      s.userDataBytes += u.bytes.size();
  return s;
}

} // namespace lumiste
