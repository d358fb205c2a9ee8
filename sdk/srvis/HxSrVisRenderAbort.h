#pragma once

// What a device hands the renderer to give up drawing part of a frame: the renderer asks it
// between metafiles and stops once it answers true.
class HxSrVisRenderAbort
{
public:
  virtual ~HxSrVisRenderAbort() = default;
  virtual bool isAborted() const = 0;
};
