/*
 * Declares m_WorkingHolidayGrossRecord, which holds a payee's working-holiday gross and PAYG keyed
 * by PAYEEID, as a per-thread in-memory file built once on first call.
 */
#include "data/records/m_WorkingHolidayGross.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_WorkingHolidayGrossRecord, KVT_FIELDS_m_WorkingHolidayGross, KVT_KEYS_m_WorkingHolidayGross)

const FileDecl& decl_m_WorkingHolidayGross()
{
    static const FileDecl d{"m_WorkingHolidayGross", "MWHG", Driver::Memory, /*perThread*/ true,
                            &m_WorkingHolidayGrossRecord::layout(), /*memos*/ {}, nullptr, "m_WorkingHolidayGross", true};
    return d;
}

} // namespace kvt
