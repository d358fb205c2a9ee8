// The base rendition driven by the scripted device: what it presents, in which order.
#include <gtest/gtest.h>

#include "RenditionTestUtil.h"

using Log = std::vector<std::string>;

TEST(BaseRenditionPresentation, OverlaysInRenderOrderEachWithItsViewportsAndList) {
  ScriptedRendition r;
  Log log = r.run(R"(
    viewport+ 10
    viewport+ 20
    overlay+ 5 5
    overlay+ 1 1
    overlay+ 6 5
    overlay+ 3 3
    metafile+ 100
    metafile+ 101
    metafile+ 102
    list 10 0 100 101
    list 20 0 102
    list 10 3 102
    update)");
  // Overlay 0 (order 0) first, then orders 1, 3, 5 (the first added), 5 (the second).
  // Only overlay 0 is bound everywhere; 3 was bound to viewport 10 by its list.
  Log expected = {"overlay 0", "viewport 10", "play 100", "play 101", "viewport 20", "play 102",
                  "overlay 1", "overlay 3", "viewport 10", "play 102", "overlay 5", "overlay 6",
                  "clear", "blit 0", "blit 1", "blit 3", "blit 5", "blit 6"};
  EXPECT_EQ(log, expected);
}

TEST(BaseRenditionPresentation, ModifyAndRemoveChangeWhatIsPresented) {
  ScriptedRendition r;
  r.run(R"(
    viewport+ 10
    viewport+ 20
    overlay+ 7 2
    metafile+ 100
    metafile+ 101
    list 10 0 100 101
    list 20 7 101)");
  struct Step {
    const char* script;
    Log expected;
  };
  const Step steps[] = {
      {"overlay-order 7 -1\nupdate",
       {"overlay 7", "viewport 20", "play 101", "overlay 0", "viewport 10", "play 100", "play 101", "viewport 20",
        "clear", "blit 7", "blit 0"}},
      {"viewport-hide 10\noverlay-hide 7\nupdate", {"overlay 0", "viewport 20", "clear", "blit 0"}},
      {"viewport-show 10\nmetafile- 100\nupdate",
       {"overlay 0", "viewport 10", "play 101", "viewport 20", "clear", "blit 0"}},
      {"viewport- 10\noverlay- 7\noverlay-show 7\nupdate", {"overlay 0", "viewport 20", "clear", "blit 0"}},
      {"viewport-at 30 0\nlist 30 0 101\nupdate",
       {"overlay 0", "viewport 30", "play 101", "viewport 20", "clear", "blit 0"}},
  };
  for (const Step& step : steps) EXPECT_EQ(r.run(step.script), step.expected) << step.script;
}

TEST(BaseRenditionPresentation, DirectIdsAreCheckedAgainstLiveContainers) {
  ScriptedRendition r(true);
  r.run(R"(
    viewport+ 10
    metafile+ 100
    metafile+ 101
    list 10 0 100 101)");
  EXPECT_EQ(r.run("update"), (Log{"overlay 0", "viewport 10", "play 100", "play 101", "clear", "blit 0"}));
  // The device keeps the address of a deleted metafile in its list: it is skipped.
  EXPECT_EQ(r.run("metafile- 100\nupdate"), (Log{"overlay 0", "viewport 10", "play 101", "clear", "blit 0"}));
}

TEST(BaseRenditionPresentation, OverlayFlagsFollowTheNumberOfOverlays) {
  ScriptedRendition r;
  OverlayRec* main = r.rendition.findOverlay(0);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->overlayFlags & 0x6, 0x2);
  r.run("overlay+ 1 0");
  EXPECT_EQ(main->overlayFlags & 0x6, 0x4);
  EXPECT_EQ(r.rendition.findOverlay(1)->overlayFlags & 0x2, 0);
  r.run("overlay- 1");
  EXPECT_EQ(main->overlayFlags & 0xA, 0xA);
}

TEST(BaseRenditionPresentation, OverlayReferencesStayInViewportDrawingOrder) {
  ScriptedRendition r;
  r.run("viewport+ 10\nviewport+ 20\nviewport+ 30\noverlay+ 4 1\nlist 30 4\nlist 10 4\nlist 20 4");
  std::vector<uint64_t> order;
  for (OverlayRef* ref = r.rendition.findOverlay(4)->firstRef; ref; ref = ref->nextRef)
    order.push_back(ref->viewport->viewportId);
  EXPECT_EQ(order, (std::vector<uint64_t>{10, 20, 30}));
  // Overlay 0 first and overlay 4 last in each viewport.
  ViewportRec* viewport = r.rendition.findViewport(20);
  EXPECT_EQ(viewport->overlayRefs.at(0)->refFlags & 0x6, 0x2);
  EXPECT_EQ(viewport->overlayRefs.at(4)->refFlags & 0x6, 0x4);
  // Binding the same pair again answers the same reference.
  OverlayRef* ref = viewport->overlayRefs.at(4).get();
  EXPECT_EQ(r.rendition.syncOverlayWithViewport(20, nullptr, 4, nullptr), ref);
}

TEST(BaseRenditionPresentation, ReAddingAnOverlayKeepsThePresentationOrderSound) {
  ScriptedRendition r;
  r.run("viewport+ 10\noverlay+ 4 1\nlist 10 4\noverlay+ 4 -2\nlist 10 4");
  EXPECT_EQ(r.run("update"), (Log{"overlay 4", "viewport 10", "overlay 0", "viewport 10", "clear", "blit 4", "blit 0"}));
}
