#pragma once

#include <array>

// One int per key of the 88-key range, in key-index order: offsets shown, values or flags.
using EdKeyValues = std::array<int, 88>;
