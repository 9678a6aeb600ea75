#pragma once

#include <cstddef>
#include <functional>

#include "core/util/Progress.h"

namespace quenlo {

// Runs work over the positions 0 to count - 1 in chunks, on every core: the
// calling thread takes chunks too and, before each of its chunks, tells
// progress how many positions are done. work is called for distinct chunks
// from several threads at once. An error that escapes work stops the rest
// and is thrown here once every thread has stopped.
void ForEachInParallel(std::size_t count, const std::function<void(std::size_t begin, std::size_t end)>& work,
                       const Progress& progress = {});

}  // namespace quenlo
