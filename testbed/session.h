// A session with the game double: a clean double, a fresh plug-in folder of
// its own, and the real plug-in files loaded from it. The tests' fixture
// (fixture.h) runs each test in one; the preview's scenes run in one too,
// without GoogleTest.
#pragma once

#include <memory>
#include <string>

#include "testbed/call_log.h"
#include "testbed/game_double.h"
#include "testbed/routines_core.h"
#if defined(QUILLON_PORTABLE_HOST)
#include "testbed/plugin_portable.h"
#else
#include "testbed/plugin_loader.h"
#endif

namespace testbed {

// The folder of the running program, where the build puts the plug-in files.
std::string BuildFolder();

class GameSession {
 public:
  // A clean double and a new plug-in folder; the end unloads the plug-in
  // and removes the folder.
  void SetUp();
  void TearDown();

  // A file of the plug-in folder; written before or while the plug-in runs.
  void WriteFile(const std::string& relativePath, const std::string& content);
  void RemoveFile(const std::string& relativePath);
  void WriteSettings(const std::string& text) { WriteFile("Quillon\\quillon.dat", text); }

  // Copies the built plug-in into the plug-in folder and loads it.
  Plugin& Load(const std::string& fileName) { return LoadFrom(BuildFolder() + fileName); }
  Plugin& LoadQuillon() { return Load("Quillon.asi"); }
  // Copies a plug-in file from anywhere into the plug-in folder and loads it.
  Plugin& LoadFrom(const std::string& sourcePath);
  void Unload() { plugin_.reset(); }
  Plugin& plugin() { return *plugin_; }

  // The game passes its initialisation call (0x5BF3A1): start-up runs.
  void StartGame() { Game().RunSite(kInitialiseSite); }
  // One frame: the game passes its per-frame call at 0x53E981.
  void Frame() { Game().RunSite(kReloadPollSite); }

  GameDouble& game() { return Game(); }
  CallLog& log() { return Game().log(); }
  SystemStandIns& system() { return SystemStandIns::Get(); }

 protected:
  std::string folder_;  // with a trailing backslash
  std::unique_ptr<Plugin> plugin_;
};

}  // namespace testbed
