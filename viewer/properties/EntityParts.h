#pragma once
// The appearance an entity or a sub-entity keeps per part of its geometry, behind one face, so
// that the entity page's per-part dialogs act on whichever the page shows.

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkSmartPtr.h"
#include "lumiste/HxSkSubEntityData.h"

#include <memory>

class EntityParts
{
public:
  using Part = HxSkEntity::Part;
  virtual ~EntityParts() = default;

  virtual HxSkColorDef getColor(Part part) const = 0;
  virtual void setColor(const HxSkColorDef& color, Part part) = 0;
  virtual HxSkLineWeightDef getLineWeight(Part part) const = 0;
  virtual void setLineWeight(const HxSkLineWeightDef& lineweight, Part part) = 0;
  virtual HxSkLinetypeDef getLinetypeDef(Part part) const = 0;
  virtual HxSkTransparencyDef getTransparency(Part part) const = 0;
  virtual void setTransparency(const HxSkTransparencyDef& transparency, Part part) = 0;
  virtual HxSkLayerId getLayer(Part part) const = 0;
  virtual void setLayer(const HxSkLayerId& layer, Part part) = 0;
  virtual HxSkLayerDef getLayerDef(Part part) const = 0;
  virtual bool getVisibility(Part part) const = 0;
  virtual void setVisibility(bool visible, Part part) = 0;
  virtual double getLinetypeScale(Part part) const = 0;
  virtual void setLinetypeScale(double scale, Part part) = 0;
};

// The parts of an opened HxSkEntity or HxSkSubEntityData, which name them alike.
template <class T>
class EntityPartsOf final : public EntityParts
{
public:
  explicit EntityPartsOf(HxSkSmartPtr<T> object) : m_object(std::move(object)) {}

  HxSkColorDef getColor(Part part) const override { return m_object->getColor(part); }
  void setColor(const HxSkColorDef& color, Part part) override { m_object->setColor(color, part); }
  HxSkLineWeightDef getLineWeight(Part part) const override { return m_object->getLineWeight(part); }
  void setLineWeight(const HxSkLineWeightDef& lineweight, Part part) override
  {
    m_object->setLineWeight(lineweight, part);
  }
  HxSkLinetypeDef getLinetypeDef(Part part) const override { return m_object->getLinetypeDef(part); }
  HxSkTransparencyDef getTransparency(Part part) const override { return m_object->getTransparency(part); }
  void setTransparency(const HxSkTransparencyDef& transparency, Part part) override
  {
    m_object->setTransparency(transparency, part);
  }
  HxSkLayerId getLayer(Part part) const override { return m_object->getLayer(part); }
  void setLayer(const HxSkLayerId& layer, Part part) override { m_object->setLayer(layer, part); }
  HxSkLayerDef getLayerDef(Part part) const override { return m_object->getLayerDef(part); }
  bool getVisibility(Part part) const override { return m_object->getVisibility(part); }
  void setVisibility(bool visible, Part part) override { m_object->setVisibility(visible, part); }
  double getLinetypeScale(Part part) const override { return m_object->getLinetypeScale(part); }
  void setLinetypeScale(double scale, Part part) override { m_object->setLinetypeScale(scale, part); }

private:
  HxSkSmartPtr<T> m_object;
};

// Null for a null object.
template <class T>
std::unique_ptr<EntityParts> entityPartsOf(HxSkSmartPtr<T> object)
{
  return object ? std::make_unique<EntityPartsOf<T>>(std::move(object)) : nullptr;
}
