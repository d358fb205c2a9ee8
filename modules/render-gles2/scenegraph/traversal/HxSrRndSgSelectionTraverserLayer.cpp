// The layers of a selection traversal.
#include "traversal/HxSrRndSgSelector.h"

// The copy takes over the stream and group but starts without marker, hits or processed groups.
HxSrRndSgTraverser* HxSrRndSgSelectionTraverserLayer::copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                                                           HxSrRndSgTraverser* parent) const
{
  auto* layer = new HxSrRndSgSelectionTraverserLayer(query, filter, traverseMode(), parent);
  layer->reset(stream, group);
  layer->addRef();
  return layer;
}

int HxSrRndSgSelectionTraverserLayer::entrance(HxSrRndSgRender* render)
{
  HxSrRndSgTraverser* outermost = top();
  // The outermost layer does the work. The comparison with this keeps a layer that is itself
  // outermost from calling itself without end.
  return outermost && outermost != this ? outermost->entrance(render) : 1;
}

// The processed groups are kept, so a group already selected in this layer is still skipped when
// the next stream starts.
void HxSrRndSgSelectionTraverserLayer::reset(const HxSrRndSgStream* layerStream, const void* layerGroup)
{
  stream = layerStream;
  group = layerGroup;
  marker = 0;
  hitState = 0;
  results.clear();
}

// The enclosing layers are searched too, so a group met further out is not selected again inside a
// nested metafile.
bool HxSrRndSgSelectionTraverserLayer::isGroupProcessed(const void* candidate) const
{
  for (const HxSrRndSgSelectionTraverserLayer* layer = this; layer; layer = layer->parentLayer())
    if (layer->processedGroups.count(candidate))
      return true;
  return false;
}
