#include "HxSrVisScGenForParser.h"

#include "HxSrFloatBits.h"
#include "HxSrVisScShadersBuilder.h"
#include "kit/HxError.h"
#include "kit/HxNumberText.h"

#include <cstdio>

const HxSrVisScShadersParser::ShaderDef& HxSrVisScShadersParser::shader(const std::string& stage) const
{
  for (const ShaderDef& definition : shaders)
    if (definition.name == stage)
      return definition;
  throw HxError_InvalidIndex();
}

HxSrVisScGenForParser::Values::Values(const HxSrVisScShadersParser& parser, std::vector<std::uint32_t> numbers,
                                      std::vector<std::string> texts)
    : m_parser(parser), m_numbers(std::move(numbers)), m_texts(std::move(texts))
{
  m_numbers.resize(m_parser.values.size());
  m_texts.resize(m_parser.values.size());
}

const HxSrVisScShadersParser::ValueDef& HxSrVisScGenForParser::Values::row(std::uint32_t value) const
{
  if (value >= m_parser.values.size())
    throw HxError_InvalidIndex();
  return m_parser.values[value];
}

int HxSrVisScGenForParser::Values::valueType(std::uint32_t value) const
{
  return row(value).type;
}

std::int32_t HxSrVisScGenForParser::Values::valueInt(std::uint32_t value) const
{
  row(value);
  return std::int32_t(m_numbers[value]);
}

float HxSrVisScGenForParser::Values::valueFloat(std::uint32_t value) const
{
  row(value);
  return HxSrFloatBits::toFloat(m_numbers[value]);
}

const std::string& HxSrVisScGenForParser::Values::valueText(std::uint32_t value) const
{
  if (row(value).type == 2)
    return m_texts[value];
  m_deciphered = decipherStringValue(value);
  return m_deciphered;
}

std::string HxSrVisScGenForParser::Values::decipherStringValue(std::uint32_t value) const
{
  char text[64];
  switch (row(value).type) {
  case 0: std::snprintf(text, sizeof text, "%d", valueInt(value)); return text;
  case 1: return hxDToStr(double(valueFloat(value)), 'f', 8).c_str();
  default: return m_texts[value];
  }
}

namespace {

std::vector<HxSrVisScFragment> fragmentsOf(const HxSrVisScShadersParser& parser)
{
  std::vector<HxSrVisScFragment> fragments;
  fragments.reserve(parser.texts.size());
  for (const std::string& text : parser.texts)
    fragments.push_back({text.c_str(), text.size()});
  return fragments;
}

} // namespace

std::string HxSrVisScGenForParser::buildShaderSource(const HxSrVisScShadersParser& parser, const std::string& stage,
                                                     const HxSrVisScVariableOptions& options, const Values& values,
                                                     HxSrVisScErrorHandler* handler, UsagesCollector* usages)
{
  const HxSrVisScShadersParser::ShaderDef& shader = parser.shader(stage);
  const std::vector<HxSrVisScFragment> fragments = fragmentsOf(parser);
  HxSrVisScShadersBuilder builder(options, values, fragments.data(), fragments.size(), handler);
  std::string source;
  builder.run(shader.ops.data(), shader.ops.size(), HxSrVisScOps::kSourceMode, usages, &source);
  return source;
}

bool HxSrVisScGenForParser::computeShaderUsages(const HxSrVisScShadersParser& parser, const std::string& stage,
                                                const HxSrVisScVariableOptions& options, const Values& values,
                                                HxSrVisScErrorHandler* handler, UsagesCollector& usages)
{
  const HxSrVisScShadersParser::ShaderDef& shader = parser.shader(stage);
  const std::vector<HxSrVisScFragment> fragments = fragmentsOf(parser);
  HxSrVisScShadersBuilder builder(options, values, fragments.data(), fragments.size(), handler);
  return builder.run(shader.ops.data(), shader.ops.size(), HxSrVisScOps::kUsageMode, &usages, nullptr);
}
