#pragma once
// The helpers an entry subdivision is built from: copy one vertex of an entry with all its
// attributes into another, copy a range of vertices, cut every array of an entry, and
// carry markers over a cut. The per-array processors run on arrays of one storage form.
// Defined with the subdivision (HxSrVisWrSubdivision.cpp), their one user in the writer.

#include <cstdint>
#include <vector>

#include "writer/HxSrVisWrPackageEntry.h"

struct SubdivMapping
{
  using Entry = HxSrVisWrPackageEntry;
  using DataSetFlags = HxSrVisWrDataSetFlags::DataSetFlags;

  // Per vertex of the entry being split: its index in the new entry of the current pass.
  struct VertexMapping
  {
    uint32_t newIndex = 0;
    uint32_t mapped = 0;
  };
  // Per entry being split: which primitives, by start position, are placed, and whether
  // all are.
  struct EntryMapping
  {
    std::vector<uint8_t> done;
    bool complete = false;
  };
  // The one argument of the per-array processors: a vertex index, the first vertex of a
  // range or a length.
  struct AddVertexContext
  {
    uint32_t value;
  };

  template <class V>
  struct AddVertex
  {
    static void call(HxVector<V>& dst, const HxVector<V>& src, AddVertexContext c);
  };
  template <class V>
  struct AddVertexes
  {
    static void call(HxVector<V>& dst, const HxVector<V>& src, AddVertexContext c);
  };
  template <class V>
  struct Truncate
  {
    static void call(HxVector<V>& array, AddVertexContext c) { array.resize(c.value); }
  };

  // Appends vertex v of src to dst in every copied array: those of dst's own data set, or
  // of the data set it uses when the mask names an array dst shares with its base entry.
  static void addVertex(Entry& dst, Entry& src, uint32_t v, DataSetFlags mask);
  // Appends the vertices of src from `first` on to dst, over dst's own data set.
  static void addVertexes(Entry& dst, Entry& src, uint32_t first);
  // Cuts every copied array of the entry to `count` elements.
  static void truncate(Entry& entry, uint32_t count);
  // Moves the markers from `cut` on into dst, repositioned from `start` (plus one with
  // `shift`, for a prepended fan centre); the marker in force at `start` is carried to 0.
  static void subdivide_marks(HxVector<HxSrVisMarker>& src, HxVector<HxSrVisMarker>& dst, uint32_t cut, uint32_t start,
                              bool shift);
};
