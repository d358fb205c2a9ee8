#include "kit/HxResult.h"

const char* hxResultMessage(HxResult code)
{
  switch (code) {
  case kOk: return "No error";
  case kNotImplementedYet: return "Not implemented yet";
  case kNotApplicable: return "Not applicable";
  case kInvalidInput: return "Invalid input";
  case kOutOfMemory: return "Out of memory";
  case kNullObjectPointer: return "Null object pointer";
  case kNullObjectHandle: return "Null handle";
  case kInvalidIndex: return "Invalid index";
  case kEndOfFile: return "End of file";
  case kFileNotFound: return "File not found";
  case kFileAccessError: return "File access error";
  case kNotThatKindOfClass: return "Object is not of the requested class";
  case kInvalidCount: return "Invalid count";
  case kNotInitializedYet: return "Not initialized yet";
  case kInvalidDataSize: return "Invalid data size";
  case kExtendedError: return "Extended error";
  case kNullPtr: return "Null pointer";
  case kSyntaxError: return "Syntax error";
  case kInvalidProperties: return "Invalid properties of the object";
  }
  return "Unknown error";
}
