#pragma once

#include <cstddef>
#include <functional>

namespace quenlo {

// Told, before each step of a long piece of work, how many of its steps are
// done; may be empty.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// Asked between two steps of a long piece of work, after Progress heard of
// the next one, whether to end the work there; may be empty.
using StopRequest = std::function<bool()>;

}  // namespace quenlo
