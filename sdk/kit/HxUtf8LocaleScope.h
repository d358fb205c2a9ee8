#pragma once

#include <locale.h>

// Makes the calling thread read and write multibyte text as UTF-8 for a scope (for
// printf's %ls and %s conversions), whatever locale the program has set.
class HxUtf8LocaleScope {
public:
  HxUtf8LocaleScope();
  ~HxUtf8LocaleScope();
  HxUtf8LocaleScope(const HxUtf8LocaleScope&) = delete;
  HxUtf8LocaleScope& operator=(const HxUtf8LocaleScope&) = delete;

private:
  locale_t m_previous = nullptr;
};
