#pragma once

#include "objtoolkit/HxMtl.h"
#include "kit/HxArray.h"

namespace ObjKit
{

class HxObjBrFile;

// Type codes by which every reader of a group tells entities apart.
enum HxObjEntityType
{
  kObjPoints = 1,
  kObjPolyline = 2,
  kObjFace = 3,
  kObjCurve = 4,
  kObjCurve2d = 5,
  kObjSurface = 6
};

// Free-form types of a cstype statement.
enum HxObjCstype
{
  kCstypeBSpline = 0,
  kCstypeBezier = 1,
  kCstypeCardinal = 2,
  kCstypeTaylor = 3,
  kCstypeUnknown = 4
};

// Indices below are the 1-based indices of the file: entry 0 of every pool is a placeholder.
class HxObjEntity
{
public:
  virtual ~HxObjEntity() = default;
  virtual unsigned type() const = 0;
};

class HxObjGeomEntity : public HxObjEntity
{
public:
  HxArray<unsigned> m_vertexIndices;
};

class HxObjTextureEntity : public HxObjGeomEntity
{
public:
  HxArray<unsigned> m_textureIndices;
  HxSmartPtr<HxMtl> m_pMaterial;
};

class HxObjNormalEntity : public HxObjTextureEntity
{
public:
  HxArray<unsigned> m_normalIndices;
};

class HxObjPoints : public HxObjGeomEntity
{
public:
  unsigned type() const override { return kObjPoints; }
};

class HxObjPolyline : public HxObjTextureEntity
{
public:
  unsigned type() const override { return kObjPolyline; }
};

class HxObjFace : public HxObjNormalEntity
{
public:
  unsigned type() const override { return kObjFace; }
};

class HxObjCurve : public HxObjGeomEntity
{
public:
  unsigned type() const override { return kObjCurve; }

  unsigned m_cstype = kCstypeBSpline;
  bool m_rational = false;
  unsigned char m_degree = 0;
  double m_startParam = 0.0;
  double m_endParam = 0.0;
  HxArray<double> m_knots;
  HxArray<double> m_weights;
};

class HxObjCurve2D : public HxObjEntity
{
public:
  unsigned type() const override { return kObjCurve2d; }

  unsigned m_cstype = kCstypeBSpline;
  bool m_rational = false;
  unsigned char m_degree = 0;
  HxArray<double> m_knots;
  HxArray<double> m_weights;
  HxArray<unsigned> m_paramIndices;
};

// One curve of a trim or hole loop: a parameter range of a 2D curve of the document.
class HxObjLoopCurve2d
{
public:
  HxObjLoopCurve2d() = default;
  HxObjLoopCurve2d(double startParam, double endParam, unsigned curveIndex)
    : m_startParam(startParam), m_endParam(endParam), m_curveIndex(curveIndex) {}

  double m_startParam = 0.0;
  double m_endParam = 0.0;
  unsigned m_curveIndex = 0;
};

enum HxObjLoopKind
{
  kLoopTrim = 0,
  kLoopHole = 1
};

class HxObjLoop
{
public:
  HxObjLoop() = default;
  HxObjLoop(const HxObjLoop&) = delete;
  HxObjLoop& operator=(const HxObjLoop&) = delete;
  virtual ~HxObjLoop();

  unsigned m_kind = kLoopTrim;
  HxArray<HxObjLoopCurve2d*> m_curves;
};

class HxObjSurface : public HxObjNormalEntity
{
public:
  HxObjSurface() = default;
  HxObjSurface(const HxObjSurface&) = delete;
  HxObjSurface& operator=(const HxObjSurface&) = delete;
  ~HxObjSurface() override;
  unsigned type() const override { return kObjSurface; }

  unsigned m_cstype = kCstypeBSpline;
  bool m_rational = false;
  unsigned char m_degreeU = 0;
  unsigned char m_degreeV = 0;
  double m_startU = 0.0;
  double m_endU = 0.0;
  double m_startV = 0.0;
  double m_endV = 0.0;
  HxArray<double> m_knotsU;
  HxArray<double> m_knotsV;
  HxArray<double> m_weights;
  HxArray<HxObjLoop*> m_loops;
  // Boundary representation built on first request and owned by the surface.
  mutable HxObjBrFile* m_pBrFile = nullptr;
};

} // namespace ObjKit
