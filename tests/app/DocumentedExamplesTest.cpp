// The runnable examples of docs/testing.md, run as written: each ```sh block, started from a
// folder in which build-test is this build tree and docs the source tree's docs, must end well and
// print exactly the ```text block that follows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"

namespace {

struct Example {
    int line = 0;  // of the ```sh fence
    std::string commands;
    std::string output;
};

// Each ```sh block with the ```text block after it; a block without its output is an example
// with nothing to compare, which the test reports.
std::vector<Example> examplesIn(const std::string& doc)
{
    std::vector<Example> examples;
    std::istringstream in(doc);
    std::string text;
    std::string* into = nullptr;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (into) {
            if (line == "```")
                into = nullptr;
            else
                *into += line + "\n";
        } else if (line == "```sh") {
            examples.push_back({number, {}, {}});
            into = &examples.back().commands;
        } else if (line == "```text" && !examples.empty()) {
            into = &examples.back().output;
        }
    }
    return examples;
}

TEST(DocumentedExamples, RunAsWrittenAndPrintWhatTheDocumentShows)
{
    std::ifstream file(std::filesystem::path(KVT_SOURCE_DIR) / "docs" / "testing.md");
    std::ostringstream doc;
    doc << file.rdbuf();
    const std::vector<Example> examples = examplesIn(doc.str());
    ASSERT_FALSE(examples.empty());

    for (const Example& example : examples) {
        SCOPED_TRACE("docs/testing.md line " + std::to_string(example.line));
        ASSERT_FALSE(example.output.empty()) << "the example has no ```text block after it";
        const kvt::TempDir temp;
        const std::filesystem::path& root = temp.path();
        std::filesystem::create_directories(root / "tmp");
        std::filesystem::create_directory_symlink(KVT_BINARY_DIR, root / "build-test");
        std::filesystem::create_directory_symlink(std::filesystem::path(KVT_SOURCE_DIR) / "docs", root / "docs");
        std::ofstream(root / "example.sh") << example.commands;
        // The example's own temporary folders go inside root, and leave with it.
        const kvt::ProgramResult r = kvt::runCommand("cd " + kvt::shellQuote(root.string()) + " && TMPDIR=" +
                                                     kvt::shellQuote((root / "tmp").string()) +
                                                     " bash -e example.sh 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, example.output);
    }
}

} // namespace
