# Writes the layout editor as one self-contained page: the template with its
# style sheet, the WebAssembly module's script (the module embedded in it),
# the page's script and the font's licence put in place of their markers,
# then prints its size.
#   cmake -DTEMPLATE=studio.html -DSTYLE=studio.css -DMODULE=module.js
#         -DSCRIPT=studio.js -DVERSION=x.y.z -DFONT_LICENCE=copyright -DOUTPUT=page.html -P inline_page.cmake
cmake_minimum_required(VERSION 3.20)
file(READ "${TEMPLATE}" page)
foreach(part STYLE MODULE SCRIPT)
  file(READ "${${part}}" text)
  # Inside a script or style element only "</" can end it early.
  string(REPLACE "</" "<\\/" text "${text}")
  string(FIND "${page}" "/*@${part}@*/" at)
  if(at LESS 0)
    message(FATAL_ERROR "${TEMPLATE} has no marker /*@${part}@*/")
  endif()
  string(REPLACE "/*@${part}@*/" "${text}" page "${page}")
endforeach()
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
# The embedded font's licence, as text of the page.
file(READ "${FONT_LICENCE}" licence)
string(REPLACE "&" "&amp;" licence "${licence}")
string(REPLACE "<" "&lt;" licence "${licence}")
string(REPLACE ">" "&gt;" licence "${licence}")
string(REPLACE "@FONT_LICENCE@" "${licence}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
file(SIZE "${OUTPUT}" size)
math(EXPR kib "${size} / 1024")
message(STATUS "${OUTPUT}: ${size} bytes (${kib} KiB; goal: at most 3 MB)")
