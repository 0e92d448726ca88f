// Fuzzes the viewer's readers of written signatures over arbitrary bytes: whatever a file holds, each reader ends
// and gives back valid UTF-8 with "\n" line ends, so the viewer can show it.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "commands/ShownText.h"
#include "platform/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::string (*reader)(std::string_view) :
         {commands::ShownPlainText, commands::ShownHtmlText, commands::ShownRtfText}) {
        const std::string shown = reader(bytes);
        fuzzing::Require(platform::IsUtf8(shown), "a reader gave text that is not UTF-8");
        fuzzing::Require(shown.find('\r') == std::string::npos, "a reader kept a carriage return");
    }
    return 0;
}
