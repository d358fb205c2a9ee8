// Out-of-line destructors of the conveyor interfaces.
#include "gi/HxGiConveyorContext.h"
#include "gi/HxGiConveyorGeometry.h"
#include "gi/HxGiPathNode.h"

HxGiConveyorContext::~HxGiConveyorContext() = default;
HxGiConveyorGeometry::~HxGiConveyorGeometry() = default;
HxGiPathNode::~HxGiPathNode() = default;
