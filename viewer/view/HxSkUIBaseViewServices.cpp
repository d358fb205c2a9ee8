// HxSkUIBaseView: the services the explorers and tools call.
#include "view/HxSkUIBaseView.h"

#include "common/ErrorText.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "view/HxSkUIViewDependentObject.h"
#include "view/draggers/HxSkUIBaseDraggerWithSelection.h"
#include "view/draggers/HxSkUISelectDragger.h"

#include <QFileInfo>
#include <algorithm>

bool HxSkUIBaseView::askRenderModes(const HxSkModelId& model, bool& other) const
{
  if (model.isNull())
    return false;
  other = false;
  bool wireframe = false;
  for (const HxSkGsViewId& id : m_device.openObject()->getViews()) {
    HxSkSmartPtr<HxSkGsView> view = id.openObject();
    const std::vector<HxSkModelId> models = view->getModels();
    if (std::find(models.begin(), models.end(), model) == models.end())
      continue;
    if (view->getRenderMode() <= HxSkGsView::kHiddenLine)
      wireframe = true;
    else
      other = true;
  }
  return wireframe;
}

void HxSkUIBaseView::setLoadTimes(const HxSkFilerTimeProfiling& times)
{
  m_databaseInfo.setLoadingTime(times.getLoadingTime());
  m_databaseInfo.setImportTime(times.getImportTime());
  m_databaseInfo.setTessellationTime(times.getTessellationTime());
  m_databaseInfo.setPXMCreationTime(times.getPXMCreationTime());
  m_databaseInfo.setComposingEntitiesTime(times.getComposingEntitiesTime());
  emit databaseInfoChangedSg();
}

void HxSkUIBaseView::writeFileType(const QString& fileName)
{
  static const std::pair<const char*, int> kTypes[] = {{"lsf", 1}, {"dwg", 2}, {"dxf", 2},  {"dgn", 3}, {"stl", 4},
                                                       {"obj", 5}, {"prc", 6}, {"u3d", 7},  {"rvt", 8}, {"rfa", 8},
                                                       {"ifc", 9}, {"h5", 9},  {"rcs", 10}, {"ksf", 11}};
  m_sourceFileType = 0;
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  for (const auto& [extension, type] : kTypes)
    if (suffix == QLatin1String(extension))
      m_sourceFileType = type;
}

void HxSkUIBaseView::performFixedFrameRate()
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (!view.isNull() && !view->isFixedFrameRateInProgress() && m_performance.m_fixedFrameRateValue > 0.0)
    view->beginFixedFrameRate(m_performance.m_fixedFrameRateValue);
}

void HxSkUIBaseView::finishFixedFrameRate()
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (!view.isNull() && view->isFixedFrameRateInProgress())
    view->endFixedFrameRate();
}

void HxSkUIBaseView::stopSceneGraph()
{
  HxSkSmartPtr<HxSkGsDevice> device = openDevice();
  bool sceneGraph = false;
  device->getOption(HxSkGsDevice::UseSceneGraph, sceneGraph);
  if (sceneGraph)
    device->setOption(HxSkGsDevice::DelaySceneGraphProc, true);
}

void HxSkUIBaseView::startSceneGraph()
{
  openDevice()->setOption(HxSkGsDevice::DelaySceneGraphProc, false);
}

void HxSkUIBaseView::resetSelectionDragger(const HxSkGsViewId& view, bool cancel)
{
  if (!dynamic_cast<HxSkUIBaseDraggerWithSelection*>(m_dragger.get()) || !m_pSelectDragger)
    return;
  const std::vector<HxSkModelId> models = view.openObject()->getModels();
  if (models.empty())
    return;
  if (cancel) {
    applyFlags(m_dragger->processEscape());
    emit escPressedSg();
  }
  m_pSelectDragger->setModel(models.front());
}

void HxSkUIBaseView::resetActiveView()
{
  if (m_rememberedView.isNull())
    return;
  openDevice()->setActiveView(m_rememberedView);
  emit activeViewChangedSg();
}

void HxSkUIBaseView::setCuttingPlaneFillPatternEnabled(bool enabled, HxSkGsView::CuttingPlaneFillStyle style,
                                                       unsigned color)
{
  if (m_device.isNull())
    return;
  for (const HxSkGsViewId& view : m_device.openObject()->getViews())
    view.openObject(HxSk::kForWrite)->setSectionFillPattern(enabled, style, color);
}
