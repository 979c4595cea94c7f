// A commit of a data file is on the disk when the program says it is done: the rollback journal's
// deletion, which is what makes the commit final, is flushed into the file's folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Database.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every file SQLite deletes while this lives, and whether it asked for the folder to be flushed
// after: a shim over the system's own file layer, made the default.
class DeletionLog {
public:
    DeletionLog() : real_(sqlite3_vfs_find(nullptr))
    {
        // The system's layer keeps its own data in pAppData, which the shim shares.
        shim_ = *real_;
        shim_.zName = "kvt-deletion-log";
        current = this;
        shim_.xDelete = [](sqlite3_vfs* vfs, const char* name, int syncFolder) {
            current->deleted.emplace_back(fs::path(name).filename().string(), syncFolder != 0);
            return current->real_->xDelete(vfs, name, syncFolder);
        };
        sqlite3_vfs_register(&shim_, 1);
    }
    ~DeletionLog()
    {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&shim_);
        current = nullptr;
    }
    DeletionLog(const DeletionLog&) = delete;
    DeletionLog& operator=(const DeletionLog&) = delete;

    std::vector<std::pair<std::string, bool>> deleted;

private:
    static inline DeletionLog* current = nullptr;
    sqlite3_vfs* real_;
    sqlite3_vfs shim_{};
};

TEST(DurableCommit, EachCommitFlushesTheJournalsDeletionIntoTheFolder)
{
    kvt::TempDir temp;
    DeletionLog log;
    {
        kvt::EngineError error;
        const std::shared_ptr<kvt::Database> db = kvt::Database::openFile(temp / "ACME.TPS", true, error);
        ASSERT_TRUE(db) << error.text();
        ASSERT_EQ(db->exec("CREATE TABLE Pays (RecordNo INTEGER PRIMARY KEY, GROSS INTEGER)"), SQLITE_OK);
        ASSERT_EQ(db->exec("BEGIN; INSERT INTO Pays (GROSS) VALUES (100), (200); COMMIT;"), SQLITE_OK);
        ASSERT_EQ(db->exec("DELETE FROM Pays WHERE GROSS = 100"), SQLITE_OK);
    }
    const std::vector<std::pair<std::string, bool>> journals(3, {"ACME.TPS-journal", true});
    EXPECT_EQ(log.deleted, journals);
}

} // namespace
