#pragma once
#include "kit/HxAnsiString.h"
#include "kit/HxRxModule.h"
#include "kit/HxSmartPtr.h"

namespace HxDAI {
class InstanceFactory;
class Schema;
}

// Base of the schema modules (IfcSchema4x1 and its siblings): the protocol by
// which the IFC core finds a module's schema and instance factory.
class HxExpSchemaModule : public HxRxModule {
public:
  static HxRxClass* g_pDesc;
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* cls) const override;

  // "IfcHub.dll": the module that hosts this one.
  virtual const HxAnsiString& hostModuleName() = 0;
  // The identifier by which the IFC core picks this module ("IfcSchema4x1").
  virtual const HxAnsiString& schemaName() = 0;
  virtual HxSmartPtr<HxDAI::Schema> getSchemaDef() = 0;
  virtual HxSmartPtr<HxDAI::InstanceFactory> getInstanceFactory() = 0;
};

// The host module interface (the IFC core's module) with which schema modules
// register when they are initialised.
class HxDAIHostModule : public HxRxModule {
public:
  static HxRxClass* g_pDesc;
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* cls) const override;

  virtual void registerSchemaModule(HxExpSchemaModule* module) = 0;
  // Whether the host wants the entity classes' reflection properties.
  virtual bool wantsRxProperties() const = 0;
};
