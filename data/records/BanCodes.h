#pragma once
// Bank codes with their names and display order (a separate file in the company folder).
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_BanCodes(F)       \
    F(BANKCODE, (STRING<3>), 1, "")  \
    F(BANKNAME, (STRING<90>), 1, "") \
    F(ORDER, (SHORT), 1, "")

#define KVT_KEYS_BanCodes(K)                                                   \
    K(BY_CODE, "BCO:By_Code", kDuplicates | kOptional, false, (ASC(BANKCODE))) \
    K(BY_ORDER, "BCO:By_Order", kOptional, false, (ASC(ORDER), ASC(BANKCODE))) \
    K(BY_SORTBY, "BCO:By_SortBy", kDuplicates, false, ())

KVT_RECORD(BanCodesRecord, KVT_FIELDS_BanCodes, KVT_KEYS_BanCodes)
const FileDecl& decl_BanCodes();

} // namespace kvt
