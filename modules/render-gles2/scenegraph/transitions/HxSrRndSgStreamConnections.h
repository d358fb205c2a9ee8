#pragma once
// The state a stream expects where it begins (input) and leaves where it ends (output),
// one reference held on each connection.

#include "transitions/HxSrRndSgStreamConnectionHandle.h"

class HxSrRndSgStreamConnections
{
public:
  HxSrRndSgStreamConnection* input() const { return m_input.get(); }
  HxSrRndSgStreamConnection* output() const { return m_output.get(); }
  void setInput(HxSrRndSgStreamConnection* c) { m_input.reset(c); }
  void setOutput(HxSrRndSgStreamConnection* c) { m_output.reset(c); }
  void clear()
  {
    setInput(nullptr);
    setOutput(nullptr);
  }

private:
  HxSrRndSgStreamConnectionHandle m_input;
  HxSrRndSgStreamConnectionHandle m_output;
};
