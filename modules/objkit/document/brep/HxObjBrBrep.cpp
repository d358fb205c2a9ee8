#include "document/brep/HxObjBrBrep.h"
