// Material entries from the device's material definition.
#include "lights/HxSrRndMaterialEntry.h"

#include <algorithm>
#include <vector>

#include "format/SrVisError.h"
#include "gs/HxGsFiler.h"
#include "persistence/HxSrVisIdMap.h"
#include "persistence/HxSrVisMetafilePersistence.h"
#include "persistence/HxSrVisRenditionDefs.h"

namespace {
using Component = HxSrRndMaterialEntry::Component;
enum Channel
{
  kAmbient = 0,
  kDiffuse,
  kSpecular,
  kEmission,
  kOpacity,
  kBump,
  kChannel6,
  kTint = 9
};
enum Value
{
  kFactor = 3,
  kS1 = 4,
  kS2 = 5,
  kAmount = 6,
  kS4 = 7
};

bool isOn(const Component& c)
{
  return !(c.values[kAmount] > -1e-8f && c.values[kAmount] < 1e-8f);
}

void color(const Component& c, float* out, float scale = 1.0f)
{
  for (int i = 0; i < 3; ++i)
    out[i] = isOn(c) ? c.values[i] * scale : 0.0f;
}

bool nonZero(const float* v)
{
  for (int i = 0; i < 3; ++i)
    if (!(v[i] > -1e-8f && v[i] < 1e-8f))
      return true;
  return false;
}

void setColor(Component& c, const float* v)
{
  for (int i = 0; i < 3; ++i)
    c.values[i] = v[i];
}
} // namespace

void HxSrRndMaterialEntry::setFromDef(const HxSrVisMaterialDef& def, uint32_t component)
{
  auto part = [&](int channel) -> const Component& { return def.channels[channel].halves[component & 1]; };
  setupSimplifiedBasicMaterialData(part(kAmbient), part(kDiffuse), part(kSpecular), part(kEmission));
  setupSimplifiedExtendedMaterialData(part(kOpacity), part(kBump), part(kChannel6), part(kTint));
}

void HxSrRndMaterialEntry::setupSimplifiedBasicMaterialData(const Component& ambient, const Component& diffuse,
                                                            const Component& specular, const Component& emission)
{
  color(ambient, block + 0);
  block[3] = isOn(diffuse) ? diffuse.values[kS1] : 1.0f;
  color(diffuse, block + 4);
  block[7] = isOn(diffuse) ? diffuse.values[kS2] : 1.0f;
  color(specular, block + 8, specular.values[kFactor]);
  block[11] = isOn(specular) ? specular.values[kAmount] : 50.0f;
  color(emission, block + 12);
  block[15] = isOn(diffuse) ? diffuse.values[kS4] : 0.0f;
  setupTextureChannel(kDiffuseTexture, diffuse, isOn(diffuse));
}

void HxSrRndMaterialEntry::setupSimplifiedExtendedMaterialData(const Component& opacity, const Component& bump,
                                                               const Component& sixth, const Component& tint)
{
  const float* o = opacity.values;
  extended[0] = isOn(opacity) ? 0.299f * o[0] + 0.587f * o[1] + 0.114f * o[2] : 0.0f;
  extended[1] = o[kFactor];
  extended[2] = o[kS2];
  extended[3] = isOn(opacity) ? o[kAmount] : 0.0f;
  const Component* rest[3] = {&bump, &sixth, &tint};
  for (int i = 0; i < 3; ++i) {
    color(*rest[i], extended + 4 + 4 * i);
    extended[7 + 4 * i] = isOn(*rest[i]) ? rest[i]->values[kAmount] : 0.0f;
  }
  setupTextureChannel(kOpacityTexture, opacity, isOn(opacity));
  setupTextureChannel(kBumpTexture, bump, isOn(bump));
  setupTextureChannel(kChannel6Texture, sixth, isOn(sixth));
}

void HxSrRndMaterialEntry::setupTextureChannel(TextureChannel channel, const Component& component, bool enable)
{
  HxSrRndMaterialTexture& out = textures[channel & 3];
  out = HxSrRndMaterialTexture();
  if (!enable)
    return;
  out.textureId = component.textureId;
  out.values[0] = component.words[0];
  out.values[1] = component.words[1];
}

void HxSrRndMaterialEntry::copyToDef(HxSrVisMaterialDef& def, uint32_t component) const
{
  auto part = [&](int channel) -> Component& { return def.channels[channel].halves[component & 1]; };
  extractSimplifiedBasicMaterialData(part(kAmbient), part(kDiffuse), part(kSpecular), part(kEmission));
  extractSimplifiedExtendedMaterialData(part(kOpacity), part(kBump), part(kChannel6), part(kTint));
}

void HxSrRndMaterialEntry::extractSimplifiedBasicMaterialData(Component& ambient, Component& diffuse,
                                                              Component& specular, Component& emission) const
{
  setColor(ambient, block + 0);
  ambient.values[kAmount] = nonZero(block + 0) ? 1.0f : 0.0f;
  setColor(diffuse, block + 4);
  diffuse.values[kS1] = block[3];
  diffuse.values[kS2] = block[7];
  diffuse.values[kS4] = block[15];
  extractTextureChannel(kDiffuseTexture, diffuse);
  bool negative = false;
  for (int i = 0; i < 3; ++i) {
    specular.values[i] = block[8 + i] < 0 ? -block[8 + i] : block[8 + i];
    negative |= block[8 + i] < 0;
  }
  if (negative)
    specular.values[kFactor] = -1.0f;
  specular.values[kAmount] = block[11];
  setColor(emission, block + 12);
  emission.values[kAmount] = nonZero(block + 12) ? 1.0f : 0.0f;
}

void HxSrRndMaterialEntry::extractSimplifiedExtendedMaterialData(Component& opacity, Component& bump, Component& sixth,
                                                                 Component& tint) const
{
  for (int i = 0; i < 3; ++i)
    opacity.values[i] = extended[0];
  opacity.values[kFactor] = extended[1];
  opacity.values[kS2] = extended[2];
  opacity.values[kAmount] = extended[3];
  extractTextureChannel(kOpacityTexture, opacity);
  Component* rest[3] = {&bump, &sixth, &tint};
  for (int i = 0; i < 3; ++i) {
    setColor(*rest[i], extended + 4 + 4 * i);
    rest[i]->values[kAmount] = extended[7 + 4 * i];
  }
  extractTextureChannel(kBumpTexture, bump);
  extractTextureChannel(kChannel6Texture, sixth);
}

void HxSrRndMaterialEntry::extractTextureChannel(TextureChannel channel, Component& component) const
{
  const HxSrRndMaterialTexture& in = textures[channel & 3];
  component.textureId = in.textureId;
  component.words[0] = in.values[0];
  component.words[1] = in.values[1];
}

void HxSrRndMaterialTexture::saveState(HxGsFiler& filer) const
{
  filer.wrUInt64(textureId);
  filer.wrUInt32(values[0]);
  filer.wrUInt32(values[1]);
}

void HxSrRndMaterialTexture::loadState(HxGsFiler& filer, const HxSrVisIdMap* idMap)
{
  textureId = filer.rdUInt64();
  values[0] = filer.rdUInt32();
  values[1] = filer.rdUInt32();
  if (idMap)
    idMap->translate(kIdTexture, textureId);
}

void HxSrRndMaterialEntry::saveState(HxGsFiler& filer) const
{
  filer.wrFloatArray(16, block);
  filer.wrFloatArray(16, extended);
  for (const HxSrRndMaterialTexture& t : textures)
    t.saveState(filer);
}

void HxSrRndMaterialEntry::loadState(HxGsFiler& filer, const HxSrVisIdMap* idMap)
{
  for (float* part : {block, extended}) {
    const std::vector<float> values = filer.rdFloatArray();
    if (values.size() != 16)
      hxSrVisFail(kSrVisInvalidInput);
    std::copy(values.begin(), values.end(), part);
  }
  for (HxSrRndMaterialTexture& t : textures)
    t.loadState(filer, idMap);
}

void HxSrRndMaterial::saveState(HxGsFiler& filer) const
{
  for (const HxSrRndMaterialEntry& e : entries)
    e.saveState(filer);
}

void HxSrRndMaterial::loadState(HxGsFiler& filer, const HxSrVisIdMap* idMap)
{
  for (HxSrRndMaterialEntry& e : entries)
    e.loadState(filer, idMap);
}
