#pragma once
// Brings the stored table of a registered file of an older structure to the declared one, inside
// one transaction, without changing a stored value:
// - a table is of an older structure when the database records a lower version for it, or when
//   it holds a declared field only under one of the field's alternate names;
// - a declared column stored under an alternate name is renamed to the declared name;
// - a declared column the table lacks is added, blank or zero in every record;
// - when a stored column's type differs from the declared one, the table is rebuilt: a new
//   table of the declared structure (with the columns it does not declare kept as they are) is
//   filled with every record under the same record numbers, and the key indexes it had are made
//   again;
// - the declared version is then recorded.
// A table that is not registered, not of an older structure or in a database that cannot be
// written is left alone; the engine's own checks then apply.
#include <string>

#include "platform/engine/Database.h"
#include "platform/engine/Declaration.h"
#include "platform/engine/EngineErrors.h"

namespace kvt {

inline constexpr const char* kStructureVersionsTable = "StructureVersions";

int upgradeStructure(const FileDecl& declaration, Database& db, const std::string& table, EngineError& error);

// Copies the records into a new table of the declared structure, as an upgrade's rebuild does,
// whatever the table's version; records the declared version of a registered file.
int rebuildToDeclared(const FileDecl& declaration, Database& db, const std::string& table, EngineError& error);

// The version recorded for `table`; -1 when none is.
int recordedStructureVersion(Database& db, const std::string& table);

} // namespace kvt
