// Names of the scene SDK's geometry data types.
#include "explorer/GeometryTypeNames.h"

const char* const geomTypes[25] = {"Undefinied",   "Polyline",     "Circle",    "CircleWedge",   "CircularArc",
                                   "Ellipse",      "EllipticArc",  "Polygon",   "Text",          "Shell",
                                   "Sphere",       "Cylinder",     "SubInsert", "SubEntity",     "Nurbs",
                                   "RasterImage",  "InfiniteLine", "Mesh",      "PointCloud",    "Grid",
                                   "ColoredShape", "Box",          "Brep",      "RcsPointCloud", "ProgressiveMesh"};

QString geometryTypeName(int type)
{
  if (type < 0 || type >= int(sizeof(geomTypes) / sizeof(geomTypes[0])))
    return QString();
  return QString::fromLatin1(geomTypes[type]);
}
