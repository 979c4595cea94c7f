/*
 * Checks the dictionary's file table as a whole. Every declared file must have a distinct label
 * and prefix. The field checks, the new-record defaults and the relations may name only files,
 * fields and keys that exist in the layouts they refer to.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/DictionaryTables.h"
#include "data/FileList.h"

using namespace kvt;

namespace {
// Looks a file up by label and fails the current test when none is found. It then returns a static
// default FileDecl whose layout is null, so callers must test layout before going on.
const FileDecl& fileOf(const std::string& label)
{
    const FileDecl* d = findFileDecl(label);
    EXPECT_NE(d, nullptr) << label;
    static FileDecl none;
    return d ? *d : none;
}
} // namespace

TEST(Dictionary, HoldsSixtySevenFilesWithDistinctLabelsAndPrefixes)
{
    std::set<std::string> labels, prefixes;
    for (const FileDecl* d : allFileDecls()) {
        labels.insert(d->label);
        prefixes.insert(d->prefix);
    }
    EXPECT_EQ(allFileDecls().size(), 67u);
    EXPECT_EQ(labels.size(), 67u);
    EXPECT_EQ(prefixes.size(), 67u);
    // Keys with an empty component list are counted rather than rejected. Giving components to
    // such a key, or adding one, changes the expected total of 33.
    std::size_t noComponents = 0;
    for (const FileDecl* d : allFileDecls())
        for (const auto& k : d->layout->keys) noComponents += k.components.empty();
    EXPECT_EQ(noComponents, 33u);
}

TEST(Dictionary, RulesNameExistingFilesFieldsAndKeys)
{
    for (const auto& c : fieldChecks()) {
        const FileDecl& d = fileOf(c.file);
        if (d.layout) {
            EXPECT_NE(d.layout->field(c.field), nullptr) << c.file << ":" << c.field;
        }
    }
    for (const auto& f : newRecordDefaults()) {
        const FileDecl& d = fileOf(f.file);
        if (d.layout) {
            EXPECT_NE(d.layout->field(f.field), nullptr) << f.file << ":" << f.field;
        }
    }
    for (const auto& r : relationTable()) {
        const FileDecl& p = fileOf(r.parent);
        const FileDecl& c = fileOf(r.child);
        // An unknown parent or child has already failed inside fileOf. Skipping the relation here
        // keeps the loop from using the placeholder's null layout.
        if (!p.layout || !c.layout) continue;
        EXPECT_NE(c.layout->key(r.childKey), nullptr) << r.child << ":" << r.childKey;
        for (const auto& [pf, cf] : r.links) {
            EXPECT_NE(p.layout->field(pf), nullptr) << r.parent << ":" << pf;
            EXPECT_NE(c.layout->field(cf), nullptr) << r.child << ":" << cf;
        }
    }
    EXPECT_EQ(fieldChecks().size(), 47u);
    EXPECT_EQ(relationTable().size(), 60u);
}
