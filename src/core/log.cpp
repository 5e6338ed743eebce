/*
 * Runs a size-limited log through one object, g_log, whose state goes from Unopened to Open or Off
 * and never back. An open call has to come first, since lines added in any other state are
 * dropped. LogLine, LogLines and LogFormat all end in Add, which cuts the text, appends CRLF and
 * hands both to the file in one write. A failed write, a full file and LogClose all lead to Close,
 * which turns the log off.
 */
#include "core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/game_version.h"
#include "core/log_file.h"
#include "core/module_folder.h"
#include "core/plugin_folder.h"

namespace core {
namespace {

// 83 characters and CRLF make a reserve of 85 bytes, so ordinary lines end at 262144 - 85 = 262059
// at the latest.
constexpr char kFullLine[] = "The log has reached 256 KiB: no more lines are written until the game is restarted.";
constexpr std::size_t kLineEnd = 2;
// Room kept for the last line, so that the file never grows past the limit.
constexpr std::size_t kReserve = sizeof kFullLine - 1 + kLineEnd;
static_assert(kMaxLogLine + kLineEnd + kReserve < kMaxLogSize, "a line always fits an empty log");

// Off is final: LogOpen acts on Unopened alone, so a failed or closed log is not tried again.
enum class State : unsigned char { Unopened, Open, Off };

// Constant-initialised (the constexpr constructor), so that it is ready
// before any static initialiser of the module writes to it.
struct Log {
  constexpr Log() = default;
  ~Log() { Close(); }

  State state = State::Unopened;
  LogFile file = kNoLogFile;  // while open
  std::size_t written = 0;
  char line[kMaxLogLine + kLineEnd] = {};

  // May run more than once, as the destructor calls it after LogClose too; resetting `file` keeps
  // the handle from being closed twice.
  void Close() {
    if (file != kNoLogFile) LogFileClose(file);
    file = kNoLogFile;
    state = State::Off;
  }

  // Writes `size` bytes whole, or turns the log off.
  bool Write(const char* bytes, std::size_t size) {
    if (!LogFileWrite(file, bytes, size)) {
      Close();
      return false;
    }
    written += size;
    return true;
  }

  void Add(std::string_view text) {
    if (state != State::Open) return;
    const std::size_t length = text.size() < kMaxLogLine ? text.size() : kMaxLogLine;
    // The reserve is held back from every ordinary line, so the closing notice still fits when
    // this line does not. The line itself is dropped.
    if (written + length + kLineEnd > kMaxLogSize - kReserve) {
      std::memcpy(line, kFullLine, sizeof kFullLine - 1);
      std::memcpy(line + sizeof kFullLine - 1, "\r\n", kLineEnd);
      Write(line, kReserve);
      Close();
      return;
    }
    // LogFormat builds its text in this same buffer, and then nothing has to be moved.
    if (line != text.data()) std::memmove(line, text.data(), length);
    std::memcpy(line + length, "\r\n", kLineEnd);
    Write(line, length + kLineEnd);
  }
};

Log g_log;

}  // namespace

void LogOpen(const char* path) {
  if (g_log.state != State::Unopened) return;
  g_log.state = State::Off;
  const LogFile file = LogFileCreate(path);
  if (file == kNoLogFile) return;
  g_log.file = file;
  g_log.state = State::Open;
}

void LogOpenBesideModule(const char* relative, bool orGameFolder) {
  if (g_log.state != State::Unopened) return;
  static char path[kMaxPathLength + 1];
  if (!OwnModuleFolder(path, sizeof path) && !(orGameFolder && ExecutableFolder(path, sizeof path))) {
    g_log.state = State::Off;
    return;
  }
  const std::size_t folder = std::strlen(path);
  const std::size_t length = std::strlen(relative);
  // Equality fails too, because the terminator needs the last byte.
  if (folder + length >= sizeof path) {
    g_log.state = State::Off;
    return;
  }
  std::memcpy(path + folder, relative, length + 1);
  LogOpen(path);
}

bool LogActive() { return g_log.state == State::Open; }

void LogLine(std::string_view line) { g_log.Add(line); }

void LogLines(std::string_view text) {
  // "a\nb\n" gives two lines, with no empty third; "a\n\nb" keeps its empty middle line.
  while (!text.empty() && LogActive()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      g_log.Add(text);
      return;
    }
    g_log.Add(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
}

void LogFormat(const char* format, ...) {
  if (!LogActive()) return;
  va_list arguments;
  va_start(arguments, format);
  // The extra byte is for the terminator, which Add then overwrites with CRLF. The result is the
  // untruncated length, so 1500 is capped to 1024 below.
  const int length = std::vsnprintf(g_log.line, kMaxLogLine + 1, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  const std::size_t size = static_cast<std::size_t>(length) < kMaxLogLine ? static_cast<std::size_t>(length) : kMaxLogLine;
  g_log.Add(std::string_view(g_log.line, size));
}

void LogGameExecutable(const char* active, const char* inactive) {
  const GameVersionFinding found = FindGameVersion();
  const auto address = static_cast<unsigned>(kVersionMarkerAddress);
  const auto marker = static_cast<unsigned>(kVersionMarker);
  const auto value = static_cast<unsigned>(found.value);
  if (found.readable && found.value == kVersionMarker) {
    LogFormat("Game executable: 1.0 US (%u at 0x%X)%s", marker, address, active);
  } else if (found.readable) {
    LogFormat("Game executable not supported: 0x%X holds %u (0x%08X), where the 1.0 US executable holds %u%s", address,
              value, value, marker, inactive);
  } else {
    LogFormat("Game executable not supported: 0x%X cannot be read, where the 1.0 US executable holds %u%s", address,
              marker, inactive);
  }
}

void LogPatchFailure(HostAddress site, const char* what) {
  LogFormat("Patch not written at 0x%06X: %s", static_cast<unsigned>(site), what);
}

void LogClose() { g_log.Close(); }

}  // namespace core
