// quillon-check: tells where a settings file, a colour file or Endurix.ini
// does not say what it seems to say.
//
//   quillon-check [--kind settings|colours|ini] FILE
//
// Exit status: 0 no problem, 1 warnings, 2 the file cannot be read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "settings_check.h"

namespace {

constexpr char kUsage[] =
    "usage: quillon-check [--kind settings|colours|ini] FILE\n"
    "       quillon-check --version\n"
    "  Reads FILE (quillon.dat, hudcolor.dat or Endurix.ini; another name needs --kind)\n"
    "  as the plug-ins read it, prints what does not read as it seems, then the value\n"
    "  of every key. Exit status: 0 no problem, 1 warnings, 2 the file cannot be read.\n";

int Fail(const std::string& message) {
  std::fputs(("quillon-check: " + message + "\n").c_str(), stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<check::FileKind> kind;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string_view word;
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
    } else if (path == nullptr && (argument.empty() || argument.front() != '-')) {
      path = argv[i];
      continue;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
    kind = check::KindFromWord(word);
    if (!kind) return Fail("unknown kind '" + std::string(word) + "' (settings, colours or ini)");
  }
  if (path == nullptr) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!kind) kind = check::KindFromFileName(path);
  if (!kind) return Fail(std::string(path) + ": unknown kind of file; name it with --kind settings|colours|ini");

  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(std::string(path) + ": cannot be read");
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return Fail(std::string(path) + ": cannot be read");

  const check::Report report = check::CheckText(path, *kind, text);
  std::fputs(report.text.c_str(), stdout);
  return report.warnings == 0 ? 0 : 1;
}
