// The rules of items, the grid and the base file know no interface and no sound: nothing they
// include, directly or through the headers they include, comes from src/ui or src/sound. The
// interface and the sound subscribe to the items instead, so a simulated raid is the same game
// with nothing to show or hear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "unit/common/TempDir.h"

namespace gridhold::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kRulesFolders = {"items", "grid", "persistence"};
const std::vector<std::string> kKnownOnlyBySubscribing = {"ui/", "sound/"};

// The game's includes, named as they are written: relative to the source folder.
class IncludeGraph {
public:
    explicit IncludeGraph(fs::path sourceFolder) : _root(std::move(sourceFolder)) {}

    // Every header the file includes, directly or through other headers of the game.
    std::set<std::string> Reached(const std::string& file) {
        std::set<std::string> reached;
        std::vector<std::string> toRead{file};
        while (!toRead.empty()) {
            const std::string next = toRead.back();
            toRead.pop_back();
            for (const std::string& header : Direct(next))
                if (reached.insert(header).second) toRead.push_back(header);
        }
        return reached;
    }

    // "FILE reaches HEADER" for each file under the folders and each header it reaches in one of
    // the forbidden folders.
    std::vector<std::string> Breaches(const std::vector<std::string>& folders, const std::vector<std::string>& forbidden) {
        std::vector<std::string> breaches;
        for (const std::string& file : FilesUnder(folders))
            for (const std::string& header : Reached(file))
                for (const std::string& prefix : forbidden)
                    if (header.starts_with(prefix)) breaches.push_back(file + " reaches " + header);
        return breaches;
    }

    std::set<std::string> FilesUnder(const std::vector<std::string>& folders) const {
        std::set<std::string> files;
        for (const std::string& folder : folders) {
            if (!fs::is_directory(_root / folder)) continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_root / folder))
                if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), _root).generic_string());
        }
        return files;
    }

private:
    const std::vector<std::string>& Direct(const std::string& file) {
        if (auto known = _direct.find(file); known != _direct.end()) return known->second;
        static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
        std::vector<std::string>& headers = _direct[file];
        std::ifstream in(_root / file);  // a header outside the game's sources includes nothing here
        std::smatch match;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, match, kInclude)) headers.push_back(match[1]);
        return headers;
    }

    fs::path _root;
    std::map<std::string, std::vector<std::string>> _direct;
};

void Write(const TempDir& root, const std::string& file, const std::string& text) {
    fs::create_directories(fs::path(root / file).parent_path());
    std::ofstream(root / file) << text;
}

TEST(RulesIncludes, ItemsGridAndBaseFileReachNoInterfaceOrSoundHeader) {
    IncludeGraph game(fs::path(GRIDHOLD_SOURCE_DIR) / "src");
    // The walk reads the real sources: each folder has files, and an item's code reaches the
    // engine's components only through its own header.
    for (const std::string& folder : kRulesFolders) EXPECT_FALSE(game.FilesUnder({folder}).empty()) << folder;
    EXPECT_TRUE(game.Reached("items/BaseItemScriptPlacement.cpp").contains("engine/Component.h"));

    for (const std::string& breach : game.Breaches(kRulesFolders, kKnownOnlyBySubscribing)) ADD_FAILURE() << breach;
}

TEST(RulesIncludes, FindsAnInterfaceHeaderDirectOrBehindAnotherHeader) {
    TempDir source;
    Write(source, "items/Tower.cpp", "#include \"items/Tower.h\"\n#include <vector>\n");
    Write(source, "items/Tower.h", "#pragma once\n  #  include \"ui/HealthBar.h\"\n");
    Write(source, "ui/HealthBar.h", "#pragma once\n#include \"engine/Component.h\"\n");
    Write(source, "grid/Cells.cpp", "#include \"grid/Cells.h\"\n#include \"sound/Steps.h\"\n");
    Write(source, "grid/Cells.h", "#pragma once\n#include \"grid/Cells.h\"\n");  // includes itself
    Write(source, "persistence/Save.cpp", "#include \"engine/Files.h\"\n// not \"ui/Window.h\"\n");
    Write(source, "scene/Scene.cpp", "#include \"ui/Window.h\"\n");  // the scene may

    IncludeGraph planted{fs::path(source.path())};
    const std::vector<std::string> expected = {"grid/Cells.cpp reaches sound/Steps.h", "items/Tower.cpp reaches ui/HealthBar.h",
                                               "items/Tower.h reaches ui/HealthBar.h"};
    EXPECT_EQ(planted.Breaches(kRulesFolders, kKnownOnlyBySubscribing), expected);
}

}  // namespace
}  // namespace gridhold::test
