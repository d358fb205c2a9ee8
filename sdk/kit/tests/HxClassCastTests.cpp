#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "kit/HxClassCast.h"

namespace {

struct Root
{
  virtual ~Root() = default;
};
struct Branch : Root
{};
struct Other : Root
{};
// More classes on each side than the cast keeps answers for, so that answers
// push each other out.
template <int N>
struct Leaf : Branch
{};
template <int N>
struct Stray : Other
{};

template <int... N>
void addClasses(std::vector<std::unique_ptr<Root>>& objects, std::integer_sequence<int, N...>)
{
  (objects.push_back(std::make_unique<Leaf<N>>()), ...);
  (objects.push_back(std::make_unique<Stray<N>>()), ...);
}

std::vector<std::unique_ptr<Root>> objectsOfManyClasses()
{
  std::vector<std::unique_ptr<Root>> objects;
  objects.push_back(std::make_unique<Root>());
  objects.push_back(std::make_unique<Branch>());
  objects.push_back(std::make_unique<Other>());
  constexpr int kClassesPerSide = 160;
  static_assert(kClassesPerSide > (1 << kHxClassCastSlotBits) / 2, "more classes than slots");
  addClasses(objects, std::make_integer_sequence<int, kClassesPerSide>());
  return objects;
}

// The answer of dynamic_cast for every object, in rounds that change the
// order the classes are met in, as threads ask at once.
TEST(HxClassCastTest, AnswersWhatDynamicCastAnswers)
{
  const std::vector<std::unique_ptr<Root>> objects = objectsOfManyClasses();
  EXPECT_EQ(hxClassCast<Branch>(static_cast<Root*>(nullptr)), nullptr);
  auto check = [&objects](std::size_t stride) {
    int wrong = 0;
    for (int round = 0; round < 200; ++round) {
      for (std::size_t i = 0; i < objects.size(); ++i) {
        Root* object = objects[(i * stride + round) % objects.size()].get();
        wrong += hxClassCast<Branch>(object) != dynamic_cast<Branch*>(object);
        wrong += hxClassCast<Other>(object) != dynamic_cast<Other*>(object);
      }
    }
    return wrong;
  };
  EXPECT_EQ(check(1), 0);
  std::vector<int> wrong(4, -1);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < wrong.size(); ++t)
    threads.emplace_back([&, t] { wrong[t] = check(2 * t + 3); });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

} // namespace
