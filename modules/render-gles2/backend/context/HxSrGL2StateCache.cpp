/*
 * Keeps, for the depth test, polygon offset and two buffer bindings, the value wanted beside the
 * value last sent, and calls the GL only when a draw, query or buffer operation needs it. The
 * setters record; the send functions pass on what is pending and mark it sent. True from
 * setCapability or bindBuffer means the change was taken, false that the caller must make the GL
 * call.
 */
#include "context/HxSrGL2StateCache.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <initializer_list>

bool HxSrGL2StateCache::setCapability(std::uint32_t capability, bool on)
{
  if (capability == GL_DEPTH_TEST)
    m_depthTest.want(on);
  else if (capability == GL_POLYGON_OFFSET_FILL)
    m_offsetFill.want(on);
  else
    return false;
  return true;
}

bool HxSrGL2StateCache::bindBuffer(std::uint32_t target, std::uint32_t buffer)
{
  if (target == GL_ARRAY_BUFFER)
    m_arrayBuffer.want(buffer);
  else if (target == GL_ELEMENT_ARRAY_BUFFER)
    m_indexBuffer.want(buffer);
  else
    return false;
  return true;
}

void HxSrGL2StateCache::setPolygonOffset(float factor, float units)
{
  m_offset.want({factor, units});
}

void HxSrGL2StateCache::buffersDeleted(int count, const std::uint32_t* buffers)
{
  for (int i = 0; i < count; ++i) {
    for (Held<std::uint32_t>* held : {&m_arrayBuffer, &m_indexBuffer}) {
      if (buffers[i] == 0)
        continue;
      // The GL has put 0 in place of the deleted binding: with 7 sent and 7 deleted, the record
      // becomes 0.
      if (held->known && held->sent == buffers[i])
        held->sent = 0;
      // Binding the deleted name again would make a new buffer of it.
      if (held->set && held->wanted == buffers[i])
        held->wanted = 0;
    }
  }
}

void HxSrGL2StateCache::sendCapability(std::uint32_t capability, Held<bool>& held)
{
  if (!held.pending())
    return;
  held.wanted ? glEnable(capability) : glDisable(capability);
  held.markSent();
}

void HxSrGL2StateCache::sendBuffer(std::uint32_t target, Held<std::uint32_t>& held)
{
  if (!held.pending())
    return;
  glBindBuffer(target, held.wanted);
  held.markSent();
}

void HxSrGL2StateCache::sendOffset()
{
  if (!m_offset.pending())
    return;
  glPolygonOffset(m_offset.wanted.factor, m_offset.wanted.units);
  m_offset.markSent();
}

// Leaves the array buffer held, since attribute pointers took theirs when they were set.
void HxSrGL2StateCache::sendForDraw(bool indexed)
{
  sendCapability(GL_DEPTH_TEST, m_depthTest);
  sendCapability(GL_POLYGON_OFFSET_FILL, m_offsetFill);
  // The offset only moves what is drawn while filled polygons are offset.
  if (m_offsetFill.set && m_offsetFill.wanted)
    sendOffset();
  if (indexed)
    sendBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
}

void HxSrGL2StateCache::sendBinding(std::uint32_t target)
{
  if (target == GL_ARRAY_BUFFER)
    sendBuffer(target, m_arrayBuffer);
  else if (target == GL_ELEMENT_ARRAY_BUFFER)
    sendBuffer(target, m_indexBuffer);
}

void HxSrGL2StateCache::sendAll()
{
  sendForDraw(true);
  // The draw step skips the offset while filled offset is off; if it was sent there, nothing is
  // pending here.
  sendOffset();
  sendBuffer(GL_ARRAY_BUFFER, m_arrayBuffer);
}

void HxSrGL2StateCache::forget()
{
  // Held changes must reach the GL before the record of what it has is dropped.
  sendAll();
  m_depthTest.known = m_offsetFill.known = m_offset.known = false;
  m_arrayBuffer.known = m_indexBuffer.known = false;
}
