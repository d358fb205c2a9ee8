/*
 * Picks the text form by testing which alternative the variant holds, widening a real's digits
 * from narrow text; an empty value falls through to an empty string.
 */
#include "pxm/HxRxPropertyVariant.h"

#include "kit/HxNumberText.h"

#include <string>

HxString HxRxPropertyVariant::toString() const
{
  if (isBool())
    return HxString(getBool() ? L"True" : L"False");
  if (isInt())
    return HxString(std::to_wstring(getInt()).c_str());
  if (isDouble())
  {
    const std::string narrow(hxDToStr(std::get<double>(m_value), 'g', 15).c_str());
    return HxString(std::wstring(narrow.begin(), narrow.end()).c_str());
  }
  if (isString())
    return std::get<HxString>(m_value);
  return HxString();
}
