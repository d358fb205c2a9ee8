/*
 * Gives one layout a device in a scene database. setupLayoutViews reads the layout and settles
 * whether it is paper, the constructor records its single view, and the first update creates the
 * device with a view and a model for it. Later updates keep that device and set only its
 * background, so their target argument has no effect.
 */
#include "db/HxDbLayoutHelper.h"

#include "kit/HxError.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"

std::shared_ptr<HxDbLayoutHelper> HxDbLayoutHelper::setupLayoutViews(const std::shared_ptr<HxDbDatabase>& database,
                                                                     HxDbHandle layout)
{
  if (!database)
    throw HxError(kNullObjectPointer);
  // getLayout throws for a handle that is not a layout, so no helper is ever built for one.
  const HxDbLayout read = database->getLayout(layout);
  const bool paper = read.blockTableRecord != database->modelSpaceId();
  // The constructor is private, which rules out std::make_shared.
  return std::shared_ptr<HxDbLayoutHelper>(new HxDbLayoutHelper(database, read, paper));
}

HxDbLayoutHelper::HxDbLayoutHelper(const std::shared_ptr<HxDbDatabase>& database, const HxDbLayout& layout,
                                   bool paper)
  : m_database(database), m_layout(layout.handle), m_paper(paper)
{
  HxDbClientViewInfo view;
  view.viewportId = paper ? 1 : 2;
  view.flags = paper ? std::uint32_t(HxDbClientViewInfo::kPaperSpaceView) : 0u;
  m_views.push_back(view);
}

void HxDbLayoutHelper::createDevice(const HxSkDatabaseId& target)
{
  HxSkSmartPtr<HxSkDatabase> db = target.openObject(HxSk::kForWrite);
  // Provisional names, unique in the database; the import names them after the layout.
  const HxString base = HxString().format(L"Layout_%llX", static_cast<unsigned long long>(m_layout));
  m_device = db->createGsDevice(base);
  HxSkSmartPtr<HxSkGsDevice> device = m_device.openObject(HxSk::kForWrite);
  for (int i = 0; i < numViews(); ++i) {
    // For layout handle 42 the device is "Layout_2A", and its view and model are both
    // "Layout_2A_0".
    const HxString name = base + HxString().format(L"_%d", i);
    HxSkSmartPtr<HxSkGsView> view = device->createView(name).openObject(HxSk::kForWrite);
    view->addModel(db->createModel(name));
  }
}

HxSkGsDeviceId HxDbLayoutHelper::update(const HxSkDatabaseId& target)
{
  // The layout must still be there: a revision switch may have taken it away.
  m_database->getLayout(m_layout);
  if (m_device.isNull())
    createDevice(target);
  m_device.openObject(HxSk::kForWrite)->setBackgroundColor(m_background);
  return m_device;
}
