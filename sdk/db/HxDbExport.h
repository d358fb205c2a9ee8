#pragma once

// Classes and functions of the drawing-database library that modules reach.
#define HXDB_EXPORT __attribute__((visibility("default")))
