// The settings checker: reads a settings file, a colour file or the sprint
// plug-in's ini file with the plug-ins' own readers and tells, line by line,
// where the file does not say what it seems to say, then lists the value the
// game gets for every key. No streams, no exceptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace check {

enum class FileKind { Settings, Colours, Ini };

// The kind of file named by `path`'s last component (quillon.dat, hudcolor.dat,
// Endurix.ini, in any case), if it is one of them.
std::optional<FileKind> KindFromFileName(std::string_view path);

// The kind of file whose keys `text` holds, for a copy named otherwise
// (quillon.dat.bak, "quillon (2).dat"): the kind most of its keys belong to,
// if any key is known.
std::optional<FileKind> KindFromText(std::string_view text);

// The kind named by a --kind word: settings, colours (or colors), ini.
std::optional<FileKind> KindFromWord(std::string_view word);

// "settings file (quillon.dat)", ...
std::string_view KindName(FileKind kind);

struct Report {
  std::string text;          // the warnings in line order, then the effective values
  std::string warningText;   // the warnings alone, one a line ("quillon.dat:12: warning: ...")
  int warnings = 0;
};

// Checks `text`, the contents of a file of `kind`; messages name the file
// `name` ("quillon.dat:12: warning: ...").
Report CheckText(std::string_view name, FileKind kind, std::string_view text);

}  // namespace check
