/*
 * Turns the KVT_DATA_FILES list into one class per data file and declares the objects and prefix
 * references that Files.cpp defines. Each class derives first from DataFile and then from the
 * file's generated record type, so one object is both the engine file and the record buffer. The
 * keys of each file become KeyHandle static members whose index is found by name in the file's
 * layout. The list is expanded here for the classes and in Files.cpp for the lookup by label,
 * while the extern pairs below and their definitions are written out, so a new file needs its list
 * entry, its record include, an extern pair and matching definitions.
 */
#pragma once
// The data files of the dictionary as the program names them: each file object (`Pays`) is its
// record buffer and its engine file, with its keys as members (`Pays.BY_EMPLOYEE_NO`); the buffer
// is also reachable under the file's prefix (`PAY.EMPLOYEE_NO`). Files marked per thread have one
// object per thread.
#include "platform/engine/DataFile.h"
#include "data/FileList.h"

#include "data/records/AAllowance.h"
#include "data/records/ALeave.h"
#include "data/records/A_StpPayRunParent.h"
#include "data/records/AllNames.h"
#include "data/records/AmendPaySum.h"
#include "data/records/AwardItems.h"
#include "data/records/Awards.h"
#include "data/records/BanCodes.h"
#include "data/records/ClassList.h"
#include "data/records/Company.h"
#include "data/records/Compo.h"
#include "data/records/DedNames.h"
#include "data/records/Departments.h"
#include "data/records/EMPAllowance.h"
#include "data/records/ETP_m.h"
#include "data/records/EmailPrefs.h"
#include "data/records/EmpBanks.h"
#include "data/records/EmpDeduction.h"
#include "data/records/EmpLeave.h"
#include "data/records/EmpRates.h"
#include "data/records/EmpSuper.h"
#include "data/records/Employee.h"
#include "data/records/FBT.h"
#include "data/records/PayAllowance.h"
#include "data/records/PayBanks.h"
#include "data/records/PayCommission.h"
#include "data/records/PayDeduction.h"
#include "data/records/PayLeave.h"
#include "data/records/PayNames.h"
#include "data/records/PayRates.h"
#include "data/records/PaySundries.h"
#include "data/records/PaySuper.h"
#include "data/records/Pays.h"
#include "data/records/Preferences.h"
#include "data/records/RESC.h"
#include "data/records/Reports.h"
#include "data/records/Retp.h"
#include "data/records/StpPayRun.h"
#include "data/records/StpPayRunParent.h"
#include "data/records/StpPayRunParent_EFY.h"
#include "data/records/StpPayRun_EFY.h"
#include "data/records/SunNames.h"
#include "data/records/SuperFunds.h"
#include "data/records/SuperStream.h"
#include "data/records/TSAward.h"
#include "data/records/Timesheet.h"
#include "data/records/Tracking.h"
#include "data/records/m_AllowanceData.h"
#include "data/records/m_DeductionData.h"
#include "data/records/m_ETPPayments.h"
#include "data/records/m_Emp26.h"
#include "data/records/m_EmpDetail.h"
#include "data/records/m_EmpSummary.h"
#include "data/records/m_Employee.h"
#include "data/records/m_INBGross.h"
#include "data/records/m_LumpSumPayments.h"
#include "data/records/m_PaySlip.h"
#include "data/records/m_Pays.h"
#include "data/records/m_ReportableFringe.h"
#include "data/records/m_STPScreen.h"
#include "data/records/m_STPScreen_EFY.h"
#include "data/records/m_StpPayRun.h"
#include "data/records/m_StpPayRunParent.h"
#include "data/records/m_StpPayRun_EFY.h"
#include "data/records/m_SuperAmounts.h"
#include "data/records/m_WorkingHolidayGross.h"
#include "data/records/m_resc.h"

namespace kvt {

// A key of a file object, usable wherever the engine takes a key index.
struct KeyHandle {
    // Position of the key in the file's layout, as keyIndex returns it for the key's name.
    int index;
    // Looks up the key's own spelling, stringised by KVT_KEY_HANDLE, in the layout of that file's
    // declaration, once when the static member is initialised; renaming a key in the record
    // declaration changes the name looked up.
    KeyHandle(const FileDecl& decl, const char* name) : index(decl.layout->keyIndex(name)) {}
    // The implicit conversion lets a handle such as Pays.BY_EMPLOYEE_NO be passed straight to
    // engine calls that take an int key index.
    operator int() const { return index; }
};

// Keys are static members: the file object must hold nothing after its record, whose tail
// padding the compiler may otherwise fill with members that clearing the record would wipe.
#define KVT_KEY_HANDLE(name, desc, attrs, autonum, comps) static inline const ::kvt::KeyHandle name{Decl(), #name};

// Label, prefix, per-thread mark, whether it has access and relation objects.
#define KVT_DATA_FILES(X) \
    X(A_StpPayRunParent, APRUNP, true, true) \
    X(AAllowance, AAL, false, true) \
    X(ALeave, ALE, false, true) \
    X(AllNames, ALN, false, true) \
    X(AmendPaySum, APS, true, true) \
    X(AwardItems, AWI, false, true) \
    X(Awards, AWA, false, true) \
    X(BanCodes, BCO, false, true) \
    X(ClassList, CLA, false, true) \
    X(Company, COM, false, true) \
    X(Compo, CPO, false, true) \
    X(DedNames, DED, false, true) \
    X(Departments, DEP, false, true) \
    X(EmailPrefs, EPREF, true, true) \
    X(EMPAllowance, EMA, false, true) \
    X(EmpBanks, EMB, false, true) \
    X(EmpDeduction, EMD, false, true) \
    X(EmpLeave, EML, false, true) \
    X(Employee, EMP, false, true) \
    X(EmpRates, EMR, false, true) \
    X(EmpSuper, ESU, false, true) \
    X(ETP_m, ETP, false, true) \
    X(FBT, FBT, false, true) \
    X(m_AllowanceData, MAD, true, true) \
    X(m_DeductionData, MDD, true, true) \
    X(m_Emp26, MEMP26, false, true) \
    X(m_EmpDetail, MEMPDET, true, false) \
    X(m_Employee, MEMP, false, true) \
    X(m_EmpSummary, MEMPSUM, true, false) \
    X(m_ETPPayments, METP, true, true) \
    X(m_INBGross, MINBG, true, false) \
    X(m_LumpSumPayments, MLSP, true, false) \
    X(m_Pays, MPAY, false, true) \
    X(m_PaySlip, M_PSLIP, false, true) \
    X(m_ReportableFringe, MRF, true, false) \
    X(m_resc, MRESC, true, true) \
    X(m_StpPayRun, MPRUN, true, true) \
    X(m_StpPayRun_EFY, MPRUNE, true, true) \
    X(m_StpPayRunParent, MPRUNP, true, true) \
    X(m_STPScreen, MSTPS, true, true) \
    X(m_STPScreen_EFY, MSTPSE, true, true) \
    X(m_SuperAmounts, MSUP, true, false) \
    X(m_WorkingHolidayGross, MWHG, true, false) \
    X(PayAllowance, PAA, false, true) \
    X(PayBanks, PAB, false, true) \
    X(PayCommission, PAC, false, true) \
    X(PayDeduction, PAD, false, true) \
    X(PayLeave, PAL, false, true) \
    X(PayNames, PNA, false, true) \
    X(PayRates, PAR, false, true) \
    X(Pays, PAY, false, true) \
    X(PaySundries, PAS, false, true) \
    X(PaySuper, PSU, false, true) \
    X(Preferences, DEF, false, true) \
    X(Reports, RE3, true, true) \
    X(RESC, RES, true, true) \
    X(Retp, RETP, true, true) \
    X(StpPayRun, PRUN, true, true) \
    X(StpPayRun_EFY, PRUNE, true, true) \
    X(StpPayRunParent, PRUNP, true, true) \
    X(StpPayRunParent_EFY, PRUNPE, true, true) \
    X(SunNames, SUN, false, true) \
    X(SuperFunds, SUP, false, true) \
    X(SuperStream, SS, true, true) \
    X(Timesheet, TIM, false, true) \
    X(Tracking, TRA, false, true) \
    X(TSAward, TSA, false, true) \

// Builds one file class. DataFile is listed first, so it is constructed before the record base and
// is given the declaration and the record part of the same object. The using-declaration makes
// layout name DataFile's member, so a member of that name in the record base does not make it
// ambiguous. Decl is static so that the key handle initialisers produced by KVT_KEYS_##Label can
// call it inside the class body without an object.
#define KVT_DECLARE_FILE_CLASS(Label, Prefix, perThread, objects)                    \
    struct Label##File : DataFile, Label##Record {                                   \
        Label##File() : DataFile(decl_##Label(), static_cast<Label##Record&>(*this)) {} \
        using DataFile::layout;                                                      \
        static const FileDecl& Decl() { return decl_##Label(); }                      \
        KVT_KEYS_##Label(KVT_KEY_HANDLE)                                             \
    };
// One class for each list entry, in list order; only the label column is used by this expansion.
KVT_DATA_FILES(KVT_DECLARE_FILE_CLASS)
#undef KVT_DECLARE_FILE_CLASS

extern thread_local A_StpPayRunParentFile A_StpPayRunParent;
// Each declaration repeats the thread_local mark of its definition in Files.cpp; the marks follow
// the per-thread column of KVT_DATA_FILES.
extern thread_local A_StpPayRunParentRecord& APRUNP;
// Shared objects have a single instance, so a write to their record buffer on any thread changes
// the buffer every other thread reads.
extern AAllowanceFile AAllowance;
extern AAllowanceRecord& AAL;
extern ALeaveFile ALeave;
extern ALeaveRecord& ALE;
extern AllNamesFile AllNames;
extern AllNamesRecord& ALN;
extern thread_local AmendPaySumFile AmendPaySum;
extern thread_local AmendPaySumRecord& APS;
extern AwardItemsFile AwardItems;
extern AwardItemsRecord& AWI;
extern AwardsFile Awards;
extern AwardsRecord& AWA;
extern BanCodesFile BanCodes;
extern BanCodesRecord& BCO;
extern ClassListFile ClassList;
extern ClassListRecord& CLA;
extern CompanyFile Company;
extern CompanyRecord& COM;
extern CompoFile Compo;
extern CompoRecord& CPO;
extern DedNamesFile DedNames;
extern DedNamesRecord& DED;
extern DepartmentsFile Departments;
extern DepartmentsRecord& DEP;
// EPREF is thread_local as well, so reading it on a worker thread sees that thread's EmailPrefs
// buffer.
extern thread_local EmailPrefsFile EmailPrefs;
extern thread_local EmailPrefsRecord& EPREF;
extern EMPAllowanceFile EMPAllowance;
extern EMPAllowanceRecord& EMA;
extern EmpBanksFile EmpBanks;
extern EmpBanksRecord& EMB;
extern EmpDeductionFile EmpDeduction;
extern EmpDeductionRecord& EMD;
extern EmpLeaveFile EmpLeave;
extern EmpLeaveRecord& EML;
extern EmployeeFile Employee;
extern EmployeeRecord& EMP;
extern EmpRatesFile EmpRates;
extern EmpRatesRecord& EMR;
extern EmpSuperFile EmpSuper;
extern EmpSuperRecord& ESU;
extern ETP_mFile ETP_m;
extern ETP_mRecord& ETP;
// Only the file object is declared for FBT, whose prefix is spelt like its label.
extern FBTFile FBT;
extern thread_local m_AllowanceDataFile m_AllowanceData;
extern thread_local m_AllowanceDataRecord& MAD;
extern thread_local m_DeductionDataFile m_DeductionData;
extern thread_local m_DeductionDataRecord& MDD;
extern m_Emp26File m_Emp26;
extern m_Emp26Record& MEMP26;
extern thread_local m_EmpDetailFile m_EmpDetail;
extern thread_local m_EmpDetailRecord& MEMPDET;
extern m_EmployeeFile m_Employee;
extern m_EmployeeRecord& MEMP;
extern thread_local m_EmpSummaryFile m_EmpSummary;
extern thread_local m_EmpSummaryRecord& MEMPSUM;
extern thread_local m_ETPPaymentsFile m_ETPPayments;
extern thread_local m_ETPPaymentsRecord& METP;
extern thread_local m_INBGrossFile m_INBGross;
extern thread_local m_INBGrossRecord& MINBG;
extern thread_local m_LumpSumPaymentsFile m_LumpSumPayments;
extern thread_local m_LumpSumPaymentsRecord& MLSP;
extern m_PaysFile m_Pays;
extern m_PaysRecord& MPAY;
extern m_PaySlipFile m_PaySlip;
extern m_PaySlipRecord& M_PSLIP;
extern thread_local m_ReportableFringeFile m_ReportableFringe;
extern thread_local m_ReportableFringeRecord& MRF;
extern thread_local m_rescFile m_resc;
extern thread_local m_rescRecord& MRESC;
extern thread_local m_StpPayRunFile m_StpPayRun;
extern thread_local m_StpPayRunRecord& MPRUN;
extern thread_local m_StpPayRun_EFYFile m_StpPayRun_EFY;
extern thread_local m_StpPayRun_EFYRecord& MPRUNE;
extern thread_local m_StpPayRunParentFile m_StpPayRunParent;
extern thread_local m_StpPayRunParentRecord& MPRUNP;
extern thread_local m_STPScreenFile m_STPScreen;
extern thread_local m_STPScreenRecord& MSTPS;
extern thread_local m_STPScreen_EFYFile m_STPScreen_EFY;
extern thread_local m_STPScreen_EFYRecord& MSTPSE;
extern thread_local m_SuperAmountsFile m_SuperAmounts;
extern thread_local m_SuperAmountsRecord& MSUP;
extern thread_local m_WorkingHolidayGrossFile m_WorkingHolidayGross;
extern thread_local m_WorkingHolidayGrossRecord& MWHG;
extern PayAllowanceFile PayAllowance;
extern PayAllowanceRecord& PAA;
extern PayBanksFile PayBanks;
extern PayBanksRecord& PAB;
extern PayCommissionFile PayCommission;
extern PayCommissionRecord& PAC;
extern PayDeductionFile PayDeduction;
extern PayDeductionRecord& PAD;
extern PayLeaveFile PayLeave;
extern PayLeaveRecord& PAL;
extern PayNamesFile PayNames;
extern PayNamesRecord& PNA;
extern PayRatesFile PayRates;
extern PayRatesRecord& PAR;
// PAY is a PaysRecord reference to this same object, so PAY.EMPLOYEE_NO and Pays.EMPLOYEE_NO name
// the same field, and Pays.BY_EMPLOYEE_NO is a static KeyHandle of PaysFile.
extern PaysFile Pays;
extern PaysRecord& PAY;
extern PaySundriesFile PaySundries;
extern PaySundriesRecord& PAS;
extern PaySuperFile PaySuper;
extern PaySuperRecord& PSU;
extern PreferencesFile Preferences;
extern PreferencesRecord& DEF;
extern thread_local ReportsFile Reports;
extern thread_local ReportsRecord& RE3;
extern thread_local RESCFile RESC;
extern thread_local RESCRecord& RES;
extern thread_local RetpFile Retp;
extern thread_local RetpRecord& RETP;
extern thread_local StpPayRunFile StpPayRun;
extern thread_local StpPayRunRecord& PRUN;
extern thread_local StpPayRun_EFYFile StpPayRun_EFY;
extern thread_local StpPayRun_EFYRecord& PRUNE;
extern thread_local StpPayRunParentFile StpPayRunParent;
extern thread_local StpPayRunParentRecord& PRUNP;
extern thread_local StpPayRunParent_EFYFile StpPayRunParent_EFY;
extern thread_local StpPayRunParent_EFYRecord& PRUNPE;
extern SunNamesFile SunNames;
extern SunNamesRecord& SUN;
extern SuperFundsFile SuperFunds;
extern SuperFundsRecord& SUP;
extern thread_local SuperStreamFile SuperStream;
extern thread_local SuperStreamRecord& SS;
extern TimesheetFile Timesheet;
extern TimesheetRecord& TIM;
extern TrackingFile Tracking;
extern TrackingRecord& TRA;
extern TSAwardFile TSAward;
extern TSAwardRecord& TSA;

// The file object of a declaration on this thread; nullptr for an unknown label.
DataFile* dataFile(std::string_view label);

} // namespace kvt
