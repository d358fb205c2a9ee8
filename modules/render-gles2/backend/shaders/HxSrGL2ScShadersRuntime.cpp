#include "HxSrGL2ScShadersRuntime.h"

#include "gl/GLES2EntryPoints.h"
#include "srvis/HxSrRndNoGLExtensionsRegistry.h"
#include "srvis/HxSrVisMessageSink.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned kCompiled = 2u;
constexpr unsigned kLinked = 2u;
constexpr unsigned kUniformsAligned = 1u << 2;
constexpr unsigned kAttribsAligned = 1u << 3;

const GLenum g_stageTypes[] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, GL_GEOMETRY_SHADER};

// The info log of a shader or program object, through that kind's two GL queries.
template <class GetParameter, class GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog)
{
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(std::size_t(length > 0 ? length : 0), '\0');
  if (length > 0)
    getLog(object, length, nullptr, log.data());
  return log.c_str();
}

std::string shaderLog(GLuint shader)
{
  return infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::string programLog(GLuint program)
{
  return infoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

unsigned countBelowHighest(std::uint64_t mask)
{
  unsigned count = 0;
  for (unsigned i = 0; i < 64; ++i)
    if ((mask >> i) & 1u)
      count = i + 1;
  return count;
}

std::vector<unsigned> alignedIndices(unsigned count, std::uint64_t alignMask, std::uint64_t usage)
{
  std::vector<unsigned> indices;
  for (unsigned i = 0; i < count; ++i)
    if ((alignMask & usage) >> i & 1u)
      indices.push_back(i);
  return indices;
}

template <typename... Args>
std::string formatted(const char* format, Args... args)
{
  const int length = std::snprintf(nullptr, 0, format, args...);
  std::string text(std::size_t(length > 0 ? length : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

} // namespace

bool hxSrGL2_shaderLayout_stub(unsigned, const HxSrGL2ScShaderLayoutNode&, int, HxSrGL2ScShadersRuntime&)
{
  return false;
}

bool hxSrGL2_shaderLayout_geometry(unsigned program, const HxSrGL2ScShaderLayoutNode& node, int parameter,
                                   HxSrGL2ScShadersRuntime& runtime)
{
  HxSrRndNoGLExtensionsRegistry* registry = runtime.extensionsRegistry();
  if (!registry)
    return false;
  // Geometry parameters of a program exist only with the geometry-shader4 extensions, under
  // their tokens; core GL takes the layout from the source and rejects these (its
  // GL_GEOMETRY_INPUT_TYPE and the like are queries of a linked program, never set).
  if (!registry->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::GeometryShader))
    return true;
  if (parameter < 0)
    registry->glProgramParameteri(program, GL_GEOMETRY_VERTICES_OUT_ARB, std::atoi(node.value.c_str()));
  else if (node.storage && std::string(node.storage) == "out")
    registry->glProgramParameteri(program, GL_GEOMETRY_OUTPUT_TYPE_ARB, parameter);
  else
    registry->glProgramParameteri(program, GL_GEOMETRY_INPUT_TYPE_ARB, parameter);
  return true;
}

HxSrGL2ScShadersRuntime::HxSrGL2ScShadersRuntime() = default;

HxSrGL2ScShadersRuntime::~HxSrGL2ScShadersRuntime()
{
  // Drop here, while this class's callbacks can still delete the GL objects.
  dropEverything();
}

void HxSrGL2ScShadersRuntime::setUniformsAlignMask(std::uint64_t mask)
{
  m_uniformsAlignMask = mask;
  m_flags |= kUniformsAligned;
}

void HxSrGL2ScShadersRuntime::resetUniformsAlignMask()
{
  m_uniformsAlignMask = ~std::uint64_t(0);
  m_flags &= ~kUniformsAligned;
}

void HxSrGL2ScShadersRuntime::setAttribsAlignMask(std::uint64_t mask)
{
  m_attribsAlignMask = mask;
  m_flags |= kAttribsAligned;
}

void HxSrGL2ScShadersRuntime::resetAttribsAlignMask()
{
  m_attribsAlignMask = ~std::uint64_t(0);
  m_flags &= ~kAttribsAligned;
}

void HxSrGL2ScShadersRuntime::clearUniformControl(unsigned uniform, int value)
{
  traversePrograms([uniform, value](ProgramDefNode& node) {
    auto& program = static_cast<ProgramNode&>(node);
    if (program.uniformCount > uniform)
      program.uniformControls[uniform] = value;
    if (uniform < program.sentVersions.size())
      program.sentVersions[uniform] = std::uint32_t(value);
    return true;
  });
}

void HxSrGL2ScShadersRuntime::emitError(const char* text) const
{
  if (m_client)
    m_client->emitError(text);
}

bool HxSrGL2ScShadersRuntime::emitSbWarning(int, const char* text)
{
  if (m_client)
    m_client->emitWarning(text);
  return true;
}

bool HxSrGL2ScShadersRuntime::emitSbError(int, const char* text)
{
  emitError(text);
  return false;
}

std::string HxSrGL2ScShadersRuntime::optionBitsText(std::uint64_t options)
{
  std::string text(kNumOptions, '0');
  for (unsigned i = 0; i < kNumOptions; ++i)
    if ((options >> i) & 1u)
      text[i] = '1';
  return text;
}

std::unique_ptr<HxSrGL2ScShadersCollection::ShaderDefNode> HxSrGL2ScShadersRuntime::onCreateNewShaderNode(unsigned,
                                                                                                          std::uint64_t)
{
  return std::make_unique<ShaderNode>();
}

void HxSrGL2ScShadersRuntime::onCreateShaderNode(unsigned stage, ShaderDefNode& node, const MoveableValues& values)
{
  HxSrGL2ScShadersCollection::onCreateShaderNode(stage, node, values);
  auto& shader = static_cast<ShaderNode&>(node);
  compileShader(stage, shader);
  checkShader(stage, shader);
}

void HxSrGL2ScShadersRuntime::onDeleteShaderNode(unsigned stage, ShaderDefNode& node)
{
  deleteShader(static_cast<ShaderNode&>(node));
  HxSrGL2ScShadersCollection::onDeleteShaderNode(stage, node);
}

std::unique_ptr<HxSrGL2ScShadersCollection::ProgramDefNode>
HxSrGL2ScShadersRuntime::onCreateNewProgramNode(std::uint64_t)
{
  return std::make_unique<ProgramNode>();
}

void HxSrGL2ScShadersRuntime::onCreateProgramNode(ProgramDefNode& node, const MoveableValues& values)
{
  HxSrGL2ScShadersCollection::onCreateProgramNode(node, values);
  auto& program = static_cast<ProgramNode&>(node);
  linkProgram(program);
  checkProgram(program);
}

void HxSrGL2ScShadersRuntime::onDeleteProgramNode(ProgramDefNode& node)
{
  deleteProgram(static_cast<ProgramNode&>(node));
  HxSrGL2ScShadersCollection::onDeleteProgramNode(node);
}

void HxSrGL2ScShadersRuntime::compileShader(unsigned stage, ShaderNode& node)
{
  if (node.compiled() || stage > 2 || node.source.empty())
    return;
  if (!HxSrGL2ScShaderLayout::parseShaderNode(node.source, node.layouts))
    emitError("Shader layout parsing error (shader source code syntax error).");
  node.shader = glCreateShader(g_stageTypes[stage]);
  const char* source = node.source.c_str();
  glShaderSource(node.shader, 1, &source, nullptr);
  glCompileShader(node.shader);
  m_holdsCompiler = true;
  node.flags |= kCompiled;
}

void HxSrGL2ScShadersRuntime::checkShader(unsigned stage, ShaderNode& node)
{
  if (!node.compiled())
    return;
  GLint status = GL_FALSE;
  glGetShaderiv(node.shader, GL_COMPILE_STATUS, &status);
  if (status) {
    node.source.clear(); // only the GL name is needed from now on
    return;
  }
  const std::string log = shaderLog(node.shader);
  deleteShader(node);
  const std::string bits = optionBitsText(node.key);
  decipherOptions(node.key);
  decipherValues(node.usages.values);
  if (log.empty())
    emitError(formatted("Failed to compile %s shader (\"%s\").", getShaderName(stage), bits.c_str()).c_str());
  else
    emitError((formatted("Failed to compile %s shader (\"%s\"):\n", getShaderName(stage), bits.c_str()) + log).c_str());
}

void HxSrGL2ScShadersRuntime::deleteShader(ShaderNode& node)
{
  if (!node.compiled())
    return;
  node.layouts.reset();
  glDeleteShader(node.shader);
  node.shader = 0;
  node.flags &= ~kCompiled;
}

void HxSrGL2ScShadersRuntime::linkProgram(ProgramNode& node)
{
  if (node.linked())
    return;
  GLuint program = glCreateProgram();
  bool anyLayout = false;
  for (ShaderDefNode* stage : node.shaders) {
    auto* shader = static_cast<ShaderNode*>(stage);
    if (shader && shader->compiled()) {
      glAttachShader(program, shader->shader);
      anyLayout = anyLayout || shader->layouts;
    }
  }
  glBindAttribLocation(program, 0, getAttribName(a_VertPosition));
  if (anyLayout) {
    for (ShaderDefNode* stage : node.shaders) {
      auto* shader = static_cast<ShaderNode*>(stage);
      if (!shader || !shader->compiled())
        continue;
      for (const HxSrGL2ScShaderLayoutNode* layout = shader->layouts.get(); layout; layout = layout->next.get()) {
        if (!layout->qualifier->apply(program, *layout, layout->qualifier->parameter, *this)) {
          glDeleteProgram(program);
          emitError("Program parameters applying error (incorrectly specified shader layout).");
          break;
        }
      }
    }
  }
  glLinkProgram(program);
  m_holdsCompiler = true;
  GLint status = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &status);
  node.program = program;
  node.flags |= kLinked;
  if (status)
    lookUpLocations(node);
}

void HxSrGL2ScShadersRuntime::releaseCompiler()
{
  if (!m_holdsCompiler)
    return;
  glReleaseShaderCompiler_hfn_();
  m_holdsCompiler = false;
}

void HxSrGL2ScShadersRuntime::lookUpLocations(ProgramNode& node)
{
  node.attribCount = countBelowHighest(node.usages.attribs);
  node.uniformCount = countBelowHighest(node.usages.uniforms);
  node.attribLocations.assign(node.attribCount, -1);
  node.uniformLocations.assign(node.uniformCount, -1);
  node.uniformControls.assign(node.uniformCount, m_controlValue);
  bool complete = true;
  for (unsigned i = 0; i < node.attribCount && complete; ++i) {
    if (!((node.usages.attribs >> i) & 1u))
      continue;
    node.attribLocations[i] = glGetAttribLocation(node.program, getAttribName(Attrib(i)));
    complete = node.attribLocations[i] != -1;
  }
  for (unsigned i = 0; i < node.uniformCount && complete; ++i) {
    if (!((node.usages.uniforms >> i) & 1u))
      continue;
    node.uniformLocations[i] = glGetUniformLocation(node.program, getUniformName(Uniform(i)));
    complete = node.uniformLocations[i] != -1;
  }
  if (m_flags & kUniformsAligned)
    node.alignedUniforms = alignedIndices(node.uniformCount, m_uniformsAlignMask, node.usages.uniforms);
  if (m_flags & kAttribsAligned)
    node.alignedAttribs = alignedIndices(node.attribCount, m_attribsAlignMask, node.usages.attribs);
}

void HxSrGL2ScShadersRuntime::checkProgram(ProgramNode& node)
{
  if (!node.linked())
    return;
  const std::string bits = optionBitsText(node.key);
  GLint status = GL_FALSE;
  glGetProgramiv(node.program, GL_LINK_STATUS, &status);
  if (!status) {
    const std::string log = programLog(node.program);
    reportProgramFailure(node, log.empty()
                                   ? formatted("Failed to link shading program (\"%s\").", bits.c_str())
                                   : formatted("Failed to link shading program (\"%s\"):\n", bits.c_str()) + log);
    return;
  }
  for (unsigned i = 0; i < node.attribCount; ++i)
    if (((node.usages.attribs >> i) & 1u) && node.attribLocations[i] == -1)
      return reportProgramFailure(node, formatted("Failed to get attrib (\"%s\") location in shading program (\"%s\").",
                                                  getAttribName(Attrib(i)), bits.c_str()));
  for (unsigned i = 0; i < node.uniformCount; ++i)
    if (((node.usages.uniforms >> i) & 1u) && node.uniformLocations[i] == -1)
      return reportProgramFailure(node,
                                  formatted("Failed to get uniform (\"%s\") location in shading program (\"%s\").",
                                            getUniformName(Uniform(i)), bits.c_str()));
}

void HxSrGL2ScShadersRuntime::reportProgramFailure(ProgramNode& node, const std::string& text)
{
  const std::uint64_t key = node.key;
  const std::uint64_t values = node.usages.values;
  deleteProgram(node);
  decipherOptions(key);
  decipherValues(values);
  emitError(text.c_str());
}

void HxSrGL2ScShadersRuntime::deleteProgram(ProgramNode& node)
{
  if (!node.linked())
    return;
  glDeleteProgram(node.program);
  node.program = 0;
  node.flags &= ~kLinked;
  node.uniformLocations.clear();
  node.uniformControls.clear();
  node.attribLocations.clear();
  node.alignedUniforms.clear();
  node.alignedAttribs.clear();
  node.uniformCount = node.attribCount = 0;
}

void HxSrGL2ScShadersRuntime::decipherOptions(std::uint64_t options)
{
  std::printf("Decipher option bits (%s):\n", optionBitsText(options).c_str());
  unsigned inGroup = 0;
  for (unsigned i = 0; i < kNumOptions; ++i) {
    if (!((options >> i) & 1u))
      continue;
    std::printf("%s%s", inGroup == 0 ? "[" : ",", HxSrGL2ScGeneratedShaders::getOptionName(Option(i)));
    if (++inGroup == 8) {
      std::printf("]\n");
      inGroup = 0;
    }
  }
  if (inGroup)
    std::printf("]\n");
}

void HxSrGL2ScShadersRuntime::decipherValues(std::uint64_t valueUsage) const
{
  for (unsigned i = 0; i < kNumValues; ++i) {
    if (!((valueUsage >> i) & 1u))
      continue;
    const Value value = Value(i);
    switch (getValueType(value)) {
    case 0: std::printf("[value:int:%s:%d]\n", getValueName(value), getValueInt(value)); break;
    case 1: std::printf("[value:float:%s:%f]\n", getValueName(value), double(getValueFloat(value))); break;
    default: std::printf("[value:string:%s:%s]\n", getValueName(value), getValueString(value).c_str()); break;
    }
  }
  std::printf("eof(decipher)\n");
  std::fflush(stdout);
}
