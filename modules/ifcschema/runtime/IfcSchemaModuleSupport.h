#pragma once
#include "kit/HxAnsiString.h"
#include "kit/HxSmartPtr.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxExpSchemaModule.h"

// What every schema module's start-up does the same way.
namespace HxIfcSchema
{
// Loads the host module by name and casts it to the host interface: HxError
// "Host module for schema is not initialized." when no module loads,
// HxError_NotThatKindOfClass when the module is no host.
HxSmartPtr<HxDAIHostModule> loadHostModule(const HxAnsiString& name);

// Loads the reflection-property module when the host asks for properties;
// a missing property module is no error. Answers whether it is loaded.
bool loadPropertyModuleIfWanted(HxDAIHostModule& host, const HxString& moduleName = HxString(L"RxPropKit"));

// Parses a module's embedded schema text: HxError naming the module when
// the parser gives nothing.
HxSmartPtr<HxDAI::Schema> parseSchemaText(const char* text, const char* moduleName);
}
