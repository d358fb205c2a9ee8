/*
 * Gathers edge and face attributes one element at a time or a whole storage at a time, and shows
 * them through the pointers of the base class. Every append and assignment first changes the
 * arrays and then calls present(), since growth may move a buffer and leave the old pointers
 * dangling. An attribute no source has supplied stays an empty array and is presented as null.
 */
#include "gi/HxGiShellDataStorage.h"

#include "kit/HxError.h"

namespace {
// The index is looked at only if the source has the attribute. It must lie within the source's
// arrays, whose length is not known here; only a negative one is caught.
template <class T>
void appendAt(HxArray<T>& to, const T* source, int index)
{
  if (!source)
    return;
  if (index < 0)
    throw HxError_InvalidIndex();
  to.push_back(source[index]);
}

template <class T>
void appendAll(HxArray<T>& to, const HxArray<T>& from)
{
  // An empty array takes the other's buffer as it is, shared.
  if (to.isEmpty())
    to = from;
  else
    to.append(from);
}

// Null is how the base class's readers see that an attribute is absent, so an empty array must not
// show a pointer.
template <class T>
const T* presented(const HxArray<T>& values)
{
  return values.isEmpty() ? nullptr : values.getPtr();
}
} // namespace

// The base's pointers are not copied but derived from this object's own arrays, so they hold when
// `other` is gone.
HxGiEdgeDataStorage& HxGiEdgeDataStorage::operator=(const HxGiEdgeDataStorage& other)
{
  m_colors = other.m_colors;
  m_trueColors = other.m_trueColors;
  m_layers = other.m_layers;
  m_linetypes = other.m_linetypes;
  m_selectionMarkers = other.m_selectionMarkers;
  m_visibilities = other.m_visibilities;
  present();
  return *this;
}

// An array stays in step with the edges only if every append brings that attribute: two edges with
// colours and one without leave two colours for three edges. A negative index throws at the first
// attribute present, before anything is added.
void HxGiEdgeDataStorage::append(const HxGiEdgeData& source, int index)
{
  appendAt(m_colors, source.colors(), index);
  appendAt(m_trueColors, source.trueColors(), index);
  appendAt(m_layers, source.layerIds(), index);
  appendAt(m_linetypes, source.linetypeIds(), index);
  appendAt(m_selectionMarkers, source.selectionMarkers(), index);
  appendAt(m_visibilities, source.visibility(), index);
  present();
}

// Elements of `other` follow those already here, so its edge 0 becomes the edge after the last one
// held.
void HxGiEdgeDataStorage::append(const HxGiEdgeDataStorage& other)
{
  appendAll(m_colors, other.m_colors);
  appendAll(m_trueColors, other.m_trueColors);
  appendAll(m_layers, other.m_layers);
  appendAll(m_linetypes, other.m_linetypes);
  appendAll(m_selectionMarkers, other.m_selectionMarkers);
  appendAll(m_visibilities, other.m_visibilities);
  present();
}

// Nothing but append and assignment calls this, so the pointers are good until the arrays next
// change.
void HxGiEdgeDataStorage::present()
{
  setColors(presented(m_colors));
  setTrueColors(presented(m_trueColors));
  setLayers(presented(m_layers));
  setLinetypes(presented(m_linetypes));
  setSelectionMarkers(presented(m_selectionMarkers));
  setVisibility(presented(m_visibilities));
}

HxGiFaceDataStorage& HxGiFaceDataStorage::operator=(const HxGiFaceDataStorage& other)
{
  m_colors = other.m_colors;
  m_trueColors = other.m_trueColors;
  m_layers = other.m_layers;
  m_selectionMarkers = other.m_selectionMarkers;
  m_normals = other.m_normals;
  m_visibilities = other.m_visibilities;
  m_materials = other.m_materials;
  m_mappers = other.m_mappers;
  m_transparencies = other.m_transparencies;
  present();
  return *this;
}

// The same rules as for edges: one face at a time, each attribute the source has, pointers
// refreshed last.
void HxGiFaceDataStorage::append(const HxGiFaceData& source, int index)
{
  appendAt(m_colors, source.colors(), index);
  appendAt(m_trueColors, source.trueColors(), index);
  appendAt(m_layers, source.layerIds(), index);
  appendAt(m_selectionMarkers, source.selectionMarkers(), index);
  appendAt(m_visibilities, source.visibility(), index);
  appendAt(m_normals, source.normals(), index);
  appendAt(m_materials, source.materials(), index);
  appendAt(m_mappers, source.mappers(), index);
  appendAt(m_transparencies, source.transparency(), index);
  present();
}

void HxGiFaceDataStorage::append(const HxGiFaceDataStorage& other)
{
  appendAll(m_colors, other.m_colors);
  appendAll(m_trueColors, other.m_trueColors);
  appendAll(m_layers, other.m_layers);
  appendAll(m_selectionMarkers, other.m_selectionMarkers);
  appendAll(m_visibilities, other.m_visibilities);
  appendAll(m_normals, other.m_normals);
  appendAll(m_materials, other.m_materials);
  appendAll(m_mappers, other.m_mappers);
  appendAll(m_transparencies, other.m_transparencies);
  present();
}

// A new attribute array needs a line here as well as in the assignment and both appends, or it
// would be kept but never seen or lost on copying.
void HxGiFaceDataStorage::present()
{
  setColors(presented(m_colors));
  setTrueColors(presented(m_trueColors));
  setLayers(presented(m_layers));
  setSelectionMarkers(presented(m_selectionMarkers));
  setNormals(presented(m_normals));
  setVisibility(presented(m_visibilities));
  setMaterials(presented(m_materials));
  setMappers(presented(m_mappers));
  setTransparency(presented(m_transparencies));
}
