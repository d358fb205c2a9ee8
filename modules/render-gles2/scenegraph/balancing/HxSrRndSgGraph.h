#pragma once
// A directed graph of renders weighted by how much rendering state changes between them.
// A shortest-path search from one start node gives, among the cheapest paths found, the
// one that visits the most renders; interchangeable nodes are merged into one.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "balancing/HxSrRndSgGraphList.h"

// Turns the weight of a transition (0 to 65535, higher is better) into the cost of a graph
// connection, so that better transitions make cheaper paths: 65535 costs 0, 0 costs 1.
struct HxSrRndSgGraphNodeConnectionWeightConverter
{
  static constexpr double kMaxTransitionWeight = 65535.0;
  static double toValue(uint16_t transitionWeight) { return 1.0 - transitionWeight / kMaxTransitionWeight; }
};

// The weight of a graph connection: a value and flags. Bit 0 marks an invalid weight (no
// usable transition); the other bits are carried along for the tree balancing.
template <class Value, class Converter>
struct HxSrRndSgGraphNodeConnectionWeightBase
{
  enum Flags : uint16_t
  {
    kInvalid = 1,
    kEqualRatio = 4
  };
  Value value = Value();
  uint16_t flags = 0;

  static HxSrRndSgGraphNodeConnectionWeightBase invalid() { return {Value(), kInvalid}; }
  // The weight of a transition weight and its flags.
  static HxSrRndSgGraphNodeConnectionWeightBase ofTransition(uint16_t transitionWeight, uint16_t flags)
  {
    return {Converter::toValue(transitionWeight), flags};
  }
  bool isValid() const { return !(flags & kInvalid); }
  // Invalid when either is; else the sum with this weight's flags.
  HxSrRndSgGraphNodeConnectionWeightBase operator+(const HxSrRndSgGraphNodeConnectionWeightBase& o) const
  {
    if (!isValid() || !o.isValid())
      return invalid();
    return {value + o.value, flags};
  }
};
using HxSrRndSgGraphWeight =
    HxSrRndSgGraphNodeConnectionWeightBase<double, HxSrRndSgGraphNodeConnectionWeightConverter>;

class HxSrRndSgGraph;
class HxSrRndSgGraphNode;

struct HxSrRndSgGraphNodeConnection
{
  HxSrRndSgGraphNode* target = nullptr;
  HxSrRndSgGraphNode* source = nullptr;
  HxSrRndSgGraphWeight weight;
};

class HxSrRndSgGraphNodePath
{
public:
  struct ToNodeWeight
  {
    const HxSrRndSgGraphNode* node;
    HxSrRndSgGraphWeight weight;
  };
  void addNode(const HxSrRndSgGraphNode* node, const HxSrRndSgGraphWeight& weight);
  void clear() { *this = HxSrRndSgGraphNodePath(); }
  bool empty() const { return m_nodes.empty(); }

  std::vector<const HxSrRndSgGraphNode*> m_nodes;
  HxSrRndSgGraphWeight m_weight;
  uint32_t m_count = 0; // path nodes and their merged nodes
  std::vector<ToNodeWeight> m_weights;

  // Visits each path node, then its merged nodes, then the next path node.
  class Iterator
  {
  public:
    explicit Iterator(const HxSrRndSgGraphNodePath* path);
    void step();
    bool checkDone();
    bool done() const { return !m_current; }
    const HxSrRndSgGraphNode* node() const;
    HxSrRndSgGraphWeight weightToNext() const;

  private:
    void nextPathNode();
    bool onMerged() const { return !m_onPathNode; }

    const HxSrRndSgGraphNodePath* m_path;
    bool m_onPathNode = true;
    size_t m_index = 0;
    size_t m_merged = 0;
    const HxSrRndSgGraphNode* m_current = nullptr;
  };
};

// A node is an item of its graph's processing list.
class HxSrRndSgGraphNode : public HxSrRndSgGraphListItem
{
public:
  enum Flags : uint8_t
  {
    kSettled = 1,
    kPreferredStart = 2,
    kRemoving = 4,
    kEqualRatio = 8
  };

  // A connection to the node; no merge test.
  void addConnection(HxSrRndSgGraphNode* to, const HxSrRndSgGraphWeight& weight);
  void removeConnectionWith(HxSrRndSgGraphNode* node);
  void lostConnectionWith(HxSrRndSgGraphNode* node);
  void removeConnections();
  void removeChildNode(HxSrRndSgGraphNode* node);
  void resetNode();
  // The first outgoing connection's weight whose target's merge root is the node.
  HxSrRndSgGraphWeight weightTo(const HxSrRndSgGraphNode* node) const;
  void processConnectedNodes();
  const HxSrRndSgGraphNode* mergeRoot() const;
  HxSrRndSgGraphNode* mergeRoot();

  const std::vector<HxSrRndSgGraphNodeConnection>& connections() const { return m_out; }
  const std::vector<HxSrRndSgGraphNode*>& mergedNodes() const { return m_merged; }
  const HxSrRndSgGraphWeight& calculatedWeight() const { return m_weight; }
  void setCalculatedWeight(const HxSrRndSgGraphWeight& weight) { m_weight = weight; }
  const HxSrRndSgGraphNodePath& path() const { return m_path; }
  uint8_t m_flags = 0;

private:
  friend class HxSrRndSgGraph;
  void resetSearch();

  std::vector<HxSrRndSgGraphNodeConnection> m_out;
  std::vector<HxSrRndSgGraphNode*> m_incoming;
  std::vector<HxSrRndSgGraphNode*> m_merged;
  HxSrRndSgGraphWeight m_weight = HxSrRndSgGraphWeight::invalid();
  HxSrRndSgGraphNodePath m_path;
  HxSrRndSgGraph* m_graph = nullptr;
  HxSrRndSgGraphNode* m_mergeParent = nullptr;
};

class HxSrRndSgGraph
{
public:
  void addNode(HxSrRndSgGraphNode* node);
  bool connectNodes(HxSrRndSgGraphNode* from, HxSrRndSgGraphNode* to, const HxSrRndSgGraphWeight& weight);
  bool mergeNodes(HxSrRndSgGraphNode* node, HxSrRndSgGraphNode* child, bool dropFromNodes);
  void removeNode(HxSrRndSgGraphNode* node);
  void solveGraph();
  void solveGraph(HxSrRndSgGraphNode* start);
  HxSrRndSgGraphNodePath findBestPath() const;
  HxSrRndSgGraphNode* findNodeForProcessing() const { return firstListed(); }
  void reset(bool dropNodes);
  void updateNodeInList(HxSrRndSgGraphNode* node);
  const std::vector<HxSrRndSgGraphNode*>& nodes() const { return m_nodes; }

private:
  friend class HxSrRndSgGraphNode;
  void pushBack(HxSrRndSgGraphNode* node) { insertBefore(node, nullptr); }
  // A node is listed once: linking it twice would close the list into a ring.
  void insertBefore(HxSrRndSgGraphNode* node, HxSrRndSgGraphNode* before);
  void unlink(HxSrRndSgGraphNode* node);
  HxSrRndSgGraphNode* firstListed() const { return static_cast<HxSrRndSgGraphNode*>(m_processing.first()); }

  HxSrRndSgGraphListController m_processing; // unsettled nodes by calculated weight, invalid last
  std::vector<HxSrRndSgGraphNode*> m_nodes;
  HxSrRndSgGraphNodePath m_bestPath;
};
