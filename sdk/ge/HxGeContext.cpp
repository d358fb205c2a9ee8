/*
 * Defines the one shared tolerance object, initially 1e-10 for points and vectors.
 */
#include "ge/HxGeContext.h"

HxGeTol HxGeContext::gTol;
