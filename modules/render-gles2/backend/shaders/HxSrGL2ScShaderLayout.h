#pragma once

#include <memory>
#include <string>

class HxSrGL2ScShadersRuntime;

// One qualifier of a "layout(...)" list that was commented out of a source below GLSL 1.40,
// kept so that link time can apply it as a program parameter.
struct HxSrGL2ScShaderLayoutNode
{
  struct QualifierType
  {
    const char* name;
    bool takesValue;
    bool (*apply)(unsigned program, const HxSrGL2ScShaderLayoutNode& node, int parameter,
                  HxSrGL2ScShadersRuntime& runtime);
    int parameter;
  };

  const QualifierType* qualifier = nullptr;
  std::string value;             // decimal text, for qualifiers that take a value
  const char* storage = nullptr; // "in", "out" or none
  std::string declaration;
  std::unique_ptr<HxSrGL2ScShaderLayoutNode> next;
};

class HxSrGL2ScShaderLayout
{
public:
  // Comments the layout lists of a source below version 140 out, appending their qualifiers to
  // `layouts`. False on a syntax error; the source then stays as far as the parse got.
  static bool parseShaderNode(std::string& source, std::unique_ptr<HxSrGL2ScShaderLayoutNode>& layouts);
  static const HxSrGL2ScShaderLayoutNode::QualifierType* findQualifier(const std::string& name);
};

bool hxSrGL2_shaderLayout_stub(unsigned program, const HxSrGL2ScShaderLayoutNode& node, int parameter,
                               HxSrGL2ScShadersRuntime& runtime);
bool hxSrGL2_shaderLayout_geometry(unsigned program, const HxSrGL2ScShaderLayoutNode& node, int parameter,
                                   HxSrGL2ScShadersRuntime& runtime);
