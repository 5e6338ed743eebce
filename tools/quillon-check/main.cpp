// quillon-check: tells where a settings file, a colour file or Endurix.ini
// does not say what it seems to say.
//
//   quillon-check [--kind settings|colours|ini] FILE...
//
// Exit status: 0 no problem, 1 warnings, 2 a file cannot be read.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "own_console.h"
#include "config/settings_check.h"

namespace {

// Turns the command line into one file kind and a list of paths, then checks the files one after
// another. Run reads all the arguments before CheckFile opens a file, so a bad option ends the
// program with no report printed. CheckFile sends reports to stdout and failures to stderr, and
// its status goes back through Run to main, which holds a console of its own open before returning
// it.
constexpr char kUsage[] =
    "usage: quillon-check [--kind settings|colours|ini] FILE...\n"
    "       quillon-check --version\n"
    "  Reads each FILE (quillon.dat, hudcolor.dat or Endurix.ini; a copy of another name\n"
    "  is known by its keys, or named with --kind) as the plug-ins read it, prints what\n"
    "  does not read as it seems, then the value of every key. Exit status: 0 no problem,\n"
    "  1 warnings, 2 a file cannot be read.\n";

void Error(const std::string& message) { std::fputs(("quillon-check: " + message + "\n").c_str(), stderr); }

// Checks one file; its exit status.
int CheckFile(const std::string& path, std::optional<check::FileKind> kind) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    Error(path + ": no such file");
    return 2;
  }
  if ((status.st_mode & S_IFMT) == S_IFDIR) {
    Error(path + ": is a folder, not a file; name the file in it (quillon.dat, hudcolor.dat or Endurix.ini)");
    return 2;
  }
  // Binary mode hands CheckText the file's bytes as they are, with no line-end translation on
  // Windows.
  std::ifstream file(path, std::ios::binary);
  std::string text;
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file || file.bad()) {
    Error(path + ": cannot be read");
    return 2;
  }
  // A kind given with --kind wins, then the file's name, then its keys. The parameter is a copy,
  // so a kind found for this file does not carry over to the next.
  if (!kind) kind = check::KindFromFileName(path);
  if (!kind) {
    kind = check::KindFromText(text);
    if (!kind) {
      Error(path + ": no key of quillon.dat, hudcolor.dat or Endurix.ini in it; name its kind with "
                   "--kind settings|colours|ini");
      return 2;
    }
    std::printf("%s: checked as %s, by its keys\n", path.c_str(), std::string(check::KindName(*kind)).c_str());
  }
  const check::Report report = check::CheckText(path, *kind, text);
  std::fputs(report.text.c_str(), stdout);
  return report.warnings == 0 ? 0 : 1;
}

int Run(int argc, char** argv) {
  std::optional<check::FileKind> kind;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string_view word;
    // A --kind with nothing after it fails this test and ends in the usage branch with status 2.
    if (argument == "--kind" && i + 1 < argc) {
      word = argv[++i];
    } else if (argument.substr(0, 7) == "--kind=") {
      word = argument.substr(7);
    } else if (argument == "--version") {
      std::fputs("quillon-check " QUILLON_VERSION "\n", stdout);
      return 0;
    } else if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!argument.empty() && argument.front() != '-') {
      paths.emplace_back(argument);
      continue;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
    // Only the two --kind forms get here. The last one given counts, for paths before it too.
    kind = check::KindFromWord(word);
    if (!kind) {
      Error("unknown kind '" + std::string(word) + "' (settings, colours or ini)");
      return 2;
    }
  }
  if (paths.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The highest status wins: files ending 0, 2, 1 make the program return 2.
  int worst = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) std::fputs("\n", stdout);
    // Keeps the earlier reports ahead of this file's errors, as stdout may be buffered.
    std::fflush(stdout);
    const int status = CheckFile(paths[i], kind);
    if (status > worst) worst = status;
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(argc, argv);
  std::fflush(stdout);
  tools::KeepOwnConsoleOpen();
  return status;
}
