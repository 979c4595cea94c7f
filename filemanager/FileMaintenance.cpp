#include "filemanager/FileMaintenance.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "data/FileList.h"
#include "platform/fs/Paths.h"
#include "platform/text/FixedString.h"
#include "platform/upgrade/StructureUpgrade.h"

namespace kvt {

namespace {

// The files the manager looks after, in the order it lists them. The other registered files
// (a second declaration over the pay-run parents' table among them) are not on its list.
constexpr const char* kManaged[] = {
    "AllNames", "AmendPaySum", "Company", "DedNames", "EMPAllowance", "EmailPrefs", "EmpDeduction", "EmpLeave",
    "EmpRates", "EmpSuper", "Employee", "FBT", "PayAllowance", "PayCommission", "PayDeduction", "PayLeave",
    "PayRates", "PaySundries", "PaySuper", "Pays", "Preferences", "RESC", "Reports", "Retp", "StpPayRun",
    "StpPayRunParent", "StpPayRunParent_EFY", "StpPayRun_EFY", "SuperFunds", "SuperStream",
};

std::string tableOf(const DataFile& file)
{
    TableAddress address = splitTableAddress(file.name());
    return address.table.empty() ? file.declaration().label : address.table;
}

} // namespace

std::vector<std::string> managedFileLabels()
{
    std::vector<std::string> labels(std::begin(kManaged), std::end(kManaged));
    std::sort(labels.begin(), labels.end());
    return labels;
}

std::string driverNameOf(const FileDecl& decl) { return decl.driver == Driver::Dat ? "CLARION" : "TOPSPEED"; }

std::string diskNameOf(const std::string& storageName)
{
    const std::size_t bang = storageName.find('!');
    if (bang == std::string::npos) return storageName;
    const std::size_t slash = storageName.rfind('\\', bang);
    return slash == std::string::npos ? storageName : storageName.substr(0, slash);
}

std::string databasePathOf(const std::string& storageName)
{
    return mapPath(splitTableAddress(storageName).file).string();
}

RowFacts refreshRow(DataFile& file, bool create)
{
    RowFacts facts;
    OpenMode readOnly{OpenAccess::ReadOnly, OpenShare::DenyNone, true};
    const int rc = file.open(readOnly);
    if (rc == kNoError || rc == kFileAlreadyOpen) {
        facts.records = std::to_string(file.records());
        facts.diskName = diskNameOf(file.name());
        if (rc == kNoError) file.close();
        return facts;
    }
    const EngineError error = file.lastError();
    if (rc == kFileNotFound && create) {
        const int made = file.create();
        if (made == kNoError) {
            facts.records = "0";
            facts.diskName = file.name();
            return facts;
        }
        facts.diskName = "Error " + std::to_string(made) + " : " + file.errorText();
        return facts;
    }
    facts.diskName = "Error " + std::to_string(error.code) + " : " + error.text();
    return facts;
}

int buildKeys(DataFile& file, const std::function<bool(const std::string& keyLabel, int percent)>& keyBuilt,
              std::string& why)
{
    if (int rc = file.open(OpenMode{OpenAccess::ReadWrite, OpenShare::DenyAll, false})) return rc;
    Database& db = *file.database();
    const TableSchema schema(file.declaration(), tableOf(file));
    std::vector<int> keys;
    for (int k = 0; k < schema.keyCount(); ++k)
        if (schema.key(k).usable) keys.push_back(k);
    int rc = kNoError;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int k = keys[i];
        Statement st;
        const std::string index = schema.indexName(k);
        // An index the table does not have is not made here: the company's own files keep the
        // indexes the payroll program gave them.
        // A look-up that fails is a failed rebuild, never an index that is not there.
        if (st.prepare(db.handle(), "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1 COLLATE NOCASE") != SQLITE_OK) {
            rc = kFileSystemError;
            break;
        }
        sqlite3_bind_text(st.get(), 1, index.c_str(), -1, SQLITE_TRANSIENT);
        const int found = sqlite3_step(st.get());
        st.finalize();
        if (found != SQLITE_ROW && found != SQLITE_DONE) {
            rc = kFileSystemError;
            break;
        }
        const bool exists = found == SQLITE_ROW;
        if (exists && db.exec("REINDEX " + quoteIdentifier(index)) != SQLITE_OK) {
            why = "the index " + index + " could not be built again: " + db.lastMessage();
            rc = kFileSystemError;
            break;
        }
        if (!keyBuilt(file.declaration().keyLabel(file.layout().keys[std::size_t(k)]), int((i + 1) * 100 / keys.size())))
            break;
    }
    file.close();
    return rc;
}

int packFile(DataFile& file, std::set<std::string>& packedDatabases, std::string& database, std::string& why)
{
    if (int rc = file.open(OpenMode{OpenAccess::ReadWrite, OpenShare::DenyAll, false})) return rc;
    // VACUUM rewrites the whole database: one per file, however many of its tables are tagged.
    // A database that could not be packed is not tried again for its next table, which would
    // fail the same way and say so again.
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::path(file.database()->name());
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (ec || key.empty()) key = path.string();
    int rc = kNoError;
    if (packedDatabases.insert(key).second && file.database()->exec("VACUUM") != SQLITE_OK) {
        why = file.database()->lastMessage();
        database = path.string();
        rc = kFileSystemError;
    }
    file.close();
    return rc;
}

int freshenFile(DataFile& file, EngineError& error)
{
    const std::string name = std::string(rtrimBlanks(file.declaration().storageName()));
    if (name.empty()) {
        error.code = kFileNotFound;
        return error.code;
    }
    const TableAddress address = splitTableAddress(name);
    std::shared_ptr<Database> db = Database::openFile(mapPath(address.file), false, error);
    if (!db) return error.code;
    return rebuildToDeclared(file.declaration(), *db, address.table.empty() ? file.declaration().label : address.table,
                             error);
}

} // namespace kvt
