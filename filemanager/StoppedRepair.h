#pragma once
// What a repair that was stopped part way (killed, or the machine went down) left beside the
// file, settled at the next start before anything reads the file. A work folder is acted on only
// when it proves to be a repair's of this file (RepairWorkFolder.h: this user's, readable by
// the owner alone, holding a whole record) and what stands at the names is what its record says:
// - the file at the name is the one the repair found, and its kept name is a second name of it
//   (stopped before the repaired file took the name): that second name goes, and the file is as
//   it was before the repair; with no second name, nothing had been set aside;
// - the file at the name is the repaired file the record names, but the user may not have been
//   told what it recovered: the recorded report is told;
// - the name is missing: the repaired file takes it when it is the one the record names (its
//   size and hash), else the file the repair found goes back to it from its kept name.
// A name is only ever removed while another name holds the same file. The folder goes once its
// state is settled and told; anything else (a folder that proves nothing, or whose record fits
// no file at the names) is left where it is, and one message names it.
#include <filesystem>
#include <functional>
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

// `name` is the file as the user knows it, for the message. `tell` is given the outcome while the
// folders settled are still there (a stop before it ends leaves them to tell it again); they go
// after it returns.
StoppedRepairOutcome settleStoppedRepairs(const std::filesystem::path& file, const std::string& name,
                                          const std::function<void(const StoppedRepairOutcome&)>& tell = {});

// Settles, and tells the user in one message (the same text goes to standard error). True when
// the file now at the name lacks rows or holds rows in doubt.
bool tellStoppedRepairs(const std::filesystem::path& file, const std::string& name);

// Removes the work files that repairs of an earlier version left beside `file` itself, once the
// file is at its name.
void removeRepairLeftovers(const std::filesystem::path& file);

// A message's text on standard error, one line per line of the message.
void echoToStandardError(std::string_view message);

} // namespace kvt
