#pragma once

#include "db/HxDbDatabase.h"
#include "kit/HxString.h"
#include "wf/HxWfCommitInfo.h"
#include "wf/HxWfExport.h"

#include <map>
#include <memory>
#include <string>

// A revision storage: every revision of one drawing, the branch references naming their
// heads and the local branch, kept in one ".ksf" file.
//
// Every change is written to the file at once: the new content goes to a file beside it,
// is flushed and then renamed over the old one, so a write that fails (or a crash) leaves
// the previous file whole and the storage as it was. Opening checks the file's seal and
// every count, offset and reference; a file that fails any check is refused with HxError.
class HXWF_EXPORT HxWfStorage
{
public:
  enum ChangeType
  {
    kAdded = 1,
    kDeleted = 2,
    kModified = 3
  };
  using Differences = std::map<HxDbHandle, ChangeType>;

  // The format version written into new files; files of other versions are refused.
  static constexpr std::uint32_t kFormatVersion = 1;

  // Makes a storage with no revisions at the path (written at once).
  static std::unique_ptr<HxWfStorage> create(const HxString& path);
  // Reads the storage kept at the path.
  static std::unique_ptr<HxWfStorage> open(const HxString& path);

  const HxString& path() const { return m_path; }

  // Stores the database's content as a new revision on the branch: its parent is the
  // branch head (none for a new branch) plus any further parents given; the branch then
  // points at it. Returns the new revision's digest.
  HxWfDigest commit(const HxDbDatabase& database, const HxWfCommitAnnotation& annotation, const HxString& branch,
                    const std::vector<HxWfDigest>& mergedParents = {});

  // Branch name to head digest, in name order.
  const std::map<HxString, HxWfDigest>& getReferences() const { return m_references; }
  // Points a branch (new or not) at a stored revision; HxError(kInvalidInput) for another digest.
  void setReference(const HxString& branch, const HxWfDigest& digest);
  // HxError(kInvalidInput) for a digest that is not stored.
  const HxWfCommitInfo& getCommitInfo(const HxWfDigest& digest) const;

  // The branch the storage's working database was last checked out or switched to.
  const HxString& getLocalBranch() const { return m_localBranch; }
  // A new database holding the branch head; its local branch is the branch.
  std::unique_ptr<HxDbDatabase> checkout(const HxString& branch);
  // A new database holding a stored revision, on the branch given; no reference moves.
  std::unique_ptr<HxDbDatabase> checkout(const HxWfDigest& digest, const HxString& branch) const;
  // Reloads the database in place with the branch head and makes the branch local.
  void switchBranch(HxDbDatabase& database, const HxString& branch);

  // Objects that differ from the revision 'from' to the revision 'to', by handle: added
  // (only in 'to'), deleted (only in 'from') or modified.
  Differences getRevisionDifferences(const HxWfDigest& from, const HxWfDigest& to) const;

  // A revision's digest seals its parents, its annotation and its content (the stored form
  // of its drawing): what a file names the revision by, and what opening it checks.
  static HxWfDigest revisionDigest(const HxWfCommitInfo& info, const std::string& content);

private:
  struct Revision
  {
    HxWfCommitInfo info;
    std::string content;
  };

  explicit HxWfStorage(const HxString& path) : m_path(path) {}
  const Revision& revision(const HxWfDigest& digest) const;
  const HxWfDigest& head(const HxString& branch) const;
  // Writes the file; on failure puts the state back as it was before the change.
  template <class Change>
  void changeAndSave(Change change);
  void save() const;

  std::string toBytes() const;
  void readBytes(const std::string& bytes);

  HxString m_path;
  std::map<HxWfDigest, Revision> m_revisions;
  std::map<HxString, HxWfDigest> m_references;
  HxString m_localBranch;
};
