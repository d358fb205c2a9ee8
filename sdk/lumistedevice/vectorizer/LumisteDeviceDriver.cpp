/*
 * Keeps one record per device, with its vectorizer, its renderer and any frame being drawn in
 * slices, and sends the drawing requests through draw. That makes the record if needed, lets the
 * vectorizer bring its display up to date, creates the renderer at the first drawing and hands it
 * the views. The render module is shared by the devices and loaded once. Picking and notes read
 * what earlier drawing left behind, so a device without a renderer has nothing to pick.
 */
#include "vectorizer/LumisteDeviceDriver.h"

#include "lumiste/HxSkDCRect.h"
#include "lumiste/HxSkGsView.h"

#include "kit/HxError.h"
#include "kit/HxRxDynamicLinker.h"

namespace lumistedevice {

LumisteDeviceDriver::LumisteDeviceDriver(const HxString& renderModuleName) : m_renderModuleName(renderModuleName)
{}

LumisteDeviceDriver::~LumisteDeviceDriver()
{
  releaseAll();
}

void LumisteDeviceDriver::releaseAll()
{
  // The renderers were made from the module, so they are destroyed before it is unloaded.
  m_devices.clear();
  if (m_renderModule.isNull())
    return;
  m_renderModule = nullptr;
  hxrxDynamicLinker()->unloadModule(m_renderModuleName);
}

HxSrRndLocalRenderModule& LumisteDeviceDriver::renderModule()
{
  if (m_renderModule.isNull())
    m_renderModule = hxrxDynamicLinker()->loadModule(m_renderModuleName, false);
  // A null module fails this cast too, so it ends in the same exception as a module of another
  // class.
  auto* module = dynamic_cast<HxSrRndLocalRenderModule*>(m_renderModule.get());
  if (!module) {
    HxString text = m_renderModuleName;
    text += L" is not a render module";
    throw HxError(kNotThatKindOfClass, text);
  }
  return *module;
}

void LumisteDeviceDriver::release(const HxSkGsDeviceId& device)
{
  m_devices.erase(device);
}

void LumisteDeviceDriver::invalidate(const HxSkGsDeviceId& device)
{
  // Devices of closed databases go with their display.
  for (auto it = m_devices.begin(); it != m_devices.end();)
    it = it->first.openObject().isNull() ? m_devices.erase(it) : std::next(it);
  // An existing record is kept, with its display and renderer. A null device gets none, which is
  // why callers look the device up again afterwards.
  if (!device.isNull() && !m_devices.count(device))
    m_devices[device].vectorizer = std::make_unique<DeviceVectorizer>(device);
}

void LumisteDeviceDriver::update(const HxSkGsDeviceId& device, HxSkDCRect* updatedRect)
{
  draw(device, updatedRect, false);
}

void LumisteDeviceDriver::updateInSteps(const HxSkGsDeviceId& device, HxSkDCRect* updatedRect)
{
  draw(device, updatedRect, true);
}

void LumisteDeviceDriver::buildNextStep(const HxSkGsDeviceId& device)
{
  // Without present, draw does not reset a sliced frame under way, so steps can be built between
  // two slices.
  if (hasMoreToDraw(device))
    draw(device, nullptr, true, false);
}

bool LumisteDeviceDriver::drawFrameSlice(const HxSkGsDeviceId& device, std::chrono::nanoseconds time,
                                         const std::function<void()>& startFrame)
{
  // The record has to exist before the slice is asked for, since the time and the start callback
  // are stored in it and draw passes it on to the renderer.
  invalidate(device);
  const auto found = m_devices.find(device);
  if (found == m_devices.end())
    return true;
  SlicedFrame& sliced = found->second.sliced;
  sliced.ask(time, startFrame);
  // A slice that met other draws before it than the earlier slices drew leaves no frame: the
  // next slice starts it again, after the caller's events.
  draw(device, nullptr, true, true, true);
  if (!sliced.whole())
    return false;
  sliced.reset();
  return true;
}

bool LumisteDeviceDriver::hasMoreToDraw(const HxSkGsDeviceId& device) const
{
  const DeviceRenderer* renderer = rendererOf(device);
  const DeviceVectorizer* vectorizer = vectorizerOf(device);
  // Either side may still be missing: the renderer is null until the first drawing, and an unknown
  // device has neither.
  return (renderer && renderer->hasMoreToDraw()) || (vectorizer && vectorizer->hasPending());
}

HxString LumisteDeviceDriver::drawingNotes(const HxSkGsDeviceId& device) const
{
  std::vector<std::wstring> lines;
  if (const DeviceVectorizer* vectorizer = vectorizerOf(device))
    lines = vectorizer->notes().lines();
  if (const DeviceRenderer* renderer = rendererOf(device))
    for (const std::wstring& line : renderer->notes().lines())
      lines.push_back(line);
  std::wstring text;
  for (const std::wstring& line : lines)
    text += (text.empty() ? L"" : L"\n") + line;
  return HxString(text.c_str());
}

void LumisteDeviceDriver::draw(const HxSkGsDeviceId& device, HxSkDCRect* updatedRect, bool inSteps, bool present,
                               bool sliced)
{
  invalidate(device);
  const auto found = m_devices.find(device);
  if (found == m_devices.end())
    return;
  Device& drawn = found->second;
  drawn.vectorizer->update(inSteps);
  // A failure is reported once: a window paints again and again, and would report it at
  // every paint. Without a render module the devices are vectorized but not drawn.
  if (!drawn.renderer) {
    if (m_renderModuleFailed)
      return;
    try {
      drawn.renderer = std::make_unique<DeviceRenderer>(renderModule());
      DeviceVectorizer* vectorizer = drawn.vectorizer.get();
      // The callback holds a bare pointer to the vectorizer. It stays valid because a record's
      // vectorizer is not replaced, and because members are destroyed in reverse order, the
      // renderer before the vectorizer.
      drawn.renderer->setRefill(
          [vectorizer](std::uint64_t view, DisplayEntity& display) { vectorizer->refill(view, display); });
    } catch (...) {
      // This flag belongs to the driver, not to one device: after one failure no device tries to
      // make a renderer again.
      m_renderModuleFailed = true;
      throw;
    }
  }
  // A frame drawn otherwise takes the buffers the slices drew into.
  if (present && !sliced)
    drawn.sliced.reset();
  drawn.renderer->setSlicedFrame(sliced ? &drawn.sliced : nullptr);
  try {
    drawn.renderer->render(device, drawn.vectorizer->views(), inSteps, present);
    drawn.renderer->setSlicedFrame(nullptr);
  } catch (...) {
    // The renderer must not keep the slice pointer after a failure, and the half-drawn frame is
    // dropped so that the next slice starts a new one.
    drawn.renderer->setSlicedFrame(nullptr);
    drawn.sliced.reset();
    // Rendering is tried again at each draw, but only a device's first failure is thrown. Later
    // ones return here, leaving updatedRect as it was.
    if (drawn.renderFailed)
      return;
    drawn.renderFailed = true;
    throw;
  }
  if (updatedRect) {
    // The whole output of the active view is drawn.
    HxSkSmartPtr<HxSkGsView> view = device.openObject()->getActiveView().openObject();
    if (!view.isNull())
      *updatedRect = view->getDeviceRect();
  }
}

const DeviceVectorizer* LumisteDeviceDriver::vectorizerOf(const HxSkGsDeviceId& device) const
{
  const auto found = m_devices.find(device);
  // Looked up with find, because operator[] would add an empty record for an unknown device.
  return found == m_devices.end() ? nullptr : found->second.vectorizer.get();
}

DeviceVectorizer* LumisteDeviceDriver::vectorizerOf(const HxSkGsDeviceId& device)
{
  const auto found = m_devices.find(device);
  return found == m_devices.end() ? nullptr : found->second.vectorizer.get();
}

const DeviceRenderer* LumisteDeviceDriver::rendererOf(const HxSkGsDeviceId& device) const
{
  const auto found = m_devices.find(device);
  return found == m_devices.end() ? nullptr : found->second.renderer.get();
}

DeviceRenderer* LumisteDeviceDriver::rendererOf(const HxSkGsDeviceId& device)
{
  const auto found = m_devices.find(device);
  return found == m_devices.end() ? nullptr : found->second.renderer.get();
}

bool LumisteDeviceDriver::pickEntity(const HxSkGsDeviceId& device, const HxSkGsViewId& view, double x, double y,
                                     std::uint64_t& entity)
{
  DeviceRenderer* renderer = rendererOf(device);
  if (!renderer)
    return false;
  HxSkSmartPtr<HxSkGsView> opened = view.openObject();
  const HxSkDCRect rect = opened->getDeviceRect();
  const double left = double(rect.m_xMin), top = double(std::min(rect.m_yMax, rect.m_yMin));
  // The rectangle's y limits may come in either order, hence the smaller one as top and the
  // absolute height. Left and top edges count as inside, right and bottom ones do not: with left
  // 100 and width 50, x 149.5 is pixel 49 and x 150 is refused. Negative offsets are gone before
  // the unsigned casts.
  if (x < left || y < top || x >= left + double(rect.width()) || y >= top + double(std::abs(rect.height())))
    return false;
  return renderer->pickEntity(*opened, std::uint32_t(x - left), std::uint32_t(y - top), entity);
}

} // namespace lumistedevice
