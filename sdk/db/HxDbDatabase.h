#pragma once

#include "db/HxDbEntity.h"
#include "db/HxDbExport.h"
#include "kit/HxString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// An object's handle (HxDbEntity.h): unique in its database, 0 for none.

// One object of a drawing: its class name and its stored data.
struct HxDbObjectRecord
{
  HxString className;
  std::string data;

  bool operator==(const HxDbObjectRecord& other) const { return className == other.className && data == other.data; }
  bool operator!=(const HxDbObjectRecord& other) const { return !(*this == other); }
};

// A layout of a drawing: its tab name, its place among the tabs and the block table
// record it shows (the model space for the model layout).
struct HxDbLayout
{
  HxDbHandle handle = 0;
  HxString name;
  std::int32_t tabOrder = 0;
  HxDbHandle blockTableRecord = 0;

  // The reading side the drawing code uses.
  const HxString& getLayoutName() const { return name; }
  std::int32_t getTabOrder() const { return tabOrder; }
  HxDbHandle getBlockTableRecordId() const { return blockTableRecord; }
};

// A viewport of a paper layout: the rectangle it takes on the sheet and its clip outline
// (sheet units; no contours clip to the rectangle), and the part of the model space it
// shows, as a centre and a height seen through the rectangle. The active viewport is the
// one the layout is worked in.
struct HxDbViewport
{
  HxDbHandle handle = 0;
  HxDbHandle layout = 0;
  std::int32_t number = 2;
  double lowerLeft[2] = {0.0, 0.0};
  double upperRight[2] = {1.0, 1.0};
  std::vector<std::int32_t> contourCounts;
  std::vector<double> contourPoints; // x, y pairs
  double viewCenter[2] = {0.0, 0.0};
  double viewHeight = 1.0;
  bool active = false;
};

// A drawing database: objects by handle with their class names, the model space and the
// layouts. Layouts are objects of class "AcDbLayout" whose data holds their fields, so they
// take part in everything done by handle. The stored form (toBytes / fromBytes) is what a
// revision storage keeps for each revision.
class HXDB_EXPORT HxDbDatabase
{
public:
  static const wchar_t* const kLayoutClass;
  static const wchar_t* const kBlockTableRecordClass;
  static const wchar_t* const kViewportClass;
  static const wchar_t* const kLayerClass;

  void setObject(HxDbHandle handle, const HxString& className, const std::string& data);
  void removeObject(HxDbHandle handle);
  // Null when no object has the handle.
  const HxDbObjectRecord* findObject(HxDbHandle handle) const;
  const std::map<HxDbHandle, HxDbObjectRecord>& objects() const { return m_objects; }

  HxDbHandle modelSpaceId() const { return m_modelSpace; }
  void setModelSpaceId(HxDbHandle handle) { m_modelSpace = handle; }
  // The layout shown first; 0 until one is set.
  HxDbHandle activeLayoutId() const { return m_activeLayout; }
  void setActiveLayoutId(HxDbHandle handle) { m_activeLayout = handle; }

  // Adds or replaces a layout object.
  void setLayout(const HxDbLayout& layout);
  // The layout stored under the handle; HxError(kNotThatKindOfClass) when the object is not
  // a layout, HxError(kInvalidInput) when it is not there.
  HxDbLayout getLayout(HxDbHandle handle) const;
  // The handles of all layouts, in handle order (the order of the layout dictionary).
  std::vector<HxDbHandle> layoutDictionary() const;

  // Adds or replaces a viewport object; HxError(kInvalidInput) when its contour counts do
  // not add up to its points or its view height is not positive.
  void setViewport(const HxDbViewport& viewport);
  // The viewport stored under the handle; errors as for getLayout.
  HxDbViewport getViewport(HxDbHandle handle) const;
  // The viewports of a layout, in handle order.
  std::vector<HxDbViewport> layoutViewports(HxDbHandle layout) const;

  // Block table records: the model space, the layouts' paper spaces and block definitions,
  // each stored under its name.
  void setBlockTableRecord(HxDbHandle handle, const HxString& name);
  // The name of a block table record; errors as for getLayout.
  HxString blockTableRecordName(HxDbHandle handle) const;

  // Adds or replaces a layer; HxError(kInvalidInput) for an empty name.
  void setLayerRecord(const HxDbLayerRecord& layer);
  HxDbLayerRecord getLayerRecord(HxDbHandle handle) const;

  // Adds or replaces an entity under the class of its kind; HxError(kInvalidInput) when it
  // draws nothing (HxDbEntity::check) or its owner is no block table record.
  void setEntity(const HxDbEntity& entity);
  // The entity stored under the handle; HxError(kNotThatKindOfClass) for an object that is no
  // entity, HxError(kInvalidInput) when there is none or its data is damaged.
  HxDbEntity getEntity(HxDbHandle handle) const;
  // The entities a block table record holds, in handle order.
  std::vector<HxDbEntity> entitiesOf(HxDbHandle blockTableRecord) const;

  // The revision-storage branch this database is checked out on; empty for none.
  const HxString& localBranch() const { return m_localBranch; }
  void setLocalBranch(const HxString& branch) { m_localBranch = branch; }

  // Replaces the content (not the branch) with another database's.
  void assignContent(const HxDbDatabase& other);

  std::string toBytes() const;
  // Throws HxError when the bytes are not a whole stored database.
  static HxDbDatabase fromBytes(const std::string& bytes);

private:
  // The stored data of an object of the class; HxError as for getLayout.
  const std::string& objectData(HxDbHandle handle, const wchar_t* className) const;

  std::map<HxDbHandle, HxDbObjectRecord> m_objects;
  HxDbHandle m_modelSpace = 0;
  HxDbHandle m_activeLayout = 0;
  HxString m_localBranch;
};
