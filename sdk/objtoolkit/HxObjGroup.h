#pragma once

#include "objtoolkit/HxObjEntities.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

namespace ObjKit
{

// Walks the entities of a group; with skipFaces the faces are passed over.
class HxObjEntityIterator : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxObjEntityIterator);

  virtual void start(bool skipFaces = true) = 0;
  virtual bool done() const = 0;
  virtual unsigned item() const = 0;
  virtual void step(bool skipFaces = true) = 0;
  virtual bool seek(const unsigned& position) = 0;
  // The entity at the position, owned by the group.
  virtual HxObjGeomEntity* element() const = 0;
};

// The entities of one o or g statement.
class HxObjGroup : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxObjGroup);

  virtual bool isEmpty() const = 0;
  virtual HxString getGroupName() const = 0;
  // Iterates points, polylines, curves and surfaces; faces come from getGroupShell.
  virtual HxSmartPtr<HxObjEntityIterator> createEntitiesIterator() = 0;
  virtual HxResult getGroupShell(HxArray<HxGePoint3d>& vertices, HxArray<HxGePoint2d>& texCoords,
                                 HxArray<HxGeVector3d>& normals, HxArray<unsigned>& faces,
                                 HxArray<HxSmartPtr<HxMtl>>& materials) = 0;
  virtual HxResult getFaceMaterials(HxArray<HxSmartPtr<HxMtl>>& materials) = 0;
};

// Walks the groups of a document, forwards or backwards.
class HxObjGroupIterator : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxObjGroupIterator);

  virtual void start(bool atBeginning = true) = 0;
  virtual bool done() const = 0;
  virtual unsigned item() const = 0;
  virtual HxSmartPtr<HxObjGroup> element() const = 0;
  virtual void step(bool forward = true) = 0;
  virtual bool seek(const unsigned& position) = 0;
};

typedef HxSmartPtr<HxObjGroup> HxObjGroupPtr;
typedef HxSmartPtr<HxObjGroupIterator> HxObjGroupIteratorPtr;
typedef HxSmartPtr<HxObjEntityIterator> HxObjEntityIteratorPtr;

} // namespace ObjKit
