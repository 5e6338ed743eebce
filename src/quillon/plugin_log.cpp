/*
 * Keeps what was last told of each watched file and counts failed patch writes. TellRead compares
 * a new read with the stored state, so an unchanged file polled on every frame costs a hash, not a
 * check. LogLoad hooks in the failure counter, so it has to run before the installers whose
 * failures are to be counted; the difference of FailedWrites around an installer gives its share.
 */
#include "quillon/plugin_log.h"

#include <cstring>
#include <string_view>

#include "core/log.h"
#include "core/patch.h"

namespace quillon {

WatchedFile SettingsFile = {"Quillon\\quillon.dat", check::FileKind::Settings,
                            "every setting has its default", "the settings are kept as they were"};
WatchedFile ColoursFile = {"Quillon\\hudcolor.dat", check::FileKind::Colours, "every colour has its default",
                           "the colours are kept as they were"};

namespace {

int g_failedWrites = 0;

void TellPatchFailure(core::HostAddress site, const char* what) {
  ++g_failedWrites;
  core::LogPatchFailure(site, what);
}

// Tells two texts apart that differ anywhere: a word-at-a-time hash of the
// bytes and their count, for a file read again on every frame.
std::uint64_t Fingerprint(const char* data, std::size_t size) {
  constexpr std::uint64_t kPrime = 0x100000001B3ull;
  std::uint64_t hash = 0xCBF29CE484222325ull ^ size;
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
    std::uint64_t word;
    // Copied because data + i may not be aligned for a 64-bit read.
    std::memcpy(&word, data + i, sizeof word);
    hash = (hash ^ word) * kPrime;
    // Multiplying carries changes only toward higher bits; this folds the high bits back into the
    // low ones.
    hash ^= hash >> 29;
  }
  // The last 0 to 7 bytes: 20 bytes make two words, then bytes 16 to 19 singly. The cast keeps
  // bytes above 127 from sign-extending.
  for (; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * kPrime;
  return hash;
}

const char* Plural(int n) { return n == 1 ? "" : "s"; }

}  // namespace

void LogLoad() {
  core::LogOpenBesideModule("Quillon\\quillon.log", true);
  core::LogLine("Quillon " QUILLON_VERSION);
  core::SetPatchFailureHandler(TellPatchFailure);
  core::LogGameExecutable(": Quillon is active", ": Quillon stays inactive and changes nothing");
}

int FailedWrites() { return g_failedWrites; }

bool TellRead(WatchedFile& file, const core::FileView& view, const char* prefix, bool always) {
  const std::uint64_t fingerprint = view.read() ? Fingerprint(view.data(), view.size()) : 0;
  if (!always && file.told && file.read == view.read() && file.size == view.size() &&
      file.fingerprint == fingerprint) {
    return false;
  }
  // Stored before the returns below, so a failed read also counts as told and is not repeated on
  // each frame.
  file.told = true;
  file.read = view.read();
  file.size = view.size();
  file.fingerprint = fingerprint;
  // An empty prefix marks start-up, so a reload has to pass a non-empty one.
  const bool reload = prefix[0] != '\0';
  if (!view.read()) {
    file.warnings = 1;
    core::LogFormat("%s%s could not be read (missing, or held by another program): %s", prefix, file.shown,
                    reload ? file.unreadOnReload : file.unreadAtStart);
    return true;
  }
  // The warnings are counted for a reload's notice even without a log;
  // start-up has no notice.
  if (!reload && !core::LogActive()) return false;
  const check::Report report = check::CheckText(file.shown, file.kind, std::string_view(view.data(), view.size()));
  file.warnings = report.warnings;
  if (report.warnings == 0) {
    core::LogFormat("%s%s read: no warnings", prefix, file.shown);
    return true;
  }
  core::LogFormat("%s%s read: %d warning%s", prefix, file.shown, report.warnings, Plural(report.warnings));
  core::LogLines(report.warningText);
  return true;
}

}  // namespace quillon
