// The files the page carries inside its WebAssembly module, compressed by
// the build (gzip): the preview's font and the shipped texture dictionaries.
// Portable.
#pragma once

#include <string>
#include <string_view>

namespace studio {

// The bytes of a gzip file's one member, unpacked; false when the bytes are
// not one (its checksum is not tested: the build wrote them).
bool Gunzip(std::string_view packed, std::string& out);

// An embedded file, unpacked: "DejaVuSans.ttf", "quillscs.txd", ...; empty
// when the module does not carry it.
std::string EmbeddedFile(std::string_view name);

}  // namespace studio
