// MD5 of a text, which Claws Mail names its running instance's socket by.
#pragma once

#include <string>
#include <string_view>

namespace mailsetup {

// The MD5 digest of bytes in 32 lowercase hex digits (RFC 1321), as GLib's g_compute_checksum_for_string gives it.
std::string Md5Hex(std::string_view bytes);

}  // namespace mailsetup
