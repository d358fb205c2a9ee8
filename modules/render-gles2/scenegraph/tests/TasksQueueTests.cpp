// The tasks queue: reuse of unrun tasks, blocking links and placeholders, cancellation,
// the external scheduler, snapshots and their actions, and workers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "MetafileTestUtil.h"
#include "SceneGraphTestUtil.h"
#include "TestTreeNode.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "roots/HxSrRndSgRootNode.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "tasks/HxSrRndSgTaskExecutor.h"
#include "tasks/HxSrRndSgTasksQueue.h"

namespace {
// Tests set this bit in m_renderFlags before a run, and an applied kResetRenderStatus action
// clears it. A bit still set afterwards therefore means that the task's actions were dropped or
// are not applied yet.
constexpr uint16_t kStatusFlag = 0x10;

using TestNode = TestTreeNode;

// Runs tasks by recording actions that reset the status flag of every captured render.
struct TestExecutor : HxSrRndSgTaskExecutor
{
  // Guards executed and spans, which execute writes from worker threads. The members are mutable
  // because the executor's interface is const.
  mutable std::mutex mutex;
  mutable std::vector<void*> executed; // task data in execution order
  // Ticks twice per run, on entry and once the actions are recorded, so one run's end tick
  // compared with another's start tick tells whether the first was over before the second began.
  mutable std::atomic<int> sequence{0};
  mutable std::vector<std::pair<int, int>> spans; // start and end per data index
  uint32_t survives = 0;                          // bit k: the task survives a change of kind k
  uint16_t capture = HxSrRndSgTaskSnapshot::kCaptureRenders;
  uint16_t depth = 0;
  // Runs inside execute, after the start tick and before any action is recorded. Tests use it to
  // cancel a task from within its own run, to hold a worker in place or to look at the snapshot.
  // It mostly captures test locals by reference, so it must be reset before they go.
  std::function<void(HxSrRndSgTaskSnapshot&)> during;

  // With survives at 0x1, kind 0 gives true and kind 1 gives false. A negative kind is refused
  // first, since shifting by a negative count is undefined, so no task survives it.
  bool checkDependency(HxSrRndSgTask*, HxSrRndSgTaskDep::TaskDependency dep) const override
  {
    return dep >= 0 && ((survives >> dep) & 1u);
  }
  int isReadyToRun(HxSrRndSgTask*, HxSrRndSgSceneGraphGlobal*) const override { return 1; }
  int setup(HxSrRndSgTaskSnapshot& s, const HxSrRndSgRootTreePtr&) const override
  {
    s.captureFlags = capture;
    s.depthLimit = depth;
    return 1;
  }
  // May run on several workers at once. It only records actions in the snapshot; the renders
  // themselves change later, when the queue applies them, and that gap is what the cancelling and
  // holding tests observe.
  void execute(HxSrRndSgTaskSnapshot& s) const override
  {
    const int start = sequence++;
    if (during)
      during(s);
    // A snapshot without a root gives an empty loop, so the run is still logged but leaves no
    // action behind.
    for (auto* rs = s.rootSnapshot ? s.rootSnapshot->firstRender : nullptr; rs; rs = rs->next)
      s.recordAction(HxSrRndSgTaskAction::kResetRenderStatus, rs);
    // Taken before the lock, so that waiting for another worker's logging does not stretch this
    // task's span.
    const int end = sequence++;
    std::lock_guard<std::mutex> lock(mutex);
    executed.push_back(s.data);
    // The data pointer is a small integer in disguise and is never dereferenced; null counts as
    // index 0. The vector grows on demand because tasks may finish in any index order, and the
    // gaps stay at -1.
    const auto index = size_t(reinterpret_cast<uintptr_t>(s.data));
    if (spans.size() <= index)
      spans.resize(index + 1, {-1, -1});
    spans[index] = {start, end};
  }
};

// Scripted scheduler that answers from a table and logs what it is told. Its release only counts
// and deletes nothing, so it can live on a test's stack, with refs starting at 1 for the test
// itself.
struct Scheduler : HxSrRndSgSceneGraphTaskScheduler
{
  // One answer per task kind, indexed directly, so kinds must stay within 0 to 2. As the cases
  // below show, 0 runs the task, 1 runs it and reports it through taskDone, 2 skips it and 3 ends
  // the pass.
  std::vector<int> answers = {0, 0, 0};
  std::vector<int> asked, done;
  int ended = 0;
  bool begins = true;
  long refs = 1;
  bool beginProcessing() override { return begins; }
  void endProcessing(double) override { ++ended; }
  int checkTaskKind(int kind) override
  {
    asked.push_back(kind);
    return answers[size_t(kind)];
  }
  void taskDone(int kind, bool) override { done.push_back(kind); }
  void addRef() override { ++refs; }
  void release() override { --refs; }
};

// Member order matters: the queue reference is bound to the manager above it, and destruction goes
// in reverse, so nodes and executor go before the manager. The destructor body therefore finalizes
// the queue while they still exist.
struct TasksQueueTest : ::testing::Test
{
  HxSrRndSgSceneGraphGlobal manager;
  HxSrRndSgTasksQueue& queue = manager.tasksQueue();
  TestExecutor executor;
  std::vector<std::unique_ptr<TestNode>> nodes;

  TasksQueueTest()
  {
    // The implementor table is static and outlives the fixture, so the destructor has to clear
    // every entry, or a later test would find a pointer to a dead executor.
    for (int32_t type = 0; type < HxSrRndSgTask::kNumTypes; ++type)
      HxSrRndSgTaskExecutor::installImplementor(type, &executor);
    // With no worker threads, beginQueueProcessing runs the tasks within the call, so tests can
    // check results straight after it. Tests about workers raise the number themselves.
    manager.globalSettings().m_maxThreads = 0;
  }
  ~TasksQueueTest() override
  {
    // Comes first, so that the queue is finished with its tasks before the scheduler and the
    // implementors are taken away.
    queue.finalize();
    queue.installExternalTasksScheduler(nullptr);
    for (int32_t type = 0; type < HxSrRndSgTask::kNumTypes; ++type)
      HxSrRndSgTaskExecutor::installImplementor(type, nullptr);
  }
  // The fixture owns the node. The returned pointer stays valid while the vector grows, because
  // only the unique_ptrs move.
  TestNode* node()
  {
    nodes.emplace_back(new TestNode());
    return nodes.back().get();
  }
  // Addresses a bare node, with tree id 0 and no scene graph.
  static HxSrRndSgRootTreePtr at(HxSrRndSgRootNode* n) { return {n, 0, nullptr}; }
  static void* data(uintptr_t i) { return reinterpret_cast<void*>(i); }
  // Returns a copy made under the lock, so a test can poll it while workers are still adding
  // entries.
  std::vector<void*> executed()
  {
    std::lock_guard<std::mutex> lock(executor.mutex);
    return executor.executed;
  }
};
} // namespace

TEST_F(TasksQueueTest, AppendingToANodeReusesItsUnrunTask)
{
  TestNode* n = node();
  HxSrRndSgTask* a = queue.appendTask(at(n), HxSrRndSgTask::kTreeBalancing, data(1));
  // The same node and type give back the unrun task with its data replaced, so data 1 never runs.
  // The kIntersections task below has another type and gets a task of its own.
  EXPECT_EQ(queue.appendTask(at(n), HxSrRndSgTask::kTreeBalancing, data(2)), a);
  EXPECT_EQ(a->data, data(2));
  HxSrRndSgTask* b = queue.appendTask(at(n), HxSrRndSgTask::kIntersections, data(3));
  EXPECT_NE(a, b);
  // Without a node there is nothing to hang the task on: the result is null and the count stays at
  // two.
  EXPECT_EQ(queue.appendTask(at(nullptr), HxSrRndSgTask::kTreeBalancing, data(4)), nullptr);
  EXPECT_EQ(queue.numQueued(), 2u);
  queue.beginQueueProcessing();
  EXPECT_EQ(executed(), (std::vector<void*>{data(2), data(3)}));
  EXPECT_EQ(queue.numQueued(), 0u);
  // A task that has run is unlinked from its node as well as from the queue.
  EXPECT_EQ(n->m_firstTask, nullptr);
}

TEST_F(TasksQueueTest, BlockedTaskWaitsForItsPlaceholderToBeFilledAndRun)
{
  TestNode *n1 = node(), *n2 = node();
  HxSrRndSgTask* a = queue.appendTask(at(n1), HxSrRndSgTask::kTreeBalancing, data(1));
  // The node n2 has no task yet, so the link needs something to point at: a placeholder is made
  // there. It counts as queued, which gives 2 below with only one real task.
  queue.setDependency(a, at(n2), HxSrRndSgTaskRef::kBlocking);
  ASSERT_NE(n2->m_firstTask, nullptr);
  EXPECT_EQ(n2->m_firstTask->getState(), uint32_t(HxSrRndSgTask::kPlaceholder));
  // The pass has to return although two entries remain, since neither of them can run.
  queue.beginQueueProcessing();
  EXPECT_TRUE(executed().empty()); // blocked, and a placeholder never runs
  EXPECT_EQ(queue.numQueued(), 2u);

  // Filling the placeholder in place keeps its address, so the link from the first task still
  // holds. That is why data 2 runs before data 1 although it was appended later.
  HxSrRndSgTask* b = queue.appendTask(at(n2), HxSrRndSgTask::kTreeBalancing, data(2));
  EXPECT_EQ(b, n2->m_firstTask); // the placeholder became the task
  queue.beginQueueProcessing();
  EXPECT_EQ(executed(), (std::vector<void*>{data(2), data(1)}));
  EXPECT_EQ(queue.numQueued(), 0u);
}

TEST_F(TasksQueueTest, TasksLookedAtInVainGoBehindTheLastOne)
{
  TestNode *n1 = node(), *n2 = node(), *n3 = node(), *n4 = node();
  HxSrRndSgTask* blocked = queue.appendTask(at(n1), HxSrRndSgTask::kTreeBalancing, data(1));
  queue.setDependency(blocked, at(n4), HxSrRndSgTaskRef::kBlocking); // a placeholder behind it
  HxSrRndSgTask* runnable = queue.appendTask(at(n2), HxSrRndSgTask::kTreeBalancing, data(2));
  // Lists the data along the forward links, so the checks see the real queue order and not just
  // the count.
  const auto order = [&] {
    std::vector<void*> tasks;
    for (HxSrRndSgTask* t = queue.firstQueued(); t; t = t->queueNext)
      tasks.push_back(t->data);
    return tasks;
  };
  // Read from the placeholder rather than assumed, so that the order checks do not depend on what
  // a placeholder carries as data.
  void* const placeholder = n4->m_firstTask->data;
  // The last task is taken where it stands: nothing follows it to be looked at first.
  EXPECT_EQ(queue.findPendingTask(~0u), runnable);
  EXPECT_EQ(order(), (std::vector<void*>{data(1), placeholder, data(2)}));

  queue.appendTask(at(n3), HxSrRndSgTask::kTreeBalancing, data(3));
  // With data 3 behind it the runnable task is no longer last. The search passes data 1 and the
  // placeholder in vain and moves both to the end in their old order: 1, P, 2, 3 becomes 2, 3, 1,
  // P.
  EXPECT_EQ(queue.findPendingTask(~0u), runnable);
  EXPECT_EQ(order(), (std::vector<void*>{data(2), data(3), data(1), placeholder}));
  // The new head must have lost its back link to the entries that were moved away.
  EXPECT_EQ(queue.firstQueued()->queuePrev, nullptr);
  queue.beginQueueProcessing();
  // Data 1 is missing because the placeholder at n4 was never filled and keeps blocking it.
  EXPECT_EQ(executed(), (std::vector<void*>{data(2), data(3)}));
}

TEST_F(TasksQueueTest, RemovingTheDependentTaskTakesItsPlaceholderAlong)
{
  TestNode *n1 = node(), *n2 = node();
  HxSrRndSgTask* a = queue.appendTask(at(n1), HxSrRndSgTask::kTreeBalancing, data(1));
  queue.setDependency(a, at(n2), HxSrRndSgTaskRef::kBlocking);
  queue.setDependency(a, at(n2), HxSrRndSgTaskRef::kBlocking); // the same link, reused
  EXPECT_EQ(queue.numLinks(a), 1u);
  EXPECT_EQ(queue.numQueued(), 2u);
  // Once its only dependent is removed the placeholder serves nobody, so both entries go, 2 to 0,
  // and n2 is left without a task.
  EXPECT_TRUE(queue.dequeueTasks(n1, -1, HxSrRndSgTasksQueue::kRemove, HxSrRndSgTaskDep::kAny));
  EXPECT_EQ(queue.numQueued(), 0u);
  EXPECT_EQ(n2->m_firstTask, nullptr);
}

TEST_F(TasksQueueTest, CancellingTravelsAlongCancellingLinks)
{
  TestNode *n1 = node(), *n2 = node(), *n3 = node();
  HxSrRndSgTask* a = queue.appendTask(at(n1), HxSrRndSgTask::kTreeBalancing, data(1));
  queue.appendTask(at(n2), HxSrRndSgTask::kTreeBalancing, data(2));
  queue.appendTask(at(n3), HxSrRndSgTask::kTreeBalancing, data(3));
  // Cancelling n2's task cancels a, for changes of kind 1 only.
  queue.setDependency(a, at(n2),
                      uint16_t(HxSrRndSgTaskRef::kCancels | (1u << (HxSrRndSgTaskRef::kDependencyBase + 1))));
  // Only bit 0 is set, so checkDependency reports survival for kind 0 alone. The structure change
  // below is survived: the call returns false and all three tasks stay.
  executor.survives = 0x1;
  EXPECT_FALSE(queue.dequeueTasks(n2, -1, HxSrRndSgTasksQueue::kCancel, HxSrRndSgTaskDep::kStructure));
  EXPECT_EQ(queue.numQueued(), 3u);
  // For one kind the pending task there stays to be run again; a, reached by the link
  // without the resume bit, goes.
  EXPECT_TRUE(queue.dequeueTasks(n2, -1, HxSrRndSgTasksQueue::kCancel, HxSrRndSgTaskDep::kContents));
  EXPECT_EQ(n1->m_firstTask, nullptr);
  EXPECT_NE(n2->m_firstTask, nullptr);
  // Three tasks less the one reached through the link.
  EXPECT_EQ(queue.numQueued(), 2u);
  // A change of any kind leaves no reason to run again, so this time n2's own task goes too. The
  // one left is n3's, which no link connects to the others.
  EXPECT_TRUE(queue.dequeueTasks(n2, -1, HxSrRndSgTasksQueue::kCancel, HxSrRndSgTaskDep::kAny));
  EXPECT_EQ(n2->m_firstTask, nullptr);
  EXPECT_EQ(queue.numQueued(), 1u);
}

// The cancel comes from inside the task's own run, so the task is certainly running. With one kind
// of change a replacement is queued and its actions clear the flag; with kAny nothing follows and
// the flag keeps its value.
TEST_F(TasksQueueTest, CancellingARunningTaskDropsItsActions)
{
  struct Case
  {
    int32_t dependency;
    size_t runs;         // a replacement runs after the aborted task
    uint16_t flagsAfter; // only an applied run resets the flag
  };
  for (const Case c : {Case{HxSrRndSgTaskDep::kContents, 2, 0}, Case{HxSrRndSgTaskDep::kAny, 1, kStatusFlag}}) {
    TestNode* n = node();
    HxSrRndSgRender render;
    render.m_renderFlags = kStatusFlag;
    n->attachToNode(&render);
    bool cancelled = false;
    executor.during = [&](HxSrRndSgTaskSnapshot& s) {
      // Only the first run cancels. The replacement goes through the same hook and would otherwise
      // abort itself as well and be replaced again.
      if (cancelled)
        return;
      cancelled = true;
      EXPECT_TRUE(queue.dequeueTasks(n, -1, HxSrRndSgTasksQueue::kCancel, c.dependency));
      // The abort is visible to the running task at once, through the context an executor would
      // poll.
      EXPECT_TRUE((HxSrRndSgTaskExecutor::Context{&manager, &s}.isAborted()));
    };
    queue.appendTask(at(n), HxSrRndSgTask::kTreeBalancing, data(7));
    queue.beginQueueProcessing();
    // The aborted run is counted too: the hook returns and execute carries on to its end, so
    // kContents logs data 7 twice and kAny once.
    EXPECT_EQ(executed(), std::vector<void*>(c.runs, data(7))) << c.dependency;
    EXPECT_EQ(render.m_renderFlags, c.flagsAfter) << c.dependency;
    EXPECT_EQ(queue.numQueued(), 0u);
    // The render is local to this round, so it must leave the node, which the fixture keeps
    // longer, before it is destroyed.
    n->detachRender(&render);
    executor.during = nullptr;
    std::lock_guard<std::mutex> lock(executor.mutex);
    executor.executed.clear();
  }
}

// Counterpart to the replacement case above: the same kContents change, but the task has been
// taken off its node before it is cancelled, so a replacement would have no place to go.
TEST_F(TasksQueueTest, CancellingARunningTaskOffItsNodeQueuesNoReplacement)
{
  TestNode* n = node();
  HxSrRndSgTask* task = queue.appendTask(at(n), HxSrRndSgTask::kTreeBalancing, data(3));
  bool cancelled = false;
  executor.during = [&](HxSrRndSgTaskSnapshot&) {
    if (cancelled)
      return;
    cancelled = true;
    queue.disconnectTask(task);
    // A change of one kind asks to queue the running task again, but it has no node left.
    EXPECT_TRUE(queue.dequeueTasks(static_cast<HxSrRndSgSceneGraph*>(nullptr), HxSrRndSgTasksQueue::kCancel,
                                   HxSrRndSgTaskDep::kContents));
    // The task object is still there to be asked, since its run has not ended; the cancel only
    // marks it as aborted.
    EXPECT_EQ(task->getState(), uint32_t(HxSrRndSgTask::kAborted));
  };
  queue.beginQueueProcessing();
  // A single entry shows that no second run followed.
  EXPECT_EQ(executed(), std::vector<void*>{data(3)});
  EXPECT_EQ(n->m_firstTask, nullptr);
  EXPECT_EQ(queue.numQueued(), 0u);
}

TEST_F(TasksQueueTest, ExternalSchedulerDecidesPerKind)
{
  struct Case
  {
    std::vector<int> answers;
    bool begins;
    std::vector<void*> runs;
    std::vector<int> reported;
    uint32_t left;
  };
  // In the first row kind 0 runs and is reported, kind 1 is skipped and stays queued, and kind 2
  // runs without a report, which leaves 1. In the other two rows nothing runs and all 3 stay.
  const Case cases[] = {
      {{1, 2, 0}, true, {data(0), data(2)}, {0}, 1}, // kind 1 skipped, kind 0 reported
      {{3, 3, 3}, true, {}, {}, 3},                  // the pass ends at once
      {{0, 0, 0}, false, {}, {}, 3},                 // not now
  };
  for (const Case& c : cases) {
    Scheduler scheduler;
    scheduler.answers = c.answers;
    scheduler.begins = c.begins;
    queue.installExternalTasksScheduler(&scheduler);
    // Installing takes one reference on top of the test's own; uninstalling must bring the count
    // back to 1.
    EXPECT_EQ(scheduler.refs, 2);
    // One task per type, with the type as its data, so the list of runs reads directly as a list
    // of kinds.
    for (int32_t type = 0; type < 3; ++type)
      queue.appendTask(at(node()), type, data(uintptr_t(type)));
    queue.beginQueueProcessing();
    EXPECT_EQ(executed(), c.runs);
    EXPECT_EQ(scheduler.done, c.reported);
    EXPECT_EQ(queue.numQueued(), c.left);
    // The end call pairs with an accepted begin: a pass that stops early still gets one, a refused
    // pass gets none.
    EXPECT_EQ(scheduler.ended, c.begins ? 1 : 0);
    // Clears what the scheduler left behind, or the next row would count it. The null scene graph
    // limits the call to no graph in particular, and the cast picks the overload that takes one.
    queue.dequeueTasks(static_cast<HxSrRndSgSceneGraph*>(nullptr), HxSrRndSgTasksQueue::kRemove, -1);
    // Must come before the scheduler goes out of scope at the end of the round.
    queue.installExternalTasksScheduler(nullptr);
    EXPECT_EQ(scheduler.refs, 1);
    std::lock_guard<std::mutex> lock(executor.mutex);
    executor.executed.clear();
  }
  Scheduler idle;
  queue.installExternalTasksScheduler(&idle);
  idle.begins = false;
  queue.beginQueueProcessing(); // an empty queue asks nothing
  EXPECT_EQ(idle.ended, 0);
  queue.installExternalTasksScheduler(nullptr);
}

// Each row sets capture flags, runs one task and counts what its snapshot holds. The counting
// happens in the hook, while the snapshot is alive, and the checks follow once the run is over.
TEST_F(TasksQueueTest, SnapshotsCaptureWhatTheExecutorAsks)
{
  TestNode *n0 = node(), *n1 = node(), *n2 = node(), *n3 = node();
  // Makes a chain n0, n1, n2, n3, one level deeper than any row asks for, so that a depth limit
  // that lets too much through would show up. The first link uses slot 1, which leaves slot 0 of
  // n0 empty.
  n0->adopt(n1, 1);
  n1->adopt(n2, 0);
  n2->adopt(n3, 0);
  HxSrRndSgRender plain, grouped;
  grouped.m_renderFlags = HxSrRndSgRender::kGrouped;
  auto* stream = new HxSrRndSgStream();
  // This count belongs to the test. Storing the pointer in m_stream adds none, as the count of 1
  // after all runs confirms.
  stream->addRef();
  plain.m_stream = stream;
  n0->attachToNode(&plain);
  n0->attachToNode(&grouped);
  HxSrRndSgUnion joined;
  joined.m_renderFlags = HxSrRndSgRender::kUnordered | HxSrRndSgRender::kUnion;
  n0->attachUnionToNode(&joined);

  struct Seen
  {
    uint32_t renders = 0, unions = 0, children = 0, grandchildren = 0, greatGrandchildren = 0, streamRefs = 0;
    bool parentWithoutChildren = false;
  } seen;
  executor.during = [&](HxSrRndSgTaskSnapshot& s) {
    // Starts from zero on each run, so that no count carries over from the row before.
    seen = Seen();
    const HxSrRndSgRootNodeShapshot* root = s.rootSnapshot;
    // Renders and unions share one list in the snapshot and are told apart by isUnion only.
    for (auto* r = root->firstRender; r; r = r->next)
      ++(r->isUnion() ? seen.unions : seen.renders);
    for (auto* c = root->firstChild; c; c = c->nextSibling) {
      ++seen.children;
      for (auto* g = c->firstChild; g; g = g->nextSibling) {
        ++seen.grandchildren;
        seen.greatGrandchildren += g->numChildren;
      }
    }
    // A captured parent comes as a record of its own with no children listed, so the snapshot does
    // not loop back to the node it started from.
    if (root->parent)
      seen.parentWithoutChildren = root->parent->numChildren == 0 && root->parent->tree.node == n0;
    seen.streamRefs = stream->refCount();
  };
  struct Case
  {
    HxSrRndSgRootNode* at;
    uint16_t capture;
    uint16_t depth;
    uint32_t renders, unions, children, grandchildren;
    bool parent;
  };
  using S = HxSrRndSgTaskSnapshot;
  // On n0 the grouped render is left out unless kIncludeGrouped is given, hence 1 against 2. With
  // children to depth 2 the snapshot holds n1 and n2 but not n3, so n2's record reports no
  // children.
  const Case cases[] = {
      {n0, S::kCaptureRenders, 0, 1, 0, 0, 0, false},
      {n0, S::kCaptureRenders | S::kIncludeGrouped, 0, 2, 0, 0, 0, false},
      {n0, S::kCaptureUnions, 0, 0, 1, 0, 0, false},
      {n0, S::kCaptureRenders | S::kCaptureUnions, 0, 1, 1, 0, 0, false},
      {n0, S::kCaptureChildren, 2, 0, 0, 1, 1, false},
      {n1, S::kCaptureParent, 0, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    executor.capture = c.capture;
    executor.depth = c.depth;
    queue.appendTask(at(c.at), HxSrRndSgTask::kTreeBalancing, nullptr);
    queue.beginQueueProcessing();
    EXPECT_EQ(seen.renders, c.renders) << c.capture;
    EXPECT_EQ(seen.unions, c.unions) << c.capture;
    EXPECT_EQ(seen.children, c.children) << c.capture;
    EXPECT_EQ(seen.grandchildren, c.grandchildren) << c.capture;
    EXPECT_EQ(seen.greatGrandchildren, 0u) << c.capture;
    EXPECT_EQ(seen.parentWithoutChildren, c.parent) << c.capture;
    if (c.renders) {
      EXPECT_EQ(seen.streamRefs, 2u); // the snapshot keeps the stream alive
    }
  }
  // Back to the test's own count: every snapshot has given up its hold on the stream, and the
  // manager has no live records left.
  EXPECT_EQ(stream->refCount(), 1u);
  EXPECT_EQ(queue.snapshotsManager().numLiveRecords(), 0u);
  // The renders and the union are locals, while the fixture's nodes live on, so they must be
  // detached here. The stream is released last, after the render that points to it has left the
  // node.
  n0->detachUnionFromNode(&joined);
  n0->detachRender(&plain);
  n0->detachRender(&grouped);
  stream->release();
}

TEST_F(TasksQueueTest, ActionsOutsideTheTableAreRefused)
{
  HxSrRndSgTaskSnapshot snapshot;
  snapshot.manager = &queue.snapshotsManager();
  HxSrRndSgTaskAction action;
  action.type = 6;
  // The action type is checked against the table before it is used, so an unknown type raises an
  // error and changes nothing.
  EXPECT_EQ(thrownCode([&] { HxSrRndSgTaskExecutor::m_TaskActionsApplier.applyAction(snapshot, action); }),
            long(kSgInvalidIndex));
  // Two different refusals: type 3 lies outside the table and gives an index error, while type 2
  // is a valid entry that has just been emptied and gives a missing object.
  EXPECT_EQ(thrownCode([] { HxSrRndSgTaskExecutor::getImplementor(3); }), long(kSgInvalidIndex));
  HxSrRndSgTaskExecutor::installImplementor(2, nullptr);
  EXPECT_EQ(thrownCode([] { HxSrRndSgTaskExecutor::getImplementor(2); }), long(kSgMissingObject));
}

TEST(TaskSnapshots, IntersectionRecordsAreCopiedButNeverOntoThemselves)
{
  HxSrRndSgRender a, b;
  HxSrRndSgIntersect source;
  source.m_triangles = 12;
  source.m_lines = true;
  source.m_partners[&a] = &b;
  HxSrRndSgIntersect copy;
  copy.m_partners[&b] = nullptr; // replaced, not merged
  HxSrRndSgTaskSnapshotsManager::cloneIntersectionData(copy, source);
  EXPECT_EQ(copy.m_triangles, 12);
  EXPECT_TRUE(copy.m_lines);
  // Equal maps mean that the old entry for b is gone and only a's entry is there.
  EXPECT_EQ(copy.m_partners, source.m_partners);
  // The copy replaces the target's partners, so copying a record onto itself could empty it before
  // it is read. The entry and the triangle count must survive.
  HxSrRndSgTaskSnapshotsManager::cloneIntersectionData(source, source);
  EXPECT_EQ(source.m_partners.size(), 1u);
  EXPECT_EQ(source.m_triangles, 12);
}

TEST_F(TasksQueueTest, WorkerThreadsFollowTheSettings)
{
  // The same queue goes from one worker to two, so the second round also checks that a raised
  // setting is picked up by a queue that has already started a thread.
  for (uint32_t threads : {1u, 2u}) {
    manager.globalSettings().m_maxThreads = threads;
    queue.appendTask(at(node()), HxSrRndSgTask::kTreeBalancing, nullptr);
    queue.beginQueueProcessing();
    queue.waitQueueProcessing();
    EXPECT_EQ(queue.numManagedThreads(), threads);
    // The event exists only from two workers up.
    EXPECT_EQ(queue.hasEvent(), threads >= 2);
    EXPECT_EQ(queue.numQueued(), 0u);
  }
}

// Tasks at the nodes of a binary tree, each blocked by its parent's: every task ends,
// every flag is reset, and no task starts before the one it waits for has finished.
TEST_F(TasksQueueTest, FourWorkersRunEveryTaskAfterItsDependencies)
{
  // Large enough for four workers to have many tasks ready at once, after a narrow start in which
  // only the root's task can run.
  constexpr size_t kNodes = 400;
  for (uint32_t threads : {4u, 0u}) {
    manager.globalSettings().m_maxThreads = threads;
    nodes.clear();
    std::vector<TestNode*> tree;
    // Each pair of renders sits in its own allocation, so the addresses given to the nodes stay
    // valid while the vector grows.
    std::vector<std::unique_ptr<HxSrRndSgRender[]>> renders;
    for (size_t i = 0; i < kNodes; ++i) {
      tree.push_back(node());
      renders.emplace_back(new HxSrRndSgRender[2]);
      for (int r = 0; r < 2; ++r) {
        renders.back()[r].m_renderFlags = kStatusFlag;
        tree.back()->attachToNode(&renders.back()[r]);
      }
    }
    std::mt19937 rng(5);
    std::vector<HxSrRndSgTask*> tasks;
    for (size_t i = 0; i < kNodes; ++i)
      tasks.push_back(queue.appendTask(at(tree[i]), HxSrRndSgTask::kTreeBalancing, data(i)));
    // Node i waits for node (i - 1) / 2: 1 and 2 wait for 0, and 4 waits for 1. All tasks were
    // appended beforehand, so each link finds a real task and no placeholder is made.
    for (size_t i = 1; i < kNodes; ++i)
      queue.setDependency(tasks[i], at(tree[(i - 1) / 2]), HxSrRndSgTaskRef::kBlocking);
    {
      std::lock_guard<std::mutex> lock(executor.mutex);
      executor.executed.clear();
      // Spans of the previous round would otherwise stand in for tasks that failed to run in this
      // one.
      executor.spans.clear();
    }
    queue.beginQueueProcessing();
    queue.waitQueueProcessing();
    EXPECT_EQ(executed().size(), kNodes) << threads;
    EXPECT_EQ(queue.numQueued(), 0u);
    // Read without the lock, since the wait is over and no worker writes spans any more. The
    // parent's end tick must lie before the child's start tick, so the two runs cannot have
    // overlapped.
    for (size_t i = 1; i < kNodes; ++i)
      ASSERT_LT(executor.spans[(i - 1) / 2].second, executor.spans[i].first) << i;
    for (size_t i = 0; i < kNodes; ++i) {
      for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(renders[i][r].m_renderFlags, 0u);
        tree[i]->detachRender(&renders[i][r]);
      }
    }
  }
}

TEST_F(TasksQueueTest, StoppingLetsRunningTasksFinishOrAbortsThem)
{
  manager.globalSettings().m_maxThreads = 1;
  for (bool cancel : {false, true}) {
    TestNode* n = node();
    HxSrRndSgRender render;
    render.m_renderFlags = kStatusFlag;
    n->attachToNode(&render);
    // The worker raises entered once it is inside the task and then spins until go is set, which
    // keeps the task running for as long as the test needs.
    std::atomic<bool> entered{false}, go{false};
    executor.during = [&](HxSrRndSgTaskSnapshot&) {
      entered = true;
      while (!go)
        std::this_thread::yield();
    };
    queue.appendTask(at(n), HxSrRndSgTask::kTreeBalancing, nullptr);
    queue.beginQueueProcessing();
    // Without this wait the stop could arrive while the task is still queued, and the test would
    // not be about a running task.
    while (!entered)
      std::this_thread::yield();
    // The test thread is about to sit in stopQueueProcessing while the task waits for go, so
    // another thread has to set it. The delay lets the stop begin first.
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      go = true;
    });
    queue.stopQueueProcessing(cancel);
    release.join();
    // A plain stop lets the task's actions be applied and the flag is cleared; a cancelling stop
    // drops them and the flag stays.
    EXPECT_EQ(render.m_renderFlags, cancel ? kStatusFlag : 0u) << cancel;
    EXPECT_EQ(queue.numQueued(), 0u);
    n->detachRender(&render);
    executor.during = nullptr;
  }
}

// A hold on applying keeps a task's changes out of the graph once made, until the hold ends;
// a stop lets the worker go on, the changes applied or, when cancelled, dropped.
TEST_F(TasksQueueTest, HeldApplyingWaitsForTheReleaseOrAStop)
{
  manager.globalSettings().m_maxThreads = 1;
  enum class Ending
  {
    kRelease,
    kStop,
    kCancel
  };
  for (const Ending ending : {Ending::kRelease, Ending::kStop, Ending::kCancel}) {
    TestNode* n = node();
    HxSrRndSgRender render;
    render.m_renderFlags = kStatusFlag;
    n->attachToNode(&render);
    // Set before the task is queued, so the worker cannot apply anything ahead of the hold.
    queue.holdApplying(true);
    queue.appendTask(at(n), HxSrRndSgTask::kTreeBalancing, data(3));
    queue.beginQueueProcessing();
    // Waits up to 20000 times 100 microseconds, at least two seconds, so a worker that never runs
    // fails the check below and does not hang the test.
    for (int i = 0; i < 20000 && executed().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    ASSERT_EQ(executed(), std::vector<void*>{data(3)});
    // The log entry is written after the actions are recorded, so they exist by now. The pause
    // gives a worker that ignored the hold time to apply them and be caught.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(render.m_renderFlags, kStatusFlag) << "made, not applied while held";
    if (ending == Ending::kRelease) {
      queue.holdApplying(false);
      queue.waitQueueProcessing();
    } else {
      // Stops with the hold still in force, so the call has to get the waiting worker past it. The
      // hold is lifted only afterwards, to leave the queue ready for the next round.
      queue.stopQueueProcessing(ending == Ending::kCancel);
      queue.holdApplying(false);
    }
    EXPECT_EQ(render.m_renderFlags, ending == Ending::kCancel ? kStatusFlag : 0u) << int(ending);
    EXPECT_EQ(queue.numQueued(), 0u);
    n->detachRender(&render);
    std::lock_guard<std::mutex> lock(executor.mutex);
    executor.executed.clear();
  }
}

// A running worker may be reading its task's streams' arrays, except while it waits on a hold on
// applying: its changes are made, and the copies of arrays retired meanwhile can go.
TEST_F(TasksQueueTest, AWorkerWaitingOnTheHoldReadsNoArrays)
{
  manager.globalSettings().m_maxThreads = 1;
  for (const bool held : {false, true}) {
    TestNode* n = node();
    HxSrRndSgRender render;
    render.m_renderFlags = kStatusFlag;
    n->attachToNode(&render);
    // In the held round go is already true, so the task runs on to the hold. In the other round it
    // keeps the worker inside the hook until the test has made its checks.
    std::atomic<bool> readingWhileMade{false}, go{held};
    executor.during = [&](HxSrRndSgTaskSnapshot&) {
      readingWhileMade = queue.mayReadArrays();
      while (!go)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    };
    queue.holdApplying(held);
    queue.appendTask(at(n), HxSrRndSgTask::kTreeBalancing, data(3));
    queue.beginQueueProcessing();
    for (int i = 0; i < 20000 && executed().empty() && !readingWhileMade; ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    // The log entry appears before the worker reaches the hold, so mayReadArrays can stay true for
    // a moment; the held round polls until it turns false.
    for (int i = 0; i < 20000 && held && queue.mayReadArrays(); ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_TRUE(readingWhileMade) << held;
    // The worker counts as running in both rounds, so the number of running threads alone cannot
    // tell whether arrays may be read.
    EXPECT_EQ(queue.numThreadsRunning(), 1u) << held;
    EXPECT_EQ(queue.mayReadArrays(), !held) << "waiting on the hold, or making its changes";
    EXPECT_EQ(render.m_renderFlags, kStatusFlag) << "not applied yet";
    // Each round needs only one of these two releases: go frees the worker in the hook, ending the
    // hold frees the one that waits to apply.
    go = true;
    queue.holdApplying(false);
    queue.waitQueueProcessing();
    EXPECT_EQ(render.m_renderFlags, 0u) << held;
    EXPECT_FALSE(queue.mayReadArrays()) << "none runs";
    executor.during = nullptr;
    std::lock_guard<std::mutex> lock(executor.mutex);
    executor.executed.clear();
  }
}

// Tasks take tickets as they begin and hold them until they end: the oldest running task's
// ticket tells what every running task began after.
TEST_F(TasksQueueTest, RunningTasksHoldTheirTicketsUntilTheyEnd)
{
  manager.globalSettings().m_maxThreads = 2;
  EXPECT_EQ(queue.oldestRunningTicket(), queue.nextTaskTicket()) << "none runs";
  const uint64_t first = queue.nextTaskTicket();
  std::atomic<int> entered{0};
  std::atomic<bool> goFirst{false}, goSecond{false};
  // Each task has its own gate, chosen by its data, so the test decides which of the two ends
  // first.
  executor.during = [&](HxSrRndSgTaskSnapshot& s) {
    ++entered;
    const std::atomic<bool>& go = s.data == data(1) ? goFirst : goSecond;
    while (!go)
      std::this_thread::yield();
  };
  // Polls for a limited time and then evaluates the condition once more, so the result reflects
  // the state at the end of the wait.
  auto waitFor = [](const std::function<bool()>& condition) {
    for (int i = 0; i < 20000 && !condition(); ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    return condition();
  };
  TestNode* a = node();
  TestNode* b = node();
  HxSrRndSgRender renderA, renderB;
  a->attachToNode(&renderA);
  b->attachToNode(&renderB);
  queue.appendTask(at(a), HxSrRndSgTask::kTreeBalancing, data(1));
  queue.beginQueueProcessing();
  // The ticket is taken when a task begins, so the test waits for the hook to be entered before it
  // compares tickets.
  ASSERT_TRUE(waitFor([&] { return entered == 1; }));
  EXPECT_EQ(queue.oldestRunningTicket(), first);
  EXPECT_EQ(queue.nextTaskTicket(), first + 1);
  // A second task begins while the first runs, and ends before it.
  queue.appendTask(at(b), HxSrRndSgTask::kTreeBalancing, data(2));
  // Starts a further pass while the first task is still running, which brings in the second
  // worker.
  queue.beginQueueProcessing();
  ASSERT_TRUE(waitFor([&] { return entered == 2; }));
  EXPECT_EQ(queue.oldestRunningTicket(), first) << "the older of the two running";
  EXPECT_EQ(queue.nextTaskTicket(), first + 2);
  goSecond = true;
  ASSERT_TRUE(waitFor([&] { return executed().size() == 1; }));
  EXPECT_EQ(executed().front(), data(2));
  // The younger task ends first and the oldest ticket does not move, because it follows the oldest
  // task still running and not the latest one to end.
  EXPECT_EQ(queue.oldestRunningTicket(), first) << "the first still runs";
  goFirst = true;
  queue.waitQueueProcessing();
  // With nothing running the oldest ticket equals the next one to be handed out: two tasks ran, so
  // both are first + 2.
  EXPECT_EQ(queue.oldestRunningTicket(), first + 2) << "both ended";
  EXPECT_EQ(queue.nextTaskTicket(), first + 2);
  a->detachRender(&renderA);
  b->detachRender(&renderB);
  executor.during = nullptr;
}

TEST_F(TasksQueueTest, ManagingStateStartsProcessingAsTheHintSays)
{
  manager.globalSettings().m_maxThreads = 2;
  queue.appendTask(at(node()), HxSrRndSgTask::kTreeBalancing, data(1));
  // The delay hint leaves the task in the queue although the state changes.
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kUpdating, HxSrRndSgSceneGraphGlobal::kDelayProcessing);
  EXPECT_TRUE(executed().empty());
  EXPECT_EQ(queue.numQueued(), 1u);
  // This hint starts the queue and waits for it, so the results can be checked without
  // waitQueueProcessing even though workers are enabled.
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kRendering, HxSrRndSgSceneGraphGlobal::kStartAndWait);
  EXPECT_EQ(executed(), std::vector<void*>{data(1)});
  EXPECT_EQ(queue.numQueued(), 0u);
}

// Tasks at the nodes of a real octree run under its locks, and a scene graph that goes
// takes its tasks with it.
TEST(TasksQueueOnTrees, TasksFollowTheirSceneGraph)
{
  TestExecutor executor;
  // Clears the implementor even when an ASSERT leaves the test early. It stands after the executor
  // and before the scene, so the scene and its queue go first, then the table entry, then the
  // executor.
  struct Installed
  {
    explicit Installed(const HxSrRndSgTaskExecutor* e) { HxSrRndSgTaskExecutor::installImplementor(0, e); }
    ~Installed() { HxSrRndSgTaskExecutor::installImplementor(0, nullptr); }
  } installed(&executor);
  SceneGraphFixture scene;
  scene.manager.globalSettings().m_maxThreads = 2;
  std::vector<uint64_t> ids;
  // Unit boxes spaced 2 apart along x, so they never touch: box 3 spans 6 to 7.
  for (int i = 0; i < 50; ++i)
    ids.push_back(SceneGraphFixture::id(scene.addStream(HxGeExtents3d({i * 2.0, 0, 0}, {i * 2.0 + 1, 1, 1}))));
  scene.graph->appendStreams(ids.data(), uint32_t(ids.size()));
  HxSrRndSgTasksQueue& queue = scene.manager.tasksQueue();
  std::vector<HxSrRndSgRender*> renders;
  for (auto& s : scene.streams) {
    HxSrRndSgRender* r = s->firstExpand()->renderIn(scene.graph);
    r->m_renderFlags |= kStatusFlag;
    renders.push_back(r);
    // Renders that share a node also share its unrun task, and that one task resets the flags of
    // all renders captured there. There may thus be fewer tasks than renders.
    queue.appendTask({HxSrRndSgRootNode::nodeOf(r), r->m_treeId, scene.graph}, HxSrRndSgTask::kTreeBalancing, nullptr);
  }
  // Makes sure that the renders really were placed in a tree, without which the locks would not be
  // exercised.
  ASSERT_NE(renders[0]->m_treeId, HxSrRndSgRender::kNoTree);
  queue.beginQueueProcessing();
  queue.waitQueueProcessing();
  for (HxSrRndSgRender* r : renders)
    EXPECT_EQ(r->m_renderFlags & kStatusFlag, 0u);
  EXPECT_EQ(queue.numQueued(), 0u);

  // Queued but not started, so the task is still waiting when its scene graph is released and must
  // go with it.
  queue.appendTask({HxSrRndSgRootNode::nodeOf(renders[0]), renders[0]->m_treeId, scene.graph},
                   HxSrRndSgTask::kTreeBalancing, nullptr);
  scene.manager.releaseSceneGraph(scene.graph);
  // Gives the fixture a live graph again in place of the released one.
  scene.graph = scene.manager.createSceneGraph();
  EXPECT_EQ(queue.numQueued(), 0u);
}
