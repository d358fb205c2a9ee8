/*
 * Writes test records into a container field by field and turns a finished record stream back into
 * readable text. StreamBuilder hands each value to a container writer, and its destructor
 * completes the writing, so a builder should go out of scope before its container is read.
 * describeRecords walks such a stream with the metafile parser and skips padding, while thrownCode
 * turns an expected HxError into a number a test can compare.
 */
#pragma once
// Small helpers that build record streams byte by byte for the tests.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "format/HxMetafileContainerIO.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "kit/HxError.h"

// Appends raw values to a container through a container writer.
class StreamBuilder {
 public:
  explicit StreamBuilder(HxSrVisFlatMetafileContainer& c) { m_writer.setContainer(&c); }
  ~StreamBuilder() { m_writer.completeWriting(); }

  template <class T>
  StreamBuilder& put(T value) {
    // The type of the argument fixes the width: put(2.0) writes eight bytes, put(0) usually four.
    // Callers therefore name the type wherever a record field has another size.
    m_writer.write(&value, sizeof value, true);
    return *this;
  }
  StreamBuilder& type(uint8_t recType) { return put(recType); }
  StreamBuilder& bytes(std::initializer_list<uint8_t> values) {
    for (uint8_t v : values) put(v);
    return *this;
  }
  template <class T>
  StreamBuilder& repeat(T value, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) put(value);
    return *this;
  }

 private:
  HxSrVisFlatMetafileContainerWriter m_writer;
};

// Result code of the HxError a callable throws, or -1 when it throws none.
template <class F>
long thrownCode(F&& f) {
  // Exceptions of other types are not caught here and pass on to the caller.
  try {
    f();
  } catch (const HxError& e) {
    return long(e.code());
  }
  return -1;
}

#include <sstream>
#include <string>

#include "format/HxSrVisMetafileParser.h"

// One line per record: its name and its fields (integers, floats with 6 digits).
inline std::vector<std::string> describeRecords(const HxBaseMetafileContainer& c,
                                                HxSrVisMetafileParser::Scheme scheme =
                                                    HxSrVisMetafileParser::kScheme0) {
  using Parser = HxSrVisMetafileParser;
  std::vector<std::string> lines;
  Parser parser;
  parser.initialize(&c, scheme);
  std::ostringstream line;
  for (;;) {
    const Parser::VarState& s = parser.nextStep(Parser::kNextItem);
    // Kind 0 opens a record, so the text collected so far belongs to the one before it. The end
    // marker also comes through here, which flushes the last line.
    if (s.kind == 0 || s.recType == kMrNumTypes) {
      if (!line.str().empty()) lines.push_back(line.str());
      line.str("");
      if (s.recType == kMrNumTypes) return lines;
      if (s.recType == kMrEmpty) continue;  // padding
      const std::wstring name = s.recType == kMrDPoint ? L"DPoint"
                                : s.recType == kMrDLine ? L"DLine"
                                                        : chunkDecode(s.recType);
      line << std::string(name.begin(), name.end());
      continue;
    }
    const Parser::TypeSpec& spec = Parser::s_typeSpec[s.kind];
    for (uint32_t i = 0; i < spec.elementCount; ++i) {
      const uint8_t* p = s.data + i * spec.elementSize;
      line << ' ';
      // Bytes are widened to int because a stream would print them as characters. Wider fields go
      // through memcpy since packed records may leave them unaligned.
      switch (s.kind) {
        case 1: line << int(*p); break;
        case 2: line << int(int8_t(*p)); break;
        case 3: { uint16_t v; std::memcpy(&v, p, 2); line << v; break; }
        case 4: { int16_t v; std::memcpy(&v, p, 2); line << v; break; }
        case 5: { uint32_t v; std::memcpy(&v, p, 4); line << v; break; }
        case 6: { int32_t v; std::memcpy(&v, p, 4); line << v; break; }
        case 7: case 8: { uint64_t v; std::memcpy(&v, p, 8); line << v; break; }
        default:
          if (spec.elementSize == 4) { float v; std::memcpy(&v, p, 4); line << v; }
          else { double v; std::memcpy(&v, p, 8); line << v; }
      }
    }
  }
}
