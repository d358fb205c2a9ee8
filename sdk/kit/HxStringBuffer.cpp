#include "kit/HxStringBuffer.h"

template <>
HxStringBuffer<char>* HxStringBuffer<char>::empty()
{
  static HxStringBuffer<char> s_empty{{1}, 0, 0, {0}};
  return &s_empty;
}

template <>
HxStringBuffer<wchar_t>* HxStringBuffer<wchar_t>::empty()
{
  static HxStringBuffer<wchar_t> s_empty{{1}, 0, 0, {0}};
  return &s_empty;
}
