#pragma once

#include "kit/HxString.h"
#include "kit/HxTimeStamp.h"
#include "wf/HxWfDigest.h"

#include <vector>

// Who made a revision, why and when.
struct HxWfCommitAnnotation
{
  HxString author;
  HxString message;
  HxTimeStamp date{HxTimeStamp::kInitZero};
};

// One revision of a storage: its digest, its parents' digests (the first parent is the
// revision it was made on) and its annotation.
struct HxWfCommitInfo
{
  HxWfDigest digest;
  std::vector<HxWfDigest> parents;
  HxWfCommitAnnotation annotation;
};
