/*
 * Declares EmailPrefsRecord, in which BODY is a fixed 1000-character string rather than a memo.
 */
#pragma once
// The e-mail template of each document type.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_EmailPrefs(F)       \
    F(EMAILTYPE, (STRING<30>), 1, "")  \
    F(TOO, (STRING<20>), 1, "")        \
    F(SALUTATION, (STRING<30>), 1, "") \
    F(SUBJECT, (STRING<100>), 1, "")   \
    F(BODY, (STRING<1000>), 1, "")
// TYPE_K is the only key and allows duplicates, so two templates can share an EMAILTYPE; this
// record has no BY_SORTBY key.
#define KVT_KEYS_EmailPrefs(K)                                                  \
    K(TYPE_K, "EPref:Type_K", kDuplicates | kOptional, false, (ASC(EMAILTYPE)))

KVT_RECORD(EmailPrefsRecord, KVT_FIELDS_EmailPrefs, KVT_KEYS_EmailPrefs)

const FileDecl& decl_EmailPrefs();

} // namespace kvt
