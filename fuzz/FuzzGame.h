// What the fuzz targets share: the headless game run the way the binary runs it, on a fresh data
// folder, with chosen assets replaced by the fuzzer's bytes, and the log kept quiet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/Options.h"

namespace gridhold::fuzz {

// The fuzzer's input as text.
std::string Text(const std::uint8_t* data, std::size_t size);

// Stops a target with a message when a property that must hold does not (libFuzzer keeps the input).
void Require(bool holds, std::string_view what);

class FuzzGame {
public:
    FuzzGame();
    ~FuzzGame();

    // An empty data folder, created afresh for each input.
    const std::string& dataDir() const { return _dataDir; }
    std::string DataFile(const std::string& name) const { return _dataDir + "/" + name; }
    void ResetDataDir();

    // Asset files (paths below the asset folder, e.g. "ItemsCollection.json") read with these bytes instead.
    std::map<std::string, std::string> replacedAssets;

    // Headless options for a short reproducible run on the data folder.
    Options RunOptions(long long frames) const;
    // Runs the game like the binary does and returns its exit status; once the village stands
    // (the scene manager holds items), onceItStands runs one time between two frames.
    int Run(const Options& options, const std::function<void()>& onceItStands = {});

private:
    std::string _dataDir;
};

}  // namespace gridhold::fuzz
