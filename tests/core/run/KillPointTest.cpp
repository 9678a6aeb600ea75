#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "core/run/BatchRename.h"
#include "core/run/Undo.h"
#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/RunFixture.h"

using namespace quenlo;

namespace {

constexpr std::time_t kNow = 1273000000;

// Names passed along in one run: a chain, a swap and a rotation, each of
// which needs every entry to wait for another.
struct Shape {
  const char* label;
  std::vector<std::pair<std::string, std::string>> renames;  // old name, new name
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.label; }

const Shape kShapes[] = {
    {"chain", {{"1.jpg", "2.jpg"}, {"2.jpg", "3.jpg"}, {"3.jpg", "4.jpg"}}},
    {"swap", {{"a", "b"}, {"b", "a"}}},
    {"rotation", {{"a", "b"}, {"b", "c"}, {"c", "a"}}},
    {"swap_of_folders", {{"A/", "B/"}, {"B/", "A/"}}},
};

// Files named by the shape under files/ (a folder for a name ending in "/",
// holding one file), listed in the given order with their planned names.
struct ShapeFixture : RunFixture {
  RenameList list;

  ShapeFixture(const Shape& shape, const std::vector<std::size_t>& order) {
    for (const auto& [oldName, newName] : shape.renames) {
      if (oldName.ends_with('/'))
        dir.Touch("files/" + oldName + "inside", oldName);
      else
        dir.Touch("files/" + oldName, oldName);
    }
    for (const std::size_t i : order) {
      const auto& [oldName, newName] = shape.renames[i];
      const bool folder = oldName.ends_with('/');
      list.AddPaths({{dir.Path("files/" + oldName.substr(0, oldName.size() - folder)), folder}});
      PlanName(list, oldName.substr(0, oldName.size() - folder), newName.substr(0, newName.size() - folder));
    }
  }

  // Kills a run (or an undo) at its call-th call to the disk: true when it
  // was killed, false when it ended before that call.
  bool KillAt(int call, const std::function<void()>& work) {
    const int code = WaitChild(StartChild([&] {
      int calls = 0;
      const ScopedHook kill([&](fs::Call, const std::string& path) {
        if (path.rfind(dir.Path(), 0) == 0 && ++calls == call) ::raise(SIGKILL);
        return 0;
      });
      work();
      return 0;
    }));
    EXPECT_TRUE(code == 0 || code == -1) << "the work failed at call " << call;
    return code == -1;
  }

  void Run() {
    RenameList copy;
    for (std::size_t pos = 0; pos < list.Count(); ++pos) copy.Append(list.EntryAt(pos));
    BatchRenameFiles(copy, app, kNow);
  }

  void Undo() {
    UndoLog rows(app, HistoryStamp(kNow));
    rows.Read();
    EXPECT_TRUE(rows.Undo());
    EXPECT_EQ(rows.Count(), 0u);
  }
};

std::vector<std::vector<std::size_t>> EveryOrder(std::size_t count) {
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::vector<std::size_t>> orders;
  do orders.push_back(order);
  while (std::next_permutation(order.begin(), order.end()));
  return orders;
}

class KillPointTest : public testing::TestWithParam<Shape> {};

// In every list order the run completes the shape, and the undo gives every
// file its old name back.
TEST_P(KillPointTest, TheRunCompletesInEveryListOrderAndIsUndoneExactly) {
  for (const auto& order : EveryOrder(GetParam().renames.size())) {
    SCOPED_TRACE(testing::PrintToString(order));
    ShapeFixture f(GetParam(), order);
    const auto before = f.Snapshot();
    BatchRenameFiles(f.list, f.app, kNow);
    EXPECT_EQ(f.list.Count(), 0u);
    for (const auto& [oldName, newName] : GetParam().renames) {
      const bool folder = oldName.ends_with('/');
      EXPECT_EQ(f.Content(newName + (folder ? "inside" : "")), oldName);
    }
    EXPECT_EQ(f.Snapshot().size(), before.size()) << "no temporary name is left";
    f.Undo();
    EXPECT_EQ(f.Snapshot(), before);
  }
}

// Killed at each of its calls to the disk, in every list order, the run
// leaves every file where the log leads the undo: undoing it brings the
// files back exactly, with no temporary name left.
TEST_P(KillPointTest, ARunKilledAtAnyStepIsUndoneExactly) {
  for (const auto& order : EveryOrder(GetParam().renames.size())) {
    bool killed = true;
    for (int call = 1; killed; ++call) {
      SCOPED_TRACE(testing::PrintToString(order) + " killed at call " + std::to_string(call));
      ShapeFixture f(GetParam(), order);
      const auto before = f.Snapshot();
      killed = f.KillAt(call, [&] { f.Run(); });
      f.Undo();
      EXPECT_EQ(f.Snapshot(), before);
      if (testing::Test::HasFailure()) return;
    }
  }
}

// An undo killed at each of its calls to the disk leaves every file where
// the log still leads the next undo, which finishes the job exactly.
TEST_P(KillPointTest, AnUndoKilledAtAnyStepIsFinishedByTheNext) {
  bool killed = true;
  for (int call = 1; killed; ++call) {
    SCOPED_TRACE("killed at call " + std::to_string(call));
    std::vector<std::size_t> order(GetParam().renames.size());
    std::iota(order.begin(), order.end(), 0);
    ShapeFixture f(GetParam(), order);
    const auto before = f.Snapshot();
    f.Run();
    killed = f.KillAt(call, [&] { f.Undo(); });
    f.Undo();
    EXPECT_EQ(f.Snapshot(), before);
    if (testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, KillPointTest, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
