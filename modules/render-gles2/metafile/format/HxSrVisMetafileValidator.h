#pragma once
// Checks a loaded metafile before anyone plays it: every record is complete and of a
// known type, and every array position, primitive, draw range and index stays inside
// the arrays the container holds. Throws HxError at the first violation.

#include "format/HxSrVisMetafileParser.h"

class HxSrVisFlatMetafileContainer;

void hxSrVisValidateMetafile(const HxSrVisFlatMetafileContainer& container,
                             HxSrVisMetafileParser::Scheme scheme);
