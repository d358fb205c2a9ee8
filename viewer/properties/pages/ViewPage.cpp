// The view page: camera, render mode, projection, viewport and models of a view, and the
// dialog that hides layers in this view only.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/StringConversion.h"
#include "gs/HxGsFocalLength.h"
#include "lumiste/HxSkCameraEntity.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkVisualStyle.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"
#include "view/HxSkUIBaseView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The index in this table is the render mode's number. The fill casts the view's mode to an index,
// and viewMode casts the found index back to HxSkGsView::RenderMode, so the order must match that
// enum. "HiddenLine" sits at 2 and is set as RenderMode(2).
const char* const kRenderModes[] = {"2DOptimized",
                                    "Wireframe",
                                    "HiddenLine",
                                    "FlatShaded",
                                    "GouraudShaded",
                                    "FlatShadedWithWireframe",
                                    "GouraudShadedWithWireframe"};
// Paired with the view's lineweight modes by index in the same way, so a new name must go in at
// its mode's number.
const char* const kLineweightModes[] = {"DeviceFixed", "WorldFixed", "Indexed"};

} // namespace

// Builds the rows in display order from one opened view and connects the editors to slots. Those
// slots keep nothing from this call. They open m_viewId again, so an edit acts on whichever view
// the page shows at that moment.
void HxSkUILumisteObjectProperties::fillViewInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  // An id that opens to nothing leaves the tree without a single view row.
  const HxSkSmartPtr<HxSkGsView> view = m_viewId.openObject();
  if (!view)
    return;
  tellNativePanelTheSourceOf(m_viewId);
  const auto textRow = [&](QTreeWidgetItem* under, const QString& label, const QString& text, bool readOnly) {
    QLineEdit* edit = createLineEdit(text, readOnly);
    tree->setItemWidget(createChild(tree, under, label, false, true), 1, edit);
    return edit;
  };
  const HxSkGsDeviceId deviceId = view->getDevice();
  // The device knows its active view by id, so the check compares ids and not opened objects.
  addToTree(tree, parent, tr("Active:"), deviceId.openObject()->getActiveView() == m_viewId, true);
  addToTree(tree, parent, tr("Position:"), view->position(), true, true);
  addToTree(tree, parent, tr("Target:"), view->target(), true, true);
  addToTree(tree, parent, tr("Up vector:"), view->upVector(), true, true);
  textRow(parent, tr("Field width:"), PropertyText::number(view->fieldWidth()), true);
  textRow(parent, tr("Field height:"), PropertyText::number(view->fieldHeight()), true);

  bool useVisualStyles = false;
  // The device option decides which chooser appears: visual styles or plain render modes. If the
  // option cannot be read, neither row is added, because the flag would then say nothing about the
  // device.
  if (deviceId.openObject()->getOption(HxSkGsDevice::UseVisualStyles, useVisualStyles) == eHxSkOk) {
    if (useVisualStyles) {
      // A view without a style has a null id, which must not be opened for its name. The empty
      // name then matches the blank entry that getVisualStylesList puts first.
      const HxSkVisualStyleId style = view->getVisualStyle();
      const QString name = style.isNull() ? QString() : toQString(style.openObject()->getName());
      connect(addToTree(tree, parent, tr("Visual style:"), getVisualStylesList(), name), &QComboBox::textActivated,
              this, &HxSkUILumisteObjectProperties::visualStyle);
    } else {
      QStringList modes;
      for (const char* mode : kRenderModes)
        modes << QLatin1String(mode);
      // textActivated fires on a user's choice, even when the same entry is picked again. This is
      // why viewMode compares with the present mode before it writes.
      connect(addToTree(tree, parent, tr("Mode:"), modes, int(view->getRenderMode())), &QComboBox::textActivated, this,
              &HxSkUILumisteObjectProperties::viewMode);
    }
  }
  addToTree(tree, parent, tr("Need save in file:"), view->getNeedSaveInFile(), false);
  // The box already has its value when the signal is connected, so filling the page does not call
  // viewIsPersp.
  connect(addToTree(tree, parent, tr("Is perspective:"), view->isPerspective()), &QCheckBox::stateChanged, this,
          &HxSkUILumisteObjectProperties::viewIsPersp);
  numberRow(tree, parent, tr("Lens length:"), view->getLensLength(), &HxSkUILumisteObjectProperties::viewLensLenght);
  QStringList lineweightModes;
  for (const char* mode : kLineweightModes)
    lineweightModes << QLatin1String(mode);
  connect(addToTree(tree, parent, QStringLiteral("Lineweight mode:"), lineweightModes, int(view->getLineweightMode())),
          &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::viewLineweightMode);
  numberRow(tree, parent, tr("Lineweight scale:"), view->getLineweightScale(),
            &HxSkUILumisteObjectProperties::viewLineweightScale);

  const HxSkDCRect rect = view->getDeviceRect();
  QTreeWidgetItem* pixels = createChild(tree, parent, QStringLiteral("Viewport(Pixel)"), false, false);
  const std::pair<const char*, std::int64_t> pixelRows[] = {
      {"xMin:", rect.m_xMin}, {"xMax:", rect.m_xMax}, {"yMin:", rect.m_yMin}, {"yMax:", rect.m_yMax}};
  for (const auto& [label, value] : pixelRows)
    textRow(pixels, QLatin1String(label), QStringLiteral("%1").arg(value), false);
  // The two corners give all four limits: the lower left one holds the minimums and the upper
  // right one the maximums. Corners (0, 0) and (0.5, 1) show as xMin 0, xMax 0.5, yMin 0 and yMax
  // 1.
  HxGePoint2d lowerLeft, upperRight;
  view->getViewportCorners(lowerLeft, upperRight);
  QTreeWidgetItem* relative = createChild(tree, parent, QStringLiteral("Viewport(Relative)"), false, false);
  const std::pair<const char*, double> relativeRows[] = {
      {"xMin:", lowerLeft.x}, {"xMax:", upperRight.x}, {"yMin:", lowerLeft.y}, {"yMax:", upperRight.y}};
  for (const auto& [label, value] : relativeRows)
    textRow(relative, QLatin1String(label), PropertyText::number(value), false);

  fillViewModels(tree, parent, view->getModels());
  // A view without an owner still gets its row, with empty text, since a null id is not opened.
  const auto ownerName = [](const HxSkGsViewId& owner) {
    return owner.isNull() ? QString() : toQString(owner.openObject()->getName());
  };
  textRow(parent, tr("Owner (sibling):"), ownerName(view->getSiblingOwner()), true);
  textRow(parent, tr("Owner (viewport object): "), ownerName(view->getViewportObjectOwner()), true);

  // The background chooser: no background, then the database's backgrounds by name.
  m_backgroundId = view->getBackground();
  connect(addToTree(tree, parent, QStringLiteral("Background:"), getBackgroundsList(),
                    toQString(getBackgroundName(m_backgroundId))),
          &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::viewBackground);

  const HxSkSmartPtr<HxSkDatabase> database = m_databaseId.openObject();
  // The button needs at least one layer in the database, otherwise the dialog would have no rows.
  if (database && !database->getLayers().empty()) {
    QPushButton* layers = addBtnToTree(tree, parent, QStringLiteral("Hidden layers"), QStringLiteral("..."),
                                       view->getHiddenLayers().empty());
    connect(layers, &QPushButton::clicked, this, &HxSkUILumisteObjectProperties::showViewLayers);
  }
  // The button is offered under the same conditions that saveCameraView tests again when clicked,
  // as the active view may have changed in between.
  if (database && m_activeView && !m_activeView->mainModelId().isNull())
    connect(addBtnToTree(tree, parent, QStringLiteral("Save as camera:"), QStringLiteral("...")), &QPushButton::clicked,
            this, &HxSkUILumisteObjectProperties::saveCameraView);
}

void HxSkUILumisteObjectProperties::saveCameraView()
{
  if (m_viewId.isNull() || !m_activeView || m_activeView->mainModelId().isNull())
    return;
  // The camera keeps where the view looks from and what it takes in; the page is not refilled.
  runEdit([&] {
    const HxSkSmartPtr<HxSkGsView> view = m_viewId.openObject();
    // The camera becomes an entity of the active view's main model, so that model is opened for
    // writing, while the shown view is only read.
    const HxSkEntityId cameraId = m_activeView->mainModelId().openObject(HxSk::kForWrite)->appendCamera();
    const HxSkSmartPtr<HxSkCameraEntity> camera = cameraId.openObjectAsCamera(HxSk::kForWrite);
    // The second argument is a direction, not a point. A view at (0, 0, 10) looking at the origin
    // passes (0, 0, -10). For a parallel view this placement is final.
    camera->setupCamera(view->position(), view->target() - view->position(), view->upVector());
    camera->setViewParameters(view->isPerspective(), view->fieldWidth(), view->fieldHeight());
    if (view->isPerspective()) {
      // A perspective camera stands where its lens takes in the view's field at the target.
      const double focalLength = calcFocalLength(view->getLensLength(), view->fieldWidth(), view->fieldHeight());
      // The unit vector runs from the target back to the viewer, so scaling it by the focal length
      // moves the camera along the same line of sight. With the target at the origin, the view at
      // (0, 0, 10) and a focal length of 50, the camera stands at (0, 0, 50) and looks along (0,
      // 0, -50). This replaces the placement made above.
      const HxGeVector3d towardsCamera = (view->position() - view->target()).normal();
      const HxGePoint3d position = view->target() + towardsCamera * focalLength;
      camera->setupCamera(position, view->target() - position, view->upVector());
    }
    // Both clips use the same two variables, so the front clip has to be handed to the camera
    // before the back clip is read over it.
    bool on = false;
    double distance = 0.0;
    view->getFrontClip(on, distance);
    camera->setFrontClip(on, distance);
    view->getBackClip(on, distance);
    camera->setBackClip(on, distance);
  });
}

// One model gives a single row directly under the parent. Two or more are gathered in a group, and
// an empty list leaves the group without children.
void HxSkUILumisteObjectProperties::fillViewModels(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                   const std::vector<HxSkModelId>& models)
{
  // Names beginning with "$" are the viewer's own service models.
  const auto modelRow = [&](QTreeWidgetItem* under, const QString& label, const QString& name) {
    // The name is tested before the row is created, so a skipped model leaves no blank line
    // behind.
    if (name.startsWith(QLatin1Char('$')))
      return;
    QLineEdit* edit = createLineEdit(name, true);
    edit->setToolTip(name);
    tree->setItemWidget(createChild(tree, under, label, false, true), 1, edit);
  };
  if (models.size() == 1) {
    modelRow(parent, QStringLiteral("Model:"), toQString(models.front().openObject()->getName()));
    return;
  }
  QTreeWidgetItem* group = createChild(tree, parent, QStringLiteral("Models"), false, false);
  // The label carries the position in the view's list, not a count of visible rows. Models "A",
  // "$grid" and "B" therefore show as Model_0 and Model_2.
  for (std::size_t i = 0; i < models.size(); ++i)
    modelRow(group, QStringLiteral("Model_%1").arg(i), toQString(models[i].openObject()->getName()));
}

void HxSkUILumisteObjectProperties::viewMode(const QString& text)
{
  if (m_viewId.isNull())
    return;
  // The search starts from the last entry, so a text that matches no name ends as index 6,
  // "GouraudShadedWithWireframe".
  int mode = int(std::size(kRenderModes)) - 1;
  for (int i = 0; i < int(std::size(kRenderModes)); ++i)
    if (text == QLatin1String(kRenderModes[i]))
      mode = i;
  runEdit([&] {
    HxSkSmartPtr<HxSkGsView> view = m_viewId.openObject(HxSk::kForWrite);
    // This return leaves only the lambda. The edit ends without a write or a redraw.
    if (int(view->getRenderMode()) == mode)
      return;
    view->setRenderMode(HxSkGsView::RenderMode(mode));
    // The view opened for writing is given up before the signal, because a directly connected slot
    // runs inside emit and may open the same view.
    view.release();
    emit updateViewer();
  });
}

// The blank first entry stands for a view without a style. Without a database it is the whole
// list.
QStringList HxSkUILumisteObjectProperties::getVisualStylesList() const
{
  QStringList names{QString()};
  if (const HxSkSmartPtr<HxSkDatabase> database = m_databaseId.openObject())
    for (const HxSkVisualStyleId& style : database->getVisualStyles())
      names << toQString(style.openObject()->getName());
  return names;
}

void HxSkUILumisteObjectProperties::visualStyle(const QString& name)
{
  const HxSkSmartPtr<HxSkDatabase> database = m_databaseId.openObject();
  if (!database || m_viewId.isNull())
    return;
  const HxSkVisualStyleId style = database->findVisualStyle(toHxString(name));
  runEdit([&] {
    HxSkSmartPtr<HxSkGsView> view = m_viewId.openObject(HxSk::kForWrite);
    // A name that finds no style changes nothing, so picking such an entry does not clear the
    // style the view has.
    if (style.isNull() || view->getVisualStyle() == style)
      return;
    view->setVisualStyle(style);
    view.release();
    emit updateViewer();
  });
}

// Any state other than Qt::Checked selects the parallel projection.
void HxSkUILumisteObjectProperties::viewIsPersp(int state)
{
  if (m_viewId.isNull())
    return;
  runEdit([&] {
    // The opened view is a temporary that ends with this statement, so it is already given up when
    // updateViewer is emitted and needs no explicit release.
    m_viewId.openObject(HxSk::kForWrite)
        ->setProjection(state == Qt::Checked ? HxSkGsView::kPerspective : HxSkGsView::kParallel);
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::viewLensLenght()
{
  // The button that sent the signal carries the new value. It is fetched first because the sender
  // is known only while the slot runs, and a null result means there is nothing to apply.
  HxSkQPushButton* button = acceptedSender();
  if (m_viewId.isNull() || !button)
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkGsView> view = m_viewId.openObject(HxSk::kForWrite);
    // The comparison is exact, so only an identical number counts as no change.
    if (button->getValue() == view->getLensLength())
      return;
    view->setLensLength(button->getValue());
    view.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::viewLineweightMode(const QString& text)
{
  if (m_viewId.isNull())
    return;
  // As in viewMode, an unmatched text falls to the last entry, here index 2, "Indexed".
  int mode = int(std::size(kLineweightModes)) - 1;
  for (int i = 0; i < int(std::size(kLineweightModes)); ++i)
    if (text == QLatin1String(kLineweightModes[i]))
      mode = i;
  runEdit([&] {
    HxSkSmartPtr<HxSkGsView> view = m_viewId.openObject(HxSk::kForWrite);
    if (int(view->getLineweightMode()) == mode)
      return;
    view->setLineweightMode(mode);
    view.release();
    emit updateViewer();
  });
}

// Works like viewLensLenght: the value comes from the sending button, and an equal scale causes
// neither a write nor a redraw.
void HxSkUILumisteObjectProperties::viewLineweightScale()
{
  HxSkQPushButton* button = acceptedSender();
  if (m_viewId.isNull() || !button)
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkGsView> view = m_viewId.openObject(HxSk::kForWrite);
    if (button->getValue() == view->getLineweightScale())
      return;
    view->setLineweightScale(button->getValue());
    view.release();
    emit updateViewer();
  });
}

// Lists every layer of the database with a check box that is ticked when this view hides it.
// Nothing is written while the dialog is open. viewHideShowLayer only notes which boxes were
// touched, and applyHiddenLayers does the work after acceptance.
void HxSkUILumisteObjectProperties::showViewLayers()
{
  if (m_viewId.isNull())
    return;
  runEdit([this] {
    const HxSkSmartPtr<HxSkDatabase> database = m_databaseId.openObject();
    const HxSkSmartPtr<HxSkGsView> view = m_viewId.openObject();
    if (!database || !view)
      return;
    auto* content = new QVBoxLayout();
    auto* tree = new QTreeWidget();
    setTree(tree);
    tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    content->addWidget(tree);
    QDialog* dialog = createDialog(QStringLiteral("Hidden layers"), 260, 180, content);
    // Positions left from an earlier dialog would index the wrong names, so the list is emptied
    // before the boxes are connected.
    m_toggledLayers.clear();
    QStringList names;
    std::vector<QCheckBox*> boxes;
    for (const HxSkLayerId& layer : database->getLayers()) {
      const bool hidden = view->isLayerHidden(layer);
      names << toQString(layer.openObject()->getName());
      QCheckBox* box = createCheckBox(hidden, false);
      box->setToolTip(hidden ? QStringLiteral("Unhide") : QStringLiteral("Hide"));
      // The number of boxes so far is this box's own position. names and boxes each grow by one
      // per layer, so the stored number fits both.
      box->setProperty("LayerInd", int(boxes.size()));
      connect(box, &QCheckBox::stateChanged, this, &HxSkUILumisteObjectProperties::viewHideShowLayer);
      tree->setItemWidget(createChild(tree, nullptr, names.back(), false, true), 1, box);
      boxes.push_back(box);
    }
    std::vector<std::pair<QString, bool>> toggled;
    // Names and final states are copied out while the dialog lives, since its boxes go with it. A
    // box clicked twice is listed twice, and both entries carry the state it ended in, so a layer
    // ticked and unticked again yields two entries that change nothing.
    if (dialog->exec() == QDialog::Accepted)
      for (int position : m_toggledLayers)
        toggled.emplace_back(names[position], boxes[std::size_t(position)]->isChecked());
    m_toggledLayers.clear();
    delete dialog;
    if (!toggled.empty())
      applyHiddenLayers(toggled);
  });
}

void HxSkUILumisteObjectProperties::applyHiddenLayers(const std::vector<std::pair<QString, bool>>& toggled)
{
  if (m_viewId.isNull())
    return;
  runEdit([&] {
    const HxSkSmartPtr<HxSkDatabase> database = m_databaseId.openObject();
    HxSkSmartPtr<HxSkGsView> view = m_viewId.openObject(HxSk::kForWrite);
    for (const auto& [name, hide] : toggled) {
      // A layer renamed or gone since the dialog was built is passed over; the rest still apply.
      const HxSkLayerId layer = database->findLayer(toHxString(name));
      if (layer.isNull())
        continue;
      // Acting only when the view's state differs makes repeated entries harmless: the second one
      // finds the layer already as wanted.
      if (hide && !view->isLayerHidden(layer))
        view->hideLayer(layer);
      else if (!hide && view->isLayerHidden(layer))
        view->unhideLayer(layer);
    }
    view.release();
    emit updateViewer();
  });
}

// Records the position and not the state, because a later click may turn it back. The tooltip
// names what the next click would do.
void HxSkUILumisteObjectProperties::viewHideShowLayer(int state)
{
  auto* box = qobject_cast<QCheckBox*>(sender());
  if (!box)
    return;
  m_toggledLayers.push_back(box->property("LayerInd").toInt());
  box->setToolTip(state == Qt::Checked ? QStringLiteral("Unhide") : QStringLiteral("Hide"));
}

void HxSkUILumisteObjectProperties::viewBackground(const QString& name)
{
  if (m_viewId.isNull() || m_viewId.openObject().isNull())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkGsView> view = m_viewId.openObject(HxSk::kForWrite);
    // Read before the background is replaced, as the redraw decision below compares the choice
    // with the earlier name.
    const QString present = toQString(getBackgroundName(view->getBackground()));
    // The empty entry stands for no background and is written as a null id.
    if (name.isEmpty())
      view->setBackground(HxSkGsViewBackgroundId());
    else
      for (const HxSkGsViewBackgroundId& background : m_databaseId.openObject()->getBackgrounds())
        if (toQString(getBackgroundName(background)) == name) {
          // The first background with the name wins if several share it.
          view->setBackground(background);
          break;
        }
    // Picking the present background again skips only the redraw.
    if (name == present)
      return;
    view.release();
    emit updateViewer();
  });
}
