#pragma once

// Where the corpus test's import and IfcOpenShell's reading of a file differ, product by product,
// and why: the record of the file that decides each.

#include <cstdint>
#include <string>
#include <vector>

namespace corpus_test {

enum class Kernel
{
  Mesh,
  Solid
};

// What the test holds a product to, one bit each.
enum Check : unsigned
{
  Present = 1,    // the reference's product is drawn
  Extra = 2,      // a product with triangles that the reference lacks
  Box = 4,        // box within 1e-3 of the model's size
  Volume = 8,     // a closed product's volume
  Triangles = 16, // within 5x of the reference's count
  Closed = 32,    // closed where the reference is
  InsideOut = 64  // a closed product faces out
};

enum class Kernels
{
  Mesh,
  Solid,
  Both
};

struct Difference
{
  const char* file; // the file's name, without its folder
  std::uint64_t product;
  unsigned checks; // the Checks that differ
  Kernels kernels;
  const char* why;
};

// The listed difference of the product in that check and kernel, or null: one the records
// decide or a fault awaiting its mend.
const Difference* listedDifference(const std::string& file, std::uint64_t product, Check check, Kernel kernel);
// The differences listed for the file and kernel.
std::vector<Difference> listedDifferences(const std::string& file, Kernel kernel);
// Why neither this import nor IfcOpenShell reads the file, which therefore has no reference, or
// null for a file that is read.
const char* whyUnread(const std::string& file);

} // namespace corpus_test
