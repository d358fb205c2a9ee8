#pragma once

// Symbols of the kit stay visible to modules, which are built with hidden visibility.
#define HXKIT_EXPORT __attribute__((visibility("default")))
