#pragma once
// The value types of pointers to typed aggregates: a late-bound read hands
// out the address of an aggregate attribute under its aggregate's own type.
// The aggregate templates themselves live with the schema modules; a pointer
// needs no more than their declarations.
#include "kit/HxAnsiString.h"
#include "kit/HxRxValueType.h"
#include "sdai/HxDAIExport.h"
#include "sdai/HxDAIObjectId.h"

namespace HxDAI {
class Select;
class Enum;
template <class T> class Set;
template <class T> class Bag;
template <class T> class List;
template <class T> class Array;
template <class Inner> class List2d;
}  // namespace HxDAI

HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Set<HxDAIObjectId>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Set<HxDAI::Select>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Set<int>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Set<HxDAI::Enum>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Set<HxAnsiString>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Bag<HxAnsiString>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::List<HxDAIObjectId>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::List<HxDAI::Select>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::List<HxAnsiString>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::List<int>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::List<double>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Array<double>*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::List2d<HxDAI::List<double> >*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::List2d<HxDAI::List<int> >*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::List2d<HxDAI::List<HxDAIObjectId> >*);
