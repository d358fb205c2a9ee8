/*
 * Reads and edits a highlight style: four entries, for 2D and 3D and their top variants, each with
 * face and edge settings, and one flag for drawing on top of depth. The values live in the
 * database record, which is looked up by handle on each access. Entry getters go through entry,
 * while the setters go through writableEntry, which adds the write check. Colours are packed on
 * the way in and unpacked on the way out.
 */
#include "lumiste/HxSkHighlightStyle.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/store/HighlightStyles.h"

using namespace lumiste;

namespace {

// Maps an entry to its slot in the record's entries array, so this order must match the one the
// built-in styles are filled in. A value outside the four, such as one cast from an integer, is
// refused.
std::size_t entryIndex(HxSkHighlightStyle::Entry entry)
{
  switch (entry)
  {
    case HxSkHighlightStyle::k2DEntry: return 0;
    case HxSkHighlightStyle::k2DTopEntry: return 1;
    case HxSkHighlightStyle::k3DEntry: return 2;
    case HxSkHighlightStyle::k3DTopEntry: return 3;
  }
  fail(eHxSkInvalidInput);
}

HxSkRGBColorDef toRgb(std::uint32_t packed) { return HxSkRGBColorDef(HxSkRGBColor::fromPacked(packed)); }

// A default colour has no RGB to keep: it stands for the highlight green.
std::uint32_t toPacked(const HxSkRGBColorDef& color)
{
  // The fallback is the face colour of the first entry, whichever entry or part is being set, so a
  // default colour given to setEdgesColor takes it too. The record keeps just the packed number,
  // not that a default was asked for.
  const HighlightStyleRecord builtIn = builtInHighlightStyle(kDefaultHighlightStyle);
  return color.getType() == HxSkRGBColorDef::kColor ? color.getColor().packed()
                                                    : builtIn.entries[0].faces.color;
}

} // namespace

HxSkHighlightStyle::HxSkHighlightStyle(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkObject(std::move(db), handle, mode)
{
}

// Returns a writable reference although the method is const, since the record belongs to the
// database and not to this object. Code that changes it must call assertWriteEnabled itself.
HighlightStyleRecord& HxSkHighlightStyle::record() const
{
  return requireRecord(data().store.highlightStyles, handle());
}

HighlightEntry& HxSkHighlightStyle::entry(Entry which) const { return record().entries[entryIndex(which)]; }

// The write check comes first, so a bad entry on an object not open for writing is reported as the
// missing write access.
HighlightEntry& HxSkHighlightStyle::writableEntry(Entry which)
{
  assertWriteEnabled();
  return entry(which);
}

HxSkHighlightStyleId HxSkHighlightStyle::getId() const { return makeId<HxSkHighlightStyleId>(handle()); }
HxString HxSkHighlightStyle::getName() const { return toHx(record().name); }
bool HxSkHighlightStyle::isDefault() const { return record().isDefault; }
bool HxSkHighlightStyle::getOnTopOfDepth() const { return record().onTopOfDepth; }

// Takes over the four entries and the depth flag; the target keeps its own name and isDefault. The
// other style needs no write access.
void HxSkHighlightStyle::copyFrom(const HxSkHighlightStyle& other)
{
  assertWriteEnabled();
  // Held by value, so the source stays intact while the target is written, even when both are the
  // same style.
  const HighlightStyleRecord source = other.record();
  HighlightStyleRecord& target = record();
  target.onTopOfDepth = source.onTopOfDepth;
  for (std::size_t i = 0; i < kHighlightEntries; ++i)
    target.entries[i] = source.entries[i];
}

void HxSkHighlightStyle::restoreDefaults(bool withOnTopOfDepth)
{
  assertWriteEnabled();
  HighlightStyleRecord& target = record();
  // The built-in values are chosen by the style's own name, not taken from the default style for
  // all.
  const HighlightStyleRecord builtIn = builtInHighlightStyle(target.name);
  for (std::size_t i = 0; i < kHighlightEntries; ++i)
    target.entries[i] = builtIn.entries[i];
  // The depth flag belongs to the whole style, not to an entry, so it is reset only on request.
  if (withOnTopOfDepth)
    target.onTopOfDepth = builtIn.onTopOfDepth;
}

void HxSkHighlightStyle::setOnTopOfDepth(bool onTop)
{
  assertWriteEnabled();
  record().onTopOfDepth = onTop;
}

HxSkRGBColorDef HxSkHighlightStyle::getFacesColor(Entry e) const { return toRgb(entry(e).faces.color); }
std::uint8_t HxSkHighlightStyle::getFacesTransparency(Entry e) const { return entry(e).faces.transparency; }
bool HxSkHighlightStyle::getFacesVisibility(Entry e) const { return entry(e).faces.visible; }
bool HxSkHighlightStyle::getFacesStipple(Entry e) const { return entry(e).faces.stipple; }
void HxSkHighlightStyle::setFacesColor(Entry e, const HxSkRGBColorDef& c) { writableEntry(e).faces.color = toPacked(c); }
void HxSkHighlightStyle::setFacesTransparency(Entry e, std::uint8_t t) { writableEntry(e).faces.transparency = t; }
void HxSkHighlightStyle::setFacesVisibility(Entry e, bool v) { writableEntry(e).faces.visible = v; }
void HxSkHighlightStyle::setFacesStipple(Entry e, bool s) { writableEntry(e).faces.stipple = s; }

HxSkRGBColorDef HxSkHighlightStyle::getEdgesColor(Entry e) const { return toRgb(entry(e).edges.color); }
std::uint8_t HxSkHighlightStyle::getEdgesTransparency(Entry e) const { return entry(e).edges.transparency; }
bool HxSkHighlightStyle::getEdgesVisibility(Entry e) const { return entry(e).edges.visible; }
bool HxSkHighlightStyle::getEdgesStipple(Entry e) const { return entry(e).edges.stipple; }
// Lineweight and draw mode sit on the entry itself, beside edges, since faces have neither.
std::uint8_t HxSkHighlightStyle::getEdgesLineweight(Entry e) const { return entry(e).lineweight; }
std::uint8_t HxSkHighlightStyle::getEdgesDrawMode(Entry e) const { return entry(e).edgeDrawMode; }
void HxSkHighlightStyle::setEdgesColor(Entry e, const HxSkRGBColorDef& c) { writableEntry(e).edges.color = toPacked(c); }
void HxSkHighlightStyle::setEdgesTransparency(Entry e, std::uint8_t t) { writableEntry(e).edges.transparency = t; }
void HxSkHighlightStyle::setEdgesVisibility(Entry e, bool v) { writableEntry(e).edges.visible = v; }
void HxSkHighlightStyle::setEdgesStipple(Entry e, bool s) { writableEntry(e).edges.stipple = s; }
void HxSkHighlightStyle::setEdgesLineweight(Entry e, std::uint8_t w) { writableEntry(e).lineweight = w; }

// The mode is checked before write access, unlike in the other setters. Modes 0 to 2 are accepted;
// the type is unsigned, so -1 arrives as 255 and is refused by the same test.
void HxSkHighlightStyle::setEdgesDrawMode(Entry e, std::uint8_t mode)
{
  if (mode > 2)
    fail(eHxSkInvalidInput);
  writableEntry(e).edgeDrawMode = mode;
}
