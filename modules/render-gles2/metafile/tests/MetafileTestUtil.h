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
  try {
    f();
  } catch (const HxError& e) {
    return long(e.code());
  }
  return -1;
}
