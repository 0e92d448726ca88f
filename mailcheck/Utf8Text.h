// Characters the clients store by number (JavaScript escapes in Thunderbird's preferences, UTF-16 in Outlook's
// registry values) written out as UTF-8, the text of every report.
#pragma once

#include <string>

namespace mailcheck {

// Appends the character code to out in UTF-8.
void AppendUtf8(std::string& out, unsigned code);

}  // namespace mailcheck
