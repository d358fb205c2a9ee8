#pragma once

#include "lumiste/HxSkSelectionOptions.h"
#include "lumiste/HxSkSmartPtr.h"
#include "lumiste/HxSkSubItemPath.h"

#include <vector>

// One picked object: its top-level entity and the path to what was picked in it.
struct HxSkSelectionItem
{
  HxSkEntityId entity;
  HxSkSubItemPath path;
};

// The result of a pick, or a selection assembled from several: items in the order added,
// with the options of the pick that made the set.
class HxSkSelectionSet
{
public:
  HxSkSelectionSet() = default;
  explicit HxSkSelectionSet(const HxSkSelectionOptions& options) : m_options(options) {}

  const HxSkSelectionOptions& getOptions() const { return m_options; }
  HxSkSelectionOptions::Mode getMode() const { return m_options.getMode(); }

  std::size_t numItems() const { return m_items.size(); }
  bool isEmpty() const { return m_items.empty(); }
  const std::vector<HxSkSelectionItem>& items() const { return m_items; }
  std::vector<HxSkSelectionItem>::const_iterator begin() const { return m_items.begin(); }
  std::vector<HxSkSelectionItem>::const_iterator end() const { return m_items.end(); }

  // Adds the item unless one with the same entity and path is held; true when added.
  bool append(const HxSkEntityId& entity, const HxSkSubItemPath& path);
  // Whether any item has the entity at the top of its path.
  bool isMember(const HxSkEntityId& entity) const;
  // Whether an item holds exactly this path, or the geometry at the end of some path.
  bool isMember(const HxSkSubItemPath& path) const;
  bool isMember(const HxSkGeometryDataId& geometry) const;
  // Of the path's faces (or edges), those that the items of the same geometry hold already.
  std::vector<std::int32_t> heldSubGeometry(const HxSkSubItemPath& path) const;
  // Every item of the entity.
  std::vector<HxSkSelectionItem> itemsOf(const HxSkEntityId& entity) const;

private:
  HxSkSelectionOptions m_options;
  std::vector<HxSkSelectionItem> m_items;
};

using HxSkSelectionSetPtr = HxSkSmartPtr<HxSkSelectionSet>;

// Walks the items of a set in order, as the SDK's selection readers do; the set must stay
// alive and unchanged while it is walked. Past the last item every answer is empty.
class HxSkSelectionSetIterator
{
public:
  explicit HxSkSelectionSetIterator(const HxSkSelectionSet& set) : m_items(&set.items()) {}
  static HxSkSmartPtr<HxSkSelectionSetIterator> newIterator(const HxSkSelectionSet& set);

  bool done() const { return m_at >= m_items->size(); }
  void next()
  {
    if (!done())
      ++m_at;
  }
  HxSkEntityId getEntity() const { return done() ? HxSkEntityId() : item().entity; }
  HxSkSubItemPath getSubItemPath() const { return done() ? HxSkSubItemPath() : item().path; }
  // The indexes of the faces, edges or vertices the item picked; empty for the other kinds.
  std::vector<std::uint32_t> getFaces() const { return indexesOf(HxSkSubGeometryId::kFaces); }
  std::vector<std::uint32_t> getEdges() const { return indexesOf(HxSkSubGeometryId::kEdges); }
  std::vector<std::uint32_t> getVertices() const { return indexesOf(HxSkSubGeometryId::kVertices); }

private:
  const HxSkSelectionItem& item() const { return (*m_items)[m_at]; }
  std::vector<std::uint32_t> indexesOf(HxSkSubGeometryId::Type type) const;

  const std::vector<HxSkSelectionItem>* m_items;
  std::size_t m_at = 0;
};
