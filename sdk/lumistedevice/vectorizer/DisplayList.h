#pragma once

#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePlane.h"
#include "kit/HxChunkHeap.h"
#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"
#include "srvis/HxSrVisLightDef.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// What the device hands the renderer: per entity, batches of triangles, lines and points in
// world coordinates, each in one colour.
namespace lumistedevice {

struct ImagePixels;

// A batch's vertex floats. Most live only until a metafile holds them; they come from the heap
// for such arrays, apart from the records that stay.
using VertexFloats = std::vector<float, HxChunkHeap::Allocator<float>>;
using VertexIndices = std::vector<std::uint16_t, HxChunkHeap::Allocator<std::uint16_t>>;

struct DisplayBatch
{
  enum Kind : std::uint8_t
  {
    kTriangles,
    kLines,
    kPoints,
    // A line of text: positions hold a point on its baseline, the far corner of a letter's
    // cell from there along the baseline and the top of that cell (see textAnchor).
    kText
  };
  // The small members lead, packed together: a large model holds tens of thousands of
  // batches long after their arrays went to the renderer.
  Kind kind = kTriangles;
  // The pen of lines and points: a width in pixels (1 or less is thin; points are dots that
  // wide), or one in drawing units where that is above 0; and the render module's predefined
  // dash pattern, repeating in pixels (0 continuous).
  std::uint8_t linePattern = 0;
  std::uint16_t lineweight = 0;
  std::uint32_t color = 0; // 0x00BBGGRR
  float transparency = 0.0f;
  float worldLineweight = 0.0f;
  // Text: the share of the line's drawn length that lies before its point, and the length,
  // in its letter cells, an aligned or fitted line is stretched to (0 for none).
  float textAnchor = 0.0f;
  float textSpan = 0.0f;
  // Text: how far its letters lean forward (radians), as its style's obliquing angle says.
  float textOblique = 0.0f;
  // Text: the face of its typeface, bold and italic as its style says
  // (HxSrVisMetafileFactory::TextFace bits); it fills the padding before the arrays.
  std::uint8_t textFace = 0;
  // Its indexes take two words each (the low one first): it holds more vertices than one
  // word tells apart. It fills the padding too.
  bool wideIndices = false;
  VertexFloats positions; // x, y, z per vertex
  VertexFloats normals;   // per vertex for shaded triangles, else empty
  // Triangles: their corners as indexes into the vertices, where the triangles of a shell share
  // them (a corner of the same point and normal held once, not once per triangle around it);
  // empty where every vertex is a corner of its own, in order.
  VertexIndices indices;
  std::vector<std::uint32_t> colors; // per vertex (point clouds), else empty
  // Triangles showing an image: its pixels, and u, v per vertex across it.
  std::shared_ptr<const ImagePixels> texture;
  VertexFloats texCoords;
  // Text: its letters and its typeface, empty for the default one (shared with the scene's
  // own texts, not copied).
  HxString text;
  HxString typeface;

  // The vertices drawn: for triangles, their corners.
  std::size_t vertexCount() const
  {
    return indices.empty() ? positions.size() / 3 : wideIndices ? indices.size() / 2 : indices.size();
  }
  bool indexed() const { return !indices.empty(); }
  // The vertex a drawn corner takes.
  std::size_t vertexAt(std::size_t corner) const
  {
    if (indices.empty())
      return corner;
    if (!wideIndices)
      return indices[corner];
    return std::size_t(indices[2 * corner]) | std::size_t(indices[2 * corner + 1]) << 16;
  }
  const float* positionAt(std::size_t corner) const { return positions.data() + 3 * vertexAt(corner); }
  // The corners' positions and normals written out in drawing order, as the batch held them
  // before its corners were shared.
  void writeCorners(std::vector<float>& cornerPositions, std::vector<float>& cornerNormals) const;
  // Gives every corner a vertex of its own again, for what is made corner by corner (texture
  // coordinates laid over the triangles).
  void unindex();
  // The corners as indexes into the vertices held, in the room they take: one word each where
  // there are at most 65,536 vertices, else two.
  void setIndices(const std::vector<std::uint32_t>& corners);
  void addPosition(const HxGePoint3d& p) { positions.insert(positions.end(), {float(p.x), float(p.y), float(p.z)}); }

  // Lets the vertex arrays go once a metafile holds them (the look stays); answers the bytes
  // freed, for the caller that gives freed pages back to the system.
  std::size_t releaseArrays()
  {
    const std::size_t bytes = (positions.capacity() + normals.capacity() + texCoords.capacity()) * sizeof(float) +
                              colors.capacity() * sizeof(std::uint32_t) + indices.capacity() * sizeof(std::uint16_t);
    VertexFloats().swap(positions);
    VertexFloats().swap(normals);
    VertexIndices().swap(indices);
    std::vector<std::uint32_t>().swap(colors);
    VertexFloats().swap(texCoords);
    return bytes;
  }
};

struct DisplayEntity;

// A block placed by an insert: the block's display in its own coordinates, and the matrix
// from them to the coordinates of what places it.
struct DisplayPlacement
{
  std::shared_ptr<const DisplayEntity> block;
  HxGeMatrix3d transform;
};

// The blocks an entity places: few entities place any, and a device holds a display per
// entity it shows, so an empty list takes one word and the list is made at its first block.
class DisplayPlacements
{
public:
  using value_type = DisplayPlacement;

  DisplayPlacements() = default;
  DisplayPlacements(const DisplayPlacements& other)
      : m_list(other.empty() ? nullptr : std::make_unique<std::vector<DisplayPlacement>>(*other.m_list))
  {}
  DisplayPlacements(DisplayPlacements&&) noexcept = default;
  DisplayPlacements& operator=(const DisplayPlacements& other)
  {
    if (this != &other)
      *this = DisplayPlacements(other);
    return *this;
  }
  DisplayPlacements& operator=(DisplayPlacements&&) noexcept = default;

  bool empty() const { return !m_list || m_list->empty(); }
  std::size_t size() const { return m_list ? m_list->size() : 0; }
  const DisplayPlacement* begin() const { return m_list ? m_list->data() : nullptr; }
  const DisplayPlacement* end() const { return m_list ? m_list->data() + m_list->size() : nullptr; }
  DisplayPlacement* begin() { return m_list ? m_list->data() : nullptr; }
  DisplayPlacement* end() { return m_list ? m_list->data() + m_list->size() : nullptr; }
  void push_back(DisplayPlacement placement)
  {
    if (!m_list)
      m_list = std::make_unique<std::vector<DisplayPlacement>>();
    m_list->push_back(std::move(placement));
  }

private:
  std::unique_ptr<std::vector<DisplayPlacement>> m_list;
};

struct DisplayEntity
{
  // The handle of the entity vectorized, in the device's database.
  std::uint64_t entity = 0;
  std::uint64_t changeSerial = 0;
  // The device's highlight style it shows in, by index.
  std::uint64_t highlightStyle = 0;
  std::vector<DisplayBatch> batches;
  // The blocks it places (an insert's block, sub-inserts), in drawing order after its batches.
  DisplayPlacements placements;
  // What the placed blocks held when it was vectorized.
  std::uint64_t placedContents = 0;
  // The layers its look read when it was vectorized (a digest of their changes).
  std::uint64_t layersRead = 0;
  // The flags sit together at the end: a device caches one display per entity it shows.
  bool highlighted = false;
  // The view's cutting planes cut it (it and its model are sectionable).
  bool sectionable = true;
  // Its cuts are closed with caps: it is a body of matter, not a room's volume or an opening.
  bool solidBody = true;
  // It casts the shadows of the view's lights, and they fall on it.
  bool castsShadows = true;
  bool receivesShadows = true;
  // Its batches' arrays went into the renderer's metafile and were let go: they hold no
  // vertices until the entity is vectorized into the display again. Drawn through a scene
  // graph, the batches went too.
  bool released = false;
  // Not vectorized yet: an update in steps left it for the next update.
  bool pending = false;
};

// A light of the scene, in world coordinates.
struct DisplayLight
{
  std::uint64_t entity = 0;
  HxSrVisLightDef def;
};

// One view's display: its entities in drawing order, with the camera's matrices left to the
// view itself.
struct DisplayView
{
  std::uint64_t view = 0;
  // Tells this walk of the view's entities from every other, of any device: an update that
  // finds only the camera moved keeps it, and the display, as they were.
  std::uint64_t generation = 0;
  int renderMode = 0;
  std::uint32_t background = 0;
  // The view's lineweight settings, as last drawn.
  std::uint64_t pen = 0;
  // The view's visual style and the changes of every visual style, as last drawn.
  std::uint64_t visualStyle = 0;
  std::uint64_t visualStyleChanges = 0;
  // The database's layers as last drawn (a digest of their changes), and the view's own
  // hidden layers (a digest of their handles).
  std::uint64_t layerChanges = 0;
  std::uint64_t hiddenLayers = 0;
  std::vector<std::shared_ptr<DisplayEntity>> entities;
  // The visible light entities of the view's models, in drawing order.
  std::vector<DisplayLight> lights;
  // What lies below these planes is cut away from the sectionable entities.
  std::vector<HxGePlane> cuttingPlanes;
};

} // namespace lumistedevice
