#pragma once

#include "HxSrVisScDefinitions.h"
#include "HxSrVisScIntBitsDynamicArrayBase.h"
#include "HxSrVisScShadersParser.h"

#include <string>
#include <vector>

// The shader source builder over parser definitions: the same op language as over the
// generated tables, with any number of options, values read by their own rows' types, the
// parser's text table (references checked against it) and usages collected as growable bits.
class HxSrVisScGenForParser
{
public:
  struct UsagesCollector
  {
    HxSrVisScIntBitsDynamicArrayBase options, values, attribs, uniforms;
    // The first 64 of each, as the masks of a generated build.
    HxSrVisScOps::Usages masks() const
    {
      return {options.lowWord(), values.lowWord(), attribs.lowWord(), uniforms.lowWord()};
    }
  };
  // The values of a build: one slot per parser value row, a number or a text by the row's type.
  class Values : public HxSrVisScValuesAccess
  {
  public:
    Values(const HxSrVisScShadersParser& parser, std::vector<std::uint32_t> numbers, std::vector<std::string> texts);
    int valueType(std::uint32_t value) const override;
    std::int32_t valueInt(std::uint32_t value) const override;
    float valueFloat(std::uint32_t value) const override;
    const std::string& valueText(std::uint32_t value) const override;
    // The text a value reference names: the value's own text for a text row, else its number
    // written out.
    std::string decipherStringValue(std::uint32_t value) const;

  private:
    const HxSrVisScShadersParser::ValueDef& row(std::uint32_t value) const;
    const HxSrVisScShadersParser& m_parser;
    std::vector<std::uint32_t> m_numbers;
    std::vector<std::string> m_texts;
    mutable std::string m_deciphered;
  };

  // The source of a stage (empty when a message stopped the build), its usages in `usages`.
  static std::string buildShaderSource(const HxSrVisScShadersParser& parser, const std::string& stage,
                                       const HxSrVisScVariableOptions& options, const Values& values,
                                       HxSrVisScErrorHandler* handler, UsagesCollector* usages);
  // Usage mode: false when a message stopped the walk.
  static bool computeShaderUsages(const HxSrVisScShadersParser& parser, const std::string& stage,
                                  const HxSrVisScVariableOptions& options, const Values& values,
                                  HxSrVisScErrorHandler* handler, UsagesCollector& usages);
};
