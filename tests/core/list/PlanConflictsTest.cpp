#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "core/list/PlanConflicts.h"
#include "core/run/BatchRename.h"
#include "support/FaultInjection.h"
#include "support/RunFixture.h"

using namespace quenlo;

namespace {

constexpr std::time_t kNow = 1273000000;

// One listed file, by its path under files/, and the path planned for it. A
// '|' splits a planned name by hand into its name and extension parts.
struct Planned {
  std::string oldName;
  std::string newName;
};

struct ConflictCase {
  const char* name;
  std::vector<std::string> onDisk;         // other files in files/ ("name->" makes a dangling link)
  std::vector<Planned> rows;               // from the top row down; each file exists
  std::vector<std::string> expectedMarks;  // the reason per row, empty for none
};

void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }

const ConflictCase kCases[] = {
    {"SameTargetTwice", {}, {{"a", "t"}, {"b", "t"}, {"c", "u"}}, {"与“b”的新文件名相同", "", ""}},
    {"TargetExistsOnDisk", {"x.txt"}, {{"a.txt", "x.txt"}, {"b.txt", "y.txt"}}, {"目标位置已有同名文件", ""}},
    {"DanglingLinkOnDisk", {"x->"}, {{"a", "x"}}, {"目标位置已有同名文件"}},
    {"FolderOnDisk", {"dir/"}, {{"a", "dir"}}, {"目标位置已有同名文件"}},
    {"ChainCompletedBottomUp", {}, {{"1", "2"}, {"2", "3"}, {"3", "4"}}, {"", "", ""}},
    {"ChainListedAgainstItsOrder", {}, {{"2", "3"}, {"1", "2"}}, {"", ""}},
    {"Swap", {}, {{"a.txt", "b.txt"}, {"b.txt", "a.txt"}}, {"", ""}},
    {"Rotation", {}, {{"a", "c"}, {"b", "a"}, {"c", "b"}}, {"", "", ""}},
    // A third entry planning a name of the swap: the swap is not taken through
    // a temporary name, and every one of them finds its path taken.
    {"SwapWhoseNameAThirdPlansToo",
     {},
     {{"a", "b"}, {"b", "a"}, {"c", "a"}},
     {"目标位置已被“b”占用", "目标位置已被“a”占用", "目标位置已被“a”占用"}},
    {"SwapOfWhichOneIsTakenOnDisk", {"b2"}, {{"a", "b"}, {"b", "a"}, {"x", "b2"}}, {"", "", "目标位置已有同名文件"}},
    {"UnchangedName", {}, {{"a.txt", "a.txt"}, {"b.txt", "a.txt"}}, {"", "目标位置已被“a.txt”占用"}},
    {"UnchangedPathSplitOtherwise", {}, {{"a.b", "a.b|"}}, {""}},
    {"CaseOnlyDifference", {}, {{"IMG.JPG", "img.jpg"}, {"b.JPG", "B.JPG"}}, {"", ""}},
    {"SamePathSplitOtherwise", {}, {{"a", "b.c|"}, {"z", "b|.c"}}, {"与“z”的新文件名相同", ""}},
    // A planned name that is no file name: the run refuses it, so the file keeps
    // its path, and the path the name points at stays free.
    {"NameIntoASubfolder", {"sub/"}, {{"a.txt", "sub/a.txt"}}, {"文件名不能包含“/”"}},
    {"NameIntoTheParentFolder", {}, {{"IMG_0001.JPG", "../0001.JPG"}}, {"文件名不能包含“/”"}},
    {"SlashInTheExtension", {}, {{"a", "a|./b"}}, {"文件名不能包含“/”"}},
    {"NameOfTheFolderItself",
     {},
     {{"a", ".|"}, {"b", "|.."}, {"c", "|"}},
     {"不是有效的文件名", "不是有效的文件名", "不是有效的文件名"}},
    {"ARefusedFileKeepsItsPath", {}, {{"b", "a"}, {"a", "x/"}}, {"目标位置已被“a”占用", "文件名不能包含“/”"}},
    {"ARefusedNameTakesNoPath", {}, {{"sub/x", "sub/y"}, {"z", "sub/y"}}, {"", "文件名不能包含“/”"}},
    {"FreedByAListedFileThatMovedFirst", {}, {{"old", "taken"}, {"taken", "new"}}, {"", ""}},
};

// The reason of a conflict, naming the other entry by its old name.
std::string Reason(const RenameList& list, const Conflict& conflict) {
  const RenameEntry& other = list.EntryAt(conflict.row);
  return ConflictReason(conflict, other.OldName + other.OldExt);
}

// The case's list over real files in a fresh files/ folder.
struct CaseFixture : RunFixture {
  RenameList list;

  explicit CaseFixture(const ConflictCase& c) {
    dir.MakeFolder("files");
    for (const std::string& item : c.onDisk) {
      if (item.ends_with("->"))
        EXPECT_EQ(::symlink("nowhere", dir.Path("files/" + item.substr(0, item.size() - 2)).c_str()), 0);
      else if (item.ends_with("/"))
        dir.MakeFolder("files/" + item);
      else
        dir.Touch("files/" + item);
    }
    for (const Planned& row : c.rows) {
      list.AddFiles({dir.Touch("files/" + row.oldName, row.oldName)});
      RenameEntry& entry = list.EntryAt(list.Count() - 1);
      if (const std::size_t bar = row.newName.find('|'); bar != std::string::npos) {
        entry.NewName = row.newName.substr(0, bar);
        entry.NewExt = row.newName.substr(bar + 1);
        continue;
      }
      // Planned names are written from files/ too; the entry's own subfolder
      // is not part of its planned name.
      const std::string own = entry.Location.str().substr(dir.Path("files/").size());
      EXPECT_TRUE(row.newName.starts_with(own)) << row.newName;
      const SplitPath parts = SplitFilePath(row.newName.substr(own.size()));
      entry.NewName = parts.Folder + parts.Name;
      entry.NewExt = parts.Ext;
    }
  }

  std::vector<std::string> Marks(PlanConflicts& conflicts) {
    std::vector<std::string> marks;
    for (std::size_t pos = 0; pos < list.Count(); ++pos) marks.push_back(Reason(list, conflicts.At(list, pos)));
    return marks;
  }
};

class PlanConflictsTest : public testing::TestWithParam<ConflictCase> {};

TEST_P(PlanConflictsTest, MarksTheRowsThatWouldFail) {
  CaseFixture f(GetParam());
  PlanConflicts conflicts;
  conflicts.Recheck(f.list);
  EXPECT_EQ(f.Marks(conflicts), GetParam().expectedMarks);
}

// The marks foresee the run: the entries it leaves are exactly the marked ones.
TEST_P(PlanConflictsTest, TheRunFailsExactlyWhereMarked) {
  CaseFixture f(GetParam());
  PlanConflicts conflicts;
  conflicts.Recheck(f.list);
  std::set<std::string> marked;
  for (std::size_t pos = 0; pos < f.list.Count(); ++pos)
    if (conflicts.At(f.list, pos).kind != ConflictKind::None) marked.insert(f.list.EntryAt(pos).OldFullPath());
  BatchRenameFiles(f.list, f.app, kNow);
  std::set<std::string> failed;
  for (std::size_t pos = 0; pos < f.list.Count(); ++pos) failed.insert(f.list.EntryAt(pos).OldFullPath());
  EXPECT_EQ(failed, marked);
}

INSTANTIATE_TEST_SUITE_P(Lists, PlanConflictsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ConflictCase>& info) { return std::string(info.param.name); });

// With folders in the list the check plays the run's order, each folder
// after everything inside it, and an entry after the file on its planned path
// left: a name that a folder gives up is taken once the folder went; what is
// marked is exactly what fails.
TEST(PlanConflictsTest, WithFoldersTheMarksFollowTheRunsOrder) {
  RunFixture f;
  f.dir.Touch("files/F/x");
  f.dir.Touch("files/b");
  f.dir.Touch("files/c");
  f.dir.Touch("files/taken");
  RenameList list;
  f.TakeTree(list);  // b, c, taken, F/, F/x
  f.PlanName(list, "F", "G");
  f.PlanName(list, "F/x", "y");
  f.PlanName(list, "b", "F");      // below the folder: waits until it went
  f.PlanName(list, "c", "taken");  // taken stays where it is
  f.PlanName(list, "taken", "taken");
  list.Reorder({4, 1, 3, 2, 0});  // F/x, c, F/, taken, b
  PlanConflicts conflicts;
  conflicts.Recheck(list);
  std::vector<ConflictKind> kinds;
  std::set<std::string> marked;
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    kinds.push_back(conflicts.At(list, pos).kind);
    if (kinds.back() != ConflictKind::None) marked.insert(list.EntryAt(pos).OldFullPath());
  }
  EXPECT_EQ(kinds, (std::vector<ConflictKind>{ConflictKind::None, ConflictKind::ListedFile, ConflictKind::None,
                                              ConflictKind::None, ConflictKind::None}));
  EXPECT_EQ(conflicts.At(list, 1).row, 3u) << "taken is in the way of c";
  BatchRenameFiles(list, f.app, kNow);
  std::set<std::string> failed;
  for (std::size_t pos = 0; pos < list.Count(); ++pos) failed.insert(list.EntryAt(pos).OldFullPath());
  EXPECT_EQ(failed, marked);
  EXPECT_TRUE(f.dir.Exists("files/G/y"));
  EXPECT_TRUE(f.dir.Exists("files/F"));
}

// Paths are the same by their bytes, wherever a planned name splits into its
// name and extension parts, and however long the folder before them is.
TEST(PlanConflictsTest, APathIsTheSameHoweverItsPartsSplitIt) {
  const std::string planned = "dir.d a long name.tar.gz";
  for (const std::string folder : {"f/", "folder-of-nine/", "a folder name of twenty-three/"}) {
    for (std::size_t split = 0; split <= planned.size(); ++split) {
      RunFixture f;
      RenameList list;
      list.AddFiles({f.dir.Touch(folder + "x"), f.dir.Touch(folder + "y.txt")});
      list.EntryAt(0).NewName = planned.substr(0, split);
      list.EntryAt(0).NewExt = planned.substr(split);
      list.EntryAt(1).NewName = "dir.d a long name.tar";
      list.EntryAt(1).NewExt = ".gz";
      PlanConflicts conflicts;
      conflicts.Recheck(list);
      EXPECT_EQ(Reason(list, conflicts.At(list, 0)), "与“y.txt”的新文件名相同") << folder << " split at " << split;
    }
  }
}

// Another name of the same file is a file the rename rule does not replace.
TEST(PlanConflictsDiskTest, AHardLinkOfTheFileItselfIsInTheWay) {
  RunFixture f;
  RenameList list;
  f.Plan(list, {{"a", "b"}});
  ASSERT_EQ(::link(f.dir.Path("files/a").c_str(), f.dir.Path("files/b").c_str()), 0);
  PlanConflicts conflicts;
  conflicts.Recheck(list);
  EXPECT_EQ(conflicts.At(list, 0).kind, ConflictKind::ExistingFile);
  BatchRenameFiles(list, f.app, kNow);
  EXPECT_EQ(list.Count(), 1u) << "and the run fails on it";
}

TEST(PlanConflictsDiskTest, TheDiskIsAskedOncePerRowUntilTheNextCheck) {
  RunFixture f;
  RenameList list;
  f.Plan(list, {{"a", "x"}, {"b", "y"}});
  PlanConflicts conflicts;
  conflicts.Recheck(list);
  EXPECT_EQ(conflicts.At(list, 0).kind, ConflictKind::None);
  f.dir.Touch("files/x");
  f.dir.Touch("files/y");
  EXPECT_EQ(conflicts.At(list, 0).kind, ConflictKind::None) << "the first answer is kept";
  EXPECT_EQ(conflicts.At(list, 1).kind, ConflictKind::ExistingFile) << "a row not asked yet looks now";
  conflicts.Recheck(list);
  EXPECT_EQ(conflicts.At(list, 0).kind, ConflictKind::ExistingFile);
}

TEST(PlanConflictsDiskTest, ALookThatFailsMarksNothing) {
  RunFixture f;
  RenameList list;
  f.Plan(list, {{"a", "x"}});
  f.dir.Touch("files/x");
  const ScopedFault denied(fs::Call::Stat, "files/x", EACCES);
  PlanConflicts conflicts;
  conflicts.Recheck(list);
  EXPECT_EQ(conflicts.At(list, 0).kind, ConflictKind::None);
}

TEST(PlanConflictsDiskTest, AListChangedWithoutACheckShowsNoMarks) {
  RunFixture f;
  RenameList list;
  PlanConflicts conflicts;
  conflicts.Recheck(list);
  f.Plan(list, {{"a", "b"}, {"c", "b"}});
  EXPECT_EQ(conflicts.At(list, 0).kind, ConflictKind::None);
}

}  // namespace
