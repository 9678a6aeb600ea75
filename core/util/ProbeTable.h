#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/util/HugePageAllocator.h"

namespace quenlo {

// An open-addressing hash table with linear probing, for the tables that are
// looked up a million times: a look-up costs one cache miss or so. A slot is
// a small value of the user's (a key, a part of its hash, a position), and a
// slot equal to Slot{} is empty, so no value may be that. The table only
// finds slots by hash; what matches is the user's to say. Nothing is ever
// taken out: a user that removes builds the table anew.
template <class Slot>
class ProbeTable {
  static_assert(std::is_trivially_copyable_v<Slot>);

 public:
  // Room for count slots without growing.
  explicit ProbeTable(std::size_t count = 0) { Reset(count); }

  // Empties the table, with room for count slots.
  void Reset(std::size_t count) {
    const std::size_t size = CapacityFor(count);
    Slots fresh(size, Slot{});
    slots_.swap(fresh);
    shift_ = 64 - std::countr_zero(size);
    used_ = 0;
  }

  std::size_t Size() const { return used_; }
  // Whether count slots fit without growing.
  bool Holds(std::size_t count) const { return CapacityFor(count) <= slots_.size(); }

  // Asks for the memory where a look-up of hash starts, so that many look-ups
  // in a row wait for memory at once rather than one after another.
  void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[Home(hash)]); }

  // The first slot on hash's way for which match(slot) holds, or nullptr
  // when an empty slot comes first.
  template <class Match>
  const Slot* Find(std::uint64_t hash, Match match) const {
    for (std::size_t i = Home(hash);; i = Next(i)) {
      const Slot& slot = slots_[i];
      if (slot == Slot{}) return nullptr;
      if (match(slot)) return &slot;
    }
  }

  // Like Find; when none matches, puts make() in the first empty slot on the
  // way and answers that. The table must have room for one slot more
  // (Holds). The slot stays where it is until the table grows.
  template <class Match, class Make>
  Slot& FindOrPut(std::uint64_t hash, Match match, Make make) {
    for (std::size_t i = Home(hash);; i = Next(i)) {
      Slot& slot = slots_[i];
      if (slot == Slot{}) {
        ++used_;
        return slot = make();
      }
      if (match(slot)) return slot;
    }
  }

  // Puts slot in, growing the table when it is full: hashOf(slot) must
  // answer the hash of every slot in it.
  template <class HashOf>
  void Put(std::uint64_t hash, Slot slot, HashOf hashOf) {
    if (!Holds(used_ + 1)) Reserve(2 * used_ + 1, hashOf);
    PutInPlace(hash, slot);
  }

  // Grows the table, when needed, to hold count slots, moving its slots by
  // hashOf(slot) as Put does.
  template <class HashOf>
  void Reserve(std::size_t count, HashOf hashOf) {
    if (Holds(count)) return;
    ProbeTable bigger(count);
    for (const Slot& old : slots_)
      if (old != Slot{}) bigger.PutInPlace(hashOf(old), old);
    *this = std::move(bigger);
  }

 private:
  using Slots = std::vector<Slot, HugePageAllocator<Slot>>;

  // A table stays at most 7/10 full.
  static std::size_t CapacityFor(std::size_t count) {
    return std::bit_ceil(std::max<std::size_t>(16, count * 10 / 7 + 1));
  }

  // The high bits of the hash multiplied by the golden ratio: every bit of
  // the hash counts, so a hash need only tell keys apart.
  std::size_t Home(std::uint64_t hash) const {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void PutInPlace(std::uint64_t hash, Slot slot) {
    std::size_t i = Home(hash);
    while (slots_[i] != Slot{}) i = Next(i);
    slots_[i] = slot;
    ++used_;
  }

  Slots slots_;
  int shift_ = 0;
  std::size_t used_ = 0;
};

// Calls visit(item, hash) for every item that next() answers with its hash,
// until it answers nothing, in order, some items after the table was asked
// for the memory of the item's look-up: a long run of look-ups then waits
// for memory many at a time. visit may put slots in, but not grow the table.
template <class Slot, class Next, class Visit>
void VisitPrefetched(const ProbeTable<Slot>& table, Next next, Visit visit) {
  constexpr std::size_t kAhead = 16;
  using Item = typename decltype(next())::value_type;  // a pair of the item and its hash
  std::optional<Item> waiting[kAhead];
  std::size_t taken = 0;
  while (std::optional<Item> item = next()) {
    table.Prefetch(item->second);
    std::optional<Item>& slot = waiting[taken++ % kAhead];
    if (slot) visit(slot->first, slot->second);
    slot = std::move(item);
  }
  for (std::size_t k = taken > kAhead ? taken - kAhead : 0; k < taken; ++k)
    visit(waiting[k % kAhead]->first, waiting[k % kAhead]->second);
}

}  // namespace quenlo
