// Building and executing user-function metafiles, and the process-wide set of live pairs.
#include "userfunc/HxSrRndUserFunctionMetafile.h"

#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "format/HxSrVisMetaRecType.h"

namespace {
// Four tag bytes and two addresses of 16 hexadecimal digits: 4 + 16 + 16.
constexpr uint32_t kDataLength = 36;
constexpr char kTag[4] = {'f', 'u', 'n', 'c'};
constexpr uint16_t kDisplayFlags = 0x25;

using Pair = std::pair<uint64_t, uint64_t>;

// Pairs of user-function metafiles that exist, shared by every rendition of the process.
class LivePairs {
 public:
  // Two metafiles may name the same function and argument, so the pair is stored once per
  // container and stays callable until the last of them is destroyed.
  void add(const Pair& pair) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_pairs.insert(pair);
  }
  void remove(const Pair& pair) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Erasing through the iterator takes out one entry. Erasing by value would drop all equal
    // pairs and silence another metafile that still exists.
    auto it = m_pairs.find(pair);
    if (it != m_pairs.end()) m_pairs.erase(it);
  }
  bool contains(const Pair& pair) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pairs.count(pair) != 0;
  }

 private:
  mutable std::mutex m_lock;
  std::multiset<Pair> m_pairs;
};

LivePairs& livePairs() {
  // Constructed on first use, which the language makes thread-safe, so there is no dependence on
  // the order in which static objects are initialised.
  static LivePairs pairs;
  return pairs;
}

// The container takes its pair out of the set when it is destroyed.
class UserFunctionContainer : public HxSrVisMetafileContainer {
 public:
  explicit UserFunctionContainer(const Pair& pair) : m_pair(pair) { livePairs().add(m_pair); }
  ~UserFunctionContainer() override { livePairs().remove(m_pair); }

 private:
  Pair m_pair;
};

uint64_t addressOf(const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); }
}  // namespace

HxSmartPtr<HxSrVisMetafileContainer> hxSrRndBuildUserFunctionMetafile(HxSrRndUserFunction function, void* argument) {
  const Pair pair(uint64_t(reinterpret_cast<uintptr_t>(function)), addressOf(argument));
  auto* container = new UserFunctionContainer(pair);
  HxSmartPtr<HxSrVisMetafileContainer> result(container);
  container->setDisplayFlags(kDisplayFlags);
  // Byte 0 is the record type, 1 to 4 the data length, 5 to 8 the tag, 9 to 24 the function and 25
  // to 40 the argument, 41 bytes in all.
  uint8_t record[5 + kDataLength];
  record[0] = kMrUserEntry;
  std::memcpy(record + 1, &kDataLength, 4);
  std::memcpy(record + 5, kTag, 4);
  // Leading zeros are required: the decoder reads 16 digits at fixed offsets, and a shorter text
  // would leave uninitialised bytes in the record.
  ExGsMakeHex(pair.first, reinterpret_cast<char*>(record + 9), false, true);
  ExGsMakeHex(pair.second, reinterpret_cast<char*>(record + 25), false, true);
  container->inflateBuffer(sizeof record, false);
  container->writeTo(0, record, sizeof record);
  return result;
}

bool HxSrRndExecuteMetafileFunction(const uint8_t* data, uint32_t length) {
  // The length is tested before the tag is compared or any digit read. The last field ends at 20 +
  // 16 = 36, so longer data is accepted and its tail ignored.
  if (!data || length < kDataLength || std::memcmp(data, kTag, 4) != 0) return false;
  const char* text = reinterpret_cast<const char*>(data);
  const Pair pair(ExGsDecodeHex(text + 4, 16), ExGsDecodeHex(text + 20, 16));
  // Building does not reject a null function, so the zero test is needed besides the lookup. The
  // set's lock is free again before the function is called, so the function may itself build or
  // destroy such metafiles without deadlock.
  if (!pair.first || !livePairs().contains(pair)) return false;
  reinterpret_cast<HxSrRndUserFunction>(uintptr_t(pair.first))(reinterpret_cast<void*>(uintptr_t(pair.second)));
  return true;
}

// The buffer must hold 16 characters when leading zeros are asked for or the value is large.
uint32_t ExGsMakeHex(uint64_t value, char* out, bool lowerCase, bool leadingZeros) {
  const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
  uint32_t written = 0;
  for (int shift = 60; shift >= 0; shift -= 4) {
    uint32_t nibble = uint32_t(value >> shift) & 0xF;
    // A non-zero count doubles as the sign that a digit was already written, so inner zeros are
    // kept: 0x105 gives "105", while zero without leading zeros gives nothing.
    if (nibble || written || leadingZeros) out[written++] = digits[nibble];
  }
  return written;
}

uint64_t ExGsDecodeHex(const char* text, uint32_t count) {
  uint64_t value = 0;
  // Stops after 16 digits, so no bits are shifted out. Shorter text is right-aligned: "1A" with
  // count 2 gives 26.
  for (uint32_t i = 0; i < count && i < 16; ++i) {
    char c = text[i];
    uint32_t nibble = c >= '0' && c <= '9' ? uint32_t(c - '0')
                      : c >= 'a' && c <= 'f' ? uint32_t(c - 'a' + 10)
                      : c >= 'A' && c <= 'F' ? uint32_t(c - 'A' + 10)
                                             : 0;
    value = (value << 4) | nibble;
  }
  return value;
}
