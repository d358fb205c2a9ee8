#pragma once
// Marks what the SDAI library exports to the schema modules, which are built
// with hidden symbols.
#define HX_SDAI_EXPORT __attribute__((visibility("default")))
