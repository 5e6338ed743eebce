// A routine that the game's code reaches by a call where every register and
// flag still belongs to that code: it stores one register of the game's code
// into a variable and changes no register and no flag.
//
//   CORE_REGISTER_STORE(WantedStarIndexStore, edi, WantedStarIndex)
//
// defines `void WantedStarIndexStore()` in the enclosing namespace. On the
// portable host the register is the one the game's code had where it
// reached the running site (host/portable_calls.h).
#pragma once

#if defined(QUILLON_PORTABLE_HOST)
#include "host/portable_calls.h"

#define CORE_REGISTER_STORE(routine, reg, variable) \
  void routine() { variable = host::portable::EnteredRegisters().reg; }
#else
#define CORE_REGISTER_STORE(routine, reg, variable)                      \
  __attribute__((naked)) void routine() {                                \
    asm volatile("movl %%" #reg ", %0\n\tret" : "=m"(variable));         \
  }
#endif
