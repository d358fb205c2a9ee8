#pragma once
// The palette format: each pixel is an 8-bit index into row 0 of a palette texture.
// Reading gives the palette colour; writing stores the index of the nearest palette
// colour, found through search structures built between beginEditing and endEditing.

#include <map>
#include <vector>

#include "textures/HxSrVisTextureBase.h"

class HxSrVisPaletteTexture : public HxSrVisTextureBase {
public:
  struct TextureColorMapItem {
    TextureColor color;
    bool isFloat = false;
    std::uint8_t index = 0;
  };
  // Order by luminance, then alpha among colours of equal luminance (within 1e-6).
  struct ItemLess {
    bool operator()(const TextureColorMapItem& a, const TextureColorMapItem& b) const;
  };

  static HxSmartPtr<HxSrVisTexture> createObjectFrom(std::uint32_t width, std::uint32_t height, const void* data,
                                                     std::uint32_t alignment);

  std::uint32_t subDivLimit() const override { return 0; }
  bool isFPImage() const override;
  // An index outside the palette, or a missing palette, reads as all channels 0.
  void getColor(std::uint32_t x, std::uint32_t y, TextureColor& color) const override;
  // Throws the result value 192 outside the editing bracket; leaves the pixel as it is
  // when no index is found (empty palette).
  void setColor(std::uint32_t x, std::uint32_t y, const TextureColor& color) override;
  void getScanline(std::uint32_t first, std::uint32_t numRows, TextureColor* colors) const override;
  // Stops at the first colour without an index.
  void setScanline(std::uint32_t first, std::uint32_t numRows, const TextureColor* colors) override;
  void setPalette(const HxSrVisTexture* pPalette) override;
  HxSrVisTexture* palette() override { return m_pPalette.get(); }
  const HxSrVisTexture* palette() const override { return m_pPalette.get(); }
  bool isSmoothResampleSupported() const override { return true; }
  Format format() const override { return kPalette8; }
  std::uint32_t pixelSize() const override { return 1; }
  TextureColor getMaxValues() const override;
  void beginEditing() override;
  void endEditing() override;

  bool getNearestColorIndex(const TextureColor& color, std::uint8_t& index) const;

  struct SearchResult {
    bool found = false;
    bool exact = false;
    std::size_t position = 0;
  };
  static SearchResult findNearestInMap(const TextureColorMapItem* items, std::size_t count,
                                       const TextureColorMapItem& key);
  std::uint8_t findNearestInAll(const TextureColorMapItem& key) const;

protected:
  HxSrVisPaletteTexture(std::uint32_t width, std::uint32_t height, std::uint32_t alignment, const void* data);
  ~HxSrVisPaletteTexture() override;

private:
  float luminanceOf(const TextureColor& color) const;

  HxSmartPtr<HxSrVisTexture> m_pPalette;
  std::map<TextureColorMapItem, std::uint8_t, ItemLess> m_colorMap;
  std::vector<TextureColorMapItem> m_sortedItems;
  bool m_bEditing = false;
};
