#pragma once

#include <cstdint>
#include <vector>

#include "br/HxBrFaceFill.h"
#include "ge/HxGeBoundBlock3d.h"
#include "ge/HxGeContext.h"
#include "ge/HxGeCurve3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGeNurbCurve2d.h"
#include "ge/HxGeNurbCurve3d.h"
#include "ge/HxGeNurbSurface.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "kit/HxString.h"

class HxDbStub;
class HxGiMapper;
class HxRxObject;
class HxIBrBrep;
class HxIBrComplex;
class HxIBrShell;
class HxIBrFace;
class HxIBrLoop;
class HxIBrCoedge;
class HxIBrEdge;
class HxIBrVertex;

// Status of the entity queries; an implementation that does not compute a property
// answers kBrNotImplemented.
enum HxBrErrorStatus
{
  kBrOk = 0,
  kBrNotImplemented = 3
};

// Root of the topology interfaces an implementation provides to the traversal library.
// Every "next" takes the previous element (null to start) and answers the following one
// in the output; rings are circular, so a walk stops when it meets its first element again.
class HxIBrEntity
{
public:
  virtual ~HxIBrEntity();
  virtual bool isEqualTo(const HxIBrEntity* pOther) const { return pOther == this; }
  virtual bool isNull() const { return false; }
  virtual bool isValid() const { return true; }
  virtual bool checkEntity() const { return true; }
  virtual unsigned getFlags() const { return 0; }
  virtual HxIBrBrep* getBrep() const { return nullptr; }
  // The measures and tests below answer kBrNotImplemented unless an implementation
  // computes them.
  virtual int getMassProps(double& volume, HxGePoint3d& centroid) const;
  virtual int getVolume(double& volume) const;
  virtual int getSurfaceArea(double& area) const;
  virtual int getPerimeterLength(double& length) const;
  virtual int getBoundBlock(HxGeBoundBlock3d& block) const;
  // Whether the point lies inside, outside or on the entity, and the entity it lies on.
  virtual int getPointContainment(const HxGePoint3d& point, int& containment, HxIBrEntity*& pContainer) const;
  // How many times the line through the point along the direction meets the entity.
  virtual int getLineContainment(const HxGePoint3d& point, const HxGeVector3d& direction, int& numHits) const;
  // The path of sub-entities that leads to the entity in its owner's output.
  virtual int getSubentPath(void* pPath) const;
  // The marker that selects the entity in a graphics system's output.
  virtual int getGsMarker(std::int64_t& marker) const;
};

class HxIBrFile : public HxIBrEntity
{
public:
  virtual void next(const HxIBrBrep* pPrev, HxIBrBrep*& pOut) = 0;
  virtual void next(const HxIBrVertex* pPrev, HxIBrVertex*& pOut) = 0;
  virtual void next(const HxIBrShell* pPrev, HxIBrShell*& pOut) = 0;
  virtual void next(const HxIBrFace* pPrev, HxIBrFace*& pOut) = 0;
  virtual void next(const HxIBrEdge* pPrev, HxIBrEdge*& pOut) = 0;
  virtual void next(const HxIBrComplex* pPrev, HxIBrComplex*& pOut) = 0;
  virtual int setSubentPath(const void* pPath) = 0;
  // The object a boundary representation is bound to.
  virtual HxIBrFile* getIBr() = 0;
};

class HxIBrBrep : public HxIBrEntity
{
public:
  virtual bool getTransformation(HxGeMatrix3d& xform) const = 0;
};

class HxIBrComplex : public HxIBrEntity
{
public:
  virtual void next(const HxIBrShell* pPrev, HxIBrShell*& pOut) = 0;
};

class HxIBrShell : public HxIBrEntity
{
public:
  virtual HxIBrComplex* getComplex() const = 0;
  virtual void next(const HxIBrFace* pPrev, HxIBrFace*& pOut) = 0;
  virtual int getType() const = 0;
};

class HxIBrFace : public HxIBrEntity
{
public:
  virtual bool getSurfaceAsNurb(HxGeNurbSurface& surface) const = 0;
  // A new copy of the face's surface, owned by the caller; null when there is none.
  virtual HxGeSurface* getSurface() const = 0;
  virtual bool getSurfaceType(HxGe::EntityId& type) const = 0;
  virtual bool getOrientToSurface() const = 0;
  virtual HxIBrShell* getShell() const = 0;
  virtual void next(const HxIBrLoop* pPrev, HxIBrLoop*& pOut) = 0;
  virtual bool getTrueColor(unsigned& color) const = 0;
  virtual bool getColorIndex(unsigned short& index) const = 0;
  // The face's material: the database object that holds it, or its name.
  virtual bool getMaterial(HxDbStub*& materialId) const = 0;
  virtual bool getMaterial(HxString& materialName) const = 0;
  // How the face's material is projected onto it.
  virtual bool getMaterialMapper(HxGiMapper& mapper) const = 0;
  // The lines of the face's hatch and how they lie on the face.
  virtual bool getFillPattern(std::vector<HxBrPatternLine>& lines) const = 0;
  virtual bool getFillingAttributes(HxBrFillingAttributes& attributes) const = 0;
  // The face in one piece: its surface and, loop by loop, its trimming curves in the
  // surface's parameter plane.
  virtual bool getTrimmedNurbs(HxGeNurbSurface& surface, std::vector<std::vector<HxGeNurbCurve2d>>& loops) const = 0;
  // A fill drawn over the face's own (such as a gradient over a hatch), owned by the face, or
  // null.
  virtual HxRxObject* getExtraFilling() const = 0;
  // The face's own fill description (a pattern or gradient object of the kit's class
  // tree, owned by the face), or null when the face is filled with its colour alone.
  virtual HxRxObject* getFill() const = 0;
};

class HxIBrLoop : public HxIBrEntity
{
public:
  virtual HxIBrFace* getFace() const = 0;
  virtual void next(const HxIBrVertex* pPrev, HxIBrVertex*& pOut) = 0;
  virtual void next(const HxIBrCoedge* pPrev, HxIBrCoedge*& pOut) = 0;
  // The coedge of this loop that uses the edge, or null.
  virtual HxIBrCoedge* find(const HxIBrEdge* pEdge) const = 0;
  // The coedge's curve in the face's parameter plane, owned by the coedge.
  virtual const HxGeCurve2d* getParamCurve(const HxIBrCoedge* pCoedge) const = 0;
  virtual bool getParamCurveAsNurb(const HxIBrCoedge* pCoedge, HxGeNurbCurve2d& curve) const = 0;
  virtual bool getEdgeOrientToLoop(const HxIBrCoedge* pCoedge) const = 0;
  // The coedge's curve in space, oriented along the loop: a new copy owned by the caller,
  // or null.
  virtual HxGeCurve3d* getOrientedCurve(const HxIBrCoedge* pCoedge) const = 0;
  virtual bool getOrientedCurveAsNurb(const HxIBrCoedge* pCoedge, HxGeNurbCurve3d& curve) const = 0;
  virtual int getType() const = 0;
};

class HxIBrCoedge : public HxIBrEntity
{
public:
  virtual HxIBrEdge* getEdge() const = 0;
  virtual HxIBrLoop* getLoop() const = 0;
  virtual void nextOnEdge(const HxIBrCoedge* pPrev, HxIBrCoedge*& pOut) = 0;
};

class HxIBrEdge : public HxIBrEntity
{
public:
  virtual HxIBrVertex* getVertex1() const = 0;
  virtual HxIBrVertex* getVertex2() const = 0;
  virtual HxGe::EntityId getCurveType() const = 0;
  // A new copy of the edge's curve, owned by the caller.
  virtual HxGeCurve3d* getGeCurve() const = 0;
  // The same copy handed out through the argument (null for an edge without a curve);
  // answers a status.
  virtual int getGeCurve(HxGeCurve3d*& pCurve) const = 0;
  virtual bool getCurveAsNurb(HxGeNurbCurve3d& curve) const = 0;
  virtual bool getOrientToCurve() const = 0;
  virtual bool hasColor() const = 0;
  virtual bool getTrueColor(unsigned& color) const = 0;
  virtual bool getColorIndex(unsigned short& index) const = 0;
  virtual void next(const HxIBrCoedge* pPrev, HxIBrCoedge*& pOut) = 0;
};

class HxIBrVertex : public HxIBrEntity
{
public:
  virtual HxGePoint3d getPoint() const = 0;
  virtual void next(const HxIBrLoop* pPrev, HxIBrLoop*& pOut) = 0;
  virtual void next(const HxIBrEdge* pPrev, HxIBrEdge*& pOut) = 0;
  // The vertex's parameter on the surface of the loop's face.
  virtual bool getParamPoint(HxGePoint2d& point, const HxIBrLoop* pLoop) const = 0;
};
