// Out-of-line destructors of the conveyor interfaces.
#include "gi/HxGiConveyorContext.h"
#include "gi/HxGiConveyorGeometry.h"
#include "gi/HxGiDrawableOpener.h"
#include "gi/HxGiPathNode.h"

HxGiConveyorContext::~HxGiConveyorContext() = default;
HxGiConveyorGeometry::~HxGiConveyorGeometry() = default;
HxGiDrawableOpener::~HxGiDrawableOpener() = default;
HxGiPathNode::~HxGiPathNode() = default;
