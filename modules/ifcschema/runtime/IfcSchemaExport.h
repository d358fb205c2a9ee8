#pragma once

// Marks what a schema module offers the programs that link it; everything else
// in the module stays hidden.
#define HX_IFC_SCHEMA_EXPORT __attribute__((visibility("default")))
