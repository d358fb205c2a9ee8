// The camera page: a camera entity's placement, glyph and field, and its assignment to the
// active view.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "lumiste/HxSkCameraEntity.h"
#include "lumiste/HxSkGsView.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"
#include "view/HxSkUIBaseView.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

// Builds the camera rows from the entity's current values; a null entity adds none. Rows with text
// to enter go through connectApply to slots that read a button, while the check boxes connect
// straight to slots that take the state.
void HxSkUILumisteObjectProperties::fillCameraInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  if (m_entityId.isNull())
    return;
  const auto camera = m_entityId.openObjectAsCamera();
  connectApply(addToTree(tree, parent, QStringLiteral("Position"), camera->getPosition()),
               &HxSkUILumisteObjectProperties::cameraPosition);
  connectApply(addToTree(tree, parent, QStringLiteral("Target"), camera->getTarget()),
               &HxSkUILumisteObjectProperties::cameraTarget);
  connectApply(addToTree(tree, parent, QStringLiteral("Direction"), camera->getDirection()),
               &HxSkUILumisteObjectProperties::cameraDirection);
  connectApply(addToTree(tree, parent, QStringLiteral("Up Vector"), camera->getUpVector()),
               &HxSkUILumisteObjectProperties::cameraUpVector);
  // The box is created with its value before the connection is made, so setting it up does not
  // call the slot.
  connect(addToTree(tree, parent, QStringLiteral("Glyph:"), camera->isGlyphDisplayed()), &QCheckBox::stateChanged, this,
          &HxSkUILumisteObjectProperties::cameraGlyphOn);
  connect(addToTree(tree, parent, QStringLiteral("Display target:"), camera->isTargetDisplayed()),
          &QCheckBox::stateChanged, this, &HxSkUILumisteObjectProperties::cameraTrgOn);
  connectApply(addToTree(tree, parent, QStringLiteral("Glyph size:"), QStringLiteral("%1").arg(camera->getGlyphSize())),
               &HxSkUILumisteObjectProperties::cameraGlyphSize);
  connectApply(addToTree(tree, parent, QStringLiteral("Field width:"), PropertyText::number(camera->getFieldWidth())),
               &HxSkUILumisteObjectProperties::cameraFWidth);
  connectApply(addToTree(tree, parent, QStringLiteral("Field height:"), PropertyText::number(camera->getFieldHeight())),
               &HxSkUILumisteObjectProperties::cameraFHeight);
  connect(addToTree(tree, parent, QStringLiteral("Perspective:"), camera->isPerspective()), &QCheckBox::stateChanged,
          this, &HxSkUILumisteObjectProperties::cameraPerspective);
  // The button starts without text. updateAssignButton fills it here and again after a click, so
  // both places follow the same rule.
  QPushButton* assign = addBtnToTree(tree, parent, QStringLiteral("Assigment:"), QString());
  updateAssignButton(assign);
  connect(assign, &QPushButton::clicked, this, &HxSkUILumisteObjectProperties::cameraAssignView);
}

// Gives a null id both when there is no active view and when its id no longer opens. Callers
// therefore need only test isNull before they use openObject on the result.
HxSkGsViewId HxSkUILumisteObjectProperties::activeSkView() const
{
  const HxSkGsViewId view = m_activeView ? m_activeView->getActiveSkViewId() : HxSkGsViewId();
  return view.openObject() ? view : HxSkGsViewId();
}

// The text names what the next click will do, so its conditions must stay in step with the
// branches of cameraAssignView.
void HxSkUILumisteObjectProperties::updateAssignButton(QPushButton* button) const
{
  const HxSkGsViewId view = activeSkView();
  if (view.isNull())
    button->setText(QStringLiteral("No active view"));
  else if (view.openObject()->getAssignedCamera() == m_entityId)
    button->setText(QStringLiteral("Unassign active view"));
  else
    button->setText(QStringLiteral("Assign active view"));
}

void HxSkUILumisteObjectProperties::cameraAssignView()
{
  // The view is looked up at click time, so the click acts on the view that is active now, not on
  // the one that was active when the row was built.
  const HxSkGsViewId view = activeSkView();
  if (m_entityId.isNull() || view.isNull())
    return;
  // sender() is valid only while the slot is handling a signal. In a direct call it is null, the
  // cast keeps it null, and the button text is left alone.
  auto* button = qobject_cast<QPushButton*>(sender());
  runEdit([&] {
    auto camera = m_entityId.openObjectAsCamera(HxSk::kForWrite);
    // The holder is read before any change, as it decides between taking the assignment back and
    // handing the view over.
    const HxSkEntityId holder = view.openObject()->getAssignedCamera();
    if (holder == m_entityId) {
      camera->unassignFromView(view);
    } else {
      // A view held by another camera is taken from it first. If camera B holds the view and this
      // page shows A, B is unassigned, A is assigned, and the button then reads "Unassign active
      // view".
      if (!holder.isNull())
        holder.openObjectAsCamera(HxSk::kForWrite)->unassignFromView(view);
      camera->assignToView(view);
      camera.release();
      emit updateViewer();
    }
  });
  // The button tells what a click does now, also after taking the assignment back.
  if (button)
    updateAssignButton(button);
}

// The common path of the camera slots. The edit returns whether it wrote something, and only then
// is the viewer told to update.
void HxSkUILumisteObjectProperties::editCamera(
    const std::function<bool(HxSkCameraEntity&, const HxSkQPushButton*)>& edit, bool needsNumbers)
{
  HxSkQPushButton* button = needsNumbers ? acceptedSender() : nullptr;
  // A null entity or a missing button ends the slot before runEdit is called. Edits passed with
  // needsNumbers false get a null button and must leave it unused.
  if (m_entityId.isNull() || (needsNumbers && !button))
    return;
  runEdit([&] {
    auto camera = m_entityId.openObjectAsCamera(HxSk::kForWrite);
    const bool written = edit(*camera, button);
    // The camera is let go whether or not something was written, and before updateViewer, so
    // directly connected slots run after this pointer has dropped it.
    camera.release();
    if (written)
      emit updateViewer();
  });
}

// The values entered are written only where they differ from the camera's own.
void HxSkUILumisteObjectProperties::cameraPosition()
{
  editCamera([](HxSkCameraEntity& c, const HxSkQPushButton* b) {
    if (b->getPoint().isEqualTo(c.getPosition()))
      return false;
    c.setPosition(b->getPoint());
    return true;
  });
}

void HxSkUILumisteObjectProperties::cameraTarget()
{
  editCamera([](HxSkCameraEntity& c, const HxSkQPushButton* b) {
    if (b->getPoint().isEqualTo(c.getTarget()))
      return false;
    c.setTarget(b->getPoint());
    return true;
  });
}

void HxSkUILumisteObjectProperties::cameraDirection()
{
  editCamera([](HxSkCameraEntity& c, const HxSkQPushButton* b) {
    if (b->getVector() == c.getDirection())
      return false;
    // The direction is applied by moving the target while the position stays. With the position at
    // (1, 0, 0) and (0, 0, -5) entered, the target becomes (1, 0, -5), so the length of the vector
    // sets the target's distance too.
    c.setTarget(c.getPosition() + b->getVector());
    return true;
  });
}

void HxSkUILumisteObjectProperties::cameraUpVector()
{
  editCamera([](HxSkCameraEntity& c, const HxSkQPushButton* b) {
    if (b->getVector() == c.getUpVector())
      return false;
    // The up vector is set together with position and direction, so the camera's current values
    // are passed back for those two.
    c.setupCamera(c.getPosition(), c.getDirection(), b->getVector());
    return true;
  });
}

void HxSkUILumisteObjectProperties::cameraGlyphSize()
{
  editCamera([](HxSkCameraEntity& c, const HxSkQPushButton* b) {
    // The conversion drops the fraction before the comparison: 12.9 becomes 12, and if the size is
    // already 12 nothing is written.
    const auto size = std::uint32_t(b->getValue());
    if (size == c.getGlyphSize())
      return false;
    c.setGlyphSize(size);
    return true;
  });
}

void HxSkUILumisteObjectProperties::cameraFWidth()
{
  editCamera([](HxSkCameraEntity& c, const HxSkQPushButton* b) {
    const double width = b->getValue();
    if (width == c.getFieldWidth())
      return false;
    // Projection, width and height are set in one call, so the two that were not edited are read
    // from the camera and handed back.
    c.setViewParameters(c.isPerspective(), width, c.getFieldHeight());
    return true;
  });
}

void HxSkUILumisteObjectProperties::cameraFHeight()
{
  editCamera([](HxSkCameraEntity& c, const HxSkQPushButton* b) {
    const double height = b->getValue();
    if (height == c.getFieldHeight())
      return false;
    c.setViewParameters(c.isPerspective(), c.getFieldWidth(), height);
    return true;
  });
}

void HxSkUILumisteObjectProperties::cameraGlyphOn(int state)
{
  // The check box slots write without comparing and return true, so each call that reaches the
  // edit also updates the viewer. A partial check counts as off.
  editCamera(
      [state](HxSkCameraEntity& c, const HxSkQPushButton*) {
        c.setGlyphDisplayed(state == Qt::Checked);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::cameraTrgOn(int state)
{
  editCamera(
      [state](HxSkCameraEntity& c, const HxSkQPushButton*) {
        c.setTargetDisplayed(state == Qt::Checked);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::cameraPerspective(int state)
{
  // Switching the projection keeps the field width and height, which are passed back unchanged.
  editCamera(
      [state](HxSkCameraEntity& c, const HxSkQPushButton*) {
        c.setViewParameters(state == Qt::Checked, c.getFieldWidth(), c.getFieldHeight());
        return true;
      },
      false);
}
