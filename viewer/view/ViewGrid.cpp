/*
 * Keeps one grid entity in a named model of the database and brings it in line with the options on
 * each update. Switching on finds or creates the model, then the entity, then applies the options;
 * switching off removes the entity but keeps the model for next time. The model id is cached
 * between calls.
 */
#include "view/ViewGrid.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGridData.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"

#include <algorithm>

const wchar_t* const ViewGrid::kModelName = L"$HFN_SKVIEWER_GRID";

HxSkModelId ViewGrid::gridModel(const HxSkDatabaseId& database, const HxSkGsViewId& view)
{
  // The cached id serves only while its object still opens; otherwise the model is looked up by
  // name again.
  if (!m_model.isNull() && !m_model.openObject().isNull())
    return m_model;
  // A scene saved with its grid brings the grid model along.
  const HxSkSmartPtr<HxSkDatabase> db = database.openObject(HxSk::kForWrite);
  m_model = db->findModel(HxString(kModelName));
  if (m_model.isNull())
    m_model = db->createModel(HxString(kModelName));
  if (!view.isNull()) {
    const HxSkSmartPtr<HxSkGsView> shown = view.openObject(HxSk::kForWrite);
    // A model found by name may already be among the view's models, so it is added only when
    // absent.
    const std::vector<HxSkModelId> models = shown->getModels();
    if (std::find(models.begin(), models.end(), m_model) == models.end())
      shown->addModel(m_model);
  }
  return m_model;
}

// Creates nothing: without a model that opens, or with an empty one, the id is null, which callers
// take as no grid.
HxSkEntityId ViewGrid::gridEntity() const
{
  if (m_model.isNull())
    return HxSkEntityId();
  const HxSkSmartPtr<HxSkModel> model = m_model.openObject();
  if (model.isNull())
    return HxSkEntityId();
  const std::vector<HxSkEntityId> entities = model->getEntities();
  return entities.empty() ? HxSkEntityId() : entities.front();
}

void ViewGrid::update(const HxSkDatabaseId& database, const HxSkGsViewId& view, const HxSkUIGridOptions& options,
                      bool on)
{
  if (!on) {
    const HxSkEntityId entity = gridEntity();
    // A non-null entity also proves that the model opens, so switching off twice, or before any
    // grid was built, does nothing.
    if (!entity.isNull())
      m_model.openObject(HxSk::kForWrite)->removeEntity(entity);
    return;
  }
  const HxSkSmartPtr<HxSkModel> model = gridModel(database, view).openObject(HxSk::kForWrite);
  if (model->getEntities().empty())
    options.createGrid(model->appendEntity(HxString(L"GRID")).openObject(HxSk::kForWrite));
  const HxSkSmartPtr<HxSkEntity> entity = gridEntity().openObject(HxSk::kForWrite);
  // Runs for an existing grid too, so changed options reach it without a rebuild. The entity and
  // its first geometry data are set up separately.
  options.setupGrid(entity);
  options.setupGrid(entity->getGeometryDataList().front().openAsGrid(HxSk::kForWrite));
}

double ViewGrid::axisLength() const
{
  const HxSkEntityId entity = gridEntity();
  if (entity.isNull())
    return 0.0;
  const std::vector<HxSkGeometryDataId> geometry = entity.openObject()->getGeometryDataList();
  const HxSkSmartPtr<HxSkGridData> grid = geometry.empty() ? HxSkSmartPtr<HxSkGridData>()
                                                           : geometry.front().openAsGrid();
  if (grid.isNull())
    return 0.0;
  HxGePoint3d origin, first, second;
  int32_t firstCount = 0, secondCount = 0, type = 0;
  grid->getParams(origin, first, second, firstCount, secondCount, type);
  // The x component of the first axis is taken as its length: (50, 0, 0) gives 50.
  return first.x;
}
