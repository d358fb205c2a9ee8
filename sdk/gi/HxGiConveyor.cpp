// Out-of-line members of the conveyor interfaces.
#include "gi/HxGiConveyorContext.h"
#include "gi/HxGiConveyorGeometry.h"
#include "gi/HxGiPathNode.h"

HxGiConveyorContext::~HxGiConveyorContext() = default;
HxGiConveyorGeometry::~HxGiConveyorGeometry() = default;

// Text ends here unless a stage overrides this, as the connector does to hand it on.
void HxGiConveyorGeometry::textProc(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxString&,
                                    const HxGiTextStyle&)
{}

// Bits already in the status stay as they came.
void HxGiConveyorGeometry::conveyorBoundaryInfo(const HxGeBoundBlock3d&, uint32_t&) const
{}
HxGiPathNode::~HxGiPathNode() = default;
