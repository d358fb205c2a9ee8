/*
 * Evaluates a tensor-product NURBS surface: evalPoint checks the data, finds the knot span in each
 * direction and blends the (degreeU + 1) by (degreeV + 1) control points that act there.
 */
#include "ge/HxGeNurbSurface.h"
#include "ge/HxGeNurbsBasis.h"
#include "ge/HxGeNurbsEval.h"

bool HxGeNurbSurface::isValid() const
{
  // A negative m_numV would turn into a huge size_t, hence the clamp; m_numU is tested before
  // count is used.
  const std::size_t count = static_cast<std::size_t>(m_numU) * static_cast<std::size_t>(m_numV > 0 ? m_numV : 0);
  return m_numU > 0 && m_numV > 0 && m_points.size() == count &&
         (m_weights.empty() || m_weights.size() == count) &&
         HxGeNurbsBasis::isConsistent(m_degreeU, m_knotsU, m_numU) &&
         HxGeNurbsBasis::isConsistent(m_degreeV, m_knotsV, m_numV);
}

HxGePoint3d HxGeNurbSurface::evalPoint(const HxGePoint2d& param) const
{
  if (!isValid())
    return HxGePoint3d();
  const int spanU = HxGeNurbsBasis::findSpan(m_degreeU, m_knotsU, m_numU, param.x);
  const int spanV = HxGeNurbsBasis::findSpan(m_degreeV, m_knotsV, m_numV, param.y);
  const std::vector<double> bu = HxGeNurbsBasis::basisFunctions(spanU, m_degreeU, m_knotsU, param.x);
  const std::vector<double> bv = HxGeNurbsBasis::basisFunctions(spanV, m_degreeV, m_knotsV, param.y);
  const bool rational = m_weights.size() == m_points.size();
  double acc[4] = {0.0, 0.0, 0.0, 0.0};
  for (int l = 0; l <= m_degreeV; ++l)
    for (int k = 0; k <= m_degreeU; ++k)
    {
      // Points are stored with u running fastest. With m_numU = 5, both degrees 2, spanU = 3 and
      // spanV = 2, the first index is 1, and the next l starts at 6.
      const int index = (spanV - m_degreeV + l) * m_numU + (spanU - m_degreeU + k);
      const double w = rational ? m_weights[index] : 1.0;
      HxGeNurbsEval::accumulate(acc, m_points[index], bu[k] * bv[l] * w);
    }
  return HxGeNurbsEval::project<HxGePoint3d>(acc);
}

void HxGeNurbSurface::getEnvelope(double& u0, double& u1, double& v0, double& v1) const
{
  // Validity is not checked here: a knot vector too short for its degree gives 0 at both ends.
  u0 = m_knotsU.startParam(m_degreeU);
  u1 = m_knotsU.endParam(m_degreeU);
  v0 = m_knotsV.startParam(m_degreeV);
  v1 = m_knotsV.endParam(m_degreeV);
}
