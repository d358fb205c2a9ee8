#pragma once

#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <string>

// A test with the SDK initialised for its duration.
class SdkSession : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }

  HxSkDatabaseId newDatabase() { return hxSkGetFactory().createDatabase(); }
};

inline HxString hx(const std::string& ascii)
{
  const std::wstring wide(ascii.begin(), ascii.end());
  return HxString(wide.c_str());
}

inline std::string ascii(const HxString& s)
{
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p)
    out += static_cast<char>(*p);
  return out;
}

// The result of an operation that reports through an HxSkError.
template <class F>
HxSkResult errorOf(F&& f)
{
  try
  {
    f();
  }
  catch (const HxSkError& e)
  {
    return e.code();
  }
  return eHxSkOk;
}
