// HxSkUIBaseView: saved markup views, each an entity of the markups model that keeps the
// camera it was saved with.
#include "view/HxSkUIBaseView.h"

#include "common/ErrorText.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "view/HxSkUIMarkupDialogs.h"
#include "view/draggers/HxSkViewportParams.h"

#include <cstring>

// Writes the active view's camera into a markup entity as user data and reads it back to move the
// view there. Saving and loading each run a modal dialog under ErrorText::guard, then hand the
// chosen entity to storeViewInMarkup or restoreViewFromMarkup, which share one byte layout and one
// registered application. m_markupsModel is looked up by name when it is null and then kept;
// saving creates the model when the database has none, loading does not.
const wchar_t* const HxSkUIBaseView::kMarkupsModelName = L"$HFN_SKVIEWER_MARKUPS";

namespace {

const wchar_t* const kMarkupViewApp = L"HFN_SKVIEWER_MARKUPVIEW";

// The camera as stored: position, target, up (nine doubles), field width and height, then
// the projection as a double.
constexpr std::size_t kCameraDoubles = 12;

// Opens the database for writing only when the application is not registered yet, so even a
// restore can write to the database.
HxSkRegAppId markupApp(const HxSkDatabaseId& database)
{
  HxSkRegAppId app = database.openObject()->findRegisteredApp(HxString(kMarkupViewApp));
  return app ? app : database.openObject(HxSk::kForWrite)->registerApp(HxString(kMarkupViewApp));
}

} // namespace

void HxSkUIBaseView::storeViewInMarkup(const HxSkEntityId& markup, const HxString& name)
{
  HxSkViewportParams camera;
  camera.store(getActiveSkViewPtr());
  const double values[kCameraDoubles] = {camera.m_position.x, camera.m_position.y,  camera.m_position.z,
                                         camera.m_target.x,   camera.m_target.y,    camera.m_target.z,
                                         camera.m_upVector.x, camera.m_upVector.y,  camera.m_upVector.z,
                                         camera.m_fieldWidth, camera.m_fieldHeight, double(camera.m_projection)};
  HxSkSmartPtr<HxSkEntity> entity = markup.openObject(HxSk::kForWrite);
  // After a save the new name replaces the temporary one, so the next save no longer finds this
  // entity under kMarkupTempEntityName and appends a fresh one.
  entity->setName(name);
  entity->setUserData(markupApp(m_database), HxSkByteUserData(values, sizeof values));
}

bool HxSkUIBaseView::restoreViewFromMarkup(const HxSkEntityId& markup)
{
  HxSkByteUserData data;
  // Twelve doubles make 96 bytes; data of another size is refused before the memcpy below, and the
  // camera stays as it was.
  if (!markup.openObject()->getUserData(markupApp(m_database), data) ||
      data.getSize() != kCameraDoubles * sizeof(double))
    return false;
  double v[kCameraDoubles];
  std::memcpy(v, data.getBytes().data(), sizeof v);
  HxSkExtendedView* extended = getActiveSkExtendedView();
  if (!extended)
    return false;
  extended->setupCamera({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, v[9], v[10], int(v[11]),
                        m_general.m_useAnimation);
  if (m_general.m_useAnimation)
    startAnimation(extended->getAnimation());
  markup.openObject(HxSk::kForWrite)->setVisibility(true);
  update();
  return true;
}

void HxSkUIBaseView::restyleMarkups(uint32_t color, uint8_t weight)
{
  if (m_markupsModel.isNull())
    return;
  // A packed colour holds red in its low byte.
  const HxSkColorDef rgb(uint8_t(color & 0xFF), uint8_t((color >> 8) & 0xFF), uint8_t((color >> 16) & 0xFF));
  // For the colour 0x00204060 the entities get red 96, green 64 and blue 32; the top byte is
  // ignored.
  for (const HxSkEntityId& markup : m_markupsModel.openObject()->getEntities()) {
    HxSkSmartPtr<HxSkEntity> entity = markup.openObject(HxSk::kForWrite);
    entity->setColor(rgb);
    entity->setLineWeight(HxSkLineWeightDef(weight));
  }
}

void HxSkUIBaseView::saveMarkupView()
{
  ErrorText::guard(this, [this] {
    if (m_markupsModel.isNull()) {
      HxSkSmartPtr<HxSkDatabase> db = m_database.openObject(HxSk::kForWrite);
      m_markupsModel = db->findModel(HxString(kMarkupsModelName));
      if (m_markupsModel.isNull())
        m_markupsModel = db->createModel(HxString(kMarkupsModelName));
    }
    HxSkSmartPtr<HxSkModel> model = m_markupsModel.openObject(HxSk::kForWrite);
    // Nothing here removes the temporary entity when the dialog is cancelled, so a later save can
    // find it and use it again.
    HxSkEntityId markup = model->findEntity(HxString(kMarkupTempEntityName));
    if (markup.isNull())
      markup = model->appendEntity(HxString(kMarkupTempEntityName));
    HxSkUISaveMarkupDlg dialog(m_markupsModel, markup, this);
    if (dialog.exec() == QDialog::Accepted)
      storeViewInMarkup(markup, dialog.m_name);
  });
}

void HxSkUIBaseView::loadMarkupView()
{
  ErrorText::guard(this, [this] {
    if (m_markupsModel.isNull())
      m_markupsModel = m_database.openObject()->findModel(HxString(kMarkupsModelName));
    if (m_markupsModel.isNull())
      return;
    HxSkUILoadMarkupDlg dialog(m_markupsModel, this);
    dialog.exec();
    // The id decides, not the dialog's result code: when it is null the camera is left alone.
    if (!dialog.m_loadedEntityId.isNull())
      restoreViewFromMarkup(dialog.m_loadedEntityId);
  });
}
