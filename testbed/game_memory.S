/* The game's address range, 0x401000 to 0xD00000, owned by the test program:
   an uninitialised, executable section that the link places at 0x401000
   (-Wl,--section-start=.gmem=0x401000). */
    .section .gmem,"bwx"
    .globl _GameMemory
_GameMemory:
    .space 0xD00000 - 0x401000
