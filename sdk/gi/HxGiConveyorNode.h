#pragma once

#include "gi/HxGiConveyorGeometry.h"
#include "kit/HxRxObject.h"

class HxGiConveyorOutput;

// Where a conveyor node takes geometry in: an upstream output linked here sends its
// primitives to this node.
class HxGiConveyorInput
{
public:
  virtual ~HxGiConveyorInput();
  virtual void addSourceNode(HxGiConveyorOutput& source) = 0;
  virtual void removeSourceNode(HxGiConveyorOutput& source) = 0;
};

// Where a conveyor node hands geometry on.
class HxGiConveyorOutput
{
public:
  virtual ~HxGiConveyorOutput();
  virtual void setDestGeometry(HxGiConveyorGeometry& destination) = 0;
  virtual HxGiConveyorGeometry& destGeometry() const = 0;
};

// One stage of a vectorization conveyor.
class HxGiConveyorNode : public HxRxObject
{
public:
  virtual HxGiConveyorInput& input() = 0;
  virtual HxGiConveyorOutput& output() = 0;
};

// A conveyor geometry that drops everything: the destination of an unlinked output.
class HxGiEmptyGeometry : public HxGiConveyorGeometry
{
public:
  // The one empty geometry outputs fall back to.
  static HxGiEmptyGeometry kVoid;
  static HxGiEmptyGeometry& instance() { return kVoid; }
  void polylineProc(int, const HxGePoint3d*, const HxGeVector3d*, const HxGeVector3d*, int64_t) override {}
  void polygonProc(int, const HxGePoint3d*, const HxGeVector3d*, const HxGeVector3d*) override {}
  void polypointProc(int, const HxGePoint3d*, const HxCmEntityColor*, const HxCmTransparency*, const HxGeVector3d*,
                     const HxGeVector3d*, const int64_t*, int) override
  {}
};
