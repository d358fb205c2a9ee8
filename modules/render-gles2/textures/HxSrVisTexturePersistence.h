#pragma once
// Saving and loading textures through the graphics filer: format, size, row alignment, the
// rows as one byte block, and the palette the same way behind a flag. A load makes a new
// texture through the texture manager and refuses (HxError) a stream whose sizes disagree
// or that announces more pixel data than it holds.

#include "persistence/HxSrVisDefPersistence.h"
#include "textures/HxSrVisTextureDef.h"

bool hxSrVisSaveTexturePtr(HxGsFiler& filer, const HxSrVisTexture& texture);
HxSmartPtr<HxSrVisTexture> hxSrVisLoadTexturePtr(HxGsFiler& filer);

// The definition's options, then its texture; the loaded texture replaces the held one. A
// texture carries no ids. A definition without a texture is not saved (false).
HX_SR_VIS_DEF_PERSISTENCE(TextureDef);
