#pragma once

#include "HxSrGL2ScShaderLayout.h"
#include "HxSrGL2ScShadersCollection.h"
#include "HxSrRndNoGLShadersRuntime.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class HxSrVisMessageSink;
class HxSrRndNoGLExtensionsRegistry;

// The shader collection with OpenGL behind it: every new shader is compiled, every new
// program linked with the locations of its attributes and uniforms, every failure reported
// through the render client, and GL objects deleted when the collection drops nodes.
class HxSrGL2ScShadersRuntime : public HxSrGL2ScShadersCollection, public HxSrRndNoGLShadersRuntime
{
public:
  struct ShaderNode : ShaderDefNode
  {
    std::unique_ptr<HxSrGL2ScShaderLayoutNode> layouts;
    unsigned shader = 0;
    bool compiled() const { return flags & 2u; }
  };
  struct ProgramNode : ProgramDefNode, NoGLProgram
  {
    // The version of each uniform this program last received (see HxSrRndNoGLUniformStates).
    std::array<std::uint32_t, kNumUniforms> sentVersions{};
    bool linked() const { return flags & 2u; }
  };

  HxSrGL2ScShadersRuntime();
  ~HxSrGL2ScShadersRuntime() override;

  // The client and registry are set for the time of a device update only.
  void setRenderClient(HxSrVisMessageSink* client) { m_client = client; }
  void setExtensionsRegistry(HxSrRndNoGLExtensionsRegistry* registry) { m_registry = registry; }
  HxSrRndNoGLExtensionsRegistry* extensionsRegistry() const { return m_registry; }

  void setUniformsAlignMask(std::uint64_t mask) override;
  void resetUniformsAlignMask() override;
  void setAttribsAlignMask(std::uint64_t mask) override;
  void resetAttribsAlignMask() override;
  void clearUniformControl(unsigned uniform, int value) override;

  ProgramNode* getProgram(std::uint64_t options, const MoveableValues* values = nullptr)
  {
    return static_cast<ProgramNode*>(HxSrGL2ScShadersCollection::getProgram(options, values));
  }

  // Lets the GL drop what its compiler keeps between builds once the programs a frame needed
  // are linked (Mesa keeps its built-in function library, several MiB, for every context
  // that has compiled, until told to release it). A later build takes it again. Does
  // nothing when nothing was built since the last release.
  void releaseCompiler();
  bool holdsCompiler() const { return m_holdsCompiler; }

  void emitError(const char* text) const override;
  bool emitSbWarning(int code, const char* text) override;
  bool emitSbError(int code, const char* text) override;

  // Text of 61 characters, "1" for each option in the set.
  static std::string optionBitsText(std::uint64_t options);

protected:
  std::unique_ptr<ShaderDefNode> onCreateNewShaderNode(unsigned stage, std::uint64_t options) override;
  void onCreateShaderNode(unsigned stage, ShaderDefNode& node, const MoveableValues& values) override;
  void onDeleteShaderNode(unsigned stage, ShaderDefNode& node) override;
  std::unique_ptr<ProgramDefNode> onCreateNewProgramNode(std::uint64_t options) override;
  void onCreateProgramNode(ProgramDefNode& node, const MoveableValues& values) override;
  void onDeleteProgramNode(ProgramDefNode& node) override;

private:
  void compileShader(unsigned stage, ShaderNode& node);
  void checkShader(unsigned stage, ShaderNode& node);
  void deleteShader(ShaderNode& node);
  void linkProgram(ProgramNode& node);
  void lookUpLocations(ProgramNode& node);
  void checkProgram(ProgramNode& node);
  void deleteProgram(ProgramNode& node);
  // The diagnostic of a failed build on standard output: the options set, by name, then the
  // values the node uses with their current values.
  static void decipherOptions(std::uint64_t options);
  void decipherValues(std::uint64_t valueUsage) const;
  void reportProgramFailure(ProgramNode& node, const std::string& text);

  std::uint64_t m_uniformsAlignMask = ~std::uint64_t(0);
  std::uint64_t m_attribsAlignMask = ~std::uint64_t(0);
  HxSrVisMessageSink* m_client = nullptr;
  HxSrRndNoGLExtensionsRegistry* m_registry = nullptr;
  int m_controlValue = 0;
  unsigned m_flags = 0; // bit 2: uniforms align mask set, bit 3: attributes align mask set
  // A shader was compiled or a program linked since the compiler was last released.
  bool m_holdsCompiler = false;
};
