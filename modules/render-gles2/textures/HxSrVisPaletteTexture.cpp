// Palette texture: index rows, palette lookup and the nearest-colour search.
#include "textures/HxSrVisPaletteTexture.h"

#include <cmath>

#include "kit/HxResult.h"
#include "kit/HxRxObjectImpl.h"

namespace {

// Thrown by getNearestColorIndex when it is called outside beginEditing and endEditing.
constexpr HxResult kPaletteNotEditing = static_cast<HxResult>(192);

// The weights add up to 100, so 8-bit white has a luminance of 25500. The sum is never divided,
// which matters only to code comparing it with other scales.
float itemLuminance(const HxSrVisTexture::TextureColor& c, bool isFloat)
{
  if (isFloat)
    return (30.0f * c.flt(0) + 59.0f * c.flt(1)) + 11.0f * c.flt(2);
  return (30.0f * float(c.uint(0)) + 59.0f * float(c.uint(1))) + 11.0f * float(c.uint(2));
}

float channelDifference(const HxSrVisTexture::TextureColor& k, const HxSrVisTexture::TextureColor& c, int i,
                        bool isFloat)
{
  if (isFloat)
    return k.flt(i) - c.flt(i);
  // Widened to a signed type first, as an unsigned 10 - 20 would wrap to a huge number.
  return float(std::int64_t(k.uint(i)) - std::int64_t(c.uint(i)));
}

} // namespace

bool HxSrVisPaletteTexture::ItemLess::operator()(const TextureColorMapItem& a, const TextureColorMapItem& b) const
{
  const float la = itemLuminance(a.color, a.isFloat);
  const float lb = itemLuminance(b.color, b.isFloat);
  // Colours of equal luminance are ordered by alpha, and if that matches too they count as one
  // class even when their hues differ: (59, 0, 0) and (0, 30, 0) both give 1770.
  if (double(std::fabs(la - lb)) < 1e-6) {
    if (a.isFloat)
      return a.color.flt(3) < b.color.flt(3);
    return a.color.uint(3) < b.color.uint(3);
  }
  return la < lb;
}

HxSmartPtr<HxSrVisTexture> HxSrVisPaletteTexture::createObjectFrom(std::uint32_t width, std::uint32_t height,
                                                                   const void* data, std::uint32_t alignment)
{
  return HxRxObjectImpl<HxSrVisPaletteTexture, HxSrVisTexture>::createObject(width, height, alignment, data);
}

HxSrVisPaletteTexture::HxSrVisPaletteTexture(std::uint32_t width, std::uint32_t height, std::uint32_t alignment,
                                             const void* data)
    : HxSrVisTextureBase(width, height, alignment, 1, data)
{
}

HxSrVisPaletteTexture::~HxSrVisPaletteTexture() = default;

bool HxSrVisPaletteTexture::isFPImage() const { return m_pPalette && m_pPalette->isFPImage(); }

HxSrVisTexture::TextureColor HxSrVisPaletteTexture::getMaxValues() const
{
  return m_pPalette ? m_pPalette->getMaxValues() : TextureColor::fromUInt(255, 255, 255, 255);
}

void HxSrVisPaletteTexture::getColor(std::uint32_t x, std::uint32_t y, TextureColor& color) const
{
  // Each pixel is one byte, an index into row 0 of the palette, and rows are m_scanlineLength
  // bytes apart. An index beyond the palette's width gives a default colour. x and y are not
  // checked here.
  const std::uint8_t index = m_pData[std::size_t(y) * m_scanlineLength + x];
  if (m_pPalette && index < m_pPalette->width())
    m_pPalette->getColor(index, 0, color);
  else
    color = TextureColor();
}

void HxSrVisPaletteTexture::getScanline(std::uint32_t first, std::uint32_t numRows, TextureColor* colors) const
{
  // The caller's buffer must hold numRows * m_width colours, written row after row without
  // padding.
  for (std::uint32_t y = first; y < first + numRows; ++y)
    for (std::uint32_t x = 0; x < m_width; ++x)
      getColor(x, y, *colors++);
}

void HxSrVisPaletteTexture::setColor(std::uint32_t x, std::uint32_t y, const TextureColor& color)
{
  std::uint8_t index;
  // Works only while editing; otherwise the search throws. With an empty palette the pixel keeps
  // its index.
  if (getNearestColorIndex(color, index))
    m_pData[std::size_t(y) * m_scanlineLength + x] = index;
}

void HxSrVisPaletteTexture::setScanline(std::uint32_t first, std::uint32_t numRows, const TextureColor* colors)
{
  for (std::uint32_t y = first; y < first + numRows; ++y)
    for (std::uint32_t x = 0; x < m_width; ++x) {
      std::uint8_t index;
      // The search fails only when there are no palette entries, so it fails at the first pixel
      // and nothing has been written.
      if (!getNearestColorIndex(*colors++, index))
        return;
      m_pData[std::size_t(y) * m_scanlineLength + x] = index;
    }
}

void HxSrVisPaletteTexture::setPalette(const HxSrVisTexture* pPalette)
{
  // The lookup tables describe the old palette and have to go. Editing ends even if the same
  // palette is set again, so beginEditing must be called before the next write.
  endEditing();
  if (pPalette != m_pPalette.get())
    m_pPalette = pPalette;
}

void HxSrVisPaletteTexture::beginEditing()
{
  if (m_bEditing)
    return;
  // Takes a snapshot of row 0 of the palette. Later changes to its colours do not reach the tables
  // until editing is ended and begun again.
  m_colorMap.clear();
  m_sortedItems.clear();
  const bool isFloat = isFPImage();
  const std::uint32_t columns = m_pPalette ? m_pPalette->width() : 0;
  for (std::uint32_t i = 0; i < columns; ++i) {
    TextureColorMapItem item;
    m_pPalette->getColor(i, 0, item.color);
    item.isFloat = isFloat;
    item.index = static_cast<std::uint8_t>(i);
    // The first item of each class stays the key; the value becomes the last index.
    m_colorMap.emplace(item, item.index).first->second = item.index;
  }
  // The map iterates in ItemLess order, which gives findNearestInMap the sorted array it needs.
  // These items carry the first index of their class, while the map's values carry the last.
  for (const auto& entry : m_colorMap)
    m_sortedItems.push_back(entry.first);
  m_bEditing = true;
}

void HxSrVisPaletteTexture::endEditing()
{
  if (!m_bEditing)
    return;
  m_colorMap.clear();
  m_sortedItems.clear();
  m_bEditing = false;
}

float HxSrVisPaletteTexture::luminanceOf(const TextureColor& color) const
{
  return itemLuminance(color, isFPImage());
}

bool HxSrVisPaletteTexture::getNearestColorIndex(const TextureColor& color, std::uint8_t& index) const
{
  if (!m_bEditing)
    throw kPaletteNotEditing;
  // With two classes luminance alone decides, and a tie goes to the brighter one. Between black
  // and white, grey 127 is 12700 from black and 12800 from white and becomes black; grey 128
  // becomes white. The palette black, white, black returns 2 for black, the last index of the
  // class.
  if (m_colorMap.size() == 2) {
    const float l = luminanceOf(color);
    const auto first = m_colorMap.begin();
    const auto second = std::next(first);
    const float d1 = std::fabs(l - itemLuminance(first->first.color, first->first.isFloat));
    const float d2 = std::fabs(l - itemLuminance(second->first.color, second->first.isFloat));
    index = d2 <= d1 ? second->second : first->second;
    return true;
  }
  TextureColorMapItem key;
  key.color = color;
  key.isFloat = isFPImage();
  const SearchResult result = findNearestInMap(m_sortedItems.data(), m_sortedItems.size(), key);
  if (!result.found)
    return false;
  // An exact hit means the same luminance and alpha, not the same channels, and returns the first
  // index of that class. Otherwise the position found is not used and the whole palette is
  // compared by colour.
  index = result.exact ? m_sortedItems[result.position].index : findNearestInAll(key);
  return true;
}

HxSrVisPaletteTexture::SearchResult HxSrVisPaletteTexture::findNearestInMap(const TextureColorMapItem* items,
                                                                          std::size_t count,
                                                                          const TextureColorMapItem& key)
{
  const ItemLess less;
  if (count == 0)
    return {};
  // Keys outside the range are settled here, so the search below runs only for keys between the
  // first and last item.
  if (less(key, items[0]))
    return {true, false, 0};
  if (less(items[count - 1], key))
    return {true, false, count - 1};
  // Items before lo are less than the key and items from hi on are greater. When the two meet
  // without a match, hi is the first item greater than the key.
  std::size_t lo = 0, hi = count;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (less(key, items[mid]))
      hi = mid;
    else if (less(items[mid], key))
      lo = mid + 1;
    else
      return {true, true, mid};
  }
  return {true, false, hi};
}

std::uint8_t HxSrVisPaletteTexture::findNearestInAll(const TextureColorMapItem& key) const
{
  const std::uint32_t columns = m_pPalette ? m_pPalette->width() : 0;
  std::uint32_t best = 0;
  float bestDistance = 0.0f;
  for (std::uint32_t i = 0; i < columns; ++i) {
    TextureColor c;
    m_pPalette->getColor(i, 0, c);
    const float dr = channelDifference(key.color, c, 0, key.isFloat);
    const float dg = channelDifference(key.color, c, 1, key.isFloat);
    const float db = channelDifference(key.color, c, 2, key.isFloat);
    // A squared distance with the luminance weights; alpha takes no part. Integer channels are
    // then brought to a range of 0 to 1 each, which scales all distances alike.
    float distance = (30.0f * (dr * dr) + 59.0f * (dg * dg)) + 11.0f * (db * db);
    if (!key.isFloat)
      distance = distance / 255.0f / 255.0f;
    // The strict comparison keeps the lowest index among equally near colours, and the first entry
    // is taken whatever its distance.
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}
