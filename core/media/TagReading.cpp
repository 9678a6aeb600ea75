#include "core/media/TagReading.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/fs/FileSystem.h"
#include "core/list/RenameList.h"
#include "core/text/Text.h"
#include "core/util/ChildProcess.h"

namespace quenlo {

namespace {

using Clock = std::chrono::steady_clock;

// A message between the processes: a 32-bit length, lowest byte first, and
// that many bytes. The helper greets with one byte.
constexpr char kGreeting = 'Q';
// No path is longer, and no answer: MusicTags holds 8 fields of at most
// 1,024 bytes each.
constexpr std::size_t kMaxMessage = 64 * 1024;
// How long a helper may take to start and greet.
constexpr std::chrono::seconds kStartTime(10);
// How many paths go to the helper before their answers come, so that it never
// waits for the next one.
constexpr std::size_t kAhead = 16;

std::string Message(std::string_view body) {
  std::string message(4, '\0');
  const auto size = static_cast<std::uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) message[i] = static_cast<char>(size >> (8 * i) & 0xFF);
  return message.append(body);
}

// The length at the start of bytes holding at least 4.
std::size_t MessageLength(std::string_view bytes) {
  std::uint32_t size = 0;
  for (int i = 0; i < 4; ++i) size |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return size;
}

// The reading of many files' tags through one helper after the other.
class TagExchange {
 public:
  TagExchange(const std::string& helper, TagEncoding encoding, const TagReadLimits& limits)
      : helper_(helper), arguments_(TagReaderArguments(encoding, limits)), limits_(limits) {}

  // Starts a helper that takes the files from paths[first] on; throws when
  // it does not start or greet.
  void Start(const std::vector<const std::string*>& paths, std::size_t first) {
    paths_ = &paths;
    queued_ = answered_ = first;
    outbox_.clear();
    inbox_.clear();
    if (const int error = child_.Start(helper_, arguments_))
      throw TagReaderUnavailable("cannot start " + helper_ + ": " + fs::Reason(error));
    if (!Receive(1, Clock::now() + kStartTime) || inbox_[0] != kGreeting) {
      child_.Stop();
      throw TagReaderUnavailable(helper_ + " did not answer");
    }
    inbox_.erase(0, 1);
    lastAnswer_ = Clock::now();
  }

  bool Running() const { return child_.Running(); }

  // The answer for the next file, or nothing when the helper passed the
  // file's bounds, ended or answered nonsense; it is then stopped.
  std::optional<MusicTags> Next() {
    const Clock::time_point deadline = lastAnswer_ + limits_.PerFile;
    std::optional<MusicTags> tags;
    ++answered_;  // or given up
    if (Receive(4, deadline)) {
      const std::size_t length = MessageLength(inbox_);
      if (length <= kMaxMessage && Receive(4 + length, deadline)) {
        tags = length == 0 ? MusicTags() : MusicTags::FromPacked(std::string_view(inbox_).substr(4, length));
        inbox_.erase(0, 4 + length);
      }
    }
    if (!tags) {
      child_.Stop();
      return tags;
    }
    lastAnswer_ = Clock::now();
    return tags;
  }

 private:
  // Sends paths ahead and waits until inbox_ holds count bytes; false when
  // the deadline passed or the helper went away.
  bool Receive(std::size_t count, Clock::time_point deadline) {
    while (inbox_.size() < count) {
      Queue();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd watch{child_.Socket(), static_cast<short>(POLLIN | (outbox_.empty() ? 0 : POLLOUT)), 0};
      const int ready = ::poll(&watch, 1, static_cast<int>(std::min<long long>(left, 1000)));
      if (ready < 0 && errno != EINTR) return false;
      if (ready <= 0) continue;
      if (watch.revents & POLLOUT) {
        const ssize_t sent = ::send(child_.Socket(), outbox_.data(), outbox_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (sent > 0) outbox_.erase(0, static_cast<std::size_t>(sent));
      }
      if (watch.revents & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[16 * 1024];
        const ssize_t got = ::recv(child_.Socket(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return false;
        if (got > 0) inbox_.append(buffer, static_cast<std::size_t>(got));
      }
    }
    return true;
  }

  // Puts the next paths into the outbox while fewer than kAhead are on their
  // way.
  void Queue() {
    while (queued_ < paths_->size() && queued_ < answered_ + kAhead) outbox_ += Message(*(*paths_)[queued_++]);
  }

  const std::string helper_;
  const std::vector<std::string> arguments_;
  const TagReadLimits limits_;
  ChildProcess child_;
  const std::vector<const std::string*>* paths_ = nullptr;
  std::size_t queued_ = 0;    // paths put into the outbox
  std::size_t answered_ = 0;  // paths whose answers were asked for
  std::string outbox_, inbox_;
  Clock::time_point lastAnswer_;
};

// Reads exactly size bytes; false at the end of the input or on an error.
bool ReadAll(int fd, char* out, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(fd, out, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t put = ::write(fd, data.data(), data.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

template <class Number>
bool ParseNumber(const std::string& text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::size_t ReadMusicTagsApart(const std::string& helper, const std::vector<std::string>& paths, TagEncoding encoding,
                               const TagReadLimits& limits, std::vector<MusicTags>& tags, const Progress& progress,
                               const StopRequest& stop) {
  tags.assign(paths.size(), MusicTags());
  std::vector<std::size_t> positions;  // of the paths to read
  std::vector<const std::string*> toRead;
  for (std::size_t pos = 0; pos < paths.size(); ++pos) {
    if (!HasMusicTags(SplitFilePath(FinalComponent(paths[pos])).Ext)) continue;
    positions.push_back(pos);
    toRead.push_back(&paths[pos]);
  }
  TagExchange exchange(helper, encoding, limits);
  for (std::size_t next = 0; next < toRead.size(); ++next) {
    if (progress) progress(next, toRead.size());
    if (next > 0 && stop && stop()) return positions[next];
    if (!exchange.Running()) exchange.Start(toRead, next);
    if (std::optional<MusicTags> answer = exchange.Next()) tags[positions[next]] = std::move(*answer);
  }
  return paths.size();
}

TagSource TagsReadApart(std::string helper, TagReadLimits limits) {
  return [helper = std::move(helper), limits](const std::vector<std::string>& paths, TagEncoding encoding,
                                              std::vector<MusicTags>& tags, const Progress& progress,
                                              const StopRequest& stop) {
    return ReadMusicTagsApart(helper, paths, encoding, limits, tags, progress, stop);
  };
}

int ServeMusicTags(int in, int out, const std::function<MusicTags(const std::string& path)>& read) {
  if (!WriteAll(out, std::string_view(&kGreeting, 1))) return 1;
  std::string path;
  for (;;) {
    char header[4];
    if (!ReadAll(in, header, 4)) return 0;
    const std::size_t length = MessageLength(std::string_view(header, 4));
    if (length > kMaxMessage) return 1;
    path.resize(length);
    if (!ReadAll(in, path.data(), length)) return 1;
    const MusicTags tags = read(path);
    if (!WriteAll(out, Message(tags.Empty() ? std::string() : tags.Packed()))) return 1;
  }
}

std::vector<std::string> TagReaderArguments(TagEncoding encoding, const TagReadLimits& limits) {
  return {std::to_string(static_cast<int>(encoding)), std::to_string(limits.Read), std::to_string(limits.Memory)};
}

bool ParseTagReaderArguments(const std::vector<std::string>& arguments, TagEncoding& encoding, TagReadLimits& limits) {
  int code = 0;
  if (arguments.size() != 3 || !ParseNumber(arguments[0], code) || code < 0 ||
      code > static_cast<int>(TagEncoding::Latin1) || !ParseNumber(arguments[1], limits.Read) ||
      !ParseNumber(arguments[2], limits.Memory))
    return false;
  encoding = static_cast<TagEncoding>(code);
  return true;
}

}  // namespace quenlo
