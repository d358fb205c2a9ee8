/*
 * Streams a DcRect as four qint32 values in the order X min, X max, Y max, Y min; both operators
 * must keep this order or stored rectangles come back with swapped edges.
 */
#include "params/import/DcRect.h"

void DcRect::registerType()
{
  static const bool registered = [] {
    qRegisterMetaType<DcRect>("DcRect");
    qRegisterMetaTypeStreamOperators<DcRect>("DcRect");
    return true;
  }();
  (void)registered;
}

QDataStream& operator<<(QDataStream& out, const DcRect& r)
{
  return out << qint32(r.m_xmin) << qint32(r.m_xmax) << qint32(r.m_ymax) << qint32(r.m_ymin);
}

QDataStream& operator>>(QDataStream& in, DcRect& r)
{
  qint32 v[4] = {};
  in >> v[0] >> v[1] >> v[2] >> v[3];
  r = DcRect(v[0], v[1], v[2], v[3]);
  return in;
}
