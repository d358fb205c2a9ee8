/*
 * Supplies the exporter with a minimal drawing database. The exporter reaches host services,
 * drawing context and layout views through a protocol extension attached to the TestDatabase
 * class, and each of its methods casts the object it is given back to that database. Registration
 * has to come before newTestDatabase.
 */
#include "ExportFixtures.h"

#include "gs/HxGsBaseModule.h"
#include "kit/HxRxObjectImpl.h"

namespace ObjKitTest
{

HX_CONS_DEFINE_MEMBERS(TestDatabase, HxRxObject)

namespace
{
class TestContext : public HxGiDefaultContext
{
public:
  explicit TestContext(const TestDatabase* pDb) : m_pDb(pDb) {}
  bool materialTraits(const HxDbStub* pId, HxGiMaterialTraitsData& data) const override
  {
    // An unknown id returns false and leaves data untouched.
    const auto it = m_pDb->m_materials.find(pId);
    if (it == m_pDb->m_materials.end())
      return false;
    data = it->second;
    return true;
  }

private:
  // Not owned: the database must outlive the context.
  const TestDatabase* m_pDb;
};

class TestDatabasePE : public HxDbBaseDatabasePE
{
public:
  HxDbBaseHostAppServices* appServices(HxRxObject* pDb) const override { return &database(pDb).m_hostApp; }
  HxSmartPtr<HxGiDefaultContext> createGiContext(HxRxObject* pDb) const override
  {
    return HxRxObjectImpl<TestContext, HxGiDefaultContext>::createObject(&database(pDb));
  }
  HxGsBaseVectorizeDevicePtr setupActiveLayoutViews(HxRxObject* pDb, HxGsBaseVectorizeDevice* pDevice,
                                                    HxGiDefaultContext*) const override
  {
    // Views are added in list order, which also decides the order in which their contents are
    // exported.
    for (const HxGiDrawable* pDrawable : database(pDb).m_layoutViews)
    {
      HxGsViewImplPtr pView = pDevice->createView();
      pView->add(pDrawable);
      pDevice->addView(pView);
    }
    return HxGsBaseVectorizeDevicePtr(pDevice);
  }

private:
  static TestDatabase& database(HxRxObject* pDb) { return *static_cast<TestDatabase*>(pDb); }
};

HxSmartPtr<HxDbBaseDatabasePE> g_pProtocol;
} // namespace

void registerTestDatabase()
{
  // Both classes need their descriptors before addX can link them.
  HxDbBaseDatabasePE::rxInit();
  TestDatabase::rxInit();
  g_pProtocol = HxRxObjectImpl<TestDatabasePE, HxDbBaseDatabasePE>::createObject();
  TestDatabase::desc()->addX(HxDbBaseDatabasePE::desc(), g_pProtocol.get());
}

void unregisterTestDatabase()
{
  // Undoes registration in reverse: the link goes first, the descriptors last.
  TestDatabase::desc()->delX(HxDbBaseDatabasePE::desc());
  g_pProtocol.release();
  TestDatabase::rxUninit();
  HxDbBaseDatabasePE::rxUninit();
}

HxSmartPtr<TestDatabase> newTestDatabase()
{
  return TestDatabase::createObject();
}

HxDbStub* materialId(int n)
{
  // Only the addresses matter: each n from 0 to 15 gives a distinct id that stays the same between
  // calls.
  static char ids[16];
  return reinterpret_cast<HxDbStub*>(&ids[n]);
}

} // namespace ObjKitTest
