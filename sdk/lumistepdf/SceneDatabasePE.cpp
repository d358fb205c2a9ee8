/*
 * Answers what the PDF export asks of a database or a layout by passing it on to the scene drawing
 * behind it. The extension objects defined here keep no state: a call is handed the object it is
 * about, casts it back to its scene class where it needs it, and reads or changes that.
 * SceneExportClasses hangs the extensions on the scene classes' descriptors, so it must be alive
 * before an export looks them up and until the export has finished.
 */
#include "lumistepdf/SceneHatch.h"
#include "lumistepdf/SceneDatabasePE.h"

#include "lumistepdf/SceneDrawing.h"

#include "dbroot/HxDbBaseDatabasePE.h"
#include "dbroot/HxDbBaseLayoutPE.h"
#include "gi/HxGiContext.h"
#include "gi/HxGiMaterialTraitsData.h"
#include "gs/HxGsInitialize.h"
#include "kit/HxRxObjectImpl.h"

namespace lumistepdf {

namespace {

// Scene entities carry their colours themselves: the context has no materials to add.
class SceneGiContext : public HxGiDefaultContext
{
public:
  bool materialTraits(const HxDbStub*, HxGiMaterialTraitsData&) const override { return false; }
  HxRxObject* database() const override { return m_pDb; }
  // The drawing outlives the contexts made for its export.
  HxRxObject* m_pDb = nullptr;
};

// The cast is unchecked. It relies on the database extension being added to SceneDrawing's
// descriptor alone, so that the object passed in is a scene drawing.
SceneDrawing& drawing(HxRxObject* pDb)
{
  return *static_cast<SceneDrawing*>(pDb);
}

class SceneDatabasePE : public HxDbBaseDatabasePE
{
public:
  HxDbBaseHostAppServices* appServices(HxRxObject* pDb) const override { return drawing(pDb).services(); }
  HxSmartPtr<HxGiDefaultContext> createGiContext(HxRxObject* pDb) const override
  {
    HxSmartPtr<HxGiDefaultContext> pContext = HxRxObjectImpl<SceneGiContext, HxGiDefaultContext>::createObject();
    static_cast<SceneGiContext*>(pContext.get())->m_pDb = pDb;
    return pContext;
  }
  // Fills the device it is given and hands the same one back. The views come from the layout that
  // m_current names at the time of the call, so the layout has to be chosen first.
  HxGsBaseVectorizeDevicePtr setupActiveLayoutViews(HxRxObject* pDb, HxGsBaseVectorizeDevice* pDevice,
                                                    HxGiDefaultContext*) const override
  {
    drawing(pDb).setupCurrentViews(*pDevice);
    return HxGsBaseVectorizeDevicePtr(pDevice);
  }
  HxRxObjectPtr findLayout(HxRxObject* pDb, const HxString& name) const override
  {
    return HxRxObjectPtr(drawing(pDb).findLayout(name));
  }
  // The current layout is kept by name and looked up at each call; the answer is null while the
  // name matches no layout, as before the first one is added.
  HxRxObjectPtr currentLayout(HxRxObject* pDb) const override { return findLayout(pDb, drawing(pDb).m_current); }
  bool setCurrentLayout(HxRxObject* pDb, const HxString& name) const override
  {
    // An unknown name is refused and leaves the current layout as it was.
    if (!drawing(pDb).findLayout(name))
      return false;
    drawing(pDb).m_current = name;
    return true;
  }
  std::vector<HxRxObjectPtr> layers(HxRxObject* pDb) const override
  {
    return std::vector<HxRxObjectPtr>(drawing(pDb).m_layers.begin(), drawing(pDb).m_layers.end());
  }
};

const SceneLayout& layout(const HxRxObject* p)
{
  return *static_cast<const SceneLayout*>(p);
}

// Pages are the caller's paper, without margins, at the scale the views frame. Lineweights,
// which the drawables give in hundredths of a millimetre, are printed at their width on paper.
class SceneLayoutPE : public HxDbBaseLayoutPE
{
public:
  HxString name(const HxRxObject* p) const override { return layout(p).m_name; }
  HxString mediaName(const HxRxObject*) const override { return HxString(); }
  void paperSize(const HxRxObject* p, double& width, double& height) const override
  {
    width = layout(p).m_width;
    height = layout(p).m_height;
  }
  void margins(const HxRxObject*, double& left, double& right, double& top, double& bottom) const override
  {
    left = right = top = bottom = 0.0;
  }
  int plotRotation(const HxRxObject*) const override { return 0; }
  bool scaleLineweights(const HxRxObject*) const override { return true; }
  bool useStandardScale(const HxRxObject*) const override { return false; }
  double standardScale(const HxRxObject*) const override { return 1.0; }
  // One paper unit stands for one drawing unit, and paperInMillimetres makes that unit a
  // millimetre: a layout of 210 by 297 is an A4 sheet at 1:1.
  void customScale(const HxRxObject*, double& paperUnits, double& drawingUnits) const override
  {
    paperUnits = drawingUnits = 1.0;
  }
  bool paperInMillimetres(const HxRxObject*) const override { return true; }
};

// Answers whether this call did the registering. A class that already has a descriptor belongs to
// someone else, and the false kept in its m_own flag stops the destructor from unregistering it
// under them.
template <class Class>
bool registerClass()
{
  if (Class::desc())
    return false;
  Class::rxInit();
  return true;
}

} // namespace

SceneExportClasses::SceneExportClasses()
{
  hxgsInitialize();
  // The extension classes come before the addX calls, since their descriptors are the keys under
  // which the extension objects are filed.
  m_ownDatabasePE = registerClass<HxDbBaseDatabasePE>();
  m_ownLayoutPE = registerClass<HxDbBaseLayoutPE>();
  m_ownLayerPE = registerClass<HxDbBaseLayerPE>();
  m_ownHatchPE = registerClass<HxDbBaseHatchPE>();
  SceneDrawing::rxInit();
  SceneLayout::rxInit();
  SceneLayer::rxInit();
  m_pDatabasePE = HxRxObjectImpl<SceneDatabasePE, HxDbBaseDatabasePE>::createObject();
  m_pLayoutPE = HxRxObjectImpl<SceneLayoutPE, HxDbBaseLayoutPE>::createObject();
  m_pLayerPE = HxRxObjectImpl<SceneLayerPE, HxDbBaseLayerPE>::createObject();
  SceneDrawing::desc()->addX(HxDbBaseDatabasePE::desc(), m_pDatabasePE.get());
  SceneLayout::desc()->addX(HxDbBaseLayoutPE::desc(), m_pLayoutPE.get());
  SceneLayer::desc()->addX(HxDbBaseLayerPE::desc(), m_pLayerPE.get());
  SceneHatch::rxInit();
  m_pHatchPE = HxRxObjectImpl<SceneHatchPE, HxDbBaseHatchPE>::createObject();
  SceneHatch::desc()->addX(HxDbBaseHatchPE::desc(), m_pHatchPE.get());
}

SceneExportClasses::~SceneExportClasses()
{
  // The extensions are detached first, while the descriptors on both sides of each pairing still
  // exist.
  SceneDrawing::desc()->delX(HxDbBaseDatabasePE::desc());
  SceneLayout::desc()->delX(HxDbBaseLayoutPE::desc());
  SceneLayer::desc()->delX(HxDbBaseLayerPE::desc());
  SceneHatch::desc()->delX(HxDbBaseHatchPE::desc());
  SceneHatch::rxUninit();
  // These references are dropped before the extension classes are unregistered below, so that none
  // held here outlives its class's descriptor.
  m_pDatabasePE = m_pLayoutPE = m_pLayerPE = m_pHatchPE = HxRxObjectPtr();
  SceneLayer::rxUninit();
  SceneLayout::rxUninit();
  SceneDrawing::rxUninit();
  if (m_ownHatchPE)
    HxDbBaseHatchPE::rxUninit();
  if (m_ownLayerPE)
    HxDbBaseLayerPE::rxUninit();
  if (m_ownLayoutPE)
    HxDbBaseLayoutPE::rxUninit();
  if (m_ownDatabasePE)
    HxDbBaseDatabasePE::rxUninit();
  hxgsUninitialize();
}

} // namespace lumistepdf
