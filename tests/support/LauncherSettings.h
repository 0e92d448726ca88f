// The settings file of the launcher's end-to-end tests and what the launcher may show and write with it.
#pragma once

#include <set>
#include <string>

#include "engine/writing/Warning.h"
#include "support/ProgramRun.h"
#include "support/WrittenLines.h"

namespace testing_support {

inline const std::string kNotFound = "Orvo.ini was not found!\rSee Orvo Help!";
inline const std::string kCannotWrite = "Could not write signature file!\rSee Orvo Help!";
inline const std::string kHeader = "[Header]\r\n-- \r\nAnn Example\r\n;\r\n";
inline const std::string kBody = "[Body]\r\n;\r\nFirst\r\n;\r\nSecond\r\n;\r\nThird\r\n;\r\n";
// The signatures that header and body give, one for each entry.
inline const std::set<std::string> kSignatures{Written("-- \r\nAnn Example\r\nFirst\r\n"),
                                               Written("-- \r\nAnn Example\r\nSecond\r\n"),
                                               Written("-- \r\nAnn Example\r\nThird\r\n")};

// The engine's warning box with that text, as a user sees it.
inline Box Warning(const std::string& text) { return {engine::WarningCaption(), text, "warning"}; }

}  // namespace testing_support
