// Own and borrowed pixel rows.
#include "textures/HxSrVisTextureBase.h"

#include <cstring>

#include "kit/HxAlloc.h"

HxSrVisTextureBase::HxSrVisTextureBase(std::uint32_t width, std::uint32_t height, std::uint32_t alignment,
                                       std::uint32_t pixelSize, const void* data)
    : HxSrVisTexture(width, height, alignment, pixelSize)
{
  if (data)
    setForeignBuffer(data);
  else
    m_pData = static_cast<std::uint8_t*>(hxrxAllocOrThrow(dataSize()));
}

HxSrVisTextureBase::~HxSrVisTextureBase()
{
  if (!m_bForeignBuffer)
    hxrxFree(m_pData);
}

void HxSrVisTextureBase::setForeignBuffer(const void* data)
{
  if (!m_bForeignBuffer)
    hxrxFree(m_pData);
  m_pData = static_cast<std::uint8_t*>(const_cast<void*>(data));
  m_bForeignBuffer = true;
}

void HxSrVisTextureBase::actualizeData()
{
  if (!m_bForeignBuffer)
    return;
  // The rows stay borrowed until the copy is made: a copy that cannot be had leaves the
  // texture as it was, and its destructor leaves the caller's rows alone.
  if (m_pData) {
    auto* copy = static_cast<std::uint8_t*>(hxrxAllocOrThrow(dataSize()));
    std::memcpy(copy, m_pData, dataSize());
    m_pData = copy;
  }
  m_bForeignBuffer = false;
}
