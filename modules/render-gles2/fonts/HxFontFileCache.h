#pragma once
// The font files of typefaces, looked up once per process: every font of the module asks
// here, so the font folders are listed and their files' naming tables read once for all
// typefaces, and a typeface that is not installed costs a map look-up after its first miss.
// Fonts installed while the program runs are found after a restart, as with the system's
// own font caches.

#include "kit/HxString.h"

namespace HxFontFileCache {

// The file of the typeface in the style (bits as in HxFontNameResolver::StyleFlags); false,
// leaving fileName as it was, when the font folders hold none. Safe to call from any thread.
bool findFontFile(const HxString& typeface, unsigned styleFlags, HxString& fileName);

} // namespace HxFontFileCache
