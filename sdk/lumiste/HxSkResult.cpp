#include "lumiste/HxSkResult.h"

const char* hxSkResultText(int code)
{
  switch (code)
  {
    case eHxSkOk: return "No error";
    case eHxSkInvalidInput: return "Invalid input";
    case eHxSkCantOpenFile: return "Can't open the file";
    case eHxSkFileReadError: return "File read error";
    case eHxSkFileWriteError: return "File write error";
    case eHxSkBadFileFormat: return "The file is not in the expected format";
    case eHxSkDamagedFile: return "The file is damaged";
    case eHxSkUnsupportedVersion: return "The file was written by a newer version";
    case eHxSkNotOpenedForWrite: return "The object is not opened for write";
    case eHxSkInvalidIndex: return "Invalid index";
    case eHxSkWrongOptionType: return "The option has another value type";
    case eHxSkNullObjectPtr: return "Null object pointer";
    case eHxSkNotInitialized: return "The Lumiste SDK is not initialized";
    case eHxSkUnknownOption: return "Unknown option";
    case eHxSkDuplicateName: return "An object with this name already exists";
    case eHxSkInvalidObjectId: return "The object id is invalid or its object was erased";
    case eHxSkEmptyImport: return "The file holds nothing to import";
    case eHxSkImportFailed: return "The importer failed";
    case eHxSkOutOfMemory: return "Not enough memory";
    case eHxSkImportModuleMissed:
      return "The import module or some of the modules which are need for the import module is missed.";
    case eHxSkImportedWithWarnings: return "Imported with warnings";
    default: return "Unknown error";
  }
}
