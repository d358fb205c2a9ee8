/*
 * Holds a spline surface as plain data: a degree, property bits, a control point count and a knot
 * vector for each direction, with one flat net of points and a list of weights. The constructor
 * copies what it is given without checking that the parts fit, so isValid() is the test to make
 * before relying on them. No accessor alters the data, and the surface keeps its own copies of
 * points and weights.
 */
#pragma once

#include "ge/HxGeKnotVector.h"
#include "ge/HxGeSurface.h"

#include <vector>

// Non-uniform rational B-spline surface. Control points are stored with u varying
// fastest: point (i, j) sits at j * numControlPointsInU + i.
class HxGeNurbSurface : public HxGeSurface
{
public:
  // A bit to test with a mask, not a value to compare with: properties of 12 give 12 & 8 = 8,
  // which counts as rational.
  enum Properties { kRational = 8 };

  HxGeNurbSurface() = default;
  template <class PointArray, class WeightArray>
  HxGeNurbSurface(int degreeU, int degreeV, int propsU, int propsV, int numU, int numV,
                  const PointArray& controlPoints, const WeightArray& weights,
                  const HxGeKnotVector& knotsU, const HxGeKnotVector& knotsV,
                  const HxGeTol& tol = HxGeContext::gTol)
    : m_degreeU(degreeU), m_degreeV(degreeV), m_propsU(propsU), m_propsV(propsV),
      m_numU(numU), m_numV(numV), m_knotsU(knotsU), m_knotsV(knotsV), m_tol(tol)
  {
    // The array types need only size() and operator[], so containers other than std::vector will
    // do.
    for (unsigned i = 0; i < static_cast<unsigned>(controlPoints.size()); ++i)
      m_points.push_back(controlPoints[i]);
    for (unsigned i = 0; i < static_cast<unsigned>(weights.size()); ++i)
      m_weights.push_back(weights[i]);
  }

  HxGe::EntityId type() const override { return HxGe::kNurbSurface; }
  // The caller owns the new surface and must delete it.
  HxGeSurface* copy() const override { return new HxGeNurbSurface(*this); }
  HxGePoint3d evalPoint(const HxGePoint2d& param) const override;
  void getEnvelope(double& u0, double& u1, double& v0, double& v1) const override;

  // True when both directions are consistent and the control net is complete.
  bool isValid() const;
  int degreeInU() const { return m_degreeU; }
  int degreeInV() const { return m_degreeV; }
  int propertiesInU() const { return m_propsU; }
  int propertiesInV() const { return m_propsV; }
  // Answers from the property bit alone; m_weights is not consulted.
  bool isRationalInU() const { return (m_propsU & kRational) != 0; }
  bool isRationalInV() const { return (m_propsV & kRational) != 0; }
  int numControlPointsInU() const { return m_numU; }
  int numControlPointsInV() const { return m_numV; }
  // With 4 points in u, point (2, 1) is at 1 * 4 + 2 = 6. Neither index is checked, so i must stay
  // below m_numU and j below m_numV.
  HxGePoint3d controlPointAt(int i, int j) const { return m_points[j * m_numU + i]; }
  const HxGeKnotVector& knotsInU() const { return m_knotsU; }
  const HxGeKnotVector& knotsInV() const { return m_knotsV; }

private:
  int m_degreeU = 0;
  int m_degreeV = 0;
  int m_propsU = 0;
  int m_propsV = 0;
  int m_numU = 0;
  int m_numV = 0;
  std::vector<HxGePoint3d> m_points;
  std::vector<double> m_weights;
  HxGeKnotVector m_knotsU;
  HxGeKnotVector m_knotsV;
  HxGeTol m_tol;
};
