// The rotator's write without its tray, for tests that meet it with other programs on one folder: reads its
// settings from the working folder as the rotator does at its start, writes one fresh signature as its Change Sig
// command does, and ends; a reported failure (its box on standard error, as the launcher's) ends it with 1, as
// it ends the rotator.
#include "commands/RotatorCommands.h"
#include "engine/writing/SignatureWriter.h"

int main() {
    const commands::StartSettings start = commands::LoadStartSettings();
    if (!start.startDirectoryReadable) {
        return 1;
    }
    bool endRequested = false;
    engine::SignatureWriter writer(start.settings, start.settingsPath,
                                   engine::ProgramServices([&endRequested] { endRequested = true; }));
    writer.WriteNewSignatures();
    return endRequested ? 1 : 0;
}
