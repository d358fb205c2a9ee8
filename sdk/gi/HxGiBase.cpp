// Out-of-line destructors of the graphics interfaces.
#include "gi/HxGiDrawable.h"

HxGiGeometry::~HxGiGeometry() = default;
HxGiSubEntityTraits::~HxGiSubEntityTraits() = default;
HxGiWorldDraw::~HxGiWorldDraw() = default;
HxGiDrawable::~HxGiDrawable() = default;
