// The rotator end to end: the real program under Wine in a folder of its own, worked through its tray icon, its menu,
// its windows and its message boxes as a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "mailsetup/SetupTexts.h"
#include "orvo/Version.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/win32/BoxReader.h"
#include "support/win32/OutlookProfile.h"
#include "support/win32/ProgramDriver.h"
#include "support/win32/ThunderbirdProfile.h"
#include "toolkit/win32/Handles.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Box;
using testing_support::ChildTexts;
using testing_support::Milliseconds;
using testing_support::ProgramDriver;
using testing_support::ProgramPath;
using testing_support::StateOf;
using testing_support::TempDir;
using testing_support::WaitUntil;

const std::string kTitle = "Orvo95+ v" ORVO_VERSION;
const std::string kWarningCaption = "Orvo95 " ORVO_VERSION " (c) Orvo Software";
const std::string kMailClient = "MailClient=" + ProgramPath(ORVO_FAKE_MAIL_CLIENT) + "\r\n";

// The items of the tray icon's menu by the presses of the down key that reach them; the separator after Exit takes
// none.
enum MenuItem : int {
    kHelp = 1,
    kAbout,
    kExit,
    kViewSigs,
    kChangeSig,
    kRunMailClient,
    kRunEditor,
    kMailClients,
    kAuto
};

constexpr int kEntries = 40;

// A settings file with these [Files] lines, a header and many distinct entries.
std::string SettingsFile(const std::string& files) {
    std::string text = "[Files]\r\n" + files + "Sigs=" + std::to_string(kEntries) +
                       "\r\n[Header]\r\n-- \r\nOrvo Test\r\n;\r\n\r\n[Body]\r\n;\r\n";
    for (int entry = 1; entry <= kEntries; ++entry) {
        text += "Entry " + std::to_string(entry) + "\r\n;\r\n";
    }
    return text;
}

bool IsSignature(const std::string& text) {
    static const std::regex kSignature("-- \r\nOrvo Test\r\nEntry ([0-9]+)\r\n");
    std::smatch match;
    if (!std::regex_match(text, match, kSignature)) {
        return false;
    }
    int entry = std::stoi(match[1]);
    return entry >= 1 && entry <= kEntries;
}

// One whole signature in either order: the header then the entry, or with Rev the entry then the header.
bool IsWholeSignature(const std::string& text, bool rev) {
    static const std::regex kEntryFirst("Entry ([0-9]+)\r\n-- \r\nOrvo Test\r\n");
    return rev ? std::regex_match(text, kEntryFirst) : IsSignature(text);
}

// Left and top of a window of that outer size centred on the screen.
POINT Centred(const RECT& place) {
    return {std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - (place.right - place.left)) / 2),
            std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - (place.bottom - place.top)) / 2)};
}

bool IsCentred(HWND window) {
    RECT place = StateOf(window).place;
    POINT centred = Centred(place);
    return place.left == centred.x && place.top == centred.y;
}

// Opens the tray icon's menu with a right press and picks the item.
bool Choose(const ProgramDriver& rotator, MenuItem item) {
    rotator.RightPressIcon();
    return rotator.ChooseMenuItem(item);
}

// Each label of form shows its whole caption on one line, whatever font the system gives for the forms' one.
void ExpectWholeCaptions(HWND form, int points, bool bold) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    for (HWND label : testing_support::Controls(form, "Static")) {
        const std::string caption = testing_support::WindowText(label);
        EXPECT_GE(StateOf(label).client.cx, testing_support::CaptionWidth(caption, points, bold, dpi)) << caption;
    }
}

// For as long as it exists, web pages open with the recording stand-in. Wine's shell reads the associations of
// the classes root only, so the test changes that, and puts back what it found.
class PagesOpenWithTheStandIn {
public:
    PagesOpenWithTheStandIn() {
        char previous[256] = {};
        LONG size = sizeof previous;
        if (RegQueryValueA(HKEY_CLASSES_ROOT, kExtension, previous, &size) == ERROR_SUCCESS) {
            previous_ = previous;
        }
        SetDefault(kExtension, kPageClass);
        SetDefault(std::string(kPageClass) + "\\shell\\open\\command",
                   "\"" + ProgramPath(ORVO_FAKE_MAIL_CLIENT) + "\" \"%1\"");
    }
    PagesOpenWithTheStandIn(const PagesOpenWithTheStandIn&) = delete;
    PagesOpenWithTheStandIn& operator=(const PagesOpenWithTheStandIn&) = delete;
    ~PagesOpenWithTheStandIn() {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kPageClass);
        if (previous_) {
            SetDefault(kExtension, *previous_);
        } else {
            RegDeleteTreeA(HKEY_CLASSES_ROOT, kExtension);
        }
    }

private:
    static constexpr const char* kExtension = ".html";
    static constexpr const char* kPageClass = "Orvo95.TestPage";

    static void SetDefault(const std::string& key, const std::string& value) {
        EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), static_cast<DWORD>(value.size())),
                  ERROR_SUCCESS);
    }

    std::optional<std::string> previous_;
};

class Rotator : public testing::Test {
protected:
    // Starts the rotator in the test's folder, with a settings file of these [Files] lines unless files is none, and
    // waits until its icon is in the tray and its start-up is over (a click while it starts may find no settings).
    bool Start(const std::optional<std::string>& files, const testing_support::Environment& environment = {}) {
        if (files) {
            dir_.Write("Orvo.ini", SettingsFile(*files));
        }
        rotator_.emplace(ORVO_ROTATOR, dir_.Path(), environment);
        // Until start-up has minimized it, the main window is in view (outside the screen) and the icon opens no
        // menu.
        return rotator_->WaitForIcon() != nullptr && rotator_->WaitForInputIdle() && WaitUntil([&] {
                   HWND main = rotator_->FindWindow("TForm1", false);
                   return main != nullptr && !IsWindowVisible(main);
               });
    }

    // Waits until the primary signature file holds a whole signature, then takes it away, so that the next write
    // makes it anew; none when no signature came within timeout.
    std::optional<std::string> TakeSignature(Milliseconds timeout = 10s) {
        std::string signature;
        if (!WaitUntil([&] { return IsSignature(signature = dir_.Read("sig.txt")); }, timeout)) {
            return std::nullopt;
        }
        // The writer may still hold the file open, and lets it go at once.
        EXPECT_TRUE(WaitUntil([&] {
            std::error_code error;
            std::filesystem::remove(dir_.Path("sig.txt"), error);
            return !error;
        }));
        return signature;
    }

    bool SignatureWithin(Milliseconds timeout) {
        return WaitUntil([&] { return dir_.Exists("sig.txt"); }, timeout);
    }

    // How often the stand-in mail client was started, by its record in the rotator's working directory.
    int MailClientStarts() const {
        std::string log = dir_.Read("mailclient.log");
        int starts = 0;
        for (std::size_t at = log.find("started with"); at != std::string::npos;
             at = log.find("started with", at + 1)) {
            ++starts;
        }
        return starts;
    }

    TempDir dir_;
    std::optional<ProgramDriver> rotator_;
};

struct RotationCase {
    const char* name;
    std::string files;
    Milliseconds quiet;                      // after the first write, no other for that long
    std::optional<Milliseconds> nextWithin;  // then the next one comes within that time
};

class AutomaticRotation : public Rotator, public testing::WithParamInterface<RotationCase> {};

TEST_P(AutomaticRotation, WritesASecondAfterStartThenEveryTimeMinutes) {
    ASSERT_TRUE(Start(kMailClient + "SigFile=sig.txt\r\n" + GetParam().files));
    EXPECT_TRUE(TakeSignature());
    EXPECT_FALSE(SignatureWithin(GetParam().quiet));
    if (GetParam().nextWithin) {
        EXPECT_TRUE(TakeSignature(*GetParam().nextWithin));
    }
    EXPECT_TRUE(rotator_->Running());
}

INSTANTIATE_TEST_SUITE_P(Cases, AutomaticRotation,
                         testing::Values(RotationCase{"AutoOn", "Auto=1\r\n", 3s, std::nullopt},
                                         RotationCase{"TimeZeroStopsAfterOneWrite", "Time=0\r\n", 4s, std::nullopt},
                                         RotationCase{"TimeOneMinute", "Time=1\r\n", 45s, 45s}),
                         [](const testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST_F(Rotator, AutoOffWritesNothingUntilAutoIsTurnedOnFromTheMenu) {
    ASSERT_TRUE(Start(kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n"));
    EXPECT_FALSE(SignatureWithin(3s));
    ASSERT_TRUE(Choose(*rotator_, kAuto));
    // The timer's first wait ran out long ago, so the write comes at once.
    EXPECT_TRUE(TakeSignature(5s));
}

struct CommandCase {
    const char* name;
    bool (*give)(const ProgramDriver& rotator);
};

class WritingCommands : public Rotator, public testing::WithParamInterface<CommandCase> {};

TEST_P(WritingCommands, WriteANewSignatureEachTime) {
    ASSERT_TRUE(Start(kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n"));
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(GetParam().give(*rotator_));
        EXPECT_TRUE(TakeSignature()) << "command " << time + 1;
    }
    EXPECT_TRUE(rotator_->Running());
    EXPECT_EQ(MailClientStarts(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WritingCommands,
    testing::Values(CommandCase{"ChangeSig", [](const ProgramDriver& rotator) { return Choose(rotator, kChangeSig); }},
                    CommandCase{"TrayClick",
                                [](const ProgramDriver& rotator) {
                                    rotator.ClickIcon();
                                    return true;
                                }}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST_F(Rotator, DoubleClickWritesTwoSignaturesAndStartsTheMailClientOnce) {
    ASSERT_TRUE(Start(kMailClient + "CmdLine=-compose\r\nSigFile=sig.txt\r\nAuto=0\r\n"));
    // The system reports a double click as press, release, double click, release; the first two are a click.
    rotator_->SendToIcon(WM_LBUTTONDOWN);
    rotator_->SendToIcon(WM_LBUTTONUP);
    EXPECT_TRUE(TakeSignature());
    rotator_->SendToIcon(WM_LBUTTONDBLCLK);
    rotator_->SendToIcon(WM_LBUTTONUP);
    EXPECT_TRUE(TakeSignature());
    EXPECT_TRUE(WaitUntil([&] { return MailClientStarts() > 0; }));
    EXPECT_FALSE(WaitUntil([&] { return MailClientStarts() > 1; }, 2s));
    EXPECT_EQ(dir_.Read("mailclient.log"), "started with 1 arguments\n[-compose]\n");
    EXPECT_TRUE(rotator_->Running());
}

TEST_F(Rotator, RunMailClientWithAFailingWriteWarnsStartsTheMailClientAndEnds) {
    ASSERT_TRUE(Start(kMailClient + "SigFile=nowhere\\sig.txt\r\nAuto=0\r\n"));
    ASSERT_TRUE(Choose(*rotator_, kRunMailClient));
    EXPECT_EQ(rotator_->AnswerBox(),
              (Box{kWarningCaption, "Could not write signature file!\rSee Orvo Help!", "warning"}));
    EXPECT_EQ(rotator_->WaitForExit(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return MailClientStarts() > 0; }));
    EXPECT_EQ(MailClientStarts(), 1);
}

TEST_F(Rotator, RunEditorStartsTheEditorFoundOnTheSearchPathAndEnds) {
    // The recording stand-in, under the editor's name, in a folder that only the search path names.
    std::filesystem::create_directory(dir_.Path("bin"));
    std::filesystem::copy_file(ORVO_FAKE_MAIL_CLIENT, dir_.Path("bin\\Editor.exe"));
    const char* path = std::getenv("PATH");
    // No mail client is named: only the editor can leave the record.
    ASSERT_TRUE(Start("SigFile=sig.txt\r\nAuto=0\r\n", {{"PATH", dir_.Path("bin") + ";" + (path ? path : "")}}));
    ASSERT_TRUE(Choose(*rotator_, kRunEditor));
    EXPECT_EQ(rotator_->WaitForExit(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return MailClientStarts() > 0; }));
    EXPECT_EQ(dir_.Read("mailclient.log"), "started with 0 arguments\n");
}

TEST_F(Rotator, HelpWithoutTheHelpFileOpensTheHtmlDocumentationBesideTheProgram) {
    std::filesystem::create_directories(dir_.Path("program\\docs"));
    std::filesystem::copy_file(ORVO_ROTATOR, dir_.Path("program\\rotator.exe"));
    dir_.Write("program\\docs\\index.html", "<html></html>");
    dir_.Write("Orvo.ini", SettingsFile(kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n"));
    const PagesOpenWithTheStandIn pages;
    rotator_.emplace(dir_.Path("program\\rotator.exe"), dir_.Path());
    ASSERT_NE(rotator_->WaitForIcon(), nullptr);
    ASSERT_TRUE(rotator_->WaitForInputIdle());
    ASSERT_TRUE(Choose(*rotator_, kHelp));
    EXPECT_TRUE(WaitUntil([&] { return MailClientStarts() > 0; }));
    EXPECT_EQ(dir_.Read("mailclient.log"),
              "started with 1 arguments\n[" + dir_.Path("program\\docs\\index.html") + "]\n");
    EXPECT_TRUE(rotator_->Running());
}

// A fresh profile has no program for web pages (the test prefix has none either): Help says where the pages are.
TEST_F(Rotator, HelpWhereNoProgramOpensWebPagesSaysWhereTheDocumentationIs) {
    std::filesystem::create_directories(dir_.Path("program\\docs"));
    std::filesystem::copy_file(ORVO_ROTATOR, dir_.Path("program\\rotator.exe"));
    dir_.Write("program\\docs\\index.html", "<html></html>");
    dir_.Write("Orvo.ini", SettingsFile(kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n"));
    char association[256] = {};
    LONG size = sizeof association;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, ".html", association, &size) == ERROR_SUCCESS) {
        GTEST_SKIP() << "this machine opens web pages with " << association;
    }
    rotator_.emplace(dir_.Path("program\\rotator.exe"), dir_.Path());
    ASSERT_NE(rotator_->WaitForIcon(), nullptr);
    ASSERT_TRUE(rotator_->WaitForInputIdle());
    ASSERT_TRUE(Choose(*rotator_, kHelp));
    EXPECT_EQ(rotator_->AnswerBox(),
              (Box{kTitle,
                   "No program is set to open web pages. The documentation is in " + dir_.Path("program\\docs") +
                       ":\ropen index.html there with a web browser.",
                   "information"}));
    EXPECT_TRUE(rotator_->Running());
}

TEST_F(Rotator, ASecondStartInTheSameFolderEndsQuietlyAndOneInAnotherFolderRuns) {
    ASSERT_TRUE(Start(kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n"));
    const std::size_t icons = testing_support::TrayIcons().size();
    // The same folder, named in other letters and with a trailing separator, is still the same folder.
    std::string sameFolder = dir_.Path() + "\\";
    std::transform(sameFolder.begin(), sameFolder.end(), sameFolder.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    ProgramDriver second(ORVO_ROTATOR, sameFolder);
    EXPECT_EQ(second.WaitForExit(), 0u);
    EXPECT_EQ(testing_support::TrayIcons().size(), icons);
    EXPECT_TRUE(rotator_->Running());

    TempDir otherDir;
    otherDir.Write("Orvo.ini", SettingsFile(kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n"));
    ProgramDriver other(ORVO_ROTATOR, otherDir.Path());
    EXPECT_NE(other.WaitForIcon(), nullptr);
    EXPECT_TRUE(other.Running());
}

// Windows compares folder names without regard to case in every letter, not in ASCII alone: a folder "\u00fc" named
// "\u00dc" is still the one folder, and a second rotator there would write the same files. The test's own starts go
// through the 8-bit call, whose code page holds both letters.
TEST_F(Rotator, ASecondStartInTheSameNonAsciiFolderInOtherLettersEndsQuietly) {
    const std::filesystem::path folder = std::filesystem::path(dir_.Path()) / L"\u00fc";
    std::filesystem::create_directory(folder);
    std::ofstream(folder / L"Orvo.ini", std::ios::binary)
        << SettingsFile(kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n");
    ProgramDriver first(ORVO_ROTATOR, dir_.Path() + "\\\xfc");
    ASSERT_NE(first.WaitForIcon(), nullptr);
    const std::size_t icons = testing_support::TrayIcons().size();
    ProgramDriver second(ORVO_ROTATOR, dir_.Path() + "\\\xdc");
    EXPECT_EQ(second.WaitForExit(), 0u);
    EXPECT_EQ(testing_support::TrayIcons().size(), icons);
    EXPECT_TRUE(first.Running());
}

TEST_F(Rotator, AboutBringsTheMainWindowCentredOnTopAndOkHidesIt) {
    ASSERT_TRUE(Start(kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n"));
    HWND main = rotator_->FindWindow("TForm1", false);
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(IsCentred(main));
    ASSERT_TRUE(Choose(*rotator_, kAbout));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main) && IsCentred(main); }));
    testing_support::WindowState about = StateOf(main);
    EXPECT_EQ(about.caption, kTitle);
    EXPECT_EQ(about.client.cx, 275);
    EXPECT_EQ(about.client.cy, 207);
    EXPECT_TRUE(about.visible);
    EXPECT_TRUE(about.topmost);
    EXPECT_EQ(ChildTexts(main, "Static"), std::vector<std::string>{"Orvo95+ version " ORVO_VERSION});
    ExpectWholeCaptions(main, 10, true);
    EXPECT_EQ(ChildTexts(main, "Button"), std::vector<std::string>{"Ok!"});

    // While the main window is in view, the icon opens no menu.
    rotator_->RightPressIcon();
    EXPECT_EQ(rotator_->WaitForMenu(3s), nullptr);

    rotator_->PressButton(main, "Ok!");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(main); }, 5s));
    rotator_->RightPressIcon();
    EXPECT_TRUE(rotator_->CloseMenu());
    EXPECT_TRUE(rotator_->Running());
}

// The third box shows the newer targets while a mail client reads one of them (as the C library opens a file for
// reading), and a signature longer than the box is reached with its scroll bar.
TEST_F(Rotator, ViewSigsShowsANewerTargetThatAnotherProgramReadsWithAScrollBar) {
    std::string html = "<html><body>";
    for (int line = 1; line <= 62; ++line) {
        html += "Line " + std::to_string(line) + "<br>";
    }
    dir_.Write("s3.htm", html + "</body></html>");
    dir_.Write("sig.txt", "First\r\n");
    ASSERT_TRUE(Start(kMailClient + "SigFile=sig.txt\r\nSig3File=s3.htm\r\nAuto=0\r\n"));
    toolkit::KernelHandle mailClient(CreateFileW(std::filesystem::path(dir_.Path("s3.htm")).c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(mailClient);
    ASSERT_TRUE(Choose(*rotator_, kViewSigs));
    HWND viewer = rotator_->WaitForWindow("TForm2");
    ASSERT_NE(viewer, nullptr);
    const std::vector<HWND> boxes = testing_support::Controls(viewer, "Edit");
    ASSERT_EQ(boxes.size(), 3u);
    WaitUntil([&] { return !testing_support::WindowText(boxes[2]).empty(); }, 5s);
    const std::string shown = testing_support::WindowText(boxes[2]);
    EXPECT_EQ(shown.find("not written yet"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Line 1\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Line 62\r\n"), std::string::npos) << shown;
    EXPECT_GE(SendMessageW(boxes[2], EM_GETLINECOUNT, 0, 0), 62);
    EXPECT_NE(GetWindowLongW(boxes[2], GWL_STYLE) & WS_VSCROLL, 0) << "the third box has no scroll bar";
    rotator_->PressButton(viewer, "&OK!");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(viewer) || !IsWindowVisible(viewer); }, 5s));
}

struct ViewerCase {
    const char* name;
    std::optional<std::string> primary;    // the content of the primary target, or none for a missing file
    std::optional<std::string> alternate;  // the content of sig2.txt
    std::optional<std::string> failed;     // the file that the error box names
    std::vector<std::string> shown;        // the texts of the two text boxes
    std::string primaryName = "sig.txt";   // in UTF-8, as the settings file names it
    bool held = false;                     // the primary target open in a mail client, which reads it
};

class ViewSigs : public Rotator, public testing::WithParamInterface<ViewerCase> {};

TEST_P(ViewSigs, ShowsBothSignatureFilesWithUniformLineBreaks) {
    const ViewerCase& test = GetParam();
    const std::filesystem::path primaryPath = std::filesystem::u8path(dir_.Path(test.primaryName));
    if (test.primary) std::ofstream(primaryPath, std::ios::binary) << *test.primary;
    if (test.alternate) dir_.Write("sig2.txt", *test.alternate);
    ASSERT_TRUE(Start(kMailClient + "SigFile=" + test.primaryName + "\r\nSig2File=sig2.txt\r\nAuto=0\r\n"));
    // A mail client reads its signature file as the C library opens it: reading, other readers and writers
    // allowed, no deleting.
    toolkit::KernelHandle mailClient;
    if (test.held) {
        mailClient.Reset(CreateFileW(primaryPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(mailClient);
    }
    ASSERT_TRUE(Choose(*rotator_, kViewSigs));
    if (test.failed) {
        EXPECT_EQ(rotator_->AnswerBox(), (Box{kTitle, "Cannot open file " + *test.failed + ".", "error"}));
    }
    HWND viewer = rotator_->WaitForWindow("TForm2");
    ASSERT_NE(viewer, nullptr);
    WaitUntil([&] { return ChildTexts(viewer, "Edit") == test.shown; }, 5s);
    EXPECT_EQ(ChildTexts(viewer, "Edit"), test.shown);
    EXPECT_EQ(rotator_->FindWindow("#32770"), nullptr) << "a box beside the viewer";
    mailClient.Reset(nullptr);

    testing_support::WindowState shown = StateOf(viewer);
    EXPECT_EQ(shown.caption, "Orvo95 Signatures");
    EXPECT_EQ(shown.client.cx, 505);
    EXPECT_EQ(shown.client.cy, 259);
    EXPECT_TRUE(IsCentred(viewer));
    EXPECT_FALSE(shown.topmost);
    EXPECT_EQ(ChildTexts(viewer, "Static"), (std::vector<std::string>{"Primary signature:", "Alternate signature:"}));
    ExpectWholeCaptions(viewer, 8, false);
    EXPECT_EQ(ChildTexts(viewer, "Button"), std::vector<std::string>{"&OK!"});

    rotator_->PressButton(viewer, "&OK!");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(viewer) || !IsWindowVisible(viewer); }, 5s));
    EXPECT_TRUE(rotator_->Running());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewSigs,
    testing::Values(
        ViewerCase{"CarriageReturnsAndLineFeedsAlone",
                   "First\rSecond\r",
                   "Third\nFourth\n",
                   std::nullopt,
                   {"First\r\nSecond\r\n", "Third\r\nFourth\r\n"}},
        ViewerCase{"PrimaryMissing", std::nullopt, "Third\r\n", "sig.txt", {"", ""}},
        ViewerCase{"AlternateMissing", "First\r\n", std::nullopt, "sig2.txt", {"First\r\n", ""}},
        ViewerCase{"HeldOpenByTheMailClient",
                   "First\r\n",
                   "Third\r\n",
                   std::nullopt,
                   {"First\r\n", "Third\r\n"},
                   "sig.txt",
                   true},
        ViewerCase{"Utf8Texts",
                   "Gr\xc3\xbc\xc3\x9f"
                   "e, J\xc3\xbcrgen \xd0\x96\r\n",
                   "\xe2\x80\x94 \xc3\x9c\r\n",
                   std::nullopt,
                   {"Gr\xc3\xbc\xc3\x9f"
                    "e, J\xc3\xbcrgen \xd0\x96\r\n",
                    "\xe2\x80\x94 \xc3\x9c\r\n"}},
        ViewerCase{
            "MissingWithAUtf8Name", std::nullopt, "Third\r\n", "J\xc3\xbcrgen.txt", {"", ""}, "J\xc3\xbcrgen.txt"}),
    [](const testing::TestParamInfo<ViewerCase>& info) { return std::string(info.param.name); });

TEST_F(Rotator, ExitEndsTheProgramAndRemovesItsIcon) {
    ASSERT_TRUE(Start(kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n"));
    ASSERT_TRUE(Choose(*rotator_, kExit));
    EXPECT_EQ(rotator_->WaitForExit(), 0u);
    // Wine also takes away the icon of a program that has ended; that the program removes it itself is seen in the
    // end of the session, and in the tray icon's own tests.
    EXPECT_TRUE(WaitUntil([&] { return !rotator_->IconShown(); }, 5s));
}

TEST_F(Rotator, EndingTheWindowsSessionEndsTheProgramWithoutAQuestion) {
    ASSERT_TRUE(Start(kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n"));
    EXPECT_TRUE(rotator_->EndSession());
    EXPECT_EQ(rotator_->FindWindow("#32770"), nullptr);
    // Told that Windows ends, the program takes its icon away and leaves its own end to Windows.
    EXPECT_TRUE(WaitUntil([&] { return !rotator_->IconShown(); }, 5s));
    EXPECT_TRUE(rotator_->Running());
    rotator_->EndProcess();
}

TEST_F(Rotator, MissingSettingsFileIsReportedByTheFirstWriteAndEndsTheProgram) {
    ASSERT_TRUE(Start(std::nullopt));
    EXPECT_EQ(rotator_->AnswerBox(), (Box{kWarningCaption, "Orvo.ini was not found!\rSee Orvo Help!", "warning"}));
    EXPECT_EQ(rotator_->WaitForExit(), 0u);
}

// The rotator and launchers in one folder, writing the same signature file at the same moment, round after round:
// whoever meets the file open in another program's hands says so and writes nothing, so the file always holds one
// whole signature. A rotator that reported a failure ends, as after any failed write, and is started again.
TEST_F(Rotator, RotatorAndLaunchersAtOnceLeaveOneWholeSignature) {
    const std::string sharingViolation =
        "An I/O error occured.  Error#: 32\rPlease report this to support@orvo95.example.";
    // A launcher whose profile reads meet another program's pass over the settings file runs on the defaults: it
    // fails at the default signature file's folder or, where that exists, at the default mail client.
    const std::set<std::string> expectedTexts{
        sharingViolation, "Could not write signature file!\rSee Orvo Help!",
        "Could not start C:\\Internet\\Eudora.exe!\rCheck MailClient in Orvo.ini."};
    for (bool rev : {false, true}) {
        const std::string order = rev ? "Rev=1\r\n" : "Rev=0\r\n";
        const std::string files = kMailClient + "SigFile=sig.txt\r\nAuto=0\r\n" + order;
        ASSERT_TRUE(Start(files));
        for (int round = 0; round < 6; ++round) {
            std::vector<testing_support::ProgramResult> launchers(3);
            std::vector<std::thread> running;
            for (auto& result : launchers) {
                running.emplace_back([&] { result = testing_support::RunProgram(ORVO_LAUNCHER, dir_.Path()); });
            }
            for (int click = 0; click < 3; ++click) {
                rotator_->ClickIcon();
            }
            for (std::thread& launcher : running) {
                launcher.join();
            }
            for (const auto& result : launchers) {
                for (const Box& box : result.boxes) {
                    EXPECT_TRUE(expectedTexts.count(box.text)) << box.text;
                }
            }
            if (std::optional<Box> box = rotator_->AnswerBox(2s)) {
                EXPECT_EQ(box->text, sharingViolation);
                EXPECT_EQ(rotator_->WaitForExit(), 0u);
                ASSERT_TRUE(Start(files));
            }
            EXPECT_TRUE(WaitUntil([&] { return IsWholeSignature(dir_.Read("sig.txt"), rev); }, 5s))
                << order << " round " << round << ": " << dir_.Read("sig.txt");
        }
        rotator_->EndProcess();
    }
}

// The mail clients' window as its boxes show it: the rows of findings and undos, the last step's outcome and the
// whole check, in the order they are laid out under the intro.
struct MailClientsShown {
    std::vector<std::string> rows;
    std::string outcome;
    std::string report;
    std::vector<std::string> buttons;
    bool operator==(const MailClientsShown&) const = default;
};

MailClientsShown ReadMailClients(HWND window) {
    std::vector<std::string> boxes = ChildTexts(window, "Edit");
    MailClientsShown shown;
    if (boxes.size() < 3) {
        return shown;
    }
    shown.report = boxes.back();
    shown.outcome = boxes[boxes.size() - 2];
    shown.rows.assign(boxes.begin() + 1, boxes.end() - 2);
    shown.buttons = ChildTexts(window, "Button");
    return shown;
}

// The text after prefix on the line of text that begins with it; empty where no line does.
std::string LineAfter(const std::string& text, const std::string& prefix) {
    const std::size_t at = text.find(prefix);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + prefix.size();
    return text.substr(start, text.find("\r\n", start) - start);
}

// The rotator in a folder that is also its %APPDATA%, with its mail clients' window opened from the tray's menu.
class MailClientsWindow : public Rotator {
protected:
    void Open() {
        ASSERT_TRUE(Start("SigFile=" + dir_.Path("signature.txt") + "\r\nAuto=0\r\n", {{"APPDATA", dir_.Path()}}));
        ASSERT_TRUE(Choose(*rotator_, kMailClients));
        window_ = rotator_->WaitForWindow("TForm3");
        ASSERT_NE(window_, nullptr);
        EXPECT_EQ(StateOf(window_).caption, std::string(mailsetup::kWindowCaption));
    }

    // What the window shows once a check is done and shown and done holds of it. The window lays its rows out
    // afresh after each check, and a read from here may meet it half laid: it is read once it holds still, with
    // its last control, Close, made. Its rows' buttons take a press once they have been there for a double
    // click's time.
    MailClientsShown Checked(const std::function<bool(const MailClientsShown& shown)>& done) const {
        MailClientsShown shown;
        EXPECT_TRUE(WaitUntil([&] {
            const MailClientsShown before = ReadMailClients(window_);
            std::this_thread::sleep_for(200ms);
            shown = ReadMailClients(window_);
            return shown == before && !shown.report.empty() && shown.report != mailsetup::kChecking &&
                   !shown.buttons.empty() && shown.buttons.back() == mailsetup::kCloseButton && done(shown);
        })) << shown.report;
        std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime()));
        return shown;
    }

    // The Apply on the line of the row box whose text holds account; none where there is none.
    HWND ApplyOf(const std::string& account) const {
        std::vector<HWND> boxes = testing_support::Controls(window_, "Edit");
        for (HWND box : boxes) {
            if (testing_support::WindowText(box).find(account) == std::string::npos || box == boxes.back()) {
                continue;
            }
            const LONG top = StateOf(box).place.top;
            for (HWND button : testing_support::Controls(window_, "Button")) {
                if (StateOf(button).place.top == top && testing_support::WindowText(button) == kApply) {
                    return button;
                }
            }
        }
        return nullptr;
    }

    void PressApplyOf(const std::string& account) const {
        HWND button = ApplyOf(account);
        ASSERT_NE(button, nullptr) << "no Apply for " << account;
        PostMessageW(button, BM_CLICK, 0, 0);
    }

    void Close() const {
        rotator_->PressButton(window_, std::string(mailsetup::kCloseButton));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(window_); }, 5s));
    }

    testing_support::ProgramResult Launcher(const std::vector<std::string>& arguments) const {
        return testing_support::RunProgram(ORVO_LAUNCHER, dir_.Path(), {{"APPDATA", dir_.Path()}}, arguments);
    }

    static bool AnyRowTellsOf(const MailClientsShown& shown, const std::string& text) {
        return std::any_of(shown.rows.begin(), shown.rows.end(),
                           [&](const std::string& row) { return row.find(text) != std::string::npos; });
    }

    const std::string kApply{mailsetup::kApplyButton};
    const std::string kUndo{mailsetup::kUndoButton};
    HWND window_ = nullptr;
};

// Thunderbird's identity: its Apply makes the change that the launcher's --setup --yes makes, byte for byte, the
// check shown afterwards has no finding for it, and Undo puts the profile back as it was.
TEST_F(MailClientsWindow, ThunderbirdApplyMakesTheSetupsChangeAndUndoPutsItBack) {
    testing_support::WriteThunderbirdProfile(dir_);
    const std::string prefs = dir_.Read(testing_support::kThunderbirdPrefs);
    ASSERT_NO_FATAL_FAILURE(Open());
    MailClientsShown shown = Checked([](const MailClientsShown&) { return true; });
    ASSERT_EQ(shown.rows.size(), 1u) << shown.report;
    EXPECT_NE(shown.rows[0].find("Thunderbird"), std::string::npos) << shown.rows[0];
    EXPECT_NE(shown.rows[0].find("ann@example.org"), std::string::npos) << shown.rows[0];
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{kApply, std::string(mailsetup::kCloseButton)}));
    // The row's change is the one the whole check proposes.
    const std::string change = LineAfter(shown.rows[0], std::string(mailsetup::kItemChange));
    ASSERT_FALSE(change.empty()) << shown.rows[0];
    EXPECT_NE(shown.report.find(change), std::string::npos) << shown.report;

    PressApplyOf("ann@example.org");
    shown = Checked([](const MailClientsShown& now) { return !now.outcome.empty(); });
    ASSERT_TRUE(dir_.Exists(testing_support::kThunderbirdUserJs)) << shown.outcome;
    const std::string applied = dir_.Read(testing_support::kThunderbirdUserJs);
    EXPECT_NE(shown.outcome.find("user.js (not there before)"), std::string::npos) << shown.outcome;
    EXPECT_EQ(shown.report.find(change), std::string::npos) << shown.report;
    EXPECT_FALSE(AnyRowTellsOf(shown, "ann@example.org")) << shown.report;
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{kUndo, std::string(mailsetup::kCloseButton)}));
    EXPECT_EQ(dir_.Read(testing_support::kThunderbirdPrefs), prefs);

    rotator_->PressButton(window_, kUndo);
    shown = Checked([&](const MailClientsShown& now) { return now.buttons.front() == kApply; });
    EXPECT_FALSE(dir_.Exists(testing_support::kThunderbirdUserJs)) << shown.outcome;
    EXPECT_EQ(dir_.Read(testing_support::kThunderbirdPrefs), prefs);
    EXPECT_FALSE(dir_.Exists(std::string(mailsetup::kRecordName))) << shown.outcome;
    EXPECT_NE(shown.report.find(change), std::string::npos) << shown.report;

    Close();
    Launcher({"--setup", "--yes"});
    EXPECT_EQ(dir_.Read(testing_support::kThunderbirdUserJs), applied);
}

// The intro is read whole: its last character lies within its box.
TEST_F(MailClientsWindow, TheIntroIsShownWhole) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Checked([](const MailClientsShown&) { return true; });
    HWND intro = testing_support::Controls(window_, "Edit").front();
    ASSERT_EQ(testing_support::WindowText(intro), std::string(mailsetup::kWindowIntro));
    const LRESULT last = SendMessageW(intro, EM_POSFROMCHAR, mailsetup::kWindowIntro.size() - 1, 0);
    ASSERT_NE(last, -1);
    HDC dc = GetDC(intro);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(intro, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(intro, dc);
    RECT inside{};
    GetClientRect(intro, &inside);
    EXPECT_LE(static_cast<short>(HIWORD(last)) + metrics.tmHeight, inside.bottom);
}

// The second click of a double click on a row's Apply, landing on the row that the step's check moved under the
// pointer, is not taken: only the first row's change is made.
TEST_F(MailClientsWindow, ADoubleClickOnApplyActsOnItsOwnRowOnly) {
    const testing_support::OutlookAccounts accounts(dir_);
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::string annNewMail = "ann@example.org (new mail)";
    const std::string annReplies = "ann@example.org (replies and forwards)";
    Checked([](const MailClientsShown&) { return true; });
    HWND first = ApplyOf(annNewMail);
    ASSERT_NE(first, nullptr);
    const LONG top = StateOf(first).place.top;
    PostMessageW(first, BM_CLICK, 0, 0);
    // The moment the new rows are there, the button now at the same place is clicked.
    HWND under = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (HWND button : testing_support::Controls(window_, "Button")) {
                if (button != first && IsWindow(first) == FALSE && StateOf(button).place.top == top &&
                    testing_support::WindowText(button) == kApply) {
                    under = button;
                }
            }
            return under != nullptr;
        },
        20s));
    PostMessageW(under, BM_CLICK, 0, 0);
    const MailClientsShown shown = Checked([](const MailClientsShown& now) { return !now.outcome.empty(); });
    EXPECT_FALSE(AnyRowTellsOf(shown, annNewMail)) << shown.report;
    EXPECT_TRUE(AnyRowTellsOf(shown, annReplies)) << shown.outcome;
    EXPECT_TRUE(AnyRowTellsOf(shown, "bob@example.org")) << shown.outcome;
}

// Outlook's account, for new mail: its Apply adds the outlook: target to Orvo.ini and points that account's new
// mail at it, as the launcher's --setup --yes does (read back with Wine's reg export), the account's replies and the
// other account left for their own Apply; the check shown afterwards has no finding for it, and Undo puts every
// value and Orvo.ini back byte for byte.
TEST_F(MailClientsWindow, OutlookApplyMakesTheSetupsChangeAndUndoPutsItBack) {
    const testing_support::OutlookAccounts accounts(dir_);
    const std::string before = testing_support::ExportedOffice(dir_);
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::string settingsBefore = dir_.Read("Orvo.ini");
    const std::string annNewMail = "ann@example.org (new mail)";
    const std::string annReplies = "ann@example.org (replies and forwards)";
    MailClientsShown shown = Checked([](const MailClientsShown&) { return true; });
    EXPECT_TRUE(AnyRowTellsOf(shown, annNewMail)) << shown.report;
    EXPECT_TRUE(AnyRowTellsOf(shown, annReplies)) << shown.report;
    EXPECT_TRUE(AnyRowTellsOf(shown, "bob@example.org")) << shown.report;

    PressApplyOf(annNewMail);
    shown = Checked([](const MailClientsShown& now) { return !now.outcome.empty(); });
    const std::string applied = testing_support::ExportedOffice(dir_);
    EXPECT_EQ(testing_support::ExportedValue(applied, "00000002", "New Signature"),
              testing_support::Utf16Bytes(testing_support::kOrvoBinary))
        << shown.outcome;
    for (const auto& [account, name] : {std::pair{"00000002", "Reply-Forward Signature"},
                                        {"00000003", "New Signature"},
                                        {"00000003", "Reply-Forward Signature"}}) {
        EXPECT_EQ(testing_support::ExportedValue(applied, account, name),
                  testing_support::ExportedValue(before, account, name))
            << account << " " << name;
    }
    EXPECT_NE(dir_.Read("Orvo.ini").find("Sig3File=outlook:Orvo\r\n"), std::string::npos);
    EXPECT_FALSE(AnyRowTellsOf(shown, annNewMail)) << shown.report;
    EXPECT_TRUE(AnyRowTellsOf(shown, annReplies)) << shown.report;
    EXPECT_TRUE(AnyRowTellsOf(shown, "bob@example.org")) << shown.report;
    EXPECT_NE(std::find(shown.buttons.begin(), shown.buttons.end(), kUndo), shown.buttons.end());

    rotator_->PressButton(window_, kUndo);
    shown = Checked([&](const MailClientsShown& now) {
        return std::find(now.buttons.begin(), now.buttons.end(), kUndo) == now.buttons.end();
    });
    EXPECT_EQ(testing_support::ExportedOffice(dir_), before) << shown.outcome;
    EXPECT_EQ(dir_.Read("Orvo.ini"), settingsBefore) << shown.outcome;
    EXPECT_TRUE(AnyRowTellsOf(shown, annNewMail)) << shown.report;

    // The launcher's --setup --yes makes the same value for that account.
    Close();
    Launcher({"--setup", "--yes"});
    EXPECT_EQ(testing_support::ExportedValue(testing_support::ExportedOffice(dir_), "00000002", "New Signature"),
              testing_support::ExportedValue(applied, "00000002", "New Signature"));
}
}  // namespace
