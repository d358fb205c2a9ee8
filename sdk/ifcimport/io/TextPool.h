#pragma once

#include "io/TextConversion.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace ifcimport {

// Texts converted once each: the copies given out share one buffer, so that the names,
// sections and values that a model's objects and its types' property sets repeat are kept
// once in the tree that holds them.
class TextPool
{
public:
  const HxString& operator()(std::string_view utf8)
  {
    const auto found = m_texts.find(std::string(utf8));
    if (found != m_texts.end())
      return found->second;
    return m_texts.emplace(std::string(utf8), toHxString(utf8)).first->second;
  }

private:
  std::unordered_map<std::string, HxString> m_texts;
};

} // namespace ifcimport
