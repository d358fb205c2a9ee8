#pragma once

#include <cstddef>
#include <functional>

namespace dtkimport {

// Runs the work on a thread of its own whose stack holds the bytes given, and waits for it;
// what the work throws is thrown again here. Open CASCADE reads a record by reading what it
// names first, calling itself once per record down a chain; a thread's usual stack of a few
// megabytes ends some thousands of records down. The memory is reserved, not used: only the
// part the work reaches is. Work started from such a thread, and work the system gives no
// such thread for, runs on the calling thread.
void runWithStack(std::size_t bytes, const std::function<void()>& work);

} // namespace dtkimport
