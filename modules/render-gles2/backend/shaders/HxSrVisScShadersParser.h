#pragma once

#include "HxSrVisScOps.h"

#include <cstdint>
#include <string>
#include <vector>

// Shader definitions supplied at run time in place of the generated tables: options, values,
// attribute and uniform names, the text table and one op array per stage, each stage with the
// lists of what it uses. How they are read from their text is the supplier's affair; a shader
// collection with one attached builds its shaders from these.
class HxSrVisScShadersParser
{
public:
  struct OptionDef
  {
    std::string name;
    bool isDefault = false;
  };
  struct ValueDef
  {
    int type = 0; // 0 integer, 1 float, 2 text
    std::string name;
    std::string text;
    std::int32_t intValue = 0;
    float floatValue = 0;
  };
  struct ShaderDef
  {
    std::string name;
    std::vector<HxSrVisScOps::Op> ops;
    std::vector<unsigned> options, values, attribs, uniforms;
  };

  std::vector<OptionDef> options;
  std::vector<ValueDef> values;
  std::vector<std::string> attribs;
  std::vector<std::string> uniforms;
  std::vector<std::string> texts;
  std::vector<ShaderDef> shaders;

  // The stage of that name; HxError_InvalidIndex when there is none.
  const ShaderDef& shader(const std::string& stage) const;
  // What a stage uses, as its definition lists it.
  const std::vector<unsigned>& getShaderOptionsStat(const std::string& stage) const { return shader(stage).options; }
  const std::vector<unsigned>& getShaderValuesStat(const std::string& stage) const { return shader(stage).values; }
  const std::vector<unsigned>& getShaderAttribsStat(const std::string& stage) const { return shader(stage).attribs; }
  const std::vector<unsigned>& getShaderUniformsStat(const std::string& stage) const { return shader(stage).uniforms; }
};
