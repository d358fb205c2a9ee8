#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// OpenGL ES constants that the desktop GL headers lack.
#ifndef GL_HALF_FLOAT_OES
#define GL_HALF_FLOAT_OES 0x8D61
#endif
