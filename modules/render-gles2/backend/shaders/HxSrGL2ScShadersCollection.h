#pragma once

#include "HxSrRndNoGLShadersCollection.h"
#include "HxSrVisScShadersCollectionTree.h"
#include "HxSrVisScShadersParser.h"

#include "kit/HxError.h"

#include <array>
#include <memory>
#include <string>

// A shader build stopped by an error message of an op stream: the kit's error, whose
// description is the message, so that whoever reports kit errors shows it.
class HxSrGL2ScBuildError : public HxError
{
public:
  explicit HxSrGL2ScBuildError(const char* text) : HxError(HxString(text)) {}
};

// Keeps every shader source and program asked for, keyed by option bits, each built once.
// Keys are narrowed to the options a source really tests, so option sets that differ only in
// ignored options share an entry. Entries that use a value are dropped when it changes.
class HxSrGL2ScShadersCollection : public virtual HxSrRndNoGLShadersCollection, public HxSrVisScErrorHandler
{
public:
  struct ScDefNode : HxSrVisScShadersCollectionTree::ObjectNode
  {
    Usages usages;
    std::uint8_t flags = 0; // bit 0: mark reset by the clear-mark operations
    std::uint64_t valueUsage() const override { return usages.values; }
  };
  struct ShaderDefNode : ScDefNode
  {
    std::string source;
  };
  struct ProgramDefNode : ScDefNode
  {
    std::array<ShaderDefNode*, kNumShaders> shaders{};
  };
  static constexpr unsigned kProgramTree = kNumShaders;

  HxSrGL2ScShadersCollection();
  ~HxSrGL2ScShadersCollection() override;

  std::uint64_t currentOptions() const { return m_currentOptions; }
  void setCurrentOptions(std::uint64_t options) { m_currentOptions = options; }
  // The default options: those of an attached parser flagged default, else the generated ones.
  std::uint64_t getOptionsDefault() const { return m_parserState ? m_parserState->defaultOptions : m_defaultOptions; }
  void setOptionsDefault() { m_currentOptions = getOptionsDefault(); }

  // Shader definitions supplied at run time in place of the generated tables (null: back to
  // the generated ones). The collection does not own the parser. Entries already built stay.
  void attachParser(const HxSrVisScShadersParser* parser);
  const HxSrVisScShadersParser* parser() const { return m_parser; }
  // What a stage uses, from the parser's definition of it when one is attached.
  Usages getShaderUsages(unsigned stage) const;
  // Names and types, from the parser's definitions when one is attached (an index beyond them
  // throws HxError_InvalidIndex).
  const char* getOptionName(unsigned option) const;
  const char* getValueName(unsigned value) const;
  const char* getAttribName(unsigned attrib) const;
  const char* getUniformName(unsigned uniform) const;
  int getValueType(unsigned value) const;

  // Value setters that drop what depends on a changed value.
  void setValueInt(Value value, std::int32_t number) override;
  void setValueFloat(Value value, float number) override;
  void setValueString(Value value, const char* text) override;
  void setMoveableValues(const MoveableValues& values) override;
  void setValuesDefault() override;
  using HxSrGL2ScGeneratedShaders::setValuesDefault;

  ShaderDefNode* getShader(unsigned stage, std::uint64_t options, const MoveableValues* values = nullptr);
  ProgramDefNode* getProgram(std::uint64_t options, const MoveableValues* values = nullptr);
  ShaderDefNode* getExistShader(unsigned stage, const std::uint64_t* options = nullptr) const;
  ProgramDefNode* getExistProgram(const std::uint64_t* options = nullptr) const;
  bool computeShaderUsages(unsigned stage, Usages& usages, const std::uint64_t* options, bool lookUp, bool compute);
  bool computeProgramUsages(Usages& usages, const std::uint64_t* options, bool lookUp, bool compute,
                            bool lookUpShaders);

  void filterByValuesMask(std::uint64_t valueMask);
  void filterByOptionsMask(std::uint64_t optionMask);
  void filterByProgram(const ProgramDefNode* program);
  void clearPrograms();
  void clearShaders();
  void clearShaders(unsigned stage);
  void clear();
  void clearAq();
  void clearShadersAq();
  void clearShadersAq(unsigned stage);
  void clearProgramsAq();
  // Visits every program until the visitor answers false.
  bool traversePrograms(const std::function<bool(ProgramDefNode&)>& visitor) const;

  bool emitSbWarning(int code, const char* text) override { return true; }
  bool emitSbError(int code, const char* text) override;

protected:
  virtual std::unique_ptr<ShaderDefNode> onCreateNewShaderNode(unsigned stage, std::uint64_t options);
  virtual void onCreateShaderNode(unsigned stage, ShaderDefNode& node, const MoveableValues& values);
  virtual void onDeleteShaderNode(unsigned stage, ShaderDefNode& node) {}
  virtual std::unique_ptr<ProgramDefNode> onCreateNewProgramNode(std::uint64_t options);
  virtual void onCreateProgramNode(ProgramDefNode& node, const MoveableValues& values);
  virtual void onDeleteProgramNode(ProgramDefNode& node) {}

  // Derived classes call this first in their destructor: dropping runs their callbacks.
  void dropEverything();

private:
  class TreesResponder;
  void dropChanged(std::uint64_t changedValues);
  // A build from the parser's definition of a stage: its source (when asked for) and usages.
  bool buildFromParser(unsigned stage, std::uint64_t options, const MoveableValues& values, unsigned mode,
                       Usages& usages, std::string* source);

  // What the collection keeps of an attached parser: its default options and a usages record.
  struct ParserState
  {
    std::uint64_t defaultOptions = 0;
    Usages usages;
  };
  const HxSrVisScShadersParser* m_parser = nullptr;
  std::shared_ptr<ParserState> m_parserState;

  std::array<std::unique_ptr<TreesResponder>, kNumShaders + 1> m_responders;
  std::array<std::unique_ptr<HxSrVisScShadersCollectionTree>, kNumShaders + 1> m_trees;
  std::uint64_t m_currentOptions;
  std::uint64_t m_defaultOptions;
};
