#pragma once
// What a repair that was stopped part way (killed, or the machine went down) left beside the
// file, settled at the next start before anything reads the file:
// - the file's name is missing (a repair of an earlier version moved the damaged file aside
//   before the repaired one had its name): the repaired file it had checked takes the name, or
//   when there is none, the damaged file goes back to it;
// - the damaged file has its kept name as a second name only (stopped before the repaired file
//   took the name): that name goes, and the file is as it was before the repair;
// - the repaired file had taken the name, but nobody was told what it recovered: that is told.
// The work folder goes once it is settled; it stays, with what it holds, while the name is
// missing and nothing could take it.
#include <filesystem>
#include <string>
#include <string_view>

namespace kvt {

struct StoppedRepairOutcome {
    std::string message;  // what was found and done; empty when there was nothing to tell
    bool inDoubt = false; // the file now at the name lacks rows or holds rows in doubt
};

// A quick look at the name alone: true when it is missing or has a second name, the only states
// in which a stopped repair must be settled before the file is read.
bool repairMayHaveStopped(const std::filesystem::path& file);

// `name` is the file as the user knows it, for the message.
StoppedRepairOutcome settleStoppedRepairs(const std::filesystem::path& file, const std::string& name);

// Settles, and tells the user in one message (the same text goes to standard error). True when
// the file now at the name lacks rows or holds rows in doubt.
bool tellStoppedRepairs(const std::filesystem::path& file, const std::string& name);

// Removes what repairs of `file` that were stopped left beside it once nothing there is needed: a
// repair at work keeps its own, and while the file's name is missing nothing is removed.
void removeRepairLeftovers(const std::filesystem::path& file);

// A message's text on standard error, one line per line of the message.
void echoToStandardError(std::string_view message);

} // namespace kvt
