// The property control base and the choice of a control by the property's value.
#include "controls/HxSkUINonCOMPropertyControl.h"

#include "common/ErrorText.h"
#include "common/StringConversion.h"
#include "controls/HxSkUINonCOMPropertyValueControls.h"
#include "properties/PropertyText.h"
#include "pxm/PropertyInfo.h"

#include "lumiste/HxSkEntity.h"

#include <QHBoxLayout>
#include <QLineEdit>

HxSkUINonCOMPropertyControl::HxSkUINonCOMPropertyControl(const HxString& name, const QString& typeText,
                                                         HxSkUINonCOMPropertyControl* parent)
    : m_name(toQString(name)), m_typeText(typeText)
{
  // Children are placed in the tree by their own rows; the parent only lists them.
  if (parent)
    parent->m_children.push_back(this);
}

HxSkUINonCOMPropertyControl::~HxSkUINonCOMPropertyControl()
{
  // A child that was given a QObject parent is deleted by that parent; deleting it here as well
  // would free it twice. The others belong to this control.
  for (HxSkUINonCOMPropertyControl* child : m_children)
    if (!child->parent())
      delete child;
}

// Made on first use and then reused, so derived constructors can call this for each editor they
// add and the editors line up in one row.
QHBoxLayout* HxSkUINonCOMPropertyControl::rowLayout()
{
  if (auto* existing = qobject_cast<QHBoxLayout*>(layout()))
    return existing;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  return row;
}

bool HxSkUINonCOMPropertyControl::writeEntity(const HxSkEntityId& entity, const std::function<void(HxSkEntity&)>& write)
{
  // The opened pointer is a temporary that lasts to the end of the statement, so editedSg goes out
  // after it is released.
  const bool written = ErrorText::guard(this, [&] { write(*entity.openObject(HxSk::kForWrite)); });
  if (written)
    emit editedSg();
  return written;
}

QLineEdit* HxSkUINonCOMPropertyControl::typedEdit(const QString& text,
                                                  const std::function<QString(const QString&)>& take)
{
  auto* edit = new QLineEdit(text, this);
  edit->setObjectName(QStringLiteral("TreeQLineEdit"));
  edit->setCursorPosition(0);
  edit->setToolTip(text);
  // Held in shared memory because the handler outlives this call and updates the text each time
  // one is accepted.
  auto taken = std::make_shared<QString>(text);
  connect(edit, &QLineEdit::editingFinished, this, [edit, take, taken] {
    // editingFinished comes on Enter and again when focus leaves, so an unchanged text must be
    // skipped or the same value would be handed over twice.
    if (edit->text() == *taken)
      return;
    const QString refusal = take(edit->text());
    if (refusal.isEmpty())
      *taken = edit->text();
    else
      edit->setText(*taken);
    edit->setToolTip(refusal.isEmpty() ? *taken : refusal);
    edit->setCursorPosition(0);
  });
  return edit;
}

// Picks the control by value type in the order bool, int, double, string. Children without such a
// value give a plain "collection" control, and a property with neither gives null.
HxSkUINonCOMPropertyControl* HxSkUINonCOMPropertyControl::createControl(const PropertyInfo& property, bool readOnly,
                                                                        HxSkUINonCOMPropertyControl* parent)
{
  Q_UNUSED(readOnly); // node properties are shown, never written back
  const HxString name = property.localizedName.isEmpty() ? property.name : property.localizedName;
  const HxRxPropertyVariant& value = property.value;
  // A measure reads rounded, with the symbol of its unit: "2400 mm", "0.785083 m²".
  const QString shown = value.isDouble() ? PropertyText::measure(value.getDouble()) : toQString(value.toString());
  // An int of 12 with the unit mm reads "12 mm"; without a unit the number stands alone. String
  // values are shown from their own text below and get no unit.
  const QString number = shown + (property.unit.isEmpty() ? QString() : QLatin1Char(' ') + toQString(property.unit));
  HxSkUINonCOMPropertyControl* control = nullptr;
  if (value.isBool())
    control =
        new HxSkUINonCOMPropertyCheckBoxControl(HxSkEntityId(), value.getBool(), name, QStringLiteral("bool"), parent);
  else if (value.isInt())
    control = new HxSkUINonCOMPropertyLineEditControl(number, name, QStringLiteral("int"), parent);
  else if (value.isDouble())
    control = new HxSkUINonCOMPropertyLineEditControl(number, name, QStringLiteral("double"), parent);
  else if (value.isString())
    control =
        new HxSkUINonCOMPropertyLineEditControl(toQString(value.toString()), name, QStringLiteral("HxString"), parent);
  else if (!property.children.empty())
    control = new HxSkUINonCOMPropertyControl(name, QStringLiteral("collection"), parent);
  // Each child adds itself to this control in its constructor, so the returned pointer can be
  // dropped here. A child with neither a value nor children adds nothing.
  if (control)
    for (const PropertyInfo& child : property.children)
      createControl(child, readOnly, control);
  return control;
}
