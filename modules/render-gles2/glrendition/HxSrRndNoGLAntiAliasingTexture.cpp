/*
 * Deletes the texture, then zeroes the fields so a repeat deletes nothing.
 */
#include "HxSrRndNoGLAntiAliasingTexture.h"

#include "srvis/GLFunctions.h"

void HxSrRndNoGLAntiAliasingTexture::release(const GLFunctions* gl)
{
  if (gl && name)
    gl->noglDeleteTextures(1, &name);
  name = width = height = 0;
}
