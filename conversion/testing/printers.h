// How GoogleTest shows the core's own text types in a failure message.
#pragma once

#include "conversion/text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace conversion {

template <std::size_t N> void PrintTo(const FixedText<N> &text, std::ostream *os)
{
    *os << ::testing::PrintToString(Text(text.view()));
}

} // namespace conversion
