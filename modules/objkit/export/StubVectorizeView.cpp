#include "export/StubVectorizeView.h"

namespace ObjKit {

// Everything reaches the sink in world coordinates, whatever the view's camera.
void StubVectorizeView::beginViewVectorization()
{
  HxGsBaseMaterialView::beginViewVectorization();
  setEyeToOutputTransform(getEyeToWorldTransform());
  HxGiGeometrySimplifier::setDrawContext(HxGsBaseVectorizer::drawContext());
  output().setDestGeometry(*this);
}

} // namespace ObjKit
