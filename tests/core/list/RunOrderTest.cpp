#include <gtest/gtest.h>

#include "core/list/RunOrder.h"

using namespace quenlo;

namespace {

// A list from the top row down; a path ending with "/" is a folder's entry.
void Fill(RenameList& list, const std::vector<std::string>& rows) {
  for (const std::string& row : rows) {
    const bool folder = row.ends_with('/');
    list.AddPaths({{folder ? row.substr(0, row.size() - 1) : row, folder}});
  }
}

struct OrderCase {
  const char* label;
  std::vector<std::string> rows;
  std::vector<std::size_t> order;  // positions in the order the run takes them
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.label; }

const OrderCase kOrderCases[] = {
    {"files_only_from_the_bottom_up", {"/a/1", "/a/2", "/b/3"}, {2, 1, 0}},
    {"a_folder_above_its_contents_goes_after_them_anyway", {"/F/", "/F/x", "/F/S/", "/F/S/y", "/z"}, {4, 3, 2, 1, 0}},
    {"a_folder_below_its_contents_waits_for_the_last_of_them",
     {"/F/S/y", "/F/x", "/F/S/", "/F/", "/z"},
     {4, 1, 0, 2, 3}},
    {"a_folder_waits_for_entries_deep_inside_unlisted_folders", {"/F/u/v/w", "/F/", "/G/"}, {2, 0, 1}},
    {"a_name_that_only_starts_like_the_folder_is_not_inside_it", {"/F2/a", "/F.txt", "/F/"}, {2, 1, 0}},
    {"an_empty_folder_goes_at_its_own_turn", {"/a", "/E/", "/b"}, {2, 1, 0}},
    {"a_folder_goes_at_once_when_its_last_entry_goes_and_its_parent_after_it",
     {"/F/S/T/x", "/F/S/T/", "/F/S/", "/F/", "/F/y"},
     {4, 0, 1, 2, 3}},
};

class RunOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(RunOrderTest, TakesEachEntryOnceAndEveryFolderAfterWhatItHolds) {
  RenameList list;
  Fill(list, GetParam().rows);
  const RunOrder order(list);
  std::vector<std::size_t> taken;
  for (std::size_t step = 0; step < order.Count(); ++step) taken.push_back(order[step].pos);
  EXPECT_EQ(taken, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Table, RunOrderTest, testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A list of files from the top row down, each "old>new" in one folder.
void Plan(RenameList& list, const std::vector<std::string>& renames) {
  for (const std::string& rename : renames) {
    const std::size_t arrow = rename.find('>');
    list.AddFiles({"/f/" + rename.substr(0, arrow)});
    list.EntryAt(list.Count() - 1).NewName = rename.substr(arrow + 1);
  }
}

// A step written as the entry's old name, with "~" before it for the move to
// a temporary name and "+" for the move from it.
std::vector<std::string> Steps(const RenameList& list, const RunOrder& order) {
  std::vector<std::string> steps;
  for (std::size_t step = 0; step < order.Count(); ++step) {
    const auto [pos, kind] = order[step];
    const char* mark = kind == StepKind::ToTemporary ? "~" : kind == StepKind::FromTemporary ? "+" : "";
    steps.push_back(mark + list.EntryAt(pos).OldName);
  }
  return steps;
}

struct WaitCase {
  const char* label;
  std::vector<std::string> renames;
  std::vector<std::string> steps;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.label; }

const WaitCase kWaitCases[] = {
    {"a_chain_listed_against_its_order_waits_link_by_link", {"3>4", "1>2", "2>3"}, {"3", "2", "1"}},
    {"a_chain_listed_in_its_order_goes_from_the_bottom_up", {"1>2", "2>3", "3>4"}, {"3", "2", "1"}},
    {"a_swap_goes_through_a_temporary_name_for_its_lower_entry", {"a>b", "b>a"}, {"~b", "a", "+b"}},
    {"a_rotation_follows_the_names_freed", {"a>c", "b>a", "c>b"}, {"~c", "a", "b", "+c"}},
    {"rings_are_taken_after_the_rest", {"1>2", "2>3", "a>b", "b>a"}, {"2", "1", "~b", "a", "+b"}},
    {"two_plans_of_one_freed_name_give_it_to_the_lower", {"a>z", "b>z", "z>y"}, {"z", "b", "a"}},
    {"a_ring_whose_name_a_third_entry_plans_too_is_not_taken", {"c>a", "a>b", "b>a"}, {"b", "a", "c"}},
    {"an_unchanged_name_holds_its_path", {"a>b", "b>b"}, {"b", "a"}},
};

class RunOrderWaitTest : public testing::TestWithParam<WaitCase> {};

TEST_P(RunOrderWaitTest, AnEntryWaitsForTheFileOnItsPlannedPath) {
  RenameList list;
  Plan(list, GetParam().renames);
  EXPECT_EQ(Steps(list, RunOrder(list)), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Table, RunOrderWaitTest, testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Two folders that swap their names: each goes after what it holds, and the
// swap through a temporary name follows.
TEST(RunOrderTest, FoldersSwapAfterWhatTheyHold) {
  RenameList list;
  Fill(list, {"/f/A/", "/f/A/x", "/f/B/", "/f/B/y"});
  list.EntryAt(0).NewName = "B";
  list.EntryAt(2).NewName = "A";
  EXPECT_EQ(Steps(list, RunOrder(list)), (std::vector<std::string>{"y", "x", "~B", "A", "+B"}));
}

// Folders renamed inside renamed folders: each component of a Location is
// looked up by the path its folder had before the run.
TEST(FolderMovesTest, RelocatesEveryEntryUnderEveryRenamedFolderAboveIt) {
  RenameList list;
  Fill(list, {"/a/F/S/x", "/a/F/y", "/a/F2/z", "/a/G/w", "/b"});
  FolderMoves moves;
  moves.Add("/a/F/S", "S2");  // the inner folder goes first
  moves.Add("/a/F", "F3");
  moves.Add("/a/G/H", "H2");  // no entry inside
  moves.Relocate(list);
  std::vector<std::string> locations;
  for (std::size_t i = 0; i < list.Count(); ++i) locations.push_back(list.EntryAt(i).Location.str());
  EXPECT_EQ(locations, (std::vector<std::string>{"/a/F3/S2/", "/a/F3/", "/a/F2/", "/a/G/", "/"}));
}

}  // namespace
