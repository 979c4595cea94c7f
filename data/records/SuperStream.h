#pragma once
// Rows of the super export work file. Another program writes it, so it is never created here.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_SuperStream(F) \
    F(ID, (LONG), 1, "")          \
    F(F1, (STRING<50>), 1, "")    \
    F(F2, (STRING<50>), 1, "")    \
    F(F3, (STRING<50>), 1, "")    \
    F(F4, (STRING<50>), 1, "")    \
    F(F5, (STRING<50>), 1, "")    \
    F(F6, (STRING<50>), 1, "")    \
    F(F7, (STRING<50>), 1, "")    \
    F(F8, (STRING<50>), 1, "")    \
    F(F9, (STRING<50>), 1, "")    \
    F(F10, (STRING<50>), 1, "")   \
    F(F11, (STRING<50>), 1, "")   \
    F(F12, (STRING<50>), 1, "")   \
    F(F13, (STRING<50>), 1, "")   \
    F(F14, (STRING<50>), 1, "")

#define KVT_KEYS_SuperStream(K)                                          \
    K(PRIMARY_K, "SS:PRIMARY_K", kPrimary | kOptional, false, (ASC(ID)))

KVT_RECORD(SuperStreamRecord, KVT_FIELDS_SuperStream, KVT_KEYS_SuperStream)
const FileDecl& decl_SuperStream();

} // namespace kvt
