#include "br/HxBrBrep.h"
