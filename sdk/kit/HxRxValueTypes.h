#pragma once

#include "kit/HxAnsiString.h"
#include "kit/HxArray.h"
#include "kit/HxRxValueType.h"
#include "kit/HxString.h"

// Value types the kit itself supplies. Numbers, booleans and the two strings convert
// into one another where the conversion is exact enough to be useful (see
// HxRxValueType.cpp); other libraries add the types of their own classes.
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, bool);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, char);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, signed char);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, unsigned char);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, short);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, unsigned short);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, int);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, unsigned int);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, long);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, unsigned long);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, long long);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, unsigned long long);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, float);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, double);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, const char*);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, HxString);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, HxAnsiString);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, HxArray<int>);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, HxArray<double>);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, HxArray<HxString>);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, HxArray<HxAnsiString>);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, HxArray<HxArray<int> >);
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, HxArray<HxArray<double> >);
// An array of values of any types, item by item.
HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, HxArray<HxRxValue>);
