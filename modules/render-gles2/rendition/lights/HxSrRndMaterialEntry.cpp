// Material entries from the device's material definition.
#include "lights/HxSrRndMaterialEntry.h"

#include "persistence/HxSrVisRenditionDefs.h"

namespace {
using Component = HxSrVisMaterialChannelDef::Half;
enum Channel { kAmbient = 0, kDiffuse, kSpecular, kEmission, kOpacity, kBump, kChannel6, kTint = 9 };
enum Value { kFactor = 3, kS1 = 4, kS2 = 5, kAmount = 6, kS4 = 7 };

bool isOn(const Component& c) { return !(c.values[kAmount] > -1e-8f && c.values[kAmount] < 1e-8f); }

void color(const Component& c, float* out, float scale = 1.0f) {
  for (int i = 0; i < 3; ++i) out[i] = isOn(c) ? c.values[i] * scale : 0.0f;
}

void texture(const Component& c, HxSrRndMaterialTexture& out) {
  out = HxSrRndMaterialTexture();
  if (!isOn(c)) return;
  out.textureId = c.textureId;
  out.values[0] = c.words[0];
  out.values[1] = c.words[1];
}
}  // namespace

void HxSrRndMaterialEntry::setFromDef(const HxSrVisMaterialDef& def, uint32_t component) {
  auto part = [&](int channel) -> const Component& { return def.channels[channel].halves[component & 1]; };
  const Component& ambient = part(kAmbient);
  const Component& diffuse = part(kDiffuse);
  const Component& specular = part(kSpecular);
  const Component& emission = part(kEmission);
  color(ambient, block + 0);
  block[3] = isOn(diffuse) ? diffuse.values[kS1] : 1.0f;
  color(diffuse, block + 4);
  block[7] = isOn(diffuse) ? diffuse.values[kS2] : 1.0f;
  color(specular, block + 8, specular.values[kFactor]);
  block[11] = isOn(specular) ? specular.values[kAmount] : 50.0f;
  color(emission, block + 12);
  block[15] = isOn(diffuse) ? diffuse.values[kS4] : 0.0f;
  texture(diffuse, textures[0]);

  const Component& opacity = part(kOpacity);
  const Component& bump = part(kBump);
  const Component& sixth = part(kChannel6);
  const Component& tint = part(kTint);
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
  texture(opacity, textures[1]);
  texture(bump, textures[2]);
  texture(sixth, textures[3]);
}
