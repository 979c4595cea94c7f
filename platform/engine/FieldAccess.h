#pragma once
// Fields of a record buffer reached through their declaration rather than their C++ member:
// read and written as text, exact decimal, whole number or double with the runtime's
// conversions, cleared, and copied by label between records of different layouts. Array
// elements are numbered from 1; an element outside the array reads as blank/zero and is not
// written.
//
// Conversions: a number becomes its plain text ("12", "-3.5", trailing decimal zeros dropped);
// text becomes the number it spells, 0 when it spells none; a fraction stored into a whole-number
// field loses its fraction (toward zero) and wraps to the field's width; a value stored into a
// DECIMAL field is rounded half away from zero to its places; text is cut to the width without
// splitting a UTF-8 character and padded with blanks.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/decimal/Decimal.h"
#include "platform/engine/Declaration.h"

namespace kvt {

// The bytes of one element of a field inside a record buffer; nullptr when out of range.
unsigned char* fieldElement(const FieldDecl& field, void* record, int element = 1);
const unsigned char* fieldElement(const FieldDecl& field, const void* record, int element = 1);

// A STRING gives all its bytes, trailing blanks included.
std::string fieldText(const FieldDecl& field, const void* record, int element = 1);
// A REAL gives the shortest decimal that reads back as the same double.
Decimal fieldDecimal(const FieldDecl& field, const void* record, int element = 1);
std::int64_t fieldInteger(const FieldDecl& field, const void* record, int element = 1);
double fieldReal(const FieldDecl& field, const void* record, int element = 1);

void setFieldText(const FieldDecl& field, void* record, std::string_view value, int element = 1);
void setFieldDecimal(const FieldDecl& field, void* record, const Decimal& value, int element = 1);
void setFieldInteger(const FieldDecl& field, void* record, std::int64_t value, int element = 1);
void setFieldReal(const FieldDecl& field, void* record, double value, int element = 1);

// Every field blank or zero.
void clearRecord(const RecordLayout& layout, void* record);
// Every field at its highest value: text all 0xFF bytes, numbers their largest value.
void clearRecordHigh(const RecordLayout& layout, void* record);

// For every field of `to` that `from` has under the same label (without regard to case), the
// value converted to the destination type, element by element up to the shorter array. Fields
// that `from` lacks are left as they are.
void copyRecordByName(const RecordLayout& from, const void* source, const RecordLayout& to, void* target);

// The exact count of 10^-places units of a value after rounding half away from zero.
Decimal::Units decimalUnits(const Decimal& value, int places);

} // namespace kvt
