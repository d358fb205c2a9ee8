#pragma once

namespace HxSk
{
// How an id is opened: reading objects may be shared, writing is needed for every change.
enum OpenMode
{
  kForRead = 0,
  kForWrite = 1
};
} // namespace HxSk
