#pragma once

#include "lumiste/store/RecordTable.h"
#include "lumiste/store/SceneStatistics.h"

#include <string>
#include <utility>
#include <vector>

namespace lumiste {

// The faces of a shell, or the cells of a mesh; 0 for other geometry.
std::uint64_t faceCountOf(const GeometryRecord& geometry);

// Everything one scene database holds. Handles are unique over all kinds, so a handle of one
// kind never finds a record of another. The operations here keep the links between records
// consistent (an entity knows its owner, an owner lists its entities, and so on).
class SceneStore
{
public:
  // An empty store with the default layer "0", linetype "Continuous", text style "Standard",
  // material "Global" and the built-in highlight styles.
  static SceneStore withDefaults();

  Handle addModel(const std::wstring& name);
  Handle addBlock(const std::wstring& name);
  Handle addEntity(Handle container, std::wstring name);
  Handle addGeometry(Handle entity, GeometryRecord geometry);
  // As addGeometry, for a record already packed as the store keeps it (poolShellPoints) in
  // a node of its own, which is left empty.
  Handle addPackedGeometry(Handle entity, RecordTable<GeometryRecord>::Node&& geometry);
  Handle addLayer(const std::wstring& name);
  Handle addMaterial(const std::wstring& name);
  Handle addLinetype(const std::wstring& name);
  Handle addTextStyle(const std::wstring& name);
  Handle addDevice(const std::wstring& name);
  Handle addView(Handle device, const std::wstring& name);
  // A highlight style as a copy of another one's settings (the built-in settings when the
  // template is null); a name that is empty or taken fails with eHxSkDuplicateName.
  Handle addHighlightStyle(const std::wstring& name, Handle copyOf);
  // A raster image or background of a unique name (else eHxSkDuplicateName).
  Handle addRasterImage(RasterImageRecord image);
  Handle addBackground(BackgroundRecord background);
  // Adds "Default" and "Stipple" where they are missing.
  void addBuiltInHighlightStyles();
  // A visual style as a copy of another one's options (none for a null template); a name that
  // is empty or taken fails with eHxSkDuplicateName.
  Handle addVisualStyle(const std::wstring& name, Handle copyOf);
  // Adds "2dWireframe", "Wireframe", "Shaded" and "X-Ray" where they are missing.
  void addBuiltInVisualStyles();
  // Views and entities that used the style are left without one.
  void removeVisualStyle(Handle style);

  void removeEntity(Handle entity);
  void removeGeometry(Handle geometry);
  // The shells and meshes among the geometries, and in the sub-entities among them.
  std::vector<GeometryRecord*> facetedGeometries(const std::vector<Handle>& list);
  void removeModel(Handle model);
  void removeBlock(Handle block);
  void removeView(Handle view);
  void removeDevice(Handle device);
  // Devices that showed the style fall back to no highlight style.
  void removeHighlightStyle(Handle style);
  // Texts and entities that used the style fall back to none.
  void removeTextStyle(Handle style);
  // The raster image geometry that shows the image goes with it.
  void removeRasterImage(Handle image);
  void removeBackground(Handle background);

  // The id of a registered application name for user data, registering it on first use.
  std::uint32_t registerApp(const std::wstring& name);

  SceneStatistics statistics() const;

  // Checks every link between records; throws Failure(eHxSkDamagedFile) on the first broken
  // one. Used after reading a stream so that no dangling handle reaches the caller.
  void validate() const;

  Handle nextHandle() const { return m_nextHandle; }
  void setNextHandle(Handle h) { m_nextHandle = h; }
  // After reading visual styles: the next one made takes the handle after the highest read.
  void continueVisualStyleHandles();

  RecordTable<ContainerRecord> models;
  RecordTable<ContainerRecord> blocks;
  RecordTable<EntityRecord> entities;
  RecordTable<GeometryRecord> geometries;
  RecordTable<LayerRecord> layers;
  RecordTable<MaterialRecord> materials;
  RecordTable<LinetypeRecord> linetypes;
  RecordTable<TextStyleRecord> textStyles;
  RecordTable<DeviceRecord> devices;
  RecordTable<ViewRecord> views;
  RecordTable<HighlightStyleRecord> highlightStyles;
  RecordTable<RasterImageRecord> rasterImages;
  RecordTable<BackgroundRecord> backgrounds;
  RecordTable<VisualStyleRecord> visualStyles;
  std::vector<std::wstring> registeredApps;
  // The last (block, container) pair found to make no block place itself (BlockPlacement).
  mutable std::pair<Handle, Handle> lastFreePlacement{kNullHandle, kNullHandle};

private:
  Handle newHandle() { return m_nextHandle++; }
  // Visual styles take handles from a range of their own, so that the built-in ones made with
  // every database leave the handle counter of older streams as it was.
  static constexpr Handle kFirstVisualStyleHandle = Handle(1) << 62;
  Handle m_nextVisualStyleHandle = kFirstVisualStyleHandle;

  // A record whose name is neither empty nor taken; else Failure(eHxSkDuplicateName).
  template <class R>
  Handle addNamed(RecordTable<R>& table, R record, const char* taken);
  void validateHandles() const;
  void validateEntities() const;
  void validateGeometries() const;
  void validateDevices() const;
  void validateViews() const;
  void validateHighlightStyles() const;
  void validateVisualStyles() const;
  void validateImages() const;
  ContainerRecord* findContainer(Handle h);
  // Takes the geometry out of the sub-entity lists at and below `list`.
  void eraseNested(Handle list, Handle geometry);
  // Erases the geometry with what it holds.
  void eraseSubtree(Handle geometry);

  Handle m_nextHandle = 1;
};

} // namespace lumiste
