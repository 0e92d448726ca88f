// The rotator's command line, read before any window system or session bus is touched.
#pragma once

#include <QString>

namespace qtrotator {

struct RotatorOptions {
    // The name the program was started under ("orvo95-rotator" installed), which begins its messages.
    QString programName;
    QString programPath;
    QString directory;  // -C; empty: the working folder
    bool userSettings = false;
    bool autostart = false;
    unsigned trayWaitSeconds = 10;
};

// Answers --help and --version on standard output and a wrong command line on standard error, and then ends the
// program; otherwise gives the options.
RotatorOptions ParseRotatorOptions(int argc, char** argv);

// Writes "<program name>: <text>" and a line end to standard error.
void Tell(const RotatorOptions& options, const QString& text);

}  // namespace qtrotator
