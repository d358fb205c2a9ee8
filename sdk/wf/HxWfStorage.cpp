/*
 * Keeps a drawing's revisions by digest, with branch names that refer to them. A commit serializes
 * the database, derives the digest from parents, annotation and content, and moves the branch to
 * the new revision. Checkout, branch switching and comparison go the other way, rebuilding
 * databases from the stored bytes. Commits, reference changes and branch switches pass through
 * `changeAndSave`, which puts the members back when saving fails.
 */
#include "wf/HxWfStorage.h"

#include "kit/HxError.h"

#include "db/HxDbByteStream.h"

namespace {

HxDbDatabase contentOf(const std::string& bytes)
{
  return HxDbDatabase::fromBytes(bytes);
}

} // namespace

// Does not read `info.digest`, so it can run before that is filled in. The order of the writes is
// part of a revision's identity: changing it would give the same revision another digest.
HxWfDigest HxWfStorage::revisionDigest(const HxWfCommitInfo& info, const std::string& content)
{
  HxDbByteWriter writer;
  for (const HxWfDigest& parent : info.parents)
    writer.writeBytes(parent.bytes.data(), parent.bytes.size());
  writer.writeString(info.annotation.author);
  writer.writeString(info.annotation.message);
  writer.writeInt32(info.annotation.date.julianDay());
  writer.writeInt32(info.annotation.date.msecsPastMidnight());
  writer.writeBlob(content);
  return HxWfDigest::of(writer.bytes());
}

std::unique_ptr<HxWfStorage> HxWfStorage::create(const HxString& path)
{
  std::unique_ptr<HxWfStorage> storage(new HxWfStorage(path));
  storage->save();
  return storage;
}

const HxWfStorage::Revision& HxWfStorage::revision(const HxWfDigest& digest) const
{
  const auto it = m_revisions.find(digest);
  if (it == m_revisions.end())
    throw HxError(kInvalidInput, L"The revision is not in the storage");
  return it->second;
}

const HxWfDigest& HxWfStorage::head(const HxString& branch) const
{
  const auto it = m_references.find(branch);
  if (it == m_references.end())
    throw HxError(kInvalidInput, L"There is no branch " + branch);
  return it->second;
}

const HxWfCommitInfo& HxWfStorage::getCommitInfo(const HxWfDigest& digest) const
{
  return revision(digest).info;
}

template <class Change>
void HxWfStorage::changeAndSave(Change change)
{
  // Full copies, taken before the change, so that a failed save can restore revisions, references
  // and local branch together before the exception goes on to the caller.
  auto revisions = m_revisions;
  auto references = m_references;
  const HxString localBranch = m_localBranch;
  change();
  try {
    save();
  } catch (...) {
    m_revisions = std::move(revisions);
    m_references = std::move(references);
    m_localBranch = localBranch;
    throw;
  }
}

HxWfDigest HxWfStorage::commit(const HxDbDatabase& database, const HxWfCommitAnnotation& annotation,
                               const HxString& branch, const std::vector<HxWfDigest>& mergedParents)
{
  if (branch.isEmpty())
    throw HxError(kInvalidInput, L"A revision needs a branch");
  Revision made;
  made.info.annotation = annotation;
  // The branch's present head goes first, ahead of the merged parents; the first commit on a new
  // branch has no such parent.
  const auto headIt = m_references.find(branch);
  if (headIt != m_references.end())
    made.info.parents.push_back(headIt->second);
  for (const HxWfDigest& parent : mergedParents) {
    // Called for its throw: an unknown merged parent ends the commit before anything has changed.
    revision(parent);
    made.info.parents.push_back(parent);
  }
  made.content = database.toBytes();
  made.info.digest = revisionDigest(made.info, made.content);
  changeAndSave([&] {
    // Copies `made`, whose digest is still needed below. A digest already present keeps its
    // existing entry.
    m_revisions.emplace(made.info.digest, made);
    m_references[branch] = made.info.digest;
    // The first branch committed to becomes the local one; later commits leave it alone.
    if (m_localBranch.isEmpty())
      m_localBranch = branch;
  });
  return made.info.digest;
}

void HxWfStorage::setReference(const HxString& branch, const HxWfDigest& digest)
{
  if (branch.isEmpty())
    throw HxError(kInvalidInput, L"A reference needs a name");
  // Throws for an unknown digest, so a branch is not pointed at a revision the storage lacks.
  revision(digest);
  changeAndSave([&] { m_references[branch] = digest; });
}

std::unique_ptr<HxDbDatabase> HxWfStorage::checkout(const HxString& branch)
{
  return checkout(head(branch), branch);
}

std::unique_ptr<HxDbDatabase> HxWfStorage::checkout(const HxWfDigest& digest, const HxString& branch) const
{
  auto database = std::make_unique<HxDbDatabase>(contentOf(revision(digest).content));
  database->setLocalBranch(branch);
  return database;
}

void HxWfStorage::switchBranch(HxDbDatabase& database, const HxString& branch)
{
  // Decoded before anything changes: an unknown branch throws here, with the storage and the
  // caller's database untouched. The database takes the new content after the save has succeeded.
  const HxDbDatabase content = contentOf(revision(head(branch)).content);
  changeAndSave([&] { m_localBranch = branch; });
  database.assignContent(content);
  database.setLocalBranch(branch);
}

HxWfStorage::Differences HxWfStorage::getRevisionDifferences(const HxWfDigest& from,
                                                            const HxWfDigest& to) const
{
  const HxDbDatabase older = contentOf(revision(from).content);
  const HxDbDatabase newer = contentOf(revision(to).content);
  Differences differences;
  // Finds added and modified objects; those equal in both revisions get no entry. With objects A
  // and B before, and a changed B and a new C after, this loop records B and C, and the next one
  // records A as deleted.
  for (const auto& entry : newer.objects()) {
    const HxDbObjectRecord* before = older.findObject(entry.first);
    if (!before)
      differences[entry.first] = kAdded;
    else if (*before != entry.second)
      differences[entry.first] = kModified;
  }
  for (const auto& entry : older.objects())
    if (!newer.findObject(entry.first))
      differences[entry.first] = kDeleted;
  return differences;
}
