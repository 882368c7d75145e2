// A --script file: parsed, and when it parses, played on the headless village for a few seconds
// (taps, drags and waits turned into pointer events through the camera).
#include <fstream>

#include "engine/InputScript.h"
#include "fuzz/FuzzGame.h"

using namespace gridhold::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzGame game;
    const std::string text = Text(data, size);
    engine::InputScript script;
    std::string error;
    if (!script.Parse(text, error)) return 0;
    game.ResetDataDir();
    const std::string path = game.DataFile("play.txt");
    std::ofstream(path, std::ios::binary) << text;
    gridhold::Options options = game.RunOptions(40);
    options.script = path;
    game.Run(options);
    return 0;
}
