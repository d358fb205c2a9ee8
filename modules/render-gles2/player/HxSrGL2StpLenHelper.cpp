#include "HxSrGL2StpLenHelper.h"

#include <cmath>

bool HxSrGL2StpLenHelper::perspectiveTransform(const double p[3], double out[2]) const
{
  double clip[4];
  for (int r = 0; r < 4; ++r)
    clip[r] = m_matrix(r, 0) * p[0] + m_matrix(r, 1) * p[1] + m_matrix(r, 2) * p[2] + m_matrix(r, 3);
  if (clip[3] == 0)
    return false;
  out[0] = clip[0] / clip[3];
  out[1] = clip[1] / clip[3];
  return true;
}

void HxSrGL2StpLenHelper::orthoTransform(const double p[3], double out[2]) const
{
  for (int r = 0; r < 2; ++r)
    out[r] = m_matrix(r, 0) * p[0] + m_matrix(r, 1) * p[1] + m_matrix(r, 2) * p[2];
}

bool HxSrGL2StpLenHelper::transform(const double p[3], double out[2]) const
{
  if (m_perspective)
    return perspectiveTransform(p, out);
  orthoTransform(p, out);
  return true;
}

double HxSrGL2StpLenHelper::stepLength(const double a[2], const double b[2]) const
{
  return std::hypot((b[0] - a[0]) * m_width / 2, (b[1] - a[1]) * m_height / 2);
}
