/*
 * Opens the view anew on each call and searches its model list by id, so the answer reflects the
 * view's present state.
 */
#include "explorer/ModelInView.h"

#include "lumiste/HxSkGsView.h"

#include <algorithm>

bool isModelFromView(const HxSkModelId& model, const HxSkGsViewId& view)
{
  if (model.isNull() || view.isNull())
    return false;
  const HxSkSmartPtr<HxSkGsView> open = view.openObject();
  if (open.isNull())
    return false;
  const std::vector<HxSkModelId> models = open->getModels();
  return std::find(models.begin(), models.end(), model) != models.end();
}
