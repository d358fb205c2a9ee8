#pragma once
// The part of every texture that owns or borrows the pixel rows.

#include "textures/HxSrVisTexture.h"

class HxSrVisTextureBase : public HxSrVisTexture {
public:
  // Points the texture at memory it does not own; an own buffer is not freed.
  virtual void setForeignBuffer(const void* data);
  virtual bool isForeignBuffer() const { return m_bForeignBuffer; }
  // Gives a borrowing texture its own copy of the rows (padding included).
  virtual void actualizeData();

  std::uint32_t subDivLimit() const override { return 0; }
  void setPalette(const HxSrVisTexture*) override {}
  HxSrVisTexture* palette() override { return nullptr; }
  const HxSrVisTexture* palette() const override { return nullptr; }
  bool isSmoothResampleSupported() const override { return true; }
  void beginEditing() override {}
  void endEditing() override {}

protected:
  // Borrows data when it is given, otherwise allocates the rows (contents undefined).
  // Throws HxError kInvalidInput for alignment 0 or a row longer than 32 bits can say.
  HxSrVisTextureBase(std::uint32_t width, std::uint32_t height, std::uint32_t alignment, std::uint32_t pixelSize,
                     const void* data);
  ~HxSrVisTextureBase() override;

  std::uint8_t* pixelAddress(std::uint32_t x, std::uint32_t y) const
  {
    return m_pData + std::size_t(y) * m_scanlineLength + std::size_t(x) * pixelSize();
  }

private:
  bool m_bForeignBuffer = false;
};
