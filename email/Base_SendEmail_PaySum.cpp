#include "email/Base_SendEmail_PaySum.h"

#include "data/CompanyDataFault.h"
#include "data/DeliveryChoice.h"
#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "email/Outlook_SendEmail.h"
#include "platform/engine/FieldAccess.h"
#include "platform/engine/Transaction.h"
#include "platform/text/Text.h"
#include "platform/ui/ProgramPictures.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"

namespace kvt {
namespace {

// One row of m_Employee for the payee of the QD buffer; a payee whose employee record cannot be
// read is passed over and nothing is written for it.
void addPayee()
{
    Employee.clear();
    EMP.NO = QD.NO;
    if (Employee.get(Employee.BY_NO) != kNoError) return;
    if (EMP.DESTINATION_PAYSUMMARY.blank()) {
        EMP.DESTINATION_PAYSUMMARY = "Print";
        Employee.put();
    }
    if (isPaperChoice(EMP.DESTINATION_PAYSUMMARY.clipped())) return;
    m_Employee.clear();
    copyRecordByName(Employee.layout(), Employee.record(), m_Employee.layout(), m_Employee.record());
    MEMP.NO = std::to_string(EMP.NO);
    // As the payment-summary window's own build numbers its rows.
    MEMP.FBTNO = QD.FBTFLAG == 1 ? QD.FBTNO.str() : std::to_string(QD.NO);
    MEMP.NEXTOFKINADDR = clip(MEMP.SURNAME.view()) + ", " + MEMP.FIRST_NAME.str();
    MEMP.TAG = 1;
    m_Employee.add();
}

} // namespace

void Base_SendEmail_PaySum()
{
    FileRelations* files[] = {Relate.Employee, Relate.PayLeave, Relate.m_Employee, Relate.m_PaySlip, Relate.m_Pays};
    for (FileRelations* f : files) f->Open();
    if (QD.records() > 0 && m_Employee.records() == 0) {
        const BuildingDataWindow building(nullptr, "Building Data For Pay Slips");
        // The delivery choices written on the way are kept only when every payee could be read.
        Transaction choices({&Employee});
        for (std::size_t p = 1; p <= QD.records(); ++p) {
            QD.get(p);
            addPayee();
        }
        if (!firstDataFault()) choices.commit();
    }
    if (ShowDataFault("no e-mail has been sent and nothing has been changed")) {
        for (FileRelations* f : files) f->Close();
        return;
    }
    EmailMode = 1;
    if (m_Employee.records() > 0)
        Outlook_SendEmail();
    else
        tellFailure("There are no records that meet the selected criteria. Try changing the report date range.",
                    "Error - No Records Found");
    for (FileRelations* f : files) f->Close();
}

} // namespace kvt
