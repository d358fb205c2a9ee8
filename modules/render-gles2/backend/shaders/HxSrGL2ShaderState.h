#pragma once

#include "shaders/HxSrGL2ScShadersRuntime.h"
#include "shaders/HxSrRndNoGLShaderState.h"

// Exchanges the GL program when the shader options changed: fetches (building on first use)
// the program of the current options, moves the vertex attribute bindings over and uploads
// every uniform whose value changed since that program last received it.
class HxSrGL2ShaderState : public HxSrRndNoGLShaderState
{
public:
  using Values = HxSrGL2ScGeneratedShaders::MoveableValues;

  void ConstructObject(HxSrRndNoGLBaseShaderState* base) override { m_base = base; }
  std::uint64_t uniformsSendMask() const override;
  // `values` is a MoveableValues record or null.
  unsigned calcUniformVectors(bool currentProgramOnly, bool noDefaultValues, const void* values) const override;
  unsigned calcSamplers(bool currentProgramOnly, bool noDefaultValues, const Values* values) const;
  void exchangeProgram() override;
  int getAttribPos(unsigned attrib) const override;

  bool validateDrawArrays(unsigned mode, int first, int count) const;
  bool validateDrawElements(unsigned mode, int count, const std::uint16_t* indices, std::size_t indexCount,
                            int offset) const;

  HxSrGL2ScShadersRuntime* runtime() const;
  HxSrGL2ScShadersRuntime::ProgramNode* program() const;

private:
  bool arraysHold(std::size_t needed) const;
  std::uint64_t countedUniforms(bool currentProgramOnly) const;
  const Values* valuesFor(bool noDefaultValues, const Values* values) const;

  HxSrRndNoGLBaseShaderState* m_base = nullptr;
};
