#pragma once

class GLFunctions;
class HxSrRndNoGLMetafileReader;

// Round point sprites for as long as it lives: the sprite option (the program exchanged when
// it was off) and, when active, the GL point states and the sprite size; all given back when it
// ends, also when the draw throws. Inactive, it keeps the sprite size at 1, so that the program
// of the sprite option draws other primitives whole.
class HxSrGL2SSWrapOptimizedPointOut
{
public:
  HxSrGL2SSWrapOptimizedPointOut(HxSrRndNoGLMetafileReader& reader, int pointSize, bool activate);
  ~HxSrGL2SSWrapOptimizedPointOut();
  HxSrGL2SSWrapOptimizedPointOut(const HxSrGL2SSWrapOptimizedPointOut&) = delete;
  HxSrGL2SSWrapOptimizedPointOut& operator=(const HxSrGL2SSWrapOptimizedPointOut&) = delete;

  // Switches the point-sprite state on with the sprite size of the point size.
  void activate();

private:
  HxSrRndNoGLMetafileReader& m_reader;
  const GLFunctions* m_functions;
  const int m_pointSize;
  const bool m_desktop;
  bool m_active = false;
  bool m_sprites = false;
  bool m_desktopOption = false;
};
