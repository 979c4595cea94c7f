#pragma once
// `ExportStpJsonV5`: writes one STP payload file from the payees of the last build.
//
// Reads the included rows of m_STPScreen (in table order), each payee's QPayees row, the
// payee's rows of m_AllowanceData, m_DeductionData and m_ETPPayments, the company's Preferences
// record, and the detail rows that AddStpPayeeDetail adds to m_EmpSummary and m_EmpDetail while
// the document is built. The document is written in the layout of JsonText.h and added to the
// file named by stpExportFileName (StpExportFile.h).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/decimal/Decimal.h"
#include "platform/engine/Database.h"
#include "stp/StpPayloadValues.h"

namespace kvt {

class JsonNode;

struct StpExportArguments {
    std::int32_t runNo = 0;                // the run chosen in the STP window
    std::uint8_t fullFileReplacement = 0;  // 1: the payload replaces what was reported before
    std::uint8_t updateEvent = 0;          // 1: an update event (no totals, no TFN declarations)
    std::int32_t payRunDate = 0;           // pay date of a pay run (when yearEnd is 0)
    std::uint8_t yearEnd = 0;              // 1: the end-of-financial-year finalisation
    std::int32_t yearEndDate = 0;          // 30 June of the year finalised (when yearEnd is 1)
    std::string productKey;                // up to 99 characters
    std::string generatedTime;             // yyyy-mm-ddThh:mm:ss+00:00 (MakeGeneratedTime)
    Decimal totalPaygw;                    // the PAYG withheld total shown in the window
    Decimal totalGross;                    // the gross total shown; 0 asks for the run's gross
    std::string folder;                    // where the file goes
    // Where the company file stood when the figures above were built: when it has changed
    // since, nothing is made or written.
    std::optional<ChangeMark> builtOn;
};

struct StpExportResult {
    bool written = false;
    bool dataFault = false;  // the company data could not all be read: nothing was written
    std::string fileName;  // the file on this machine
    std::string error;     // why it was not written
    bool fileBusy = false; // another program held the file: nothing was added to it
    // The amount that stopped the export before anything was written, when one did.
    std::optional<StpAmountTooLarge> tooLarge;
    bool companyChanged = false;  // since `builtOn`: nothing was made or written
};

// Builds the payload and adds it to its file, unless something the payload is made from could
// not be read (firstDataFault). The result says whether the text reached the file; nothing is
// shown to the user here. A payload holding an amount that cannot be written is not written at
// all: the file is neither made nor added to.
StpExportResult ExportStpJsonV5(const StpExportArguments& arguments);

// Where the company file stands now; inside a ReadSnapshot, where it stands for the snapshot's
// reads, which begin here.
ChangeMark CompanyChangeMark();

// The payload document alone, as ExportStpJsonV5 writes it. Throws StpAmountTooLarge, with the
// payee when the amount is a payee's, for an amount that cannot be written.
JsonNode BuildStpPayload(const StpExportArguments& arguments);

} // namespace kvt
