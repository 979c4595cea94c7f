#pragma once
// A company with payees under a voluntary agreement and labour hire, for the business and
// personal services payment summary (expected pages: tests/reports/expected/R_LH_VA-*.txt).
// Its pays carry the date paid in PAY:DATE and no date paid of their own.

namespace kvt::testing {

// Bob is under a voluntary agreement (a contractor with an ABN), paid without tax withheld; Cat
// is hired through labour hire and her summary for the year is flagged as amended; Ann is an
// ordinary employee and takes no part. Dan's voluntary agreement carries only the labour-hire
// flag, which does not amend his.
inline constexpr const char* kLabourHireCompany = R"(
[Preferences]
COMPANYNAME=Small Joinery Pty Ltd | COMPANYABNNO=51 824 753 556 | BRANCHNO=1 | CONTACT_NAME=Jo Manager
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | EMPSTATUS=Full Time
NO=2 | SURNAME=Agent | FIRST_NAME=Bob | EMPSTATUS=Contractor | ABNNO=53 004 085 616 | TAXFILENO=123 456 782 | STREET1=2 Agent Road | CITY=Ryde | STATE=NSW | PC=2112
NO=3 | SURNAME=Hired | FIRST_NAME=Cat | EMPSTATUS=Casual | LABOURHIRE=1 | TAXFILENO=876 543 210 | STREET1=3 Hire Lane | STREET2=Level 2 | CITY=Hobart | STATE=TAS | PC=7000
NO=4 | SURNAME=Deal | FIRST_NAME=Dan | EMPSTATUS=Contractor | ABNNO=1
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2024-08-02 | GROSS=900 | TAX=90
EMPLOYEE_NO=2 | TRANSACTION=2 | DATE=2024-08-02 | GROSS=5250.75
EMPLOYEE_NO=3 | TRANSACTION=3 | DATE=2024-09-06 | GROSS=2000 | TAX=300
EMPLOYEE_NO=4 | TRANSACTION=4 | DATE=2024-09-06 | GROSS=700 | TAX=70
[AmendPaySum]
ID_EMP=3 | YEAR=2025 | LHFLAG=Y
ID_EMP=4 | YEAR=2025 | LHFLAG=Y
)";

} // namespace kvt::testing
