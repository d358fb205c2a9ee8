/*
 * Checks the kit's services for number text, time stamps, variant values, threads, mutexes and
 * queued calls. The number and date tests compare results with fixed expectations, many of them
 * from tables. The thread tests start real threads and join or wait for them before reading what
 * they wrote. Calls queued on an HxApcThread report back through two atomics, and an exception
 * they throw stays with the thread object until it is cleared.
 */
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "kit/HxApc.h"
#include "kit/HxError.h"
#include "kit/HxMutex.h"
#include "kit/HxNumberText.h"
#include "kit/HxRxVariantValue.h"
#include "kit/HxThreads.h"
#include "kit/HxTimeStamp.h"

namespace {

TEST(HxNumberTextTest, WritesRealsWithAFixedDecimalPoint)
{
  struct Case
  {
    double value;
    char format;
    int precision;
    int trim;
    const char* expected;
  };
  // With trim set, trailing zeros go, and so does a decimal point left bare: 3.000000 becomes "3".
  // A negative value that rounds to zero keeps its sign, and 'e' rounds the mantissa, so 1.2345678
  // with 3 digits gives 1.235.
  const Case cases[] = {
      {1.5, 'f', 6, 0, "1.500000"},
      {-0.0000004, 'f', 6, 0, "-0.000000"},
      {2.0 / 3.0, 'f', 8, 0, "0.66666667"},
      {1234.5, 'f', 6, 1, "1234.5"},
      {3.0, 'f', 6, 1, "3"},
      {1e21, 'f', 0, 0, "1000000000000000000000"},
      {12345.678, 'e', 3, 0, "1.235e+04"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hxDToStr(c.value, c.format, c.precision, c.trim), HxAnsiString(c.expected)) << c.expected;
  EXPECT_EQ(hxDToStr(std::numeric_limits<double>::infinity(), 'f', 6), HxAnsiString("inf"));
}

TEST(HxNumberTextTest, ReadsTheLeadingNumber)
{
  struct Case
  {
    const char* text;
    double expected;
    size_t used;
  };
  // The last column counts the characters consumed, including leading spaces: two spaces and
  // "-12.5e1" make 9. A count of 0 tells "no number" from a real zero. Numbers out of range are
  // still consumed whole, giving zero or infinity: 0.00001E314 is 1e309, above the largest double.
  const Case cases[] = {
      {"0.8", 0.8, 3},
      {"  -12.5e1 rest", -125, 9},
      {"+3", 3, 2},
      {"7x", 7, 1},
      {"abc", 0, 0},
      {"", 0, 0},
      {"--5", 0, 0},
      {".5", 0.5, 2},
      {"4.9E-324", 4.9E-324, 8},
      {"-1.E-400", 0, 8},
      {"0.000001e-330", 0, 13},
      {"1.E400", std::numeric_limits<double>::infinity(), 6},
      {"-123456e305", -std::numeric_limits<double>::infinity(), 11},
      {"0.00001E314", std::numeric_limits<double>::infinity(), 11},
  };
  for (const Case& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(hxStrToD(c.text, c.text + std::strlen(c.text), &end), c.expected) << c.text;
    EXPECT_EQ(size_t(end - c.text), c.used) << c.text;
  }
  const wchar_t wide[] = L"2.25 m";
  EXPECT_EQ(hxStrToD(wide, wide + 6), 2.25);
}

TEST(HxNumberTextTest, ReadsNothingPastTheGivenEnd)
{
  // Digits right after the end belong to the next token; no terminator is needed.
  const char text[] = {'1', '2', '.', '5', '7', '7'};
  // Reading on past the fourth character would give 12.577 instead of 12.5. An empty range gives
  // 0.
  const char* end = nullptr;
  EXPECT_EQ(hxStrToD(text, text + 4, &end), 12.5);
  EXPECT_EQ(end, text + 4);
  EXPECT_EQ(hxStrToD(text, text + 2), 12);
  EXPECT_EQ(hxStrToD(text, text), 0);
}

TEST(HxTimeStampTest, CalendarDatesAndTimesRoundTrip)
{
  // The arguments run month, day, year, then the time down to milliseconds. 2024 is a leap year,
  // so 29 February is valid here, while the same day in 2023 throws further down and does not roll
  // over to 1 March.
  HxTimeStamp stamp(2, 29, 2024, 13, 5, 9, 250);
  short month, day, year, hour, minute, second, ms;
  stamp.getDate(month, day, year);
  stamp.getTime(hour, minute, second, ms);
  EXPECT_EQ((std::vector<short>{month, day, year, hour, minute, second, ms}),
            (std::vector<short>{2, 29, 2024, 13, 5, 9, 250}));
  EXPECT_EQ(HxTimeStamp(1, 1, 1970).julianDay(), 2440588);
  HxString text;
  stamp.strftime(L"%Y-%m-%d %H:%M:%S (%a)", text);
  EXPECT_EQ(text, HxString(L"2024-02-29 13:05:09 (Thu)"));

  // Packed values sort by time: the last millisecond of 2023 comes before midnight of the next
  // day.
  EXPECT_LT(HxTimeStamp(12, 31, 2023, 23, 59, 59, 999).packedValue(), HxTimeStamp(1, 1, 2024).packedValue());
  EXPECT_THROW(HxTimeStamp(2, 29, 2023), HxError);
  EXPECT_THROW(stamp.setTime(24, 0, 0, 0), HxError);

  // The time zone of the machine doesn't matter, as only the way to local time and back is
  // compared.
  HxTimeStamp now(HxTimeStamp::kInitUniversalTime);
  HxTimeStamp local = now;
  local.universalToLocal();
  local.localToUniversal();
  EXPECT_EQ(local, now);
  EXPECT_GT(now.julianDay(), HxTimeStamp(1, 1, 2020).julianDay());
}

TEST(HxRxVariantValueTest, HoldsAndConvertsValues)
{
  HxRxVariantValue flag(false);
  EXPECT_FALSE(flag->getBool());
  EXPECT_EQ(flag->numRefs(), 1);
  // 2 to the 40th is 1099511627776, so it needs 64 bits; getInt32 throws and doesn't cut it off.
  HxRxVariantValue big(int64_t(1) << 40);
  EXPECT_EQ(big->getInt64(), int64_t(1) << 40);
  EXPECT_THROW(big->getInt32(), HxError) << "too large for 32 bits";
  EXPECT_EQ(HxRxVariantValue(L"2.5")->getDouble(), 2.5);
  EXPECT_EQ(HxRxVariantValue(7)->getString(), HxString(L"7"));
  HxRxObjectPtr object = HxRxVariantValue(1.0);
  EXPECT_EQ(HxRxVariantValue(object)->getRxObjectPtr().get(), object.get());
  EXPECT_TRUE(HxRxVariantValue()->isEmpty());
}

TEST(HxThreadsTest, CountsThreadsAndGivesThreadIds)
{
  // The counter is shared by the whole process, so the test compares with the starting count and
  // takes back what it added.
  unsigned int before = hxThreadsCounter();
  hxThreadsCounter().increase(2);
  EXPECT_EQ(hxThreadsCounter().count(), before + 2);
  hxThreadsCounter().decrease(2);
  EXPECT_EQ(hxThreadsCounter().count(), before);

  std::set<unsigned int> ids{hxGetCurrentThreadId()};
  std::thread other([&] { ids.insert(hxGetCurrentThreadId()); });
  other.join();
  EXPECT_EQ(ids.size(), 2u);
}

TEST(HxThreadsTest, UsableCoresAreThoseTheThreadMayRunOn)
{
  // An id of 0 means the calling thread, whose allowed cores may be fewer than the machine has.
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  EXPECT_EQ(hxUsableCores(), static_cast<unsigned int>(CPU_COUNT(&allowed)));

  // A thread held to one core counts one, whatever the machine has.
  std::thread held([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &allowed)) {
        CPU_SET(cpu, &one);
        break;
      }
    // The affinity belongs to this thread alone, so the test's own thread keeps its cores. The
    // core comes from the allowed set, because the system refuses a mask with no usable core.
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    EXPECT_EQ(hxUsableCores(), 1u);
  });
  held.join();
}

TEST(HxMutexTest, LazyMutexIsMadeOnceAndLocksRecursively)
{
  HxMutexPtr mutex;
  {
    // With false the lock neither locks nor creates the mutex; the first get() creates it.
    HxMutexPtrAutoLock skipped(mutex, false);
    EXPECT_FALSE(mutex.isCreated());
  }
  HxMutex* first = mutex.get();
  EXPECT_EQ(mutex.get(), first);
  HxMutexAutoLock outer(first);
  EXPECT_TRUE(first->tryLock()) << "the holding thread may lock again";
  // This undoes only the tryLock above. The outer lock still holds the mutex, so the other thread
  // has to fail.
  first->unlock();
  bool otherGotIt = true;
  std::thread other([&] { otherGotIt = first->tryLock(); });
  other.join();
  EXPECT_FALSE(otherGotIt);
}

} // namespace

namespace {

// Both are written on the call thread and read on the test's thread, hence atomics.
std::atomic<uint64_t> g_apcSum{0};
std::atomic<unsigned int> g_apcThreadId{0};

void addToSum(uint64_t value)
{
  g_apcThreadId = hxGetCurrentThreadId();
  g_apcSum += value;
}

void failWith(uint64_t code)
{
  throw HxError(HxResult(code));
}

TEST(HxApcThreadTest, RunsCallsOneAtATimeAndKeepsTheirExceptions)
{
  HxApcThreadPtr thread = hxrxCreateApcThread();
  EXPECT_NE(thread->getId(), hxGetCurrentThreadId());
  g_apcSum = 0;
  for (uint64_t i = 1; i <= 10; ++i)
    thread->asyncProcCall(addToSum, i);
  // The calls run asynchronously, so the sum 1 + 2 + ... + 10 = 55 is complete only after this
  // wait.
  thread->wait(true);
  EXPECT_EQ(g_apcSum.load(), 55u);
  EXPECT_EQ(g_apcThreadId.load(), thread->getId());
  EXPECT_FALSE(thread->isHoldException());

  thread->asyncProcCall(failWith, kInvalidInput);
  thread->wait(true);
  EXPECT_TRUE(thread->isHoldException());
  // The first argument asks for the throw and the second for clearing: (true, false) throws and
  // keeps the exception, (false, true) drops it silently. With nothing held, (true, true) does
  // nothing.
  EXPECT_THROW(thread->reThrowException(true, false), HxError);
  EXPECT_TRUE(thread->isHoldException()) << "kept until cleared";
  thread->reThrowException(false, true);
  EXPECT_FALSE(thread->isHoldException());
  EXPECT_NO_THROW(thread->reThrowException(true, true));
}

TEST(HxApcEventTest, WakesWaitersUntilReset)
{
  HxApcEventPtr event = hxrxCreateApcEvent();
  EXPECT_FALSE(event->isSet());
  std::thread waiter([&] { event->wait(); });
  // It doesn't matter whether the waiter is already waiting, as the event stays set. The reset has
  // to come after the join, or a late waiter could block forever.
  event->set();
  waiter.join();
  event->wait(); // stays set
  event->reset();
  EXPECT_FALSE(event->isSet());
}

} // namespace
