#include "kit/HxTimeStamp.h"

#include <ctime>
#include <cwchar>
#include <sys/time.h>
#include <vector>

#include "kit/HxError.h"

namespace {

const int32_t kMsecsPerDay = 86400000;
const int32_t kJulianDayOf1970 = 2440588;

// Gregorian date to Julian day number and back (Fliegel and Van Flandern).
int32_t toJulianDay(int year, int month, int day)
{
  int a = (14 - month) / 12;
  int y = year + 4800 - a;
  int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void fromJulianDay(int32_t jd, int& year, int& month, int& day)
{
  int a = jd + 32044;
  int b = (4 * a + 3) / 146097;
  int c = a - 146097 * b / 4;
  int d = (4 * c + 3) / 1461;
  int e = c - 1461 * d / 4;
  int m = (5 * e + 2) / 153;
  day = e - (153 * m + 2) / 5 + 1;
  month = m + 3 - 12 * (m / 10);
  year = 100 * b + d - 4800 + m / 10;
}

bool isValidDate(int year, int month, int day)
{
  if (month < 1 || month > 12 || day < 1)
    return false;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

} // namespace

HxTimeStamp::HxTimeStamp(InitialValue init)
{
  if (init == kInitLocalTime)
    getLocalTime();
  else if (init == kInitUniversalTime)
    getUniversalTime();
}

HxTimeStamp::HxTimeStamp(short month, short day, short year, short hour, short minute, short second,
                         short millisecond)
{
  setDate(month, day, year);
  setTime(hour, minute, second, millisecond);
}

void HxTimeStamp::getDate(short& month, short& day, short& year) const
{
  int y = 0, m = 0, d = 0;
  fromJulianDay(m_julianDay, y, m, d);
  month = short(m);
  day = short(d);
  year = short(y);
}

void HxTimeStamp::setDate(short month, short day, short year)
{
  if (!isValidDate(year, month, day))
    throw HxError(kInvalidInput, HxString().format(L"Invalid date %d/%d/%d", month, day, year));
  m_julianDay = toJulianDay(year, month, day);
}

void HxTimeStamp::getTime(short& hour, short& minute, short& second, short& millisecond) const
{
  int32_t ms = m_msecsPastMidnight;
  hour = short(ms / 3600000);
  minute = short(ms / 60000 % 60);
  second = short(ms / 1000 % 60);
  millisecond = short(ms % 1000);
}

void HxTimeStamp::setTime(short hour, short minute, short second, short millisecond)
{
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    throw HxError(kInvalidInput, HxString().format(L"Invalid time %d:%d:%d.%d", hour, minute, second, millisecond));
  m_msecsPastMidnight = ((hour * 60 + minute) * 60 + second) * 1000 + millisecond;
}

void HxTimeStamp::setMsecsPastMidnight(int32_t msecs)
{
  if (msecs < 0 || msecs >= kMsecsPerDay)
    throw HxError(kInvalidInput, L"Milliseconds past midnight out of range");
  m_msecsPastMidnight = msecs;
}

int64_t HxTimeStamp::packedValue() const
{
  return int64_t(m_julianDay) * kMsecsPerDay + m_msecsPastMidnight;
}

void HxTimeStamp::getUniversalTime()
{
  timeval now;
  gettimeofday(&now, nullptr);
  setFromSeconds(now.tv_sec, int32_t(now.tv_usec / 1000));
}

void HxTimeStamp::getLocalTime()
{
  getUniversalTime();
  universalToLocal();
}

void HxTimeStamp::universalToLocal()
{
  time_t seconds = time_t(secondsSince1970());
  tm local;
  localtime_r(&seconds, &local);
  setFromSeconds(secondsSince1970() + local.tm_gmtoff, m_msecsPastMidnight % 1000);
}

void HxTimeStamp::localToUniversal()
{
  // The offset in force at the local moment, found from the moment read as universal.
  time_t seconds = time_t(secondsSince1970());
  tm local;
  localtime_r(&seconds, &local);
  setFromSeconds(secondsSince1970() - local.tm_gmtoff, m_msecsPastMidnight % 1000);
}

void HxTimeStamp::strftime(const HxString& format, HxString& result) const
{
  short month, day, year, hour, minute, second, ms;
  getDate(month, day, year);
  getTime(hour, minute, second, ms);
  tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  parts.tm_wday = (m_julianDay + 1) % 7;
  parts.tm_yday = m_julianDay - toJulianDay(year, 1, 1);
  parts.tm_isdst = -1;
  std::vector<wchar_t> buffer(256);
  for (;;) {
    size_t written = std::wcsftime(buffer.data(), buffer.size(), format.c_str(), &parts);
    if (written > 0 || format.isEmpty() || buffer.size() > 65536) {
      result = HxString(buffer.data(), int(written));
      return;
    }
    buffer.resize(buffer.size() * 4);
  }
}

void HxTimeStamp::setFromSeconds(int64_t secondsSince1970, int32_t millisecond)
{
  int64_t days = secondsSince1970 / 86400;
  int64_t rest = secondsSince1970 % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  m_julianDay = int32_t(days + kJulianDayOf1970);
  m_msecsPastMidnight = int32_t(rest * 1000 + millisecond);
}

int64_t HxTimeStamp::secondsSince1970() const
{
  return int64_t(m_julianDay - kJulianDayOf1970) * 86400 + m_msecsPastMidnight / 1000;
}
