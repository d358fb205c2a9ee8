/*
 * Loads and checks what a schema module needs at start-up. A missing host or an unparsed schema
 * becomes an HxError, while the property module is optional.
 */
#include "IfcSchemaModuleSupport.h"

#include "kit/HxError.h"
#include "kit/HxRxDynamicLinker.h"

namespace HxIfcSchema
{
HxSmartPtr<HxDAIHostModule> loadHostModule(const HxAnsiString& name)
{
  HxRxModulePtr loaded = hxrxDynamicLinker()->loadModule(HxString(name), true);
  if (!loaded)
    throw HxError(HxString(L"Host module for schema is not initialized."));
  // The checked cast throws HxError_NotThatKindOfClass for a module of another kind.
  return HxSmartPtr<HxDAIHostModule>(loaded);
}

bool loadPropertyModuleIfWanted(HxDAIHostModule& host, const HxString& moduleName)
{
  if (!host.wantsRxProperties())
    return false;
  // The module pointer itself is not kept; false covers both a failed load and, above, a host that
  // wants no properties.
  return static_cast<bool>(hxrxDynamicLinker()->loadModule(moduleName, true));
}

HxSmartPtr<HxDAI::Schema> parseSchemaText(const char* text, const char* moduleName)
{
  HxSmartPtr<HxDAI::Schema> schema = SchemaRT::loadSchema(text);
  if (!schema)
    throw HxError(HxString(L"The schema text of ") + HxString(moduleName) +
                  HxString(L" gave no schema definition."));
  return schema;
}
}
