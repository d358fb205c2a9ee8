// A schema module that loads but holds neither schema nor instance factory, as one whose
// schema text failed to parse would: the IFC core must refuse it with an error.
#include "kit/HxRxModule.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxExpSchemaModule.h"

namespace
{
class EmptySchemaModule : public HxExpSchemaModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
  const HxAnsiString& hostModuleName() override { return m_host; }
  const HxAnsiString& schemaName() override { return m_name; }
  HxSmartPtr<HxDAI::Schema> getSchemaDef() override { return HxSmartPtr<HxDAI::Schema>(); }
  HxSmartPtr<HxDAI::InstanceFactory> getInstanceFactory() override { return HxSmartPtr<HxDAI::InstanceFactory>(); }

private:
  HxAnsiString m_host = "IfcHub.dll";
  HxAnsiString m_name = "IfcSchemaEmpty";
};
} // namespace

HX_DEFINE_DYNAMIC_MODULE(EmptySchemaModule)
