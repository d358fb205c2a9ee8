/*
 * Registers a fixed table of run-time classes one by one and removes them in the opposite order.
 * Start-up, the rollback of a failed start-up and shutdown walk the same table, so a class added
 * to it is covered by all three.
 */
#include "gi/HxGiInitialize.h"

#include "gi/HxGiConveyorConnector.h"
#include "gi/HxGiDrawable.h"
#include "gi/HxGiDrawableSelectPE.h"
#include "gi/HxGiGeometryMetafile.h"
#include "gi/HxGiHLRemover.h"
#include "gi/HxGiMetafiler.h"
#include "gi/HxGiPlotGenerator.h"
#include "gi/HxGiOrthoClipperEx.h"
#include "gi/HxGiPerspectivePreprocessor.h"
#include "gi/HxGiXYProjector.h"
#include "gi/HxGiXform.h"

#include <cstddef>
#include <iterator>

namespace {
struct ClassRegistration
{
  void (*init)();
  void (*uninit)();
};

// In registration order; they go in reverse.
const ClassRegistration kClasses[] = {
    {HxGiDrawable::rxInit, HxGiDrawable::rxUninit},
    {HxGiDrawableSelectPE::rxInit, HxGiDrawableSelectPE::rxUninit},
    {HxGiOrthoClipperEx::rxInit, HxGiOrthoClipperEx::rxUninit},
    {HxGiConveyorConnector::rxInit, HxGiConveyorConnector::rxUninit},
    {HxGiXform::rxInit, HxGiXform::rxUninit},
    {HxGiHLRemover::rxInit, HxGiHLRemover::rxUninit},
    {HxGiXYProjector::rxInit, HxGiXYProjector::rxUninit},
    {HxGiPerspectivePreprocessor::rxInit, HxGiPerspectivePreprocessor::rxUninit},
    {HxGiMetafiler::rxInit, HxGiMetafiler::rxUninit},
    {HxGiPlotGenerator::rxInit, HxGiPlotGenerator::rxUninit},
    {HxGiGeometryMetafile::rxInit, HxGiGeometryMetafile::rxUninit},
};
} // namespace

void hxgiInitialize()
{
  // Counts the entries whose init has returned. If the entry at index 3 throws, it is still 3, so
  // entries 2, 1 and 0 are undone and the failed one is not.
  std::size_t done = 0;
  try {
    for (; done < std::size(kClasses); ++done)
      kClasses[done].init();
  } catch (...) {
    // What was registered before the failure goes again.
    while (done > 0)
      kClasses[--done].uninit();
    throw;
  }
}

void hxgiUninitialize()
{
  // The index is unsigned, so it runs from the size down to 1 and is used less one.
  for (std::size_t i = std::size(kClasses); i > 0; --i)
    kClasses[i - 1].uninit();
}
