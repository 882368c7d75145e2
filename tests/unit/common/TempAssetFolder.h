// A fresh asset folder with a pages/ folder in it for one test: the game reads its assets from
// here until the test ends, then from wherever it read them before.
#pragma once

#include <filesystem>
#include <string>

#include "engine/Resources.h"
#include "unit/common/TempDir.h"

namespace gridhold::test {

class TempAssetFolder : public TempDir {
public:
    TempAssetFolder() : _previous(engine::Resources::assetFolder()) {
        engine::Resources::SetAssetFolder(path());
        std::filesystem::create_directories(*this / "pages");
    }
    ~TempAssetFolder() { engine::Resources::SetAssetFolder(_previous); }

private:
    std::string _previous;
};

}  // namespace gridhold::test
