#pragma once

#include "kit/HxArray.h"
#include "kit/HxString.h"
#include "wf/HxWfStorage.h"

#include <map>

// One commit of a revision storage as the revision views show it.
struct HxCommitDescription
{
  HxString id;         // the digest's 20 bytes as ISO 8859-1 text; graph links compare it
  HxWfDigest digest;
  HxWfCommitInfo commitInfo;
  HxString author;
  HxString message;
  HxString dateText;   // "%m/%d/%Y %X"
  HxArray<HxString> branches;  // branches whose history holds the commit, in the order found
  HxArray<HxString> parentIds; // in the same text form as id, first parent first
  std::map<HxDbHandle, HxWfStorage::ChangeType> changes;
  bool isBranchHead = false;

  HxCommitDescription() { commitInfo.annotation.date = HxTimeStamp(HxTimeStamp::kInitUniversalTime); }

  // The text form of a digest used for id and parentIds.
  static HxString idText(const HxWfDigest& digest);
};

// Orders commits newest first by their annotation dates. Commits with equal dates keep the
// order they came in, so the rows and graph columns of a history do not shuffle between loads.
void sortCommitsNewestFirst(HxArray<HxCommitDescription>& commits);
