/*
 * Declares the RESC record, stamped with TODAY and CLOCK, and its single key, for decl_RESC.
 */
#pragma once
// Reportable employer super entries in the data folder.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_RESC(F)         \
    F(TODAY, (LONG), 1, "")        \
    F(CLOCK, (LONG), 1, "")        \
    F(DATE, (LONG), 1, "")         \
    F(REASON, (STRING<20>), 1, "") \
    F(AMOUNT, (STRING<20>), 1, "")

// The only key orders by TODAY, CLOCK and DATE and allows duplicates, so two entries stamped alike
// are both kept.
#define KVT_KEYS_RESC(K)                                                                               \
    K(PRIMARY_K, "RES:Primary_K", kDuplicates | kOptional, false, (ASC(TODAY), ASC(CLOCK), ASC(DATE)))

KVT_RECORD(RESCRecord, KVT_FIELDS_RESC, KVT_KEYS_RESC)
const FileDecl& decl_RESC();

} // namespace kvt
