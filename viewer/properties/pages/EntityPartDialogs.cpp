// The entity page's per-part dialogs: an entity keeps its colour, lineweight, linetype scale,
// transparency, layer and visibility for each part of its geometry; the page shows the
// values of all parts, these dialogs the values of each.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/HxSkUIDynamicComboBox.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkSubEntityData.h"
#include "properties/EntityParts.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Properties = HxSkUILumisteObjectProperties;
using Part = HxSkEntity::Part;

// The order matters beyond this table: the layer and visibility dialogs pair their slot arrays
// with it by index, so a part added or moved here must be added or moved there too. Each label
// ends in a colon, which the layer dialog cuts off.
const std::pair<Part, const char*> kAllPartLabels[] = {
    {HxSkEntity::kAllParts, "All:"}, {HxSkEntity::kPolylines, "Polylines:"}, {HxSkEntity::kEdges, "Edges:"},
    {HxSkEntity::kFaces, "Faces:"},  {HxSkEntity::kVertices, "Vertices:"},   {HxSkEntity::kTexts, "Text:"}};

} // namespace

// A non-null m_entityId decides alone: when it names something other than an entity the result is
// null, and m_geometryId is not tried. The caller owns the returned object and ends its use by
// destroying it.
std::unique_ptr<EntityParts> HxSkUILumisteObjectProperties::getEntityPtr(HxSk::OpenMode mode) const
{
  // The selected entity, else the selected geometry when it is a sub-entity.
  if (!m_entityId.isNull())
    return m_entityId.getType() == kHxSkEntity ? entityPartsOf(m_entityId.openObject(mode)) : nullptr;
  if (m_geometryId.getType() == HxSkGeometryData::kSubEntity)
    return entityPartsOf(m_geometryId.openAsSubEntity(mode));
  return nullptr;
}

// Asks isDefault about each part in kAllPartLabels and stops at the first that is not default.
// Without an entity the answer is false, so true also tells the caller that an entity is selected.
bool HxSkUILumisteObjectProperties::entityAllPartsAreDefault(
    const std::function<bool(const EntityParts&, Part)>& isDefault) const
{
  const std::unique_ptr<EntityParts> entity = getEntityPtr();
  if (!entity)
    return false;
  for (const auto& part : kAllPartLabels)
    if (!isDefault(*entity, part.first))
      return false;
  return true;
}

bool HxSkUILumisteObjectProperties::entityAllColorsIsDefault() const
{
  return entityAllPartsAreDefault(
      [](const EntityParts& e, Part part) { return e.getColor(part).getType() == HxSkColorDef::kDefault; });
}

bool HxSkUILumisteObjectProperties::entityAllLineweightsIsDefault() const
{
  return entityAllPartsAreDefault(
      [](const EntityParts& e, Part part) { return e.getLineWeight(part).getType() == HxSkLineWeightDef::kDefault; });
}

// Tests the linetype definition of each part, not the linetype scale that showEntityLinetypeScale
// edits.
bool HxSkUILumisteObjectProperties::entityAllLinetypesIsDefault() const
{
  return entityAllPartsAreDefault(
      [](const EntityParts& e, Part part) { return e.getLinetypeDef(part).getType() == HxSkLinetypeDef::kDefault; });
}

bool HxSkUILumisteObjectProperties::entityAllTransparenciesIsDefault() const
{
  return entityAllPartsAreDefault([](const EntityParts& e, Part part) {
    return e.getTransparency(part).getType() == HxSkTransparencyDef::kDefault;
  });
}

bool HxSkUILumisteObjectProperties::entityAllLayersIsDefault() const
{
  return entityAllPartsAreDefault(
      [](const EntityParts& e, Part part) { return e.getLayerDef(part).getType() == HxSkLayerDef::kDefault; });
}

// Runs one modal dialog over the selected entity: rows fills the grid from it, and accepted runs
// after the user accepts, while the widgets still exist. False stands for both no entity and a
// dismissed dialog. The entity opened here is held until the return, so callers write after this
// call, through a second object opened for write.
bool HxSkUILumisteObjectProperties::runEntityPartDialog(const QString& title,
                                                        const std::function<void(QGridLayout&, EntityParts&)>& rows,
                                                        const std::function<void()>& accepted)
{
  const std::unique_ptr<EntityParts> entity = getEntityPtr();
  if (!entity)
    return false;
  auto* grid = new QGridLayout();
  rows(*grid, *entity);
  auto* content = new QVBoxLayout();
  content->addLayout(grid);
  // Owned here rather than deleted on close, so that the rows can be read after the user
  // accepts: a deferred deletion can run inside exec() and take the widgets with it.
  const std::unique_ptr<QDialog> dialog(createDialog(title, 260, 180, content));
  if (dialog->exec() != QDialog::Accepted)
    return false;
  // The number, layer and visibility dialogs pass no callback, because their slots collect the
  // values while exec() runs.
  if (accepted)
    accepted();
  return true;
}

// Opens a new row with the label in column 0; the caller then puts its value widget in column 1 of
// row rowCount() - 1. An empty QGridLayout already reports one row, so the first label goes to row
// 1, rowCount() becomes 2, and the value lands in row 1 beside it.
QLabel* HxSkUILumisteObjectProperties::partLabel(QGridLayout& grid, const QString& text, bool grey)
{
  const int row = grid.rowCount();
  QLabel* label = createLabel(text);
  if (grey && !m_readOnly)
    label->setStyleSheet(QStringLiteral("color: %1").arg(m_greyLabelColor.name()));
  grid.addWidget(label, row, 0);
  return label;
}

// Builds one row per entry: label, number field and, when editing is allowed, an apply button. The
// entry's slot hangs on the button's click and not on the field, so typing alone does not put a
// number into m_pendingParts.
void HxSkUILumisteObjectProperties::partNumberRows(QGridLayout& grid, const std::vector<PartNumberRow>& rows)
{
  // The lineweight, linetype scale, transparency and visibility dialogs share this map, keyed by
  // part only. A leftover lineweight of 25 would otherwise be written as a transparency of the
  // same part.
  m_pendingParts.clear();
  for (const PartNumberRow& row : rows) {
    partLabel(grid, QLatin1String(row.label), false);
    QLineEdit* field = createLineEdit(row.text, m_readOnly);
    auto* line = new QWidget();
    auto* layout = createLayoutWithWidgets(field);
    if (!m_readOnly) {
      auto* apply = new HxSkQPushButton(QString(), field);
      apply->setIcon(m_applyIcon);
      apply->setObjectName(QStringLiteral("TreeQPushBtn"));
      connect(apply, &QPushButton::clicked, this, row.slot);
      layout->addWidget(apply);
    }
    line->setLayout(layout);
    grid.addWidget(line, grid.rowCount() - 1, 1);
  }
}

// Keeps the value only when acceptedSender returns a button for these bounds; otherwise the part's
// earlier entry stays as it was. A later value for the same part replaces the earlier one, so
// applying 0.5 and then 2 leaves 2.
void HxSkUILumisteObjectProperties::keepPendingPart(Part part, bool integers, double minimum, double maximum)
{
  if (HxSkQPushButton* button = acceptedSender(integers, minimum, maximum))
    m_pendingParts[part] = button->getValue();
}

void HxSkUILumisteObjectProperties::showEntityColors()
{
  // The box pointers are good only until runEntityPartDialog returns and destroys the dialog. The
  // accepted callback therefore copies the colours into chosen, which the edit below reads.
  std::vector<std::pair<Part, HxSkUIColorComboBox*>> boxes;
  std::vector<std::pair<Part, HxSkColorDef>> chosen;
  const bool accepted = runEntityPartDialog(
      tr("Entity color"),
      [&](QGridLayout& grid, EntityParts& entity) {
        for (const auto& part : kAllPartLabels) {
          const HxSkColorDef color = entity.getColor(part.first);
          partLabel(grid, QLatin1String(part.second), color.getType() == HxSkColorDef::kDefault);
          HxSkUIColorComboBox* box = createColorComboBox(color, false);
          grid.addWidget(box, grid.rowCount() - 1, 1);
          boxes.emplace_back(part.first, box);
        }
      },
      [&] {
        for (const auto& box : boxes)
          chosen.emplace_back(box.first, box.second->currentColor());
      });
  if (!accepted)
    return;
  runEdit([&] {
    std::unique_ptr<EntityParts> entity = getEntityPtr(HxSk::kForWrite);
    // Every listed part is written, changed or not, in table order: kAllParts first, then the
    // single parts.
    for (const auto& part : chosen)
      entity->setColor(part.second, part.first);
    // Destroyed before the signal, so that slots running directly inside the emit do not meet the
    // entity while this object still holds it for write.
    entity.reset();
    emit updateViewer();
  });
}

// Writes the kept values in one edit. The write callback compares a value with the entity's
// current one, stores it if it differs and returns whether it did; the viewer is updated once, and
// only if some part changed.
void HxSkUILumisteObjectProperties::writePendingParts(const std::function<bool(EntityParts&, Part, double)>& write)
{
  // Moving the values out first leaves m_pendingParts empty for the next dialog, whatever happens
  // in the edit.
  const std::map<int, double> pending = std::exchange(m_pendingParts, {});
  runEdit([&] {
    std::unique_ptr<EntityParts> entity = getEntityPtr(HxSk::kForWrite);
    bool changed = false;
    // The call has to stand left of the ||. With the operands swapped, the first changed part
    // would make changed true and the remaining parts would never be written.
    for (const auto& kept : pending)
      changed = write(*entity, Part(kept.first), kept.second) || changed;
    entity.reset();
    if (changed)
      emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::showEntityLineweights()
{
  const bool accepted = runEntityPartDialog(tr("Entity lineweight"), [&](QGridLayout& grid, EntityParts& entity) {
    const auto text = [&](Part part) { return PropertyText::count(entity.getLineWeight(part).getValue()); };
    partNumberRows(grid, {{"All:", text(HxSkEntity::kAllParts), &Properties::entityLineweightAll},
                          {"Polylines:", text(HxSkEntity::kPolylines), &Properties::entityLineweightPolylines},
                          {"Edges:", text(HxSkEntity::kEdges), &Properties::entityLineweightEdges}});
  });
  // Nothing has reached the entity yet, so dropping the kept values is all that cancelling needs,
  // even for rows the user had applied.
  if (!accepted)
    return m_pendingParts.clear();
  writePendingParts([](EntityParts& entity, Part part, double value) {
    // The cast relies on the bounds 0 to 255 that the lineweight slots pass: 25.0 becomes 25,
    // while a value outside the range of uint8_t would be undefined behaviour.
    const HxSkLineWeightDef lineweight(static_cast<std::uint8_t>(value));
    if (entity.getLineWeight(part) == lineweight)
      return false;
    entity.setLineWeight(lineweight, part);
    return true;
  });
}

void HxSkUILumisteObjectProperties::showEntityLinetypeScale()
{
  const bool accepted = runEntityPartDialog(tr("Entity linetype scale"), [&](QGridLayout& grid, EntityParts& entity) {
    const auto text = [&](Part part) { return PropertyText::number(entity.getLinetypeScale(part)); };
    partNumberRows(grid, {{"All:", text(HxSkEntity::kAllParts), &Properties::entityLinetypeScaleAll},
                          {"Polylines:", text(HxSkEntity::kPolylines), &Properties::entityLinetypeScalePolylines},
                          {"Edges:", text(HxSkEntity::kEdges), &Properties::entityLinetypeScaleEdges}});
  });
  if (!accepted)
    return m_pendingParts.clear();
  writePendingParts([](EntityParts& entity, Part part, double value) {
    // An exact comparison: any difference at all counts as a change and leads to a write.
    if (entity.getLinetypeScale(part) == value)
      return false;
    entity.setLinetypeScale(value, part);
    return true;
  });
}

void HxSkUILumisteObjectProperties::showEntityTransparency()
{
  const bool accepted = runEntityPartDialog(tr("Entity transparency"), [&](QGridLayout& grid, EntityParts& entity) {
    const auto text = [&](Part part) { return PropertyText::number(entity.getTransparency(part).getValue()); };
    partNumberRows(grid, {{"All:", text(HxSkEntity::kAllParts), &Properties::entityTransparencyAll},
                          {"Polylines:", text(HxSkEntity::kPolylines), &Properties::entityTransparencyPolylines},
                          {"Faces:", text(HxSkEntity::kFaces), &Properties::entityTransparencyFaces},
                          {"Text:", text(HxSkEntity::kTexts), &Properties::entityTransparencyText}});
  });
  if (!accepted)
    return m_pendingParts.clear();
  writePendingParts([](EntityParts& entity, Part part, double value) {
    const HxSkTransparencyDef current = entity.getTransparency(part);
    // The type is tested as well as the number, so that a part can go from default to an explicit
    // value. A default part that reports 0 still gets an explicit 0 when the user applies it.
    if (current.getType() == HxSkTransparencyDef::kValue && current.getValue() == value)
      return false;
    entity.setTransparency(HxSkTransparencyDef(value), part);
    return true;
  });
}

void HxSkUILumisteObjectProperties::showEntityLayers()
{
  using LayerSlot = void (Properties::*)(const QString&);
  // Must follow the order of kAllPartLabels, since one index picks the slot and the part here and
  // the label there.
  const std::pair<Part, LayerSlot> partSlots[] = {{HxSkEntity::kAllParts, &Properties::entityLayer},
                                                  {HxSkEntity::kPolylines, &Properties::entityLayerPolylines},
                                                  {HxSkEntity::kEdges, &Properties::entityLayerEdges},
                                                  {HxSkEntity::kFaces, &Properties::entityLayerFaces},
                                                  {HxSkEntity::kVertices, &Properties::entityLayerVertices},
                                                  {HxSkEntity::kTexts, &Properties::entityLayerText}};
  // Cleared before the rows are built, so the map holds only choices made in this dialog.
  m_pendingLayers.clear();
  const bool accepted = runEntityPartDialog(tr("Entity layers"), [&](QGridLayout& grid, EntityParts& entity) {
    for (std::size_t i = 0; i < std::size(partSlots); ++i) {
      const HxSkLayerId layer = entity.getLayer(partSlots[i].first);
      const QString name = layer.isNull() ? QString() : toQString(layer.openObject()->getName());
      // The labels are stored with a colon and shown here without it: "Faces:" becomes "Faces".
      partLabel(grid, QString::fromLatin1(kAllPartLabels[i].second).chopped(1), false);
      // In read-only mode the list is just the current layer's name, or one empty entry when the
      // part has no layer.
      QComboBox* box =
          createCombobox(m_readOnly ? QStringList{name} : QStringList(), name, false, HxSkUIDynamicComboBox::Layers);
      // textActivated is emitted for a user's choice, not when code sets the current item, so
      // filling the box keeps no layer.
      connect(box, &QComboBox::textActivated, this, partSlots[i].second);
      grid.addWidget(box, grid.rowCount() - 1, 1);
    }
  });
  // Taken before the test of accepted, so a cancelled dialog empties the map too.
  const std::map<int, QString> pending = std::exchange(m_pendingLayers, {});
  if (!accepted)
    return;
  // Each kept layer is an edit of its own, with its own viewer update.
  for (const auto& kept : pending)
    setEntityLayer(Part(kept.first), kept.second);
}

// An empty name is a valid request and sets a null layer id. A name that findLayer does not know
// leaves the entity untouched and the viewer is not updated; without that test an unknown name
// would act like an empty one.
void HxSkUILumisteObjectProperties::setEntityLayer(Part part, const QString& name)
{
  runEdit([&] {
    std::unique_ptr<EntityParts> entity = getEntityPtr(HxSk::kForWrite);
    if (!entity)
      return;
    const HxSkLayerId layer = name.isEmpty() ? HxSkLayerId() : m_databaseId.openObject()->findLayer(toHxString(name));
    if (!name.isEmpty() && layer.isNull())
      return;
    entity->setLayer(layer, part);
    entity.reset();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::showEntityVisibilities()
{
  using VisibilitySlot = void (Properties::*)(int);
  const VisibilitySlot partSlots[] = {&Properties::entityVisibilityAll,      &Properties::entityVisibilityPolylines,
                                      &Properties::entityVisibilityEdges,    &Properties::entityVisibilityFaces,
                                      &Properties::entityVisibilityVertices, &Properties::entityVisibilityText};
  const char* const labels[] = {"All", "Polyline", "Edges", "Faces", "Vertices", "Text"};
  // This dialog does not go through partNumberRows, so it has to clear the shared map itself.
  m_pendingParts.clear();
  const bool accepted = runEntityPartDialog(tr("Entity visibilities"), [&](QGridLayout& grid, EntityParts& entity) {
    for (std::size_t i = 0; i < std::size(partSlots); ++i) {
      partLabel(grid, QLatin1String(labels[i]), false);
      QCheckBox* box = createCheckBox(entity.getVisibility(kAllPartLabels[i].first), m_readOnly);
      // stateChanged also fires when code changes the box. Connecting after createCheckBox has set
      // the initial state means that only later changes are kept.
      connect(box, &QCheckBox::stateChanged, this, partSlots[i]);
      grid.addWidget(box, grid.rowCount() - 1, 1);
    }
  });
  if (!accepted)
    return m_pendingParts.clear();
  // Visibility travels through the shared map as a number, 1.0 for visible and 0.0 for hidden. A
  // box switched off and on again is kept as 1.0, equals the entity's state and causes no write.
  writePendingParts([](EntityParts& entity, Part part, double visible) {
    if (entity.getVisibility(part) == (visible != 0.0))
      return false;
    entity.setVisibility(visible != 0.0, part);
    return true;
  });
}

// The lineweight slots ask for whole numbers from 0 to 255, the range that the cast in
// showEntityLineweights needs.
void HxSkUILumisteObjectProperties::entityLineweightAll()
{
  keepPendingPart(HxSkEntity::kAllParts, true, 0, 255);
}
void HxSkUILumisteObjectProperties::entityLineweightPolylines()
{
  keepPendingPart(HxSkEntity::kPolylines, true, 0, 255);
}
void HxSkUILumisteObjectProperties::entityLineweightEdges()
{
  keepPendingPart(HxSkEntity::kEdges, true, 0, 255);
}

// For double, numeric_limits::min() is the smallest positive normal value and not the most
// negative one, so zero and negative scales lie below the bound given here.
void HxSkUILumisteObjectProperties::entityLinetypeScaleAll()
{
  keepPendingPart(HxSkEntity::kAllParts, false, std::numeric_limits<double>::min());
}
void HxSkUILumisteObjectProperties::entityLinetypeScalePolylines()
{
  keepPendingPart(HxSkEntity::kPolylines, false, std::numeric_limits<double>::min());
}
void HxSkUILumisteObjectProperties::entityLinetypeScaleEdges()
{
  keepPendingPart(HxSkEntity::kEdges, false, std::numeric_limits<double>::min());
}

// The transparency slots pass the bounds 0 and 1 and allow fractions, so 0.25 is within range and
// 25 is not.
void HxSkUILumisteObjectProperties::entityTransparencyAll()
{
  keepPendingPart(HxSkEntity::kAllParts, false, 0, 1);
}
void HxSkUILumisteObjectProperties::entityTransparencyPolylines()
{
  keepPendingPart(HxSkEntity::kPolylines, false, 0, 1);
}
void HxSkUILumisteObjectProperties::entityTransparencyFaces()
{
  keepPendingPart(HxSkEntity::kFaces, false, 0, 1);
}
void HxSkUILumisteObjectProperties::entityTransparencyText()
{
  keepPendingPart(HxSkEntity::kTexts, false, 0, 1);
}

// The layer slots only note the name; showEntityLayers applies it after the dialog is accepted.
// Choosing again for the same part replaces the earlier name.
void HxSkUILumisteObjectProperties::entityLayerPolylines(const QString& name)
{
  m_pendingLayers[HxSkEntity::kPolylines] = name;
}
void HxSkUILumisteObjectProperties::entityLayerEdges(const QString& name)
{
  m_pendingLayers[HxSkEntity::kEdges] = name;
}
void HxSkUILumisteObjectProperties::entityLayerFaces(const QString& name)
{
  m_pendingLayers[HxSkEntity::kFaces] = name;
}
void HxSkUILumisteObjectProperties::entityLayerVertices(const QString& name)
{
  m_pendingLayers[HxSkEntity::kVertices] = name;
}
void HxSkUILumisteObjectProperties::entityLayerText(const QString& name)
{
  m_pendingLayers[HxSkEntity::kTexts] = name;
}

// Only Qt::Checked counts as visible; a partially checked state would be kept as hidden. The bool
// is stored as 1.0 or 0.0.
void HxSkUILumisteObjectProperties::entityVisibilityAll(int state)
{
  m_pendingParts[HxSkEntity::kAllParts] = state == Qt::Checked;
}
void HxSkUILumisteObjectProperties::entityVisibilityPolylines(int state)
{
  m_pendingParts[HxSkEntity::kPolylines] = state == Qt::Checked;
}
void HxSkUILumisteObjectProperties::entityVisibilityEdges(int state)
{
  m_pendingParts[HxSkEntity::kEdges] = state == Qt::Checked;
}
void HxSkUILumisteObjectProperties::entityVisibilityFaces(int state)
{
  m_pendingParts[HxSkEntity::kFaces] = state == Qt::Checked;
}
void HxSkUILumisteObjectProperties::entityVisibilityVertices(int state)
{
  m_pendingParts[HxSkEntity::kVertices] = state == Qt::Checked;
}
void HxSkUILumisteObjectProperties::entityVisibilityText(int state)
{
  m_pendingParts[HxSkEntity::kTexts] = state == Qt::Checked;
}
