#pragma once
// The dictionary's rules that are not part of a record layout: the field checks that Insert
// applies silently, the new-record defaults, and the relations between files with their update
// and delete rules.
#include <string>
#include <utility>
#include <vector>

namespace kvt {

enum class CheckKind { Range, List };

struct FieldCheck {
    std::string file;         // file label
    std::string field;        // field name without the prefix
    std::string description;  // %Field of the message
    CheckKind kind;
    std::string low, high;    // Range: bounds as number text
    std::string message;      // %Message: the range text or the list text
    std::vector<std::string> values;  // List: the accepted values, exact case
};
const std::vector<FieldCheck>& fieldChecks();

enum class DefaultKind { Today, TimeOfDay, Text };
struct FieldDefault {
    std::string file;
    std::string field;
    DefaultKind kind;
    std::string text;
};
const std::vector<FieldDefault>& newRecordDefaults();

enum class Rule { None, Clear, Restrict, Cascade };
struct RelationDecl {
    std::string parent;       // file labels
    std::string child;
    std::string childKey;     // key of the child, without the prefix
    std::vector<std::pair<std::string, std::string>> links;  // parent field = child field
    Rule onUpdate;
    Rule onDelete;
};
const std::vector<RelationDecl>& relationTable();

} // namespace kvt
