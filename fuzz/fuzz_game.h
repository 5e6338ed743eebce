// What the fuzz targets of the drawing code share: for each input a clean
// game double and a freshly loaded plug-in on the portable host, the
// settings and the game state the input chooses, and failure on anything
// the sanitizers or the double report.
//
// The input chooses values where the game or the player may put any: every
// settings value (any float: NaN, infinities, huge and negative ones
// included), the screen size, the bytes of the game's records, counts beyond
// their arrays, texts without a terminator within their buffers, null where
// the game can hand out null. The game's own invariants stay: pointers the
// game keeps valid are valid, the character's weapon slot is one of its
// slots. Records are placed with unreadable bytes after them, and the game's
// memory outside what the double holds is unreadable: a read past a record
// or array is reported where it happens.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testbed/plugin_portable.h"

namespace fuzz {

// The plug-in's folder in the fuzz targets: none of its files is there; the
// texture dictionaries are the double's (testbed::AddDictionaryFile).
constexpr char kPluginFolder[] = "/nonexistent/quillon-fuzz/";

// Any float, mostly of the kinds settings and the game hold.
float AnyFloat(FuzzedDataProvider& in);
// A setting of layout units: mostly near its default, sometimes any float.
float SettingFloat(FuzzedDataProvider& in, float usual);

class Session {
 public:
  // A clean game (logging off), a screen and the HUD colours of the input,
  // the plug-in loaded afresh with every setting from the input and its
  // texture dictionaries registered.
  explicit Session(FuzzedDataProvider& in);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  FuzzedDataProvider& in;

  bool Chance(int percent) { return in.ConsumeIntegralInRange<int>(0, 99) < percent; }

  // Bytes of the game's memory from the input.
  void Fill(std::uint32_t address, std::size_t size);
  // A record of the double's free space, its bytes from the input.
  std::uint32_t Record(std::size_t size);
  // A text of the input in the buffer of `capacity` bytes at `address`:
  // mostly terminated within it, sometimes filling it without a terminator.
  void Text(std::uint32_t address, std::size_t capacity);
  // A text of its own in the free space: null, terminated, or without a
  // terminator in its buffer.
  std::uint32_t TextOrNull();

  // The player's character and its records: null, or a character whose
  // bytes are the input's with its player data, wanted record and weapon
  // slot as the game keeps them, and a matrix or none.
  std::uint32_t Character();
  // The player's vehicle: null, or one of the input's bytes with a matrix or
  // none.
  std::uint32_t Vehicle();

  // Runs `code`, in which the plug-in may end the process (the menu's quit
  // page).
  void MayEndProcess(const std::function<void()>& code);

  // What may happen between two frames: time passes (the idle release of
  // the texture dictionaries may follow), or the game releases them all.
  void BetweenFrames();

 private:
  std::uint32_t Matrix();
  testbed::Plugin* plugin_ = nullptr;
};

}  // namespace fuzz
