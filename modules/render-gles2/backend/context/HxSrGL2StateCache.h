#pragma once

#include <cstdint>

// The switches the player turns around each draw (depth test, polygon offset, the bound vertex
// and index buffers) as the module wants them and as it last sent them. A change is held until
// a call that depends on it, so a switch turned off and on again between two draws, or a buffer
// bound and unbound around each attribute, never reaches GL.
class HxSrGL2StateCache
{
public:
  // Each answers false for a capability or target the cache does not keep: the caller sends it.
  bool setCapability(std::uint32_t capability, bool on);
  bool bindBuffer(std::uint32_t target, std::uint32_t buffer);
  void setPolygonOffset(float factor, float units);
  // The index buffer the module has bound, sent or not.
  std::uint32_t indexBuffer() const { return m_indexBuffer.wanted; }

  // GL unbinds a buffer it deletes.
  void buffersDeleted(int count, const std::uint32_t* buffers);

  // What a draw depends on reaches GL; an indexed draw also needs the index buffer.
  void sendForDraw(bool indexed);
  // The binding of target reaches GL before a call that reads or fills the bound buffer.
  void sendBinding(std::uint32_t target);
  void sendAll();

  // GL may have been changed behind the module's back (the host had the context): what is held
  // is sent, and whatever the module wants is sent afresh before its next draw.
  void forget();

private:
  template <class Value>
  struct Held
  {
    Value wanted{};
    Value sent{};
    bool set = false;
    bool known = false;
    bool pending() const { return set && (!known || !(wanted == sent)); }
    void want(const Value& v) { wanted = v, set = true; }
    void markSent() { sent = wanted, known = true; }
  };
  struct Offset
  {
    float factor = 0.0f, units = 0.0f;
    bool operator==(const Offset& o) const { return factor == o.factor && units == o.units; }
  };

  static void sendCapability(std::uint32_t capability, Held<bool>& held);
  static void sendBuffer(std::uint32_t target, Held<std::uint32_t>& held);
  void sendOffset();

  Held<bool> m_depthTest;
  Held<bool> m_offsetFill;
  Held<Offset> m_offset;
  Held<std::uint32_t> m_arrayBuffer;
  Held<std::uint32_t> m_indexBuffer;
};
