#pragma once
// The TrueType fonts cache a render client may supply: fonts by their two keys, and
// each character as the display id of its glyph metafile with its advance.

#include <cstdint>

class HxSrVisTtfFontsCacheClient {
 public:
  virtual ~HxSrVisTtfFontsCacheClient() = default;
  // Opaque font handle, or null when the font is not cached.
  virtual void* getFontCache(uint64_t key1, uint64_t key2) = 0;
  virtual uint64_t getCharMetafile(void* font, uint32_t code, double& advance) = 0;
};
