#pragma once

#include "ge/HxGePoint3d.h"
#include "gi/HxGiConveyorStage.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

#include <array>
#include <cstddef>
#include <set>
#include <vector>

// The hidden-line stage of a conveyor. Switched on, it collects the faces that hide
// (polygons, which it does not pass on) and the polylines that may be hidden, all in
// device units with the depth growing towards the viewer; `flush` hands on the parts of
// the polylines no face covers, each with its polyline's marker. A line lying on a face
// (its edges) stays visible. Switched off, it passes everything on as it comes.
class HxGiHLRemover : public HxGiConveyorStage
{
  HX_DECLARE_MEMBERS(HxGiHLRemover);

public:
  void enable(bool on) { m_enabled = on; }
  bool enabled() const { return m_enabled; }
  // The visible parts of what was collected, then nothing collected.
  void flush();

  void polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                    const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker) override;
  void polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                   const HxGeVector3d* pExtrusion) override;
  void polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                     const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                     const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize) override;

  // A visible run of a polyline, with the tag the polyline was added with.
  struct Piece
  {
    std::size_t tag = 0;
    std::vector<HxGePoint3d> points;
  };

  void clear();
  bool isEmpty() const { return m_segments.empty(); }
  // A shell's faces, each fanned into triangles from its first vertex; holes (negative
  // counts) hide nothing of their own.
  void addFaces(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList);
  // A segment met before with the same tag (an edge two faces share) is kept once.
  void addPolyline(int count, const HxGePoint3d* points, std::size_t tag);
  // What is left of the polylines, in the order they were added.
  std::vector<Piece> visiblePieces() const;
  // The faces (as triangles) that meet the box and lie in front of a flat item at `anchor`
  // (its depth at the middle of where the two meet).
  std::vector<std::array<HxGePoint3d, 3>> coverOf(double minX, double minY, double maxX, double maxY,
                                                  const HxGePoint3d& anchor) const;

protected:
  HxGiHLRemover() = default;

private:
  struct Triangle
  {
    HxGePoint3d a, b, c;
    // Depth over the page: z = m_dzdx * x + m_dzdy * y + m_z0.
    double dzdx = 0.0, dzdy = 0.0, z0 = 0.0;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  };
  struct Segment
  {
    HxGePoint3d from, to;
    std::size_t tag = 0;
    std::size_t polyline = 0;
  };
  struct Interval
  {
    double from, to;
  };

  struct CellRange
  {
    int x0, y0, x1, y1;
  };
  CellRange cellRange(double minX, double minY, double maxX, double maxY) const;
  void addTriangle(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c);
  // The part of the segment the triangle covers in front of it; false when none.
  bool hiddenBy(const Segment& segment, const Triangle& triangle, Interval& hidden) const;
  std::vector<Interval> visibleParts(const Segment& segment, const std::vector<std::size_t>& candidates) const;
  // Buckets the triangles by the cells of a grid over the page that their boxes touch.
  void buildGrid(std::vector<std::vector<std::size_t>>& cells) const;
  // The triangles whose cells the segment's box touches, each once.
  void candidatesFor(const Segment& segment, const std::vector<std::vector<std::size_t>>& cells,
                     std::vector<std::size_t>& seen, std::size_t stamp, std::vector<std::size_t>& out) const;

  std::vector<Triangle> m_triangles;
  std::vector<Segment> m_segments;
  // The segments added: tag and both ends, the lesser end first.
  std::set<std::array<double, 7>> m_known;
  std::size_t m_polylines = 0;
  double m_minDepth = 0.0, m_maxDepth = 0.0;
  // The grid: its lower left corner, cell size and cells a side; set by buildGrid.
  mutable double m_gridX = 0.0, m_gridY = 0.0, m_cellSize = 1.0;
  mutable int m_gridSide = 1;
  bool m_enabled = false;
};

using HxGiHLRemoverPtr = HxSmartPtr<HxGiHLRemover>;
