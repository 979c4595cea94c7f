#include "filemanager/DatabaseRepair.h"

#include <QProcess>
#include <QStringList>

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace kvt {

namespace fs = std::filesystem;

namespace {

// A name beside `file` that nothing has yet: "<name>.<tag>", then "<name>.<tag>2", ...
fs::path freeNameBeside(const fs::path& file, const std::string& tag)
{
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += "." + tag + (n == 1 ? std::string() : std::to_string(n));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

std::string integrityOf(const fs::path& file)
{
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        answer = sqlite3_errmsg(db);
        sqlite3_close(db);
        return answer;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) answer = sqlite3_errmsg(db);
    int rc = SQLITE_DONE;
    while (st && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        answer += std::string(answer.empty() ? "" : "; ") + (text ? reinterpret_cast<const char*>(text) : "");
    }
    // A check that could not read on is no pass, and says why.
    if (st && rc != SQLITE_DONE) answer += std::string(answer.empty() ? "" : "; ") + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return answer;
}

// Runs the recovery program to its end; an empty text when it succeeded.
std::string run(const QStringList& arguments, const fs::path& input, const fs::path& output)
{
    QProcess process;
    process.setProgram(QString::fromStdString(recoveryProgram()));
    process.setArguments(arguments);
    if (!input.empty()) process.setStandardInputFile(QString::fromStdString(input.string()));
    if (!output.empty()) process.setStandardOutputFile(QString::fromStdString(output.string()));
    process.start();
    if (!process.waitForStarted(-1)) return recoveryProgram() + " could not be started";
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::string err = process.readAllStandardError().trimmed().toStdString();
        return recoveryProgram() + " failed" + (err.empty() ? std::string() : ": " + err);
    }
    return {};
}

// ".dump" ends a dump that met damaged pages by rolling it back; the rows it did read are what
// the repair is for.
void keepWhatWasRead(const fs::path& script)
{
    std::ifstream in(script, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string rollback = "ROLLBACK; -- due to errors\n";
    if (text.size() < rollback.size() || text.compare(text.size() - rollback.size(), rollback.size(), rollback) != 0) return;
    text.replace(text.size() - rollback.size(), rollback.size(), "COMMIT;\n");
    std::ofstream(script, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

std::string recoveryProgram() { return "sqlite3"; }

RepairResult repairDatabase(const fs::path& file)
{
    RepairResult result;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        result.why = "there is no file " + file.string();
        return result;
    }
    const fs::path script = freeNameBeside(file, "recover.sql");
    const fs::path fresh = freeNameBeside(file, "repaired");
    auto cleanUp = [&] {
        fs::remove(script, ec);
        fs::remove(fresh, ec);
    };
    // The damaged file is only read. ".recover" writes SQL that rebuilds whatever it can reach
    // page by page; a shell built without the page reader it needs falls back to ".dump", which
    // reads every table past a damaged page from both ends.
    const QString damaged = QString::fromStdString(file.string());
    result.why = run({damaged, ".recover"}, {}, script);
    if (!result.why.empty()) {
        result.why = run({damaged, ".dump"}, {}, script);
        if (result.why.empty()) keepWhatWasRead(script);
    }
    if (result.why.empty()) result.why = run({QString::fromStdString(fresh.string())}, script, {});
    if (result.why.empty()) {
        const std::string integrity = integrityOf(fresh);
        if (integrity != "ok") result.why = "the recovered file fails its integrity check: " + integrity;
    }
    if (!result.why.empty()) {
        cleanUp();
        return result;
    }
    result.keptAs = freeNameBeside(file, "damaged");
    fs::rename(file, result.keptAs, ec);
    if (ec) {
        result.why = "the damaged file could not be set aside: " + ec.message();
        cleanUp();
        return result;
    }
    fs::rename(fresh, file, ec);
    if (ec) {
        // Put the damaged file back where it was rather than leave no file at all.
        std::error_code back;
        fs::rename(result.keptAs, file, back);
        result.why = "the repaired file could not take its place: " + ec.message();
        result.keptAs.clear();
        cleanUp();
        return result;
    }
    fs::remove(script, ec);
    result.repaired = true;
    result.why.clear();
    return result;
}

} // namespace kvt
