/*
 * Plays the renderer's client: it keeps the properties written to it, offers a memory buffer to
 * render into when offscreen, and otherwise reads the picture back from OpenGL. Both ways fill the
 * same m_pixels, four bytes a pixel, which pixel() then looks up. A resize changes the size alone,
 * so the pixels match it again only after the next readBack or getDirectRenderBuffer.
 */
#include "HxRenderHarnessClient.h"

#include <GL/gl.h>

HxRenderHarnessClient::HxRenderHarnessClient(int width, int height, bool offscreen)
  : m_width(width), m_height(height), m_offscreen(offscreen)
{
}

void HxRenderHarnessClient::resize(int width, int height)
{
  m_width = width;
  m_height = height;
}

// The property values stay; just the record of writes to them is emptied.
void HxRenderHarnessClient::clearMessages()
{
  m_errors.clear();
  m_warnings.clear();
  m_writes.clear();
}

bool HxRenderHarnessClient::hasProperty(const wchar_t* name) const
{
  return name && m_properties.count(name);
}

HxRxVariantValue HxRenderHarnessClient::getProperty(const wchar_t* name) const
{
  auto it = name ? m_properties.find(name) : m_properties.end();
  return it == m_properties.end() ? HxRxVariantValue() : it->second;
}

void HxRenderHarnessClient::setProperty(const wchar_t* name, const HxRxVariantValue& value)
{
  if (!name)
    return;
  m_properties[name] = value;
  // Each write is noted in order, repeats included, while the map keeps the last value.
  m_writes.emplace_back(name);
}

bool HxRenderHarnessClient::hasDirectRenderBuffer(bool* transparent) const
{
  if (transparent)
    *transparent = m_transparent;
  return m_offscreen;
}

bool HxRenderHarnessClient::readBack()
{
  if (m_width <= 0 || m_height <= 0)
    return false;
  // Zeroed first, so a failed read does not leave the previous picture behind.
  m_pixels.assign(std::size_t(m_width) * std::size_t(m_height) * 4, 0);
  // The renderer under test keeps its own record of the pixel-store state: leave it as found.
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // Rows must be packed without gaps to fit the buffer: at an alignment of 8, a row of 3 pixels
  // would take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
  // An error still pending from an earlier call would also make this false.
  const bool read = glGetError() == GL_NO_ERROR;
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return read;
}

std::array<std::uint8_t, 4> HxRenderHarnessClient::pixel(int x, int y) const
{
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_pixels.empty())
    return {0, 0, 0, 0};
  // At width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. After readBack, y 0 is the
  // bottom row, as OpenGL delivers it.
  const std::size_t at = (std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4;
  // The buffer may still be that of a smaller size, from before a resize.
  if (at + 4 > m_pixels.size())
    return {0, 0, 0, 0};
  return {m_pixels[at], m_pixels[at + 1], m_pixels[at + 2], m_pixels[at + 3]};
}

// Each output may be null; on false none is written. The data pointer stays owned by this client
// and holds until m_pixels is next resized to need new memory.
bool HxRenderHarnessClient::getDirectRenderBuffer(std::uint8_t** data, unsigned* width, unsigned* height,
                                                  unsigned* layout, unsigned* alignment, std::uint64_t* bytes)
{
  if (!m_offscreen || m_width <= 0 || m_height <= 0)
    return false;
  m_pixels.resize(std::size_t(m_width) * std::size_t(m_height) * 4);
  if (data)
    *data = m_pixels.data();
  if (width)
    *width = unsigned(m_width);
  if (height)
    *height = unsigned(m_height);
  if (layout)
    *layout = 0;
  if (alignment)
    *alignment = 4;
  if (bytes)
    *bytes = m_pixels.size();
  return true;
}
