#pragma once

#include "lumiste/store/ByteReader.h"
#include "lumiste/store/ByteWriter.h"
#include "lumiste/store/Failure.h"
#include "lumiste/store/LsfFormat.h"

#include <type_traits>
#include <vector>

namespace lumiste {

// Two archives with one interface, so that each record's layout in the scene stream is
// written down once (LsfRecordIo.h) and serves both saving and loading.
class LsfOutArchive
{
public:
  explicit LsfOutArchive(ByteWriter& w) : m_w(w) {}
  static constexpr bool kLoading = false;
  // A writer always writes the newest layout.
  std::uint32_t version() const { return kLsfVersion; }

  void value(bool& v) { m_w.u8(v ? 1 : 0); }
  void value(std::uint8_t& v) { m_w.u8(v); }
  void value(std::uint32_t& v) { m_w.u32(v); }
  void value(std::int32_t& v) { m_w.i32(v); }
  void value(std::uint64_t& v) { m_w.u64(v); }
  void value(std::int64_t& v) { m_w.u64(static_cast<std::uint64_t>(v)); }
  void value(double& v) { m_w.f64(v); }
  void value(std::wstring& v) { m_w.text(v); }
  void value(CompactText& v) { m_w.text(v.wide()); }
  void value(std::vector<std::uint8_t>& v)
  {
    m_w.u32(static_cast<std::uint32_t>(v.size()));
    m_w.bytes(v.data(), v.size());
  }

  // A list of elements; minSize is the fewest bytes one element takes in the stream.
  template <class List, class F>
  void list(List& v, std::size_t /*minSize*/, F&& element)
  {
    m_w.u32(static_cast<std::uint32_t>(v.size()));
    for (auto& e : v)
      element(e);
  }

private:
  ByteWriter& m_w;
};

class LsfInArchive
{
public:
  LsfInArchive(ByteReader& r, std::uint32_t version) : m_r(r), m_version(version) {}
  static constexpr bool kLoading = true;
  // The version of the stream being read: older layouts lack later fields.
  std::uint32_t version() const { return m_version; }

  void value(bool& v)
  {
    std::uint8_t b = m_r.u8();
    if (b > 1)
      throw Failure(eHxSkDamagedFile, "invalid boolean");
    v = b == 1;
  }
  void value(std::uint8_t& v) { v = m_r.u8(); }
  void value(std::uint32_t& v) { v = m_r.u32(); }
  void value(std::int32_t& v) { v = m_r.i32(); }
  void value(std::uint64_t& v) { v = m_r.u64(); }
  void value(std::int64_t& v) { v = static_cast<std::int64_t>(m_r.u64()); }
  void value(double& v) { v = m_r.f64(); }
  void value(std::wstring& v) { v = m_r.text(); }
  void value(CompactText& v) { v = m_r.text(); }
  void value(std::vector<std::uint8_t>& v) { v = m_r.bytes(m_r.count(1)); }

  template <class List, class F>
  void list(List& v, std::size_t minSize, F&& element)
  {
    std::uint32_t n = m_r.count(minSize);
    v.assign(n, typename List::value_type{});
    for (auto& e : v)
      element(e);
  }

private:
  ByteReader& m_r;
  std::uint32_t m_version;
};

} // namespace lumiste
