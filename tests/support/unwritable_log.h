// A plug-in's log file: its lines, the ways it cannot be written on a
// player's machine, for the tests that show a plug-in then behaves exactly as
// with a log, and what the file holds afterwards, of the lines a written log
// would have.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testbed/plugin_loader.h"
#include "tests/support/unreadable_file.h"

namespace testbed {

// The lines of the log file `path`; each must end in CRLF.
inline std::vector<std::string> LogFileLines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
    lines.push_back(text.substr(begin, end - begin));
  }
  EXPECT_EQ(begin, text.size()) << "the log ends inside a line";
  return lines;
}

enum class UnwritableLog {
  Folder,              // the plug-in folder may not be written
  HeldWithoutSharing,  // an editor holds the file open and shares it with nobody
  DiskFull,            // the disk is full after kDiskSpace bytes
};

constexpr UnwritableLog kUnwritableLogs[] = {UnwritableLog::Folder, UnwritableLog::HeldWithoutSharing,
                                             UnwritableLog::DiskFull};

inline const char* NameOf(UnwritableLog how) {
  switch (how) {
    case UnwritableLog::Folder: return "unwritable folder";
    case UnwritableLog::HeldWithoutSharing: return "held open without sharing";
    case UnwritableLog::DiskFull: return "disk full after 80 bytes";
  }
  return "?";
}

// Makes the log `path` (in the plug-in folder `folder`) fail in that way for
// as long as the object lives. An editor's text: what the held file holds.
class LogThatCannotBeWritten {
 public:
  static constexpr std::int64_t kDiskSpace = 80;
  static constexpr const char* kEditorText = "an editor's text\r\n";

  LogThatCannotBeWritten(UnwritableLog how, const std::string& folder, const std::string& path) {
    switch (how) {
      case UnwritableLog::Folder: SystemStandIns::Get().unwritableFolders = {folder}; break;
      case UnwritableLog::HeldWithoutSharing:
        CreateDirectoryA(path.substr(0, path.rfind('\\')).c_str(), nullptr);  // the plug-in's own folder, if any
        std::ofstream(path, std::ios::binary) << kEditorText;
        held_ = std::make_unique<UnreadableFile>(path, Unreadable::HeldWithoutSharing);
        break;
      case UnwritableLog::DiskFull: SystemStandIns::Get().diskSpace = kDiskSpace; break;
    }
  }

  // Whether the way could be set up.
  bool ready() const { return !held_ || held_->ready(); }

 private:
  std::unique_ptr<UnreadableFile> held_;
};

// What the log file holds afterwards, of the lines a written log has (each
// ends in CRLF); nothing when there is no file.
inline std::optional<std::vector<std::string>> LogLinesLeft(UnwritableLog how, const std::vector<std::string>& all) {
  switch (how) {
    case UnwritableLog::Folder: return std::nullopt;
    case UnwritableLog::HeldWithoutSharing: return std::vector<std::string>{"an editor's text"};
    case UnwritableLog::DiskFull: {
      // The lines that fit whole, each with its line end.
      std::vector<std::string> fit;
      std::size_t size = 0;
      for (const std::string& line : all) {
        if ((size += line.size() + 2) > LogThatCannotBeWritten::kDiskSpace) break;
        fit.push_back(line);
      }
      return fit;
    }
  }
  return std::nullopt;
}

// The writes a plug-in tries, for the lines its log file holds afterwards:
// once a write fails, no more is tried.
inline std::size_t LogWritesTried(UnwritableLog how, std::size_t linesLeft) {
  return how == UnwritableLog::DiskFull ? linesLeft + 1 : 0;
}

}  // namespace testbed
