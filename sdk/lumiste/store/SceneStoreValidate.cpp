/*
 * Walks the tables of a store and stops with a damaged-file failure at the first record that
 * breaks a rule. validate() runs one pass per group of records, and the small predicates ahead of
 * it hold the value rules that several passes share, such as colours, options and reference kinds.
 * Ownership is proved from both sides: an owner's list may name only records that point back to
 * it, and a count then shows that no record was left out. The handle pass rejects null and
 * repeated handles, so the later passes can take a handle as naming one record in one table.
 */
#include "lumiste/store/SceneStore.h"

#include "lumiste/store/BlockPlacement.h"
#include "lumiste/store/DeviceOptions.h"
#include "lumiste/store/Failure.h"
#include "lumiste/store/GeometryCheck.h"
#include "lumiste/store/HighlightStyles.h"
#include "lumiste/store/RasterLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_set>

namespace lumiste {
namespace {

// The condition is worked out in full before the call, so a pointer tested and read within one
// condition relies on the short circuit of && and ||. A later statement can rely on what an
// earlier check established, since a failure throws.
void check(bool ok, const char* what)
{
  if (!ok)
    throw Failure(eHxSkDamagedFile, what);
}

bool contains(const std::vector<Handle>& list, Handle h)
{
  return std::find(list.begin(), list.end(), h) != list.end();
}

// Takes the list by value, as sorting must not disturb the order the record keeps. Equal handles
// end up side by side: 7, 3, 7 becomes 3, 7, 7 and fails. An empty list passes.
bool noDuplicates(std::vector<Handle> list)
{
  std::sort(list.begin(), list.end());
  return std::adjacent_find(list.begin(), list.end()) == list.end();
}

// Null means no link and passes. Any other handle has to be in this very table, so the handle of a
// record of another kind fails too. Where a link is compulsory the passes call find directly
// instead.
template <class R>
bool optionalLink(const RecordTable<R>& table, Handle h)
{
  return h == kNullHandle || table.find(h) != nullptr;
}

// The automatic transform is exactly one of 1, 2 and 4; zero and sums such as 3 are refused.
bool mapperValid(const MapperValue& m)
{
  return m.type <= 1 && m.projection <= 3 && (m.autoTransform == 1 || m.autoTransform == 2 || m.autoTransform == 4);
}

bool finite(const Vec2& v)
{
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// A value that its type can hold, with the unused half of the pair zero.
bool optionValid(const OptionValue& v)
{
  using T = OptionValue::Type;
  if (v.type == T::Double)
    return v.integer == 0 && std::isfinite(v.real);
  // This also turns away NaN, which compares unequal to zero.
  if (v.real != 0.0)
    return false;
  // The integer is held wider than some of the types, so each type's range is tested: 40000 passes
  // as Int32 but fails as Int16, whose largest value is 32767.
  switch (v.type) {
  case T::Bool: return v.integer == 0 || v.integer == 1;
  case T::Int16: return v.integer >= INT16_MIN && v.integer <= INT16_MAX;
  case T::Int32: return v.integer >= INT32_MIN && v.integer <= INT32_MAX;
  case T::UInt32: return v.integer >= 0 && v.integer <= UINT32_MAX;
  default: return false;
  }
}

// An inherited or predefined reference names no record; only linetypes have predefined ones.
bool refKindValid(const RefKind& k, Handle h, bool predefined)
{
  // Kind 0 accepts any handle here, because callers test the link itself with optionalLink. Kinds
  // 1 and 2 carry their meaning in the code and must leave the handle null: kind 1 with code 1
  // passes, but fails once a handle stands beside it.
  switch (k.kind) {
  case 0: return true;
  case 1: return h == kNullHandle && k.code <= 1;
  case 2: return predefined && h == kNullHandle && k.code <= 8;
  default: return false;
  }
}

// The type decides how much of the value may be used. For example 0x1000000 fails as type 1, which
// stops at 24 bits, and 2 fails as type 2, which takes only 0 or 1.
bool colorValid(const ColorValue& c)
{
  switch (c.type) {
  case 0: return c.value == 0;
  case 1: return c.value <= 0xFFFFFF;
  case 2: return c.value <= 1;
  case 3: return c.value <= 0xFFFF;
  default: return false;
  }
}

} // namespace

// The order of the passes decides which failure is reported when several rules are broken. Layers
// and materials have no pass of their own for their colours and links, so those are checked here.
void SceneStore::validate() const
{
  validateHandles();
  validateEntities();
  validateGeometries();
  validateDevices();
  validateViews();
  validateHighlightStyles();
  validateVisualStyles();
  validateImages();
  for (const auto& [h, l] : layers.all())
    check(colorValid(l.color) && optionalLink(materials, l.material) && optionalLink(linetypes, l.linetype) &&
              refKindValid(l.materialKind, l.material, false) && refKindValid(l.linetypeKind, l.linetype, true),
          "bad layer colour, material or linetype");
  for (const auto& [h, m] : materials.all()) {
    check(colorValid(m.diffuse), "bad material colour");
    for (const MaterialColorValue* c :
         {&m.ambient, &m.emission, &m.specular, &m.secondaryAmbient, &m.secondaryDiffuse, &m.secondarySpecular})
      check(colorValid(c->color) && c->method <= 1, "bad material colour");
    // Only source type 1 names a raster image, and for it a null handle is not enough: the image
    // has to be found. For the other types the image handle is not looked at.
    for (const MaterialMapValue* map : {&m.diffuseMap, &m.opacityMap, &m.bumpMap})
      check(map->sourceType >= -1 && map->sourceType <= 1 && map->uTiling <= 4 && map->vTiling <= 4 &&
                (map->sourceType != 1 || rasterImages.find(map->rasterImage)),
            "material map of an unknown source");
  }
}

void SceneStore::validateHandles() const
{
  // One set serves all tables, so a handle used by both a layer and a block fails as surely as one
  // used twice for layers.
  std::set<Handle> seen;
  // A handle at or above the counter would be given out again by newHandle. With the counter at
  // 10, handles 1 to 9 are in range.
  auto checkTable = [&](const auto& table) {
    for (const auto& entry : table.all())
      check(entry.first != kNullHandle && entry.first < m_nextHandle && seen.insert(entry.first).second,
            "duplicate or out-of-range handle");
  };
  // A table missing from these calls would have its handles neither held to the range nor compared
  // with the others.
  checkTable(models);
  checkTable(blocks);
  checkTable(entities);
  checkTable(geometries);
  checkTable(layers);
  checkTable(materials);
  checkTable(linetypes);
  checkTable(textStyles);
  checkTable(devices);
  checkTable(views);
  checkTable(rasterImages);
  checkTable(backgrounds);
  checkTable(highlightStyles);
  // Visual styles keep to a range of their own, above every other handle.
  check(m_nextHandle <= kFirstVisualStyleHandle, "handle counter reaches the visual styles");
  // After a read, continueVisualStyleHandles has to run before this check. Otherwise the counter
  // may still stand at the start of the range, and the styles read would count as out of range.
  for (const auto& entry : visualStyles.all())
    check(entry.first >= kFirstVisualStyleHandle && entry.first < m_nextVisualStyleHandle &&
              seen.insert(entry.first).second,
          "duplicate or out-of-range visual style handle");
  for (const auto& [h, linetype] : linetypes.all())
    for (const LinetypeRecord::Element& e : linetype.elements)
      check(e.type <= 5 && e.size >= 0.0 && std::isfinite(e.size) && optionalLink(textStyles, e.style),
            "linetype element out of range");
  // The table objects' user data, as the entities' (validateEntities).
  auto checkUserData = [&](const auto& table) {
    // Application ids count from 1: with three registered names, ids 1 to 3 pass and 0 and 4 fail.
    // With none registered, any entry fails.
    for (const auto& entry : table.all())
      for (const UserDataEntry& u : entry.second.userData)
        check(u.appId >= 1 && u.appId <= registeredApps.size(), "user data of an unregistered application");
  };
  checkUserData(models);
  checkUserData(blocks);
  checkUserData(layers);
  checkUserData(materials);
  checkUserData(linetypes);
  checkUserData(textStyles);
  checkUserData(devices);
  checkUserData(views);
  checkUserData(rasterImages);
  for (const auto& [h, style] : textStyles.all())
    check(style.alignment < kTextAlignmentCount && std::isfinite(style.obliquingAngle) && style.widthFactor > 0.0 &&
              std::isfinite(style.widthFactor),
          "text style out of range");
}

// Every entity is listed once, by the model or block it names as owner. (Lists without
// duplicates whose entries all name their list's owner, and as many entries as entities,
// leave no entity unlisted; this stays linear for large models.)
void SceneStore::validateEntities() const
{
  // Adds up the list lengths of models and blocks together. If the lists hold 3 and 2 entities and
  // the table holds 6, one entity is in no list and the comparison below fails.
  std::size_t listed = 0;
  auto checkContainers = [&](const RecordTable<ContainerRecord>& table) {
    for (const auto& [h, c] : table.all()) {
      check(noDuplicates(c.entities), "container lists an entity twice");
      check(c.selectability <= 4, "container selectability out of range");
      for (Handle e : c.entities) {
        // The owner is compared by handle alone, without saying whether it is a model or a block.
        // That is enough because validateHandles has refused a handle shared by the two tables.
        const EntityRecord* entity = entities.find(e);
        check(entity && entity->owner == h, "container lists a foreign entity");
      }
      listed += c.entities.size();
    }
  };
  checkContainers(models);
  checkContainers(blocks);
  check(listed == entities.size(), "entity without owner");

  // Code that follows inserts from block to block would never come to an end in such a loop.
  check(!anyBlockPlacesItself(*this), "a block places itself through its inserts");
  for (const auto& [h, e] : entities.all()) {
    check(colorValid(e.color), "bad entity colour");
    check(optionalLink(layers, e.layer) && optionalLink(materials, e.material) && optionalLink(linetypes, e.linetype) &&
              optionalLink(textStyles, e.look->textStyle) && refKindValid(e.materialKind, e.material, false) &&
              refKindValid(e.linetypeKind, e.linetype, true),
          "entity links a missing table record");
    check(e.look->lineweightType <= 1 && e.look->transparencyType <= 1 && e.look->transparency >= 0.0 &&
              e.look->transparency <= 1.0 && std::isfinite(e.look->linetypeScale) && e.look->targetDisplayMode <= 2 &&
              e.look->selectability <= 4,
          "entity appearance out of range");
    check(mapperValid(e.mapper.get()), "entity mapper out of range");
    // A part's linetype scale has to be above zero, while the entity's own scale above need only
    // be finite.
    for (const PartLook& part : e.parts.get())
      check(colorValid(part.color) && part.lineweightType <= 1 && part.transparencyType <= 1 &&
                part.transparency >= 0.0 && part.transparency <= 1.0 && part.visibility <= 2 &&
                std::isfinite(part.linetypeScale) && part.linetypeScale > 0.0 && optionalLink(layers, part.layer) &&
                optionalLink(linetypes, part.linetype) && refKindValid(part.linetypeKind, part.linetype, true),
            "entity part appearance out of range");
    // Only kind 1 is an insert, and its block is compulsory: null fails here, as no table holds a
    // record under the null handle.
    check(e.kind != 1 || blocks.find(e.insert->block), "insert places a missing block");
    for (const UserDataEntry& u : e.userData)
      check(u.appId >= 1 && u.appId <= registeredApps.size(), "user data of an unregistered application");
  }
}

// Every geometry is listed once, by the entity it names as owner (checked as for entities),
// and holds what its type can hold.
void SceneStore::validateGeometries() const
{
  // Each geometry is listed once over all lists, which also keeps sub-entities from holding
  // themselves. The walk keeps its own stack: sub-entities may nest as deep as a file likes.
  std::unordered_set<Handle> listed;
  std::vector<Handle> pending;
  for (const auto& [h, e] : entities.all()) {
    // Filled in reverse because the stack is read from its back, so the walk keeps list order. For
    // A, B where A holds C, D the visits are A, C, D, B.
    pending.assign(e.geometries.rbegin(), e.geometries.rend());
    while (!pending.empty()) {
      // Copied by value, since pop_back would leave a reference to the element dangling.
      const Handle g = pending.back();
      pending.pop_back();
      const GeometryRecord* geometry = geometries.find(g);
      // A nested geometry names the entity at the top as its owner, not the sub-entity that
      // directly holds it.
      check(geometry && geometry->entity == h, "entity lists a foreign geometry");
      // Marked before its sub-geometries are pushed, so a loop fails on its second visit instead
      // of keeping the walk going forever.
      check(listed.insert(g).second, "entity lists a geometry twice");
      pending.insert(pending.end(), geometry->shape->subGeometries.rbegin(), geometry->shape->subGeometries.rend());
    }
  }
  // Every handle in the set was found in the table, so equal sizes mean that all were reached.
  // This also catches sub-entities that hold each other in a ring no entity leads to.
  check(listed.size() == geometries.size(), "geometry without entity");
  for (const auto& [h, g] : geometries.all()) {
    check(colorValid(g.color) && colorValid(g.shape->grid.minorColor) && isGeometryConsistent(g),
          "inconsistent geometry");
    check(g.shape->pointSize >= 1 && g.shape->pointSize <= 3, "point size out of range");
    check(optionalLink(textStyles, g.text->style), "text names a missing style");
    const ElementAttributes& e = g.elements.get();
    // Null entries pass, as elements without an attribute of their own, and so does an empty
    // array.
    const auto linked = [](const auto& table, const std::vector<Handle>& handles) {
      return std::all_of(handles.begin(), handles.end(), [&](Handle h) { return optionalLink(table, h); });
    };
    check(
        linked(layers, e.edgeLayers) && linked(layers, e.faceLayers) && linked(linetypes, e.edgeLinetypes) &&
            linked(materials, e.faceMaterials) &&
            std::all_of(e.edgeVisibilities.begin(), e.edgeVisibilities.end(), [](std::uint8_t v) { return v <= 2; }) &&
            std::all_of(e.faceVisibilities.begin(), e.faceVisibilities.end(), [](std::uint8_t v) { return v <= 2; }) &&
            std::all_of(e.faceTransparencies.begin(), e.faceTransparencies.end(), [](double t) { return t <= 1.0; }),
        "edge or face attribute out of range");
    const auto allFinite = [](const std::vector<Vec2>& values) {
      return std::all_of(values.begin(), values.end(), finite);
    };
    // There may be fewer mapper coordinates than points but not more: a geometry of 8 points takes
    // 0 to 8 of them.
    check(e.mapperCoordinates.size() <= g.points.size() && allFinite(e.mapperCoordinates) &&
              allFinite(e.faceFillOrigins) && allFinite(e.faceFillDirections) &&
              std::all_of(e.faceMappers.begin(), e.faceMappers.end(), mapperValid) &&
              std::all_of(e.fillPattern.lines.begin(), e.fillPattern.lines.end(),
                          [](const HatchPatternLine& l) {
                            return std::isfinite(l.angle) && finite(l.base) && finite(l.offset) &&
                                   std::all_of(l.dashes.begin(), l.dashes.end(),
                                               [](double d) { return std::isfinite(d); });
                          }),
          "mapper or fill attribute out of range");
    check(optionalLink(blocks, g.shape->block), "sub-insert places a missing block");
    // The walk above follows the list of any geometry it meets; this check limits such lists to
    // sub-entities.
    check(g.type == GeometryType::SubEntity || g.shape->subGeometries.empty(), "geometry holds geometries");
    const GeometryAppearance& look = g.appearance.get();
    check(optionalLink(layers, look.layer) && optionalLink(linetypes, look.linetype) && look.lineweightType <= 1 &&
              look.visibility <= 2 && look.targetDisplayMode <= 2 && std::isfinite(look.linetypeScale) &&
              colorValid(look.edgeColor) && colorValid(look.faceColor) &&
              refKindValid(look.linetypeKind, look.linetype, true),
          "geometry appearance out of range");
    const FacetDisplay& f = g.facets.get();
    check(f.backFaceCulling <= 2 && f.orientation <= 2 && f.vertexSize >= 0 && std::isfinite(f.normalsLength) &&
              f.vertexColor <= 0xFFFFFF && f.normalsColor <= 0xFFFFFF && f.sharpEdgesColor <= 0xFFFFFF,
          "facet display out of range");
    // The raster part is read only for this type, and its image is compulsory.
    check(g.type != GeometryType::RasterImage || rasterImages.find(g.raster->image), "raster shows a missing image");
  }
}

void SceneStore::validateDevices() const
{
  // The default options serve as the list of what a device must have. As many options as declared,
  // each with a declared code and that code's type, leave none missing provided no code repeats.
  const auto declared = defaultDeviceOptions();
  std::size_t listed = 0;
  for (const auto& [h, d] : devices.all()) {
    check(noDuplicates(d.views), "device lists a view twice");
    for (Handle v : d.views) {
      const ViewRecord* view = views.find(v);
      check(view && view->device == h, "device lists a foreign view");
    }
    listed += d.views.size();
    check(d.backgroundColor <= 0xFFFFFF, "bad background colour");
    // The view has to be in this device's own list; one that exists on another device fails.
    check(d.activeView == kNullHandle || contains(d.views, d.activeView), "active view not on device");
    check(optionalLink(highlightStyles, d.highlightStyle), "device shows a missing highlight style");
    check(d.options.size() == declared.size(), "device option set incomplete");
    for (const auto& [code, value] : d.options) {
      auto it = declared.find(code);
      check(it != declared.end() && it->second.type == value.type && optionValid(value),
            "device option of a wrong type or value");
    }
  }
  // Works as the entity count does: each listed view names its device and is listed there once, so
  // equal totals leave no view without one.
  check(listed == views.size(), "view without device");
}

// Entity kinds, lights and cameras are checked here along with the views. The first loop settles
// the kinds of all entities before any light is read.
void SceneStore::validateViews() const
{
  for (const auto& [h, e] : entities.all())
    check(e.kind <= 3, "entity of an unknown kind");
  for (const auto& [h, e] : entities.all()) {
    check(e.kind != 2 || (e.light->type >= 1 && e.light->type <= 3), "light of an unknown kind");
    // Equal limits pass, but a start of 5 with an end of 2 fails. A NaN in either limit fails as
    // well, since comparisons with it are false.
    check(e.kind != 2 ||
              (e.light->attenuationType <= 2 && e.light->startLimit >= 0.0 && e.light->startLimit <= e.light->endLimit),
          "light attenuation out of range");
  }
  for (const auto& [h, v] : views.all()) {
    check(v.renderMode <= 6 && v.projection <= 1 && v.lineweightMode <= 2 && std::isfinite(v.lineweightScale) &&
              std::isfinite(v.lensLength),
          "view mode out of range");
    check(noDuplicates(v.models), "view shows a model twice");
    for (Handle m : v.models)
      check(models.find(m) != nullptr, "view shows a missing model");
    check(noDuplicates(v.hiddenLayers), "view hides a layer twice");
    for (Handle l : v.hiddenLayers)
      check(layers.find(l) != nullptr, "view hides a missing layer");
    // The lookup is made for null too, but its result then does not matter. A handle that finds an
    // entity of another kind than 3 fails, although the entity exists.
    const EntityRecord* camera = entities.find(v.assignedCamera);
    check(v.assignedCamera == kNullHandle || (camera && camera->kind == 3), "view follows a missing camera");
    check(optionalLink(backgrounds, v.background), "view shows a missing background");
  }
}

void SceneStore::validateHighlightStyles() const
{
  // Names are compared exactly, so two that differ only in case count as different.
  std::set<std::wstring> names;
  for (const auto& [h, style] : highlightStyles.all())
    check(isHighlightStyleValid(style) && names.insert(style.name).second, "bad highlight style");
}

void SceneStore::validateVisualStyles() const
{
  std::set<std::wstring> names;
  for (const auto& [h, style] : visualStyles.all()) {
    check(!style.name.empty() && names.insert(style.name).second, "visual style name empty or taken");
    // Unlike device options, these are not held against a declared set: a style may carry any
    // number of them, and only the doubles are tested.
    for (const auto& [code, value] : style.options)
      check(value.type != OptionValue::Type::Double || std::isfinite(value.real), "visual style option not finite");
  }
  // The users of visual styles are checked here, not in the view and entity passes.
  for (const auto& [h, v] : views.all())
    check(optionalLink(visualStyles, v.visualStyle), "view draws with a missing visual style");
  for (const auto& [h, e] : entities.all())
    check(optionalLink(visualStyles, e.visualStyle), "entity draws with a missing visual style");
}

// Pixel data fills whole rows of the image's size (rows padded to 4 bytes) and a palette
// whole entries; colours of backgrounds are valid colours.
void SceneStore::validateImages() const
{
  for (const auto& [h, image] : rasterImages.all()) {
    // Comes first because the size of a palette entry below is asked for by format.
    check(image.kind <= 3 && image.format <= 4, "raster image of an unknown kind or format");
    // An image without pixels is accepted. With rows padded to 4 bytes, a row of 15 bytes takes
    // 16, so two such rows need exactly 32 bytes.
    check(image.pixels.empty() || image.pixels.size() == rasterDataSize(image), "raster pixels do not fill the image");
    check(image.palette.size() % rasterPaletteEntrySize(image.format) == 0, "raster palette of partial entries");
  }
  for (const auto& [h, background] : backgrounds.all()) {
    check(background.kind <= 2, "background of an unknown kind");
    // All the colours are checked whatever the background's kind.
    for (const ColorValue& c : background.colors)
      check(colorValid(c), "bad background colour");
  }
}

} // namespace lumiste
