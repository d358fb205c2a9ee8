/*
 * Turns each GS device of a database into a layout record and writes the records as JSON.
 * listLayouts walks the devices, takes the viewport views of each active view and has viewportOf
 * read a view together with its descriptor: the place on the sheet comes from the descriptor, the
 * model side from the view. layoutListJson then formats the plain structs without touching the
 * database, so the list can outlive it.
 */
#include "LayoutList.h"

#include "SceneSummary.h"

#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkLayer.h"

#include <cmath>

namespace {

std::string utf8(const HxString& text)
{
  return text.toStdString(CP_UTF_8);
}

ListedViewport viewportOf(const HxSkGsViewId& id, const HxSkViewportDesc& desc)
{
  ListedViewport v;
  const HxSkSmartPtr<HxSkGsView> view = id.openObject();
  v.view = utf8(view->getName());
  v.center[0] = (desc.lowerLeft.x + desc.upperRight.x) / 2.0;
  v.center[1] = (desc.lowerLeft.y + desc.upperRight.y) / 2.0;
  v.size[0] = desc.upperRight.x - desc.lowerLeft.x;
  v.size[1] = desc.upperRight.y - desc.lowerLeft.y;
  const HxGePoint3d target = view->target();
  v.viewCenter[0] = target.x;
  v.viewCenter[1] = target.y;
  v.viewCenter[2] = target.z;
  v.viewHeight = view->fieldHeight();
  // Sheet height over model height: a viewport 6 high with a view height of 3 gives scale 2. A
  // height of zero or less gives 0 and avoids the division.
  v.scale = v.viewHeight > 0.0 ? v.size[1] / v.viewHeight : 0.0;
  for (const HxSkLayerId& layer : view->getHiddenLayers())
    if (!layer.isNull())
      v.frozenLayers.push_back(utf8(layer.openObject()->getName()));
  // contourPoints holds the points of all outlines end to end, and next runs on from one outline
  // to the following one: counts of 3 and 4 take points 0 to 2, then 3 to 6. The bound on next
  // cuts an outline short when the counts ask for more points than there are.
  std::size_t next = 0;
  for (const std::int32_t count : desc.contourCounts) {
    std::vector<double> outline;
    for (std::int32_t k = 0; k < count && next < desc.contourPoints.size(); ++k, ++next)
      outline.insert(outline.end(), {desc.contourPoints[next].x, desc.contourPoints[next].y});
    v.clip.push_back(std::move(outline));
  }
  return v;
}

std::string numbers(const double* values, std::size_t count)
{
  std::string out = "[";
  for (std::size_t i = 0; i < count; ++i)
    out += (i ? ", " : "") + jsonNumber(values[i]);
  return out + "]";
}

std::string viewportJson(const ListedViewport& v)
{
  std::string out = "{\"view\": " + jsonString(v.view) + ", \"center\": " + numbers(v.center, 2) +
                    ", \"size\": " + numbers(v.size, 2) + ", \"viewCenter\": " + numbers(v.viewCenter, 3) +
                    ", \"viewHeight\": " + jsonNumber(v.viewHeight) + ", \"scale\": " + jsonNumber(v.scale) +
                    ", \"frozenLayers\": [";
  for (std::size_t i = 0; i < v.frozenLayers.size(); ++i)
    out += (i ? ", " : "") + jsonString(v.frozenLayers[i]);
  out += "], \"clip\": [";
  // The count passed is of doubles, not points: a triangle's outline gives 6 numbers in one flat
  // array.
  for (std::size_t i = 0; i < v.clip.size(); ++i)
    out += (i ? ", " : "") + numbers(v.clip[i].data(), v.clip[i].size());
  return out + "]}";
}

} // namespace

std::vector<ListedLayout> listLayouts(const HxSkDatabase& database)
{
  std::vector<ListedLayout> layouts;
  for (const HxSkGsDeviceId& id : database.getGsDevices()) {
    const HxSkSmartPtr<HxSkGsDevice> device = id.openObject();
    ListedLayout layout;
    layout.name = utf8(device->getName());
    // A device without an active view still gets its entry, with no viewports.
    if (const HxSkGsViewId active = device->getActiveView(); !active.isNull())
      for (const auto& [view, desc] : active.openObject()->getViewportViews())
        layout.viewports.push_back(viewportOf(view, desc));
    layouts.push_back(std::move(layout));
  }
  return layouts;
}

std::string layoutListJson(const std::vector<ListedLayout>& layouts)
{
  std::string out = "[";
  for (const ListedLayout& layout : layouts) {
    out += out.size() > 1 ? ",\n  " : "\n  ";
    out += "{\"name\": " + jsonString(layout.name) + ", \"viewports\": [";
    for (std::size_t i = 0; i < layout.viewports.size(); ++i)
      out += (i ? ",\n    " : "\n    ") + viewportJson(layout.viewports[i]);
    out += "]}";
  }
  return out + (layouts.empty() ? "]" : "\n]");
}
