#pragma once

#include <cstddef>
#include <functional>

namespace quenlo {

// Told, before each step of a long piece of work, how many of its steps are
// done; may be empty.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

}  // namespace quenlo
