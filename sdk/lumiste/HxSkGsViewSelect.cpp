// HxSkGsView: picking and highlight.
#include "lumiste/HxSkGsView.h"

#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkSelectabilityDef.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/ViewPick.h"
#include "lumiste/detail/ViewScene.h"

#include "ge/HxGeSegmentClip.h"
#include "gi/HxGiImageClip.h"

#include <algorithm>
#include <map>

using namespace lumiste;

namespace {

// One geometry against the pick rectangle, with where it lies.
struct GeometryHit
{
  ShownPath path;
  GeometryPick pick;
};

// What a window or crossing gathers for one item: an entity, or at the nested level one
// entity inside an insert.
struct ItemHits
{
  bool crosses = false;
  bool inside = true;
};

bool wanted(const GeometryPick& pick, HxSkSelectionOptions::Mode mode)
{
  return mode == HxSkSelectionOptions::kWindow ? pick.inside : pick.crosses;
}

// Whether a point pick may ask the device's GPU, over all the view's models. The GPU names the
// top-level entity under the point; below entity level the view resolves the picked item
// within that entity alone.
bool picksOnGpu(const HxSkSelectionOptions& options, const HxSkModelId& model)
{
  return options.getMode() == HxSkSelectionOptions::kPoint && model.isNull() && hxSkGsDeviceDriver();
}

// What a pick below the geometry takes of a shell or mesh: the selectability of the innermost
// entity on the path that sets one, an entity that sets none taking its model's or block's;
// faces where none is set.
PickParts partsPickedIn(const SceneStore& store, const ShownPath& path)
{
  for (auto e = path.entities.rbegin(); e != path.entities.rend(); ++e) {
    const EntityRecord* entity = store.entities.find(*e);
    if (!entity)
      continue;
    std::uint8_t level = entity->look->selectability;
    if (level == HxSkSelectabilityDef::kDefault) {
      const ContainerRecord* owner = store.models.find(entity->owner);
      owner = owner ? owner : store.blocks.find(entity->owner);
      level = owner ? owner->selectability : level;
    }
    if (level == HxSkSelectabilityDef::kEdges)
      return PickParts::Edges;
    if (level == HxSkSelectabilityDef::kVertices)
      return PickParts::Vertices;
    if (level != HxSkSelectabilityDef::kDefault)
      return PickParts::Faces;
  }
  return PickParts::Faces;
}

HxSkSubGeometryId::Type subGeometryTypeOf(PickParts parts)
{
  switch (parts) {
  case PickParts::Edges: return HxSkSubGeometryId::kEdges;
  case PickParts::Vertices: return HxSkSubGeometryId::kVertices;
  default: return HxSkSubGeometryId::kFaces;
  }
}

// The sub-item path of a picked geometry, innermost first: the top-level entity alone at
// entity level, the entities from the one holding the geometry out to the top-level one at
// the nested level, and the geometries too from the geometry level on.
HxSkSubItemPath subItemPathOf(const std::shared_ptr<DatabaseData>& db, const ShownPath& shown,
                              HxSkSelectionOptions::Level level)
{
  HxSkSubItemPath path;
  if (level == HxSkSelectionOptions::kEntity)
    path.entities.push_back(HxSkEntityId(db, shown.entities.front()));
  else
    for (auto e = shown.entities.rbegin(); e != shown.entities.rend(); ++e)
      path.entities.push_back(HxSkEntityId(db, *e));
  if (level >= HxSkSelectionOptions::kGeometry)
    for (auto g = shown.geometries.rbegin(); g != shown.geometries.rend(); ++g)
      path.geometries.push_back(HxSkGeometryDataId(db, *g));
  return path;
}

// A window takes the items whose every geometry lies inside, a crossing those touched; an
// item is a top-level entity, or at the nested level an entity inside an insert.
template <typename Append>
void appendWholeItems(const std::vector<GeometryHit>& hits, const HxSkSelectionOptions& options, Append append)
{
  const bool nested = options.getLevel() == HxSkSelectionOptions::kNestedEntity;
  const auto itemOf = [nested](const ShownPath& path) {
    return nested ? path.entities : std::vector<Handle>{path.entities.front()};
  };
  std::map<std::vector<Handle>, ItemHits> items;
  std::vector<const ShownPath*> order;
  for (const GeometryHit& hit : hits) {
    const auto [found, added] = items.try_emplace(itemOf(hit.path));
    if (added)
      order.push_back(&hit.path);
    found->second.crosses = found->second.crosses || hit.pick.crosses;
    found->second.inside = found->second.inside && hit.pick.inside;
  }
  const bool window = options.getMode() == HxSkSelectionOptions::kWindow;
  for (const ShownPath* path : order) {
    const ItemHits& item = items[itemOf(*path)];
    if (window ? item.inside : item.crosses)
      append(*path, nullptr, PickParts::Faces);
  }
}

// Where the view ray through a device point meets an image's plane, in the image's pixel
// coordinates; false where the ray runs along the plane.
bool imagePixelAt(const GeometryRecord& image, const HxGeMatrix3d& worldToDevice, double x, double y,
                  HxGePoint2d& pixel)
{
  const HxGeMatrix3d toWorld = worldToDevice.inverse();
  const HxGePoint3d start = toWorld.transformPoint(HxGePoint3d(x, y, 0.0));
  const HxGeVector3d ray = toWorld.transformPoint(HxGePoint3d(x, y, 1.0)) - start;
  const Vec3& o = image.points.front();
  const HxGeVector3d w(image.normals[0].x, image.normals[0].y, image.normals[0].z);
  const HxGeVector3d h(image.normals[1].x, image.normals[1].y, image.normals[1].z);
  const HxGeVector3d normal = w.crossProduct(h);
  const double along = ray.dotProduct(normal), area = normal.dotProduct(normal);
  if (along == 0.0 || area == 0.0)
    return false;
  const HxGeVector3d toOrigin = HxGePoint3d(o.x, o.y, o.z) - start;
  // From the origin to where the ray meets the plane, split along the width and height.
  const HxGeVector3d offset = ray * (toOrigin.dotProduct(normal) / along) - toOrigin;
  pixel =
      HxGePoint2d(offset.crossProduct(h).dotProduct(normal) / area, w.crossProduct(offset).dotProduct(normal) / area);
  return true;
}

// The clip polygon cut to the image's rectangle [0, width] x [0, height], one side at a time.
std::vector<HxGePoint2d> clipToImage(std::vector<HxGePoint2d> polygon, double width, double height)
{
  const auto side = [](const HxGePoint2d& p, int i, double width, double height) {
    return i == 0 ? p.x : i == 1 ? width - p.x : i == 2 ? p.y : height - p.y;
  };
  for (int i = 0; i < 4 && !polygon.empty(); ++i) {
    std::vector<HxGePoint2d> kept;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
      const HxGePoint2d& a = polygon[k];
      const HxGePoint2d& b = polygon[(k + 1) % polygon.size()];
      const double da = side(a, i, width, height), db = side(b, i, width, height);
      if (da >= 0.0)
        kept.push_back(a);
      if ((da >= 0.0) != (db >= 0.0)) {
        const double t = da / (da - db);
        kept.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
      }
    }
    polygon = std::move(kept);
  }
  return polygon;
}

// Where a window or crossing meets the part of an image its clip boundary keeps, that part
// taken as the clip polygon cut to the image's rectangle.
GeometryPick pickKeptArea(const GeometryRecord& image, const HxGiImageClip& clip, double width, double height,
                          const HxGeMatrix3d& worldToDevice, const PickRect& rect, GeometryPick pick)
{
  const std::vector<HxGePoint2d> kept = clipToImage(clip.polygon(), width, height);
  const Vec3& o = image.points.front();
  const Vec3& w = image.normals[0];
  const Vec3& h = image.normals[1];
  std::vector<HxGePoint2d> outline;
  for (const HxGePoint2d& p : kept) {
    const HxGePoint3d device = worldToDevice.transformPoint(
        HxGePoint3d(o.x + w.x * p.x + h.x * p.y, o.y + w.y * p.x + h.y * p.y, o.z + w.z * p.x + h.z * p.y));
    outline.emplace_back(device.x, device.y);
  }
  const auto inRect = [&](const HxGePoint2d& p) {
    return p.x >= rect.xMin && p.x <= rect.xMax && p.y >= rect.yMin && p.y <= rect.yMax;
  };
  const bool inside = !outline.empty() && std::all_of(outline.begin(), outline.end(), inRect);
  bool crosses = inside;
  for (std::size_t k = 0; k < outline.size() && !crosses; ++k) {
    const HxGePoint2d& a = outline[k];
    const HxGePoint2d& b = outline[(k + 1) % outline.size()];
    double t0 = 0.0, t1 = 0.0;
    crosses = hxGeClipSegmentToRect(a.x, a.y, b.x, b.y, rect.xMin, rect.yMin, rect.xMax, rect.yMax, t0, t1);
  }
  // A window lying wholly within the kept area meets none of its edges.
  HxGePoint2d pixel;
  crosses = crosses ||
            (!outline.empty() && imagePixelAt(image, worldToDevice, rect.xMin, rect.yMin, pixel) && pixel.x >= 0.0 &&
             pixel.x <= width && pixel.y >= 0.0 && pixel.y <= height && clip.keeps(pixel.x, pixel.y));
  if (!crosses)
    return GeometryPick();
  pick.inside = inside;
  pick.insideFaces = inside ? pick.crossingFaces : std::vector<std::int32_t>();
  return pick;
}

// An image is picked anywhere on its placed pixels; a point pick passes through the pixels
// its clip boundary takes away, and a window or crossing meets only the part a clip polygon
// keeps. An inverted clip, whose kept part holds a hole, is picked on its whole rectangle.
GeometryPick pickShownGeometry(const GeometryRecord& geometry, const SceneStore& store, const HxGeMatrix3d& toEye,
                               const HxGeMatrix3d& eyeToDevice, const PickRect& rect, const CutTest* cut,
                               bool pointPick, PickParts parts)
{
  if (geometry.type != GeometryType::RasterImage)
    return pickGeometry(geometry, toEye, eyeToDevice, rect, cut, parts);
  GeometryPick pick = pickGeometry(rasterImageQuad(geometry, store), toEye, eyeToDevice, rect, cut);
  if (!pick.crosses || geometry.raster->clipBoundary.empty())
    return pick;
  std::vector<HxGePoint2d> boundary;
  for (std::size_t i = 0; i + 1 < geometry.raster->clipBoundary.size(); i += 2)
    boundary.emplace_back(geometry.raster->clipBoundary[i], geometry.raster->clipBoundary[i + 1]);
  const HxGiImageClip clip(boundary, geometry.raster->clipInverted);
  const HxGeMatrix3d worldToDevice = eyeToDevice * toEye;
  if (!pointPick) {
    const RasterImageRecord* raster = store.rasterImages.find(geometry.raster->image);
    if (!raster || !clip.isClipped() || clip.isInverted())
      return pick;
    return pickKeptArea(geometry, clip, raster->width, raster->height, worldToDevice, rect, pick);
  }
  HxGePoint2d pixel;
  if (imagePixelAt(geometry, worldToDevice, (rect.xMin + rect.xMax) / 2, (rect.yMin + rect.yMax) / 2, pixel) &&
      !clip.keeps(pixel.x, pixel.y))
    return GeometryPick();
  return pick;
}

} // namespace

// The GPU answers for what the device drew; an entity it gives must be one the view's own
// pick could give, else the view picks by itself.
bool HxSkGsView::pickOnGpu(const HxGePoint2d& point, std::uint64_t& entity) const
{
  const Handle deviceHandle = record().device;
  if (deviceHandle == kNullHandle)
    return false;
  const HxSkGsDeviceId device = makeId<HxSkGsDeviceId>(deviceHandle);
  bool on = false;
  device.openObject()->getOption(HxSkGsDevice::UseGPUSelection, on);
  std::uint64_t picked = 0;
  if (!on || !hxSkGsDeviceDriver()->pickEntity(device, getId(), point.x, point.y, picked))
    return false;
  bool shown = false;
  forEachShownGeometry(data().store, record(), kNullHandle,
                       [&](Handle e, Handle, const GeometryRecord&, const CutTest*) { shown = shown || e == picked; });
  entity = picked;
  return shown;
}

HxSkSelectionSetPtr HxSkGsView::select(const HxGePoint2d* points, int count, const HxSkSelectionOptions& options,
                                       const HxSkModelId& model, HxSkResult* pResult) const
{
  const bool pointPick = options.getMode() == HxSkSelectionOptions::kPoint;
  if (!points || count != (pointPick ? 1 : 2)) {
    if (pResult)
      *pResult = eHxSkInvalidInput;
    return HxSkSelectionSetPtr();
  }
  const auto level = options.getLevel();
  Handle gpuEntity = kNullHandle;
  const bool onGpu = picksOnGpu(options, model) && pickOnGpu(points[0], gpuEntity);
  if (onGpu && level == HxSkSelectionOptions::kEntity) {
    HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>(options));
    HxSkSubItemPath path;
    path.entities.push_back(makeId<HxSkEntityId>(gpuEntity));
    set->append(makeId<HxSkEntityId>(gpuEntity), path);
    if (pResult)
      *pResult = eHxSkOk;
    return set;
  }
  PickRect rect;
  const double box = pointPick ? std::max<double>(options.getPickBoxSize(), 0.5) : 0.0;
  const HxGePoint2d& a = points[0];
  const HxGePoint2d& b = points[count - 1];
  rect = {std::min(a.x, b.x) - box, std::min(a.y, b.y) - box, std::max(a.x, b.x) + box, std::max(a.y, b.y) + box};

  const HxGeMatrix3d toEye = worldToEyeMatrix();
  const HxGeMatrix3d eyeToDevice = screenMatrix() * projectionMatrix();
  std::vector<GeometryHit> hits;
  const Handle modelHandle = model.isNull() ? kNullHandle : handleIn(model, data());
  // Only the geometries of the entity the GPU found, unless none of them is under the point.
  const auto gather = [&](Handle only) {
    forEachShownGeometryPath(data().store, record(), modelHandle,
                             [&](const ShownPath& path, const GeometryRecord& geometry, const CutTest* cut) {
                               if (only != kNullHandle && path.entities.front() != only)
                                 return;
                               const PickParts parts = level == HxSkSelectionOptions::kSubGeometry
                                                           ? partsPickedIn(data().store, path)
                                                           : PickParts::Faces;
                               hits.push_back({path, pickShownGeometry(geometry, data().store, toEye, eyeToDevice, rect,
                                                                       cut, pointPick, parts)});
                             });
  };
  gather(onGpu ? gpuEntity : kNullHandle);
  const auto crosses = [](const GeometryHit& hit) { return hit.pick.crosses; };
  if (onGpu && std::none_of(hits.begin(), hits.end(), crosses)) {
    hits.clear();
    gather(kNullHandle);
  }

  HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>(options));
  const auto append = [&](const ShownPath& shown, const std::vector<std::int32_t>* parts, PickParts kind) {
    HxSkSubItemPath path = subItemPathOf(dataPtr(), shown, level);
    if (parts)
      path.subGeometry = {subGeometryTypeOf(kind), *parts};
    set->append(path.entities.back(), path);
  };

  if (pointPick) {
    // The nearest geometry under the point wins.
    const GeometryHit* best = nullptr;
    for (const GeometryHit& hit : hits)
      if (hit.pick.crosses && (!best || hit.pick.nearestDepth > best->pick.nearestDepth))
        best = &hit;
    if (best) {
      const std::vector<std::int32_t> face{best->pick.nearestFace};
      append(best->path, level == HxSkSelectionOptions::kSubGeometry && best->pick.nearestFace >= 0 ? &face : nullptr,
             best->pick.parts);
    }
  } else if (level < HxSkSelectionOptions::kGeometry)
    appendWholeItems(hits, options, append);
  else {
    const auto mode = options.getMode();
    for (const GeometryHit& hit : hits) {
      const std::vector<std::int32_t>& faces =
          mode == HxSkSelectionOptions::kWindow ? hit.pick.insideFaces : hit.pick.crossingFaces;
      if (level == HxSkSelectionOptions::kSubGeometry && !faces.empty())
        append(hit.path, &faces, hit.pick.parts);
      else if (wanted(hit.pick, mode))
        append(hit.path, nullptr, PickParts::Faces);
    }
  }
  if (pResult)
    *pResult = eHxSkOk;
  return set;
}

namespace {

// A record lists the path's entities outermost first, led by the highlighted entity.
HighlightPath toRecord(const HxSkEntityId& entity, const HxSkSubItemPath& path)
{
  HighlightPath r;
  for (auto e = path.entities.rbegin(); e != path.entities.rend(); ++e)
    r.entities.push_back(e->getHandle());
  if (r.entities.empty() || r.entities.front() != entity.getHandle())
    r.entities.insert(r.entities.begin(), entity.getHandle());
  for (const HxSkGeometryDataId& g : path.geometries)
    r.geometries.push_back(g.getHandle());
  r.subType = path.subGeometry.type;
  r.indexes = path.subGeometry.indexes;
  return r;
}

} // namespace

void HxSkGsView::highlight(const HxSkEntityId& entity, const HxSkSubItemPath& path, bool on, int styleIndex)
{
  handleIn(entity, data());
  if (styleIndex < 0)
    fail(eHxSkInvalidInput);
  std::vector<HighlightPath>& list = record().highlighted;
  HighlightPath r = toRecord(entity, path);
  r.styleIndex = styleIndex;
  const auto found = std::find(list.begin(), list.end(), r);
  if (on && found == list.end())
    list.push_back(r);
  else if (on)
    found->styleIndex = styleIndex;
  else if (found != list.end())
    list.erase(found);
}

int HxSkGsView::getHighlightStyleIndex(const HxSkEntityId& entity) const
{
  for (const HighlightPath& p : record().highlighted)
    if (p.entities.front() == entity.getHandle())
      return p.styleIndex;
  return -1;
}

std::map<std::uint64_t, int> HxSkGsView::getHighlightStyleIndexes() const
{
  std::map<std::uint64_t, int> styles;
  for (const HighlightPath& p : record().highlighted)
    styles.emplace(p.entities.front(), p.styleIndex);
  return styles;
}

bool HxSkGsView::isHighlighted(const HxSkEntityId& entity) const
{
  const std::vector<HighlightPath>& list = record().highlighted;
  return std::any_of(list.begin(), list.end(),
                     [&](const HighlightPath& p) { return p.entities.front() == entity.getHandle(); });
}

std::vector<HxSkSubItemPath> HxSkGsView::getHighlighted() const
{
  std::vector<HxSkSubItemPath> out;
  for (const HighlightPath& r : record().highlighted) {
    HxSkSubItemPath path;
    for (auto e = r.entities.rbegin(); e != r.entities.rend(); ++e)
      path.entities.push_back(makeId<HxSkEntityId>(*e));
    for (Handle g : r.geometries)
      path.geometries.push_back(makeId<HxSkGeometryDataId>(g));
    path.subGeometry = {HxSkSubGeometryId::Type(r.subType), r.indexes};
    out.push_back(path);
  }
  return out;
}
