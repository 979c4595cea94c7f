#pragma once
// The declaration of a data file: its fields, keys and memos, written once per file as X-macro
// lists from which both the C++ record struct (typed members, `PAY.EMPLOYEE_NO`) and the
// engine's run-time description (labels, types, widths, offsets, keys) are generated.
//
//   #define KVT_FIELDS_StpPayRunParent(F)
//       F(RUNNO, (LONG), 1, "")
//       F(TOTALVALUE, (DECIMAL<7, 2>), 1, "")
//       F(DISPLAYSTRING, (STRING<30>), 1, "")
//       F(EXTRAITEM, (STRING<20>), 5, "ExtName")      // an array of five, with an external name
//
//   #define KVT_KEYS_StpPayRunParent(K)
//       K(PRIMARY_K, "PRunP:Primary_K", kPrimary | kOptional, true, (ASC(RUNNO)))
//       K(DATE_K, "PRunP:Date_K", kDuplicates, false, (DESC(DATERUN)))
//
// Every key in the dictionary is case-insensitive, so kNoCase is implied and need not be
// written; a key without components (an index whose order is set at run time) lists `()`.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/decimal/DecimalField.h"
#include "platform/text/FixedString.h"

namespace kvt {

enum class FieldType { Byte, Short, Long, Time, Real, String, Decimal };

// Field type tags as the record layouts name them.
struct BYTE { using type = std::uint8_t; static constexpr FieldType kind = FieldType::Byte; static constexpr int bytes = 1; static constexpr int places = 0; };
struct SHORT { using type = std::int16_t; static constexpr FieldType kind = FieldType::Short; static constexpr int bytes = 2; static constexpr int places = 0; };
struct LONG { using type = std::int32_t; static constexpr FieldType kind = FieldType::Long; static constexpr int bytes = 4; static constexpr int places = 0; };
struct TIME { using type = std::int32_t; static constexpr FieldType kind = FieldType::Time; static constexpr int bytes = 4; static constexpr int places = 0; };
struct REAL { using type = double; static constexpr FieldType kind = FieldType::Real; static constexpr int bytes = 8; static constexpr int places = 0; };
template <std::size_t N>
struct STRING { using type = FixedString<N>; static constexpr FieldType kind = FieldType::String; static constexpr int bytes = int(N); static constexpr int places = 0; };
template <int B, int P>
struct DECIMAL { using type = DecimalField<B, P>; static constexpr FieldType kind = FieldType::Decimal; static constexpr int bytes = B; static constexpr int places = P; };

namespace decl {

template <typename T> struct ArgType;
template <typename T> struct ArgType<void(T)> { using type = T; };

template <typename F>
using TagOf = typename ArgType<F>::type;

template <typename Tag, int Dim>
using MemberType = std::conditional_t<Dim == 1, typename Tag::type, typename Tag::type[Dim]>;

} // namespace decl

struct FieldDecl {
    std::string name;          // label without the prefix: "EMPLOYEE_NO"
    FieldType type;
    int bytes;                 // bytes of one element in the stored record layout
    int places;                // decimal places (DECIMAL only)
    int dim;                   // array elements; 1 for a scalar
    std::string externalName;  // blank when the field has none
    std::size_t offset;        // offset of the member in the C++ record struct
    std::size_t elementSize;   // sizeof one element in the C++ record struct
};

enum KeyAttr : unsigned {
    kDuplicates = 1u << 0,
    kNoCase = 1u << 1,
    kOptional = 1u << 2,
    kPrimary = 1u << 3,
};

struct KeyComponent {
    std::string field;  // field name without prefix
    bool descending = false;
};

struct KeyDecl {
    std::string name;                     // label without prefix: "BY_EMPLOYEE_NO"
    std::string description;              // registered description: "PAY:By_Employee_No"
    unsigned attrs = kNoCase;
    bool autoNumber = false;
    std::vector<KeyComponent> components; // empty: index whose order is set at run time
    bool duplicates() const { return attrs & kDuplicates; }
    bool optional() const { return attrs & kOptional; }
    bool primary() const { return attrs & kPrimary; }
    bool noCase() const { return attrs & kNoCase; }
};

struct MemoDecl {
    std::string name;      // label without prefix: "NOTES"
    int size = 0;          // bytes; 0 for a large object of variable length
    std::string bindName;  // name it is bound under for run-time expressions ("EMP:Notes")
};

enum class Driver { TopSpeed, Memory, Dat };

// The field list of one record struct, in declaration order.
struct RecordLayout {
    std::vector<FieldDecl> fields;
    std::vector<KeyDecl> keys;
    std::size_t structSize = 0;
    int recordBytes() const;              // sum of bytes × dim over the fields
    const FieldDecl* field(std::string_view name) const;  // by name, without regard to case
    int fieldIndex(std::string_view name) const;          // -1 when absent
    const KeyDecl* key(std::string_view name) const;
    int keyIndex(std::string_view name) const;
};

struct FileDecl {
    std::string label;               // "Pays"
    std::string prefix;              // "PAY"
    Driver driver = Driver::TopSpeed;
    bool perThread = false;
    const RecordLayout* layout = nullptr;
    std::vector<MemoDecl> memos;
    // Where the file lives: the launcher-composed name variable when there is one, else the
    // constant storage name ("..\data\RESC.D", or a memory table's name).
    const std::string* nameVariable = nullptr;
    std::string constantName;
    bool createWhenMissing = true;   // SuperStream and Reports are never created
    // The user's own data (the company file's tables and the separate files beside it). The
    // engine reads these as they are: opening never adds a column or builds an index, and a
    // missing column is an error. A missing table is made only by openCreating() or create(),
    // when createWhenMissing allows it.
    bool userData = false;

    std::string storageName() const { return nameVariable ? *nameVariable : constantName; }
    std::string fieldLabel(const FieldDecl& f) const { return prefix + ":" + f.name; }
    std::string keyLabel(const KeyDecl& k) const { return prefix + ":" + k.name; }
};

} // namespace kvt

// --- generation macros ---------------------------------------------------------------------

#define KVT_TYPE(t) ::kvt::decl::TagOf<void t>
#define KVT_FIELD_MEMBER(name, t, dim, ext) ::kvt::decl::MemberType<KVT_TYPE(t), dim> name;
#define KVT_FIELD_DECL(name, t, dim, ext)                                                 \
    layout.fields.push_back(::kvt::FieldDecl{#name, KVT_TYPE(t)::kind, KVT_TYPE(t)::bytes, \
        KVT_TYPE(t)::places, dim, ext, offsetof(Record, name),                           \
        sizeof(typename KVT_TYPE(t)::type)});

#define ASC(f) ::kvt::KeyComponent{#f, false}
#define DESC(f) ::kvt::KeyComponent{#f, true}
#define KVT_UNPAREN(...) __VA_ARGS__
#define KVT_KEY_DECL(name, desc, attrs, autonum, comps) \
    layout.keys.push_back(::kvt::KeyDecl{#name, desc, (attrs) | ::kvt::kNoCase, autonum, {KVT_UNPAREN comps}});

// Declares `struct RecordName { ...fields... }` and `const RecordLayout& RecordName::layout()`.
#define KVT_RECORD(RecordName, FIELDS, KEYS)                 \
    struct RecordName {                                      \
        FIELDS(KVT_FIELD_MEMBER)                             \
        static const ::kvt::RecordLayout& layout();          \
    };

// In exactly one source file: the layout built from the same lists.
#define KVT_RECORD_LAYOUT(RecordName, FIELDS, KEYS)          \
    const ::kvt::RecordLayout& RecordName::layout()          \
    {                                                        \
        static const ::kvt::RecordLayout instance = [] {     \
            using Record = RecordName;                       \
            ::kvt::RecordLayout layout;                      \
            FIELDS(KVT_FIELD_DECL)                           \
            KEYS(KVT_KEY_DECL)                               \
            layout.structSize = sizeof(Record);              \
            return layout;                                   \
        }();                                                 \
        return instance;                                     \
    }
