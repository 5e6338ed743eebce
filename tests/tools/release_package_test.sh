#!/bin/sh
# The package as a player unpacks it: the files it holds, and Windows line
# ends in every text file (.dat, .ini, .txt) of it and of dist/.
#   release_package_test.sh REPOSITORY
set -e
root=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
"$root/scripts/release" --stage "$stage"

expected="Endurix.asi
Endurix.ini
LICENSE.txt
Quillon-README.txt
Quillon.asi
Quillon/hudcolor.dat
Quillon/menu_background.txd
Quillon/menu_slider.txd
Quillon/quillon.dat
Quillon/quillscs.txd
README.txt
tools/DejaVuSans-LICENSE.txt
tools/DejaVuSans.ttf
tools/quillon-check.exe
tools/quillon-preview.exe
tools/quillon-studio.html"
actual=$(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "the package holds other files than expected:" >&2
  echo "$actual" >&2
  exit 1
fi

cr=$(printf '\r')
for folder in "$stage" "$root/dist"; do
  find "$folder" -type f \( -name '*.dat' -o -name '*.ini' -o -name '*.txt' \) ! -path '*/preview/*' | while read -r file; do
    lines=$(wc -l <"$file")
    ended=$(grep -c "$cr\$" "$file" || true)
    if [ "$lines" -eq 0 ] || [ "$lines" != "$ended" ]; then
      echo "$file: $((lines - ended)) of $lines lines end without a carriage return" >&2
      exit 1
    fi
  done
done
echo "the package holds its $(echo "$expected" | wc -l) files, every text file with Windows line ends"
