// Writes the POSIX profile reader's answers for the generated files, one line per file and key, for the Windows
// build to hold Windows' own reader against. Built and run with the host's compiler as part of that build.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "ProfileCases.h"
#include "platform/System.h"
#include "support/TempDir.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: NativeProfileTable SEED COUNT OUTPUT\n";
        return 2;
    }
    const std::vector<std::string> files =
        profile_cases::Generate(static_cast<std::uint32_t>(std::stoul(argv[1])), std::stoul(argv[2]));
    testing_support::TempDir dir;
    std::ofstream table(argv[3], std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = "case" + std::to_string(i) + ".ini";
        dir.Write(name, files[i]);
        for (const char* key : profile_cases::kKeys) {
            table << profile_cases::Escape(
                         platform::ProfileString(profile_cases::kSection, key, profile_cases::kDefault, dir.Path(name)))
                  << '\n';
        }
    }
    return table ? 0 : 1;
}
