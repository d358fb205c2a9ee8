#include "db/HxDbHostAppServices.h"
#include "db/HxDbInitialize.h"
#include "dbroot/HxDbBaseDatabasePE.h"

#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
// Services as an application derives them, the viewer's among them.
class ApplicationServices : public HxDbHostAppServices
{
public:
  HxString product() const override { return HxString(L"Host under test"); }
};

class Drawing : public HxRxObject
{
  HX_DECLARE_MEMBERS(Drawing);
};
HX_CONS_DEFINE_MEMBERS(Drawing, HxRxObject)

// What an exporter reaches through a drawing: the services the kit was initialised with.
class DrawingPE : public HxDbBaseDatabasePE
{
public:
  HxDbBaseHostAppServices* appServices(HxRxObject*) const override { return hxDbHostAppServices(); }
  // Drawing is not asked of here.
  HxSmartPtr<HxGiDefaultContext> createGiContext(HxRxObject*) const override { return {}; }
  HxGsBaseVectorizeDevicePtr setupActiveLayoutViews(HxRxObject*, HxGsBaseVectorizeDevice* pDevice,
                                                    HxGiDefaultContext*) const override
  {
    return HxGsBaseVectorizeDevicePtr(pDevice);
  }
};

class DrawingRootTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hxInitialize(nullptr, &m_services);
    HxDbBaseDatabasePE::rxInit();
    Drawing::rxInit();
    m_pProtocol = HxRxObjectImpl<DrawingPE, HxDbBaseDatabasePE>::createObject();
    Drawing::desc()->addX(HxDbBaseDatabasePE::desc(), m_pProtocol.get());
  }
  void TearDown() override
  {
    Drawing::desc()->delX(HxDbBaseDatabasePE::desc());
    m_pProtocol.release();
    Drawing::rxUninit();
    HxDbBaseDatabasePE::rxUninit();
    hxUninitialize();
  }

  ApplicationServices m_services;
  HxSmartPtr<HxDbBaseDatabasePE> m_pProtocol;
};
} // namespace

// The application's services and an exporter's texture look-up meet in one class: what
// the drawing hands out is the application's object, with its overrides and its folders.
TEST_F(DrawingRootTest, ExportersUseTheApplicationsServices)
{
  const std::string folder = ::testing::TempDir();
  const std::string file = folder + "dbroot-texture.jpg";
  std::ofstream(file) << "x";
  m_services.addSearchFolder(HxString(folder.c_str()));
  m_services.setMtMode(HxDbBaseHostAppServices::kMtRegen);

  HxSmartPtr<Drawing> pDrawing = Drawing::createObject();
  HxDbBaseHostAppServices* pServices = HxDbBaseDatabasePEPtr(pDrawing.get())->appServices(pDrawing.get());
  ASSERT_EQ(pServices, &m_services);
  EXPECT_NE(dynamic_cast<HxDbHostAppServices*>(pServices), nullptr);
  EXPECT_EQ(pServices->product().toStdString(), "Host under test");
  EXPECT_EQ(pServices->numThreads(HxDbBaseHostAppServices::kMtRegen),
            HxDbBaseHostAppServices().numThreads(HxDbBaseHostAppServices::kMtRegen));
  EXPECT_EQ(pServices->numThreads(HxDbBaseHostAppServices::kMtRender), 1);
  EXPECT_EQ(pServices->findFile(HxString("elsewhere\\dbroot-texture.jpg"), pDrawing.get(),
                                HxDbBaseHostAppServices::kTextureMapFile)
                .toStdString(),
            file);
  std::remove(file.c_str());
}
