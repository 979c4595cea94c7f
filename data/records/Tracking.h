/*
 * A job row holds an account, three street lines, a description, a markup, the EXPORT and SUBJOB
 * bytes, its parent job name and two ordering texts.
 */
#pragma once
// Cost-tracking jobs; the job order is what the cost-centre fields of the lines name.
#include "platform/engine/Declaration.h"

namespace kvt {

// JOBORDER and REVERSEORDER run to 210 characters, against 41 for ACCOUNT and PARENTJOBNAME.
#define KVT_FIELDS_Tracking(F)            \
    F(ACCOUNT, (STRING<41>), 1, "")       \
    F(STREET1, (STRING<38>), 1, "")       \
    F(STREET2, (STRING<38>), 1, "")       \
    F(STREET3, (STRING<38>), 1, "")       \
    F(DESCRIPTION, (STRING<30>), 1, "")   \
    F(EXPORT, (BYTE), 1, "")              \
    F(MARKUP, (REAL), 1, "")              \
    F(SUBJOB, (BYTE), 1, "")              \
    F(PARENTJOBNAME, (STRING<41>), 1, "") \
    F(JOBORDER, (STRING<210>), 1, "")     \
    F(REVERSEORDER, (STRING<210>), 1, "")

// BY_JOBORDER is the only key with no flags, and BY_REVERSEORDER sorts its text in descending
// order.
#define KVT_KEYS_Tracking(K)                                                            \
    K(KEY_ACCOUNT, "TRA:Key_Account", kDuplicates | kOptional, false, (ASC(ACCOUNT)))   \
    K(BY_SORTBY, "TRA:By_SortBy", kDuplicates, false, ())                               \
    K(BY_JOBORDER, "TRA:By_JobOrder", 0, false, (ASC(JOBORDER)))                        \
    K(BY_REVERSEORDER, "TRA:By_ReverseOrder", kDuplicates, false, (DESC(REVERSEORDER)))

KVT_RECORD(TrackingRecord, KVT_FIELDS_Tracking, KVT_KEYS_Tracking)
const FileDecl& decl_Tracking();

} // namespace kvt
