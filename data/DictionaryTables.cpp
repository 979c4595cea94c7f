/*
 * Holds three fixed tables over the data files, each built once on first use and returned by
 * reference. The first gives field checks with a range or a list of allowed values. The second
 * gives defaults for fields of a new record. The third gives relations that join two files on a
 * field pair and carry two rules. Files and fields are named by text throughout, in the same
 * spelling as the file declarations use.
 */
#include "data/DictionaryTables.h"

namespace kvt {

// Each check gives the file, the field, a label, the kind, the low and high bounds as text, the
// shown form of what is allowed and, for a list, the values themselves. A Range check leaves its
// list empty. A List check leaves its bounds empty: FINALEVENT takes No or Yes, shown as
// 'No','Yes'.
const std::vector<FieldCheck>& fieldChecks()
{
    // Bounds are text and are signed where a field may go below zero: Compo AMOUNT runs from
    // -9999999 to 9999999, while EmpRates AMOUNT starts at 0. m_Employee and m_Emp26 carry the
    // same five bounds as Employee apart from NO, with their own prefixes in the compensation
    // labels. m_Pays repeats both Pays bounds.
    static const std::vector<FieldCheck> checks{
    {"Company", "BSB", "COM:BSB", CheckKind::Range, "0", "999999", "0 .. 999999", {}},
    {"Company", "ACCOUNTNO", "COM:AccountNo", CheckKind::Range, "0", "999999999", "0 .. 999999999", {}},
    {"Company", "APCA", "COM:APCA", CheckKind::Range, "0", "999999", "0 .. 999999", {}},
    {"Preferences", "SUPEROVER", "DEF:SuperOver", CheckKind::Range, "0", "9999999", "0 .. 9999999", {}},
    {"Employee", "NO", "Employee Number", CheckKind::Range, "1", "999999", "1 .. 999999", {}},
    {"Employee", "TOTALDEDUCTIONS", "Total Of All Deductions", CheckKind::Range, "0", "99999", "0 .. 99999", {}},
    {"Employee", "TOTALALLOWANCES", "Total Of All Allowances", CheckKind::Range, "0", "99999", "0 .. 99999", {}},
    {"Employee", "ANNUALLEAVELOADING", "Annual Leave Loading Percentage", CheckKind::Range, "0", "99", "0 .. 99", {}},
    {"Employee", "COMPENSATIONPAID", "EMP:CompensationPaid", CheckKind::Range, "0", "999999", "0 .. 999999", {}},
    {"Employee", "COMPENSATIONRECEIVED", "EMP:CompensationReceived", CheckKind::Range, "0", "999999", "0 .. 999999", {}},
    {"m_Employee", "TOTALDEDUCTIONS", "Total Of All Deductions", CheckKind::Range, "0", "99999", "0 .. 99999", {}},
    {"m_Employee", "TOTALALLOWANCES", "Total Of All Allowances", CheckKind::Range, "0", "99999", "0 .. 99999", {}},
    {"m_Employee", "ANNUALLEAVELOADING", "Annual Leave Loading Percentage", CheckKind::Range, "0", "99", "0 .. 99", {}},
    {"m_Employee", "COMPENSATIONPAID", "mEMP:CompensationPaid", CheckKind::Range, "0", "999999", "0 .. 999999", {}},
    {"m_Employee", "COMPENSATIONRECEIVED", "mEMP:CompensationReceived", CheckKind::Range, "0", "999999", "0 .. 999999", {}},
    {"m_Emp26", "TOTALDEDUCTIONS", "Total Of All Deductions", CheckKind::Range, "0", "99999", "0 .. 99999", {}},
    {"m_Emp26", "TOTALALLOWANCES", "Total Of All Allowances", CheckKind::Range, "0", "99999", "0 .. 99999", {}},
    {"m_Emp26", "ANNUALLEAVELOADING", "Annual Leave Loading Percentage", CheckKind::Range, "0", "99", "0 .. 99", {}},
    {"m_Emp26", "COMPENSATIONPAID", "mEMP26:CompensationPaid", CheckKind::Range, "0", "999999", "0 .. 999999", {}},
    {"m_Emp26", "COMPENSATIONRECEIVED", "mEMP26:CompensationReceived", CheckKind::Range, "0", "999999", "0 .. 999999", {}},
    {"EMPAllowance", "AMOUNT", "EMA:Amount", CheckKind::Range, "0", "99999", "0 .. 99999", {}},
    {"EmpRates", "AMOUNT", "EMR:Amount", CheckKind::Range, "0", "99999999", "0 .. 99999999", {}},
    {"EmpRates", "WORKED", "EMR:Worked", CheckKind::Range, "0", "784", "0 .. 784", {}},
    {"EmpDeduction", "AMOUNT", "EMD:Amount", CheckKind::Range, "0", "99999", "0 .. 99999", {}},
    {"Compo", "NO", "CPO:No", CheckKind::Range, "0", "999999", "0 .. 999999", {}},
    {"Compo", "AMOUNT", "CPO:Amount", CheckKind::Range, "-9999999", "9999999", "-9999999 .. 9999999", {}},
    {"Pays", "EMPLOYEE_NO", "Employees Number", CheckKind::Range, "0", "9999", "0 .. 9999", {}},
    {"Pays", "ADJUSTMENTS", "Pay Adjustments", CheckKind::Range, "-99999", "99999", "-99999 .. 99999", {}},
    {"m_Pays", "EMPLOYEE_NO", "Employees Number", CheckKind::Range, "0", "9999", "0 .. 9999", {}},
    {"m_Pays", "ADJUSTMENTS", "Pay Adjustments", CheckKind::Range, "-99999", "99999", "-99999 .. 99999", {}},
    {"PayRates", "AMOUNT", "PAR:Amount", CheckKind::Range, "-99999999", "99999999", "-99999999 .. 99999999", {}},
    {"PayRates", "WORKED", "PAR:Worked", CheckKind::Range, "0", "784", "0 .. 784", {}},
    {"PayAllowance", "AMOUNT", "PAA:Amount", CheckKind::Range, "-99999", "99999", "-99999 .. 99999", {}},
    {"PayDeduction", "AMOUNT", "PAD:Amount", CheckKind::Range, "-99999", "99999", "-99999 .. 99999", {}},
    {"PaySundries", "AMOUNT", "PAS:Amount", CheckKind::Range, "-99999", "99999", "-99999 .. 99999", {}},
    {"PayCommission", "NO", "PAC:No", CheckKind::Range, "0", "99999", "0 .. 99999", {}},
    {"PayCommission", "GROSSAMOUNT", "PAC:GrossAmount", CheckKind::Range, "-9999999", "9999999", "-9999999 .. 9999999", {}},
    {"PayCommission", "PERCENTAGE", "PAC:Percentage", CheckKind::Range, "0", "99", "0 .. 99", {}},
    {"PayCommission", "NETAMOUNT", "PAC:NetAmount", CheckKind::Range, "-9999999", "9999999", "-9999999 .. 9999999", {}},
    {"DedNames", "BSB", "Bank BSB Number", CheckKind::Range, "0", "999999", "0 .. 999999", {}},
    {"DedNames", "ACCOUNT", "Bank Account Number", CheckKind::Range, "0", "999999999", "0 .. 999999999", {}},
    {"ETP_m", "NO", "Employee Number", CheckKind::Range, "1", "9999", "1 .. 9999", {}},
    {"ETP_m", "TAXRATEIDENTIFIER", "Current Tax Rate Column", CheckKind::Range, "1", "99", "1 .. 99", {}},
    {"ETP_m", "VOLENTARYTAXAMOUNT", "ETP:VolentaryTaxAmount", CheckKind::Range, "0", "99999999", "0 .. 99999999", {}},
    {"m_PaySlip", "EMPNO", "Employee Number", CheckKind::Range, "1", "9999", "1 .. 9999", {}},
    {"m_STPScreen", "FINALEVENT", "mstpS:FinalEvent", CheckKind::List, "", "", "'No','Yes'", {"No", "Yes"}},
    {"m_STPScreen_EFY", "FINALEVENT", "mstpSE:FinalEvent", CheckKind::List, "", "", "'No','Yes'", {"No", "Yes"}},
    };
    // The vector is built on the first call through a function-local static, which C++ initialises
    // once even when several threads call. Every later call returns that same object.
    return checks;
}

// Each default gives a file, a field, a kind and, for Text, the text itself. Today and TimeOfDay
// entries leave the text empty.
const std::vector<FieldDefault>& newRecordDefaults()
{
    // A lambda builds the table so that loops can add the same field to several files; its result
    // initialises the static once.
    static const std::vector<FieldDefault> defaults = [] {
        std::vector<FieldDefault> d;
        // Four STP run files get two defaults each, DATERUN as Today and TIMERUN as TimeOfDay. The
        // three parent files below get DATERUN only.
        for (const char* file : {"StpPayRun", "StpPayRun_EFY", "m_StpPayRun", "m_StpPayRun_EFY"}) {
            d.push_back({file, "DATERUN", DefaultKind::Today, ""});
            d.push_back({file, "TIMERUN", DefaultKind::TimeOfDay, ""});
        }
        for (const char* file : {"StpPayRunParent", "StpPayRunParent_EFY", "m_StpPayRunParent"})
            d.push_back({file, "DATERUN", DefaultKind::Today, ""});
        // Each of the three employee files starts a new record with both delivery choices set to
        // Print, which isPaperChoice in DeliveryChoice.h treats as paper.
        for (const char* file : {"Employee", "m_Employee", "m_Emp26"}) {
            d.push_back({file, "DESTINATION_PAYSLIP", DefaultKind::Text, "Print"});
            d.push_back({file, "DESTINATION_PAYSUMMARY", DefaultKind::Text, "Print"});
        }
        // Preferences gets six account texts, added after the employee entries. DEDUCTIONS and NET
        // end in a colon; the other four do not.
        d.push_back({"Preferences", "ACCOUNT", DefaultKind::Text, "Bank"});
        d.push_back({"Preferences", "DEDUCTIONS", DefaultKind::Text, "Payroll Liabilities:Deductions:"});
        d.push_back({"Preferences", "TAX", DefaultKind::Text, "Payroll Liabilities:Group Tax"});
        d.push_back({"Preferences", "SUPER", DefaultKind::Text, "Payroll Liabilities:Superannuation (Employer)"});
        d.push_back({"Preferences", "GROSS", DefaultKind::Text, "Payroll Liabilities:Gross Wages"});
        d.push_back({"Preferences", "NET", DefaultKind::Text, "Payroll Liabilities:Net Wages:"});
        // The table comes to 23 entries in all: 8 for the STP run files, 3 for the parents, 6 for
        // the employee files and 6 for Preferences.
        return d;
    }();
    return defaults;
}

// Each relation gives the first file, the second file, a key name, the field pairs that join them
// (the first file's field, then the second's) and two rules. Every entry joins on a single pair,
// and the field names may differ across the join: Employee NO meets m_resc EMPNO under EMP_K, and
// BanCodes BANKCODE meets EmpBanks BANK.
const std::vector<RelationDecl>& relationTable()
{
    // The rules fall into groups. Name lists such as BanCodes, PayNames, DedNames, SuperFunds,
    // Tracking, ClassList and Departments pair Cascade with Restrict, except AllNames to
    // PayAllowance, which is Cascade on both. Employee's links to Pays, FBT, PaySuper, EmpSuper,
    // Timesheet, EmpBanks, EmpRates, EmpDeduction, EMPAllowance and Compo are Cascade on both. Its
    // links to ETP_m, m_resc, Awards, m_Employee, AmendPaySum, EmpLeave and the pay line files are
    // None on both. Pays cascades both ways to its line files, except PayLeave, which is None.
    static const std::vector<RelationDecl> relations{
    {"BanCodes", "EmpBanks", "BY_BANKCODE", {{"BANKCODE", "BANK"}}, Rule::Cascade, Rule::Restrict},
    {"BanCodes", "PayBanks", "BY_BANKCODE", {{"BANKCODE", "BANK"}}, Rule::Cascade, Rule::Restrict},
    {"SunNames", "PaySundries", "KEY_ALLOWANCE", {{"NAME", "SUNDRY"}}, Rule::Cascade, Rule::Restrict},
    {"PayNames", "EmpRates", "KEY_NAME", {{"NAME", "PAYRATE"}}, Rule::Cascade, Rule::Restrict},
    {"PayNames", "PayRates", "BY_PAYRATE", {{"NAME", "PAYRATE"}}, Rule::Cascade, Rule::Restrict},
    {"AllNames", "EMPAllowance", "KEY_ALLOWANCE", {{"NAME", "ALLOWANCE"}}, Rule::Cascade, Rule::Restrict},
    {"AllNames", "PayAllowance", "KEY_ALLOWANCE", {{"NAME", "ALLOWANCE"}}, Rule::Cascade, Rule::Cascade},
    {"DedNames", "EmpDeduction", "KEY_DEDUCTION", {{"NAME", "DEDUCTION"}}, Rule::Cascade, Rule::Restrict},
    {"DedNames", "PayDeduction", "KEY_DEDUCTION", {{"NAME", "DEDUCTION"}}, Rule::Cascade, Rule::Restrict},
    {"SuperFunds", "EmpSuper", "BY_FUNDNAME", {{"FUND_NAME", "FUNDNAME"}}, Rule::Cascade, Rule::Restrict},
    {"SuperFunds", "PaySuper", "BY_FUNDNAME", {{"FUND_NAME", "FUNDNAME"}}, Rule::Cascade, Rule::Restrict},
    {"Tracking", "PayAllowance", "BY_COSTS", {{"JOBORDER", "COSTCENTRE"}}, Rule::Cascade, Rule::Restrict},
    {"Tracking", "PayRates", "BY_COSTS", {{"JOBORDER", "COSTCENTRE"}}, Rule::Cascade, Rule::Restrict},
    {"Tracking", "PaySundries", "BY_COSTS", {{"JOBORDER", "COSTCENTRE"}}, Rule::Cascade, Rule::Restrict},
    {"Tracking", "EmpRates", "KEY_JOB", {{"JOBORDER", "COSTCENTRE"}}, Rule::Cascade, Rule::Restrict},
    {"Tracking", "EMPAllowance", "KEY_JOB", {{"JOBORDER", "COSTCENTRE"}}, Rule::Cascade, Rule::Restrict},
    {"ClassList", "PayAllowance", "BY_CLASS", {{"CLASSORDER", "CLASS"}}, Rule::Cascade, Rule::Restrict},
    {"ClassList", "PayRates", "BY_CLASS", {{"CLASSORDER", "CLASS"}}, Rule::Cascade, Rule::Restrict},
    {"ClassList", "PaySundries", "BY_CLASS", {{"CLASSORDER", "CLASS"}}, Rule::Cascade, Rule::Restrict},
    {"ClassList", "EmpRates", "KEY_CLASS", {{"CLASSORDER", "CLASS"}}, Rule::Cascade, Rule::Restrict},
    {"ClassList", "EMPAllowance", "KEY_CLASS", {{"CLASSORDER", "CLASS"}}, Rule::Cascade, Rule::Restrict},
    {"Departments", "Awards", "BY_DEPARTMENT", {{"NAME", "DEPARTMENT"}}, Rule::Cascade, Rule::Restrict},
    {"Departments", "Employee", "BY_DEPT", {{"NAME", "DEPARTMENT"}}, Rule::Cascade, Rule::Restrict},
    {"Employee", "Pays", "BY_EMPLOYEE_NO", {{"NO", "EMPLOYEE_NO"}}, Rule::Cascade, Rule::Cascade},
    {"Employee", "FBT", "BY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"Employee", "PaySuper", "BY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"Employee", "EmpSuper", "BY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"Employee", "Timesheet", "BY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"Employee", "EmpBanks", "KEY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"Employee", "EmpRates", "KEY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"Employee", "EmpDeduction", "KEY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"Employee", "EMPAllowance", "KEY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"Employee", "Compo", "KEY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"Employee", "ETP_m", "BY_NO", {{"NO", "NO"}}, Rule::None, Rule::None},
    {"Employee", "m_resc", "EMP_K", {{"NO", "EMPNO"}}, Rule::None, Rule::None},
    {"Employee", "Awards", "BY_NAME", {{"AWARD", "AWARDNAME"}}, Rule::None, Rule::None},
    {"Employee", "m_Employee", "BY_NO", {{"NO", "NO"}}, Rule::None, Rule::None},
    {"Employee", "AmendPaySum", "EMPLOYEE_K", {{"NO", "ID_EMP"}}, Rule::None, Rule::None},
    {"Employee", "EmpLeave", "BY_NO", {{"NO", "NO"}}, Rule::None, Rule::None},
    {"Employee", "PayRates", "KEY_NO", {{"NO", "NO"}}, Rule::None, Rule::None},
    {"Employee", "PaySundries", "KEY_NO", {{"NO", "NO"}}, Rule::None, Rule::None},
    {"Employee", "PayAllowance", "KEY_NO", {{"NO", "NO"}}, Rule::None, Rule::None},
    {"Employee", "PayDeduction", "KEY_NO", {{"NO", "NO"}}, Rule::None, Rule::None},
    {"Pays", "PayLeave", "BY_TRANSACTION", {{"TRANSACTION", "TRANSACTION"}}, Rule::None, Rule::None},
    {"Pays", "PaySuper", "BY_TRANSACTION", {{"TRANSACTION", "TRANSACTION"}}, Rule::Cascade, Rule::Cascade},
    {"Pays", "Timesheet", "BY_TRANSACTION", {{"TRANSACTION", "TRANSACTION"}}, Rule::Cascade, Rule::Cascade},
    {"Pays", "Compo", "BY_TRANSACTION", {{"TRANSACTION", "TRANSACTION"}}, Rule::Cascade, Rule::Cascade},
    {"Pays", "PayRates", "BY_TRANSACTION", {{"TRANSACTION", "TRANSACTION"}}, Rule::Cascade, Rule::Cascade},
    {"Pays", "PayBanks", "BY_TRANSACTION", {{"TRANSACTION", "TRANSACTION"}}, Rule::Cascade, Rule::Cascade},
    {"Pays", "PayDeduction", "BY_TRANSACTION", {{"TRANSACTION", "TRANSACTION"}}, Rule::Cascade, Rule::Cascade},
    {"Pays", "PayCommission", "BYTRANSACTION", {{"TRANSACTION", "TRANSACTION"}}, Rule::Cascade, Rule::Cascade},
    {"Pays", "PaySundries", "BY_TRANSACTION", {{"TRANSACTION", "TRANSACTION"}}, Rule::Cascade, Rule::Cascade},
    {"Pays", "PayAllowance", "BY_TRANSACTION", {{"TRANSACTION", "TRANSACTION"}}, Rule::Cascade, Rule::Cascade},
    {"Awards", "TSAward", "BY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"Awards", "AwardItems", "BY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"AwardItems", "ALeave", "BY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"AwardItems", "AAllowance", "BY_NO", {{"NO", "NO"}}, Rule::Cascade, Rule::Cascade},
    {"m_Employee", "m_PaySlip", "EMPNO_K", {{"NO", "EMPNO"}}, Rule::None, Rule::None},
    {"m_Employee", "m_Pays", "BY_EMPLOYEE_NO", {{"NO", "EMPLOYEE_NO"}}, Rule::None, Rule::None},
    {"StpPayRunParent", "StpPayRun", "RUN_TRAN_K", {{"RUNNO", "RUNNO"}}, Rule::None, Rule::Cascade},
    };
    // StpPayRunParent to StpPayRun is the only entry that pairs None with Cascade, joining on
    // RUNNO under RUN_TRAN_K. Awards appears twice: once under Departments, and once reached from
    // Employee by AWARD against AWARDNAME with None on both rules.
    return relations;
}

} // namespace kvt
