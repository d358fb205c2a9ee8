#pragma once

#include "kit/HxNamedFile.h"
#include "kit/HxSmartPtr.h"
#include "kit/HxStreamBuf.h"
#include "kit/HxString.h"

namespace ObjKit {

// The toolkit's file access, all through the kit's system services. None of these throws
// for a file that is missing or cannot be opened: they answer false or null. A request the
// services refuse outright (a name they cannot take) throws from openForReading.
namespace HxObjFiles {
bool exists(const HxString& path);
bool isReadable(const HxString& path);
bool isWritable(const HxString& path);
// True for an existing regular file (not a folder, device or pipe).
bool isRegularFile(const HxString& path);
// True when both paths name one existing file.
bool isSameFile(const HxString& a, const HxString& b);
HxSmartPtr<HxStreamBuf> openForReading(const HxString& path);
// Creates or replaces the file.
HxSmartPtr<HxStreamBuf> createForWriting(const HxString& path);
// A new growable stream in memory.
HxSmartPtr<HxStreamBuf> newMemoryStream();
// A file a model names (its material library), read whole by the kit's reader of named files
// into a rewound memory stream; null where that reader refuses it (not a regular file, past
// the kind's size).
HxSmartPtr<HxStreamBuf> readNamedFile(const HxString& path, HxNamedFileKind kind);
// Copies everything from the start of source into target; false on any failure.
bool copyAll(HxStreamBuf* pSource, HxStreamBuf* pTarget);

// A path split at its last slash, backslashes turned into slashes first.
struct SplitPath
{
  HxString full;
  HxString folder;   // up to and including the last slash
  HxString fileName; // after the last slash
};
SplitPath split(const HxString& path);
} // namespace HxObjFiles

} // namespace ObjKit
