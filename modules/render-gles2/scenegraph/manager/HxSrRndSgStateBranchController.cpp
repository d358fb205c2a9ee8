// Branch actions, reactors and the controller's two routes.
#include "manager/HxSrRndSgStateBranchController.h"

// The increment comes first, so the first id is 1 and 0 never names a reactor. The map keeps only
// the pointer and does not delete the reactor.
uint64_t HxSrRndSgStateBranchReactors::registerReactor(Reactor* reactor) {
  m_reactors[++m_lastReactorId] = reactor;
  return m_lastReactorId;
}

// An unknown id or a null reactor is skipped silently, which lets callers pass id 0.
void HxSrRndSgStateBranchReactors::executeAction(uint64_t reactorId, const Requestor& requestor, uint64_t branchId) {
  auto it = m_reactors.find(reactorId);
  if (it != m_reactors.end() && it->second) it->second->stateBranchChanged(requestor, branchId);
}

const HxSrRndSgStateBranchReactors::Reactors* HxSrRndSgStateBranchReactors::branch(uint64_t branchId) const {
  auto it = m_branchActions.find(branchId);
  return it == m_branchActions.end() ? nullptr : &it->second;
}

// The reactor itself is erased last, because executeAction finds it by id while its actions are
// being removed.
void HxSrRndSgStateBranchReactors::unregisterReactor(uint64_t reactorId, bool notify) {
  if (!m_reactors.count(reactorId)) return;
  for (auto& branch : m_branchActions)
    for (auto it = branch.second.begin(); it != branch.second.end();) {
      if (it->second != reactorId) {
        ++it;
        continue;
      }
      if (notify) executeAction(reactorId, it->first, branch.first);
      it = branch.second.erase(it);
    }
  m_reactors.erase(reactorId);
}

// With notify set, the reactor being replaced is told, not the new one: changing a stored 1 to 2
// calls reactor 1. For a new requestor the stored 0 matches no reactor, so nobody is called.
void HxSrRndSgStateBranchReactors::appendBranchAction(const Requestor& requestor, uint64_t branchId,
                                                      uint64_t reactorId, bool notify) {
  uint64_t& stored = m_branchActions[branchId][requestor];  // a new requestor has reactor id 0
  if (notify && stored != reactorId) executeAction(stored, requestor, branchId);
  stored = reactorId;
}

void HxSrRndSgStateBranchReactors::detachBranchAction(const Requestor& requestor, uint64_t branchId, bool notify) {
  auto b = m_branchActions.find(branchId);
  if (b == m_branchActions.end()) return;
  auto it = b->second.find(requestor);
  if (it == b->second.end()) return;
  if (notify) executeAction(it->second, requestor, branchId);
  b->second.erase(it);
}

void HxSrRndSgStateBranchReactors::executeBranchActions(uint64_t branchId) {
  auto b = m_branchActions.find(branchId);
  if (b == m_branchActions.end()) return;
  // Reactors must not change this branch's actions while they run; a copy keeps the
  // walk safe even when one does.
  const Reactors actions = b->second;
  for (const auto& action : actions) executeAction(action.second, action.first, branchId);
}

void HxSrRndSgStateBranchReactors::destroyBranchActions(uint64_t branchId, bool notify) {
  auto b = m_branchActions.find(branchId);
  if (b == m_branchActions.end()) return;
  const Reactors actions = b->second;
  // The branch is erased before anyone is told, so a reactor that looks it up no longer finds it;
  // the copy supplies the actions to run.
  m_branchActions.erase(b);
  if (notify)
    for (const auto& action : actions) executeAction(action.second, action.first, branchId);
}

void HxSrRndSgStateBranchReactors::clearBranchActions(bool notify) {
  for (auto& branch : m_branchActions) {
    if (notify)
      for (const auto& action : branch.second) executeAction(action.second, action.first, branch.first);
    branch.second.clear();
  }
}

void HxSrRndSgStateBranchReactors::clearReactors(bool notify) {
  // Actions go first, since notifying needs the reactors still registered.
  clearBranchActions(notify);
  m_reactors.clear();
}

// Registration relies on m_reactors and both reactors being declared before the ids, as members
// are initialised in declaration order.
HxSrRndSgStateBranchController::HxSrRndSgStateBranchController()
    : m_coordinatorId(m_reactors.registerReactor(&m_coordinator)),
      m_resolverId(m_reactors.registerReactor(&m_resolver)) {}

// The expansion's address is part of the key, so adding the same expansion to a branch twice
// leaves one action.
void HxSrRndSgStateBranchController::stateBranchAdded(uint64_t branchId, HxSrRndSgExpand* expand) {
  m_reactors.appendBranchAction({0, reinterpret_cast<uint64_t>(expand)}, branchId, m_resolverId, false);
}

// The action is stored under the child and carries the parent's id. If 7 is nested in 3, updating
// 7 runs the actions of 3, whose expansions are reported with branch 3. Deeper nesting climbs the
// same way, so the nesting must not form a cycle.
void HxSrRndSgStateBranchController::nestedStateBranchAdded(uint64_t childBranchId, uint64_t parentBranchId) {
  m_reactors.appendBranchAction({1, parentBranchId}, childBranchId, m_coordinatorId, false);
}
