// The typed property controls: texts, flags, choices, colours, points and the entity's own
// layer, material and visibility.
#include "controls/HxSkUINonCOMPropertyValueControls.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkMaterial.h"
#include "properties/PropertyText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Read-only rather than disabled, so the user can still select and copy the text.
QLineEdit* readOnlyEdit(QWidget* owner, const QString& text)
{
  auto* edit = new QLineEdit(text, owner);
  edit->setObjectName(QStringLiteral("TreeQLineEdit"));
  edit->setReadOnly(true);
  edit->setStyleSheet(QStringLiteral("background-color: white;"));
  // A value wider than its row shows its start, and whole as the tip.
  edit->setCursorPosition(0);
  edit->setToolTip(text);
  return edit;
}

// A tick box for display only: disabled, out of the focus order and transparent to the mouse, so
// clicks on it go to the widget beneath.
QCheckBox* shownCheckBox(QWidget* owner, bool checked)
{
  auto* box = new QCheckBox(owner);
  box->setObjectName(QStringLiteral("TreeQCheckBox"));
  box->setChecked(checked);
  box->setEnabled(false);
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  box->setFocusPolicy(Qt::NoFocus);
  return box;
}

// A null id gives an empty text without being opened; the layer chooser relies on this for its
// blank first row.
template <class Id>
QString nameOf(const Id& id)
{
  return id.isNull() ? QString() : toQString(id.openObject()->getName());
}

QString materialText(const HxSkMaterialDef& material)
{
  if (material.getType() == HxSkMaterialDef::kMaterial)
    return nameOf(material.getMaterial());
  if (material.getType() == HxSkMaterialDef::kInherited)
    return material.getInheritedMaterial() == HxSkMaterialDef::kByBlock ? QStringLiteral("ByBlock")
                                                                        : QStringLiteral("ByLayer");
  return QString();
}

// A "TreeQComboBox" of the choices, the current one chosen; `choose` is handed each choice
// the user makes and answers whether it took it: a refused one gives way to the last one
// taken.
QComboBox* choiceBox(QWidget* owner, const QStringList& choices, int current, std::function<bool(int)> choose)
{
  auto* box = new QComboBox(owner);
  box->setObjectName(QStringLiteral("TreeQComboBox"));
  box->addItems(choices);
  // Callers pass the position found by std::find, which equals choices.size() when nothing
  // matched; -1 then leaves the box with no choice shown.
  box->setCurrentIndex(current < choices.size() ? current : -1);
  // Starts from the index the box really took, -1 when nothing matched, so the first choice of any
  // row then counts as a change. It is shared because the handler outlives this function.
  auto taken = std::make_shared<int>(box->currentIndex());
  // activated fires for the user's choices and not for setCurrentIndex, so putting a refused
  // choice back does not call the handler again.
  QObject::connect(box, QOverload<int>::of(&QComboBox::activated), owner, [box, choose, taken](int index) {
    if (index < 0 || index == *taken)
      return;
    if (choose(index))
      *taken = index;
    else
      box->setCurrentIndex(*taken);
  });
  return box;
}
} // namespace

// The base is built before m_edit, so the edit can already take this control as its owner. The
// entity id is unnamed because the text is only shown, not written back.
HxSkUINonCOMPropertyLineEditControl::HxSkUINonCOMPropertyLineEditControl(const HxSkEntityId&, const QString& text,
                                                                         const HxString& name, const QString& typeText,
                                                                         HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(name, typeText, parent), m_edit(readOnlyEdit(this, text))
{
  rowLayout()->addWidget(m_edit);
}

QString HxSkUINonCOMPropertyLineEditControl::text() const
{
  return m_edit->text();
}

HxSkUINonCOMPropertyCheckBoxControl::HxSkUINonCOMPropertyCheckBoxControl(const HxSkEntityId&, bool value,
                                                                         const HxString& name, const QString& typeText,
                                                                         HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(name, typeText, parent)
{
  rowLayout()->addWidget(shownCheckBox(this, value));
}

HxSkUINonCOMPropertyEnumControl::HxSkUINonCOMPropertyEnumControl(const HxSkEntityId&, int current,
                                                                 const QStringList& choices, const HxString& name,
                                                                 const QString& typeText,
                                                                 HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(name, typeText, parent)
{
  auto* combo = new QComboBox(this);
  combo->addItems(choices);
  // An index outside the choices, negative ones included, shows nothing: 5 with three choices
  // becomes -1.
  combo->setCurrentIndex(current >= 0 && current < choices.size() ? current : -1);
  combo->setEnabled(false);
  rowLayout()->addWidget(combo);
}

HxSkUINonCOMPropertyCmEntityColorControl::HxSkUINonCOMPropertyCmEntityColorControl(const HxSkEntityId&,
                                                                                   const HxSkColorDef& color,
                                                                                   const HxString& name,
                                                                                   const QString& typeText,
                                                                                   HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(name, typeText, parent)
{
  // The box holds a single row, a text such as "255,128,0" with its swatch, and is disabled, so it
  // only displays the colour.
  const HxSkRGBColor rgb = color.getColor();
  auto* combo = new QComboBox(this);
  combo->setObjectName(QStringLiteral("TreeQComboBox"));
  QPixmap swatch(12, 12);
  swatch.fill(QColor(rgb.red, rgb.green, rgb.blue));
  combo->addItem(QIcon(swatch), QStringLiteral("%1,%2,%3").arg(rgb.red).arg(rgb.green).arg(rgb.blue));
  combo->setEnabled(false);
  rowLayout()->addWidget(combo);
}

HxSkUINonCOMPropertyPointVectorControl::HxSkUINonCOMPropertyPointVectorControl(const HxGePoint3d& point,
                                                                               const HxString& name,
                                                                               const QString& typeText,
                                                                               HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(name, typeText, parent)
{
  // One edit for each of x, y and z, side by side in that order. Format 'g' with precision -1
  // falls back to six significant digits, so 1234.5678 shows as 1234.57.
  for (double coordinate : {point.x, point.y, point.z})
    rowLayout()->addWidget(readOnlyEdit(this, QStringLiteral("%1").arg(coordinate, 0, 'g', -1)));
}

HxSkUIPropertyPoint3dControl::HxSkUIPropertyPoint3dControl(const HxSkEntityId&, const HxGePoint3d& point,
                                                           const HxString& name, HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyPointVectorControl(point, name, QStringLiteral("HxGePoint3d"), parent)
{}

HxSkUIPropertyVector3dControl::HxSkUIPropertyVector3dControl(const HxSkEntityId&, const HxGeVector3d& vector,
                                                             const HxString& name, HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyPointVectorControl(vector, name, QStringLiteral("HxGeVector3d"), parent)
{}

// The three factors are repacked as a point so that the base can show them like coordinates; the
// type text still names the scale.
HxSkUIPropertyScaleControl::HxSkUIPropertyScaleControl(const HxSkEntityId&, const HxGeScale3d& scale,
                                                       const HxString& name, HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyPointVectorControl(HxGePoint3d(scale.x, scale.y, scale.z), name,
                                             QStringLiteral("HxGeScale3d"), parent)
{}

HxSkUIPropertyMapperControl::HxSkUIPropertyMapperControl(const HxSkMapperDef& mapper, const HxString& name,
                                                         HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(name, QStringLiteral("HxSkMapperDef"), parent)
{
  static const QStringList projections = {"Planar", "Box", "Cylinder", "Sphere"};
  // The projection's number is the position in the list, so the order of the names must match the
  // enum. value() answers an empty text for a number outside 0 to 3 instead of failing.
  rowLayout()->addWidget(readOnlyEdit(this, projections.value(int(mapper.projection()))));
}

HxSkUIPropertyLinetypeScaleControl::HxSkUIPropertyLinetypeScaleControl(const HxSkEntityId& entity,
                                                                       HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Linetype scale", QStringLiteral("double"), parent)
{
  // Shown with six significant digits, so one third reads 0.333333. Leaving the edit with its text
  // unchanged does not call the handler, so this rounding is not written back.
  const QString shown = QStringLiteral("%1").arg(entity.openObject()->getLinetypeScale(), 0, 'g', -1);
  // The handler runs after this constructor has returned, so it keeps its own copy of the id; a
  // captured reference would dangle.
  rowLayout()->addWidget(typedEdit(shown, [this, entity](const QString& typed) {
    const std::optional<double> scale = PropertyText::readDouble(typed);
    // Text that is no number, infinity, NaN, 0 and negative numbers are refused here, before the
    // entity is opened.
    if (!scale || !std::isfinite(*scale) || !(*scale > 0.0))
      return tr("A linetype scale is a number above 0.");
    // An equal value counts as taken without a write, so retyping the same scale in another form
    // sends no editedSg.
    const bool same = entity.openObject()->getLinetypeScale() == *scale;
    if (same || writeEntity(entity, [&](HxSkEntity& e) { e.setLinetypeScale(*scale); }))
      return QString();
    return tr("The linetype scale was not written.");
  }));
}

HxSkUIPropertyLayerControl::HxSkUIPropertyLayerControl(const HxSkEntityId& entity, HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Layer", QStringLiteral("HxSkLayerId"), parent)
{
  const HxSkSmartPtr<HxSkEntity> opened = entity.openObject();
  // A null id comes first, as a blank row for an entity without a layer. With two layers in the
  // database the rows are 0 blank, 1 and 2, and choosing row 0 hands setLayer the null id.
  std::vector<HxSkLayerId> layers{HxSkLayerId()};
  for (const HxSkLayerId& layer : opened->getDatabase().openObject()->getLayers())
    layers.push_back(layer);
  QStringList names;
  // The names must keep the order and length of layers, since the handler turns a row back into an
  // id by its index.
  for (const HxSkLayerId& layer : layers)
    names << nameOf(layer);
  // A layer missing from the list gives layers.end(), hence an index equal to the size, which
  // choiceBox shows as no choice.
  const auto current = std::find(layers.begin(), layers.end(), opened->getLayer());
  // The handler keeps a copy of layers, so rows and ids still match if the database's list changes
  // while the box is shown.
  rowLayout()->addWidget(choiceBox(this, names, int(current - layers.begin()), [this, entity, layers](int index) {
    if (entity.openObject()->getLayer() == layers[size_t(index)])
      return true;
    return writeEntity(entity, [&](HxSkEntity& e) { e.setLayer(layers[size_t(index)]); });
  }));
}

HxSkUIPropertyLayerControl::HxSkUIPropertyLayerControl(const HxSkLayerDef& layer, HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Layer", QStringLiteral("HxSkLayerId"), parent)
{
  rowLayout()->addWidget(readOnlyEdit(this, nameOf(layer.getLayer())));
}

HxSkUIPropertyMaterialControl::HxSkUIPropertyMaterialControl(const HxSkEntityId& entity,
                                                             HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Material", QStringLiteral("HxSkMaterialDef"), parent)
{
  const HxSkSmartPtr<HxSkEntity> opened = entity.openObject();
  // Three fixed rows come first, the default definition, ByBlock and ByLayer, so the database's
  // own materials start at row 3.
  std::vector<HxSkMaterialDef> materials{HxSkMaterialDef(), HxSkMaterialDef::byBlock(), HxSkMaterialDef::byLayer()};
  for (const HxSkMaterialId& material : opened->getDatabase().openObject()->getMaterials())
    materials.emplace_back(material);
  QStringList names;
  for (const HxSkMaterialDef& material : materials)
    names << materialText(material);
  // Definitions are compared, not their names, so a database material that happens to be called
  // "ByLayer" is not mistaken for the inherited one.
  const auto current = std::find(materials.begin(), materials.end(), opened->getMaterialDef());
  rowLayout()->addWidget(choiceBox(this, names, int(current - materials.begin()), [this, entity, materials](int index) {
    if (entity.openObject()->getMaterialDef() == materials[size_t(index)])
      return true;
    // False from a failed write makes choiceBox go back to the row taken before.
    return writeEntity(entity, [&](HxSkEntity& e) { e.setMaterial(materials[size_t(index)]); });
  }));
}

HxSkUIPropertyMaterialControl::HxSkUIPropertyMaterialControl(const HxSkMaterialDef& material,
                                                             HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Material", QStringLiteral("HxSkMaterialDef"), parent)
{
  rowLayout()->addWidget(readOnlyEdit(this, materialText(material)));
}

HxSkUIPropertyVisibilityControl::HxSkUIPropertyVisibilityControl(HxSkGeometryData::Visibility visibility,
                                                                 HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Visibility", QStringLiteral("HxSkVisibilityDef"), parent)
{
  // Only kVisible ticks the box; any other visibility value shows as unticked.
  rowLayout()->addWidget(shownCheckBox(this, visibility == HxSkGeometryData::kVisible));
}

HxSkUIPropertyVisibilityControl::HxSkUIPropertyVisibilityControl(const HxSkEntityId& entity,
                                                                 HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Visibility", QStringLiteral("HxSkVisibilityDef"), parent)
{
  auto* box = new QCheckBox(this);
  box->setObjectName(QStringLiteral("TreeQCheckBox"));
  // Set before the handler is connected, because toggled also fires for setChecked and would run
  // the handler while the control is still being built.
  box->setChecked(entity.openObject()->getVisibility());
  connect(box, &QCheckBox::toggled, this, [this, box, entity](bool visible) {
    const bool same = entity.openObject()->getVisibility() == visible;
    if (same || writeEntity(entity, [&](HxSkEntity& e) { e.setVisibility(visible); }))
      return;
    // The write failed, so the tick goes back to what it was. Without the blocker, setChecked
    // would emit toggled and run this handler again.
    const QSignalBlocker quiet(box);
    box->setChecked(!visible);
  });
  rowLayout()->addWidget(box);
}
