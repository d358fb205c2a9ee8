#pragma once

#include "kit/HxKitExport.h"

// Result codes of the kit. The numbers are part of the contract with modules and
// callers that report them (an exporter returns 0x20000 plus a kit code), so they never change.
enum HxResult : int {
  kOk = 0,
  kNotImplementedYet = 1,
  kNotApplicable = 2,
  kNotThatKindOfClass = 4,
  kInvalidInput = 5,
  kOutOfMemory = 9,
  kNullObjectPointer = 12,
  kNullObjectHandle = 16,
  kInvalidIndex = 28,
  kEndOfFile = 51,
  kFileNotFound = 52,
  kFileAccessError = 53,
  kInvalidCount = 145,
  kNotInitializedYet = 255,
  kInvalidDataSize = 302,
  kExtendedError = 313,
  kNullPtr = 417,
  kSyntaxError = 464,
  kInvalidProperties = 478,
};

// The English message of a result code ("Out of memory" for kOutOfMemory); a code
// the kit does not know gives "Unknown error".
HXKIT_EXPORT const char* hxResultMessage(HxResult code);
