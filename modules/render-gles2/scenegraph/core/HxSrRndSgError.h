#pragma once
// Result codes the scene graph raises, thrown as the kit's HxError.

#include <cstdint>

enum HxSrRndSgResultCode : uint32_t {
  kSgForeignManager = 5,      // a scene graph released through another manager
  kSgInvalidInput = 5,        // a setting that cannot be used (a ratio over 0)
  kSgOutOfMemory = 9,         // memory could not be had
  kSgInvalidIndex = 28,       // an index outside a vector or table
  kSgKindMismatch = 38,       // a property type used with another value kind
  kSgCountBelowZero = 145,    // a counter would fall below zero
  kSgNotApplicable = 2,       // a singular transform asked to map back
  kSgMissingObject = 417,     // a required object (pool, query, record) is missing
  kSgNoSuchRender = 439,      // detaching a render that does not exist
};

[[noreturn]] void hxSrRndSgFail(HxSrRndSgResultCode code);
