// The entity page: an entity's colour, linetype, layer, material, visibility and regeneration,
// and what it holds.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/HxSkUIDynamicComboBox.h"
#include "common/SourceObjectHandle.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkError.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkSubEntityData.h"
#include "lumiste/HxSkTextStyle.h"
#include "lumiste/HxSkVisualStyle.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"
#include "properties/ReferenceNames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <cstring>

namespace {

// Builds the property page of an entity or a sub-entity and writes the user's edits back.
// fillEntityInfo chooses the page by kind, and the fill helpers create rows whose widgets are
// connected to the slots further down. A slot checks its input, opens the object for writing, sets
// the value and asks the viewer to refresh where the change is visible. Several slots serve both
// pages through editShownEntity, which works on the entity if there is one and otherwise on the
// sub-entity. The length, lineweight and colours of shell normals and sharp edges live in members
// of the panel, because they are always written together with the on/off flag.
const QStringList kDisplayModes = {"EveryWhere", "Wireframe", "Render"};

} // namespace

// The order matters: fillAutoRegenAndSelectabilityRows indexes this list by the selectability
// level, so level 2 shows "Faces". entitySelectabilitySl accepts only these texts. The list is
// built on the first call and lives until the program ends, so returning a reference is fine.
const QStringList& HxSkUILumisteObjectProperties::selectabilityEntries()
{
  static const QStringList entries = {"Default", "Geometries", "Faces", "Edges", "Vertices"};
  return entries;
}

// Announces the source object behind an entity. A negative handle means there is none: nothing is
// emitted and the caller gets false. The sign has to be tested before the conversion to quint64,
// which would turn -1 into a huge valid-looking number.
bool HxSkUILumisteObjectProperties::emitSourceHandle(const HxSkEntityId& entity)
{
  const qint64 handle = getSourceObjectHandle(entity, m_databaseId);
  if (handle < 0)
    return false;
  emit chngeCurHandleSg(quint64(handle));
  return true;
}

// Fills the page for the current selection. Inserts, lights and cameras go to their own methods;
// plain entities are handled here, and sub-entities in fillSubEntityInfo.
void HxSkUILumisteObjectProperties::fillEntityInfo(QTreeWidget* tree, QTreeWidgetItem* parent, bool subEntity)
{
  if (m_entityId.isNull() && m_geometryId.isNull())
    return;
  // Only the sub-entity page can do without an entity id, as it reads m_geometryId instead.
  if (!subEntity && m_entityId.isNull())
    return;
  // On the sub-entity page m_entityId may be null, so its type is not asked for.
  const HxSkEntityType kind = subEntity ? kHxSkEntity : m_entityId.getType();
  // Cameras and sub-entities carry no source handle; without one the native panel has nothing
  // to show, unless a source tree node stands behind the selection.
  const bool handled =
      !subEntity && (kind == kHxSkEntity || kind == kHxSkInsert || kind == kHxSkLight) && emitSourceHandle(m_entityId);
  // emitSourceHandle sits last in the condition above because it emits a signal, so it runs only
  // for kinds that can have a handle.
  if (!handled && !m_node)
    emit enableObjectNativePropertiesSg(false);
  // Has to leave before the switch, which deals with the kinds of m_entityId.
  if (subEntity) {
    fillSubEntityInfo(tree, parent, m_geometryId.openAsSubEntity());
    return;
  }
  switch (kind) {
  case kHxSkInsert: fillInsertInfo(tree, parent); return;
  case kHxSkLight: fillLightInfo(tree, parent); return;
  case kHxSkCamera: fillCameraInfo(tree, parent); return;
  case kHxSkEntity: break;
  // A kind without a page is reported as an error instead of leaving the page half filled.
  default: throw HxSkError(eHxSkNullObjectPtr);
  }
  const HxSkSmartPtr<HxSkEntity> entity = m_entityId.openObject();
  if (!entity)
    throw HxSkError(eHxSkNullObjectPtr);

  // Each row shows the value of all parts; its "..." button opens the values per part.
  HxSkUIColorComboBox* colorBox = createColorComboBox(entity->getColor(), false);
  partsRow(tree, createChild(tree, parent, QStringLiteral("Color"), entityAllColorsIsDefault(), true), colorBox,
           nullptr, &HxSkUILumisteObjectProperties::showEntityColors);
  // The combo box has two colorChanged signals; qOverload picks the one carrying a full colour
  // definition. The connection is made after the box has received its value, so filling the page
  // does not write the colour back.
  connect(colorBox, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUILumisteObjectProperties::entityColor);

  // The text is an integer because entityLineweight accepts whole numbers from 0 to 255 only.
  partsNumberRow(tree, parent, QStringLiteral("Lineweight"), QString::number(entity->getLineWeight().getValue()),
                 entityAllLineweightsIsDefault(), &HxSkUILumisteObjectProperties::entityLineweight,
                 &HxSkUILumisteObjectProperties::showEntityLineweights);

  linetypeNameRow(tree, parent, entity->getLinetype(), entityAllLinetypesIsDefault());

  // Six significant digits are shown, so 0.3333333 appears as 0.333333. Pressing apply on the
  // untouched text would therefore write the rounded number.
  partsNumberRow(tree, parent, QStringLiteral("Transparency"),
                 QString::number(entity->getTransparency().getValue(), 'g', 6), entityAllTransparenciesIsDefault(),
                 &HxSkUILumisteObjectProperties::entityTransparency,
                 &HxSkUILumisteObjectProperties::showEntityTransparency);

  // The id is kept in a member as well as shown. An entity with a null layer id shows an empty
  // name.
  m_layerId = entity->getLayer();
  const QString layer = m_layerId.isNull() ? QString() : toQString(m_layerId.openObject()->getName());
  QComboBox* layerBox = createCombobox({}, layer, false, HxSkUIDynamicComboBox::Layers);
  partsRow(tree, createChild(tree, parent, QStringLiteral("Layer"), entityAllLayersIsDefault(), true), layerBox,
           nullptr, &HxSkUILumisteObjectProperties::showEntityLayers);
  // textActivated fires when the user picks an entry, not when code changes the selection, so
  // setting up the box triggers no write.
  connect(layerBox, &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::entityLayer);

  fillEntityTextStyleRow(tree, parent, entity->getTextStyle());
  fillEntityMaterialRow(tree, parent, entity->getMaterialDef());

  // A default mapper greys the row, but its sub-rows are still filled.
  const HxSkMapperDef mapper = entity->getMapper();
  const bool noMapper = mapper.getType() == HxSkMapperDef::kDefault;
  fillMaterialMapInfo(tree, createChild(tree, parent, QStringLiteral("Mapper"), noMapper, !noMapper), mapper);

  fillVisualStyleRow(tree, parent, entity->getVisualStyle());

  QCheckBox* visibility = createCheckBox(entity->getVisibility(), false);
  // An entity's visibility is plain on or off with nothing to inherit, so this row is never grey,
  // unlike that of a sub-entity.
  partsRow(tree, createChild(tree, parent, QStringLiteral("Visibility"), false, true), visibility, nullptr,
           &HxSkUILumisteObjectProperties::showEntityVisibilities);
  connect(visibility, &QCheckBox::stateChanged, this, &HxSkUILumisteObjectProperties::entityVisibility);
  const HxGeMatrix3d matrix = entity->getModelingMatrix();
  fillMatrixInfo(tree, createChild(tree, parent, QStringLiteral("Modeling matrix"), matrix == HxGeMatrix3d(), true),
                 matrix);
  // The mode travels as a number in both directions, as entityDispMode takes an int, so the order
  // of kDisplayModes has to follow the mode values.
  modeRow(tree, parent, tr("Target display mode:"), kDisplayModes, entity->getTargetDisplayMode(),
          &HxSkUILumisteObjectProperties::entityDispMode);
  partsNumberRow(tree, parent, QStringLiteral("Linetype scale"), PropertyText::number(entity->getLinetypeScale()),
                 false, &HxSkUILumisteObjectProperties::entityLinetypeScale,
                 &HxSkUILumisteObjectProperties::showEntityLinetypeScale);
  fillAutoRegenAndSelectabilityRows(tree, parent, entity->getAutoRegen(), entity->getSelectability());
  connect(addToTree(tree, parent, tr("Sectionable:"), entity->getSectionable()), &QCheckBox::stateChanged, this,
          &HxSkUILumisteObjectProperties::entitySectionable);

  fillGeometryCountRows(tree, parent, entity->getGeometryDataList());
  fillShellDisplayGroups(tree, entity->getShowShellNormals(), entity->getShowShellSharpEdges());
  // getShadowParameters returns both flags through its arguments, so they are fetched once for the
  // two check boxes below.
  bool cast = true, receive = true;
  entity->getShadowParameters(cast, receive);
  QTreeWidgetItem* shadows = createGeneralNode(tree, QStringLiteral("Shadows behavior"));
  // These string-based connections are matched by name at run time. Renaming entityShadowCast or
  // entityShadowReceive without changing the text still compiles, but the box then does nothing.
  connect(addToTree(tree, shadows, tr("Cast shadows:"), cast), SIGNAL(stateChanged(int)), this,
          SLOT(entityShadowCast(int)));
  connect(addToTree(tree, shadows, tr("Receive shadows:"), receive), SIGNAL(stateChanged(int)), this,
          SLOT(entityShadowReceive(int)));
}

// Text style, material, auto regen, selectability and the shell groups use the same helpers as the
// entity page. Their slots go through editShownEntity, which reaches the sub-entity only while
// m_entityId is null.
void HxSkUILumisteObjectProperties::fillSubEntityInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                      const HxSkSmartPtr<HxSkSubEntityData>& subEntity)
{
  if (!subEntity)
    throw HxSkError(eHxSkNullObjectPtr);
  // The rows of an entity's page but "Sectionable:", for the sub-entity: the values of all
  // parts are its own as a geometry, written through the geometry slots, and each "..." button
  // opens the values per part of the sub-entity.
  HxSkUIColorComboBox* colorBox = createColorComboBox(subEntity->getColor(), false);
  partsRow(tree, createChild(tree, parent, QStringLiteral("Color"), entityAllColorsIsDefault(), true), colorBox,
           nullptr, &HxSkUILumisteObjectProperties::showEntityColors);
  // Connected to geomColor, not entityColor: the latter writes to m_entityId and would not touch
  // the sub-entity.
  connect(colorBox, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUILumisteObjectProperties::geomColor);
  partsNumberRow(tree, parent, QStringLiteral("Lineweight"), QString::number(subEntity->getLineWeight().getValue()),
                 entityAllLineweightsIsDefault(), &HxSkUILumisteObjectProperties::geomLineweight,
                 &HxSkUILumisteObjectProperties::showEntityLineweights);
  linetypeNameRow(tree, parent, subEntity->getLinetype(), entityAllLinetypesIsDefault());
  // Here the transparency comes as a plain number, whereas an entity returns a definition whose
  // value must be asked for.
  partsNumberRow(tree, parent, QStringLiteral("Transparency"), QString::number(subEntity->getTransparency(), 'g', 6),
                 entityAllTransparenciesIsDefault(), &HxSkUILumisteObjectProperties::geomTransparency,
                 &HxSkUILumisteObjectProperties::showEntityTransparency);

  m_layerId = subEntity->getLayer();
  const QString layer = m_layerId.isNull() ? QString() : toQString(m_layerId.openObject()->getName());
  QComboBox* layerBox = createCombobox({}, layer, false, HxSkUIDynamicComboBox::Layers);
  partsRow(tree, createChild(tree, parent, QStringLiteral("Layer"), entityAllLayersIsDefault(), true), layerBox,
           nullptr, &HxSkUILumisteObjectProperties::showEntityLayers);
  connect(layerBox, &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::geomLayer);

  fillEntityTextStyleRow(tree, parent, subEntity->getTextStyle());
  fillEntityMaterialRow(tree, parent, subEntity->getMaterialDef());
  fillVisualStyleRow(tree, parent, subEntity->getVisualStyle());

  const HxSkGeometryData::Visibility visibility = subEntity->getVisibility();
  // Three states go into a two-state box: only kInvisible clears it. An inherited visibility
  // appears ticked, and the grey row is what distinguishes it from an explicit "visible".
  QCheckBox* shown = createCheckBox(visibility != HxSkGeometryData::kInvisible, false);
  partsRow(
      tree,
      createChild(tree, parent, QStringLiteral("Visibility"), visibility == HxSkGeometryData::kInheritVisibility, true),
      shown, nullptr, &HxSkUILumisteObjectProperties::showEntityVisibilities);
  connect(shown, &QCheckBox::stateChanged, this, &HxSkUILumisteObjectProperties::geomVisibility);
  const HxGeMatrix3d matrix = subEntity->getModelingMatrix();
  fillMatrixInfo(tree, createChild(tree, parent, QStringLiteral("Modeling matrix"), matrix.isIdentity(), true), matrix);
  modeRow(tree, parent, tr("Target display mode:"), kDisplayModes, subEntity->getTargetDisplayMode(),
          &HxSkUILumisteObjectProperties::geomDispMode);
  partsNumberRow(tree, parent, QStringLiteral("Linetype scale"), PropertyText::number(subEntity->getLinetypeScale()),
                 false, &HxSkUILumisteObjectProperties::geomLinetypeScale,
                 &HxSkUILumisteObjectProperties::showEntityLinetypeScale);
  fillAutoRegenAndSelectabilityRows(tree, parent, subEntity->getAutoRegen(), subEntity->getSelectability());

  fillGeometryCountRows(tree, parent, subEntity->getGeometryDataList());
  fillShellDisplayGroups(tree, subEntity->getShowShellNormals(), subEntity->getShowShellSharpEdges());
}

// The name is for display only: no slot is connected, so the linetype is not changed from this
// row. A null id gives an empty text.
void HxSkUILumisteObjectProperties::linetypeNameRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                    const HxSkLinetypeId& linetype, bool grey)
{
  tree->setItemWidget(
      createChild(tree, parent, tr("Linetype:"), grey, true), 1,
      createLineEdit(linetype.isNull() ? QString() : toQString(linetype.openObject()->getName()), true));
}

// Puts the editor, the optional apply button and the "..." button side by side in one item. apply
// is null when the editor reports its changes itself, as combo and check boxes do, or when the
// panel is read-only.
void HxSkUILumisteObjectProperties::partsRow(QTreeWidget* tree, QTreeWidgetItem* item, QWidget* editor, QWidget* apply,
                                             void (HxSkUILumisteObjectProperties::*dialog)())
{
  QPushButton* parts = createButton(QStringLiteral("..."));
  connect(parts, &QPushButton::clicked, this, dialog);
  createCommonWidget(tree, item, createLayoutWithWidgets(editor, apply, parts));
}

// A number row is written only on apply or Enter, not with each keystroke. In both cases the
// chosen slot runs, while the "..." button opens the given dialog.
void HxSkUILumisteObjectProperties::partsNumberRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                   const QString& text, bool grey,
                                                   void (HxSkUILumisteObjectProperties::*slot)(),
                                                   void (HxSkUILumisteObjectProperties::*dialog)())
{
  QTreeWidgetItem* item = createChild(tree, parent, label, grey, true);
  QLineEdit* edit = createLineEdit(text, false);
  // In read-only mode there is no apply button, so the slot is never connected and the number
  // cannot be written; the "..." button is still there.
  HxSkQPushButton* apply = nullptr;
  if (!m_readOnly) {
    apply = new HxSkQPushButton(QString(), edit);
    apply->setIcon(m_applyIcon);
    // Enter is passed on as a click of the apply button rather than connected to the slot. The
    // slots get their number from the sending button through acceptedSender, so the button has to
    // be the sender in both cases.
    connect(edit, SIGNAL(returnPressed()), apply, SIGNAL(clicked()));
    connect(apply, &QPushButton::clicked, this, slot);
  }
  partsRow(tree, item, edit, apply, dialog);
}

// Serves both pages, which is why entityMaterial has to work for an entity and for a sub-entity.
void HxSkUILumisteObjectProperties::fillEntityMaterialRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                          const HxSkMaterialDef& material)
{
  m_materialId = material.getMaterial();
  // materialRow may return null, in which case there is no box to connect.
  if (QComboBox* materialBox = materialRow(tree, parent, material))
    connect(materialBox, &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::entityMaterial);
}

// Lists the visual styles with the current one selected, grey when there is none. No slot is
// connected, so a choice here is not written.
void HxSkUILumisteObjectProperties::fillVisualStyleRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                       const HxSkVisualStyleId& style)
{
  const QString styleName = style.isNull() ? QString() : toQString(style.openObject()->getName());
  addToTree(tree, parent, tr("Visual style:"), getVisualStylesList(), styleName, true, styleName.isEmpty());
}

void HxSkUILumisteObjectProperties::fillAutoRegenAndSelectabilityRows(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                                      bool autoRegen,
                                                                      const HxSkSelectabilityDef& selectability)
{
  connect(addToTree(tree, parent, tr("Auto regen:"), autoRegen), &QCheckBox::stateChanged, this,
          &HxSkUILumisteObjectProperties::entityAutoRegen);
  // The box shows the text at the position of the level, and the picked text goes back through
  // entitySelectabilitySl. The row is grey when the selectability is marked as default.
  connect(addToTree(tree, parent, tr("Selectability:"), selectabilityEntries(),
                    selectabilityEntries()[selectability.getLevel()], false, selectability.getDefault()),
          &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::entitySelectabilitySl);
}

void HxSkUILumisteObjectProperties::fillEntityTextStyleRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                           const HxSkTextStyleId& textStyle)
{
  m_textStyleId = textStyle;
  QComboBox* box = nullptr;
  // Without a text style the row is grey and no name is selected; picking one still works, as both
  // branches share the connection at the end.
  if (m_textStyleId.isNull())
    box = addToTree(tree, parent, QStringLiteral("TextStyle:"), QStringList(), 0, false, true,
                    HxSkUIDynamicComboBox::TextStyles);
  else {
    const QString name = toQString(m_textStyleId.openObject()->getName());
    // A read-only box gets the current name as its single entry. An editable one starts with an
    // empty list and the TextStyles kind.
    box =
        createCombobox(m_readOnly ? QStringList{name} : QStringList(), name, false, HxSkUIDynamicComboBox::TextStyles);
    tree->setItemWidget(createChild(tree, parent, QStringLiteral("TextStyle:"), false, true), 1, box);
  }
  connect(box, &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::entityTxtStyle);
}

// Only the two on/off flags come from the shown object. Length, lineweight and colours are the
// panel's own values, so the rows show what the next write will use.
void HxSkUILumisteObjectProperties::fillShellDisplayGroups(QTreeWidget* tree, bool normalsShown, bool sharpEdgesShown)
{
  QTreeWidgetItem* normals = createGeneralNode(tree, QStringLiteral("Shell normals visibility"));
  connect(addToTree(tree, normals, tr("Show shell normals:"), normalsShown), &QCheckBox::stateChanged, this,
          &HxSkUILumisteObjectProperties::entityShellShowNormals);
  numberRow(tree, normals, tr("Shell normals length:"), m_normalsLength,
            &HxSkUILumisteObjectProperties::entityShellNormalsLength);
  // The colour box also has a signal with HxSkColorDef; this one carries HxSkRGBColorDef, which is
  // what the slot takes.
  connect(colorRow(tree, normals, tr("Shell normals color:"), m_normalsColor),
          qOverload<const HxSkRGBColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUILumisteObjectProperties::entityShellNormalsColor);

  QTreeWidgetItem* edges = createGeneralNode(tree, QStringLiteral("Shell sharp edges visibility"));
  connect(addToTree(tree, edges, tr("Show shell sharp edges:"), sharpEdgesShown), &QCheckBox::stateChanged, this,
          &HxSkUILumisteObjectProperties::entityShellShowSharpEdges);
  // The lineweight has no values per part, so it gets a plain apply row without a "..." button.
  connectApply(addToTree(tree, edges, tr("Shell sharp edges lineweight:"), QString::number(m_sharpEdgesLineweight)),
               &HxSkUILumisteObjectProperties::entityShellSharpEdgesLineweight);
  connect(colorRow(tree, edges, tr("Shell sharp edges color:"), m_sharpEdgesColor),
          qOverload<const HxSkRGBColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUILumisteObjectProperties::entityShellSharpEdgesColor);
}

// acceptedSender returns null if the input is not acceptable, and then nothing is written. The
// limit of 255 makes the narrowing to std::uint8_t lossless. The getter is handed over so that
// writeChanged can compare with the current value.
void HxSkUILumisteObjectProperties::entityLineweight()
{
  HxSkQPushButton* button = acceptedSender(true, 0, 255);
  if (button)
    writeChanged(m_entityId, &HxSkEntity::getLineWeight, &HxSkEntity::setLineWeight,
                 HxSkLineWeightDef(std::uint8_t(button->getInt())));
}

// Accepts numbers from 0 to 1, both included.
void HxSkUILumisteObjectProperties::entityTransparency()
{
  HxSkQPushButton* button = acceptedSender(false, 0.0, 1.0);
  if (!button || m_entityId.isNull())
    return;
  const double value = button->getValue();
  runEdit([&] {
    HxSkSmartPtr<HxSkEntity> entity = m_entityId.openObject(HxSk::kForWrite);
    const HxSkTransparencyDef current = entity->getTransparency();
    // The type is compared along with the number. An entity that inherits its transparency may
    // report 0; entering 0 then still writes, because it turns the inherited value into an
    // explicit one.
    if (current.getType() == HxSkTransparencyDef::kValue && current.getValue() == value)
      return;
    entity->setTransparency(HxSkTransparencyDef(value));
    // The write pointer is given up before the signal, so the entity is no longer held for writing
    // when the viewer reacts.
    entity.release();
    emit updateViewer();
  });
}

// An empty name clears the style by writing a null id. A name the database does not know returns
// false, which leaves the object as it is.
void HxSkUILumisteObjectProperties::entityTxtStyle(const QString& name)
{
  editShownEntity([&](auto& entity) {
    const HxSkTextStyleId style =
        name.isEmpty() ? HxSkTextStyleId() : m_databaseId.openObject()->findTextStyle(toHxString(name));
    if (!name.isEmpty() && style.isNull())
      return false;
    entity.setTextStyle(style);
    return true;
  });
}

void HxSkUILumisteObjectProperties::entityDispMode(int mode)
{
  writeAlways(m_entityId, &HxSkEntity::setTargetDisplayMode, mode);
}

void HxSkUILumisteObjectProperties::entityLinetypeScale()
{
  // numeric_limits<double>::min() is the smallest positive normal number, not the most negative
  // one, so as a lower bound it refuses zero and negative scales.
  HxSkQPushButton* button = acceptedSender(false, std::numeric_limits<double>::min());
  if (button)
    writeChanged(m_entityId, &HxSkEntity::getLinetypeScale, &HxSkEntity::setLinetypeScale, button->getValue());
}

void HxSkUILumisteObjectProperties::entitySelectabilitySl(const QString& text)
{
  // Text outside the list is dropped before the conversion, so selectabilityFromText gets known
  // entries only.
  if (!selectabilityEntries().contains(text))
    return;
  // The view picks by what it reads at the next pick: nothing to repaint.
  editShownEntity(
      [&](auto& entity) {
        entity.setSelectability(selectabilityFromText(text));
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::entitySectionable(int state)
{
  // Qt::Checked is 2 and Qt::PartiallyChecked is 1, so the state is compared instead of being
  // converted to bool, which would take a partial tick for on.
  writeAlways(m_entityId, &HxSkEntity::setSectionable, state == Qt::Checked);
}

// Runs an edit on whatever the page shows. The edit is called with either an HxSkEntity or an
// HxSkSubEntityData, so it takes auto& and may use only members that both types have. It returns
// true if it changed something; on false there is no refresh.
template <class Edit>
void HxSkUILumisteObjectProperties::editShownEntity(const Edit& edit, bool repaint)
{
  const auto run = [&](auto holder) {
    if (!edit(*holder))
      return;
    // The holder is released before the signal, as the viewer should not meet an object still open
    // for writing.
    holder.release();
    if (repaint)
      emit updateViewer();
  };
  // The entity takes precedence; the sub-entity is edited only if there is no entity id. With
  // neither, the edit is not called.
  if (!m_entityId.isNull())
    runEdit([&] { run(m_entityId.openObject(HxSk::kForWrite)); });
  else if (m_geometryId.getType() == HxSkGeometryData::kSubEntity)
    runEdit([&] { run(m_geometryId.openAsSubEntity(HxSk::kForWrite)); });
}

// Switching on or off passes the panel's current length and colour along, because the object takes
// the three in one call.
void HxSkUILumisteObjectProperties::entityShellShowNormals(int state)
{
  editShownEntity([&](auto& entity) {
    const bool shown = state == Qt::Checked;
    // An unchanged flag returns false and so avoids a needless refresh.
    if (entity.getShowShellNormals() == shown)
      return false;
    entity.setShowShellNormals(shown, m_normalsLength, m_normalsColor);
    return true;
  });
}

void HxSkUILumisteObjectProperties::entityShellNormalsLength()
{
  HxSkQPushButton* button = acceptedSender(false, 0.0);
  // Lengths within 1e-10 count as equal: going from 1 to 1.00000000001 differs by about 1e-11 and
  // is ignored.
  if (!button || std::abs(button->getValue() - m_normalsLength) <= 1e-10)
    return;
  // The member is updated first because the edit below reads it. The object's own flag is passed
  // back unchanged, so a new length does not switch hidden normals on.
  m_normalsLength = button->getValue();
  editShownEntity([&](auto& entity) {
    entity.setShowShellNormals(entity.getShowShellNormals(), m_normalsLength, m_normalsColor);
    return true;
  });
}

void HxSkUILumisteObjectProperties::entityShellShowSharpEdges(int state)
{
  editShownEntity([&](auto& entity) {
    const bool shown = state == Qt::Checked;
    if (entity.getShowShellSharpEdges() == shown)
      return false;
    entity.setShowShellSharpEdges(shown, m_sharpEdgesLineweight, m_sharpEdgesColor);
    return true;
  });
}

void HxSkUILumisteObjectProperties::entityShellSharpEdgesLineweight()
{
  HxSkQPushButton* button = acceptedSender(true, 0, 255);
  // The number has already been limited to whole values from 0 to 255, so the conversion keeps it
  // intact for the comparison.
  if (!button || std::uint8_t(button->getValue()) == m_sharpEdgesLineweight)
    return;
  m_sharpEdgesLineweight = std::uint8_t(button->getValue());
  editShownEntity([&](auto& entity) {
    // The three sharp-edge settings are written together, with the flag read from the object so
    // that only the lineweight changes.
    entity.setShowShellSharpEdges(entity.getShowShellSharpEdges(), m_sharpEdgesLineweight, m_sharpEdgesColor);
    return true;
  });
}

void HxSkUILumisteObjectProperties::entityShellNormalsColor(const HxSkRGBColorDef& color)
{
  // Only a real colour can be kept in m_normalsColor, so other types are ignored, as is picking
  // the current colour again.
  if (color.getType() != HxSkRGBColorDef::kColor || color.getColor() == m_normalsColor)
    return;
  m_normalsColor = color.getColor();
  editShownEntity([&](auto& entity) {
    entity.setShowShellNormals(entity.getShowShellNormals(), m_normalsLength, m_normalsColor);
    return true;
  });
}

void HxSkUILumisteObjectProperties::entityShellSharpEdgesColor(const HxSkRGBColorDef& color)
{
  if (color.getType() != HxSkRGBColorDef::kColor || color.getColor() == m_sharpEdgesColor)
    return;
  // Stored before the edit, which reads the member. A later tick of "Show shell sharp edges:" then
  // uses this colour too.
  m_sharpEdgesColor = color.getColor();
  editShownEntity([&](auto& entity) {
    entity.setShowShellSharpEdges(entity.getShowShellSharpEdges(), m_sharpEdgesLineweight, m_sharpEdgesColor);
    return true;
  });
}

void HxSkUILumisteObjectProperties::entityShadowCast(int state)
{
  writeShadowParameter(true, state == Qt::Checked);
}

void HxSkUILumisteObjectProperties::entityShadowReceive(int state)
{
  writeShadowParameter(false, state == Qt::Checked);
}

// castShadows says which of the two flags is meant and on gives its new value. Works on an entity
// only and does nothing without one.
void HxSkUILumisteObjectProperties::writeShadowParameter(bool castShadows, bool on)
{
  if (m_entityId.isNull())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkEntity> entity = m_entityId.openObject(HxSk::kForWrite);
    bool cast = true, receive = true;
    // Both flags are read first since they can only be written as a pair.
    entity->getShadowParameters(cast, receive);
    if ((castShadows ? cast : receive) == on)
      return;
    // The flag not meant keeps the value just read. With both on, unticking "Cast shadows:"
    // arrives as castShadows true and on false, and writes (false, true).
    entity->setShadowParameters(castShadows ? on : cast, castShadows ? receive : on);
    entity.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::entityColor(const HxSkColorDef& color)
{
  // setColor is overloaded, so the variant taking a colour definition has to be named explicitly.
  writeChanged(m_entityId, &HxSkEntity::getColor, qOverload<const HxSkColorDef&>(&HxSkEntity::setColor), color);
}

void HxSkUILumisteObjectProperties::entityLayer(const QString& name)
{
  if (m_entityId.isNull())
    return;
  runEdit([&] {
    // The layer is looked up before the entity is opened for writing, so an unknown name ends here
    // without touching it. An empty name is valid and clears the layer.
    const HxSkLayerId layer = name.isEmpty() ? HxSkLayerId() : m_databaseId.openObject()->findLayer(toHxString(name));
    if (!name.isEmpty() && layer.isNull())
      return;
    // The write pointer is a temporary that ends with this statement, so the entity is let go
    // before the viewer is told.
    m_entityId.openObject(HxSk::kForWrite)->setLayer(layer);
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::entityMaterial(const QString& name)
{
  editShownEntity([&](auto& entity) {
    // The lookup can come back empty; the material of the shown object then stays as it was.
    const std::optional<HxSkMaterialDef> material = ReferenceNames::materialNamed(name, m_databaseId);
    if (material)
      entity.setMaterial(*material);
    return true;
  });
}

void HxSkUILumisteObjectProperties::entityVisibility(int state)
{
  writeAlways(m_entityId, &HxSkEntity::setVisibility, state == Qt::Checked);
}

// Used by both pages. It writes without comparing, as a state change of the box already means a
// new value.
void HxSkUILumisteObjectProperties::entityAutoRegen(int state)
{
  editShownEntity([&](auto& entity) {
    entity.setAutoRegen(state == Qt::Checked);
    return true;
  });
}

namespace {

// The positions are used by fillMaterialMapInfo (0 none, 1 object, 2 model) and the texts by
// entityMapperAutoTr, so a change here affects both.
const QStringList kAutoTransforms = {"None", "Object", "Model"};
// The order must equal the values of HxSkMapperDef::Projection, because the row converts the
// projection to a position and entityMapperProjection converts the position back.
const QStringList kProjections = {"Planar", "Box", "Cylinder", "Sphere"};

} // namespace

// Shows the mapper's automatic transform, projection and matrix below the given item. The first
// two can be edited, through slots that change one field of the entity's mapper.
void HxSkUILumisteObjectProperties::fillMaterialMapInfo(QTreeWidget* tree, QTreeWidgetItem* item,
                                                        const HxSkMapperDef& mapper)
{
  // Any automatic transform but by object or by model shows as "None".
  const int autoTransform = mapper.autoTransform() == HxSkMapperDef::kModel    ? 2
                            : mapper.autoTransform() == HxSkMapperDef::kObject ? 1
                                                                               : 0;
  connect(addToTree(tree, item, QStringLiteral("Auto transform:"), kAutoTransforms, autoTransform),
          &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::entityMapperAutoTr);
  connect(addToTree(tree, item, QStringLiteral("Projection:"), kProjections, int(mapper.projection())),
          &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::entityMapperProjection);
  fillMatrixInfo(tree, createChild(tree, item, QStringLiteral("Transform"), false, true), mapper.transform());
}

// Changes one part of the mapper by reading it whole, letting edit alter the copy and writing the
// copy back, so the other parts survive. If edit returns false, nothing is written and the viewer
// is not refreshed.
void HxSkUILumisteObjectProperties::editEntityMapper(const std::function<bool(HxSkMapperDef&)>& edit)
{
  if (m_entityId.isNull())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkEntity> entity = m_entityId.openObject(HxSk::kForWrite);
    HxSkMapperDef mapper = entity->getMapper();
    if (!edit(mapper))
      return;
    entity->setMapper(mapper);
    entity.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::entityMapperAutoTr(const QString& text)
{
  // Text other than "None" and "Object" means by model, which matches the third entry of the list.
  const auto value = text == QLatin1String("None")     ? HxSkMapperDef::kNone
                     : text == QLatin1String("Object") ? HxSkMapperDef::kObject
                                                       : HxSkMapperDef::kModel;
  editEntityMapper([value](HxSkMapperDef& mapper) {
    // The stored value is compared, not the text shown. A mapper with some other automatic
    // transform also displays "None", and picking "None" there does write kNone.
    if (mapper.autoTransform() == value)
      return false;
    mapper.setAutoTransform(value);
    return true;
  });
}

void HxSkUILumisteObjectProperties::entityMapperProjection(const QString& text)
{
  const int index = kProjections.indexOf(text);
  // The position in the list is the enum value: "Box" is at 1 and becomes Projection(1). A text
  // that is not found gives -1, which is replaced by kSphere before the conversion.
  const auto value = HxSkMapperDef::Projection(index < 0 ? HxSkMapperDef::kSphere : index);
  editEntityMapper([value](HxSkMapperDef& mapper) {
    // Picking the current projection again returns false, so editEntityMapper leaves the entity
    // alone.
    if (mapper.projection() == value)
      return false;
    mapper.setProjection(value);
    return true;
  });
}
