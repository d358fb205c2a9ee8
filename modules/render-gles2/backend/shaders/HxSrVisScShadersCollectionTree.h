#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A decision tree over option bits with a short list of recently used objects in front.
// Each inner node tests one option bit; each leaf holds at most one object.
class HxSrVisScShadersCollectionTree
{
public:
  // An object kept by option bits: it matches a requested option set a when a & mask == key.
  struct ObjectNode
  {
    std::uint64_t key = 0;
    std::uint64_t mask = ~std::uint64_t(0);
    virtual ~ObjectNode() = default;
    // The values the object was built from, one bit each; none for a plain object.
    virtual std::uint64_t valueUsage() const { return 0; }
    bool matches(std::uint64_t options) const { return (options & mask) == key; }
  };

  // What a tree asks of its owner: making, building and dropping objects, and its list sizes.
  class TreeInterface
  {
  public:
    virtual ~TreeInterface() = default;
    virtual std::unique_ptr<ObjectNode> createNewObjectNode(std::uint64_t options) = 0;
    virtual void onObjectCreate(ObjectNode& node, const void* userData) = 0;
    virtual void onObjectDestroy(ObjectNode& node) = 0;
    virtual unsigned numOptimizationEntries() const = 0;
    virtual bool isResorteable() const = 0;
  };

  explicit HxSrVisScShadersCollectionTree(TreeInterface* responder);
  ~HxSrVisScShadersCollectionTree();

  ObjectNode* createObject(std::uint64_t options, const void* userData);
  ObjectNode* findObject(std::uint64_t options) const;
  // Visits objects depth first, branch 0 first; a visitor answering false stops the walk.
  bool traverse(const std::function<bool(ObjectNode&)>& visitor) const;
  // Drops every object the predicate selects; their leaves stay for reuse.
  void deleteIf(const std::function<bool(const ObjectNode&)>& predicate);
  // Drops that object, wherever it is kept.
  void deleteByObj(const ObjectNode* object);
  // Drops every object whose match depends on one of the option bits.
  void deleteByOpt(std::uint64_t optionMask);
  // Drops every object built from one of the values.
  void deleteByVal(std::uint64_t valueMask);
  void clear()
  {
    deleteIf([](const ObjectNode&) { return true; });
  }
  std::size_t recentCount() const { return m_recent.size(); }

private:
  // The tree's own view of its responder: it forwards every call, and an object being
  // destroyed leaves the recent list first, so the list never names a dropped object.
  class TreeInterfaceInterference : public TreeInterface
  {
  public:
    TreeInterfaceInterference(HxSrVisScShadersCollectionTree& tree, TreeInterface* responder)
        : m_tree(tree), m_responder(responder)
    {}
    std::unique_ptr<ObjectNode> createNewObjectNode(std::uint64_t options) override;
    void onObjectCreate(ObjectNode& node, const void* userData) override;
    void onObjectDestroy(ObjectNode& node) override;
    unsigned numOptimizationEntries() const override;
    bool isResorteable() const override;

  private:
    HxSrVisScShadersCollectionTree& m_tree;
    TreeInterface* m_responder;
  };

  struct TreeNode
  {
    unsigned bit = 0;
    std::unique_ptr<TreeNode> child[2];
    std::unique_ptr<ObjectNode> object;
    bool isLeaf() const { return !child[0]; }
  };

  ObjectNode* findInRecent(std::uint64_t options);
  void remember(ObjectNode* object);
  // Takes a destroyed object out of the recent list.
  void clearOptimizationObject_interference(const ObjectNode* object);
  static bool traverseNode(const TreeNode* node, const std::function<bool(ObjectNode&)>& visitor);
  void deleteInNode(TreeNode* node, const std::function<bool(const ObjectNode&)>& predicate);

  TreeInterfaceInterference m_interface;
  std::unique_ptr<TreeNode> m_root;
  std::vector<ObjectNode*> m_recent;
  unsigned m_recentMax;
  bool m_resortable;
};
