#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/list/RenameList.h"
#include "core/media/FileTime.h"
#include "core/media/TagReading.h"
#include "core/rules/NameTemplate.h"
#include "core/util/Progress.h"

namespace quenlo {

// The choices of the template rule beside its template.
struct TemplateOptions {
  bool RenumberPerFolder = false;        // [序号] counts anew in each folder
  bool ModifiedWhenNoTakenTime = false;  // [拍摄时间] of a file without one is its modification time
  bool EmptyForMissing = false;          // a field an entry lacks is written empty
  TagEncoding Encoding = TagEncoding::Auto;
};

// What the fields of a list's entries come from beyond the entries
// themselves: their files' music tags and times, each read at most once
// while the list stays as it is (the tags once per encoding).
class TemplateFacts {
 public:
  // tags: where the music files' tags come from (TagsReadApart).
  explicit TemplateFacts(TagSource tags);

  // Whether everything that tmpl needs of the list's entries is read.
  bool Complete(const RenameList& list, const NameTemplate& tmpl, TagEncoding encoding) const;
  // Reads what tmpl needs of every entry and is not read yet: the tags of
  // the music files, then the taken times, then the modification times.
  // progress is told before each file; stop is asked between two files and
  // ends the reading there: then false, and a later call goes on where this
  // one ended. Throws what the tag source throws (TagReaderUnavailable).
  bool Read(const RenameList& list, const NameTemplate& tmpl, TagEncoding encoding, const Progress& progress = {},
            const StopRequest& stop = {});

  // What was read of the entry at pos; nullptr when nothing was (a file
  // that is no music file has no tags).
  const MusicTags* TagsAt(std::size_t pos) const;
  const FileTime* TakenTimeAt(std::size_t pos) const;
  const FileTime* ModifiedTimeAt(std::size_t pos) const;

 private:
  // One kind of fact, read entry by entry in list order.
  template <class Fact>
  struct Facts {
    std::vector<Fact> values;  // of the entries read so far
    bool Done(const RenameList& list) const { return values.size() == list.Count(); }
  };

  TagSource tagSource_;
  std::optional<TagEncoding> tagEncoding_;  // of the tags read
  std::vector<MusicTags> tags_;             // of the music files read so far, in list order
  std::vector<std::uint32_t> tagIndex_;     // by position: index into tags_ + 1, or 0
  std::size_t tagsDone_ = 0;                // positions dealt with
  Facts<FileTime> taken_, modified_;
};

// The name that a template gives one entry.
struct TemplateResult {
  enum { Named, Missing, Unsound } Outcome = Named;
  // The new name; for Unsound, the name that was refused.
  std::string Name;
  // For Missing, the first field the entry lacks.
  std::optional<TemplateField> Lacking;
};

// The name that tmpl gives the entry at pos of list, as ApplyNameTemplate
// would: for the preview of one entry.
TemplateResult TemplateNameAt(const RenameList& list, std::size_t pos, const NameTemplate& tmpl,
                              const TemplateOptions& options, const TemplateFacts& facts);

struct TemplateOutcome {
  std::size_t Missing = 0;  // entries that lack a field
  std::size_t Unsound = 0;  // entries whose new name would be no file name, or too long
};

// Names every entry, in list order, by tmpl (which must not be refused) from
// what facts read: [序号] counts the entries in list order, or with
// RenumberPerFolder the entries of each folder, in list order within it,
// whether or not they get their names. The extension stays. An entry that
// lacks a field keeps its planned name, unless EmptyForMissing writes the
// field empty; an entry whose new name would be empty, hold "/" or be too
// long keeps it too. Both are counted.
TemplateOutcome ApplyNameTemplate(RenameList& list, const NameTemplate& tmpl, const TemplateOptions& options,
                                  const TemplateFacts& facts);

}  // namespace quenlo
