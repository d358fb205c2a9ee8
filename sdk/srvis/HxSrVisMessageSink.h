#pragma once

// Where the renderer's failures go: the device's error and warning texts.
class HxSrVisMessageSink
{
public:
  virtual ~HxSrVisMessageSink() = default;
  virtual void emitError(const char* text) = 0;
  virtual void emitWarning(const char* text) = 0;
};
