// The plug-in's log: a plain-text file that tells a player or a modder what
// the plug-in did (the executable it found, what it installed, the files it
// read and what they say), new at each game start.
//
// Each line is handed to the system when it is written (one WriteFile, no
// buffer of our own), so a game that crashes keeps every line before the
// crash. Lines end in CRLF; a line longer than kMaxLine bytes is cut there.
// The file stops at kMaxSize bytes with a last line saying so.
//
// The log can always fail (a folder that cannot be written, a file held open
// by an editor without sharing, a full disk): then it is off for the rest of
// the game, and nothing else changes. Nothing here allocates; the log is
// written on start-up and when something happens, never on a quiet frame.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/patch.h"

namespace core {

constexpr std::size_t kMaxLogSize = 256 * 1024;
constexpr std::size_t kMaxLogLine = 1024;

// Creates the log file at `path` (replacing an earlier game's), once: later
// calls do nothing. When it cannot be created, the log stays off.
void LogOpen(const char* path);

// LogOpen of `relative` in the folder of this module; when the module's own
// path cannot be obtained, in the game's folder if `orGameFolder`, else the
// log stays off.
void LogOpenBesideModule(const char* relative, bool orGameFolder);

// Whether lines are being written (open, not full, no write has failed).
bool LogActive();

// One line, without its line end.
void LogLine(std::string_view line);

// Each line of `text` (lines end at '\n'; a last line without one counts).
void LogLines(std::string_view text);

// One line from a printf format.
void LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line: the game executable found, or which test failed (the marker of
// core/game_version.h); `active` or `inactive` ends the line.
void LogGameExecutable(const char* active, const char* inactive);

// One line for a patch write that was not made: a PatchFailureHandler.
void LogPatchFailure(HostAddress site, const char* what);

// Closes the file (at module exit); the log is off from then on.
void LogClose();

}  // namespace core
