#pragma once

namespace HxDAI {

// How an instance is opened through its id.
enum OpenMode : int { kForRead = 0, kForWrite = 1, kForNotify = 2 };

// A model's access mode, as Model::mode() answers it.
enum AccessMode : int { kNoAccess = 0, kReadOnly = 1, kReadWrite = 2 };

// Aggregate kinds, as Aggr::aggrType() answers them.
enum AggrType : int { kArray = 0, kBag = 1, kList = 2, kSet = 3 };

}  // namespace HxDAI
