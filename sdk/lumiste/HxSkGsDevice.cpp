/*
 * Reads and changes a device's record in the database store and forwards its drawing to a driver.
 * The object keeps no copy of the settings: each access looks the record up again by handle
 * through record(). Setters call assertWriteEnabled before they touch the record. The typed option
 * calls go through the get and set templates, which share findOption for the lookup and the type
 * test. Drawing calls pass the device id to one driver pointer shared by all devices, and give a
 * fixed answer or do nothing when it is null.
 */
#include "lumiste/HxSkGsDevice.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/store/ColorIndexPalette.h"

#include <algorithm>
#include <cmath>

using namespace lumiste;

namespace {

// Maps a C++ type to the tag that an option of that type carries. The general template is declared
// without a body, so using an unsupported type breaks the build instead of failing at run time.
template <class T>
constexpr OptionValue::Type optionType();
template <>
constexpr OptionValue::Type optionType<bool>()
{
  return OptionValue::Type::Bool;
}
template <>
constexpr OptionValue::Type optionType<std::int16_t>()
{
  return OptionValue::Type::Int16;
}
template <>
constexpr OptionValue::Type optionType<std::int32_t>()
{
  return OptionValue::Type::Int32;
}
template <>
constexpr OptionValue::Type optionType<std::uint32_t>()
{
  return OptionValue::Type::UInt32;
}
template <>
constexpr OptionValue::Type optionType<double>()
{
  return OptionValue::Type::Double;
}

// The option under code when it exists and holds values of the wanted type.
template <class Options, class Value>
HxSkResult findOption(Options& options, int code, OptionValue::Type type, Value*& found)
{
  // The range is tested before the cast to 16 bits, because the cast would wrap: 65536 would turn
  // into 0 and find the option with that code.
  if (code < 0 || code > 0x7FFF)
    return eHxSkUnknownOption;
  const auto it = options.find(static_cast<std::int16_t>(code));
  if (it == options.end())
    return eHxSkUnknownOption;
  // Types must match exactly and nothing is converted. Passing a plain int 4 for MaxRegenThreads
  // selects the int32 overload and is refused, since that option holds an int16.
  if (it->second.type != type)
    return eHxSkWrongOptionType;
  // Points into the record's own map. The get template receives it as a pointer to const and set
  // as a writable one, so one lookup serves both.
  found = &it->second;
  return eHxSkOk;
}

} // namespace

HxSkGsDevice::HxSkGsDevice(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : HxSkObject(std::move(db), handle, mode)
{}

// Hands out a writable reference even from a const method, so constness does not stop a change; a
// new setter has to call assertWriteEnabled itself.
DeviceRecord& HxSkGsDevice::record() const
{
  return requireRecord(data().store.devices, handle());
}

HxSkGsDeviceId HxSkGsDevice::getId() const
{
  return makeId<HxSkGsDeviceId>(handle());
}
HxString HxSkGsDevice::getName() const
{
  return toHx(record().name);
}
std::uint32_t HxSkGsDevice::getBackgroundColor() const
{
  return record().backgroundColor;
}

void HxSkGsDevice::setName(const HxString& name)
{
  assertWriteEnabled();
  record().name = toWide(name);
}

HxSkRGBColor HxSkGsDevice::getPaletteColor(std::uint8_t index) const
{
  const std::vector<std::uint32_t>& palette = record().logicalPalette;
  // An unset palette has size 0 and a short one ends early; both fall through to the computed
  // colours. With 16 colours set, index 15 reads the palette and index 16 is computed.
  if (index < palette.size())
    return HxSkRGBColor::fromPacked(palette[index]);
  return HxSkRGBColor::fromPacked(colorIndexToRgb(index, record().backgroundColor));
}

std::vector<std::uint32_t> HxSkGsDevice::getLogicalPalette() const
{
  std::vector<std::uint32_t> palette = record().logicalPalette;
  // Only an empty palette is filled up to 256 colours. One set with 16 colours comes back with 16,
  // although getPaletteColor still answers for the higher indexes.
  if (palette.empty())
    for (int index = 0; index < 256; ++index)
      palette.push_back(colorIndexToRgb(std::uint8_t(index), record().backgroundColor));
  return palette;
}

HxSkResult HxSkGsDevice::setLogicalPalette(const std::uint32_t* colors, std::uint32_t count)
{
  assertWriteEnabled();
  if (!colors || count == 0 || count > 256)
    return eHxSkInvalidInput;
  record().logicalPalette.assign(colors, colors + count);
  // Clears the top byte, so 0xFF102030 is kept as 0x00102030.
  for (std::uint32_t& color : record().logicalPalette)
    color &= 0x00FFFFFF;
  return eHxSkOk;
}

std::uint8_t HxSkGsDevice::getLineWeightConfiguration(int kind) const
{
  if (kind < kLineWeightPoints || kind > kLineJoinStyle)
    fail(eHxSkInvalidInput);
  return record().lineweightConfig[kind];
}

void HxSkGsDevice::setLineWeightConfiguration(int kind, std::uint8_t value)
{
  assertWriteEnabled();
  // The kind indexes the array directly, so it has to lie within 0 to 2 before the write. The
  // value is stored as given.
  if (kind < kLineWeightPoints || kind > kLineJoinStyle)
    fail(eHxSkInvalidInput);
  record().lineweightConfig[kind] = value;
}

HxSkHighlightStyleId HxSkGsDevice::getHighlightStyle() const
{
  const Handle style = record().highlightStyle;
  return style == kNullHandle ? HxSkHighlightStyleId() : makeId<HxSkHighlightStyleId>(style);
}

void HxSkGsDevice::setHighlightStyle(const HxSkHighlightStyleId& style)
{
  assertWriteEnabled();
  DeviceRecord& device = record();
  if (style.isNull()) {
    device.highlightStyle = kNullHandle;
    return;
  }
  // Called for its check alone, before the assignment, so a refused style leaves the previous one
  // in place.
  requireRecord(data().store.highlightStyles, handleIn(style, data()));
  device.highlightStyle = style.getHandle();
}

std::vector<HxSkHighlightStyleId> HxSkGsDevice::getHighlightStyles() const
{
  std::vector<HxSkHighlightStyleId> styles;
  Handle own = record().highlightStyle;
  // The fallback is looked up by name on each call and not stored, so the device's own style stays
  // null. If this finds nothing either, the list starts with the first added style.
  if (own == kNullHandle)
    own = getDatabase().openObject()->findHighlightStyle(L"Default").getHandle();
  if (own != kNullHandle)
    styles.push_back(makeId<HxSkHighlightStyleId>(own));
  for (Handle style : record().extraHighlightStyles)
    styles.push_back(makeId<HxSkHighlightStyleId>(style));
  return styles;
}

void HxSkGsDevice::setHighlightStyles(const std::vector<HxSkHighlightStyleId>& styles)
{
  assertWriteEnabled();
  std::vector<Handle> extra;
  // Starts at 1 because the first element becomes the device's own style. The added styles are
  // checked before anything is stored, so a bad one at index 2 leaves the whole setting unchanged.
  for (std::size_t i = 1; i < styles.size(); ++i) {
    requireRecord(data().store.highlightStyles, handleIn(styles[i], data()));
    extra.push_back(styles[i].getHandle());
  }
  // A device that shows the database's "Default" without a style of its own keeps it so.
  const std::vector<HxSkHighlightStyleId> current = getHighlightStyles();
  // An empty list becomes a null id, which clears the device's own style, and the empty extra list
  // then clears the added ones.
  const HxSkHighlightStyleId own = styles.empty() ? HxSkHighlightStyleId() : styles.front();
  if (current.empty() || !(own == current.front()))
    setHighlightStyle(own);
  record().extraHighlightStyles = std::move(extra);
}

bool HxSkGsDevice::isActive() const
{
  return record().active;
}

void HxSkGsDevice::setActive(bool active)
{
  assertWriteEnabled();
  record().active = active;
}

int HxSkGsDevice::getDeviceKind() const
{
  return record().kind;
}

void HxSkGsDevice::setDeviceKind(int kind)
{
  assertWriteEnabled();
  record().kind = kind;
}

bool HxSkGsDevice::getLineSmoothing() const
{
  return record().lineSmoothing;
}

void HxSkGsDevice::setLineSmoothing(bool enabled)
{
  assertWriteEnabled();
  record().lineSmoothing = enabled;
}

void HxSkGsDevice::setBackgroundColor(std::uint32_t color)
{
  assertWriteEnabled();
  // Keeps the low 24 bits, the same form as the palette's colours.
  record().backgroundColor = color & 0x00FFFFFF;
}

template <class T>
HxSkResult HxSkGsDevice::get(int code, T& value) const
{
  const OptionValue* option = nullptr;
  if (const HxSkResult found = findOption(record().options, code, optionType<T>(), option); found != eHxSkOk)
    return found;
  // Doubles live in the real field and the other types in the integer field, so T picks the field
  // at compile time. The caller's variable is written only after the lookup has succeeded.
  if constexpr (std::is_same_v<T, double>)
    value = option->real;
  else
    value = static_cast<T>(option->integer);
  return eHxSkOk;
}

// Changes only options already present in the record; an unknown code is refused and not added.
template <class T>
HxSkResult HxSkGsDevice::set(int code, T value)
{
  assertWriteEnabled();
  OptionValue* option = nullptr;
  if (const HxSkResult found = findOption(record().options, code, optionType<T>(), option); found != eHxSkOk)
    return found;
  if constexpr (std::is_same_v<T, double>) {
    // NaN and the infinities are refused before the write, so the old value stays.
    if (!std::isfinite(value))
      return eHxSkInvalidInput;
    option->real = value;
  } else
    option->integer = static_cast<std::int64_t>(value);
  return eHxSkOk;
}

HxSkResult HxSkGsDevice::getOption(int code, bool& value) const
{
  return get(code, value);
}
HxSkResult HxSkGsDevice::getOption(int code, std::int16_t& value) const
{
  return get(code, value);
}
HxSkResult HxSkGsDevice::getOption(int code, std::int32_t& value) const
{
  return get(code, value);
}
HxSkResult HxSkGsDevice::getOption(int code, std::uint32_t& value) const
{
  return get(code, value);
}
HxSkResult HxSkGsDevice::getOption(int code, double& value) const
{
  return get(code, value);
}
HxSkResult HxSkGsDevice::setOption(int code, bool value)
{
  return set(code, value);
}
HxSkResult HxSkGsDevice::setOption(int code, std::int16_t value)
{
  return set(code, value);
}
HxSkResult HxSkGsDevice::setOption(int code, std::int32_t value)
{
  return set(code, value);
}
HxSkResult HxSkGsDevice::setOption(int code, std::uint32_t value)
{
  return set(code, value);
}
HxSkResult HxSkGsDevice::setOption(int code, double value)
{
  return set(code, value);
}

HxSkGsViewId HxSkGsDevice::createView(const HxString& name)
{
  assertWriteEnabled();
  // The result is dropped on purpose: the call makes requireRecord check the device before a view
  // is added under its handle.
  record();
  return makeId<HxSkGsViewId>(data().store.addView(handle(), toWide(name)));
}

std::vector<HxSkGsViewId> HxSkGsDevice::getViews() const
{
  std::vector<HxSkGsViewId> ids;
  for (Handle h : record().views)
    ids.push_back(makeId<HxSkGsViewId>(h));
  return ids;
}

HxSkGsViewId HxSkGsDevice::getActiveView() const
{
  return makeId<HxSkGsViewId>(record().activeView);
}

namespace {

// Turns a view id into its handle after finding it in the device's own list. A view of another
// device in the same database is refused by this search.
Handle ownView(const HxSkGsViewId& view, DatabaseData& db, const DeviceRecord& device)
{
  const Handle h = handleIn(view, db);
  if (std::find(device.views.begin(), device.views.end(), h) == device.views.end())
    fail(eHxSkInvalidObjectId);
  return h;
}

} // namespace

void HxSkGsDevice::setActiveView(const HxSkGsViewId& view)
{
  assertWriteEnabled();
  record().activeView = ownView(view, data(), record());
}

void HxSkGsDevice::removeView(const HxSkGsViewId& view)
{
  assertWriteEnabled();
  // Ownership is checked before the store is asked to remove the view, so a device cannot remove a
  // view that it does not list.
  data().store.removeView(ownView(view, data(), record()));
}

namespace {

// Not owned here: setting another driver deletes nothing, so whoever registers one must keep it
// alive until it is replaced or set to null.
HxSkGsDeviceDriver* g_driver = nullptr;

} // namespace

HxSkGsDeviceDriver* hxSkGsDeviceDriver()
{
  return g_driver;
}
void hxSkSetGsDeviceDriver(HxSkGsDeviceDriver* driver)
{
  g_driver = driver;
}

void HxSkGsDevice::invalidate()
{
  if (g_driver)
    g_driver->invalidate(getId());
}

// Without a driver the rectangle is left untouched, so a caller that reads it afterwards should
// give it a value first.
void HxSkGsDevice::update(HxSkDCRect* updatedRect)
{
  if (g_driver)
    g_driver->update(getId(), updatedRect);
}

void HxSkGsDevice::updateInSteps(HxSkDCRect* updatedRect)
{
  if (g_driver)
    g_driver->updateInSteps(getId(), updatedRect);
}

void HxSkGsDevice::buildNextStep()
{
  if (g_driver)
    g_driver->buildNextStep(getId());
}

bool HxSkGsDevice::drawFrameSlice(std::chrono::nanoseconds time, const std::function<void()>& startFrame)
{
  // Without a driver the frame counts as whole, so a loop that waits for true ends. The startFrame
  // callback is not called in that case.
  return !g_driver || g_driver->drawFrameSlice(getId(), time, startFrame);
}

bool HxSkGsDevice::hasMoreToDraw() const
{
  // False without a driver, which likewise ends a loop that waits for the rest of a drawing.
  return g_driver && g_driver->hasMoreToDraw(getId());
}

HxString HxSkGsDevice::getDrawingNotes() const
{
  return g_driver ? g_driver->drawingNotes(getId()) : HxString();
}

lumiste::UserDataList* HxSkGsDevice::userDataList() const
{
  // Points into the stored record, so the data belongs to the device and not to this opened
  // object.
  return &record().userData;
}
