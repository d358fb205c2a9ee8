#pragma once

#include <cstdint>

#include "kit/HxCodePage.h"
#include "kit/HxKitExport.h"
#include "kit/HxRxObject.h"
#include "kit/HxStreamBuf.h"
#include "kit/HxString.h"

namespace Hx {
// File access (bits; 0 asks only whether the file exists).
enum FileAccessMode : unsigned int
{
  kFileRead = 0x80000000u,
  kFileWrite = 0x40000000u
};
// Sharing asked for a file. POSIX files are not locked against other processes, so
// this is kept and reported by the stream only.
enum FileShareMode : int
{
  kShareDenyReadWrite = 0x10,
  kShareDenyWrite = 0x20,
  kShareDenyRead = 0x30,
  kShareDenyNo = 0x40
};
// What to do when the file exists or does not.
enum FileCreationDisposition : int
{
  kCreateNew = 1,        // fails when it exists
  kCreateAlways = 2,     // creates or empties it
  kOpenExisting = 3,     // fails when it is missing
  kOpenAlways = 4,       // opens or creates it
  kTruncateExisting = 5, // empties it; fails when it is missing
};
} // namespace Hx

// The operating system as the kit sees it: files, environment, code page.
class HXKIT_EXPORT HxRxSystemServices : public HxRxObject
{
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  // Opens or creates a file as a stream. A file that cannot be opened throws HxError
  // (kFileNotFound, kFileAccessError or kInvalidInput) naming the file and the reason.
  virtual HxStreamBufPtr createFile(const HxString& path, unsigned int accessMode = Hx::kFileRead,
                                    int shareMode = Hx::kShareDenyNo, int creationDisposition = Hx::kOpenExisting) = 0;
  // Whether the file exists (mode 0) and may be read or written as the mode bits ask.
  virtual bool accessFile(const HxString& path, unsigned int accessMode) = 0;
  // Size in bytes, or -1 when the file does not exist.
  virtual int64_t fileSize(const HxString& path) = 0;
  // Last modification, in seconds since 1970, or -1.
  virtual int64_t fileModificationTime(const HxString& path) = 0;
  virtual HxString environmentVariable(const HxString& name) = 0;
  // The code page of file names and of text exchanged with the system.
  virtual HxCodePageId systemCodePage() const = 0;
  // A new identifier no other call gives, as text
  // "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}" (random, version 4); empty when the system
  // gives no randomness.
  virtual HxString createGuid();

  static HxRxClass* g_pDesc;
};

HXKIT_EXPORT HxRxSystemServices* hxrxSystemServices();
