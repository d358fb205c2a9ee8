// Tree nodes: their counts of awaiting, active and union renders, and the content bit
// kept along the path to the top.

#include <gtest/gtest.h>

#include "SceneGraphTestUtil.h"
#include "TestTreeNode.h"
#include "roots/HxSrRndSgRootNode.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"

namespace {

using R = HxSrRndSgRender;

using Node = TestTreeNode;

// The awaiting count must name exactly the renders of the list that carry the flag.
int32_t flaggedInList(const HxSrRndSgRootNode* node)
{
  int32_t n = 0;
  // Renders and unions hang in two lists of the node, both linked through m_nodeNext. The casts
  // give the braced list a single element type, as pointers to the two classes would not match.
  for (const R* first : {static_cast<const R*>(node->firstRender()), static_cast<const R*>(node->firstUnion())})
    for (const R* r = first; r; r = r->m_nodeNext)
      if (r->m_renderFlags & kSgRenderAwaitingBalancing)
        ++n;
  return n;
}

TEST(RootNodeTest, ContentIsKeptAlongThePathToTheTop)
{
  // top -> {mid -> {leaf}, other}
  Node top, mid, leaf, other;
  top.adopt(&mid, 0);
  top.adopt(&other, 1);
  mid.adopt(&leaf, 0);
  R a, b, c;
  leaf.attachToNode(&a);
  // One render in leaf marks its ancestors too, while other, a sibling branch, stays unmarked.
  EXPECT_TRUE(leaf.hasContent() && mid.hasContent() && top.hasContent());
  EXPECT_FALSE(other.hasContent());
  other.attachToNode(&b);
  mid.attachToNode(&c);

  leaf.detachRender(&a); // mid still holds c
  EXPECT_FALSE(leaf.hasContent());
  EXPECT_TRUE(mid.hasContent());
  mid.detachRender(&c); // the other branch keeps the top
  EXPECT_FALSE(mid.hasContent());
  EXPECT_TRUE(top.hasContent());
  other.detachRender(&b);
  EXPECT_FALSE(other.hasContent() || top.hasContent());
  EXPECT_EQ(a.m_rootData, nullptr);
}

TEST(RootNodeTest, CountsTellRendersUnionsAndGroupedApart)
{
  struct Case
  {
    const char* what;
    uint16_t flags;
    int32_t awaiting, active;
    uint16_t unions;
    bool content;
  };
  // Attaching sets the awaiting flag on a plain render: its flags start at 0, yet one is counted.
  // A union is not active but still gives content. A grouped render stays in the node's list and
  // gives neither activity nor content; it counts as awaiting only when it already carries the
  // flag.
  const Case cases[] = {
      {"render", 0, 1, 1, 0, true},
      {"union", R::kUnordered | R::kUnion, 1, 0, 1, true},
      {"grouped", R::kGrouped, 0, 0, 0, false},
      {"grouped, still awaiting", R::kGrouped | kSgRenderAwaitingBalancing, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    Node parent, node;
    parent.adopt(&node, 1);
    // One object type serves each row, since a union can also be attached as a plain render; the
    // flags, not the type, decide the list.
    HxSrRndSgUnion r;
    r.m_renderFlags = c.flags;
    // Unions keep a list of their own beside the node's renders.
    const bool isUnion = r.isUnion();
    if (isUnion)
      node.attachUnionToNode(&r);
    else
      node.attachToNode(&r);
    EXPECT_EQ(node.numRenders(), isUnion ? 0u : 1u) << c.what;
    EXPECT_EQ(isUnion ? node.firstUnion() : node.firstRender(), &r) << c.what;
    EXPECT_EQ(HxSrRndSgRootNode::nodeOf(&r), &node) << c.what;
    EXPECT_EQ(node.numAwaiting(), c.awaiting) << c.what;
    EXPECT_EQ(node.numAwaiting(), flaggedInList(&node)) << c.what;
    EXPECT_EQ(node.numActive(), c.active) << c.what;
    EXPECT_EQ(node.numUnions(), c.unions) << c.what;
    EXPECT_EQ(parent.hasContent(), c.content) << c.what;
    if (isUnion)
      node.detachUnionFromNode(&r);
    else
      node.detachRender(&r);
    EXPECT_EQ(HxSrRndSgRootNode::nodeOf(&r), nullptr) << c.what;
    EXPECT_EQ(node.numAwaiting(), 0) << c.what;
    EXPECT_EQ(node.numActive(), 0) << c.what;
    EXPECT_EQ(node.numUnions(), 0u) << c.what;
    EXPECT_FALSE(node.hasContent() || parent.hasContent()) << c.what;
  }
}

TEST(RootNodeTest, MovingWithinTheNodeKeepsTheCounts)
{
  Node node;
  R a, b;
  node.attachToNode(&a);
  node.attachToNode(&b);
  // A null predecessor means the front of the list.
  node.moveAfter(&b, nullptr);
  EXPECT_EQ(node.firstRender(), &b);
  EXPECT_EQ(node.numActive(), 2);
  EXPECT_EQ(node.numAwaiting(), 2);
  EXPECT_EQ(HxSrRndSgRootNode::nodeOf(&b), &node);
  // a and b are declared after node and so destroyed before it; taken out here, they leave no
  // pointers to dead renders behind.
  node.detachRender(&a);
  node.detachRender(&b);
}

TEST(RootNodeTest, AUnionMovedBackIntoItsNodeKeepsItsPlace)
{
  Node parent, node;
  parent.adopt(&node, 0);
  HxSrRndSgUnion a, b, c;
  for (HxSrRndSgUnion* u : {&a, &b, &c}) {
    u->m_renderFlags = R::kUnordered | R::kUnion;
    node.attachUnionToNode(u);
  }
  // The call takes the union out of the count, marks it as moving and returns its predecessor in
  // the list, null for the first one. The caller has to pass that value on to endUnionMovement,
  // which uses it to find the old place: b goes back between a and c.
  HxSrRndSgRender* prev = node.beginUnionMovement(&a);
  EXPECT_EQ(prev, nullptr);
  EXPECT_NE(a.m_renderFlags & kSgRenderMoving, 0);
  EXPECT_EQ(node.numUnions(), 2u);
  node.endUnionMovement(&a, &node, prev);
  EXPECT_EQ(node.firstUnion(), &a);
  EXPECT_EQ(a.m_nodeNext, &b);
  EXPECT_EQ(a.m_renderFlags & kSgRenderMoving, 0);
  prev = node.beginUnionMovement(&b);
  node.endUnionMovement(&b, &node, prev);
  EXPECT_EQ(a.m_nodeNext, &b);
  EXPECT_EQ(b.m_nodeNext, &c);
  EXPECT_EQ(c.m_nodeNext, nullptr);
  EXPECT_EQ(node.numUnions(), 3u);
  EXPECT_EQ(node.numAwaiting(), flaggedInList(&node));

  // Moved to another node, the unions go to its tail.
  node.moveUnionsTo(&parent);
  // The move keeps the order, a still first, and changes what nodeOf gives; content and awaiting
  // counts go with the unions.
  EXPECT_EQ(node.numUnions(), 0u);
  EXPECT_EQ(parent.numUnions(), 3u);
  EXPECT_EQ(parent.firstUnion(), &a);
  EXPECT_EQ(HxSrRndSgRootNode::nodeOf(&c), &parent);
  EXPECT_FALSE(node.hasContent());
  EXPECT_TRUE(parent.hasContent());
  EXPECT_EQ(parent.numAwaiting(), flaggedInList(&parent));
  for (HxSrRndSgUnion* u : {&a, &b, &c})
    parent.detachUnionFromNode(u);
  EXPECT_FALSE(parent.hasContent());
  EXPECT_EQ(parent.numAwaiting(), 0);
}

struct RootNodeGraphTest : ::testing::Test, SceneGraphFixture
{
  // Adds a visible stream with unit extents to the graph and returns its render there. Members get
  // equal extents so that they share a tree node, which the first test asserts before it groups
  // them.
  R* member()
  {
    HxSrRndSgStream* s = addStream(HxGeExtents3d({0, 0, 0}, {1, 1, 1}), HxSrRndSgStream::kVisible);
    const uint64_t ids[] = {id(s)};
    graph->appendStreams(ids, 1);
    return hxSrRndSgFindExpand(s, &manager)->renderIn(graph);
  }
};

TEST_F(RootNodeGraphTest, GroupedMembersLeaveTheNodesOwnContentToTheirUnion)
{
  R* a = member();
  R* b = member();
  R* c = member();
  HxSrRndSgRootNode* node = hxSrRndSgTreeNodeOf(a);
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(hxSrRndSgTreeNodeOf(c), node);
  EXPECT_EQ(node->numActive(), 3);

  HxSrRndSgUnion* u = graph->attachUnion(addStream(), HxSrRndSgSceneGraph::kMainRoot, node);
  HxSrRndSgRootNode* unionNode = hxSrRndSgTreeNodeOf(u);
  ASSERT_EQ(unionNode, node);
  EXPECT_EQ(unionNode->numUnions(), 1u);
  // Grouping takes the three renders out of the active count, from 3 to 0; the node has content
  // only because the union sits on it.
  for (R* r : {a, b, c})
    u->appendGrouppedRender(r);
  EXPECT_EQ(node->numActive(), 0);
  EXPECT_TRUE(unionNode->hasContent()); // the union draws them now

  // Balancing has seen the member: the node's count follows its flag.
  HxSrRndSgRootNode::setAwaiting(a, false);
  EXPECT_EQ(node->numAwaiting(), flaggedInList(node));

  // A member leaving for good leaves a stub; the union keeps the other two.
  const uint64_t leaving[] = {id(c->m_stream)};
  graph->removeStreams(leaving, 1);
  EXPECT_EQ(graph->numUnions(), 1u);
  EXPECT_EQ(node->numActive(), 0);
  EXPECT_EQ(node->numAwaiting(), flaggedInList(node));

  // Destroying the union gives its members back to the node: a and b are active again, while c is
  // gone, so the count is 2 and not 3.
  graph->destroyUnion(u);
  EXPECT_EQ(node->numActive(), 2);
  EXPECT_EQ(node->numUnions(), 0u);
  EXPECT_EQ(node->numAwaiting(), flaggedInList(node));
  EXPECT_TRUE(node->hasContent());
}

TEST_F(RootNodeGraphTest, AMemberLeavesOnlyAUnionThatStaysPut)
{
  R* a = member();
  HxSrRndSgUnion* u = graph->attachUnion(addStream(), HxSrRndSgSceneGraph::kMainRoot, hxSrRndSgTreeNodeOf(a));
  u->appendGrouppedRender(a);
  struct Case
  {
    const char* what;
    uint16_t memberFlags, unionFlags;
    bool leaves;
  };
  const Case cases[] = {
      {"both still", 0, 0, true},
      {"member moving", kSgRenderMoving, 0, false},
      {"union moving", 0, kSgRenderMoving, false},
  };
  for (const Case& c : cases) {
    a->m_renderFlags |= c.memberFlags;
    u->m_renderFlags |= c.unionFlags;
    EXPECT_EQ(HxSrRndSgSceneGraph::unionLeftBy(a), c.leaves ? u : nullptr) << c.what;
    // The added flags are cleared again so that the next row starts from two renders at rest. The
    // casts are there because ~ promotes the 16-bit value to int.
    a->m_renderFlags &= uint16_t(~c.memberFlags);
    u->m_renderFlags &= uint16_t(~c.unionFlags);
  }
  // The member is ungrouped while the union still exists; with no union to leave, the answer is
  // null even though nothing is moving.
  u->removeGrouppedRender(a);
  EXPECT_EQ(HxSrRndSgSceneGraph::unionLeftBy(a), nullptr); // not grouped at all
  graph->destroyUnion(u);
}

} // namespace
