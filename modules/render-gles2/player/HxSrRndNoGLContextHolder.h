#pragma once
// What holds the local context's GL functions for its GL calls (the player's state objects,
// its samplers), and the ordered set of holders that one change of context reaches.

#include <algorithm>
#include <vector>

class GLFunctions;

class HxSrRndNoGLContextHolder
{
public:
  explicit HxSrRndNoGLContextHolder(const GLFunctions* gl = nullptr) : m_gl(gl) {}
  void setContext(const GLFunctions* gl) { m_gl = gl; }
  const GLFunctions* context() const { return m_gl; }

protected:
  const GLFunctions* m_gl;
};

class HxSrRndNoGLContextHolderSetter
{
public:
  // A holder a record embeds: in the set from its construction to its end, and told of every
  // change of context, so that the record gives up the GL names of the context that goes.
  class VirtualContextHolder : public HxSrRndNoGLContextHolder
  {
  public:
    explicit VirtualContextHolder(HxSrRndNoGLContextHolderSetter& holders) : m_holders(&holders)
    {
      holders.addVirtual(this);
    }
    virtual ~VirtualContextHolder()
    {
      if (m_holders)
        m_holders->removeVirtual(this);
    }
    VirtualContextHolder(const VirtualContextHolder&) = delete;
    VirtualContextHolder& operator=(const VirtualContextHolder&) = delete;

  protected:
    // `previous` is still current when the context is given up (the new one is null).
    virtual void contextChanged(const GLFunctions* previous) = 0;

  private:
    friend class HxSrRndNoGLContextHolderSetter;
    void changeContext(const GLFunctions* gl)
    {
      const GLFunctions* previous = m_gl;
      m_gl = gl;
      if (previous != gl)
        contextChanged(previous);
    }
    HxSrRndNoGLContextHolderSetter* m_holders;
  };

  HxSrRndNoGLContextHolderSetter() = default;
  HxSrRndNoGLContextHolderSetter(const HxSrRndNoGLContextHolderSetter&) = delete;
  HxSrRndNoGLContextHolderSetter& operator=(const HxSrRndNoGLContextHolderSetter&) = delete;
  // A holder outliving the set keeps no context the set gave it; records are not told (the
  // names they still hold belong to a context their owner no longer reaches).
  ~HxSrRndNoGLContextHolderSetter()
  {
    for (HxSrRndNoGLContextHolder* holder : m_holders)
      holder->setContext(nullptr);
    for (VirtualContextHolder* holder : m_virtualHolders) {
      holder->m_gl = nullptr;
      holder->m_holders = nullptr;
    }
  }

  void add(HxSrRndNoGLContextHolder* holder)
  {
    if (std::find(m_holders.begin(), m_holders.end(), holder) == m_holders.end())
      m_holders.push_back(holder);
  }
  void remove(HxSrRndNoGLContextHolder* holder)
  {
    m_holders.erase(std::remove(m_holders.begin(), m_holders.end(), holder), m_holders.end());
  }
  // Hands every holder the context, in the order they were added (records' holders last).
  void SetContext(const GLFunctions* gl)
  {
    m_context = gl;
    for (HxSrRndNoGLContextHolder* holder : m_holders)
      holder->setContext(gl);
    // A holder may leave the set while it is told.
    const std::vector<VirtualContextHolder*> virtualHolders = m_virtualHolders;
    for (VirtualContextHolder* holder : virtualHolders)
      if (std::find(m_virtualHolders.begin(), m_virtualHolders.end(), holder) != m_virtualHolders.end())
        holder->changeContext(gl);
  }
  std::size_t size() const { return m_holders.size() + m_virtualHolders.size(); }

private:
  // A record made while a context is set draws in that context.
  void addVirtual(VirtualContextHolder* holder)
  {
    holder->m_gl = m_context;
    m_virtualHolders.push_back(holder);
  }
  void removeVirtual(VirtualContextHolder* holder)
  {
    m_virtualHolders.erase(std::remove(m_virtualHolders.begin(), m_virtualHolders.end(), holder),
                           m_virtualHolders.end());
  }

  std::vector<HxSrRndNoGLContextHolder*> m_holders;
  std::vector<VirtualContextHolder*> m_virtualHolders;
  const GLFunctions* m_context = nullptr;
};
