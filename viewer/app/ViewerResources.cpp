/*
 * The function-local static runs the registration on the first call; later calls do nothing.
 */
#include "app/ViewerResources.h"

#include <QtGlobal>

void initViewerResources()
{
  static const bool done = [] {
    Q_INIT_RESOURCE(viewer);
    return true;
  }();
  (void)done;
}
