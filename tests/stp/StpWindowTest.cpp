// The STP window on a small company: what it lists and totals for a run, the row toggles and
// their refusals, the check boxes, the locator, and every path that closes it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include <memory>
#include <numeric>

#include "tests/stp/ScriptedStpRun.h"
#include "platform/dates/Dates.h"
#include "platform/ui/ScriptDriver.h"
#include "stp/STP_EOY_Crossover.h"
#include "stp/SingleTouchPayroll_Base.h"
#include "stp/StpPayeeListModel.h"
#include "tests/stp/StpWindowFixture.h"

namespace kvt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Model column indices of the Valid mark, the Final Event and the payee name.
constexpr int kValid = 0, kFinalEvent = 1, kName = 2;

// The window opened directly on a company built by useCompany, which must come before open(), with
// mouse and key input sent as real events so that the view's own handling runs.
class StpWindowTest : public StpWindowFixture {
protected:
    // Opens the window as the user sees it, without a modal loop, and lets its opening run.
    std::unique_ptr<StpWindow> open()
    {
        // The window is shown without its modal loop, and settle() runs the work it queues on
        // opening, so the rows and totals are built when open() returns.
        auto window = std::make_unique<StpWindow>();
        window->show();
        settle();
        return window;
    }

    static QTableView* list(StpWindow& w) { return w.findChild<QTableView*>("?BROWSE:1"); }
    static QString text(StpWindow& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }

    // Valid | Final Event | Name | TFN | INB Gross | PAYG | error code, per row in list order.
    static std::vector<std::string> rows(StpWindow& w)
    {
        // The Valid column is read through AccessibleTextRole ("Included" or "Not included")
        // because its display text is empty. The other columns are 3 TFN, 4 INB Gross, 8 PAYG and
        // 17 error code.
        QAbstractItemModel* m = list(w)->model();
        std::vector<std::string> out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells{m->data(m->index(r, kValid), Qt::AccessibleTextRole).toString()};
            for (int c : {kFinalEvent, kName, 3, 4, 8, 17})
                cells << m->data(m->index(r, c)).toString();
            out.push_back(cells.join(" | ").toStdString());
        }
        return out;
    }

    // Gives the first row whose name cell matches, or -1 when there is none.
    static int rowOf(StpWindow& w, const QString& name)
    {
        QAbstractItemModel* m = list(w)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->data(m->index(r, kName)).toString() == name)
                return r;
        return -1;
    }

    // A left double click, or a right click, on a cell, as the mouse sends it.
    static void click(StpWindow& w, int row, int column, Qt::MouseButton button, bool twice)
    {
        // The event goes to the cell's centre on the viewport, where the view reads mouse input. A
        // double click is sent as Qt delivers one: press, release, double-click, release. A
        // release reports no button held.
        QTableView* view = list(w);
        const QPoint at = view->visualRect(view->model()->index(row, column)).center();
        auto send = [&](QEvent::Type type) {
            QMouseEvent e(type, at, view->viewport()->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &e);
        };
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        if (twice) {
            send(QEvent::MouseButtonDblClick);
            send(QEvent::MouseButtonRelease);
        }
        settle();
    }

    static void key(QWidget* to, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Keys go straight to the given widget, then settle() lets any posted reaction run before
        // the test reads the window.
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(to, &e);
        settle();
    }
};

TEST_F(StpWindowTest, OpensOnTheLatestRunWithItsPayeesAndTotals)
{
    Prompts prompts("");
    useCompany(smallCompany());
    auto w = open();

    EXPECT_EQ(w->windowTitle(), "Stellwage - Single Touch Payroll Reports");
    EXPECT_EQ(w->findChild<QComboBox*>("?PRUNP:DISPLAYSTRING")->currentText(), "Pay run 2 - 23/07/2025");
    // The rows show year-to-date figures: Ann's 2,100.00 is 1000 + 1100 and her PAYG 420.00 is 200
    // + 220. Ben's TFN "123 456 782" is eleven characters, so he is not included, with error 1,
    // and his TFN cell shows only its first nine.
    EXPECT_THAT(rows(*w), ElementsAre("Included | No | Able, Ann (1) | 123456782 | 2,100.00 | 420.00 | 0",
                                      "Not included | No | Baker, Ben (2) | 123 456 7 | 1,700.00 | 320.00 | 1"));
    // The totals cover run 2 alone: 1100 + 900 = 2,000.00 gross and 220 + 170 = 390.00 PAYGW.
    EXPECT_EQ(text(*w, "?LOC:TOTALGROSS:2"), "$2,000.00");
    EXPECT_EQ(text(*w, "?LOC:TOTALPAYGW"), "$390.00");
    EXPECT_EQ(w->LOC.DATEPAIDMODE, 1);
    EXPECT_THAT(prompts.ui.log(), ElementsAre(HasSubstr("WINDOW open name=\"SingleTouchPayroll_Base\"")));
}

TEST_F(StpWindowTest, ChoosingAnotherRunReplacesTheRowsAndTotals)
{
    Prompts prompts("");
    useCompany(smallCompany());
    auto w = open();
    auto* runs = w->findChild<QComboBox*>("?PRUNP:DISPLAYSTRING");
    ASSERT_EQ(runs->count(), 2);
    EXPECT_EQ(runs->itemText(1), "Pay run 1 - 09/07/2025");
    // setCurrentIndex does not emit activated, so the signal the window handles is emitted by
    // hand.
    runs->setCurrentIndex(1);
    emit runs->activated(1);
    settle();

    // Cy, paid only in run 1 and lacking a family name and suburb, shows error 20. Run 1's totals
    // are 1000 + 800 + 500 = 2,300.00 and 200 + 150 + 50 = 400.00.
    EXPECT_THAT(rows(*w), ElementsAre("Not included | No | , Cy (3) | 876543210 | 500.00 | 50.00 | 20",
                                      "Included | No | Able, Ann (1) | 123456782 | 2,100.00 | 420.00 | 0",
                                      "Not included | No | Baker, Ben (2) | 123 456 7 | 1,700.00 | 320.00 | 1"));
    EXPECT_EQ(text(*w, "?LOC:TOTALGROSS:2"), "$2,300.00");
    EXPECT_EQ(text(*w, "?LOC:TOTALPAYGW"), "$400.00");
    EXPECT_EQ(w->currentRun.RUNNO, 1);
    EXPECT_EQ(w->LOC.RUNDATE, dates::dayFromMdy(7, 9, 2025));
}

// The tax withheld from a termination pay of the run counts in the run's PAYGW total.
TEST_F(StpWindowTest, TheRunsPaygwTotalTakesTheTaxOfItsTerminationPays)
{
    Prompts prompts("");
    std::string company = smallCompany();
    const std::string pay = "TRANSACTION=103 | SWITCH=D | DATE=2025-07-09 | DATEPAID=2025-07-04 | GROSS=500.00 | TAX=50.00";
    // The pay must be found before inserting, or the insert position would be built from npos.
    ASSERT_NE(company.find(pay), std::string::npos);
    // The extra fields are appended to Cy's pay 103 in run 1.
    company.insert(company.find(pay) + pay.size(), " | TERMAMOUNT[10]=300.00 | EXTRAITEM[1]=Employee Left | EXTRAITEM[5]=60.00");
    useCompany(company);
    auto w = open();
    auto* runs = w->findChild<QComboBox*>("?PRUNP:DISPLAYSTRING");
    runs->setCurrentIndex(1);
    emit runs->activated(1);
    settle();
    // Run 1's 400.00 plus the 60.00 in EXTRAITEM[5] gives 460.00.
    EXPECT_EQ(text(*w, "?LOC:TOTALPAYGW"), "$460.00");
}

TEST_F(StpWindowTest, ACompletePayeeTogglesInclusionAndFinalEvent)
{
    Prompts prompts("");
    useCompany(smallCompany());
    auto w = open();
    const int ann = rowOf(*w, "Able, Ann (1)");

    // A double left click on the Valid mark toggles inclusion off, and a right click toggles it
    // back; the same two gestures set and clear the final event.
    click(*w, ann, kValid, Qt::LeftButton, true);
    EXPECT_THAT(rows(*w)[std::size_t(ann)], HasSubstr("Not included | No | Able, Ann (1)"));
    click(*w, ann, kValid, Qt::RightButton, false);
    EXPECT_THAT(rows(*w)[std::size_t(ann)], HasSubstr("Included | No | Able, Ann (1)"));
    click(*w, ann, kFinalEvent, Qt::RightButton, false);
    EXPECT_THAT(rows(*w)[std::size_t(ann)], HasSubstr("Included | Yes | Able, Ann (1)"));
    click(*w, ann, kFinalEvent, Qt::LeftButton, true);
    EXPECT_THAT(rows(*w)[std::size_t(ann)], HasSubstr("Included | No | Able, Ann (1)"));
    // Other columns and single left clicks change nothing.
    click(*w, ann, kName, Qt::LeftButton, true);
    click(*w, ann, 4, Qt::RightButton, false);
    click(*w, ann, kValid, Qt::LeftButton, false);
    EXPECT_THAT(rows(*w)[std::size_t(ann)], HasSubstr("Included | No | Able, Ann (1)"));
    EXPECT_THAT(prompts.messages(), IsEmpty());
    // The change is in the payee table the export reads.
    click(*w, ann, kFinalEvent, Qt::LeftButton, true);
    m_STPScreen.clear();
    MSTPS.PAYEEID = 1;
    ASSERT_EQ(m_STPScreen.get(m_STPScreen.PRIMARY_K), kNoError);
    EXPECT_EQ(MSTPS.FINALEVENT, "Yes");
}

TEST_F(StpWindowTest, AnIncompletePayeeCannotBeIncludedNorGivenAFinalEvent)
{
    // The script answers the two refusals in the order they appear, Cy's first.
    Prompts prompts("answer \"Cannot set this employee to be included (20)\" Ok\n"
                    "answer \"Cannot set this employee to be included (1)\" Ok\n");
    useCompany(smallCompany());
    auto w = open();
    auto* runs = w->findChild<QComboBox*>("?PRUNP:DISPLAYSTRING");
    // Run 1 is chosen so Cy, who is paid only in that run, is listed.
    emit runs->activated(1);
    settle();
    const std::vector<std::string> before = rows(*w);

    click(*w, rowOf(*w, ", Cy (3)"), kValid, Qt::LeftButton, true);
    click(*w, rowOf(*w, "Baker, Ben (2)"), kFinalEvent, Qt::RightButton, false);

    // Both refusals leave every row as it was.
    EXPECT_EQ(rows(*w), before);
    EXPECT_THAT(prompts.messages(),
                ElementsAre("MESSAGE caption=\"Cannot set this employee to be included (20)\" icon=Application "
                            "buttons=Ok text=\"You cannot include this employee, STP requires the following employee "
                            "information to be corrected.|Employee Family Name not set.|Employee Town/Suburb not set.|\"",
                            "MESSAGE caption=\"Cannot set this employee to be included (1)\" icon=Application "
                            "buttons=Ok text=\"You cannot include this employee, STP requires the following employee "
                            "information to be corrected.|Employee TFN not set.|\""));
    // An empty list shows the script raised no failure, so each scripted answer was met as
    // written.
    EXPECT_THAT(prompts.failures, IsEmpty());
}

// A TFN of up to nine characters is taken as given; a longer one, or none, is a TFN not set, and
// its payee starts not included.
TEST_F(StpWindowTest, ATfnLongerThanNineCharactersOrNoneIsNotSet)
{
    struct Case {
        const char* tfn;
        const char* firstName;
        const char* valid;
        const char* errorCode;
    } cases[] = {
        {"123456782", "Nine", "Included", "0"},
        {"12345678", "Eight", "Included", "0"},
        {"1234567820", "Ten", "Not included", "1"},
        {"123 456 782", "Eleven", "Not included", "1"},
        {"", "None", "Not included", "1"},
    };
    // One employee, run row and pay per case, numbered from 1. The TFN is quoted so that spaces
    // and the empty value reach the record as written.
    std::string employees = "[Employee]\n", runRows = "[StpPayRun]\n", pays = "[Pays]\n";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string no = std::to_string(i + 1);
        employees += "NO=" + no + " | SURNAME=Tfn | FIRST_NAME=" + cases[i].firstName +
                     " | STREET1=1 Wharf Road | CITY=Balmain | TAXFILENO=\"" + cases[i].tfn + "\" | EMPSTATUS=Full Time\n";
        runRows += "ID=" + no + " | EMPNO=" + no + " | DATERUN=2025-07-09 | RUNNO=1 | PAYTRANSACTIONNO=" + no + "\n";
        pays += "EMPLOYEE_NO=" + no + " | TRANSACTION=" + no + " | SWITCH=D | DATE=2025-07-09 | GROSS=100.00\n";
    }
    Prompts prompts("");
    // Only the company details and run 1 are used, without kPayees.
    useCompany(std::string(kCompanyDetails) +
               "[StpPayRunParent]\nRUNNO=1 | DATERUN=2025-07-09 | DISPLAYSTRING=Pay run 1 - 09/07/2025\n" + employees +
               runRows + pays);
    auto w = open();

    const std::vector<std::string> shown = rows(*w);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string("TFN \"") + c.tfn + "\"");
        const std::string name = std::string("Tfn, ") + c.firstName + " (" + std::to_string(i + 1) + ")";
        const int at = rowOf(*w, QString::fromStdString(name));
        ASSERT_GE(at, 0);
        // The row starts with its Valid text and ends with its error code: 0 for the eight- and
        // nine-character TFNs, 1 for the rest.
        EXPECT_THAT(shown[std::size_t(at)], ::testing::StartsWith(std::string(c.valid) + " | No | " + name + " | "));
        EXPECT_THAT(shown[std::size_t(at)], ::testing::EndsWith(std::string(" | ") + c.errorCode));
    }
    EXPECT_THAT(prompts.messages(), IsEmpty());
}

TEST_F(StpWindowTest, IncompleteCompanyDetailsAreShownOnceAndTheWindowCloses)
{
    Prompts prompts("answer \"Cannot Export STP data\" Ok\n");
    // The company lacks its phone number only, so the message names just that field.
    useCompany("[Preferences]\nDISABLEWIZZARDS=1 | COMPANYNAME=Small Joinery | COMPANYSTREET1=1 Wharf Road |"
               " COMPANYTOWN=Balmain\n" + std::string(kPayees));
    auto w = open();

    // The window closes during opening, once its message has been answered.
    EXPECT_EQ(w->state(), WindowBase::State::Closed);
    EXPECT_THAT(prompts.messages(),
                ElementsAre("MESSAGE caption=\"Cannot Export STP data\" icon=Application buttons=Ok text=\"Single "
                            "Touch Payroll requires your company data to have the following fields set to be "
                            "compliant with the ATO.|You must correct the following fields in Stellwage's Company "
                            "screen.|Use menu item <File> <Company Information>|Company Phone Number not set.|\""));
    // The build ran before the window closed, and nobody is included while the company is
    // incomplete.
    EXPECT_THAT(rows(*w), ElementsAre(HasSubstr("Not included | No | Able, Ann (1)"),
                                      HasSubstr("Not included | No | Baker, Ben (2)")));
    // The export button is disabled in the closed window.
    EXPECT_FALSE(w->findChild<QPushButton*>("?LOOKUPFILE")->isEnabled());
}

TEST_F(StpWindowTest, UnreadableCompanySettingsRefuseEveryToggle)
{
    Prompts prompts("answer \"Cannot set this employee to be included\" Ok\n");
    // Without a Preferences section the company settings cannot be read; the window stays open
    // with COMPANYCHECK at 255.
    useCompany(kPayees);
    auto w = open();

    EXPECT_EQ(w->state(), WindowBase::State::Open);
    EXPECT_EQ(w->LOC.COMPANYCHECK, 255);
    click(*w, rowOf(*w, "Able, Ann (1)"), kValid, Qt::LeftButton, true);
    EXPECT_THAT(rows(*w)[0], HasSubstr("Not included | No | Able, Ann (1)"));
    // The refusal lists all four company fields and no employee field.
    EXPECT_THAT(prompts.messages(),
                ElementsAre("MESSAGE caption=\"Cannot set this employee to be included\" icon=Application buttons=Ok "
                            "text=\"You cannot include this employee, STP requires the following company information "
                            "to be corrected.|Company Name not set.|Company Phone Number not set.|Company Street Name "
                            "not set.|Company Town/Suburb Name not set.|\""));
}

TEST_F(StpWindowTest, FullFileReplacementAndUpdateEventExcludeEachOther)
{
    Prompts prompts("");
    useCompany(smallCompany());
    auto w = open();
    auto* full = w->findChild<QCheckBox*>("?LOC:FULLFILEREPLACEMENT");
    auto* update = w->findChild<QCheckBox*>("?LOC:UPDATEEVENT");
    struct Step { QCheckBox* box; bool full; bool update; };
    // Trace: checking one box unchecks the other, and clicking a checked box clears it. The LOC
    // fields follow the boxes as 1 or 0 after every click.
    const Step steps[] = {{full, true, false}, {update, false, true}, {full, true, false}, {full, false, false},
                          {update, false, true}, {update, false, false}};
    for (const Step& s : steps) {
        s.box->click();
        settle();
        EXPECT_EQ(full->isChecked(), s.full);
        EXPECT_EQ(update->isChecked(), s.update);
        EXPECT_EQ(w->LOC.FULLFILEREPLACEMENT, s.full ? 1 : 0);
        EXPECT_EQ(w->LOC.UPDATEEVENT, s.update ? 1 : 0);
    }
}

TEST_F(StpWindowTest, TypingInTheListLocatesAPayeeByName)
{
    Prompts prompts("");
    useCompany(smallCompany());
    auto w = open();
    QTableView* view = list(*w);
    // Typed letters build the locator and move the current row to the first matching name: "ba"
    // reaches Ben.
    key(view, Qt::Key_B, "b");
    key(view, Qt::Key_A, "a");
    EXPECT_EQ(text(*w, "?LOKATOR"), "ba");
    EXPECT_EQ(view->currentIndex().row(), rowOf(*w, "Baker, Ben (2)"));
    key(view, Qt::Key_Backspace);
    EXPECT_EQ(text(*w, "?LOKATOR"), "b");
    // A navigation key clears the locator; Up from Ben reaches Ann.
    key(view, Qt::Key_Up);
    EXPECT_EQ(text(*w, "?LOKATOR"), "");
    EXPECT_EQ(view->currentIndex().row(), rowOf(*w, "Able, Ann (1)"));
}

// The list model keeps the row it unpacked last; a row read again after the rows change is the
// new one, and a row's texts read at once are those its cells show one by one.
TEST_F(StpWindowTest, TheListShowsTheRowsOfItsLastRefresh)
{
    Prompts prompts("");
    useCompany(smallCompany());
    auto w = open();
    // A model of its own, filled by refresh() from the screen table the opened window built, so
    // the window must be opened first.
    StpPayeeListModel model;
    model.refresh();
    ASSERT_EQ(model.rowCount(), 2);
    std::vector<int> columns(StpPayeeListModel::kColumns);
    std::iota(columns.begin(), columns.end(), 0);
    std::vector<QString> texts(columns.size());
    // Row 1 is read before row 0, so the second read must unpack a row other than the one kept
    // from the first.
    for (int r : {1, 0}) {
        model.rowTexts(r, columns, texts);
        for (int c : columns)
            EXPECT_EQ(texts[std::size_t(c)].toStdString(), model.data(model.index(r, c), Qt::DisplayRole).toString().toStdString())
                << r << "," << c;
    }
    EXPECT_EQ(model.data(model.index(0, kName), Qt::DisplayRole).toString().toStdString(), "Able, Ann (1)");
    // What an amount column can hold at most: its largest amount's whole digits.
    constexpr int kInbGross = 4, kPayg = 8;
    // Reach is the widest text the column's largest amount could take, keeping its whole digits:
    // 2,100.00 gives 9,999.99 and 420.00 gives 999.99. A text column has none.
    EXPECT_EQ(model.reach()[kInbGross].toStdString(), "9,999.99");
    EXPECT_EQ(model.reach()[kPayg].toStdString(), "999.99");
    EXPECT_EQ(model.reach()[kName].toStdString(), "");

    // A row with every shown field set: each column shows its own.
    m_STPScreen.clear();
    MSTPS.PAYEEID = 9;
    MSTPS.NAME = "Aaron, Zed (9)";
    MSTPS.FINALEVENT = "Yes";
    MSTPS.TFN = "123456782";
    MSTPS.INCLUDEFLAG = 1;
    MSTPS.ERRORCODE = 7;
    // Each amount gets its position plus one, and PAYG is then overwritten, so every column's text
    // shows which field it comes from.
    const std::vector<DecimalField<7, 2>*> amounts{
        &MSTPS.INBGROSS, &MSTPS.CDEP,     &MSTPS.WORKINGHOLIDAYGROSS, &MSTPS.EXEMPTFOREIGN, &MSTPS.PAYG,     &MSTPS.SUPER,
        &MSTPS.ALLOWANCES, &MSTPS.DEDUCTIONS, &MSTPS.WORKPLACE,     &MSTPS.RESC,          &MSTPS.FBT,      &MSTPS.FBTEXEMPT,
        &MSTPS.ETPBOTH,  &MSTPS.LUMPSUMA, &MSTPS.LUMPSUMB,            &MSTPS.LUMPSUMD,      &MSTPS.LUMPSUME};
    for (std::size_t i = 0; i < amounts.size(); ++i) *amounts[i] = Decimal(int(i) + 1);
    MSTPS.PAYG = Decimal::fromText("-123456.78");
    ASSERT_EQ(m_STPScreen.add(), kNoError);
    model.refresh();
    model.rowTexts(0, columns, texts);
    QStringList shown;
    for (const QString& text : texts) shown << text;
    // Aaron sorts first. The row's texts run in column order: an empty Valid text, the final
    // event, name and TFN, the amounts, the error code 7 among them, and the payee ID 9 last.
    EXPECT_EQ(shown.join('|').toStdString(),
              "|Yes|Aaron, Zed (9)|123456782|1.00|2.00|3.00|4.00|-123,456.78|6.00|7.00|8.00|9.00|10.00|11.00|12.00|"
              "13.00|7|14.00|15.00|16.00|17.00|9");
    EXPECT_EQ(model.data(model.index(0, kValid), Qt::AccessibleTextRole).toString().toStdString(), "Included");
    // Ann moves to row 1 behind Aaron.
    EXPECT_EQ(model.row(1).PAYEEID, 1);
    EXPECT_EQ(model.reach()[kInbGross].toStdString(), "9,999.99");
    // -123,456.78 has six whole digits and a sign, so PAYG's reach becomes -999,999.99, while INB
    // Gross keeps 9,999.99 from Ann.
    EXPECT_EQ(model.reach()[kPayg].toStdString(), "-999,999.99");

    // An amount as wide as its picture may show as #s: its column has no reach.
    constexpr int kFbt = 14;
    for (const char* fbt : {"999999999.99", "99999999999.99"}) {
        m_STPScreen.clear();
        // records() grows with each add, so the two payees get different IDs.
        MSTPS.PAYEEID = m_STPScreen.records() + 10;
        MSTPS.NAME = "Zulu";
        MSTPS.FBT = Decimal::fromText(fbt);
        ASSERT_EQ(m_STPScreen.add(), kNoError);
    }
    model.refresh();
    // After amounts as wide as the picture, the FBT column has no reach.
    EXPECT_EQ(model.reach()[kFbt].toStdString(), "");
}

TEST_F(StpWindowTest, EnterStartsNoExport)
{
    Prompts prompts("");
    useCompany(smallCompany());
    auto w = open();
    // Return and keypad Enter go to the list and then to the window itself.
    for (QWidget* to : std::initializer_list<QWidget*>{list(*w), w.get()}) {
        key(to, Qt::Key_Return, "\r");
        key(to, Qt::Key_Enter, "\r", Qt::KeypadModifier);
    }
    // The window stays open and the log holds only its opening line.
    EXPECT_EQ(w->state(), WindowBase::State::Open);
    EXPECT_THAT(prompts.failures, IsEmpty());
    EXPECT_THAT(prompts.ui.log(), ElementsAre(HasSubstr("WINDOW open name=\"SingleTouchPayroll_Base\"")));
}

TEST_F(StpWindowTest, CtrlF12RevealsTheDeveloperListings)
{
    // Pressing the YTD button asks a question, which the script answers with Ok.
    Prompts prompts("answer \"Total Gross is made from \" Ok\n");
    useCompany(smallCompany());
    auto w = open();
    auto* ytd = w->findChild<QPushButton*>("?BUTTONYTD");
    EXPECT_FALSE(ytd->isVisible());
    EXPECT_FALSE(w->findChild<QLabel*>("?LOC:DEBUGSTRING")->isVisible());

    // Ctrl+F12 on the list makes the three listing buttons and the debug label visible.
    key(list(*w), Qt::Key_F12, {}, Qt::ControlModifier);
    for (const char* name : {"?BUTTONTHISPAY", "?BUTTONYTD", "?BUTTONALLOWANCES"})
        EXPECT_TRUE(w->findChild<QPushButton*>(name)->isVisible()) << name;
    EXPECT_TRUE(w->findChild<QLabel*>("?LOC:DEBUGSTRING")->isVisible());

    ytd->click();
    // The listing is copied to the clipboard; Ann's $2,100.00 is her year-to-date INB Gross.
    EXPECT_THAT(w->ytdListing(), HasSubstr("Employee 1\r\nINB Gross $2,100.00\r\n"));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), w->ytdListing());
    EXPECT_THAT(prompts.messages(), ElementsAre(HasSubstr("caption=\"Total Gross is made from \" icon=Question")));
}

// --- paths that close the window, run modally with the script driving it -------------------

class StpWindowRun : public StpWindowFixture {
protected:
    using Outcome = StpWindowOutcome;
    // Runs the window modally with the script driving it, and returns its log, failures and
    // eoyText.
    Outcome run(const std::string& script) { return runStpWindow(script); }

    std::string exportFolder() const { return (dir_ / "export").string(); }
};

TEST_F(StpWindowRun, ExportCancelledAtTheFolderDialogWritesNothingAndCloses)
{
    useCompany(smallCompany());
    // The folder dialog starts at "..\export"; cancelling it closes the window with eoyText "0"
    // and writes nothing.
    Outcome out = run("press ?LOOKUPFILE:2\nfolder cancel\n");
    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_THAT(out.log, ElementsAre(HasSubstr("WINDOW open name=\"SingleTouchPayroll_Base\""),
                                     "DO press ?LOOKUPFILE:2",
                                     "FOLDER caption=\"Select location for export file\" start=\"..\\\\export\"",
                                     "WINDOW close name=\"SingleTouchPayroll_Base\""));
    EXPECT_EQ(out.eoyText, "0");
    EXPECT_THAT(exported(), IsEmpty());
}

TEST_F(StpWindowRun, ExportWritesOnePayloadIntoTheChosenFolderAndCloses)
{
    useCompany(smallCompany());
    // One file is written into the chosen folder, named for run 2.
    Outcome out = run("press ?LOOKUPFILE:2\nfolder " + exportFolder() + "\n");
    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_EQ(out.log.back(), "WINDOW close name=\"SingleTouchPayroll_Base\"");
    ASSERT_EQ(exported().size(), 1u);
    EXPECT_THAT(exported()[0], HasSubstr("(2).JSON"));
}

TEST_F(StpWindowRun, AnExportThatCannotBeWrittenLeavesTheWindowOpenForAnotherFolder)
{
    useCompany(smallCompany());
    const std::string missing = (dir_ / "missing").string();
    // A missing folder makes the write fail: the Hand message names the folder joined with "/" to
    // the file name, and the window stays open for a second try.
    Outcome out = run("press ?LOOKUPFILE:2\nfolder " + missing + "\nanswer \"Export Error\" Ok\n"
                      "press ?LOOKUPFILE:2\nfolder " + exportFolder() + "\n");
    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_THAT(out.log, ElementsAre(HasSubstr("WINDOW open"), "DO press ?LOOKUPFILE:2", HasSubstr("FOLDER"),
                                     HasSubstr("MESSAGE caption=\"Export Error\" icon=Hand buttons=Ok text=\"The STP "
                                               "export file could not be written:|" + missing + "/STPEXPORT_"),
                                     "DO press ?LOOKUPFILE:2", HasSubstr("FOLDER"),
                                     "WINDOW close name=\"SingleTouchPayroll_Base\""));
    ASSERT_EQ(exported().size(), 1u);
    EXPECT_THAT(exported()[0], HasSubstr("(2).JSON"));
}

// `accept` is the double click on a row's first cell, the Valid column: Ann (row 1) is left out
// of the export, and Ben (row 2), who lacks details, says why he cannot be included.
TEST_F(StpWindowRun, AcceptOnAPayeeRowActsAsTheDoubleClickOnItsValidMark)
{
    useCompany(smallCompany());
    // Script rows count from 1: accepting row 1 takes Ann out, and accepting row 2 is refused for
    // Ben. With nobody left, the export answers "no valid employees" and writes nothing.
    Outcome out = run("accept ?BROWSE:1 1\naccept ?BROWSE:1 2\nanswer \"Cannot set this employee to be included (1)\" Ok\n"
                      "press ?LOOKUPFILE:2\nfolder " + exportFolder() + "\nanswer \"Export Error\" Ok\n");
    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_THAT(out.log, ::testing::Contains(HasSubstr("text=\"There are no valid employees to export.\"")));
    EXPECT_THAT(exported(), IsEmpty());
}

TEST_F(StpWindowRun, ExportWithNobodyIncludedIsRefused)
{
    // Ann's TFN is missing too, so no payee of run 2 is valid.
    std::string source = smallCompany();
    // "TAXFILENO=123456782" is 19 characters; find gives its first occurrence, Ann's.
    source.replace(source.find("TAXFILENO=123456782"), 19, "TAXFILENO=");
    useCompany(source);
    Outcome out = run("press ?LOOKUPFILE:2\nfolder " + exportFolder() + "\nanswer \"Export Error\" Ok\n");
    EXPECT_THAT(out.failures, IsEmpty());
    // The refusal comes after the folder is chosen, with the Connection icon, and then the window
    // closes.
    EXPECT_THAT(out.log, ElementsAre(HasSubstr("WINDOW open"), "DO press ?LOOKUPFILE:2", HasSubstr("FOLDER"),
                                     "MESSAGE caption=\"Export Error\" icon=Connection buttons=Ok "
                                     "text=\"There are no valid employees to export.\"",
                                     "WINDOW close name=\"SingleTouchPayroll_Base\""));
    EXPECT_THAT(exported(), IsEmpty());
}

TEST_F(StpWindowRun, APayeeWithoutItsTfnDeclarationDatesStopsTheExport)
{
    // Ben reports his TFN declaration but has no date for it; he is not included, yet the
    // export is refused for him.
    std::string source = smallCompany();
    // "STARTED=2025-07-01" is 18 characters and occurs only in Ben's record, so only Ben gets
    // TFNYESNO=1, with no TFN date.
    source.replace(source.find("STARTED=2025-07-01"), 18, "STARTED=2025-07-01 | TFNYESNO=1");
    useCompany(source);
    Outcome out = run("press ?LOOKUPFILE:2\nfolder " + exportFolder() + "\npress ?CLOSE\n");
    EXPECT_THAT(out.failures, IsEmpty());
    // The TFN error window opens over the main one; closing it also closes the main window, and
    // nothing is written.
    EXPECT_THAT(out.log, ElementsAre(HasSubstr("WINDOW open name=\"SingleTouchPayroll_Base\""),
                                     "DO press ?LOOKUPFILE:2", HasSubstr("FOLDER"),
                                     HasSubstr("WINDOW open name=\"NaughtyTfnError\""), "DO press ?CLOSE",
                                     "WINDOW close name=\"NaughtyTfnError\"",
                                     "WINDOW close name=\"SingleTouchPayroll_Base\""));
    EXPECT_THAT(exported(), IsEmpty());
}

// Keeps the text of the crossing-year warning as it is shown.
struct CrossoverWarning : QObject {
    // The filter watches every object of the application, so it must exist before the run and is
    // removed when it is destroyed.
    CrossoverWarning() { qApp->installEventFilter(this); }
    ~CrossoverWarning() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The text is taken when the crossover window is shown; returning false lets every event
        // go on as usual.
        if (event->type() == QEvent::Show)
            if (auto* window = dynamic_cast<STP_EOY_CrossoverWindow*>(watched))
                text = window->text();
        return false;
    }
    std::string text;
};

TEST_F(StpWindowRun, ARunAcrossTheFinancialYearIsWarnedAboutAndNotExported)
{
    std::string source = smallCompany();
    // Run 2's first pay, in date-paid mode: paid in July (DATE), for the period ending in June
    // (DATEPAID).
    source.replace(source.find("DATE=2025-07-23 | DATEPAID=2025-07-18 | GROSS=1100.00"), 53,
                   "DATE=2025-07-23 | DATEPAID=2025-06-27 | GROSS=1100.00");
    useCompany(source);
    CrossoverWarning warning;
    Outcome out = run("press ?LOOKUPFILE:2\npress ?B_OK\n");
    EXPECT_THAT(out.failures, IsEmpty());
    // Each date in its own role.
    EXPECT_THAT(warning.text, HasSubstr("the date the run was scheduled for is 27 JUN 2025"));
    EXPECT_THAT(warning.text, HasSubstr("the actual date the run was occurred on is 23 JUL 2025"));
    EXPECT_THAT(out.log, ElementsAre(HasSubstr("WINDOW open name=\"SingleTouchPayroll_Base\""),
                                     "DO press ?LOOKUPFILE:2", HasSubstr("WINDOW open name=\"STP_EOY_Crossover\""),
                                     "DO press ?B_OK", "WINDOW close name=\"STP_EOY_Crossover\"",
                                     "WINDOW close name=\"SingleTouchPayroll_Base\""));
    // The crossover leaves eoyText "1", and nothing is exported.
    EXPECT_EQ(out.eoyText, "1");
    EXPECT_THAT(exported(), IsEmpty());
}

TEST_F(StpWindowRun, CancellingTheYearEndQuestionChangesNothingAndCloses)
{
    useCompany(smallCompany());
    // The year-end question is cancelled; the message confirms nothing changed, then the window
    // closes with eoyText "1".
    Outcome out = run("press ?B_EFY_V2\npress ?B_CANCEL\nanswer \"Process Cancelled\" Ok\n");
    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_THAT(out.log, ElementsAre(HasSubstr("WINDOW open name=\"SingleTouchPayroll_Base\""), "DO press ?B_EFY_V2",
                                     HasSubstr("WINDOW open name=\"STP_EOY_Question\""), "DO press ?B_CANCEL",
                                     "WINDOW close name=\"STP_EOY_Question\"",
                                     "MESSAGE caption=\"Process Cancelled\" icon=Exclamation buttons=Ok "
                                     "text=\"Your data has not been changed.\"",
                                     "WINDOW close name=\"SingleTouchPayroll_Base\""));
    EXPECT_EQ(out.eoyText, "1");
}

TEST_F(StpWindowRun, CloseEndsTheWindowWithBlankAnswer)
{
    useCompany(smallCompany());
    // A plain close leaves eoyText empty and writes nothing.
    Outcome out = run("press ?CLOSE\n");
    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_EQ(out.eoyText, "");
    EXPECT_THAT(exported(), IsEmpty());
}

} // namespace
} // namespace kvt::testing
