#pragma once

// Marks what the IFC core library exports to the schema modules.
#define HXIFCHUB_EXPORT __attribute__((visibility("default")))
