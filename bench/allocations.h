// Every allocation of the program through operator new, counted, so that a
// benchmark can say how many one key takes.
#pragma once

namespace bench {

[[nodiscard]] long Allocations();

} // namespace bench
