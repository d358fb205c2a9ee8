/*
 * Hands the fields of every record type to an archive in stream order, through one io template per
 * type; the archive's type decides whether a call writes a field or fills it, so both directions
 * follow one list. No field names go out, so the order of the calls is the format: moving a field,
 * or adding one without a version check, shifts all that follows it. A type or kind read early in
 * a record decides which later fields apply. Where the directions must differ, A::kLoading picks
 * the branch.
 */
#pragma once

#include "lumiste/store/LsfArchive.h"
#include "lumiste/store/RecordMembers.h"
#include "lumiste/store/SceneRecords.h"

#include <utility>

// The layout of each record in the scene stream, shared by saving and loading. Changing a
// layout means raising the stream version (LsfFormat.h).
namespace lumiste {

// A boxed part of a record as the stream takes it: saving reads the part, or the defaults it stands
// for, without making one; loading reads into a copy and makes a part only when it differs from the
// defaults, so a scene read back is as small as the one saved. A part may be read in pieces, each
// piece starting from what the ones before it read.
template <class T, class Fields>
void ioPart(LsfInArchive&, Boxed<T>& part, Fields&& fields)
{
  // Starting from the defaults instead would wipe what an earlier piece of the same part read,
  // such as a grid's rows and columns when its grid parameters follow.
  T value = part.get();
  fields(value);
  // Dropping the part after one piece loses nothing, since the next piece starts from the same
  // defaults. A circle with default rows, columns and point size has no shape after the first
  // piece, and gets one when a radius other than the default is read.
  if (identical(value, Boxed<T>::defaults()))
    part.reset();
  else
    part = std::move(value);
}

// Chosen over the loading overload by the archive's type, so an io template passes the same lambda
// in both directions. That lambda must not assign to the part itself, because here it may be
// looking at the shared defaults.
template <class T, class Fields>
void ioPart(LsfOutArchive&, Boxed<T>& part, Fields&& fields)
{
  // Writing only reads the fields, so the part (or the defaults it stands for) goes as it is.
  fields(const_cast<T&>(part.get()));
}

template <class A>
void io(A& a, Vec3& v)
{
  a.value(v.x);
  a.value(v.y);
  a.value(v.z);
}

template <class A>
void io(A& a, ColorValue& c)
{
  a.value(c.type);
  a.value(c.value);
}

template <class A>
void io(A& a, RefKind& k)
{
  a.value(k.kind);
  a.value(k.code);
}

// For plain lists of numbers, handles or strings. The size given to list is a floor for one
// element, not its exact size: 1 for a std::uint8_t, 2 for a 16-bit value, and 4 for anything
// wider, a double included.
template <class A, class T>
void ioValues(A& a, std::vector<T>& v)
{
  a.list(v, sizeof(T) < 4 ? sizeof(T) : 4, [&a](T& e) { a.value(e); });
}

template <class A>
void ioPoints(A& a, std::vector<Vec3>& v)
{
  a.list(v, 24, [&a](Vec3& p) { io(a, p); });
}

template <class A>
void ioPoints(A& a, PointArray& points)
{
  // Loading reads a plain vector and hands it over whole. Filling the array point by point would
  // go through push_back, which first undoes any pooling.
  if constexpr (A::kLoading) {
    std::vector<Vec3> v;
    ioPoints(a, v);
    points = std::move(v);
  } else {
    // Has to match what list reads back in the loading branch: a 32-bit count, then the points.
    // The points go out unpacked whatever layout the array keeps them in, so pooling never shows
    // in the stream.
    std::uint32_t count = static_cast<std::uint32_t>(points.size());
    a.value(count);
    // Taken by value because io wants a mutable Vec3, and a pooled array may hold no whole point
    // to refer to.
    for (Vec3 p : points)
      io(a, p);
  }
}

template <class A>
void ioFaces(A& a, FaceArray& faces)
{
  if constexpr (A::kLoading) {
    std::vector<std::int32_t> v;
    ioValues(a, v);
    faces = std::move(v);
  } else {
    // The same layout as ioValues gives a vector of std::int32_t, which is what the loading branch
    // relies on. The count is of the integers in the array, not of faces.
    std::uint32_t count = static_cast<std::uint32_t>(faces.size());
    a.value(count);
    for (std::int32_t f : faces)
      a.value(f);
  }
}

template <class A>
void io(A& a, Vec2& v)
{
  a.value(v.x);
  a.value(v.y);
}

template <class A>
void ioPoints2d(A& a, std::vector<Vec2>& v)
{
  a.list(v, 16, [&a](Vec2& p) { io(a, p); });
}

template <class A>
void io(A& a, MapperValue& m)
{
  a.value(m.type);
  a.value(m.projection);
  a.value(m.autoTransform);
  for (double& v : m.transform)
    a.value(v);
}

template <class A>
void io(A& a, HatchPattern& p)
{
  a.value(p.name);
  a.list(p.lines, 40, [&a](HatchPatternLine& line) {
    a.value(line.angle);
    io(a, line.base);
    io(a, line.offset);
    ioValues(a, line.dashes);
  });
}

// linetypeKind is left out on purpose: this layout is read from version 8 on, while the kinds came
// with version 10 and follow as a run of their own. Adding the field here would shift every
// version 8 and 9 stream.
template <class A>
void io(A& a, PartLook& p)
{
  io(a, p.color);
  a.value(p.lineweightType);
  a.value(p.lineweight);
  a.value(p.linetype);
  a.value(p.transparencyType);
  a.value(p.transparency);
  a.value(p.layer);
  a.value(p.visibility);
  a.value(p.linetypeScale);
}

// An object's user data, saved from the version given on.
template <class A>
void ioUserData(A& a, UserDataList& list, std::uint32_t since)
{
  // An older stream has no bytes for the list, so nothing is read and the list stays as it was.
  if (a.version() < since)
    return;
  a.list(list, 8, [&a](UserDataEntry& u) {
    a.value(u.appId);
    a.value(u.bytes);
  });
}

template <class A>
void io(A& a, ContainerRecord& r)
{
  a.value(r.name);
  ioValues(a, r.entities);
  if (a.version() >= 3)
    a.value(r.sectionable);
  if (a.version() >= 9)
    a.value(r.selectability);
  // Goes last, so a stream older than version 13 simply ends the record before it. A new field
  // belongs after this call, behind a higher version.
  ioUserData(a, r.userData, 13);
}

template <class A>
void io(A& a, EntityRecord& r)
{
  a.value(r.name);
  a.value(r.owner);
  ioValues(a, r.geometries);
  io(a, r.color);
  a.value(r.layer);
  a.value(r.material);
  a.value(r.linetype);
  a.value(r.visible);
  // Entities have their user data in every version, and in the middle of the record, so there is
  // no version check as in ioUserData.
  a.list(r.userData, 8, [&a](UserDataEntry& u) {
    a.value(u.appId);
    a.value(u.bytes);
  });
  if (a.version() >= 2)
    a.value(r.autoRegen);
  if (a.version() >= 4) {
    // Has to be read before the parts below, since loading branches on the value just read. A
    // wrong kind would take one part's bytes for another's.
    a.value(r.kind);
    if (r.kind == 3) {
      ioPart(a, r.camera, [&a](CameraParams& c) {
        io(a, c.position);
        io(a, c.target);
        io(a, c.up);
        a.value(c.fieldWidth);
        a.value(c.fieldHeight);
        a.value(c.perspective);
        a.value(c.glyphShown);
        a.value(c.targetShown);
        a.value(c.glyphSize);
      });
    }
    if (r.kind == 2) {
      ioPart(a, r.light, [&a](LightParams& l) {
        a.value(l.type);
        io(a, l.position);
        io(a, l.target);
        io(a, l.direction);
        a.value(l.hotspot);
        a.value(l.falloff);
        a.value(l.intensity);
      });
    }
    // The mapper goes out for every kind of entity, unlike the camera, light and insert parts
    // around it.
    if (a.version() >= 6)
      ioPart(a, r.mapper, [&a](MapperValue& m) { io(a, m); });
    if (a.version() >= 6 && r.kind == 1) {
      ioPart(a, r.insert, [&a](InsertParams& i) {
        a.value(i.block);
        io(a, i.position);
        io(a, i.normal);
        a.value(i.rotation);
        io(a, i.scale);
      });
    }
  }
  if (a.version() >= 7) {
    ioPart(a, r.look, [&a](EntityLook& l) {
      a.value(l.lineweightType);
      a.value(l.lineweight);
      a.value(l.transparencyType);
      a.value(l.transparency);
      a.value(l.textStyle);
      for (double& v : l.matrix)
        a.value(v);
      a.value(l.linetypeScale);
      a.value(l.targetDisplayMode);
      a.value(l.selectability);
      a.value(l.sectionable);
      a.value(l.castShadows);
      a.value(l.receiveShadows);
      // Sits inside the look and not at the end of the record: in a version 11 stream the light's
      // limits or the part looks follow receiveShadows directly.
      if (a.version() >= 12)
        a.value(l.solidBody);
    });
    // Second piece of the light. ioPart begins with the position, hotspot and the rest read in the
    // version 4 block, so these fields add to them.
    if (r.kind == 2) {
      ioPart(a, r.light, [&a](LightParams& light) {
        a.value(light.attenuationType);
        a.value(light.useLimits);
        a.value(light.startLimit);
        a.value(light.endLimit);
        a.value(light.shadowsOn);
        a.value(light.shadowMapSize);
        a.value(light.shadowMapSoftness);
      });
    }
  }
  if (a.version() >= 8) {
    // No count is written, as the array's length is fixed by kEntityPartCount. Changing that
    // constant changes the layout just as a new field would.
    ioPart(a, r.parts, [&a](std::array<PartLook, kEntityPartCount>& parts) {
      for (PartLook& part : parts)
        io(a, part);
    });
  }
  if (a.version() >= 10) {
    io(a, r.materialKind);
    io(a, r.linetypeKind);
    // Second pass over the same parts, giving each its linetype kind after all the looks are read.
    // A version 9 stream stops before materialKind, and the kinds keep their defaults.
    ioPart(a, r.parts, [&a](std::array<PartLook, kEntityPartCount>& parts) {
      for (PartLook& part : parts)
        io(a, part.linetypeKind);
    });
  }
  if (a.version() >= 11)
    a.value(r.visualStyle);
}

template <class A>
void io(A& a, GridParams& g)
{
  a.value(g.firstCount);
  a.value(g.secondCount);
  a.value(g.type);
  a.value(g.style);
  a.value(g.crossSize);
  a.value(g.minCellArea);
  a.value(g.minorGrid);
  io(a, g.minorColor);
  a.value(g.minorXDiv);
  a.value(g.minorYDiv);
}

// The geometry types added in version 6.
template <class A>
void ioVersion6(A& a, GeometryRecord& r)
{
  // Adds to the appearance a polygon may already have from its transparency, which is read earlier
  // in the record. Transparency is not in this list, so for other types it does not reach the
  // stream.
  ioPart(a, r.appearance, [&a](GeometryAppearance& look) {
    a.value(look.layer);
    a.value(look.linetype);
    a.value(look.lineweightType);
    a.value(look.lineweight);
    a.value(look.visibility);
    for (double& v : look.matrix)
      a.value(v);
    a.value(look.linetypeScale);
    a.value(look.targetDisplayMode);
    // These checks lie in the middle of the geometry record. A version 8 stream goes from
    // targetDisplayMode straight to the facets or the shape fields, a version 9 one has the two
    // colors between them.
    if (a.version() >= 9) {
      io(a, look.edgeColor);
      io(a, look.faceColor);
    }
    if (a.version() >= 10)
      io(a, look.linetypeKind);
  });
  if (r.type == GeometryType::Shell || r.type == GeometryType::Mesh) {
    ioPart(a, r.facets, [&a](FacetDisplay& f) {
      a.value(f.disableLighting);
      a.value(f.backFaceCulling);
      a.value(f.facesSelectable);
      a.value(f.edgesSelectable);
      a.value(f.orientation);
      a.value(f.showVertices);
      a.value(f.vertexSize);
      a.value(f.showOnlyVertices);
      a.value(f.overrideVertexColor);
      a.value(f.vertexColor);
      a.value(f.showNormals);
      a.value(f.normalsLength);
      a.value(f.normalsColor);
      a.value(f.showSharpEdges);
      a.value(f.sharpEdgesLineweight);
      a.value(f.sharpEdgesColor);
    });
  }
  // Each case continues the shape begun with rows, columns and point size. A type without a case
  // adds nothing here, so giving one new fields needs its own version check, or streams from
  // version 6 on would be misread.
  switch (r.type) {
  case GeometryType::Cylinder:
    ioPart(a, r.shape, [&a](ShapeParams& s) {
      ioValues(a, s.values);
      a.value(s.caps);
    });
    break;
  case GeometryType::Nurbs:
    ioPart(a, r.shape, [&a](ShapeParams& s) {
      a.value(s.degree);
      ioValues(a, s.values);
      ioValues(a, s.knots);
      a.value(s.arcStart);
      a.value(s.arcEnd);
      a.value(s.thickness);
    });
    // filled belongs to the record and not to the boxed shape, so it goes outside the ioPart call,
    // after the shape's fields.
    a.value(r.filled);
    break;
  case GeometryType::Brep:
    ioPart(a, r.shape, [&a](ShapeParams& s) {
      a.value(s.facetResolution);
      a.value(s.caching);
    });
    break;
  case GeometryType::RcsPointCloud: ioPart(a, r.shape, [&a](ShapeParams& s) { a.value(s.voxelSize); }); break;
  case GeometryType::SubInsert: ioPart(a, r.shape, [&a](ShapeParams& s) { a.value(s.block); }); break;
  case GeometryType::SubEntity: ioPart(a, r.shape, [&a](ShapeParams& s) { ioValues(a, s.subGeometries); }); break;
  case GeometryType::RasterImage:
    ioPart(a, r.raster, [&a](RasterPlacement& raster) {
      a.value(raster.image);
      a.value(raster.brightness);
      a.value(raster.contrast);
      a.value(raster.fade);
      a.value(raster.clipInverted);
      ioValues(a, raster.clipBoundary);
    });
    break;
  default: break;
  }
}

template <class A>
void io(A& a, GeometryRecord& r)
{
  // Goes first because every type check below looks at r.type. It travels as one byte through a
  // local copy, and the record is assigned only when loading, since saving passes a record that
  // must not change.
  std::uint8_t type = static_cast<std::uint8_t>(r.type);
  a.value(type);
  if constexpr (A::kLoading)
    r.type = static_cast<GeometryType>(type);
  a.value(r.entity);
  io(a, r.color);
  ioPoints(a, r.points);
  ioFaces(a, r.faces);
  // Runs once points and faces are both in, and only when loading, so that saving leaves the
  // store's record untouched.
  if constexpr (A::kLoading)
    poolShellPoints(r);
  ioPoints(a, r.normals);
  ioValues(a, r.colors);
  // Every geometry type carries these three, whether it uses them or not. The later pieces of the
  // shape build on them.
  ioPart(a, r.shape, [&a](ShapeParams& s) {
    a.value(s.rows);
    a.value(s.columns);
    a.value(s.pointSize);
  });
  // Only grids carry grid parameters, and only from version 2 on.
  if (a.version() >= 2 && r.type == GeometryType::Grid) {
    ioPart(a, r.shape, [&a](ShapeParams& s) { io(a, s.grid); });
  }
  if (a.version() >= 3 && r.type == GeometryType::Circle)
    ioPart(a, r.shape, [&a](ShapeParams& s) { a.value(s.radius); });
  // Two parts of the record take turns here: filled on the record itself, then the transparency in
  // the appearance, which ioVersion6 completes in newer streams.
  if (a.version() >= 3 && r.type == GeometryType::Polygon) {
    a.value(r.filled);
    ioPart(a, r.appearance, [&a](GeometryAppearance& p) { a.value(p.transparency); });
  }
  // One condition covers both groups, so a type that meets both still has its thickness and filled
  // flag in the stream once. A circle gets them from version 9 at the latest.
  if ((a.version() >= 5 && isThickCurve(r.type)) ||
      (a.version() >= 9 && (r.type == GeometryType::Polyline || r.type == GeometryType::Circle))) {
    ioPart(a, r.shape, [&a](ShapeParams& s) { a.value(s.thickness); });
    a.value(r.filled);
  }
  if (a.version() >= 9 && r.type == GeometryType::Polyline)
    ioPart(a, r.shape, [&a](ShapeParams& s) { io(a, s.curveNormal); });
  if (a.version() >= 9 && r.type == GeometryType::Polygon)
    a.value(r.inverseNormal);
  if (a.version() >= 9 && r.type == GeometryType::PointCloud)
    ioPart(a, r.shape, [&a](ShapeParams& s) { a.value(s.spatialTreeForSelection); });
  if (a.version() >= 5 && r.type == GeometryType::EllipticArc) {
    ioPart(a, r.shape, [&a](ShapeParams& s) {
      a.value(s.arcStart);
      a.value(s.arcEnd);
    });
  }
  if (a.version() >= 5 && r.type == GeometryType::InfiniteLine)
    ioPart(a, r.shape, [&a](ShapeParams& s) { a.value(s.lineType); });
  // The same field as a circle's radius, but read from version 5 on, where a circle has it from
  // version 3.
  if (a.version() >= 5 && r.type == GeometryType::Sphere)
    ioPart(a, r.shape, [&a](ShapeParams& s) { a.value(s.radius); });
  if (a.version() >= 5 && r.type == GeometryType::Box) {
    ioPart(a, r.shape, [&a](ShapeParams& s) {
      a.value(s.length);
      a.value(s.width);
      a.value(s.height);
    });
  }
  if (a.version() >= 5 && r.type == GeometryType::Text) {
    ioPart(a, r.text, [&a](TextParams& t) {
      a.value(t.string);
      a.value(t.alignment);
      a.value(t.rotation);
      a.value(t.size);
      a.value(t.widthFactor);
      a.value(t.nonRotatable);
      a.value(t.underlined);
      a.value(t.overlined);
      a.value(t.striked);
      a.value(t.style);
    });
  }
  // The blocks are not in order of version: fields from version 4 still follow this call. Sorting
  // them would change the layout of streams already written.
  if (a.version() >= 6)
    ioVersion6(a, r);
  if (a.version() >= 7 && (r.type == GeometryType::Shell || r.type == GeometryType::Mesh)) {
    ioPart(a, r.elements, [&a](ElementAttributes& e) {
      a.list(e.edgeColors, 5, [&a](ColorValue& c) { io(a, c); });
      ioValues(a, e.edgeLayers);
      ioValues(a, e.edgeLinetypes);
      ioValues(a, e.edgeVisibilities);
      a.list(e.faceColors, 5, [&a](ColorValue& c) { io(a, c); });
      ioValues(a, e.faceLayers);
      ioValues(a, e.faceMaterials);
      ioValues(a, e.faceVisibilities);
      ioPoints(a, e.faceNormals);
      ioValues(a, e.faceTransparencies);
      // Nested in the version 7 lists, so in a version 7 stream the element attributes end with
      // the face transparencies.
      if (a.version() >= 8) {
        ioPoints2d(a, e.mapperCoordinates);
        a.list(e.faceMappers, 131, [&a](MapperValue& m) { io(a, m); });
        // The flag is read before it is tested, so loading knows whether a pattern follows.
        // Without one, the fill origins come next.
        a.value(e.hasFillPattern);
        if (e.hasFillPattern)
          io(a, e.fillPattern);
        ioPoints2d(a, e.faceFillOrigins);
        ioPoints2d(a, e.faceFillDirections);
      }
    });
  }
  // A sub-entity's name rides in the text string (version 7 on).
  if (a.version() >= 7 && r.type == GeometryType::SubEntity)
    ioPart(a, r.text, [&a](TextParams& t) { a.value(t.string); });
  // Placed last although it dates from version 4. In a version 4 or 5 stream it follows the common
  // shape fields directly; from version 6 on the ioVersion6 fields stand between.
  if (a.version() >= 4 && r.type == GeometryType::ProgressiveMesh) {
    ioPart(a, r.shape, [&a](ShapeParams& s) {
      ProgressiveParams& p = s.progressive;
      a.value(p.levels);
      a.value(p.level);
      a.value(p.autoMode);
      a.value(p.minPixels);
      a.value(p.maxPixels);
      a.value(p.ignoreFaceNormals);
    });
  }
}

// All fields go out whatever the kind, so reading needs no branch on it.
template <class A>
void io(A& a, RasterImageRecord& r)
{
  a.value(r.name);
  a.value(r.kind);
  a.value(r.filePath);
  a.value(r.format);
  a.value(r.width);
  a.value(r.height);
  a.value(r.inverted);
  a.value(r.eightBitsPerIndex);
  a.value(r.palette);
  a.value(r.pixels);
  ioUserData(a, r.userData, 13);
}

template <class A>
void io(A& a, BackgroundRecord& r)
{
  a.value(r.name);
  a.value(r.kind);
  // The colors have no count in the stream; the record's own number of them is part of the layout.
  // The fields of all kinds of background are written each time.
  for (ColorValue& c : r.colors)
    io(a, c);
  a.value(r.height);
  a.value(r.horizon);
  a.value(r.rotation);
  a.value(r.fileName);
  a.value(r.fitToScreen);
  a.value(r.maintainAspectRatio);
  a.value(r.useTiling);
  a.value(r.xOffset);
  a.value(r.yOffset);
  a.value(r.xScale);
  a.value(r.yScale);
}

template <class A>
void io(A& a, LayerRecord& r)
{
  a.value(r.name);
  a.value(r.description);
  io(a, r.color);
  a.value(r.visible);
  if (a.version() >= 4) {
    a.value(r.lineweightType);
    a.value(r.lineweight);
    a.value(r.transparencyType);
    a.value(r.transparency);
    a.value(r.totallyInvisible);
    a.value(r.byBlock);
  }
  if (a.version() >= 9)
    a.value(r.material);
  // The kinds come apart from the values they go with: the material has been there since version
  // 9, its kind only since version 10.
  if (a.version() >= 10) {
    io(a, r.materialKind);
    a.value(r.linetype);
    io(a, r.linetypeKind);
  }
  ioUserData(a, r.userData, 13);
}

template <class A>
void io(A& a, MaterialColorValue& c)
{
  a.value(c.method);
  io(a, c.color);
  a.value(c.factor);
}

template <class A>
void io(A& a, MaterialMapValue& m)
{
  // The signed source type travels as an unsigned byte: -1 goes out as 255 and comes back as -1
  // through the cast below.
  std::uint8_t source = std::uint8_t(m.sourceType);
  a.value(source);
  if constexpr (A::kLoading)
    m.sourceType = std::int8_t(source);
  a.value(m.fileName);
  a.value(m.rasterImage);
  a.value(m.blendFactor);
  a.value(m.uTiling);
  a.value(m.vTiling);
  for (double& v : m.transform)
    a.value(v);
}

template <class A>
void io(A& a, MaterialRecord& r)
{
  a.value(r.name);
  a.value(r.description);
  io(a, r.diffuse);
  a.value(r.opacity);
  // Everything after this point needs version 6 or later, the user data of version 13 included, so
  // one return covers it. A version 5 record ends with the opacity.
  if (a.version() < 6)
    return;
  io(a, r.ambient);
  a.value(r.diffuseMethod);
  a.value(r.diffuseFactor);
  io(a, r.diffuseMap);
  io(a, r.emission);
  io(a, r.specular);
  a.value(r.glossFactor);
  io(a, r.opacityMap);
  io(a, r.bumpMap);
  io(a, r.secondaryAmbient);
  io(a, r.secondaryDiffuse);
  io(a, r.secondarySpecular);
  a.value(r.secondaryOpacity);
  a.value(r.supportNonTextureMode);
  ioUserData(a, r.userData, 13);
}

template <class A>
void io(A& a, LinetypeRecord& r)
{
  a.value(r.name);
  a.value(r.description);
  ioValues(a, r.dashes);
  // Before version 7 a linetype had only its dashes, so the elements are built from them. The
  // dashes must therefore be read first.
  if (a.version() >= 7) {
    a.value(r.scaledToFit);
    a.list(r.elements, 8, [&a](LinetypeRecord::Element& e) {
      a.value(e.type);
      a.value(e.size);
      a.value(e.offsetX);
      a.value(e.offsetY);
      a.value(e.rotation);
      a.value(e.scale);
      a.value(e.style);
      a.value(e.ucsOriented);
      a.value(e.upright);
      a.value(e.text);
      a.value(e.sourceNumber);
    });
  } else
    r.elements = LinetypeRecord::elementsOf(r.dashes);
  ioUserData(a, r.userData, 13);
}

template <class A>
void io(A& a, TextStyleRecord& r)
{
  a.value(r.name);
  a.value(r.fontName);
  a.value(r.textSize);
  if (a.version() < 7)
    return;
  a.value(r.bigFontName);
  a.value(r.alignment);
  // The order inside the braces is the order in the stream, one value for each flag.
  for (bool* flag : {&r.backwards, &r.shapeStatus, &r.upsideDown, &r.vertical, &r.underlined, &r.overlined, &r.striked})
    a.value(*flag);
  a.value(r.typeface);
  a.value(r.bold);
  a.value(r.italic);
  a.value(r.charset);
  a.value(r.pitchAndFamily);
  a.value(r.obliquingAngle);
  a.value(r.widthFactor);
  ioUserData(a, r.userData, 13);
}

template <class A>
void io(A& a, OptionValue& v)
{
  std::uint8_t type = static_cast<std::uint8_t>(v.type);
  a.value(type);
  // Has to stand between the read and the cast, so that a damaged byte never becomes a type. When
  // saving, v is an element of ioOptionList's copy, and the assignment after the check puts back
  // the value it had.
  if (type > static_cast<std::uint8_t>(OptionValue::Type::Double))
    throw Failure(eHxSkDamagedFile, "unknown option type");
  v.type = static_cast<OptionValue::Type>(type);
  a.value(v.integer);
  a.value(v.real);
}

// An option map goes out as a list of code and value; loading answers the list as read, for
// the record to check and take in.
template <class A, class Options>
std::vector<std::pair<std::int32_t, OptionValue>> ioOptionList(A& a, const Options& map)
{
  // Copying widens a device's 16-bit codes to 32 bits, which gives devices and visual styles the
  // same layout. It also gives the archive mutable pairs, as a map's keys are const.
  std::vector<std::pair<std::int32_t, OptionValue>> options(map.begin(), map.end());
  a.list(options, 21, [&a](std::pair<std::int32_t, OptionValue>& o) {
    a.value(o.first);
    io(a, o.second);
  });
  return options;
}

template <class A>
void io(A& a, DeviceRecord& r)
{
  a.value(r.name);
  ioValues(a, r.views);
  a.value(r.activeView);
  a.value(r.backgroundColor);
  a.value(r.lineSmoothing);
  std::vector<std::pair<std::int32_t, OptionValue>> options = ioOptionList(a, r.options);
  if constexpr (A::kLoading) {
    r.options.clear();
    for (const auto& [code, value] : options) {
      // The range is tested before the code is narrowed: 70000 would otherwise become 4464 and
      // pass for another option. A code given twice is refused as well, but the order of the codes
      // does not matter here.
      if (code < 0 || code > 0x7FFF || r.options.count(static_cast<std::int16_t>(code)))
        throw Failure(eHxSkDamagedFile, "bad device option code");
      r.options[static_cast<std::int16_t>(code)] = value;
    }
  }
  if (a.version() >= 2)
    a.value(r.highlightStyle);
  if (a.version() >= 4) {
    ioValues(a, r.logicalPalette);
    for (std::uint8_t& setting : r.lineweightConfig)
      a.value(setting);
  }
  ioUserData(a, r.userData, 13);
}

template <class A>
void io(A& a, HighlightLook& l)
{
  a.value(l.color);
  a.value(l.transparency);
  a.value(l.visible);
  a.value(l.stipple);
}

template <class A>
void io(A& a, HighlightStyleRecord& r)
{
  a.value(r.name);
  a.value(r.isDefault);
  a.value(r.onTopOfDepth);
  // No count goes out for the entries, so the record must already have all of them when it is
  // loaded.
  for (HighlightEntry& e : r.entries) {
    io(a, e.faces);
    io(a, e.edges);
    a.value(e.lineweight);
    a.value(e.edgeDrawMode);
  }
}

// needSaveInFile is not part of the layout; the writer uses it to choose which views go out at
// all.
template <class A>
void io(A& a, ViewRecord& r)
{
  a.value(r.name);
  a.value(r.device);
  ioValues(a, r.models);
  a.value(r.renderMode);
  a.value(r.projection);
  if (a.version() >= 3) {
    io(a, r.position);
    io(a, r.target);
    io(a, r.up);
    a.value(r.fieldWidth);
    a.value(r.fieldHeight);
    a.value(r.lensLength);
  }
  if (a.version() >= 4) {
    ioValues(a, r.hiddenLayers);
    a.value(r.assignedCamera);
  }
  if (a.version() >= 6)
    a.value(r.background);
  if (a.version() >= 9) {
    a.value(r.lineweightMode);
    a.value(r.lineweightScale);
  }
  if (a.version() >= 11)
    a.value(r.visualStyle);
  ioUserData(a, r.userData, 13);
}

template <class A>
void io(A& a, VisualStyleRecord& r)
{
  a.value(r.name);
  std::vector<std::pair<std::int32_t, OptionValue>> options = ioOptionList(a, r.options);
  if constexpr (A::kLoading) {
    // Options go out in code order; any other order, or a code given twice, is damage.
    r.options.clear();
    for (const auto& [code, value] : options) {
      // Codes 3, 7, 7 fail at the second 7, and 7, 3 fails at the 3. As each accepted code is
      // above all before it, the hint at the end is always the right place.
      if (!r.options.empty() && code <= r.options.rbegin()->first)
        throw Failure(eHxSkDamagedFile, "visual style options out of order");
      r.options.emplace_hint(r.options.end(), code, value);
    }
  }
}

} // namespace lumiste
