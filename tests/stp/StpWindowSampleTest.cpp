// The STP window on the sample company as a person first sees it: the latest run's payees in
// columns wide enough for what they hold. Leaves a picture of the window in the build folder
// (stp-window.png) for a look by eye.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QPixmap>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>

#include <filesystem>
#include <memory>

#include "stp/SingleTouchPayroll_Base.h"
#include "stp/StpPayeeListModel.h"
#include "tests/platform/ui/ListColumns.h"
#include "tests/stp/StpWindowFixture.h"

namespace kvt::testing {
namespace {

class StpWindowSample : public StpWindowFixture {
protected:
    // A copy of the sample company the build made, or false when the build has not made it.
    bool useSampleCompany()
    {
        const std::filesystem::path sample = std::filesystem::path(KVT_BINARY_DIR) / "sample" / "HARBOURSIDE.TPS";
        if (!std::filesystem::exists(sample))
            return false;
        for (const auto& file : companyFilePaths(sample))
            if (std::filesystem::exists(file))
                std::filesystem::copy_file(file, dir_ / file.filename());
        company_ = dir_ / sample.filename();
        CompanyFilePath = company_.string();
        composeFileNames(company_.string(), dir_.string() + "\\");
        return true;
    }
};

TEST_F(StpWindowSample, EveryCellOfTheLatestRunIsReadableAtTheDefaultSize)
{
    if (!useSampleCompany())
        GTEST_SKIP() << "the sample company has not been built";
    Prompts prompts("");
    auto window = std::make_unique<StpWindow>();
    window->show();
    settle();
    auto* list = window->findChild<QTableView*>("?BROWSE:1");
    QAbstractItemModel* model = list->model();
    ASSERT_EQ(model->rowCount(), 5);  // run 3 pays five employees

    EXPECT_EQ(test::cutColumns(*list, *list->horizontalHeader()), std::vector<std::string>{});
    // The columns are wider than the window together; the list scrolls sideways to reach them.
    EXPECT_TRUE(list->horizontalScrollBar()->maximum() > 0);
    EXPECT_EQ(list->columnWidth(StpPayeeListModel::kErrorCodeColumn), 0);
    EXPECT_EQ(list->columnWidth(StpPayeeListModel::kPayeeIdColumn), 0);

    // Written whole under another name and then renamed, as runs of the suite may overlap.
    QSaveFile picture(QString::fromStdString((std::filesystem::path(KVT_BINARY_DIR) / "stp-window.png").string()));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    ASSERT_TRUE(window->grab().save(&picture, "PNG"));
    EXPECT_TRUE(picture.commit());
}

} // namespace
} // namespace kvt::testing
