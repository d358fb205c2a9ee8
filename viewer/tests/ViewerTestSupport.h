#pragma once

#include <QString>
#include <gtest/gtest.h>

// Every viewer test runs with its own settings store and an application object.
// The store lives in a temporary configuration folder made once per test process
// (ctest starts one process per test) and is emptied before each test.
class ViewerTest : public ::testing::Test
{
protected:
  void SetUp() override;

  static QString testDataPath(const QString& name);
};
