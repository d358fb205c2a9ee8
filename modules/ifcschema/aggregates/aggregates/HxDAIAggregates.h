#pragma once
// The aggregate classes that the schema modules' entity classes hold.
#include "aggregates/AggrArray.h"
#include "aggregates/AggrBag.h"
#include "aggregates/AggrList.h"
#include "aggregates/AggrList2d.h"
#include "aggregates/AggrSet.h"
#include "aggregates/AggrTyped.h"
