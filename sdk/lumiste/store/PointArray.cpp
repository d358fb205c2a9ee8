/*
 * Keeps a list of points in one of several layouts: whole points, a pool of distinct points with a
 * 16- or 32-bit index, or a pool of coordinates with places for each axis. m_layout says how
 * m_numbers and m_index are to be read, and m_count holds the number of points once they are
 * pooled. pool compares the sizes and takes a smaller layout if there is one; changing a point
 * first goes back to whole points.
 */
#include "lumiste/store/PointArray.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace lumiste {
namespace {

// Values are the same when their bits are: -0 and 0 stay apart, so each vertex reads back as
// it was given.
bool sameBits(const Vec3& a, const Vec3& b)
{
  // A NaN also matches another NaN of the same bits, which == would deny, so repeated ones share a
  // place.
  return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

bool sameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof(double)) == 0;
}

std::uint64_t hashOf(const Vec3& p)
{
  std::uint64_t words[3];
  std::memcpy(words, &p, sizeof words);
  std::uint64_t h = words[0] * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 29) ^ words[1]) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 31) ^ words[2]) * 0x94D049BB133111EBull;
  // Folds the high bits into the low ones, since the table's mask looks only at the low bits.
  return h ^ (h >> 32);
}

std::uint64_t hashOf(double value)
{
  std::uint64_t h;
  std::memcpy(&h, &value, sizeof h);
  h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

// Can never be a real place, because pool turns away arrays of this many points or more.
constexpr std::uint32_t kEmptySlot = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kPlaces16 = std::size_t(std::numeric_limits<std::uint16_t>::max()) + 1;
constexpr std::size_t kPlaces8 = std::size_t(std::numeric_limits<std::uint8_t>::max()) + 1;

std::size_t slotsFor(std::size_t count)
{
  // Keeps the table at most half full, so a probe always meets an empty slot and ends. 100 values
  // get 256 slots, the first power of two not below 200.
  std::size_t slots = 8;
  while (slots < 2 * count)
    slots *= 2;
  return slots;
}

// The place of value among distinct, added at the end when no value of the same bits is
// there yet; table is an open-addressed hash of places, its size a power of two.
template <class Value>
std::uint32_t internedPlace(std::vector<std::uint32_t>& table, std::vector<Value>& distinct, const Value& value)
{
  const std::size_t mask = table.size() - 1;
  std::size_t slot = std::size_t(hashOf(value)) & mask;
  // Steps to the next slot on a clash and wraps through the mask: in a table of 8, slot 7 is
  // followed by slot 0.
  while (table[slot] != kEmptySlot && !sameBits(distinct[table[slot]], value))
    slot = (slot + 1) & mask;
  if (table[slot] == kEmptySlot) {
    table[slot] = std::uint32_t(distinct.size());
    distinct.push_back(value);
  }
  return table[slot];
}

// Appends the distinct values of one axis of the points to `values`, by their bits in the
// order they first come, and gives each point the place of its value there (every third of
// `places`).
void poolAxis(const std::vector<Vec3>& points, double Vec3::*axis, std::vector<double>& values, std::uint32_t* places)
{
  // A new table for each axis, so equal values are shared within an axis but not between axes. For
  // (0,0,0) and (1,0,0) the three calls leave the values 0, 1, 0, 0 and the places 0, 2, 3 and 1,
  // 2, 3.
  std::vector<std::uint32_t> table(slotsFor(points.size()), kEmptySlot);
  for (std::size_t p = 0; p < points.size(); ++p)
    places[3 * p] = internedPlace(table, values, points[p].*axis);
}

} // namespace

void PointArray::push_back(const Vec3& point)
{
  unpool();
  m_numbers.push_back(point.x);
  m_numbers.push_back(point.y);
  m_numbers.push_back(point.z);
}

void PointArray::setAt(std::size_t i, const Vec3& point)
{
  // Called before unpool and its result dropped, so if it throws for a bad index the layout has
  // not changed.
  at(i);
  unpool();
  m_numbers[3 * i] = point.x;
  m_numbers[3 * i + 1] = point.y;
  m_numbers[3 * i + 2] = point.z;
}

std::vector<Vec3> PointArray::toVector() const
{
  std::vector<Vec3> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i)
    out.push_back((*this)[i]);
  return out;
}

bool PointArray::allFinite() const
{
  // Each value kept, in any layout, is a coordinate of some vertex: the values alone answer.
  return std::all_of(m_numbers.begin(), m_numbers.end(), [](double v) { return std::isfinite(v); });
}

void PointArray::unpool()
{
  if (isPooled())
    *this = toVector();
}

std::size_t PointArray::distinctCount() const
{
  switch (m_layout) {
  case Layout::Points: return size();
  case Layout::Pool16:
  case Layout::Pool32: return m_numbers.size() / 3;
  // The coordinate places are packed two to a 16-bit word, rounded up. Five distinct points need
  // 15 bytes, so 8 words, and 16 / 3 gives 5 again.
  case Layout::Axes8: return 2 * (m_index.size() - m_count) / 3;
  case Layout::Axes16: break;
  }
  return (m_index.size() - m_count) / 3;
}

std::size_t PointArray::indexBits() const
{
  // The width of the index from a point to its distinct point. Layouts by axes answer 16 even when
  // their coordinate places take 8.
  return m_layout == Layout::Points ? 0 : m_layout == Layout::Pool32 ? 32 : 16;
}

CoordinateView PointArray::view() const
{
  const double* numbers = m_numbers.empty() ? nullptr : m_numbers.data();
  // In the layouts by axes, the places of the coordinates follow the m_count entries that index
  // the points.
  const std::uint16_t* places = m_index.data() + m_count;
  switch (m_layout) {
  case Layout::Points: return CoordinateView(numbers, size());
  case Layout::Pool16: return CoordinateView(numbers, m_index.data(), m_count);
  case Layout::Pool32: return CoordinateView::inWordPairs(numbers, m_index.data(), m_count);
  case Layout::Axes8:
    return CoordinateView::byAxes(numbers, reinterpret_cast<const std::uint8_t*>(places), m_index.data(), m_count);
  case Layout::Axes16: break;
  }
  return CoordinateView::byAxes(numbers, places, m_index.data(), m_count);
}

void PointArray::keepPointsWhole()
{
  if (!keepsAxes())
    return;
  // The whole points are built aside, because axesPointAt still reads the old members. The index
  // can stay at 16 bits, as layouts by axes are made only for up to 65536 distinct points.
  const std::size_t points = distinctCount();
  std::vector<double> numbers;
  numbers.reserve(3 * points);
  for (std::size_t p = 0; p < points; ++p) {
    const Vec3 point = axesPointAt(p);
    numbers.insert(numbers.end(), {point.x, point.y, point.z});
  }
  std::vector<std::uint16_t> index(m_index.begin(), m_index.begin() + m_count);
  m_numbers = std::move(numbers);
  m_index = SharedRun<std::uint16_t>(std::move(index));
  m_layout = Layout::Pool16;
}

bool PointArray::keepAxes(const std::vector<Vec3>& distinct, const std::vector<std::uint32_t>& index,
                          std::size_t bytesToBeat)
{
  const std::size_t points = distinct.size();
  // Room for every coordinate once: growing the values by doubling cost more than the rest.
  std::vector<double> values;
  values.reserve(3 * points);
  std::vector<std::uint32_t> places(3 * points);
  poolAxis(distinct, &Vec3::x, values, places.data());
  poolAxis(distinct, &Vec3::y, values, places.data() + 1);
  poolAxis(distinct, &Vec3::z, values, places.data() + 2);
  // One byte reaches 256 values, counted over all three axes together.
  const bool tiny = values.size() <= kPlaces8;
  const std::size_t n = index.size();
  // A 10 x 10 x 10 lattice of 1000 points has 30 values: 240 + 3000 + 2000 = 5240 bytes, against
  // 24000 for whole points.
  const std::size_t bytes = values.size() * sizeof(double) + places.size() * (tiny ? 1 : 2) + n * sizeof(std::uint16_t);
  // No member has been touched yet, so on false the caller can go on to another layout.
  if (values.size() > kPlaces16 || bytes >= bytesToBeat)
    return false;
  std::vector<std::uint16_t> run(n + (tiny ? (places.size() + 1) / 2 : places.size()));
  for (std::size_t i = 0; i < n; ++i)
    run[i] = std::uint16_t(index[i]);
  if (tiny) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(run.data() + n);
    for (std::size_t i = 0; i < places.size(); ++i)
      bytes[i] = std::uint8_t(places[i]);
  } else {
    for (std::size_t i = 0; i < places.size(); ++i)
      run[n + i] = std::uint16_t(places[i]);
  }
  // Room was reserved for every coordinate, far more than is kept when many repeat.
  values.shrink_to_fit();
  m_numbers = std::move(values);
  m_index = SharedRun<std::uint16_t>(std::move(run));
  m_layout = tiny ? Layout::Axes8 : Layout::Axes16;
  m_count = std::uint32_t(n);
  return true;
}

void PointArray::pool()
{
  const std::size_t n = size();
  if (isPooled() || n < 4 || n >= kEmptySlot)
    return;
  std::vector<std::uint32_t> table(slotsFor(n), kEmptySlot);
  std::vector<Vec3> distinct;
  distinct.reserve(n);
  std::vector<std::uint32_t> index(n);
  for (std::size_t i = 0; i < n; ++i)
    index[i] = internedPlace(table, distinct, pointAt(i));
  // A pool pays for its index only when enough points repeat; kept by axes, also when enough
  // coordinates do.
  const bool small = distinct.size() <= kPlaces16;
  // With a 16-bit index a pool wins while fewer than 11/12 of the points are distinct, with a
  // 32-bit one below 5/6. 100 points with 50 distinct take 1200 + 200 bytes instead of 2400.
  const std::size_t indexBytes = small ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
  const std::size_t plainBytes = n * sizeof(Vec3);
  const std::size_t poolBytes = distinct.size() * sizeof(Vec3) + n * indexBytes;
  if (small && keepAxes(distinct, index, std::min(plainBytes, poolBytes)))
    return;
  if (poolBytes >= plainBytes)
    return;
  m_count = std::uint32_t(n);
  std::vector<double> numbers;
  numbers.reserve(3 * distinct.size());
  for (const Vec3& p : distinct)
    numbers.insert(numbers.end(), {p.x, p.y, p.z});
  m_numbers = std::move(numbers);
  if (small) {
    m_index = SharedRun<std::uint16_t>(std::vector<std::uint16_t>(index.begin(), index.end()));
    m_layout = Layout::Pool16;
    return;
  }
  std::vector<std::uint16_t> words(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    // Low half first: place 70000 is stored as 4464 and 1.
    words[2 * i] = std::uint16_t(index[i]);
    words[2 * i + 1] = std::uint16_t(index[i] >> 16);
  }
  m_index = SharedRun<std::uint16_t>(std::move(words));
  m_layout = Layout::Pool32;
}

} // namespace lumiste
