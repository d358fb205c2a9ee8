#pragma once
#include "aggregates/HxDAIAggregates.h"
#include "ifchub/HxIfcEntity.h"

// Entering an instance into the inverse attributes of the instances it refers
// to: the generated setInverseCounterParts calls these once per explicit
// attribute that an INVERSE attribute stands for.
namespace HxIfcSchema
{
// Adds the instance to the inverse attribute of the referenced instance when
// that is of the entity that declares the inverse; a single-valued inverse
// takes the instance, a SET of them gains it.
void enterInverse(HxDAI::ApplicationInstance& self, const HxDAIObjectId& referenced,
                  HxIfc::HxIfcEntityType owner, const char* inverseName, bool aggregate);
void enterInverse(HxDAI::ApplicationInstance& self, const HxDAI::Select& referenced,
                  HxIfc::HxIfcEntityType owner, const char* inverseName, bool aggregate);

// Every instance an aggregate attribute refers to.
template <class H>
void enterInverse(HxDAI::ApplicationInstance& self, const H& references, HxIfc::HxIfcEntityType owner,
                  const char* inverseName, bool aggregate, typename H::Instance::Array* = nullptr)
{
  for (const auto& referenced : references.items())
    enterInverse(self, referenced, owner, inverseName, aggregate);
}
}
