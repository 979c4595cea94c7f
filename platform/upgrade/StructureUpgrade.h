#pragma once
// Brings the stored table of a registered file of an older structure to the declared one, inside
// one transaction, without changing a stored value:
// - a table is of an older structure when the database records a lower version for it, or when
//   it holds a declared field only under one of the field's alternate names;
// - a declared column stored under an alternate name is renamed to the declared name;
// - a declared column the table lacks is added, blank or zero in every record;
// - when a stored column's type differs from the declared one, the table is rebuilt by SQLite's
//   own procedure: a new table of the declared structure, keeping as written every column and
//   table constraint the declaration does not know, is filled with every record under the same
//   record numbers and takes the old one's place; its indexes and triggers are made again from
//   their stored definitions, views and other tables' triggers stay as they are and must still
//   work, and the table must pass SQLite's integrity and reference checks;
// - the declared version is then recorded.
// Whatever cannot be kept leaves the table as it was, with a message naming it and why.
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
