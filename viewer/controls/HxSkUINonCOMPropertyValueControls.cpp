// The typed property controls: texts, flags, choices, colours, points and the entity's own
// layer, material and visibility.
#include "controls/HxSkUINonCOMPropertyValueControls.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkMaterial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>

namespace {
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

template <class Id>
QString nameOf(const Id& id)
{
  return id.isNull() ? QString() : toQString(id.openObject()->getName());
}
} // namespace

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
  rowLayout()->addWidget(readOnlyEdit(this, projections.value(int(mapper.projection()))));
}

HxSkUIPropertyLinetypeScaleControl::HxSkUIPropertyLinetypeScaleControl(const HxSkEntityId& entity,
                                                                       HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Linetype scale", QStringLiteral("double"), parent)
{
  rowLayout()->addWidget(
      readOnlyEdit(this, QStringLiteral("%1").arg(entity.openObject()->getLinetypeScale(), 0, 'g', -1)));
}

HxSkUIPropertyLayerControl::HxSkUIPropertyLayerControl(const HxSkEntityId& entity, HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Layer", QStringLiteral("HxSkLayerId"), parent)
{
  rowLayout()->addWidget(readOnlyEdit(this, nameOf(entity.openObject()->getLayer())));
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
  rowLayout()->addWidget(readOnlyEdit(this, nameOf(entity.openObject()->getMaterial())));
}

HxSkUIPropertyMaterialControl::HxSkUIPropertyMaterialControl(const HxSkMaterialDef& material,
                                                             HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Material", QStringLiteral("HxSkMaterialDef"), parent)
{
  QString text;
  if (material.getType() == HxSkMaterialDef::kMaterial)
    text = nameOf(material.getMaterial());
  else if (material.getType() == HxSkMaterialDef::kInherited)
    text = material.getInheritedMaterial() == HxSkMaterialDef::kByBlock ? QStringLiteral("ByBlock")
                                                                        : QStringLiteral("ByLayer");
  rowLayout()->addWidget(readOnlyEdit(this, text));
}

HxSkUIPropertyVisibilityControl::HxSkUIPropertyVisibilityControl(HxSkGeometryData::Visibility visibility,
                                                                 HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Visibility", QStringLiteral("HxSkVisibilityDef"), parent)
{
  rowLayout()->addWidget(shownCheckBox(this, visibility == HxSkGeometryData::kVisible));
}

HxSkUIPropertyVisibilityControl::HxSkUIPropertyVisibilityControl(const HxSkEntityId& entity,
                                                                 HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Visibility", QStringLiteral("HxSkVisibilityDef"), parent)
{
  rowLayout()->addWidget(shownCheckBox(this, entity.openObject()->getVisibility()));
}
