#pragma once
// Routes changes of state branches (trees of entity ids the device keeps for highlighting
// and visibility) to whoever must hear of them: the expansion whose stream names the
// branch, or the enclosing branch of a nested one.

#include <cstdint>
#include <map>
#include <utility>

class HxSrRndSgExpand;

class HxSrRndSgStateBranchReactors {
 public:
  struct Requestor {
    int32_t kind = 0;   // 0: data is an expansion; 1: data is the enclosing branch id
    uint64_t data = 0;
    bool operator<(const Requestor& o) const { return std::make_pair(kind, data) < std::make_pair(o.kind, o.data); }
  };
  class Reactor {
   public:
    virtual ~Reactor() = default;
    virtual void stateBranchChanged(const Requestor& requestor, uint64_t branchId) = 0;
  };
  using Reactors = std::map<Requestor, uint64_t>;  // requestor -> reactor id

  // Ids start at 1 and are never reused.
  uint64_t registerReactor(Reactor* reactor);
  void unregisterReactor(uint64_t reactorId, bool notify);
  void appendBranchAction(const Requestor& requestor, uint64_t branchId, uint64_t reactorId, bool notify);
  void detachBranchAction(const Requestor& requestor, uint64_t branchId, bool notify);
  void executeBranchActions(uint64_t branchId);
  void destroyBranchActions(uint64_t branchId, bool notify);
  void clearBranchActions(bool notify);
  void clearReactors(bool notify);
  bool hasBranch(uint64_t branchId) const { return m_branchActions.count(branchId) != 0; }
  const Reactors* branch(uint64_t branchId) const;

 private:
  // Tells one requestor's reactor that the branch changed (nothing without that reactor).
  void executeAction(uint64_t reactorId, const Requestor& requestor, uint64_t branchId);

  std::map<uint64_t, Reactors> m_branchActions;
  std::map<uint64_t, Reactor*> m_reactors;
  uint64_t m_lastReactorId = 0;
};

class HxSrRndSgStateBranchController {
 public:
  // Told when a branch that an expansion's stream names has changed.
  class StateBranchModfifiedReactor {
   public:
    virtual ~StateBranchModfifiedReactor() = default;
    virtual void stateBranchModified(HxSrRndSgExpand* expand, uint64_t branchId) = 0;
    // The identity of the manager the reactor reports for.
    virtual uint64_t managerId() const = 0;
  };

  HxSrRndSgStateBranchController();
  virtual ~HxSrRndSgStateBranchController() = default;
  HxSrRndSgStateBranchController(const HxSrRndSgStateBranchController&) = delete;
  HxSrRndSgStateBranchController& operator=(const HxSrRndSgStateBranchController&) = delete;

  bool doesStateBranchManaged(uint64_t branchId) const { return m_reactors.hasBranch(branchId); }
  // Registers the expansion's own action for the branch. The paths manager adds the
  // branches of the blocks nested in an exploded block reference.
  virtual void stateBranchAdded(uint64_t branchId, HxSrRndSgExpand* expand);
  // Registers a nested branch whose changes concern the enclosing one.
  void nestedStateBranchAdded(uint64_t childBranchId, uint64_t parentBranchId);
  void stateBranchUpdated(uint64_t branchId) { m_reactors.executeBranchActions(branchId); }
  void stateBranchDeleted(uint64_t branchId) { m_reactors.destroyBranchActions(branchId, false); }
  void setModificationReactor(StateBranchModfifiedReactor* reactor) { m_modified = reactor; }
  HxSrRndSgStateBranchReactors& reactors() { return m_reactors; }
  StateBranchModfifiedReactor* modificationReactor() const { return m_modified; }

 private:
  struct Controller : HxSrRndSgStateBranchReactors::Reactor {
    explicit Controller(HxSrRndSgStateBranchController* owner) : owner(owner) {}
    HxSrRndSgStateBranchController* owner;
  };
  // A nested branch changed: the enclosing branch's actions run.
  struct Coordinator : Controller {
    using Controller::Controller;
    void stateBranchChanged(const HxSrRndSgStateBranchReactors::Requestor& r, uint64_t) override {
      owner->m_reactors.executeBranchActions(r.data);
    }
  };
  // A branch changed: the expansion that names it is reported.
  struct Resolver : Controller {
    using Controller::Controller;
    void stateBranchChanged(const HxSrRndSgStateBranchReactors::Requestor& r, uint64_t branchId) override {
      if (owner->m_modified) owner->m_modified->stateBranchModified(reinterpret_cast<HxSrRndSgExpand*>(r.data), branchId);
    }
  };

  HxSrRndSgStateBranchReactors m_reactors;
  Coordinator m_coordinator{this};
  Resolver m_resolver{this};
  uint64_t m_coordinatorId;
  uint64_t m_resolverId;
  StateBranchModfifiedReactor* m_modified = nullptr;
};
