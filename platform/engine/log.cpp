/*
 * Stores lines with their origins, counts repeats and hands a copy to the echo. recent_ and
 * origins_ grow, shrink and clear together, so one index serves both. total_ counts the lines
 * since the last clear, and its distance from read_upto_ is the number still unread.
 */
#include "platform/engine/log.h"

namespace engine {

void Log::write(std::string_view line, Severity severity, std::string_view source) {
  ++total_;
  recent_.emplace_back(line);
  origins_.push_back({severity, std::string(source)});
  if (recent_.size() > kRecentLines) {
    recent_.pop_front();
    origins_.pop_front();
  }
  std::uint64_t count = 0;
  if (auto it = counts_.find(line); it != counts_.end()) {
    count = ++it->second;
  } else if (counts_.size() < kDistinctLines) {
    // At the limit a new line is not added and reaches the echo with count 0, while lines already
    // known go on counting.
    counts_.emplace(std::string(line), 1);
    count = 1;
  }
  if (echo_) echo_(LogLine{line, severity, source, count});
}

std::uint64_t Log::count(std::string_view line) const {
  auto it = counts_.find(line);
  return it == counts_.end() ? 0 : it->second;
}

std::vector<std::string> Log::take_unread(std::uint64_t* dropped) {
  std::uint64_t unread = total_ - read_upto_;
  // With 5000 unread and 4096 kept, 904 are reported as dropped.
  std::uint64_t kept = unread < recent_.size() ? unread : recent_.size();
  if (dropped) *dropped = unread - kept;
  std::vector<std::string> out(recent_.end() - static_cast<std::ptrdiff_t>(kept), recent_.end());
  read_upto_ = total_;
  return out;
}

std::vector<std::string> Log::recent_from(std::string_view source) const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < recent_.size(); ++i)
    if (origins_[i].source == source) out.push_back(recent_[i]);
  return out;
}

void Log::clear() {
  recent_.clear();
  origins_.clear();
  counts_.clear();
  total_ = 0;
  read_upto_ = 0;
}

Log& log() {
  static Log instance;
  return instance;
}

}  // namespace engine
