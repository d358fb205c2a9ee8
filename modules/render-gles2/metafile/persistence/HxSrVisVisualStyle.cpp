/*
 * Writes a visual style's properties to a graphics filer and reads them back, and merges the
 * properties of two styles by index. A property's place in the list is its identity, so saving,
 * loading, merging and inheriting all go by position. The save and the load must keep the same
 * order of fields, since the value that follows a type word has a layout only that word tells.
 */
#include "persistence/HxSrVisVisualStyle.h"

#include <cwchar>

#include "format/SrVisError.h"
#include "gs/HxGsFiler.h"

void HxSrVisVisualStyle::save(HxGsFiler& filer) const
{
  filer.wrUInt32(uint32_t(m_properties.size()));
  for (const HxSrVisVisualStyleProperty& p : m_properties) {
    filer.wrUInt32(p.operation());
    filer.wrBool(p.isSet());
    filer.wrUInt32(p.type());
    switch (p.type()) {
    case HxSrVisVisualStyleProperty::kBool: filer.wrBool(p.boolValue()); break;
    case HxSrVisVisualStyleProperty::kInt: filer.wrInt32(p.intValue()); break;
    case HxSrVisVisualStyleProperty::kDouble: filer.wrDouble(p.doubleValue()); break;
    case HxSrVisVisualStyleProperty::kColor: filer.wrUInt32(p.colorValue()); break;
    // A null string is written as an empty one, because the load reads a string whenever the type
    // says so.
    case HxSrVisVisualStyleProperty::kString: filer.wrString(HxString(p.stringValue() ? p.stringValue() : L"")); break;
    default: break;
    }
  }
}

// The style's own list is replaced only after the last property is read, so a read that throws
// leaves the style as it was.
void HxSrVisVisualStyle::load(HxGsFiler& filer)
{
  const uint32_t count = filer.rdUInt32();
  if (count > kHxSrVisMaxVisualStyleProperties)
    hxSrVisFailIndex();
  // Properties are read one by one onto a copy; the count is trusted only as far as
  // the filer holds data.
  HxVector<HxSrVisVisualStyleProperty> loaded;
  for (uint32_t i = 0; i < count; ++i) {
    HxSrVisVisualStyleProperty p;
    // A type with no case below reads no value, just as the save writes none for it; the property
    // then keeps the value copied here.
    if (i < m_properties.size())
      p.copyFrom(m_properties[i], m_properties[i].isSet());
    const uint32_t op = filer.rdUInt32();
    const bool set = filer.rdBool();
    const uint32_t type = filer.rdUInt32();
    switch (type) {
    case HxSrVisVisualStyleProperty::kBool: p.set(filer.rdBool(), set); break;
    case HxSrVisVisualStyleProperty::kInt: p.set(filer.rdInt32(), set); break;
    case HxSrVisVisualStyleProperty::kDouble: p.set(filer.rdDouble(), set); break;
    case HxSrVisVisualStyleProperty::kColor: p.setColor(filer.rdUInt32(), set); break;
    case HxSrVisVisualStyleProperty::kString: p.set(filer.rdString().c_str(), set); break;
    default: break;
    }
    p.setOperation(uint8_t(op));
    loaded.push_back(p);
  }
  m_properties = std::move(loaded);
}

bool hxSrVisSaveVisualStyle(HxGsFiler& filer, const HxSrVisVisualStyle& style)
{
  style.save(filer);
  return true;
}

// Nothing a style loads is an id to be translated, so the map goes unused.
bool hxSrVisLoadVisualStyle(HxGsFiler& filer, HxSrVisVisualStyle& style, const HxSrVisIdMap*)
{
  style.load(filer);
  return true;
}

// The result has as many properties as the modification: modified ones come from it, the others
// from this style at the same index, and those found in neither stay default. With 3 properties
// here and 5 given, of which only the last is modified, 0 to 2 are kept, 3 is default and 4 is
// taken.
void HxSrVisVisualStyle::copyModified(const HxSrVisVisualStyle& modification)
{
  HxVector<HxSrVisVisualStyleProperty> updated;
  updated.resize(modification.numProperties());
  for (uint32_t i = 0; i < modification.numProperties(); ++i) {
    const HxSrVisVisualStyleProperty& given = modification.at(i);
    if (given.isModified())
      updated[i] = given;
    else if (i < numProperties())
      updated[i] = at(i);
    // Cleared on each property, so that the merged style does not pass for a modification itself.
    updated[i].setModified(false);
  }
  m_properties = std::move(updated);
}

// Fills the properties not set here from the base. The size test comes first because the base is
// read at this style's indexes; when it fails, nothing has changed. The counters are added to, not
// reset, so the caller must start them and can sum over several calls.
bool HxSrVisVisualStyle::resolveInheritance(const HxSrVisVisualStyle& base, uint32_t* resolved, uint32_t* unresolved)
{
  if (numProperties() > base.numProperties())
    return false;
  for (uint32_t i = 0; i < numProperties(); ++i) {
    HxSrVisVisualStyleProperty& property = at(i);
    if (property.isSet())
      continue;
    if (base.at(i).isSet()) {
      property.copyFrom(base.at(i), true);
      if (resolved)
        ++*resolved;
    } else if (unresolved) {
      ++*unresolved;
    }
  }
  return true;
}
