// The Sigs update: one value replaced in place, every other byte of the file kept.
#include "converter/SigsWriter.h"

#include <string_view>

#include "converter/ConverterMessages.h"
#include "engine/model/Messages.h"
#include "engine/model/ReadToEnd.h"
#include "engine/model/SettingsFile.h"
#include "platform/File.h"
#include "platform/LineEnds.h"

namespace converter {
namespace {

// The line end of the file's own lines where the profile reader takes a line feed alone as one (a Linux editor's
// file), so that the added lines read as the others; CR LF, Windows' own, everywhere else.
std::string_view LineEndFor(std::string_view contents) {
    const std::size_t feed = contents.find('\n');
    const bool feedAlone = feed != std::string_view::npos && (feed == 0 || contents[feed - 1] != '\r');
    return feedAlone && platform::TextLineRules().lineFeedEndsLine ? "\n" : "\r\n";
}

}  // namespace

// Where the model's [Files] section (the one the profile reader reads the settings from) has the key, the value is
// replaced; a key line without "=" is the key too, with no value: the reader stops there, so that is the line to
// change.
std::string WithFilesKey(const std::string& contents, std::string_view key, std::string_view value) {
    const engine::FilesSection files = engine::ReadFilesSection(contents);
    const std::string_view all = contents;
    const std::string_view lineEnd = LineEndFor(all);
    std::string updated;
    if (const engine::FilesKey* sigs = engine::FindFilesKey(files, key)) {
        updated.append(all.substr(0, sigs->valueStart)).append(sigs->hasValue ? "" : "=").append(value);
        return updated.append(all.substr(sigs->valueEnd));
    }
    const bool hasSection = files.editorLine != 0;
    const std::size_t at = hasSection ? files.end : contents.size();
    updated.append(all.substr(0, at));
    if (hasSection ? !files.endsLine : !all.empty() && !all.ends_with('\n') && !all.ends_with('\r')) {
        updated.append(lineEnd);
    }
    if (!hasSection) {
        updated.append(engine::kFilesSection).append(lineEnd);
    }
    updated.append(key).append("=").append(value).append(lineEnd);
    return updated.append(all.substr(at));
}

platform::ErrorNumber SetSigs(platform::File& file, std::int32_t count) {
    if (!file.Rewind()) {
        return platform::kReadFault;
    }
    const std::string contents = engine::ReadToEnd(file).value_or("");
    if (file.ReadError() != platform::kNoError) {
        return file.ReadError();
    }
    if (platform::ErrorNumber error = file.Empty(); error != platform::kNoError) {
        return error;
    }
    const std::string updated = WithFilesKey(contents, kEntryCountKey, std::to_string(count));
    return file.Write(updated.data(), updated.size());
}

}  // namespace converter
