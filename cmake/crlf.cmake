# Copies the text file IN to OUT with Windows line ends, as players' editors
# expect them: every line feed gets a carriage return before it (one that
# has it already keeps it).
#   cmake -DIN=file -DOUT=file -P cmake/crlf.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
