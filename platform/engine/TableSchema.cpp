/*
 * Turns one declared file into the columns and keys of an SQLite table and writes the SQL that
 * makes, fills, orders and checks it. The constructor flattens fields into one column per element,
 * appends the memos, and maps each key onto column positions. applyExisting marks the columns a
 * table really has, and every column counts as present until it runs. The generators put a
 * constant or NULL where a column is missing, so statements over a hand-made table still run.
 */
#include "platform/engine/TableSchema.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/text/Text.h"

namespace kvt {

namespace {

std::string join(const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// For places 2 this gives "units of 0.01": places - 1 zeros between the point and the 1.
std::string unitText(int places)
{
    if (places == 0) return "whole units";
    return "units of 0." + std::string(std::size_t(places - 1), '0') + "1";
}

} // namespace

// Wraps the name in double quotes and doubles each quote inside, so any name reads as one
// identifier: a"b becomes "a""b".
std::string quoteIdentifier(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// decl_ is held by reference, so the declaration must outlive this schema.
TableSchema::TableSchema(const FileDecl& decl, std::string table) : decl_(decl), table_(std::move(table))
{
    const RecordLayout& layout = *decl.layout;
    // Holds the position of each field's first column, so a key naming an array field sorts by its
    // first element.
    std::vector<int> firstColumnOfField;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldDecl& f = layout.fields[i];
        firstColumnOfField.push_back(int(columns_.size()));
        for (int e = 1; e <= f.dim; ++e) {
            Column c;
            // A field PAY of dim 3 gives PAY_1, PAY_2 and PAY_3, each elementSize bytes after the
            // one before it.
            c.name = f.dim == 1 ? f.name : f.name + "_" + std::to_string(e);
            c.type = f.type;
            c.field = int(i);
            c.element = e;
            c.offset = f.offset + std::size_t(e - 1) * f.elementSize;
            c.width = f.bytes;
            c.places = f.places;
            if (f.type == FieldType::Decimal) {
                // unitLimit ends as 10^(2*bytes-1) - 1, so 4 bytes give 9999999.
                c.unitLimit = 1;
                for (int d = 0; d < 2 * f.bytes - 1; ++d) c.unitLimit *= 10;
                --c.unitLimit;
            }
            columns_.push_back(c);
        }
    }
    // Memos follow every field column, with field left at -1 and width set to the memo's size.
    for (std::size_t m = 0; m < decl.memos.size(); ++m) {
        Column c;
        c.name = decl.memos[m].name;
        c.type = FieldType::String;
        c.memo = int(m);
        c.width = decl.memos[m].size;
        columns_.push_back(c);
    }
    for (const KeyDecl& k : layout.keys) {
        KeyPlan plan;
        plan.unique = !k.duplicates();
        plan.optional = k.optional();
        // A key without components, or with one naming a field the layout lacks, is kept but
        // marked unusable, so keys_ stays index for index with the layout's keys that keyName
        // reads.
        plan.usable = !k.components.empty();
        for (const KeyComponent& comp : k.components) {
            int f = layout.fieldIndex(comp.field);
            if (f < 0) {
                plan.usable = false;
                break;
            }
            plan.columns.push_back(firstColumnOfField[std::size_t(f)]);
            plan.descending.push_back(comp.descending);
        }
        keys_.push_back(plan);
    }
}

std::string TableSchema::quotedTable() const { return quoteIdentifier(table_); }

const std::string& TableSchema::keyName(int index) const { return decl_.layout->keys[std::size_t(index)].name; }

void TableSchema::applyExisting(const std::vector<std::string>& upperNames)
{
    // Only the column name is upper-cased here, so the given names must already be upper case.
    for (Column& c : columns_)
        c.exists = std::find(upperNames.begin(), upperNames.end(), upper(c.name)) != upperNames.end();
}

std::vector<int> TableSchema::missingColumns() const
{
    std::vector<int> out;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (!columns_[i].exists) out.push_back(int(i));
    return out;
}

namespace {

std::string columnDefinition(const Column& c)
{
    std::string def = quoteIdentifier(c.name) + " ";
    // Every column is NOT NULL with a blank or zero default, so a column added later reads as
    // blank or zero in existing records.
    if (c.isMemo()) return def + (c.width > 0 ? "TEXT NOT NULL DEFAULT ''" : "BLOB NOT NULL DEFAULT x''");
    switch (c.type) {
    case FieldType::String: return def + "TEXT NOT NULL DEFAULT ''";
    case FieldType::Real: return def + "REAL NOT NULL DEFAULT 0";
    case FieldType::Decimal:
        // The SQL comment stays in the stored table text, for example DECIMAL 4/2, units of 0.01.
        return def + "INTEGER NOT NULL DEFAULT 0 /* DECIMAL " + std::to_string(c.width) + "/" +
               std::to_string(c.places) + ", " + unitText(c.places) + " */";
    default: return def + "INTEGER NOT NULL DEFAULT 0";
    }
}

} // namespace

std::string TableSchema::createTableSql(bool numbersKeptByEngine) const
{
    // RecordNo, an INTEGER PRIMARY KEY, is the rowid itself, which every other statement here
    // names as rowid.
    std::string sql = "CREATE TABLE " + quotedTable() + " (\n  \"RecordNo\" INTEGER PRIMARY KEY" +
                      (numbersKeptByEngine ? "" : " AUTOINCREMENT");
    for (const Column& c : columns_) sql += ",\n  " + columnDefinition(c);
    return sql + "\n)";
}

std::string TableSchema::addColumnSql(int column) const
{
    return "ALTER TABLE " + quotedTable() + " ADD COLUMN " + columnDefinition(columns_[std::size_t(column)]);
}

std::string TableSchema::indexName(int key) const { return table_ + "_" + keyName(key); }

std::string TableSchema::indexSql(int key, bool unique) const
{
    const KeyPlan& k = keys_[std::size_t(key)];
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < k.columns.size(); ++i)
        parts.push_back(term(key, int(i)) + (k.descending[i] ? " DESC" : ""));
    // Uniqueness comes from the caller's flag, not the plan. An optional key gets a partial index,
    // which SQLite uses only for queries whose WHERE implies its filter, so the key queries here
    // repeat optionalFilter.
    std::string sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + quoteIdentifier(indexName(key)) +
                      " ON " + quotedTable() + " (" + join(parts, ", ") + ")";
    if (k.optional) sql += " WHERE " + optionalFilter(key);
    return sql;
}

std::vector<std::string> TableSchema::normaliseKeySql(int key) const
{
    std::vector<std::string> out;
    for (int col : keys_[std::size_t(key)].columns) {
        const Column& c = columns_[std::size_t(col)];
        if (!c.exists) continue;
        std::string q = quoteIdentifier(c.name);
        // Only values that are NULL or end in a blank are rewritten, so 'AB  ' becomes 'AB'. In
        // number columns '12' becomes 12, while other text and NULL become 0.
        if (c.isText())
            out.push_back("UPDATE " + quotedTable() + " SET " + q + " = coalesce(rtrim(" + q + ", ' '), '') WHERE " + q +
                          " IS NULL OR " + q + " LIKE '% '");
        else  // digits typed as text into a column without a type sort after every number
            out.push_back("UPDATE " + quotedTable() + " SET " + q + " = coalesce(CAST(" + q +
                          (c.type == FieldType::Real ? " AS REAL" : " AS INTEGER") + "), 0) WHERE " + q + " IS NULL OR typeof(" + q +
                          ") = 'text'");
    }
    return out;
}

std::string TableSchema::columnExpr(int column) const
{
    const Column& c = columns_[std::size_t(column)];
    // A missing column reads as the blank or zero that a new column would get by default.
    if (c.exists) return quoteIdentifier(c.name);
    return c.isText() ? "''" : "0";
}

std::string TableSchema::term(int key, int component) const
{
    int col = keys_[std::size_t(key)].columns[std::size_t(component)];
    // The index is built from these same terms, so an ORDER BY with the same collation can walk
    // it.
    return columnExpr(col) + (columns_[std::size_t(col)].isText() ? " COLLATE NOCASE" : "");
}

std::string TableSchema::optionalFilter(int key) const
{
    const KeyPlan& k = keys_[std::size_t(key)];
    if (!k.optional) return "";
    std::vector<std::string> parts;
    for (int col : k.columns)
        parts.push_back(columnExpr(col) + (columns_[std::size_t(col)].isText() ? " <> ''" : " <> 0"));
    return "(" + join(parts, " OR ") + ")";
}

std::string TableSchema::orderBy(int key, bool forward) const
{
    std::vector<std::string> parts;
    if (key >= 0) {
        const KeyPlan& k = keys_[std::size_t(key)];
        for (std::size_t i = 0; i < k.columns.size(); ++i)
            parts.push_back(term(key, int(i)) + (k.descending[i] != !forward ? " DESC" : " ASC"));
    }
    parts.push_back(forward ? "rowid ASC" : "rowid DESC");
    return join(parts, ", ");
}

std::string TableSchema::selectList() const
{
    std::string out = "rowid";
    for (const Column& c : columns_) out += ", " + (c.exists ? quoteIdentifier(c.name) : std::string("NULL"));
    return out;
}

std::string TableSchema::keySelectList(int key) const
{
    std::string out = "rowid";
    if (key < 0) return out;
    for (int col : keys_[std::size_t(key)].columns) {
        const Column& c = columns_[std::size_t(col)];
        out += ", " + (c.exists ? quoteIdentifier(c.name) : std::string("NULL"));
    }
    return out;
}

std::string TableSchema::keyEdgeSql(int key, bool highest) const
{
    const std::string filter = optionalFilter(key);
    // The filter lets an optional key's partial index answer the lookup.
    return "SELECT rowid, " + columnExpr(keys_[std::size_t(key)].columns[0]) + " FROM " + quotedTable() +
           (filter.empty() ? "" : " WHERE " + filter) + " ORDER BY " + term(key, 0) + (highest ? " DESC" : " ASC") + " LIMIT 1";
}

std::string TableSchema::misfitCondition(int column, bool edgesSound) const
{
    const Column& c = columns_[std::size_t(column)];
    const std::string q = quoteIdentifier(c.name);
    if (c.isText()) {
        // Text that is all printable ASCII is valid UTF-8, and its bytes count its characters up
        // to a NUL.
        const std::string bytes = "length(CAST(" + q + " AS BLOB))";
        // In a column of width 10, 'é' is caught as 2 bytes against 1 character, and 'AB ' is
        // caught by its trailing blank.
        return "typeof(" + q + ") <> 'text' OR " + bytes + " > " + std::to_string(c.width) + " OR " + bytes +
               " <> length(" + q + ") OR " + q + " GLOB '*[^ -~]*' OR " + q + " GLOB '* '";
    }
    // Every memo value is returned, leaving each to the one-by-one check.
    if (c.isMemo()) return "1";
    // With sound ends, NULL, text, blobs and values beyond the field lie nowhere in between: a
    // real is then sound, and a whole number field has only fractions left to look for.
    if (c.type == FieldType::Real) return edgesSound ? "0" : "typeof(" + q + ") NOT IN ('integer', 'real') OR abs(" + q + ") >= 9e999";
    // 2.5 IS NOT 2 holds and flags the record, while 3.0 IS 3 passes.
    if (edgesSound) return q + " IS NOT CAST(" + q + " AS INTEGER)";
    // A fraction differs from its whole part and text from any number; NULL is neither above nor
    // below a range, and text and blobs lie above every number. Each reference to the column
    // decodes it again, so it is named as few times as that allows.
    std::int64_t low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
    if (c.type == FieldType::Byte) low = 0, high = 255;
    if (c.type == FieldType::Short) low = -32768, high = 32767;
    if (c.type == FieldType::Decimal) {
        const __int128 limit = std::min<__int128>(c.unitLimit, std::numeric_limits<std::int64_t>::max());
        low = -std::int64_t(limit), high = std::int64_t(limit);
    }
    return q + " IS NOT CAST(" + q + " AS INTEGER) OR " + q + " NOT BETWEEN " + std::to_string(low) + " AND " +
           std::to_string(high) + " OR " + q + " IS NULL";
}

std::string TableSchema::keyColumnMisfitsSql(int key, int column) const { return keyColumnsMisfitsSql(key, {column}, false); }

std::string TableSchema::keyColumnsMisfitsSql(int key, const std::vector<int>& columns, bool edgesSound) const
{
    std::string list, misfit;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // keyEdgeSql looks only at the key's leading column, so only that column may take the
        // shortcut.
        const bool leading = edgesSound && columns[i] == keys_[std::size_t(key)].columns.front();
        list += ", " + quoteIdentifier(columns_[std::size_t(columns[i])].name);
        misfit += (i ? " OR (" : "(") + misfitCondition(columns[i], leading) + ")";
    }
    const std::string filter = optionalFilter(key);
    // Over key columns A and B this gives SELECT rowid, "A", "B" FROM the table WHERE filter AND
    // ((test A) OR (test B)).
    return "SELECT rowid" + list + " FROM " + quotedTable() + " WHERE " + (filter.empty() ? "" : filter + " AND ") + "(" +
           misfit + ")";
}

int TableSchema::writtenColumnCount() const
{
    return int(std::count_if(columns_.begin(), columns_.end(), [](const Column& c) { return c.exists; }));
}

std::string TableSchema::insertSql() const
{
    std::vector<std::string> names, params;
    for (const Column& c : columns_) {
        if (!c.exists) continue;
        names.push_back(quoteIdentifier(c.name));
        // Parameters are numbered over present columns only, from ?1 in column order.
        params.push_back("?" + std::to_string(params.size() + 1));
    }
    if (names.empty()) return "INSERT INTO " + quotedTable() + " DEFAULT VALUES";
    return "INSERT INTO " + quotedTable() + " (" + join(names, ", ") + ") VALUES (" + join(params, ", ") + ")";
}

std::string TableSchema::updateSql() const
{
    std::vector<std::string> sets;
    for (const Column& c : columns_)
        if (c.exists) sets.push_back(quoteIdentifier(c.name) + " = ?" + std::to_string(sets.size() + 1));
    // SET needs at least one assignment, and rowid = rowid leaves the record as it was.
    if (sets.empty()) sets.push_back("rowid = rowid");
    // With 3 present columns the values take ?1 to ?3 and the rowid takes ?4; with none, the rowid
    // takes ?1.
    return "UPDATE " + quotedTable() + " SET " + join(sets, ", ") + " WHERE rowid = ?" + std::to_string(writtenColumnCount() + 1);
}

} // namespace kvt
