/*
 * Builds new names for a rename list from a template: literal text is copied, and each field takes
 * its value either from the entry itself or from what TemplateFacts has read about its file.
 * TemplateFacts reads music tags, taken times and modification times by list position, at most
 * once per list, and can resume after being stopped. Read must come before naming for any field
 * that needs those facts; until then the facts return nullptr and the field counts as lacking.
 * ApplyNameTemplate names the whole list with one TemplateWriter and a running counter.
 * TemplateNameAt names a single entry for the preview by recounting the entries before it.
 */
#include "core/rules/TemplateNaming.h"

#include <unordered_map>

#include "core/list/PlannedName.h"
#include "core/rules/DateTimeNaming.h"
#include "core/text/IntegerText.h"
#include "core/text/Text.h"

namespace quenlo {

namespace {

// The name of the folder that the path of a folder (with its trailing
// separator) names, and the path of the folder above it; an empty name for
// the root, which has none.
std::string_view FolderName(std::string_view folder, std::string_view* above = nullptr) {
  // The trailing separator is dropped first so that rfind finds the separator before the folder's
  // own name: "/a/b/" gives name "b" and above "/a/". For "/" the text becomes empty, so both the
  // name and above come out empty.
  if (folder.ends_with(kPathSeparator)) folder.remove_suffix(1);
  const std::size_t slash = folder.rfind(kPathSeparator);
  if (above) *above = slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash + 1);
  return slash == std::string_view::npos ? folder : folder.substr(slash + 1);
}

TagField TagFieldOf(TemplateField field) {
  // This maps a field by its offset from Artist, so the tag fields must keep the order of TagField
  // from Artist on.
  return static_cast<TagField>(static_cast<int>(field) - static_cast<int>(TemplateField::Artist));
}

// Writes the names of the entries; one per list, reused from entry to entry.
class TemplateWriter {
 public:
  // Only references are kept, so the writer must not outlive tmpl, options or facts.
  TemplateWriter(const NameTemplate& tmpl, const TemplateOptions& options, const TemplateFacts& facts)
      : tmpl_(tmpl), options_(options), facts_(facts) {}

  // The name of the entry at pos; count: how many entries [序号] counted
  // before it.
  TemplateResult NameAt(const RenameList& list, std::size_t pos, std::uint32_t count) {
    const RenameEntry& entry = list.EntryAt(pos);
    TemplateResult result;
    for (const NameTemplate::Part& part : tmpl_.Parts()) {
      if (!part.Field) {
        result.Name += part.Text;
        continue;
      }
      // With EmptyForMissing, Append has already written nothing for the lacking field and naming
      // goes on. Without it, naming stops at the first lacking field and leaves the name
      // unfinished.
      if (Append(result.Name, part, entry, pos, count) || options_.EmptyForMissing) continue;
      result.Outcome = TemplateResult::Missing;
      result.Lacking = part.Field;
      return result;
    }
    // The name is checked together with the entry's extension, because the extension stays.
    if (!IsSoundRuleResult(result.Name, entry.NewExt)) result.Outcome = TemplateResult::Unsound;
    return result;
  }

 private:
  // Appends the field's value; false when the entry lacks it.
  bool Append(std::string& name, const NameTemplate::Part& part, const RenameEntry& entry, std::size_t pos,
              std::uint32_t count) const {
    switch (const TemplateField field = *part.Field) {
      case TemplateField::Name: name += entry.NewName; return true;
      case TemplateField::Extension:
        // The extension is written without its leading dot: ".mp3" gives "mp3".
        name += std::string_view(entry.NewExt).substr(entry.NewExt.starts_with('.') ? 1 : 0);
        return true;
      case TemplateField::Folder:
      case TemplateField::UpperFolder: {
        std::string_view above;
        std::string_view folder = FolderName(entry.Location.view(), &above);
        // Location "/music/album/" gives above "/music/", so this field becomes "music". A folder
        // directly under the root has an empty upper folder, which counts as lacking.
        if (field == TemplateField::UpperFolder) folder = FolderName(above);
        name += folder;
        return !folder.empty();
      }
      case TemplateField::Number: {
        // Unsigned arithmetic wraps around, as the numbering rule's counter does.
        const auto number = static_cast<std::uint32_t>(part.Start) + count * static_cast<std::uint32_t>(part.Step);
        AppendPaddedNumber(name, static_cast<std::int32_t>(number), part.Digits);
        return true;
      }
      case TemplateField::TakenTime:
      case TemplateField::ModifiedTime: {
        const bool taken = field == TemplateField::TakenTime;
        const FileTime* time = taken ? facts_.TakenTimeAt(pos) : facts_.ModifiedTimeAt(pos);
        // Times that were never read, or could not be read, count as lacking.
        if (!time || time->Origin == TimeOrigin::Unreadable) return false;
        // Read asks for taken times with the modification time as fallback, so the origin tells
        // whether this value really is a taken time.
        if (taken && time->Origin == TimeOrigin::Modified && !options_.ModifiedWhenNoTakenTime) return false;
        name += FormatClockTime(part.Text, time->Time);
        return true;
      }
      default: {
        const MusicTags* tags = facts_.TagsAt(pos);
        const std::string_view value = tags ? tags->Field(TagFieldOf(field)) : std::string_view();
        if (value.empty()) return false;
        if (field == TemplateField::Track || field == TemplateField::Disc)
          name.append(static_cast<std::size_t>(part.Digits) - std::min<std::size_t>(part.Digits, value.size()), '0');
        name += value;
        return true;
      }
    }
  }

  const NameTemplate& tmpl_;
  const TemplateOptions& options_;
  const TemplateFacts& facts_;
};

}  // namespace

TemplateFacts::TemplateFacts(TagSource tags) : tagSource_(std::move(tags)) {}

bool TemplateFacts::Complete(const RenameList& list, const NameTemplate& tmpl, TagEncoding encoding) const {
  // Tags count as complete only when they were read with this encoding and every position has been
  // dealt with. Times are complete when there is one value per entry.
  return (!tmpl.UsesTags() || (tagEncoding_ == encoding && tagsDone_ == list.Count())) &&
         (!tmpl.Uses(TemplateField::TakenTime) || taken_.Done(list)) &&
         (!tmpl.Uses(TemplateField::ModifiedTime) || modified_.Done(list));
}

bool TemplateFacts::Read(const RenameList& list, const NameTemplate& tmpl, TagEncoding encoding,
                         const Progress& progress, const StopRequest& stop) {
  const std::size_t count = list.Count();
  const bool tagsWanted = tmpl.UsesTags();
  // A new encoding discards all tags read so far, and tag reading starts again from the first
  // position.
  if (tagsWanted && tagEncoding_ != encoding) {
    tagEncoding_ = encoding;
    tags_.clear();
    tagIndex_.assign(count, 0);
    tagsDone_ = 0;
  }
  // One count of files for every kind of fact still to read.
  std::vector<std::size_t> toTag;  // positions of the music files not read yet
  if (tagsWanted)
    for (std::size_t pos = tagsDone_; pos < count; ++pos)
      if (!list.EntryAt(pos).IsFolder && HasMusicTags(list.EntryAt(pos).OldExt)) toTag.push_back(pos);
  Facts<FileTime>* const times[] = {tmpl.Uses(TemplateField::TakenTime) ? &taken_ : nullptr,
                                    tmpl.Uses(TemplateField::ModifiedTime) ? &modified_ : nullptr};
  std::size_t total = toTag.size(), done = 0;
  // The progress total is the music files still to read plus, for each time kind wanted, the
  // entries not read yet.
  for (const Facts<FileTime>* facts : times)
    if (facts) total += count - facts->values.size();
  const auto tell = [&] {
    if (progress) progress(done, total);
  };

  if (tagsWanted && tagsDone_ < count) {
    std::vector<std::string> paths;
    paths.reserve(toTag.size());
    for (const std::size_t pos : toTag) paths.push_back(list.EntryAt(pos).OldFullPath());
    std::vector<MusicTags> read;
    // The tag source returns how many paths it dealt with; this is fewer than paths.size() when it
    // was stopped.
    const std::size_t dealt = tagSource_(
        paths, encoding, read,
        [&](std::size_t read, std::size_t) {
          done = read;
          tell();
        },
        stop);
    for (std::size_t i = 0; i < dealt; ++i) {
      // Empty tags are not stored, which leaves that position's index at 0, meaning none; stored
      // tags are indexed as position + 1.
      if (read[i].Empty()) continue;
      tags_.push_back(std::move(read[i]));
      tagIndex_[toTag[i]] = static_cast<std::uint32_t>(tags_.size());
    }
    done = dealt;
    // The resume point is the first music file not dealt with. With toTag {2,5,9} and dealt 1,
    // tagsDone_ becomes 5, and the next call rebuilds toTag from there.
    tagsDone_ = dealt == paths.size() ? count : toTag[dealt];
    if (tagsDone_ < count) return false;
  }

  for (std::size_t kind = 0; kind < 2; ++kind) {
    Facts<FileTime>* facts = times[kind];
    if (!facts) continue;
    facts->values.reserve(count);
    // Each kind resumes at the first entry without a value. done continues from the tag count, so
    // progress covers all kinds as one sequence.
    for (std::size_t pos = facts->values.size(); pos < count; ++pos, ++done) {
      tell();
      // Stop is asked only once some file has been dealt with in this call, so it always falls
      // between two files.
      if (done > 0 && stop && stop()) return false;
      const RenameEntry& entry = list.EntryAt(pos);
      const std::string path = entry.OldFullPath();
      // Without a time taken, the modification time; whether that stands in
      // for [拍摄时间] is the naming's choice, by the time's origin.
      const TimeSource source = kind == 0 ? TimeSource::Taken : TimeSource::Modified;
      // Both kinds read with the modification time as fallback; kind 0 asks for the taken time.
      facts->values.push_back(entry.IsFolder ? ReadFolderTime(path, source, TakenFallback::Modified)
                                             : ReadFileTime(path, source, TakenFallback::Modified));
    }
  }
  return true;
}

const MusicTags* TemplateFacts::TagsAt(std::size_t pos) const {
  // An index of 0, or a position beyond those sized, means no tags.
  return pos < tagIndex_.size() && tagIndex_[pos] != 0 ? &tags_[tagIndex_[pos] - 1] : nullptr;
}

const FileTime* TemplateFacts::TakenTimeAt(std::size_t pos) const {
  return pos < taken_.values.size() ? &taken_.values[pos] : nullptr;
}

const FileTime* TemplateFacts::ModifiedTimeAt(std::size_t pos) const {
  return pos < modified_.values.size() ? &modified_.values[pos] : nullptr;
}

TemplateResult TemplateNameAt(const RenameList& list, std::size_t pos, const NameTemplate& tmpl,
                              const TemplateOptions& options, const TemplateFacts& facts) {
  // Without per-folder numbering the count is the position. With it, the count is the number of
  // earlier entries in the same folder, matching what ApplyNameTemplate's map gives.
  std::uint32_t count = static_cast<std::uint32_t>(pos);
  if (options.RenumberPerFolder) {
    count = 0;
    const SharedText& folder = list.EntryAt(pos).Location;
    for (std::size_t before = 0; before < pos; ++before) count += list.EntryAt(before).Location == folder;
  }
  return TemplateWriter(tmpl, options, facts).NameAt(list, pos, count);
}

TemplateOutcome ApplyNameTemplate(RenameList& list, const NameTemplate& tmpl, const TemplateOptions& options,
                                  const TemplateFacts& facts) {
  TemplateOutcome outcome;
  TemplateWriter writer(tmpl, options, facts);
  const bool perFolderCount = options.RenumberPerFolder && tmpl.Uses(TemplateField::Number);
  // The keys view the entries' Location texts, which stay unchanged here because the loop only
  // sets NewName.
  std::unordered_map<std::string_view, std::uint32_t> perFolder;  // entries counted so far, by folder
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    RenameEntry& entry = list.EntryAt(pos);
    // The post-increment gives the first entry of each folder count 0.
    const std::uint32_t count = perFolderCount ? perFolder[entry.Location.view()]++ : static_cast<std::uint32_t>(pos);
    TemplateResult result = writer.NameAt(list, pos, count);
    switch (result.Outcome) {
      // Missing and Unsound entries keep their planned name and are only counted.
      case TemplateResult::Named: entry.NewName = std::move(result.Name); break;
      case TemplateResult::Missing: ++outcome.Missing; break;
      case TemplateResult::Unsound: ++outcome.Unsound; break;
    }
  }
  return outcome;
}

}  // namespace quenlo
