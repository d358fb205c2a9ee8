// The revision controller's work on the open revision storage: opening, the branch and
// commit lists, checking out, switching and the differences between commits.
#include "app/HxRevisionController.h"

#include "kit/HxError.h"
#include "lumiste/params/HxSkDwgImportParams.h"
#include "revisions/HxCommitDescription.h"
#include "wf/HxWfStorage.h"

#include <algorithm>

namespace {

// A linear search that gives the position in the list or -1. Callers must test for a negative
// result before casting it to unsigned.
int indexOfDigest(const HxArray<HxCommitDescription>& commits, const HxWfDigest& digest)
{
  for (unsigned i = 0; i < commits.size(); ++i)
    if (commits[i].digest == digest)
      return int(i);
  return -1;
}

// Gathers all that the views show of one commit. Author, message and date come from the
// annotation, while branches and isBranchHead are left for the caller, who knows how the commit
// was reached.
HxCommitDescription describe(const HxWfStorage& storage, const HxWfDigest& digest)
{
  HxCommitDescription commit;
  commit.commitInfo = storage.getCommitInfo(digest);
  commit.digest = commit.commitInfo.digest;
  commit.id = HxCommitDescription::idText(commit.digest);
  commit.author = commit.commitInfo.annotation.author;
  commit.message = commit.commitInfo.annotation.message;
  commit.commitInfo.annotation.date.strftime(L"%m/%d/%Y %X", commit.dateText);
  for (const HxWfDigest& parent : commit.commitInfo.parents) {
    commit.parentIds.append(HxCommitDescription::idText(parent));
    // Inserting into the map keeps an entry that is already there. In a merge where handle 2A
    // differs from both parents, the change against the first parent stays. A commit without
    // parents has no changes.
    for (const auto& change : storage.getRevisionDifferences(parent, digest))
      commit.changes.insert(change);
  }
  return commit;
}

// Adds the commit's ancestors to the list, depth first; an ancestor already listed is only
// walked again when it gains the branch.
void walkParents(const HxWfStorage& storage, const HxWfDigest& digest, const HxString& branch,
                 HxArray<HxCommitDescription>& commits)
{
  // The branch name doubles as the visited mark. If a merge has parents A and B that both descend
  // from R, R gains the branch through A, and the walk through B stops there. The recursion goes
  // as deep as the history is long.
  for (const HxWfDigest& parent : storage.getCommitInfo(digest).parents) {
    const int index = indexOfDigest(commits, parent);
    if (index < 0) {
      HxCommitDescription made = describe(storage, parent);
      made.branches.append(branch);
      commits.append(made);
    } else if (commits[unsigned(index)].branches.contains(branch)) {
      continue;
    } else {
      commits[unsigned(index)].branches.append(branch);
    }
    walkParents(storage, parent, branch, commits);
  }
}

} // namespace

bool HxRevisionController::openStorage(const HxString& path, HxSkBaseImportParams* params)
{
  // Read everything first: a file that fails leaves the open storage as it is.
  std::unique_ptr<HxWfStorage> storage = HxWfStorage::open(path);
  std::shared_ptr<HxDbDatabase> database(storage->checkout(L"master"));
  // Both reads above can throw, so the old state is dropped only after they have succeeded.
  reset();
  m_storage = std::move(storage);
  m_pDb = std::move(database);
  // The cast gives null when the parameters are null or of another kind.
  m_pImportParams = dynamic_cast<HxSkDwgImportParams*>(params);

  HxArray<HxString> branchNames;
  HxArray<HxCommitDescription> commits;
  // loadBranches returns empty lists unless the database and the storage are both set, so it has
  // to follow the assignments above.
  loadBranches(branchNames, commits);
  // The list is sorted, so the first entry is the newest commit. If it is not on master, the
  // database just checked out is moved to it.
  if (!commits.isEmpty() && !commits[0].branches.contains(L"master"))
    loadDatabaseAtRevision(commits[0]);
  // One entry of the layout dictionary is not counted: three layouts give 2, and an empty
  // dictionary gives 0 instead of -1.
  m_nSpaces = std::max(int(m_pDb->layoutDictionary().size()) - 1, 0);
  return true;
}

void HxRevisionController::reset()
{
  m_pDb.reset();
  m_storage.reset();
}

// Each reference adds its head and then, through walkParents, the head's history. A commit shared
// by several branches appears once and collects their names.
void HxRevisionController::loadBranches(HxArray<HxString>& branchNames, HxArray<HxCommitDescription>& commits)
{
  branchNames.clear();
  commits.clear();
  if (!m_pDb || !m_storage)
    return;
  for (const auto& reference : m_storage->getReferences()) {
    const HxString& branch = reference.first;
    branchNames.append(branch);
    const int index = indexOfDigest(commits, reference.second);
    if (index < 0) {
      HxCommitDescription head = describe(*m_storage, reference.second);
      head.isBranchHead = true;
      head.branches.append(branch);
      commits.append(head);
    } else if (!commits[unsigned(index)].branches.contains(branch)) {
      commits[unsigned(index)].branches.append(branch);
    }
    walkParents(*m_storage, reference.second, branch, commits);
  }
  // The walk leaves the commits in depth-first order, so sorting has to wait until every branch is
  // in.
  sortCommitsNewestFirst(commits);
}

HxString HxRevisionController::currentBranchName() const
{
  return m_pDb ? m_pDb->localBranch() : HxString();
}

bool HxRevisionController::loadDatabaseAtRevision(const HxCommitDescription& commit)
{
  if (!m_pDb)
    return false;
  HxString branch = currentBranchName();
  // The current branch is kept if it holds the commit, otherwise the commit's first branch is
  // taken. The commit must therefore name at least one branch.
  if (!commit.branches.contains(branch))
    branch = commit.branches.at(0);
  // The reference moves first, because switchBranch then brings the database to wherever the
  // branch points. Unlike checkoutDatabase, this changes the branch itself.
  m_storage->setReference(branch, commit.digest);
  m_storage->switchBranch(*m_pDb, branch);
  return true;
}

bool HxRevisionController::switchToBranch(const HxString& branch, HxString* message)
{
  if (message)
    *message = HxString();
  if (!m_pDb || branch.isEmpty() || currentBranchName().isEmpty())
    return false;
  // Asking for the present branch also returns false, but with a text. A false result with an
  // empty message means there was no database or no branch name.
  if (branch == currentBranchName()) {
    if (message)
      *message = L"There is nothing to switch";
    return false;
  }
  m_storage->switchBranch(*m_pDb, branch);
  return true;
}

std::shared_ptr<HxDbDatabase> HxRevisionController::checkoutDatabase(const HxCommitDescription& commit)
{
  if (!m_pDb)
    return nullptr;
  // A database of its own at the commit: the branch reference stays where it is, so looking
  // at an older commit never drops the newer ones from the branch.
  return std::shared_ptr<HxDbDatabase>(m_storage->checkout(commit.digest, commit.branches.at(0)));
}

// Fills entities, operations and, if asked for, handles in step, so the same index describes one
// change in each. Without a database or a current branch they come back empty.
void HxRevisionController::getDifferences(const HxCommitDescription& older, const HxCommitDescription& newer,
                                          HxArray<HxString>& entities, HxArray<HxString>& operations,
                                          HxArray<HxString>* handles, std::shared_ptr<HxDbDatabase>* olderDb,
                                          std::shared_ptr<HxDbDatabase>* newerDb)
{
  entities.clear();
  operations.clear();
  if (handles)
    handles->clear();
  if (!m_pDb || currentBranchName().isEmpty())
    return;
  for (const auto& change : m_storage->getRevisionDifferences(older.digest, newer.digest)) {
    if (handles)
      handles->append(HxString().format(L"%llX", static_cast<unsigned long long>(change.first)));
    // The object is looked for in the current database, then at the older commit, then at the
    // newer one, since an added or deleted object may exist in only one of them. Each checkout is
    // made on first need and left in the caller's pointer, so a later change or call can use it
    // again.
    const HxDbObjectRecord* object = m_pDb->findObject(change.first);
    if (!object && olderDb) {
      if (!*olderDb)
        *olderDb = checkoutDatabase(older);
      object = (*olderDb)->findObject(change.first);
    }
    if (!object && newerDb) {
      if (!*newerDb)
        *newerDb = checkoutDatabase(newer);
      object = (*newerDb)->findObject(change.first);
    }
    HxString name = object ? object->className : HxString(L"Undefined");
    // The class prefix is cut for display: "AcDbLine" becomes "Line".
    if (name.left(4) == L"AcDb")
      name = name.mid(4);
    entities.append(name);
    operations.append(change.second == HxWfStorage::kAdded      ? L"Added"
                      : change.second == HxWfStorage::kModified ? L"Modified"
                                                                : L"Deleted");
  }
}
