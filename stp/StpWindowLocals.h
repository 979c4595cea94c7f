#pragma once
// The STP window's own variables (LOC.X), shared by the window, its pay-run and year-end builds
// and its export start. All of them start blank or zero each time the window is opened.
#include <cstdint>
#include <string>

#include "platform/decimal/DecimalField.h"
#include "platform/text/FixedString.h"

namespace kvt {

struct StpWindowLocals {
    std::uint8_t FULLFILEREPLACEMENT = 0;
    std::uint8_t UPDATEEVENT = 0;
    DecimalField<7, 2> TOTALGROSS;   // gross of the shown pay run
    DecimalField<7, 2> TOTALPAYGW;   // PAYG withheld of the shown pay run, ETP tax included
    // 0 company details complete, 255 company settings unreadable, else the missing-field bits.
    std::int32_t COMPANYCHECK = 0;
    std::uint8_t YEAREND = 0;
    std::int32_t YEARENDDATE = 0;
    std::int32_t RUNDATE = 0;
    std::int32_t RUNYEARSTART = 0;
    std::int32_t RUNYEAREND = 0;
    FixedString<20> EOYTEXT;
    // The folder the dialog answered, whole: a name cut to a fixed width would be another folder.
    std::string EXPORTFOLDER;
    FixedString<30> GENERATEDTIME;
    FixedString<99> PRODUCTKEY;
    std::int32_t PAYDATE = 0;
    // 1 pays carry the date-paid mark, 0 they do not, 9 no recorded pay run with a pay.
    std::uint8_t DATEPAIDMODE = 0;
    FixedString<255> DEBUGSTRING;
};

// One entry of the pay-run drop list; the current entry is the run every build and the export
// use.
struct StpRunEntry {
    FixedString<30> DISPLAYSTRING;
    std::int32_t RUNNO = 0;
    std::int32_t DATERUN = 0;
};

} // namespace kvt
