#include "kit/HxUtf8LocaleScope.h"

namespace {

locale_t utf8Locale()
{
  // Made once and kept: a locale in use by a thread must not be freed.
  static locale_t s_locale = [] {
    locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale ? locale : newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(0));
  }();
  return s_locale;
}

} // namespace

HxUtf8LocaleScope::HxUtf8LocaleScope()
{
  if (locale_t locale = utf8Locale())
    m_previous = uselocale(locale);
}

HxUtf8LocaleScope::~HxUtf8LocaleScope()
{
  if (m_previous)
    uselocale(m_previous);
}
