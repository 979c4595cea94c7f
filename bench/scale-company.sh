# The company the scale benchmarks run on: a financial year (2019/20) of fortnightly pays for n
# payees, with allowances, deductions, workplace giving and super on the pays, written as a
# payroll writes them. Sourced by the benchmarks; needs $root.

# Financial year 2019/20: pay k of 26 is dated 5 July 2019 + 14 k (day 79812 is 5 July 2019).
first_pay=79812
pays=26
run_date=$((first_pay + 14 * (pays - 1)))

generate() {  # <folder> <payees>
    local dir=$1 n=$2
    [ -f "$dir/ready" ] && return
    rm -rf "$dir" && mkdir -p "$dir"
    sqlite3 "$dir/FIGURES.TPS" < "$root/docs/schema/company.sql"
    sqlite3 "$dir/QCompany.TPS" < "$root/docs/schema/QCompany.sql"
    sqlite3 "$dir/QBanCode.TPS" < "$root/docs/schema/QBanCode.sql"
    # journal_mode answers with the mode it set; the output is of no use here.
    sqlite3 "$dir/FIGURES.TPS" > /dev/null <<SQL
PRAGMA journal_mode = OFF;
PRAGMA synchronous = OFF;
BEGIN;
INSERT INTO Preferences (DISABLEWIZZARDS, COMPANYNAME, COMPANYPHONE, COMPANYSTREET1, COMPANYTOWN, COMPANYABNNO)
  VALUES (1, 'Scale Co', '02 9555 0000', '1 Street', 'Town', '51 824 753 556');
INSERT INTO AllNames (NAME, STPTYPE, PLACEINGCGROSS, THRESHOLD, APPLYTHRESHOLDTOPAYMENTSUMMARIES) VALUES
  ('Car Allowance', 'Car', 0, 0, 0), ('Laundry Allowance', 'Laundry', 1, 5, 1), ('Meal Allowance', 'Meals', 2, 0, 0);
INSERT INTO DedNames (NAME, OMITFROMGC, "UNION") VALUES ('Union Fees', 0, 1), ('Workplace Giving', 1, 2);
CREATE TEMP TABLE e (n INTEGER PRIMARY KEY);
WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < $n) INSERT INTO e SELECT n FROM c;
CREATE TEMP TABLE k (n INTEGER PRIMARY KEY);
WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n < $pays - 1) INSERT INTO k SELECT n FROM c;
INSERT INTO Employee (NO, SURNAME, FIRST_NAME, STREET1, CITY, STATE, PC, TAXFILENO, DOB, STARTED, EMPSTATUS, PAYPERIOD)
  SELECT n, 'Surname' || (n % 97), 'Employee ' || n, n || ' Road', 'Town', 'NSW', 2000, '123456782',
         66000 + n % 3000, 78000, 'Full Time', 'Fortnightly' FROM e;
-- Pays are written run by run, as a payroll writes them: one employee's pays lie apart.
INSERT INTO PaysFile (EMPLOYEE_NO, "TRANSACTION", DATE, DATEPAID, SWITCH, PAYPERIOD, GROSS, TAX, NET, TOTALHOURS, PAYRUNNO)
  SELECT e.n, k.n * $n + e.n, $first_pay + 14 * k.n, $first_pay + 14 * k.n, 'D', 'Fortnightly',
         200000 + e.n % 1000 + k.n, 40000 + e.n % 100, 160000, 76, k.n + 1 FROM k, e ORDER BY k.n, e.n;
INSERT INTO PayAllowance (NO, "TRANSACTION", DATE, ALLOWANCE, STPTYPE, TOTALPAID)
  SELECT e.n, k.n * $n + e.n, $first_pay + 14 * k.n,
         CASE (e.n + k.n) % 3 WHEN 0 THEN 'Car Allowance' WHEN 1 THEN 'Laundry Allowance' ELSE 'Meal Allowance' END,
         CASE (e.n + k.n) % 3 WHEN 0 THEN 'Car' WHEN 1 THEN 'Laundry' ELSE 'Meals' END,
         1.1 * (e.n % 9 + 1) FROM k, e ORDER BY k.n, e.n;
INSERT INTO PayDeduction (NO, "TRANSACTION", DATE, DEDUCTION, AMOUNT, "UNION")
  SELECT e.n, k.n * $n + e.n, $first_pay + 14 * k.n, 'Union Fees', 1250, 1 FROM k, e WHERE e.n % 3 = 0 ORDER BY k.n, e.n;
INSERT INTO PayDeduction (NO, "TRANSACTION", DATE, DEDUCTION, AMOUNT, "UNION")
  SELECT e.n, k.n * $n + e.n, $first_pay + 14 * k.n, 'Workplace Giving', 500, 2 FROM k, e WHERE e.n % 4 = 0 ORDER BY k.n, e.n;
INSERT INTO PaySuper (NO, "TRANSACTION", DATE, DESCRIPTION, FUNDNAME, AMOUNT, AMOUNT_PAID)
  SELECT e.n, k.n * $n + e.n, $first_pay + 14 * k.n, 'Statutory Super (SA)', 'Fund ' || (e.n % 7), 190.0, 190.0
  FROM k, e ORDER BY k.n, e.n;
INSERT INTO StpPayRunParent (RUNNO, DATERUN, DISPLAYSTRING)
  SELECT k.n + 1, $first_pay + 14 * k.n, 'Pay run ' || (k.n + 1) FROM k;
INSERT INTO StpPayRun (ID, RUNNO, EMPNO, DATERUN, PAYTRANSACTIONNO)
  SELECT k.n * $n + e.n, k.n + 1, e.n, $first_pay + 14 * k.n, k.n * $n + e.n FROM k, e ORDER BY k.n, e.n;
COMMIT;
ANALYZE;
SQL
    touch "$dir/ready"
}

