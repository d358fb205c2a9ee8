// The revision import: the checked-out drawing database of a revision storage becomes a
// Lumiste database with one GS device per layout, refreshed after each revision switch.
#include "revisions/HxRevision2LumisteController.h"

#include "common/HxSkFilerTimer.h"

#include "db/HxGsLayoutHelper.h"
#include "gi/HxCmEntityColor.h"
#include "kit/HxError.h"
#include "kit/HxRxVariantValue.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/params/HxSkDwgImportParams.h"
#include "revisions/RevisionViewSetup.h"

#include <algorithm>

namespace {

// Paper layouts show their sheet on this grey.
constexpr std::uint32_t kPaperBackground = 0xADAEAD;

// The drawing's colour indexes: the import's palette when it gives one, else the standard
// palette for the import's background (whatever a layout's own background) with that
// background as colour 0.
std::vector<std::uint32_t> layoutPalette(const HxSkDwgImportParams* params, std::uint32_t background)
{
  if (params && params->getPalette().size() == 256)
    return params->getPalette();
  const std::uint32_t* standard = hxcmDoziPalette(background);
  std::vector<std::uint32_t> palette(standard, standard + 256);
  palette[0] = background & 0x00FFFFFF;
  return palette;
}

// Sets a device property the device has; one it lacks is left alone.
void setIfPresent(HxRxDictionary& properties, const wchar_t* name, const HxRxVariantValue& value)
{
  if (properties.has(name))
    properties.putAt(name, value.get());
}

} // namespace

void HxRevision2LumisteController::setLayoutDeviceProperties(HxRxDictionary& properties, const HxSkDatabaseId& target,
                                                             const HxString& sharedModelName, bool paperLayouts) const
{
  // The database id's address stays valid for the whole conversion.
  setIfPresent(properties, L"SkDatabaseID", HxRxVariantValue(std::int64_t(reinterpret_cast<std::intptr_t>(&target))));
  setIfPresent(properties, L"DisplayViaGLES2", false);
  setIfPresent(properties, L"AllowNonPersistentObjects", false);
  setIfPresent(properties, L"ReuseEmptyEntities", false);
  setIfPresent(properties, L"WriteUserData", m_pImportParams && m_pImportParams->getStoreSourceObjects());
  setIfPresent(properties, L"GenerateEntityNames", false);
  if (!sharedModelName.isEmpty())
    setIfPresent(properties, L"ModelName", sharedModelName);
  setIfPresent(properties, L"DisableEntitiesRemoving", false);
  if (paperLayouts)
    setIfPresent(properties, L"EnableViewDependentEntities", true);
}

HxSkDatabaseId HxRevision2LumisteController::findSkDatabase(const HxDbDatabase* database) const
{
  for (const auto& entry : m_revisionDatabases)
    if (entry.second.get() == database)
      return entry.first;
  return HxSkDatabaseId();
}

const HxRevision2LumisteController::LayoutDevices*
HxRevision2LumisteController::layoutDevices(const HxDbDatabase* database) const
{
  const auto it = m_layoutDevices.find(database);
  return it == m_layoutDevices.end() ? nullptr : &it->second;
}

bool HxRevision2LumisteController::forgetRevisionDatabase(const HxSkDatabaseId& database)
{
  const auto revision = m_revisionDatabases.find(database);
  if (revision == m_revisionDatabases.end())
    return false;
  m_layoutDevices.erase(revision->second.get());
  m_revisionDatabases.erase(revision);
  return true;
}

void HxRevision2LumisteController::reset()
{
  m_layoutDevices.clear();
  HxRevisionController::reset();
}

void HxRevision2LumisteController::convertLayouts(const HxSkDatabaseId& target, LayoutDevices& devices,
                                                  HxSkFilerTimer& timer)
{
  // Layouts by tab order; a tab order past the layouts the drawing counts is left out.
  std::vector<HxDbHandle> byTab(std::size_t(std::max(m_nSpaces + 1, 0)), 0);
  bool paperLayouts = false;
  for (HxDbHandle handle : m_pDb->layoutDictionary()) {
    const HxDbLayout layout = m_pDb->getLayout(handle);
    const std::int32_t tab = layout.getTabOrder();
    if (tab < 0)
      throw HxError(kInvalidIndex, L"The layout " + layout.getLayoutName() + L" has a negative tab order");
    if (std::size_t(tab) < byTab.size()) {
      byTab[std::size_t(tab)] = handle;
      paperLayouts = paperLayouts || layout.getBlockTableRecordId() != m_pDb->modelSpaceId();
    }
  }
  const std::uint32_t background = m_pImportParams ? m_pImportParams->getBackground() : 0x00FFFFFF;
  const HxSkDCRect rect = m_pImportParams ? m_pImportParams->getDCRect() : HxSkDCRect();
  const bool sized = rect.m_xMin > 0 || rect.m_xMax > 0 || rect.m_yMin > 0 || rect.m_yMax > 0;
  const HxDbHandle activeLayout = m_pDb->activeLayoutId();
  HxString sharedModelName;
  std::size_t converted = 0;
  for (HxDbHandle layout : byTab) {
    if (!layout)
      continue;
    const HxGsBaseVectorizeDevicePtr device = m_pDeviceModule->createDevice();
    if (device.isNull())
      throw HxError(kNullObjectPointer, HxString(L"The device module made no device"));
    setLayoutDeviceProperties(device->properties(), target, sharedModelName, paperLayouts);
    std::shared_ptr<HxGsLayoutHelper> helper = HxGsLayoutHelper::setupLayoutViews(m_pDb, layout, device);
    const bool paper = dynamic_cast<const HxGsPaperLayoutHelper*>(helper.get()) != nullptr;
    helper->setBackgroundColor(paper ? kPaperBackground : background);
    if (sized)
      helper->onSize(int(rect.m_xMin), int(rect.m_xMax), int(rect.m_yMin), int(rect.m_yMax));
    helper->update();
    devices.push_back(helper);

    // The k-th device of the database is the k-th converted layout's.
    const std::vector<HxSkGsDeviceId> made = target.openObject()->getGsDevices();
    timer.startMisc();
    if (converted < made.size()) {
      const HxSkGsDeviceId& device = made[converted];
      std::vector<std::uint32_t> palette;
      {
        HxSkSmartPtr<HxSkGsDevice> open = device.openObject(HxSk::kForWrite);
        open->setOption(HxSkGsDevice::UseVisualStyles, true);
        palette = layoutPalette(m_pImportParams, background);
        open->setLogicalPalette(palette.data(), std::uint32_t(palette.size()));
      }
      if (layout == activeLayout)
        target.openObject(HxSk::kForWrite)->setActiveGsDevice(device);
      // Colour 7 outlines the layout's primary view.
      std::uint32_t border = palette[7];
      setupSkViews(layout, *helper, device, border, &sharedModelName);
      if (!sharedModelName.isEmpty())
        setIfPresent(helper->properties(), L"ModelName", sharedModelName);
    }
    timer.endMisc();
    ++converted;
  }
}

unsigned HxRevision2LumisteController::importCurrentRevision()
{
  if (!m_pDb)
    return kImportNoDatabase;
  if (m_pDeviceModule.isNull())
    return kImportNoDeviceModule;
  HxSkFilerTimer timer;
  timer.startTotal();
  timer.startMisc();
  hostServices().setMtMode(hostServices().getMtMode() | 1);
  timer.endMisc();

  HxSkDatabaseId target;
  // The receiver hears how long the layouts took to draw, whether the import succeeds or not.
  const auto reportTimes = [&] {
    timer.endTotal();
    HxSkFilerTimeProfiling* profiling = m_pImportParams ? m_pImportParams->getProfiling() : nullptr;
    if (!profiling)
      return;
    profiling->setImportTime(0);
    profiling->setTessellationTime(std::int64_t(timer.getVectorizingTime() * 1000.0));
    profiling->setPXMCreationTime(0);
  };
  if (!m_pDb) {
    reportTimes();
    return kImportDatabaseGone;
  }
  try {
    timer.startVectorizing();
    target = factory().createDatabase();
    m_revisionDatabases[target] = m_pDb;
    LayoutDevices devices;
    convertLayouts(target, devices, timer);
    timer.endVectorizing();
    setActiveDatabase(target);
    m_layoutDevices.emplace(m_pDb.get(), std::move(devices));
    reportTimes();
    return kImportOk;
  } catch (...) {
    timer.endVectorizing();
    reportTimes();
    // A half-made database would pass for a converted revision and hide the failure from
    // the next import: it goes.
    if (!target.isNull()) {
      m_revisionDatabases.erase(target);
      factory().removeDatabase(target);
    }
    return kImportFailed;
  }
}

bool HxRevision2LumisteController::updateCurrentRevision()
{
  if (!m_pDb)
    return false;
  const auto it = m_layoutDevices.find(m_pDb.get());
  if (it == m_layoutDevices.end() || it->second.empty())
    return false;
  for (const std::shared_ptr<HxGsLayoutHelper>& helper : it->second)
    helper->update();
  return true;
}
