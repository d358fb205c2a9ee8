#pragma once
// A spatial subdivision of a box that halves it along Z, then X, then Y (one cycle turns a
// box into eight octants). Leaves keep lists of object pointers keyed by a list index, so a
// caller finds one group's objects in a leaf without scanning the others. Objects are
// placed into every leaf they overlap; a crowded leaf splits one more cycle, down to a
// fixed level. A find-or-insert mode answers an equal object that is already stored.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "ge/HxGeContext.h"
#include "ge/HxGeExtents3d.h"
#include "kit/HxList.h"

// The point's coordinate along a tree axis: 3 is Z, 2 is X, 1 is Y.
inline double hxGiAxisCoordinate(const HxGePoint3d& p, int axis)
{
  return axis == 3 ? p.z : axis == 2 ? p.x : p.y;
}

template <class T>
struct HxGiExtentsSpaceNode
{
  using ObjectList = std::vector<T*>;
  // A node holds lists of only a few groups: a short vector sorted by index beats a map.
  using ObjectStore = std::vector<std::pair<int, ObjectList>>;

  HxGiExtentsSpaceNode* firstChild = nullptr;  // lower half after a split
  HxGiExtentsSpaceNode* secondChild = nullptr; // upper half
  HxGiExtentsSpaceNode* parent = nullptr;
  HxGeExtents3d extents;
  std::unique_ptr<ObjectStore> store; // created on first use
  int listCount = 0;
  unsigned level = 0; // complete Z-X-Y cycles between the root and this node
  // Its place in the tree's leaf list while a leaf: a split takes it out from there.
  typename HxList<HxGiExtentsSpaceNode*>::iterator leafPosition;
  int splitAxis = 0; // the axis the children halve once split

  bool isLeaf() const { return !firstChild; }
  // The list stored under the index, or null.
  ObjectList* objectList(int index) const
  {
    if (!store)
      return nullptr;
    for (auto& [stored, list] : *store)
      if (stored == index)
        return &list;
    return nullptr;
  }
  // A new list under the index with room for 10 objects, replacing any earlier one.
  ObjectList& initObjectList(int index, int growStep)
  {
    (void)growStep; // the vector grows geometrically
    if (!store)
      store.reset(new ObjectStore());
    auto at = std::lower_bound(store->begin(), store->end(), index,
                               [](const std::pair<int, ObjectList>& entry, int key) { return entry.first < key; });
    if (at == store->end() || at->first != index)
      at = store->emplace(at, index, ObjectList());
    ObjectList& list = at->second;
    list = ObjectList();
    list.reserve(10);
    return list;
  }
  void releaseObjectsStore() { store.reset(); }
};

// Told of every placement of an object into a leaf; answering false keeps the object
// out of that leaf.
template <class T>
class HxGiExtentsSpaceTreeCallback
{
public:
  virtual bool notifyObjectPlacedAtNode(T* object, int listIndex, HxGiExtentsSpaceNode<T>* leaf) = 0;
  virtual ~HxGiExtentsSpaceTreeCallback() = default;
};

// How the tree tests an object type: whether it overlaps a box, whether it overlaps the
// box along one axis (the tree asks only for a child of a node the object overlaps, which
// differs from the node along that axis alone), and whether find mode compares it with
// stored objects. Specialised by each object type the tree holds.
template <class T>
struct HxGiExtentsSpaceTraits;

template <class T>
class HxGiExtentsSpaceTree
{
public:
  using Node = HxGiExtentsSpaceNode<T>;
  static constexpr int kAxes = 3;            // Z, X and Y
  static constexpr unsigned kSplitLevel = 5; // the deepest level at which a leaf still splits
  static constexpr uint64_t kLeafCapacity = 20;

  HxGiExtentsSpaceTree() = default;
  HxGiExtentsSpaceTree(const HxGiExtentsSpaceTree&) = delete;
  HxGiExtentsSpaceTree& operator=(const HxGiExtentsSpaceTree&) = delete;
  ~HxGiExtentsSpaceTree() { reset(); }

  // Builds the root over the box and subdivides it `depth` cycles deep.
  void buildRoot(const HxGeExtents3d& box, int listCount, int depth, uint64_t leafCapacity)
  {
    Node* root = newNode(nullptr, box, listCount, 0);
    m_root = root;
    constructChilds(root, kAxes, depth, listCount);
    m_splitEnabled = true;
    m_leafCapacity = leafCapacity;
  }

  // Subdivides the node: axis 3 halves along Z, 2 along X, 1 along Y; `depth` full cycles.
  void constructChilds(Node* node, int axis, int depth, int listCount)
  {
    if (!node)
      return;
    if (depth == 0) {
      node->leafPosition = m_leaves.insert(m_leaves.end(), node);
      return;
    }
    const HxGePoint3d& lo = node->extents.minPoint();
    const HxGePoint3d& hi = node->extents.maxPoint();
    const double mid = (coordinate(lo, axis) + coordinate(hi, axis)) * 0.5;
    const unsigned level = node->level + (axis == 1 ? 1 : 0);
    const int nextAxis = axis == 1 ? kAxes : axis - 1;
    const int nextDepth = axis == 1 ? depth - 1 : depth;

    HxGePoint3d firstHi = hi;
    coordinate(firstHi, axis) = mid;
    node->splitAxis = axis;
    node->firstChild = newNode(node, HxGeExtents3d(lo, firstHi), listCount, level);
    constructChilds(node->firstChild, nextAxis, nextDepth, listCount);

    HxGePoint3d secondLo = lo;
    coordinate(secondLo, axis) = mid;
    node->secondChild = newNode(node, HxGeExtents3d(secondLo, hi), listCount, level);
    constructChilds(node->secondChild, nextAxis, nextDepth, listCount);
  }

  // Places the object under the list index into every leaf it overlaps. In find mode an
  // equal stored object is answered instead, and the object is stored only when there is
  // none.
  T* processObject(T* object, int listIndex, bool findMode, const HxGeTol& tol)
  {
    m_found.clear();
    m_candidates.clear();
    if (!m_root)
      return nullptr;
    nodeProcessObject(m_root, object, listIndex, findMode, tol);
    if (!m_found.empty()) {
      m_candidates.clear();
      return m_found.front();
    }
    m_placing.swap(m_candidates); // both keep their storage from query to query
    for (Node* leaf : m_placing)
      nodeProcessObject(leaf, object, listIndex, false, tol);
    m_placing.clear();
    return nullptr;
  }

  void nodeProcessObject(Node* node, T* object, int listIndex, bool findMode, const HxGeTol& tol)
  {
    if (node && object && Traits::overlaps(*object, node->extents))
      descend(node, object, listIndex, findMode, tol);
  }

  // Frees every node and forgets the root; the tree may be built again.
  void reset()
  {
    m_root = nullptr;
    m_nodes.clear();
    m_leaves.clear();
    m_found.clear();
    m_candidates.clear();
  }

  Node* root() const { return m_root; }
  // The current leaves in creation order (a split leaf's eight come last).
  const HxList<Node*>& leaves() const { return m_leaves; }
  void setCallback(HxGiExtentsSpaceTreeCallback<T>* callback) { m_callback = callback; }
  void setSplitEnabled(bool on) { m_splitEnabled = on; }
  void setLeafCapacity(uint64_t capacity) { m_leafCapacity = capacity; }
  uint64_t leafCapacity() const { return m_leafCapacity; }
  // True while a splitting leaf hands its objects down to its new leaves: the callback
  // sees those placements too, and may tell them from new ones.
  bool isRefilingSplitLeaf() const { return m_refiling > 0; }

private:
  using Traits = HxGiExtentsSpaceTraits<T>;

  static double& coordinate(HxGePoint3d& p, int axis) { return axis == 3 ? p.z : axis == 2 ? p.x : p.y; }
  static double coordinate(const HxGePoint3d& p, int axis) { return hxGiAxisCoordinate(p, axis); }

  // Places the object, which overlaps the node, into the leaves below it, lower halves
  // first.
  void descend(Node* node, T* object, int listIndex, bool findMode, const HxGeTol& tol)
  {
    while (!node->isLeaf()) {
      const bool first = Traits::overlapsAlong(*object, node->splitAxis, node->firstChild->extents);
      const bool second = Traits::overlapsAlong(*object, node->splitAxis, node->secondChild->extents);
      if (first && second)
        descend(node->firstChild, object, listIndex, findMode, tol);
      if (!first && !second)
        return;
      node = second ? node->secondChild : node->firstChild;
    }
    placeAtLeaf(node, object, listIndex, findMode, tol);
  }

  Node* newNode(Node* parent, const HxGeExtents3d& box, int listCount, unsigned level)
  {
    m_nodes.emplace_back();
    Node* node = &m_nodes.back();
    node->parent = parent;
    node->extents = box;
    node->listCount = listCount > 0 ? listCount : 0;
    node->level = level;
    return node;
  }

  void placeAtLeaf(Node* leaf, T* object, int listIndex, bool findMode, const HxGeTol& tol)
  {
    if (m_callback && !m_callback->notifyObjectPlacedAtNode(object, listIndex, leaf))
      return;
    typename Node::ObjectList* list = leaf->objectList(listIndex);
    if (!list)
      list = &leaf->initObjectList(listIndex, m_leafCapacity ? int(m_leafCapacity + 1) : 50);
    if (findMode) {
      if (T* equal = Traits::findEqual(*list, *object, tol))
        m_found.push_back(equal);
      else
        m_candidates.push_back(leaf);
      return;
    }
    list->push_back(object);
    if (m_splitEnabled && list->size() > m_leafCapacity && leaf->level <= kSplitLevel)
      split(leaf, tol);
  }

  // Turns the leaf into an inner node with eight leaves one level down and hands its
  // objects to them.
  void split(Node* leaf, const HxGeTol& tol)
  {
    m_leaves.erase(leaf->leafPosition);
    constructChilds(leaf, kAxes, 1, leaf->listCount);
    std::unique_ptr<typename Node::ObjectStore> store = std::move(leaf->store);
    ++m_refiling;
    struct Done
    {
      int& count;
      ~Done() { --count; }
    } done{m_refiling};
    for (auto& [index, objects] : *store)
      for (T* object : objects)
        if (object) {
          nodeProcessObject(leaf->firstChild, object, index, false, tol);
          nodeProcessObject(leaf->secondChild, object, index, false, tol);
        }
  }

  Node* m_root = nullptr;
  std::deque<Node> m_nodes; // stable addresses, allocated in blocks
  HxList<Node*> m_leaves;
  HxGiExtentsSpaceTreeCallback<T>* m_callback = nullptr;
  bool m_splitEnabled = false;
  uint64_t m_leafCapacity = kLeafCapacity;
  std::vector<T*> m_found;
  std::vector<Node*> m_candidates;
  std::vector<Node*> m_placing;
  int m_refiling = 0;
};
