// The stack of shader-side colour modification states: a pass pushes its own colour or alpha
// part over what the enclosing one set and pops back to it.
#include <algorithm>

#include "modifiers/HxSrRndRenderDataModifiers.h"

using Hw = HxSrRndHwColorModifiers;

namespace {
bool nearlyEqual(float a, float b)
{
  const float d = a - b;
  return d > -1e-8f && d < 1e-8f;
}
} // namespace

bool Hw::compare(const State& a, const State& b, bool color, bool alpha)
{
  if (color && (a.colorMode != b.colorMode || a.colorWord != b.colorWord ||
                !std::equal(a.color, a.color + 3, b.color, nearlyEqual)))
    return false;
  return !alpha || (a.alphaMode == b.alphaMode && a.alphaWord == b.alphaWord && nearlyEqual(a.alpha, b.alpha));
}

void Hw::migrate(State& target, const State& source, bool color, bool alpha)
{
  if (color) {
    target.colorMode = source.colorMode;
    target.colorWord = source.colorWord;
    std::copy_n(source.color, 3, target.color);
  }
  if (alpha) {
    target.alphaMode = source.alphaMode;
    target.alphaWord = source.alphaWord;
    target.alpha = source.alpha;
  }
}

Hw::ColorProps Hw::colorState() const
{
  return {colorMode, colorWord, {color[0], color[1], color[2]}};
}

Hw::AlphaProps Hw::alphaState() const
{
  return {alphaMode, alphaWord, alpha};
}

void Hw::apply(const ColorProps& props)
{
  colorMode = props.mode;
  colorWord = props.word;
  std::copy_n(props.color, 3, color);
}

void Hw::apply(const AlphaProps& props)
{
  alphaMode = props.mode;
  alphaWord = props.word;
  alpha = props.alpha;
}

bool Hw::reset(const ColorProps& props, bool force)
{
  Hw wanted;
  wanted.apply(props);
  if (!force && compare(*this, wanted, true, false))
    return false;
  apply(props);
  return true;
}

bool Hw::reset(const AlphaProps& props, bool force)
{
  Hw wanted;
  wanted.apply(props);
  if (!force && compare(*this, wanted, false, true))
    return false;
  apply(props);
  return true;
}

bool Hw::reset(const ColorProps& color, const AlphaProps& alpha, bool force)
{
  const bool colorChanged = reset(color, force);
  return reset(alpha, force) || colorChanged;
}

bool Hw::push(const ColorProps& props, bool force)
{
  m_below.push_back(*this);
  apply(props);
  return force || !compare(*this, m_below.back(), true, false);
}

bool Hw::push(const AlphaProps& props, bool force)
{
  m_below.push_back(*this);
  apply(props);
  return force || !compare(*this, m_below.back(), false, true);
}

bool Hw::push(const ColorProps& color, const AlphaProps& alpha, bool force)
{
  m_below.push_back(*this);
  apply(color);
  apply(alpha);
  return force || !compare(*this, m_below.back(), true, true);
}

bool Hw::pop(bool force)
{
  if (m_below.empty())
    return force;
  const bool differed = !compare(*this, m_below.back(), true, true);
  static_cast<State&>(*this) = m_below.back();
  m_below.pop_back();
  return force || differed;
}

void Hw::clear()
{
  m_below.clear();
  m_below.shrink_to_fit();
  static_cast<State&>(*this) = State();
}
