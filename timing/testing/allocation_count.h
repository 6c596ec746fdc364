// Every allocation of the test program that links allocation_count.cpp,
// counted, so that a test can say that a path allocates nothing.
#pragma once

#include <cstddef>

namespace timing::testing {

[[nodiscard]] std::size_t AllocationCount();

} // namespace timing::testing
