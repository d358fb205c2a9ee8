#pragma once

#include <cstdint>

#include "kit/HxKitExport.h"
#include "kit/HxString.h"

// A moment as a Julian day number and the milliseconds past midnight of that day.
class HXKIT_EXPORT HxTimeStamp {
public:
  enum InitialValue { kInitZero = 1, kInitLocalTime = 2, kInitUniversalTime = 3 };

  HxTimeStamp() = default;
  explicit HxTimeStamp(InitialValue init);
  HxTimeStamp(short month, short day, short year, short hour = 0, short minute = 0, short second = 0,
              short millisecond = 0);

  void getDate(short& month, short& day, short& year) const;
  // A date outside the Gregorian calendar's months and days throws kInvalidInput.
  void setDate(short month, short day, short year);
  void getTime(short& hour, short& minute, short& second, short& millisecond) const;
  void setTime(short hour, short minute, short second, short millisecond);

  int32_t julianDay() const { return m_julianDay; }
  int32_t msecsPastMidnight() const { return m_msecsPastMidnight; }
  void setJulianDay(int32_t julianDay) { m_julianDay = julianDay; }
  void setMsecsPastMidnight(int32_t msecs);
  // One number that orders time stamps as they follow each other.
  int64_t packedValue() const;

  void getLocalTime();
  void getUniversalTime();
  void localToUniversal();
  void universalToLocal();

  // The moment written by the C library's wcsftime rules ("%Y-%m-%d %H:%M:%S").
  void strftime(const HxString& format, HxString& result) const;

  bool operator==(const HxTimeStamp& other) const { return packedValue() == other.packedValue(); }
  bool operator!=(const HxTimeStamp& other) const { return packedValue() != other.packedValue(); }
  bool operator<(const HxTimeStamp& other) const { return packedValue() < other.packedValue(); }
  bool operator>(const HxTimeStamp& other) const { return packedValue() > other.packedValue(); }

private:
  void setFromSeconds(int64_t secondsSince1970, int32_t millisecond);
  int64_t secondsSince1970() const;

  int32_t m_julianDay = 0;
  int32_t m_msecsPastMidnight = 0;
};
