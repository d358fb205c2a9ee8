#pragma once
// Runs calls against a model in each access mode and checks which the model's
// access guard refuses, with which code and under which function's name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sdai/HxDAIDaiException.h"
#include "sdai/HxDAIModel.h"

namespace AccessChecks {

// What a call was refused with: code 0 and no function when it was not.
struct Refusal
{
  unsigned int code = 0;
  std::string function;
};

inline Refusal refusalOf(const std::function<void()>& call)
{
  Refusal r;
  try {
    call();
  } catch (const HxDAI::DaiException& e) {
    r.code = e.code();
    r.function = e.function();
  }
  return r;
}

// Which access a call needs.
enum Check
{
  kRead,
  kWrite,
  kNone
};

// A call that needs an access; name is the function a refusal names.
struct Call
{
  const char* name;
  Check check;
  std::function<void()> call;
};

// Runs every call with the model closed, then open read-only, then read-write:
// reads are refused with 190 only while closed, writes with 180 until the model
// is writable, calls that need no access never. No call keeps a reference on
// the model. afterMode runs once each mode's calls are done (the mode's write
// refusal code, 0 once writable).
inline void expectRefusalsInEveryMode(HxDAI::Model& model, const std::vector<Call>& calls,
                                      const std::function<void(unsigned int)>& afterMode = {})
{
  struct Mode
  {
    std::function<void()> set;
    unsigned int read, write;
  };
  const Mode modes[] = {
      {[&] { model.close(); }, 190, 180},
      {[&] { model.openReadOnly(); }, 0, 180},
      {[&] { model.openReadWrite(); }, 0, 0},
  };
  for (const Mode& mode : modes) {
    mode.set();
    for (const Call& c : calls) {
      const unsigned int expected = c.check == kRead ? mode.read : c.check == kWrite ? mode.write : 0;
      const long refs = model.numRefs();
      const Refusal refusal = refusalOf(c.call);
      EXPECT_EQ(refusal.code, expected) << c.name << " in mode " << model.mode();
      EXPECT_EQ(refusal.function, expected ? c.name : "");
      EXPECT_EQ(model.numRefs(), refs) << c.name << " keeps a reference on the model";
    }
    if (afterMode)
      afterMode(mode.write);
  }
}

} // namespace AccessChecks
