#pragma once

// Classes of the revision storage library that the viewer reaches.
#define HXWF_EXPORT __attribute__((visibility("default")))
