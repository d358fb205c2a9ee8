#pragma once

// The software half of the colour modifiers: what the shaders do not apply themselves is
// applied to the colour and material uniforms before they are sent. The render-data
// modifiers of the rendition implement it.
class HxSrRndColorPreprocessor
{
public:
  virtual ~HxSrRndColorPreprocessor() = default;
  // Whether some colour (material) modification is active and not applied by the shader.
  virtual bool colorModificationActive() const = 0;
  virtual bool materialModificationActive() const = 0;
  // Change an RGBA colour / a 4x4 material matrix in place.
  virtual void preprocessColor(float rgba[4]) const = 0;
  virtual void preprocessMaterial(float matrix[16]) const = 0;
};
