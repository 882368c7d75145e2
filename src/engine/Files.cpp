#include "engine/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine::Files {
namespace fs = std::filesystem;
namespace {
std::string g_dataPath = ".";
bool g_crashBeforeRename = false;
WriteObserver g_writeObserver;
}  // namespace

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return DirectoryExists(path);
}

std::optional<std::string> ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteAllText(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Error("Cannot write " + temporary);
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            Log::Error("Cannot write " + temporary);
            return false;
        }
    }
    if (g_crashBeforeRename) return false;
    if (!Rename(temporary, path)) return false;
    if (g_writeObserver) g_writeObserver(path);
    return true;
}

bool Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) Log::Error("Cannot rename " + from + " to " + to + ": " + ec.message());
    return !ec;
}

const std::string& persistentDataPath() { return g_dataPath; }
void SetPersistentDataPath(std::string path) { g_dataPath = std::move(path); }
void SetWriteObserver(WriteObserver observer) { g_writeObserver = std::move(observer); }
void SimulateCrashBeforeRename(bool crash) { g_crashBeforeRename = crash; }

}  // namespace engine::Files
