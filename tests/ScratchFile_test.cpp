// The launcher's scratch file on Windows, in a temporary folder named in letters that the ANSI code page lacks, as
// the folder of a user's profile under such a name is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/Console.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable of this process for the lifetime of this, as the system's own functions read it.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const fs::path& value) : name_(name) {
        const wchar_t* previous = _wgetenv(name);
        if (previous) {
            previous_ = previous;
        }
        _wputenv_s(name, value.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { _wputenv_s(name_, previous_.c_str()); }

private:
    const wchar_t* name_;
    std::wstring previous_;
};

std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ScratchFile, IsMadeInATemporaryFolderOfLettersOutsideTheAnsiCodePage) {
    testing_support::TempDir dir;
    const fs::path folder =
        fs::path(dir.Path()) / fs::u8path("\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F \xE4\xB8\x80\xE6\x99\x82");
    fs::create_directory(folder);
    // The system takes TMP before TEMP.
    ScopedVariable tmp(L"TMP", folder);
    ScopedVariable temp(L"TEMP", folder);

    platform::ErrorNumber error = platform::kNoError;
    platform::File scratch = platform::CreateScratchFile(error);
    ASSERT_EQ(error, platform::kNoError);
    EXPECT_EQ(EntriesIn(folder), 1u);
    const std::string text = "An entry drawn first\r\n";
    EXPECT_EQ(scratch.Write(text.data(), text.size()), platform::kNoError);
    ASSERT_TRUE(scratch.Rewind());
    std::string back(text.size() + 1, '\0');
    back.resize(scratch.Read(back.data(), back.size()));
    EXPECT_EQ(back, text);
    EXPECT_EQ(scratch.Close(), platform::kNoError);
    EXPECT_EQ(EntriesIn(folder), 0u);
}

}  // namespace
