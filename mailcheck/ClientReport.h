// What the readers of the mail clients find, and the one report built from it.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/Settings.h"
#include "mailcheck/CheckedTargets.h"
#include "mailcheck/ClientChange.h"
#include "mailcheck/ClientFile.h"

namespace mailcheck {

// kCommand: a command line a shell runs; kProgram: one run without a shell, its words as they stand (no ~, no
// variables, no | or redirections). kOutlookSet: one of Outlook's signatures, its value the folder and the name:
// FOLDER\NAME.
// kUnplacedFile: a file named from a folder the check cannot place, whose value is the name as written.
enum class Source { kNothing, kFile, kUnplacedFile, kCommand, kProgram, kOutlookSet };

// One identity or account, and where its signature comes from.
struct Account {
    std::string name;  // its address or its name in the client
    Source source = Source::kNothing;
    std::string value;   // the file or the command
    std::string script;  // the script that runs the command, where a script does
    CheckedTargetKind kindWanted = CheckedTargetKind::kPlainText;
    std::vector<std::string> notes;  // what else in its settings surprises
    std::string change;              // where and what to write so that it takes this folder's signature
    ClientChange edit;               // the same change as setup applies it; kNone where setup has none
    ClientChange firstEdit;          // made before edit where edit needs it: the new target it points the client at
};

// One client's settings as found: the file or folder read, the files that could not be read, its accounts.
struct ClientFindings {
    ClientFindings(std::string clientName, std::string placeRead)
        : client(std::move(clientName)), place(std::move(placeRead)) {}

    // More accounts or problems than anyone keeps are counted, not listed.
    static constexpr std::size_t kMostListed = 200;

    // A problem once, however often the files bring it up.
    void AddProblem(const std::string& text);
    void AddAccount(Account account);
    // Whether the check read enough of the client's files to say its changes: not where a file was cut or the
    // budget was spent, where what was not read could set anything again.
    bool ChangesSaid() const { return !cut && !budget.Spent(); }

    std::string client;
    std::string place;
    bool found = false;
    std::vector<std::string> problems;
    std::vector<Account> accounts;
    ReadBudget budget;  // what reading this client's files may cost
    bool cut = false;   // a file was read only in part: what follows could set anything again, so no change is said
    std::size_t problemsLeftOut = 0;
    std::size_t accountsLeftOut = 0;

private:
    std::set<std::string> seen_;
};

// What a source is held against the targets: this folder's target, the print command, or neither.
struct Verdict {
    bool right = false;
    std::string text;                       // appended to the source's description
    const CheckedTarget* target = nullptr;  // the file's target, or the one a right command prints
    PrintRun run;                           // a command as the launcher would run it
    // The print command to give a client that keeps a command: this launcher's for this folder (the same target
    // and form where this folder names it); empty where none can be proposed.
    std::string command;
    // A change that belongs in this folder's settings file rather than in the client's; empty where none does.
    std::string settingsChange;
    ClientChange settingsEdit;  // the same as setup applies it
};
Verdict Judge(const CheckedTargets& targets, Source source, const std::string& value);

// Where account takes its signature from, as the report says it ("the file PATH", "the command ...").
std::string Described(const Account& account);

// The note for a client that takes what it is given for UTF-8 (mutt, aerc, Claws Mail), where this folder's
// signature it takes is written in another charset; empty where none is needed.
std::string Utf8Note(const Verdict& verdict);

// The file a change should point a client at, of kind where this folder has one; empty when it names no file.
std::string WantedFile(const CheckedTargets& targets, CheckedTargetKind kind = CheckedTargetKind::kPlainText);

// The report: a heading, then per client its place and per account its source, verdict, notes, change and how
// fresh its signature will be, with a rotator running for this folder or without; lines separated by '\r' as the
// other reports have them. findings counts what asks for something to be done: a problem, an account that takes
// none of this folder's signatures, a note, a change.
std::string BuildReport(const std::vector<ClientFindings>& clients, const CheckedTargets& targets,
                        const engine::TRotatorSettings& settings, bool rotatorRuns, std::size_t& findings);

// The finding of a file longer than the check reads, which is read that far.
std::string FileCut(const std::string& path);

// The text of a file that could not be read: not there, or the system's reason (its Windows error number on
// Windows).
std::string CannotRead(const std::string& path, unsigned long error);

}  // namespace mailcheck
