#include "app/LauncherJobs.h"

#include <memory>

#include "app/LauncherFiles.h"
#include "app/LauncherWindow.h"
#include "data/CompanyDataFault.h"
#include "data/Dictionary.h"
#include "data/Globals.h"
#include "email/Base_SendEmail_PaySum.h"
#include "email/EmailForms.h"
#include "email/Outlook_SendEmail.h"
#include "email/Outlook_AddressBook.h"
#include "email/SendEmailRun.h"
#include "figures/CollectPayFigures.h"
#include "figures/PayDateSwap.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"
#include "reports/BusinessServicesForm.h"
#include "reports/Emp_ETP.h"
#include "reports/EtpForm.h"
#include "reports/IndividualNonBusinessForm.h"
#include "reports/P2.h"
#include "reports/PayslipForm.h"
#include "reports/SuperLinkLookup.h"
#include "reports/r_SLK.h"
#include "reports/r_SStream.h"
#include "stp/SingleTouchPayroll_Base.h"
#include "stp/StpMustBeInDatePaid.h"

namespace kvt {

namespace {

// The payment-summary window sums pays by PAY:DATE; a company not in date-paid mode has the two
// dates of its pays exchanged for as long as the window is open, and back on every way out of it
// once no other run's window on the company is open.
void runPaymentSummaries()
{
    if (DEF.DISABLEWIZZARDS == 1) {
        P2();
        return;
    }
    DatePaidScope swap;
    if (swap.lockBusy()) {
        tellFailure("The payment summaries cannot be shown now; please try again in a moment.|" + swap.lockFailure(),
                    "Payment Summaries", Icon::Exclamation);
        return;
    }
    // A lock file that cannot be made will not be made by trying again: the reason says what to mend.
    if (!swap.lockFailure().empty()) {
        tellFailure("The payment summaries cannot be shown: the lock file that payment-summary runs on this company "
                    "share cannot be used.|" + swap.lockFailure() + "|Nothing has been changed.",
                    "Payment Summaries");
        return;
    }
    if (!swap.swapped().completed) {
        tellFailure("The pays could not be set to their dates paid, so the payment summaries cannot be shown.|" +
                        swap.swapped().failure,
                    "Payment Summaries");
        return;
    }
    P2();
    const PayDateSwap back = swap.restore();
    if (!back.completed)
        tellFailure("The pays could not be given back their pay dates; this is done the next time payment "
                    "summaries are run.|" + back.failure,
                    "Payment Summaries", Icon::Exclamation);
}

// The e-mail window makes its PDFs with the forms, each in its one-payee mode.
void registerEmailForms()
{
    setEmailForms({.payslip = [] { return R1(); },
                   .labourHire = [] { return R_LH_VA(1); },
                   .inbSecurity = [] { return RS_2009(1); },
                   .inbWindow = [] { return RW_2009(1); },
                   .etp = [] { return R_ETP_2012(1); }});
    setPaymentSummaryEmailer([] { Base_SendEmail_PaySum(); });
    setEtpEmailer([] { Outlook_SendEmail(); });
}

// The job procedures that this build has. A job whose procedure is not built yet ends the
// launcher without doing anything.
void runJobProcedure(Job job)
{
    registerEmailForms();
    switch (job) {
    case Job::SendEmail:
        SendEmailRun();
        break;
    case Job::AddressBook:
        Outlook_AddressBook();
        break;
    case Job::Stp:
        SingleTouchPayroll_Base();
        break;
    case Job::SuperLinkLookup:
        SuperLinkLookup();
        break;
    case Job::SuperLink:
        r_SLK();
        break;
    case Job::SuperSquirt:
        r_SStream();
        break;
    case Job::Etp:
        Emp_ETP();
        break;
    case Job::PaymentSummary:
        runPaymentSummaries();
        break;
    case Job::Resc:
        CollectPayFigures("INB", 0, 0);
        ShowDataFault("the pay figures could not all be collected");
        break;
    default:
        break;
    }
}

// STP reports pays by the date they were paid. A company not yet in date-paid mode is offered
// the conversion; the window stores the flag together with the converted pays once the user
// agrees, so declining, or the program ending while the question is open, leaves the company
// file as it was. False when the STP job must end.
bool meetDatePaidRequirement()
{
    if (DEF.DISABLEWIZZARDS != 0) return true;
    EmployeeSelection = "NO";
    StpMustBeInDatePaid();
    if (EmployeeSelection == "YES") return true;
    DEF.DISABLEWIZZARDS = 0;
    return false;
}

} // namespace

void runKeywordJob(Job job)
{
    runJobProcedure(job);
}

void runDispatch(Job job)
{
    if (job == Job::Stp) {
        if (!CheckStpData()) return;
        if (!meetDatePaidRequirement()) return;
        Access.Pays->Close();
        EmployeeSelection = "ALL";
        GLO.REPORTNAME = "STP INB";
        runJobProcedure(job);
        return;
    }

    auto window = std::make_unique<LauncherWindow>();
    window->display();

    // The job shows its own picture while it gathers its data, and takes it down before any
    // message that ends its work: this one would stand behind that message.
    window->closeWindow();
    if (job == Job::SendEmail) {
        // The launcher's files stay open until the dictionary is disposed.
        EmailMode = 1;
        runJobProcedure(job);
        return;
    }

    runJobProcedure(job);
    CloseLauncherFiles();
}

void CloseLauncherFiles()
{
    if (!LauncherFilesOpen) return;
    for (FileAccess* a : {Access.Preferences, Access.Company, Access.m_Employee, Access.m_Pays, Access.m_PaySlip,
                          Access.Employee, Access.Pays, Access.m_Emp26})
        a->Close();
    LauncherFilesOpen = 0;
}

} // namespace kvt
