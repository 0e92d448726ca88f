// Fuzzes the model of the settings file, and every part that reads the file, against it: the line rules written
// the plainest way, the fast entry count by every scan, the attributes, the signature the writer makes (today's
// draw and the shuffle over any "Orvo.drw"), the check's findings, and the fortune import read back.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LineModel.h"
#include "converter/SigsWriter.h"
#include "converter/TextImport.h"
#include "engine/check/CheckMessages.h"
#include "engine/check/SettingsCheck.h"
#include "engine/draw/DrawState.h"
#include "engine/model/EntryAttributes.h"
#include "engine/model/LineFile.h"
#include "engine/model/SectionScan.h"
#include "engine/model/Settings.h"
#include "engine/model/SettingsFile.h"
#include "engine/writing/SignatureWriter.h"
#include "platform/System.h"

namespace {

using fuzzing::Require;

constexpr platform::LineRules kBothRules[] = {platform::kWindowsLineRules, platform::kPosixLineRules};
constexpr engine::line_scan::Kind kScans[] = {engine::line_scan::Kind::kPlain, engine::line_scan::Kind::kSse2,
                                              engine::line_scan::Kind::kAvx2};

engine::SettingsFile ReadModel(const std::string& path, platform::LineRules rules, std::int32_t sigs,
                               std::vector<engine::TextLine>* lines = nullptr) {
    engine::LineReader input(fuzzing::OpenExisting(path), rules, engine::line_scan::Kind::kPlain);
    return engine::ReadSettingsFile(input, sigs, lines);
}

// The editor's number of the line that holds the byte at offset: one more than the line ends before it, each of
// CR LF, CR alone and LF alone one.
std::uint64_t EditorLineAt(std::string_view bytes, std::uint64_t offset) {
    std::uint64_t line = 1;
    for (std::uint64_t i = 0; i < offset; ++i) {
        line += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) ? 1 : 0;
    }
    return line;
}

// The model's lines, which the check reports by, against the plainest reading: the same bytes, the editor's number
// and the line end that follows.
void CheckLineTable(const std::vector<engine::TextLine>& table, std::string_view bytes,
                    const std::vector<std::string>& lines) {
    Require(table.size() == lines.size(), "the model's line table has every line");
    for (std::size_t n = 0; n < table.size() && n < lines.size(); ++n) {
        const engine::LinePlace& place = table[n].place;
        Require(place.offset + place.length <= bytes.size() && bytes.substr(place.offset, place.length) == lines[n],
                "a line of the table stands where its bytes are");
        Require(table[n].editorLine == EditorLineAt(bytes, place.offset), "a line has the editor's number");
        const std::string_view after = bytes.substr(place.offset + place.length, 2);
        const engine::LineEnd end = after.starts_with("\r\n") ? engine::LineEnd::kCrLf
                                    : after.starts_with('\r') ? engine::LineEnd::kCr
                                    : after.starts_with('\n') ? engine::LineEnd::kLf
                                                              : engine::LineEnd::kNone;
        Require(place.end == end, "a line has the line end that follows it");
    }
}

// The structure of the model against the lines as the plainest reading has them.
void CheckStructure(const engine::SettingsFile& model, const std::vector<std::string>& lines) {
    Require(model.lines == lines.size(), "the model has every line of the file");
    const auto line = [&lines](std::uint64_t n) -> const std::string& { return lines[n - 1]; };
    for (const engine::HeaderText& header : model.headers) {
        Require(line(header.sectionLine).starts_with("[Header]"), "a header text follows a [Header] line");
        const std::uint64_t end = header.text.first + header.text.count;
        for (std::uint64_t n = header.text.first; n < end; ++n) {
            Require(!fuzzing::ModelIsComment(line(n)), "a header text holds no comment line");
        }
        Require(header.closed == (end <= lines.size()), "a header text is closed by the line after it");
        Require(!header.closed || fuzzing::ModelIsComment(line(end)), "a header text is closed by a comment line");
    }
    Require(model.bodyLine == 0 || line(model.bodyLine).starts_with("[Body]"), "the body follows a [Body] line");
    Require(model.bodyLine != 0 || model.entries.empty(), "entries stand only in a body");
    for (std::size_t k = 0; k < model.entries.size(); ++k) {
        const engine::BodyEntry& entry = model.entries[k];
        Require(entry.commentLine > model.bodyLine && fuzzing::ModelIsComment(line(entry.commentLine)),
                "an entry follows a comment line of the body");
        Require(entry.text.first == entry.commentLine + 1, "an entry's text starts after its comment line");
        const std::uint64_t end = entry.text.first + entry.text.count;
        for (std::uint64_t n = entry.text.first; n < end; ++n) {
            Require(!fuzzing::ModelIsComment(line(n)), "an entry holds no comment line");
        }
        Require(k + 1 == model.entries.size() || end == model.entries[k + 1].commentLine,
                "an entry runs to the next comment line");
        const engine::EntryAttributes attributes =
            engine::ParseAttributes(std::string_view(line(entry.commentLine)).substr(0, 1024)).attributes;
        Require(attributes.weight == entry.attributes.weight && attributes.target == entry.attributes.target &&
                    attributes.dates.size() == entry.attributes.dates.size(),
                "an entry has the attributes of its comment line");
    }
}

// Today's draw and the shuffle: the header texts, then one entry of those the model says the draw chooses among.
void CheckSignature(const testing_support::TempDir& folder, const engine::SettingsFile& model,
                    const std::vector<std::string>& lines, engine::TSettings settings) {
    std::remove(folder.Path("sig.txt").c_str());
    std::vector<std::string> warnings;
    engine::SignatureWriter writer(
        settings, folder.Path("Orvo.ini"),
        {[] { return 4321u; }, [&warnings](const std::string& message) { warnings.push_back(message); }, [] {}});
    {
        testing_support::ScopedWorkingDirectory inFolder(folder.Path());
        writer.WriteNewSignatures();
    }
    if (!warnings.empty()) {
        return;  // a UTF-16 file: the writer fuzzer holds what it reports
    }
    std::vector<std::string> written;
    Require(fuzzing::SplitWrittenLines(folder.Read("sig.txt"), written, platform::TextLineRules()),
            "a signature is lines");
    std::size_t at = 0;
    for (const engine::HeaderText& header : model.headers) {
        for (std::uint64_t n = header.text.first; n < header.text.first + header.text.count; ++n, ++at) {
            Require(at < written.size() && lines[n - 1].starts_with(written[at]),
                    "a signature starts with every header text");
        }
    }
    const std::size_t rest = written.size() - at;
    const bool shuffle = !settings.Draw.empty();
    const std::uint64_t range =
        shuffle ? engine::EntriesToDraw(model, settings.Sigs).entries.size()
                : std::min<std::uint64_t>(engine::ClassicDrawRange(model, settings.Sigs), model.entries.size());
    bool found = rest == 0;
    for (std::uint64_t k = 0; !found && k < std::max<std::uint64_t>(range, 1) && k < model.entries.size(); ++k) {
        const engine::BodyEntry& entry = model.entries[k];
        bool same = entry.text.count == rest;
        for (std::size_t i = 0; same && i < rest; ++i) {
            same = lines[entry.text.first - 1 + i].starts_with(written[at + i]);
        }
        found = same;
    }
    // Today's draw copies the empty lines after a last comment line that opens no entry, when it draws past the
    // entries: the header alone, as far as the mail client shows it.
    const bool lastCommentOpensNone =
        model.lastCommentLine != 0 &&
        (model.entries.empty() || model.entries.back().commentLine != model.lastCommentLine);
    if (!found && !shuffle && lastCommentOpensNone && rest == model.lines - model.lastCommentLine) {
        found = true;
        for (std::size_t i = at; i < written.size(); ++i) {
            found = found && written[i].empty();
        }
    }
    Require(found, "after the header texts a signature holds one entry the draw chooses among, or none");
}

bool HasFinding(const std::vector<engine::Finding>& findings, std::string_view text) {
    for (const engine::Finding& finding : findings) {
        if (finding.text == text) return true;
    }
    return false;
}

// The model's [Files] keys are the profile reader's: a key it has with a value reads as that value, any other as
// absent.
void CheckFilesKeys(const std::string& path, std::string_view bytes, const engine::FilesSection& files) {
    Require(files.editorLine == 0 || files.editorLine == EditorLineAt(bytes, files.offset),
            "the [Files] section line has the editor's number");
    for (const engine::FilesKey& key : files.keys) {
        Require(key.editorLine == EditorLineAt(bytes, key.valueStart), "a [Files] key has the editor's number");
    }
    constexpr const char* kAbsent =
        "\x01"
        "absent";
    for (const char* key : {"Sigs", "SigFile", "Time", "Draw"}) {
        const engine::FilesKey* line = engine::FindFilesKey(files, key);
        const std::string read = platform::ProfileString("Files", key, kAbsent, path);
        if (line == nullptr || !line->hasValue) {
            Require(read == kAbsent, "a key the model does not have reads as absent");
        } else if (line->value.size() < 1000 && line->value.find_first_of("\"'") == std::string::npos) {
            Require(read == line->value, "a key the model has reads as its value");
        }
    }
}

// The Sigs update through the model: the profile reader then reads the count, and the bytes around the value stay.
void CheckSigsUpdate(const testing_support::TempDir& folder, std::string_view bytes) {
    std::remove(folder.Path("Sigs.ini").c_str());
    platform::File file = fuzzing::CreateNew(folder.Path("Sigs.ini"));
    Require(file.Write(bytes.data(), bytes.size()) == platform::kNoError, "the copy is written");
    Require(converter::SetSigs(file, 42) == platform::kNoError, "the Sigs update succeeds");
    file.Close();
    const std::string updated = folder.Read("Sigs.ini");
    Require(platform::ProfileString("Files", "Sigs", "none", folder.Path("Sigs.ini")) == "42",
            "the profile reader reads the updated Sigs");
    std::size_t same = 0;
    while (same < bytes.size() && same < updated.size() && bytes[same] == updated[same]) ++same;
    std::size_t sameEnd = 0;
    while (sameEnd < bytes.size() - same && sameEnd < updated.size() - same &&
           bytes[bytes.size() - 1 - sameEnd] == updated[updated.size() - 1 - sameEnd]) {
        ++sameEnd;
    }
    const engine::FilesSection files = engine::ReadFilesSection(bytes);
    const engine::FilesKey* before = engine::FindFilesKey(files, "Sigs");
    const std::size_t replaced = before != nullptr ? before->valueEnd - before->valueStart : 0;
    Require(same + sameEnd + replaced >= bytes.size(), "the Sigs update changes no byte but the value");
}

// The fortune import writes a settings file whose entries are the texts, as the model reads it back.
void CheckImport(const testing_support::TempDir& folder, std::string_view bytes) {
    const converter::TextBytes texts = converter::WithoutEndOfFileMark(bytes);
    Require(texts.markLine == 0 || texts.texts.size() + 1 < bytes.size(), "a Ctrl-Z is reported only before the end");
    if (texts.markLine != 0) {
        return;
    }
    const std::vector<converter::Text> split = converter::SplitTexts(texts.texts);
    std::remove(folder.Path("Imported.ini").c_str());
    {
        engine::LineWriter output(fuzzing::CreateNew(folder.Path("Imported.ini")), platform::kWindowsLineRules);
        converter::WriteImportedTexts(split, output);
    }
    for (platform::LineRules rules : kBothRules) {
        const engine::SettingsFile model = ReadModel(folder.Path("Imported.ini"), rules, -1);
        const std::vector<std::string> lines = fuzzing::ModelLines(folder.Read("Imported.ini"), rules);
        Require(model.headers.size() == 1 && engine::ReadFilesSection(folder.Read("Imported.ini")).editorLine == 1,
                "an import has its header and its settings");
        std::size_t k = 0;
        for (const converter::Text& text : split) {
            if (text.empty()) continue;
            Require(k < model.entries.size() && model.entries[k].text.count == text.size(),
                    "each imported text is an entry of its own");
            for (std::size_t i = 0; i < text.size(); ++i) {
                const std::string& line = lines[model.entries[k].text.first - 1 + i];
                Require(line == text[i] || line == " " + text[i], "an entry holds its text");
            }
            ++k;
        }
        Require(k == model.entries.size(), "an import has no entry but its texts");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzzing::AsText(data, size);
    const testing_support::TempDir& folder = fuzzing::Folder();
    folder.Write("Orvo.ini", std::string(bytes));
    const std::string path = folder.Path("Orvo.ini");

    for (platform::LineRules rules : kBothRules) {
        std::vector<engine::TextLine> table;
        const engine::SettingsFile model = ReadModel(path, rules, -1, &table);
        const std::vector<std::string> plainLines = fuzzing::ModelLines(bytes, rules);
        CheckStructure(model, plainLines);
        CheckLineTable(table, bytes, plainLines);
        for (engine::line_scan::Kind scan : kScans) {
            if (!engine::line_scan::Supported(scan)) continue;
            engine::LineReader input(fuzzing::OpenExisting(path), rules, scan);
            Require(engine::CountEntries(input) == model.entries.size(), "the fast count is the model's");
        }
    }

    engine::TSettings settings = engine::LoadSettings(path);
    settings.SigFile = folder.Path("sig.txt");
    settings.Sig2File.clear();
    settings.Rev = false;
    const std::vector<std::string> lines = fuzzing::ModelLines(bytes, platform::TextLineRules());
    const engine::SettingsFile model = ReadModel(path, platform::TextLineRules(), settings.Sigs);
    settings.Draw.clear();
    CheckSignature(folder, model, lines, settings);
    // The shuffle over any state file: the input itself, and the input as the rounds of a state file.
    for (const std::string& state :
         {std::string(bytes), "Orvo95 draw state 1\r\nlist=0\r\nlast=1\r\n" + std::string(bytes)}) {
        folder.Write("Orvo.drw", state);
        settings.Draw = "Shuffle";
        CheckSignature(folder, model, lines, settings);
    }

    const engine::FilesSection files = engine::ReadFilesSection(bytes);
    const std::vector<engine::Finding> findings = engine::CheckSettingsFile(path);
    if (bytes.substr(0, 2) != "\xFF\xFE" && bytes.substr(0, 2) != "\xFE\xFF") {
        Require(HasFinding(findings, engine::kCheckNoHeader) == model.headers.empty(),
                "the check finds no header exactly where the model has none");
        Require(HasFinding(findings, engine::kCheckNoFiles) == (files.editorLine == 0),
                "the check finds no [Files] exactly where the model has none");
    }

    CheckFilesKeys(path, bytes, files);
    CheckSigsUpdate(folder, bytes);

    CheckImport(folder, bytes);
    return 0;
}
