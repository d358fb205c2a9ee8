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
  HxSrRndNoGLContextHolderSetter() = default;
  HxSrRndNoGLContextHolderSetter(const HxSrRndNoGLContextHolderSetter&) = delete;
  HxSrRndNoGLContextHolderSetter& operator=(const HxSrRndNoGLContextHolderSetter&) = delete;
  // A holder outliving the set keeps no context the set gave it.
  ~HxSrRndNoGLContextHolderSetter() { SetContext(nullptr); }

  void add(HxSrRndNoGLContextHolder* holder)
  {
    if (std::find(m_holders.begin(), m_holders.end(), holder) == m_holders.end())
      m_holders.push_back(holder);
  }
  void remove(HxSrRndNoGLContextHolder* holder)
  {
    m_holders.erase(std::remove(m_holders.begin(), m_holders.end(), holder), m_holders.end());
  }
  // Hands every holder the context, in the order they were added.
  void SetContext(const GLFunctions* gl) const
  {
    for (HxSrRndNoGLContextHolder* holder : m_holders)
      holder->setContext(gl);
  }
  std::size_t size() const { return m_holders.size(); }

private:
  std::vector<HxSrRndNoGLContextHolder*> m_holders;
};
