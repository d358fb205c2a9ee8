#pragma once

#include "srvis/HxOpenGLResetBuffer.h"

class HxSrRndNoGLExtensionsRegistry;

// Selects a GL draw or read buffer while it lives: the constructor reads the current buffer
// and switches only when it differs, the destructor switches back only when needed.
class HxOpenGLResetDrawBufferImpl : public HxOpenGLResetDrawBuffer
{
public:
  HxOpenGLResetDrawBufferImpl(unsigned selected);
  ~HxOpenGLResetDrawBufferImpl() override;

private:
  unsigned m_saved;
  unsigned m_selected;
};

class HxOpenGLResetReadBufferImpl : public HxOpenGLResetReadBuffer
{
public:
  HxOpenGLResetReadBufferImpl(unsigned selected);
  ~HxOpenGLResetReadBufferImpl() override;

private:
  unsigned m_saved;
  unsigned m_selected;
};

class HxOpenGLNoneDrawBuffer : public HxOpenGLResetDrawBufferImpl
{
public:
  HxOpenGLNoneDrawBuffer();
};

class HxOpenGLFrameDrawBuffer : public HxOpenGLResetDrawBufferImpl
{
public:
  HxOpenGLFrameDrawBuffer();
};

class HxOpenGLNoneReadBuffer : public HxOpenGLResetReadBufferImpl
{
public:
  HxOpenGLNoneReadBuffer();
};

class HxOpenGLFrameReadBuffer : public HxOpenGLResetReadBufferImpl
{
public:
  HxOpenGLFrameReadBuffer();
};

// Several draw buffers through the registry; always restores the saved draw buffer.
class HxSrGL2DrawBuffersExt : public HxOpenGLResetDrawBuffer
{
public:
  HxSrGL2DrawBuffersExt(HxSrRndNoGLExtensionsRegistry& registry, int count, const unsigned* buffers,
                        bool keepBackBuffer);
  ~HxSrGL2DrawBuffersExt() override;

private:
  HxSrRndNoGLExtensionsRegistry& m_registry;
  unsigned m_saved;
};
