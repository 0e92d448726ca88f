// The real readers of written signatures, natively: Debian's html5lib for HTML, unrtf for RTF and Python's codecs for
// text, through tests/readers/read_signature.py, each giving back the fields it read.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// What read_signature.py gives for mode on file (and codec, for "decode"), split into its fields; throws when the
// reader fails, as it does for bytes the declared charset cannot hold.
std::vector<std::string> ReadSignature(const std::string& mode, const std::string& file, const std::string& codec = "");

}  // namespace testing_support
