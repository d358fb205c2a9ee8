#pragma once

#include "controls/HxSkUINonCOMPropertyControl.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeScale3d.h"
#include "lumiste/HxSkMapperDef.h"
#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkLayerDef.h"
#include "lumiste/HxSkMaterialDef.h"
#include "lumiste/HxSkObjectIds.h"

#include <QStringList>

class QLineEdit;

// A read-only text: "TreeQLineEdit" on a white background.
class HxSkUINonCOMPropertyLineEditControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  HxSkUINonCOMPropertyLineEditControl(const HxSkEntityId& entity, const QString& text, const HxString& name,
                                      const QString& typeText, HxSkUINonCOMPropertyControl* parent);
  HxSkUINonCOMPropertyLineEditControl(const QString& text, const HxString& name, const QString& typeText,
                                      HxSkUINonCOMPropertyControl* parent)
      : HxSkUINonCOMPropertyLineEditControl(HxSkEntityId(), text, name, typeText, parent)
  {}
  QString text() const;

private:
  QLineEdit* m_edit;
};

// A flag: "TreeQCheckBox", shown but not changed.
class HxSkUINonCOMPropertyCheckBoxControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  HxSkUINonCOMPropertyCheckBoxControl(const HxSkEntityId& entity, bool value, const HxString& name,
                                      const QString& typeText, HxSkUINonCOMPropertyControl* parent);
};

// One of a list of choices, shown read-only.
class HxSkUINonCOMPropertyEnumControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  HxSkUINonCOMPropertyEnumControl(const HxSkEntityId& entity, int current, const QStringList& choices,
                                  const HxString& name, const QString& typeText, HxSkUINonCOMPropertyControl* parent);
};

// A colour: its red, green and blue in a read-only "TreeQComboBox".
class HxSkUINonCOMPropertyCmEntityColorControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  HxSkUINonCOMPropertyCmEntityColorControl(const HxSkEntityId& entity, const HxSkColorDef& color, const HxString& name,
                                           const QString& typeText, HxSkUINonCOMPropertyControl* parent);
};

// A point or a vector: X, Y and Z in three read-only edits side by side.
class HxSkUINonCOMPropertyPointVectorControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  HxSkUINonCOMPropertyPointVectorControl(const HxGePoint3d& point, const HxString& name, const QString& typeText,
                                         HxSkUINonCOMPropertyControl* parent);
  HxSkUINonCOMPropertyPointVectorControl(const HxGeVector3d& vector, const HxString& name, const QString& typeText,
                                         HxSkUINonCOMPropertyControl* parent)
      : HxSkUINonCOMPropertyPointVectorControl(HxGePoint3d(vector.x, vector.y, vector.z), name, typeText, parent)
  {}
};

// A placement value of an entity, read-only by coordinate: a point ("HxGePoint3d"), a vector
// ("HxGeVector3d") or scale factors ("HxGeScale3d").
class HxSkUIPropertyPoint3dControl : public HxSkUINonCOMPropertyPointVectorControl
{
  Q_OBJECT
public:
  HxSkUIPropertyPoint3dControl(const HxSkEntityId& entity, const HxGePoint3d& point, const HxString& name,
                               HxSkUINonCOMPropertyControl* parent);
};

class HxSkUIPropertyVector3dControl : public HxSkUINonCOMPropertyPointVectorControl
{
  Q_OBJECT
public:
  HxSkUIPropertyVector3dControl(const HxSkEntityId& entity, const HxGeVector3d& vector, const HxString& name,
                                HxSkUINonCOMPropertyControl* parent);
};

class HxSkUIPropertyScaleControl : public HxSkUINonCOMPropertyPointVectorControl
{
  Q_OBJECT
public:
  HxSkUIPropertyScaleControl(const HxSkEntityId& entity, const HxGeScale3d& scale, const HxString& name,
                             HxSkUINonCOMPropertyControl* parent);
};

// A mapper by its projection, read-only ("HxSkMapperDef").
class HxSkUIPropertyMapperControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  HxSkUIPropertyMapperControl(const HxSkMapperDef& mapper, const HxString& name, HxSkUINonCOMPropertyControl* parent);
};

// The entity's linetype scale, edited: a typed number above 0 becomes it ("Linetype scale",
// "double").
class HxSkUIPropertyLinetypeScaleControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  HxSkUIPropertyLinetypeScaleControl(const HxSkEntityId& entity, HxSkUINonCOMPropertyControl* parent);
};

// A layer by name ("Layer", "HxSkLayerId").
class HxSkUIPropertyLayerControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  // The entity's layer, chosen among the layers of its database (or none).
  HxSkUIPropertyLayerControl(const HxSkEntityId& entity, HxSkUINonCOMPropertyControl* parent);
  // The layer a reference names, read-only; empty for the default.
  HxSkUIPropertyLayerControl(const HxSkLayerDef& layer, HxSkUINonCOMPropertyControl* parent);
};

// A material: its name, "ByBlock" or "ByLayer"; empty for the default ("Material",
// "HxSkMaterialDef").
class HxSkUIPropertyMaterialControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  // The entity's material, chosen among these and the materials of its database.
  HxSkUIPropertyMaterialControl(const HxSkEntityId& entity, HxSkUINonCOMPropertyControl* parent);
  // What a reference names, read-only.
  HxSkUIPropertyMaterialControl(const HxSkMaterialDef& material, HxSkUINonCOMPropertyControl* parent);
};

// Whether something is visible ("Visibility", "HxSkVisibilityDef").
class HxSkUIPropertyVisibilityControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  // The entity's visibility, switched by its check box.
  HxSkUIPropertyVisibilityControl(const HxSkEntityId& entity, HxSkUINonCOMPropertyControl* parent);
  // A geometry's own visibility: checked when it is visible.
  HxSkUIPropertyVisibilityControl(HxSkGeometryData::Visibility visibility, HxSkUINonCOMPropertyControl* parent);
};
