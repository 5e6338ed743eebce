// The runtime's random numbers on the portable host, as the plug-in's
// runtime in the game has them (msvcrt: x = x * 214013 + 2531011, the bits
// 16 to 30 of x), so that the loading pictures a seed picks are the same on
// both hosts. The program's own definitions take the place of the C
// library's.
#include <cstdlib>

namespace {

unsigned int g_seed = 1;

}  // namespace

// Declared noexcept exactly as the C library declares them (glibc does,
// musl in WebAssembly does not).
extern "C" void srand(unsigned int seed) noexcept(noexcept(::srand(0))) { g_seed = seed; }

extern "C" int rand() noexcept(noexcept(::rand())) {
  g_seed = g_seed * 214013u + 2531011u;
  return static_cast<int>((g_seed >> 16) & 0x7FFFu);
}
