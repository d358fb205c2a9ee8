#pragma once
// GL line smoothing for one draw of the reader: switched on by `enable` where the registers ask
// for anti-aliased lines, with blending when the draw is not blended already, and switched off
// when the scope ends, also when the draw throws.

#include "HxSrRndNoGLMetafileReader.h"

#include <cstdint>

class HxSrGL2MakeLinesAntialias
{
public:
  explicit HxSrGL2MakeLinesAntialias(HxSrRndNoGLMetafileReader& reader) : m_reader(reader) {}
  ~HxSrGL2MakeLinesAntialias() { m_reader.endLineSmoothing(m_begun); }
  HxSrGL2MakeLinesAntialias(const HxSrGL2MakeLinesAntialias&) = delete;
  HxSrGL2MakeLinesAntialias& operator=(const HxSrGL2MakeLinesAntialias&) = delete;

  void enable(unsigned glMode, std::uint32_t registerFlags)
  {
    m_reader.endLineSmoothing(m_begun);
    m_begun = m_reader.beginLineSmoothing(glMode, registerFlags);
  }

private:
  HxSrRndNoGLMetafileReader& m_reader;
  int m_begun = 0;
};
