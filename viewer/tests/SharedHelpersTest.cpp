/*
 * Checks small helpers the viewer shares: string conversion, service lookup, pixel scaling,
 * images, a count warning, step timing and the mapping from pixel to world. Each test stands
 * alone, but the recorded resolution and the service dictionary outlive a test, so those that
 * change them put them back. The pixel mapping test brackets its work with hxSkInitialize and
 * hxSkUninitialize.
 */
#include "ViewerTestSupport.h"

#include "common/CountWarning.h"
#include "common/EyeToWorld.h"
#include "common/HxSkFilerTimer.h"
#include "common/HighDpiResolver.h"
#include "common/ImageManager.h"
#include "common/StringConversion.h"
#include "app/ViewerHostAppServices.h"
#include "kit/HxRxDictionary.h"
#include "kit/HxRxVariantValue.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkError.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"

#include <QHBoxLayout>
#include <QThread>
#include <QWidget>

namespace {

using SharedHelpersTest = ViewerTest;

TEST_F(SharedHelpersTest, StringsRoundTripThroughUcs4)
{
  for (const QString& text : {QString(), QString("plain"), QString::fromUtf8("Fläche ∑ 𝄞 壁")}) {
    const HxString wide = toHxString(text);
    EXPECT_EQ(toQString(wide), text);
    // Lengths are compared in code points: the clef takes two UTF-16 units in a QString but one
    // here, so the last text has 12 characters where QString::size() gives 13.
    EXPECT_EQ(wide.getLength(), text.toUcs4().size());
  }
}

TEST_F(SharedHelpersTest, HostServicesFindTheModelerServiceOnlyWhileRegistered)
{
  const HxString name(ViewerHostAppServices::kModelerGeometryCreatorName);
  const ViewerHostAppServices services;
  EXPECT_TRUE(services.modelerGeometryCreator().isNull()) << "no module offers it yet";
  // The lookup is checked by pointer identity, so a plain variant can stand in for a real modeler
  // service.
  const HxRxObjectPtr creator = HxRxObjectImpl<HxRxVariant>::createObject();
  hxrxServiceDictionary()->putAt(name, creator.get());
  EXPECT_EQ(services.modelerGeometryCreator().get(), creator.get());
  hxrxServiceDictionary()->remove(name);
  EXPECT_TRUE(services.modelerGeometryCreator().isNull());
}

TEST_F(SharedHelpersTest, HighDpiScalesOnlyWhenARecordedResolutionAsks)
{
  HighDpiResolver::setResolution(0);
  EXPECT_EQ(HighDpiResolver::getSize(250, 250), QSize(250, 250));
  HighDpiResolver::setResolution(144);
  // At 144 the factor is 1.5, and halves round up: 95 gives 142.5, so 143, and 7 gives 10.5, so
  // 11.
  EXPECT_EQ(HighDpiResolver::getSize(95, 7), QSize(143, 11));
  QWidget widget;
  HighDpiResolver::setFixedWidth(&widget, 95);
  EXPECT_EQ(widget.minimumWidth(), 143);
  // Back to unscaled, or the pixmap sizes below and later tests would depend on 144.
  HighDpiResolver::setResolution(0);
  // A target with a zero side does not shrink the picture to nothing. With the last argument true,
  // the next picture keeps its proportions inside 48 by 48; with false it is stretched to fill it.
  EXPECT_TRUE(HighDpiResolver::getPixmap(":/images/gridSettings.png", QSize(0, 10), true).size() == QSize(64, 64));
  EXPECT_EQ(HighDpiResolver::getPixmap(":/images/splash.png", QSize(48, 48), true).size(), QSize(48, 27));
  EXPECT_EQ(HighDpiResolver::getPixmap(":/images/splash.png", QSize(48, 48), false).size(), QSize(48, 48));
}

TEST_F(SharedHelpersTest, ImagesAndCountWarning)
{
  EXPECT_FALSE(ImageManager::getImage(ImageManager::LogoWhite, QSize(-1, -1)).isNull());
  EXPECT_EQ(ImageManager::getImage(ImageManager::CloseWhite, QSize(-1, -1)).size(), QSize(16, 16));
  EXPECT_EQ(ImageManager::getImage(ImageManager::LogoWhite, QSize(32, 32)).size(), QSize(32, 32));
  // 499 is the last count that passes without a dialog, which matters because the closer exists
  // only from the next line on.
  EXPECT_TRUE(showCountWarning(499));
  ModalCloser closer;
  showCountWarning(500);
  EXPECT_EQ(closer.texts().size(), 1);
}

} // namespace

TEST_F(SharedHelpersTest, FilerTimerAddsEachStepOnceBetweenItsStartAndEnd)
{
  HxSkFilerTimer timer;
  timer.endVectorizing();
  EXPECT_EQ(timer.getVectorizingTime(), 0.0) << "an end without a start adds nothing";
  timer.startVectorizing();
  // Misc runs inside vectorizing, and the same 20 ms must count in full for both.
  timer.startMisc();
  QThread::msleep(20);
  timer.endMisc();
  timer.endVectorizing();
  const double first = timer.getVectorizingTime();
  // Times are in seconds. Only lower bounds are checked, as a sleep may last longer than asked.
  EXPECT_GE(first, 0.02);
  EXPECT_GE(timer.getMiscTime(), 0.02);
  timer.endVectorizing();
  EXPECT_EQ(timer.getVectorizingTime(), first) << "a second end adds nothing";
  timer.startVectorizing();
  QThread::msleep(10);
  timer.endVectorizing();
  EXPECT_GE(timer.getVectorizingTime(), first + 0.01) << "steps add up";
}

TEST_F(SharedHelpersTest, EyeToWorldFindsThePixelOnTheTargetPlane)
{
  hxSkInitialize();
  HxSkDatabaseId database = hxSkGetFactory().createDatabase();
  const HxSkGsDeviceId device = database.openObject(HxSk::kForWrite)->createGsDevice(HxString(L"Device"));
  const HxSkGsViewId viewId = device.openObject(HxSk::kForWrite)->createView();
  // 200 by 100 pixels over 8 by 4 units about the target (1, 2, 3), looking down -Z.
  for (const HxSkGsView::Projection projection : {HxSkGsView::kParallel, HxSkGsView::kPerspective}) {
    {
      // The inner block gives up write access before toEyeToWorld uses the view.
      auto view = viewId.openObject(HxSk::kForWrite);
      view->setDeviceRect(HxSkDCRect(0, 200, 0, 100));
      // The eye is 10 units from the target. The field size holds on the target's plane, so both
      // projections must give the same points there.
      view->setView({1, 2, 13}, {1, 2, 3}, {0, 1, 0}, 8.0, 4.0, projection);
    }
    EXPECT_TRUE(toEyeToWorld(100, 50, viewId).isEqualTo({1, 2, 3}, HxGeTol(1e-9))) << projection;
    // Device rows grow downwards; the corner pixel is the field's upper left corner.
    EXPECT_TRUE(toEyeToWorld(0, 0, viewId).isEqualTo({-3, 4, 3}, HxGeTol(1e-9))) << projection;
    // A pixel is 8 / 200 = 0.04 units: 50 pixels right of the centre gives x = 1 + 2 = 3, and 25
    // rows down gives y = 2 - 1 = 1.
    EXPECT_TRUE(toEyeToWorld(150, 75, viewId).isEqualTo({3, 1, 3}, HxGeTol(1e-9))) << projection;
  }
  try {
    toEyeToWorld(0, 0, HxSkGsViewId());
    ADD_FAILURE() << "a view that does not open";
  } catch (const HxSkError& error) {
    EXPECT_EQ(error.code(), 12);
  }
  hxSkGetFactory().removeDatabase(database);
  hxSkUninitialize();
}
