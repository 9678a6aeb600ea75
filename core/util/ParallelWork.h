#pragma once

#include <cstddef>
#include <functional>

#include "core/util/Progress.h"

namespace quenlo {

// Runs work over the positions 0 to count - 1 in chunks, on every core: the
// calling thread asks stop whether to end the work before it begins, and
// takes chunks too: before each of its chunks, it tells progress how many
// positions are done, then asks stop whether to end the work there. work is called for distinct chunks from several threads at
// once. An error that escapes work stops the rest and is thrown here once
// every thread has stopped. Returns false when stop ended the work.
bool ForEachInParallel(std::size_t count, const std::function<void(std::size_t begin, std::size_t end)>& work,
                       const Progress& progress = {}, const StopRequest& stop = {});

}  // namespace quenlo
