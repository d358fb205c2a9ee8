#include "export/PDF2dExportViewRecords.h"
#include "export/RasterGeometry.h"
#include "export/Shell.h"
#include "export/ShellAsImages.h"
#include "export/ShellGeometry.h"
#include "gi/HxGiContext.h"
#include "gs/HxGsBaseVectorizer.h"
#include "gs/HxGsModule.h"
#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxRxVariantValue.h"

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;

namespace {
// A bitmap device of the bitmap module, as an export view gets one.
HxGsBitmapDevicePtr bitmapDevice()
{
  const HxSmartPtr<HxGsModule> pModule =
      HxGsModule::cast(hxrxDynamicLinker()->loadModule(HxString(L"WinRaster.sxv"), false).get());
  if (pModule.isNull())
    return HxGsBitmapDevicePtr();
  return HxGsBitmapDevicePtr(dynamic_cast<HxGsBitmapDevice*>(pModule->createBitmapDevice().get()));
}

template <class Items>
auto items(const Items& array)
{
  return std::vector<std::decay_t<decltype(*array.begin())>>(array.begin(), array.end());
}

TEST(ShellImages, PictureSizeFollowsTheShorterSideAndItsLimits)
{
  struct Case
  {
    double width, height, geomDPI, bitmapDPI;
    int64_t pixelsX, pixelsY;
    bool fits;
  };
  const Case cases[] = {
      // 2 x 1 inches at 600 device units per inch and 72 dots per inch.
      {1200, 600, 600, 72, 144, 72, true},
      {600, 1200, 600, 72, 72, 144, true},
      {100, 65500, 72, 72, 100, 65500, true},
      {100, 65501, 72, 72, 100, 65501, false},
      {8000, 8000, 72, 72, 8000, 8000, true},
      {8000, 8001, 72, 72, 8000, 8001, false},
      // No extent at all: one pixel.
      {0, 0, 600, 72, 1, 1, true},
      // A sliver: its row would be wider than any count, which is far too large.
      {1000, 1e-300, 72, 72, std::numeric_limits<int64_t>::max(), 1, false},
      {1e-300, 1000, 72, 72, 1, std::numeric_limits<int64_t>::max(), false},
  };
  for (const Case& c : cases) {
    int64_t w = 0, h = 0;
    EXPECT_EQ(imagePixelSize(c.width, c.height, c.geomDPI / 72.0, c.bitmapDPI / 72.0, w, h), c.fits)
        << c.width << "x" << c.height;
    EXPECT_EQ(w, c.pixelsX) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.pixelsY) << c.width << "x" << c.height;
  }
}

// Three unit squares apart at x = 0, 10, 20.
std::vector<HxGePoint3d> threeSquares()
{
  std::vector<HxGePoint3d> points;
  for (double x : {0.0, 10.0, 20.0})
    for (const HxGePoint3d& p :
         {HxGePoint3d(x, 0, 0), HxGePoint3d(x + 1, 0, 0), HxGePoint3d(x + 1, 1, 0), HxGePoint3d(x, 1, 0)})
      points.push_back(p);
  return points;
}

TEST(ShellImages, OverlappingFacesShareAGroupAndABridgeMergesGroups)
{
  std::vector<HxGePoint3d> points = threeSquares();
  const std::vector<int> apart = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7, 4, 8, 9, 10, 11};
  const auto three =
      groupShellFaces(ShellDrawable({}, nullptr, int(points.size()), points.data(), int(apart.size()), apart.data()));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(items(three[1].m_faces), (std::vector<int>{4, 4, 5, 6, 7}));

  // A long face over the first two squares, its face colour going with it.
  points.insert(points.end(), {{0.5, 0.2, 0}, {10.5, 0.2, 0}, {10.5, 0.8, 0}, {0.5, 0.8, 0}});
  std::vector<int> bridged = apart;
  bridged.insert(bridged.end(), {4, 12, 13, 14, 15});
  const std::vector<uint16_t> colors = {1, 2, 3, 4};
  HxGiFaceData faceData;
  faceData.setColors(colors.data());
  const auto two = groupShellFaces(ShellDrawable({}, nullptr, int(points.size()), points.data(), int(bridged.size()),
                                                 bridged.data(), nullptr, &faceData));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].m_faces.size(), 15u);
  EXPECT_DOUBLE_EQ(two[0].m_extents.maxPoint().x, 11.0);
  EXPECT_EQ(items(two[0].m_faceData.m_colors), (std::vector<uint16_t>{1, 2, 4}));
  EXPECT_EQ(items(two[1].m_faces), (std::vector<int>{4, 8, 9, 10, 11}));
  EXPECT_EQ(items(two[1].m_faceData.m_colors), (std::vector<uint16_t>{3}));
  EXPECT_TRUE(two[1].m_faceData.m_normals.empty());
  EXPECT_EQ(two[1].m_faceData.normals(), nullptr);

  // A face naming a vertex the shell lacks keeps the extents of the vertices it has.
  const std::vector<int> damaged = {4, 0, 1, 2, 99};
  const auto one = groupShellFaces(
      ShellDrawable({}, nullptr, int(points.size()), points.data(), int(damaged.size()), damaged.data()));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_DOUBLE_EQ(one[0].m_extents.maxPoint().y, 1.0);
}

// Entries a face list may hold that are not plain faces: a face of no vertices, a first loop
// given as a hole, counts and holes that run past the list. Each face after a harmless one
// still gets its picture; the list ends where a loop runs past it.
TEST(ShellImages, GroupingGoesOnPastFacesWithoutVerticesAndStopsAtTheListsEnd)
{
  const std::vector<HxGePoint3d> points = threeSquares();
  struct Case
  {
    const char* what;
    std::vector<int> faces;
    std::vector<std::vector<int>> groups;
  };
  const Case cases[] = {
      {"a face of no vertices between two", {4, 0, 1, 2, 3, 0, 4, 4, 5, 6, 7}, {{4, 0, 1, 2, 3}, {4, 4, 5, 6, 7}}},
      {"a face of no vertices with a hole", {0, -4, 0, 1, 2, 3, 4, 8, 9, 10, 11}, {{4, 8, 9, 10, 11}}},
      {"a face of vertices the shell lacks",
       {4, 0, 1, 2, 3, 3, 90, 91, 92, 4, 8, 9, 10, 11},
       {{4, 0, 1, 2, 3}, {4, 8, 9, 10, 11}}},
      {"a first loop given as a hole", {-4, 0, 1, 2, 3, 4, 4, 5, 6, 7}, {{-4, 0, 1, 2, 3}, {4, 4, 5, 6, 7}}},
      {"a count past the list", {4, 0, 1, 2, 3, 9, 4, 5}, {{4, 0, 1, 2, 3}}},
      {"a hole past the list", {4, 0, 1, 2, 3, -9, 4, 5}, {{4, 0, 1, 2, 3}}},
      {"the most negative count", {4, 0, 1, 2, 3, std::numeric_limits<int>::min(), 4}, {{4, 0, 1, 2, 3}}},
  };
  for (const Case& c : cases) {
    const auto groups = groupShellFaces(
        ShellDrawable({}, nullptr, int(points.size()), points.data(), int(c.faces.size()), c.faces.data()));
    std::vector<std::vector<int>> lists;
    for (const Shell& group : groups)
      lists.push_back(items(group.m_faces));
    EXPECT_EQ(lists, c.groups) << c.what;
  }
}

TEST(ShellData, MergingKeepsEachFacesAttributesAtItsPlace)
{
  // Face attributes of faces 0 and 1 of a source, edge attributes of a hole's edges too.
  const std::vector<HxCmEntityColor> colors = {HxCmEntityColor(10, 0, 0), HxCmEntityColor(20, 0, 0)};
  const std::vector<uint8_t> visible = {1, 0, 1, 1, 0, 1};
  HxGiFaceData faces;
  faces.setTrueColors(colors.data());
  HxGiEdgeData edges;
  edges.setVisibility(visible.data());

  Shell a, b, empty;
  a.m_faces = {3, 0, 1, 2};
  a.addFaceData(faces, 0);
  for (int e = 0; e < 3; ++e)
    a.addEdgeData(edges, e);
  a.m_extents.addPoint({0, 0, 0}).addPoint({1, 1, 0});
  b.m_faces = {3, 3, 4, 5};
  b.addFaceData(faces, 1);
  for (int e = 3; e < 6; ++e)
    b.addEdgeData(edges, e);
  b.m_extents.addPoint({5, 5, 0}).addPoint({6, 7, 0});

  a.addShell(empty);
  EXPECT_DOUBLE_EQ(a.m_extents.maxPoint().x, 1.0) << "empty extents change nothing";
  a.addShell(b);
  EXPECT_EQ(items(a.m_faces), (std::vector<int>{3, 0, 1, 2, 3, 3, 4, 5}));
  ASSERT_EQ(a.m_faceData.m_trueColors.size(), 2u);
  EXPECT_EQ(a.m_faceData.trueColors()[1].red(), 20);
  EXPECT_EQ(items(a.m_edgeData.m_visibilities), visible);
  EXPECT_TRUE(a.m_faceData.m_colors.empty());
  EXPECT_DOUBLE_EQ(a.m_extents.maxPoint().y, 7.0);
  EXPECT_DOUBLE_EQ(a.m_extents.minPoint().x, 0.0);

  empty.addShell(b);
  EXPECT_DOUBLE_EQ(empty.m_extents.minPoint().x, 5.0) << "a piece without extents takes the other's";
  // A copy has a face list of its own, of the source's room and growth, and shares the
  // attribute arrays until one of the two grows; an assigned list is exactly as long.
  a.m_faces.reserve(40);
  const Shell copy = a;
  EXPECT_EQ(copy.m_faces.physicalLength(), a.m_faces.physicalLength());
  EXPECT_EQ(copy.m_faces.growLength(), -200);
  EXPECT_NE(copy.m_faces.getPtr(), a.m_faces.getPtr());
  EXPECT_EQ(copy.m_faceData.trueColors(), copy.m_faceData.m_trueColors.getPtr());
  EXPECT_EQ(copy.m_faceData.trueColors(), a.m_faceData.trueColors());
  a.addFaceData(faces, 0);
  EXPECT_NE(copy.m_faceData.trueColors(), a.m_faceData.trueColors());
  EXPECT_EQ(copy.m_faceData.m_trueColors.size(), 2u);
  EXPECT_EQ(a.m_faceData.trueColors()[2].red(), 10);
  Shell assigned;
  assigned.m_faces.setGrowLength(5);
  assigned = copy;
  EXPECT_EQ(items(assigned.m_faces), items(copy.m_faces));
  EXPECT_EQ(assigned.m_faces.physicalLength(), copy.m_faces.length());
  EXPECT_EQ(assigned.m_faces.growLength(), 5);
  EXPECT_EQ(assigned.m_faceData.trueColors(), copy.m_faceData.trueColors());

  // A new piece's list triples when full.
  Shell grown;
  for (int i = 0; i < 17; ++i)
    grown.m_faces.push_back(i);
  EXPECT_EQ(grown.m_faces.physicalLength(), 48u);
}

// The picture of a shell on the bitmap device: its pixels in its colour, the background
// clear, white and black parts of the shell opaque.
TEST(ShellImages, APictureShowsTheFacesAndLeavesHolesAndBackgroundClear)
{
  // A 4 x 4 square with a 2 x 2 hole in its middle, on a 4 x 4 grid.
  const std::vector<HxGePoint3d> points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                           {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
  const std::vector<int> faces = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
  const HxGeExtents3d extents({0, 0, 0}, {4, 4, 0});
  const uint32_t palette[256] = {0, 0x0000FF};
  struct Case
  {
    HxCmEntityColor color;
    uint8_t r, g, b;
  };
  for (const Case& c : {Case{HxCmEntityColor(255, 255, 255), 255, 255, 255}, Case{HxCmEntityColor(0, 0, 0), 0, 0, 0},
                        Case{HxCmEntityColor::byIndex(1), 255, 0, 0}}) {
    HxGiSubEntityTraitsData traits;
    traits.trueColor = c.color;
    ShellDrawable drawable(traits, nullptr, int(points.size()), points.data(), int(faces.size()), faces.data());
    const HxGsBitmapDevicePtr pDevice = bitmapDevice();
    ASSERT_FALSE(pDevice.isNull());
    const HxGsViewPtr pView = pDevice->createView();
    pView->add(&drawable);
    pView->setView({2, 2, 1}, {2, 2, 0}, {0, 1, 0}, 4, 4);
    pDevice->addView(pView.get());
    std::vector<ImageData> images;
    generateImage(images, *pDevice, palette, extents, 4, 4, 4, 4);
    ASSERT_EQ(images.size(), 1u);
    const HxGiRasterImage& image = *images[0].m_pImage;
    ASSERT_EQ(image.colorDepth(), 32u);
    int opaque = 0;
    for (unsigned y = 0; y < 4; ++y)
      for (unsigned x = 0; x < 4; ++x)
        opaque += image.scanLine(y)[4 * x + 3] == 0xFF;
    EXPECT_EQ(opaque, 12);
    EXPECT_EQ(image.scanLine(1)[4 * 1 + 3], 0) << "the hole is clear";
    const uint8_t* corner = image.scanLine(0);
    EXPECT_EQ(corner[3], 0xFF);
    EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2]}), (std::vector<int>{c.r, c.g, c.b}));
    // The first row is at the top of the extents, the rows going down.
    EXPECT_DOUBLE_EQ(images[0].m_origin.y, 4.0);
    EXPECT_DOUBLE_EQ(images[0].m_v.y, -1.0);
    // A camera looking another way, or in perspective, paints nothing; nor does an erased view.
    for (const HxGePoint3d& eye : {HxGePoint3d(2, 3, 0), HxGePoint3d(2, 2, -1)}) {
      pView->setView(eye, {2, 2, 0}, {0, 0, 1}, 4, 4);
      images.clear();
      generateImage(images, *pDevice, palette, extents, 4, 4, 4, 4);
      EXPECT_EQ(images[0].m_pImage->scanLine(0)[3], 0) << eye.y << " " << eye.z;
    }
    pView->setView({2, 2, 1}, {2, 2, 0}, {0, 1, 0}, 4, 4, HxGsView::kPerspective);
    images.clear();
    generateImage(images, *pDevice, palette, extents, 4, 4, 4, 4);
    EXPECT_EQ(images[0].m_pImage->scanLine(0)[3], 0) << "perspective";
    EXPECT_TRUE(pDevice->eraseView(pView.get()));
    EXPECT_FALSE(pDevice->eraseView(pView.get()));
    pView->setView({2, 2, 1}, {2, 2, 0}, {0, 1, 0}, 4, 4);
    images.clear();
    generateImage(images, *pDevice, palette, extents, 4, 4, 4, 4);
    EXPECT_EQ(images[0].m_pImage->scanLine(0)[3], 0) << "an erased view draws nothing";
  }
  // Without the export's palette a colour index has its standard colour over white.
  for (const auto& [index, rgb] : {std::pair<uint16_t, uint32_t>{7, 0x000000}, {5, 0xFF0000}}) {
    HxGiSubEntityTraitsData traits;
    traits.trueColor = HxCmEntityColor::byIndex(index);
    ShellDrawable drawable(traits, nullptr, int(points.size()), points.data(), int(faces.size()), faces.data());
    const HxGsBitmapDevicePtr pDevice = bitmapDevice();
    ASSERT_FALSE(pDevice.isNull());
    const HxGsViewPtr pView = pDevice->createView();
    pView->add(&drawable);
    pView->setView({2, 2, 1}, {2, 2, 0}, {0, 1, 0}, 4, 4);
    pDevice->addView(pView.get());
    std::vector<ImageData> images;
    generateImage(images, *pDevice, nullptr, extents, 4, 4, 4, 4);
    const uint8_t* corner = images[0].m_pImage->scanLine(0);
    EXPECT_EQ(corner[0] | corner[1] << 8 | corner[2] << 16, int(rgb)) << index;
    EXPECT_EQ(corner[3], 0xFF) << index;
  }
}

// A face of no vertices paints nothing and leaves the faces after it to be painted.
TEST(ShellImages, APictureShowsTheFacesAfterOneWithoutVertices)
{
  const std::vector<HxGePoint3d> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}};
  const std::vector<int> faces = {4, 0, 1, 2, 3, 0, 4, 4, 5, 6, 7};
  ShellDrawable drawable({}, nullptr, int(points.size()), points.data(), int(faces.size()), faces.data());
  const HxGsBitmapDevicePtr pDevice = bitmapDevice();
  ASSERT_FALSE(pDevice.isNull());
  const HxGsViewPtr pView = pDevice->createView();
  pView->add(&drawable);
  pView->setView({2, 0.5, 1}, {2, 0.5, 0}, {0, 1, 0}, 4, 1);
  pDevice->addView(pView.get());
  std::vector<ImageData> images;
  generateImage(images, *pDevice, nullptr, HxGeExtents3d({0, 0, 0}, {4, 1, 0}), 4, 1, 4, 1);
  ASSERT_EQ(images.size(), 1u);
  const uint8_t* row = images[0].m_pImage->scanLine(0);
  EXPECT_EQ((std::vector<int>{row[3], row[7], row[11], row[15]}), (std::vector<int>{255, 0, 0, 255}));
}
} // namespace

namespace {
// A bitmap device that offers the settings it is made with and draws nothing.
class SettingsDevice : public HxGsBitmapDevice
{
public:
  HxGsViewPtr createView() override { return HxGsViewPtr(); }
  using HxGsBitmapDevice::addView;
  void addView(HxGsView*) override {}
  bool eraseView(HxGsView*) override { return false; }
  void setLogicalPalette(const uint32_t* palette, int count) override { m_colors = palette ? count : 0; }
  int m_colors = 0;

protected:
  void drawView(int, const ViewArea&, HxGiRasterImageRGB&) override {}
};

HxRxValue setting(const HxGsDevice& device, const wchar_t* name)
{
  const HxRxVariantValue value(device.properties().getAt(name).get());
  return value.isNull() ? HxRxValue() : value->value();
}

// A new bitmap device renders the 24-bit pictures the transparency pass reads, in its
// precise mode, with the standard colours: each setting where the device offers it.
TEST(ShellImages, ABitmapDeviceIsAskedForTwentyFourBitsAndItsPreciseMode)
{
  const HxGsBitmapDevicePtr pRaster = bitmapDevice();
  ASSERT_FALSE(pRaster.isNull());
  EXPECT_EQ(pRaster->pictureDepth(), 32u) << "the bitmap module's own depth";
  auto pBoth = HxRxObjectImpl<SettingsDevice>::createObject();
  pBoth->properties().putAt(L"PrecisionMode", HxRxVariantValue(false).get());
  pBoth->properties().putAt(L"BitPerPixel", HxRxVariantValue(HxRxValue(uint32_t(32))).get());
  auto pNone = HxRxObjectImpl<SettingsDevice>::createObject();
  struct Case
  {
    const char* what;
    HxGsBitmapDevice* pDevice;
    bool precise, depth;
  };
  for (const Case& c : {Case{"the bitmap module's", pRaster.get(), false, true}, Case{"both", pBoth.get(), true, true},
                        Case{"none", pNone.get(), false, false}}) {
    prepareBitmapDevice(*c.pDevice);
    bool precise = false;
    uint32_t depth = 0;
    EXPECT_EQ(setting(*c.pDevice, L"PrecisionMode") >> precise && precise, c.precise) << c.what;
    EXPECT_EQ(setting(*c.pDevice, L"BitPerPixel") >> depth && depth == 24, c.depth) << c.what;
    EXPECT_EQ(c.pDevice->properties().numEntries(), int(c.precise) + int(c.depth)) << c.what << ": nothing added";
    EXPECT_EQ(c.pDevice->pictureDepth(), 24u) << c.what;
  }
  EXPECT_EQ(pBoth->m_colors, 256);
  pRaster->onSize(HxGsDCRect{{0, 0}, {2, 2}});
  pRaster->update();
  ASSERT_TRUE(pRaster->rasterImage());
  EXPECT_EQ(pRaster->rasterImage()->colorDepth(), 24u);
}

// A plotting context whose plot style table maps colour index 1 to one colour.
class PlottingContext : public HxGiDefaultContext
{
public:
  bool materialTraits(const HxDbStub*, HxGiMaterialTraitsData&) const override { return false; }
  bool isPlotGeneration() const override { return m_plotting; }
  PStyleType plotStyleType() const override { return m_type; }
  void plotStyle(const HxCmEntityColor& color, HxPsPlotStyleData& data) const override
  {
    if (color.colorMethod() == HxCmEntityColor::kByACI && color.colorIndex() == 1)
      data.setColor(m_plotColor);
  }
  bool m_plotting = true;
  PStyleType m_type = kPsByColor;
  HxCmEntityColor m_plotColor;
};
} // namespace

// A shell pictured in a plot by plot style shows the style's colour: a true colour as it
// is, any other as its index in the export's palette.
TEST(ShellImages, APlotByPlotStylePicturesTheShellInTheStylesColour)
{
  const std::vector<HxGePoint3d> points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  const std::vector<int> faces = {4, 0, 1, 2, 3};
  uint32_t palette[256] = {0, 0x0000FF};
  palette[5] = 0xFF0000;
  struct Case
  {
    bool plotting;
    HxGiDefaultContext::PStyleType type;
    HxCmEntityColor plotColor;
    uint32_t expectedWord, expectedPixel;
  };
  const HxCmEntityColor green(0, 255, 0), traitsColor(255, 0, 0);
  for (const Case& c : {Case{true, HxGiDefaultContext::kPsByColor, green, green.word(), 0x00FF00},
                        Case{true, HxGiDefaultContext::kPsByName, HxCmEntityColor::byIndex(5),
                             HxCmEntityColor::byIndex(5).word(), 0xFF0000},
                        Case{true, HxGiDefaultContext::kPsNone, green, traitsColor.word(), 0x0000FF},
                        Case{false, HxGiDefaultContext::kPsByColor, green, traitsColor.word(), 0x0000FF}}) {
    auto pContext = HxRxObjectImpl<PlottingContext>::createObject();
    pContext->m_plotting = c.plotting;
    pContext->m_type = c.type;
    pContext->m_plotColor = c.plotColor;
    HxGsBaseVectorizer vectorizer;
    vectorizer.setDrawContext(pContext.get());
    vectorizer.setTrueColor(HxCmEntityColor::byIndex(1));
    HxGiSubEntityTraitsData traits;
    traits.trueColor = traitsColor;
    ShellDrawable drawable(traits, &vectorizer, int(points.size()), points.data(), int(faces.size()), faces.data());
    EXPECT_EQ(drawable.m_traits.trueColor.word(), c.expectedWord) << c.plotting << " " << c.type;

    const HxGsBitmapDevicePtr pDevice = bitmapDevice();
    ASSERT_FALSE(pDevice.isNull());
    const HxGsViewPtr pView = pDevice->createView();
    pView->add(&drawable);
    pView->setView({2, 2, 1}, {2, 2, 0}, {0, 1, 0}, 4, 4);
    pDevice->addView(pView.get());
    std::vector<ImageData> images;
    generateImage(images, *pDevice, palette, HxGeExtents3d({0, 0, 0}, {4, 4, 0}), 4, 4, 4, 4);
    ASSERT_EQ(images.size(), 1u);
    const uint8_t* pixel = images[0].m_pImage->scanLine(1) + 4;
    EXPECT_EQ(uint32_t(pixel[0] | pixel[1] << 8 | pixel[2] << 16), c.expectedPixel) << c.plotting << " " << c.type;
  }
}

namespace {
// While it lives, a raster geometry keeps the last image that reaches the output, by its
// top-left corner; it then gives the output its destination back.
TEST(RasterGeometry, KeepsTheLastImageAndGivesTheDestinationBack)
{
  HxGiGeometrySimplifier page;
  HxGsBaseVectorizer::Output output;
  output.setDestGeometry(page);
  ImageData none, last;
  {
    RasterGeometry capture(none, output);
    EXPECT_EQ(output.destGeometry(), &capture);
  }
  EXPECT_EQ(output.destGeometry(), &page);
  EXPECT_FALSE(none.m_pImage) << "nothing drawn, nothing kept";

  HxGiRasterImageRGB first(2, 2), second(3, 1);
  second.setPixel(2, 0, 9, 8, 7);
  {
    RasterGeometry capture(last, output);
    output.destGeometry()->rasterImageProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &first, nullptr, 0, false, 50, 50, 0);
    output.destGeometry()->rasterImageProc({10, 20, 0}, {2, 0, 0}, {0, 4, 0}, &second, nullptr, 0, false, 50, 50, 0);
  }
  ASSERT_TRUE(last.m_pImage);
  EXPECT_EQ(last.m_pImage->pixelWidth(), 3u);
  EXPECT_EQ(last.m_pImage->scanLine(0)[6], 9) << "a copy of the pixels";
  EXPECT_DOUBLE_EQ(last.m_origin.y, 24.0);
  EXPECT_DOUBLE_EQ(last.m_v.y, -4.0);
  EXPECT_EQ(output.destGeometry(), &page);
}
} // namespace

namespace {
// A shell geometry keeps the first shell that reaches the output as a record, drops the
// rest, and gives the output its destination back.
TEST(ShellGeometry, TheFirstShellBecomesTheRecordAndTheOutputIsGivenBack)
{
  HxGiGeometrySimplifier page;
  HxGsBaseVectorizer::Output output;
  output.setDestGeometry(page);
  const HxGePoint3d square[] = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
  const int faces[] = {4, 0, 1, 2, 3};
  const RecHatchAsBitmap* pFirst = nullptr;
  {
    ShellGeometry capture(output);
    ASSERT_EQ(output.destGeometry(), &capture);
    output.destGeometry()->polylineOut(4, square);
    EXPECT_FALSE(capture.m_pRecord) << "only shells are kept";
    output.destGeometry()->shellProc(4, square, 5, faces, nullptr, nullptr, nullptr);
    pFirst = capture.m_pRecord.get();
    ASSERT_NE(pFirst, nullptr);
    output.destGeometry()->shellProc(3, square, 4, faces, nullptr, nullptr, nullptr);
    EXPECT_EQ(capture.m_pRecord.get(), pFirst);
  }
  EXPECT_EQ(output.destGeometry(), &page);
}
} // namespace
