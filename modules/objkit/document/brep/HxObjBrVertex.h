#pragma once

#include "br/HxIBrEntity.h"

#include <vector>

namespace ObjKit
{

class HxObjBrEdge;

// A point where trimming edges meet; records the edges that start or end here.
class HxObjBrVertex : public HxIBrVertex
{
public:
  explicit HxObjBrVertex(const HxGePoint3d& point) : m_point(point) {}

  HxGePoint3d getPoint() const override { return m_point; }
  void next(const HxIBrLoop*, HxIBrLoop*&) override {}
  void next(const HxIBrEdge*, HxIBrEdge*&) override {}
  bool getParamPoint(HxGePoint2d& point, const HxIBrLoop* pLoop) const override;

  void addEdge(HxObjBrEdge* pEdge);
  const std::vector<HxObjBrEdge*>& edges() const { return m_edges; }
  const HxGePoint3d& GetPoint() const { return m_point; }
  void setGePoint3d(const HxGePoint3d& point) { m_point = point; }
  HxObjBrVertex* getNext() const { return m_pNext; }
  void setNext(HxObjBrVertex* pNext) { m_pNext = pNext; }

private:
  HxGePoint3d m_point;
  HxObjBrVertex* m_pNext = nullptr;
  std::vector<HxObjBrEdge*> m_edges;
};

} // namespace ObjKit
