#pragma once
// The state a render's stream expects where it begins (input) and leaves where it ends
// (output), one reference held on each connection. The shared null connection, which
// stands for no state, is not counted.

#include "transitions/HxSrRndSgStreamConnection.h"

class HxSrRndSgStreamConnections {
 public:
  HxSrRndSgStreamConnections() = default;
  ~HxSrRndSgStreamConnections() { clear(); }
  HxSrRndSgStreamConnections(const HxSrRndSgStreamConnections& other) { *this = other; }
  HxSrRndSgStreamConnections& operator=(const HxSrRndSgStreamConnections& other) {
    setInput(other.m_input);
    setOutput(other.m_output);
    return *this;
  }

  HxSrRndSgStreamConnection* input() const { return m_input; }
  HxSrRndSgStreamConnection* output() const { return m_output; }
  void setInput(HxSrRndSgStreamConnection* c) { exchange(m_input, c); }
  void setOutput(HxSrRndSgStreamConnection* c) { exchange(m_output, c); }
  void clear() {
    setInput(nullptr);
    setOutput(nullptr);
  }

 private:
  static bool counted(const HxSrRndSgStreamConnection* c) { return c && c->m_transitionStream; }
  static void exchange(HxSrRndSgStreamConnection*& slot, HxSrRndSgStreamConnection* c) {
    if (slot == c) return;
    if (counted(c)) c->addRef();
    HxSrRndSgStreamConnection* old = slot;
    slot = c;
    if (counted(old)) old->release();
  }

  HxSrRndSgStreamConnection* m_input = nullptr;
  HxSrRndSgStreamConnection* m_output = nullptr;
};
