#pragma once
#include "ifchub/HxIfcEntity.h"
#include "kit/HxAnsiString.h"
#include "kit/HxArray.h"
#include "sdai/HxDAISelect.h"

// What the generated select wrappers do: test a select's member type, and
// store a value under a member type named as the schema spells it.
namespace HxIfcSchema
{
// Whether the select holds a value of the member type; type names are
// compared without regard to case, so a setter's spelling always matches.
bool isSelectOf(const HxDAI::Select& select, const char* lowerMemberName);

void setSelectValue(HxDAI::Select& select, const char* memberName, double value);
void setSelectValue(HxDAI::Select& select, const char* memberName, const HxAnsiString& value);
void setSelectValue(HxDAI::Select& select, const char* memberName, int value);
void setSelectValue(HxDAI::Select& select, const char* memberName, HxDAI::Boolean value);
void setSelectValue(HxDAI::Select& select, const char* memberName, HxDAI::Logical value);
void setSelectValue(HxDAI::Select& select, const char* memberName, const HxArray<int>& value);
void setSelectValue(HxDAI::Select& select, const char* memberName, const HxArray<double>& value);
void setSelectValue(HxDAI::Select& select, const char* memberName, const HxArray<HxDAIObjectId>& value);

// Makes the select refer to the instance; a null instance, or one without an
// id, leaves the select without a value.
void setSelectInstance(HxDAI::Select& select, HxIfc::HxIfcEntity* instance);
}
