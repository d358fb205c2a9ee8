#include "SdkSession.h"

#include "lumiste/HxSkPXMTreeNode.h"

#include <string>
#include <thread>
#include <vector>

using ModelTreeNode = SdkSession;

// A caption reads back as given, whether it is kept a byte a character or as it came, and
// whether the node keeps its own or shares one kept once in a pool.
TEST_F(ModelTreeNode, CaptionsReadBackAsGiven)
{
  const std::wstring cases[] = {
      L"",
      L"IfcWall Basic Wall:Generic - 200mm:183451",
      L"Caf\u00e9 \u00ff\u00a0\u0001end",                   // the top of the byte range and a control character
      L"\u0416\u0438\u043b\u043e\u0439 \u0434\u043e\u043c", // beyond a byte
      L"Tree \U0001F332 house",                             // beyond 16 bits
      L"A\u0100",                                           // one character just past a byte
      std::wstring(L"before\0after", 12),                   // a zero inside the text
  };
  ModelTreePool pool;
  for (ModelTreePool* sharing : {static_cast<ModelTreePool*>(nullptr), &pool, &pool})
    for (const std::wstring& text : cases) {
      const HxString given(text.data(), int(text.size()));
      const auto node = HxSkPXMTreeNode::create(given, HxRxModelTreeBaseNode::kEntity, sharing);
      const HxString back = node->caption();
      ASSERT_EQ(back.getLength(), given.getLength()) << ascii(given);
      EXPECT_EQ(std::wstring(back.c_str(), std::size_t(back.getLength())), text) << ascii(given);
      EXPECT_EQ(node->kind(), HxRxModelTreeBaseNode::kEntity);
    }
}

// A caption kept once in a pool lives while any node or copy holds it: after the pool and the
// nodes that shared it, and while threads copy and let go of it at once.
TEST_F(ModelTreeNode, ASharedCaptionLivesWhileAnyoneHoldsIt)
{
  const HxString given = hx("IfcBeam HEA200");
  std::shared_ptr<HxSkPXMTreeNode> last;
  {
    ModelTreePool pool;
    const auto first = HxSkPXMTreeNode::create(given, HxRxModelTreeBaseNode::kEntity, &pool);
    last = HxSkPXMTreeNode::create(given, HxRxModelTreeBaseNode::kEntity, &pool);
  }
  EXPECT_EQ(ascii(last->caption()), "IfcBeam HEA200");

  NodeCaption kept(given);
  NodeCaption copy = kept;
  kept = NodeCaption();
  EXPECT_EQ(ascii(kept.text()), "");
  NodeCaption moved = std::move(copy);
  EXPECT_EQ(ascii(copy.text()), "");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&moved] {
      for (int i = 0; i < 10000; ++i) {
        NodeCaption held = moved;
        held = NodeCaption(held);
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(ascii(moved.text()), "IfcBeam HEA200");
}

namespace {
PropertyInfo row(const char* name)
{
  PropertyInfo p;
  p.name = hx(name);
  return p;
}

std::string namesOf(const HxRxModelTreeBaseNode& node)
{
  std::string names;
  for (const PropertyInfo& p : node.properties())
    names += ascii(p.name) + " ";
  return names;
}
} // namespace

// Nodes that list the same blocks at the same places among their own properties share one
// list once pooled; each still reads its own rows in order, and a block added to one after
// changes none of the others.
TEST_F(ModelTreeNode, PooledNodesShareBlockListsUntilOneChanges)
{
  const PropertyBlock common = makePropertyBlock({row("c1"), row("c2")});
  const PropertyBlock extra = makePropertyBlock({row("x")});
  ModelTreePool pool;
  const auto build = [&](const char* own, bool ownFirst) {
    auto node = HxSkPXMTreeNode::create(hx("Node"), HxRxModelTreeBaseNode::kEntity, &pool);
    if (ownFirst)
      node->addProperty(row(own));
    node->addProperties(common);
    if (!ownFirst)
      node->addProperty(row(own));
    node->shrinkToFit(&pool);
    return node;
  };
  const auto a = build("a", false), b = build("b", false), c = build("c", true);
  EXPECT_EQ(namesOf(*a), "c1 c2 a ");
  EXPECT_EQ(namesOf(*b), "c1 c2 b ");
  EXPECT_EQ(namesOf(*c), "c c1 c2 ");

  a->addProperties(extra);
  a->addProperty(row("z"));
  b->shrinkToFit(&pool);
  EXPECT_EQ(namesOf(*a), "c1 c2 a x z ");
  EXPECT_EQ(namesOf(*b), "c1 c2 b ");
  EXPECT_EQ(namesOf(*c), "c c1 c2 ");
  EXPECT_EQ(a->properties().size(), 5u);
  EXPECT_EQ(b->properties().size(), 3u);
}

// A node's own properties read back in order whether it holds none, the one kept in place or
// a list, with a block between them; the first keeps its value and children when a second one
// moves it into a list, and a built node keeps no room beyond what it holds.
TEST_F(ModelTreeNode, OwnPropertiesReadBackInOrderAtEveryCount)
{
  const PropertyBlock block = makePropertyBlock({row("b")});
  const char* const own[] = {"o0", "o1", "o2", "o3"};
  for (std::size_t count = 0; count <= 4; ++count) {
    const auto node = HxSkPXMTreeNode::create(hx("Node"), HxRxModelTreeBaseNode::kEntity);
    std::string expected;
    for (std::size_t i = 0; i < count; ++i) {
      PropertyInfo p = row(own[i]);
      p.value = HxRxPropertyVariant(static_cast<std::int64_t>(40 + i));
      p.children = {row("child")};
      node->addProperty(std::move(p));
      expected += std::string(own[i]) + " ";
      if (i == 0) {
        node->addProperties(block);
        expected += "b ";
      }
    }
    node->shrinkToFit();
    EXPECT_EQ(namesOf(*node), expected) << count;
    const OwnProperties& kept = node->ownProperties();
    ASSERT_EQ(kept.size(), count);
    EXPECT_EQ(kept.empty(), count == 0);
    EXPECT_EQ(kept.capacity(), count);
    for (std::size_t i = 0; i < count; ++i) {
      const PropertyInfo p = kept.at(i);
      EXPECT_EQ(ascii(p.name), own[i]) << count;
      EXPECT_EQ(ascii(p.value.toString()), std::to_string(40 + i)) << count;
      ASSERT_EQ(p.children.size(), 1u) << count;
      EXPECT_EQ(ascii(p.children.begin()->name), "child") << count;
    }
  }
}

// Given a pool, a node's lone property keeps only its value beside a part shared with the
// alike properties of other nodes: each node reads back its own value of every kind, a
// property that differs in a name, its section, unit or weight shares nothing with the first,
// one with children keeps them, and a second property added after still reads back in order.
TEST_F(ModelTreeNode, PooledLonePropertiesShareAllButTheirValue)
{
  ModelTreePool pool;
  const auto instance = [](HxRxPropertyVariant value) {
    PropertyInfo p = row("Instance");
    p.sectionName = hx("General");
    p.localizedName = hx("Instance (shown)");
    p.weight = 9.0f;
    p.value = std::move(value);
    return p;
  };
  const auto nodeWith = [&](PropertyInfo p) {
    auto node = HxSkPXMTreeNode::create(hx("Node"), HxRxModelTreeBaseNode::kEntity, &pool);
    node->addProperty(std::move(p), &pool);
    node->shrinkToFit(&pool);
    return node;
  };
  const auto first = nodeWith(instance(HxRxPropertyVariant(std::int64_t(40))));
  const PropertyInfo firstBack = first->ownProperties().at(0);
  struct Case
  {
    const char* what;
    PropertyInfo property;
    bool shared;
  };
  const auto changed = [&](auto change) {
    PropertyInfo p = instance(HxRxPropertyVariant(std::int64_t(41)));
    change(p);
    return p;
  };
  PropertyInfo withChildren = instance(HxRxPropertyVariant(std::int64_t(42)));
  withChildren.children = {row("child")};
  const Case cases[] = {
      {"another number", instance(HxRxPropertyVariant(std::int64_t(45))), true},
      {"a text", instance(HxRxPropertyVariant(hx("#45"))), true},
      {"a double", instance(HxRxPropertyVariant(2.5)), true},
      {"a bool", instance(HxRxPropertyVariant(true)), true},
      {"no value", instance(HxRxPropertyVariant()), true},
      {"another name", changed([](PropertyInfo& p) { p.name = hx("Label"); }), false},
      {"another section", changed([](PropertyInfo& p) { p.sectionName = hx("Other"); }), false},
      {"a unit", changed([](PropertyInfo& p) { p.unit = hx("mm"); }), false},
      {"another weight", changed([](PropertyInfo& p) { p.weight = 8.0f; }), false},
      {"children", withChildren, false},
  };
  for (const Case& c : cases) {
    const auto node = nodeWith(c.property);
    ASSERT_EQ(node->ownProperties().size(), 1u) << c.what;
    EXPECT_EQ(node->ownProperties().capacity(), 1u) << c.what;
    const PropertyInfo back = node->ownProperties().at(0);
    EXPECT_EQ(ascii(back.name), ascii(c.property.name)) << c.what;
    EXPECT_EQ(ascii(back.localizedName), ascii(c.property.localizedName)) << c.what;
    EXPECT_EQ(ascii(back.sectionName), ascii(c.property.sectionName)) << c.what;
    EXPECT_EQ(ascii(back.unit), ascii(c.property.unit)) << c.what;
    EXPECT_EQ(back.weight, c.property.weight) << c.what;
    EXPECT_EQ(back.value.isEmpty(), c.property.value.isEmpty()) << c.what;
    EXPECT_EQ(ascii(back.value.toString()), ascii(c.property.value.toString())) << c.what;
    ASSERT_EQ(back.children.size(), c.property.children.size()) << c.what;
    EXPECT_EQ(back.sectionName.c_str() == firstBack.sectionName.c_str(), c.shared) << c.what;
    EXPECT_EQ(namesOf(*node), ascii(c.property.name) + " ") << c.what;
  }
  EXPECT_EQ(ascii(first->ownProperties().at(0).value.toString()), "40");

  const auto more = nodeWith(instance(HxRxPropertyVariant(std::int64_t(46))));
  more->addProperties(makePropertyBlock({row("b")}));
  more->addProperty(row("GlobalId"));
  more->shrinkToFit(&pool);
  EXPECT_EQ(namesOf(*more), "Instance b GlobalId ");
  ASSERT_EQ(more->ownProperties().size(), 2u);
  EXPECT_EQ(ascii(more->ownProperties().at(0).value.toString()), "46");
  EXPECT_EQ(ascii(more->ownProperties().at(1).name), "GlobalId");
}

// What few nodes hold (a model, a view, a sibling) starts null and reads back once set; a
// model binds once, a view may be cleared again.
TEST_F(ModelTreeNode, LinksStartNullAndKeepWhatIsSet)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId first = db.openObject(HxSk::kForWrite)->createModel(hx("First"));
  const HxSkModelId second = db.openObject(HxSk::kForWrite)->createModel(hx("Second"));
  const auto node = HxSkPXMTreeNode::create(hx("Node"), HxRxModelTreeBaseNode::kDatabase);
  const auto other = HxSkPXMTreeNode::create(hx("Other"), HxRxModelTreeBaseNode::kEntity);
  EXPECT_TRUE(node->linkedModel().isNull());
  EXPECT_TRUE(node->linkedView().isNull());
  EXPECT_EQ(node->siblingNode(), nullptr);

  node->setLinkedModel(HxSkModelId());
  EXPECT_TRUE(node->linkedModel().isNull());
  node->setLinkedModel(first);
  node->setLinkedModel(second);
  EXPECT_EQ(node->linkedModel(), first);

  node->setSiblingNode(other);
  EXPECT_EQ(node->siblingNode(), other);
  EXPECT_TRUE(other->linkedModel().isNull());

  node->setLinkedView(HxSkGsViewId());
  EXPECT_TRUE(node->linkedView().isNull());
  // Restoring a node that took nothing out changes nothing.
  node->restoreViewports();
  EXPECT_EQ(node->linkedModel(), first);
}

// A node may hang under several parents: each one still there is listed, in the order the node
// was added to them, and a parent gone is left out.
TEST_F(ModelTreeNode, ParentsAreListedInOrderWhileTheyExist)
{
  const auto child = HxSkPXMTreeNode::create(hx("Child"), HxRxModelTreeBaseNode::kEntity);
  EXPECT_TRUE(child->parentNodes().empty());
  std::vector<HxRxModelTreeBaseNodePtr> parents;
  for (const char* name : {"A", "B", "C"}) {
    parents.push_back(HxSkPXMTreeNode::create(hx(name), HxRxModelTreeBaseNode::kEntity));
    parents.back()->addChild(child);
  }
  parents.front()->addChild(child); // already a child: listed once
  EXPECT_EQ(child->parentNodes(), parents);

  parents.erase(parents.begin()); // the first parent goes
  EXPECT_EQ(child->parentNodes(), parents);
  const auto later = HxSkPXMTreeNode::create(hx("D"), HxRxModelTreeBaseNode::kEntity);
  later->addChild(child);
  parents.push_back(later);
  EXPECT_EQ(child->parentNodes(), parents);
  EXPECT_EQ(later->childNodes().size(), 1u);

  // An only parent gone leaves room for the next one.
  const auto single = HxSkPXMTreeNode::create(hx("Single"), HxRxModelTreeBaseNode::kEntity);
  {
    const auto gone = HxSkPXMTreeNode::create(hx("Gone"), HxRxModelTreeBaseNode::kEntity);
    gone->addChild(single);
  }
  EXPECT_TRUE(single->parentNodes().empty());
  later->addChild(single);
  EXPECT_EQ(single->parentNodes(), std::vector<HxRxModelTreeBaseNodePtr>{later});
}

// A node's linked entities read back in the order they were linked, a null link kept in its
// place, and the first of them stands for the node where no view is given.
TEST_F(ModelTreeNode, LinkedEntitiesKeepTheirOrder)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  const auto writable = model.openObject(HxSk::kForWrite);
  const HxSkEntityId a = writable->appendEntity(hx("A")), b = writable->appendEntity(hx("B"));
  const struct
  {
    const char* name;
    std::vector<HxSkEntityId> links;
  } cases[] = {
      {"none", {}},
      {"one", {a}},
      {"two", {a, b}},
      {"a null link first", {HxSkEntityId(), a, b}},
      {"a null link between", {b, HxSkEntityId(), a}},
  };
  // A node bound to its model before keeps the rest of its links beside the model.
  for (const bool bound : {false, true})
    for (const auto& c : cases) {
      const auto node = HxSkPXMTreeNode::create(hx(c.name), HxRxModelTreeBaseNode::kEntity);
      if (bound)
        node->setLinkedModel(model);
      for (const HxSkEntityId& entity : c.links)
        node->linkEntity(entity);
      EXPECT_EQ(node->linkedEntities(), c.links) << c.name << (bound ? ", bound" : "");
      EXPECT_EQ(node->entityInView(HxSkGsViewId()), c.links.empty() ? HxSkEntityId() : c.links.front()) << c.name;
      EXPECT_EQ(node->linkedModel(), bound ? model : HxSkModelId()) << c.name;
    }
}
