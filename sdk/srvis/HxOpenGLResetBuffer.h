#pragma once

// A GL draw or read buffer selection that switches the buffer back when deleted.
class HxOpenGLResetDrawBuffer
{
public:
  virtual ~HxOpenGLResetDrawBuffer() = default;
};

class HxOpenGLResetReadBuffer
{
public:
  virtual ~HxOpenGLResetReadBuffer() = default;
};
