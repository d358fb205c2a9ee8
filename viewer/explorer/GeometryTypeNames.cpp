// Names of the scene SDK's geometry data types.
#include "explorer/GeometryTypeNames.h"

namespace {
const char* const kGeomTypes[] = {"Undefinied", "Polyline",  "Circle",        "CircleWedge",  "CircularArc",
                                  "Ellipse",    "EllipticArc", "Polygon",     "Text",         "Shell",
                                  "Sphere",     "Cylinder",  "SubInsert",     "SubEntity",    "Nurbs",
                                  "RasterImage", "InfiniteLine", "Mesh",      "PointCloud",   "Grid",
                                  "ColoredShape", "Box",     "Brep",          "RcsPointCloud", "ProgressiveMesh"};
} // namespace

QString geometryTypeName(int type)
{
  if (type < 0 || type >= int(sizeof(kGeomTypes) / sizeof(kGeomTypes[0])))
    return QString();
  return QString::fromLatin1(kGeomTypes[type]);
}
