// What Quillon tells in its log, Quillon\quillon.log: the executable it
// found, the files it read with every warning of the settings checker for
// them (its own words, one engine for both), what it installed, each patch
// write that failed, and each reload. The texture dictionaries tell of
// themselves (textures/texture_dictionary.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/settings_check.h"
#include "core/file_view.h"

namespace quillon {

// At load: opens the log, names the plug-in, its version and the executable
// it found (or why it stays inactive), and logs every patch write that fails
// from then on.
void LogLoad();

// Patch writes that failed so far.
int FailedWrites();

// A file that Quillon reads, as the log names it, and what the log last
// told of it.
struct WatchedFile {
  const char* shown;         // "Quillon\\quillon.dat"
  check::FileKind kind;
  const char* unreadAtStart;  // what start-up does without the file
  const char* unreadOnReload;
  bool told = false;
  bool read = false;
  std::size_t size = 0;
  std::uint64_t fingerprint = 0;
  int warnings = 0;  // of the text last told; 1 for a file that could not be read
};

extern WatchedFile SettingsFile;
extern WatchedFile ColoursFile;

// Tells what a read of `file` found: that it was read and the checker's
// warnings for it, or that it could not be read; each line after `prefix`
// (may be empty). Unless `always`, nothing when the file reads as it did
// when it was last told. Returns whether it told.
bool TellRead(WatchedFile& file, const core::FileView& view, const char* prefix, bool always);

}  // namespace quillon
