#pragma once

// Result codes of the Lumiste scene SDK. Operations that report through an optional result
// pointer or an HxSkError use these values; 0 and eHxSkImportedWithWarnings both mean the data is there.
enum HxSkResult
{
  eHxSkOk = 0,
  eHxSkInvalidInput = 1,
  eHxSkCantOpenFile = 3,
  eHxSkFileReadError = 4,
  eHxSkFileWriteError = 5,
  eHxSkBadFileFormat = 6,
  eHxSkDamagedFile = 7,
  eHxSkUnsupportedVersion = 8,
  eHxSkNotOpenedForWrite = 9,
  eHxSkInvalidIndex = 10,
  eHxSkWrongOptionType = 11,
  eHxSkNullObjectPtr = 12,
  eHxSkNotInitialized = 13,
  eHxSkUnknownOption = 14,
  eHxSkDuplicateName = 15,
  eHxSkInvalidObjectId = 16,
  eHxSkEmptyImport = 17,
  eHxSkImportFailed = 18,
  eHxSkOutOfMemory = 19,
  eHxSkImportModuleMissed = 67,
  eHxSkImportedWithWarnings = 127
};

// The SDK's English text for a result code; unknown codes get a generic text that names the code.
const char* hxSkResultText(int code);

// True for the results after which an import or read produced a usable database.
inline bool hxSkSucceeded(int code)
{
  return code == eHxSkOk || code == eHxSkImportedWithWarnings;
}
