/*
 * Loads the village's base file into _gameData, serves and edits it there, and writes the whole
 * document back after a change. Awake must run before the other instance methods, since it fills
 * the state they share: _gameData, the text last known to be on disk (_fileText) and the
 * pending-repair flag. Edits go through RecordPlacement or the scene's own records and end in
 * SaveDataBase, which picks the target path, puts a repaired file's old text aside and only then
 * writes. Enemy bases take a separate path: they are parsed from resources, returned by value and
 * never touch _gameData.
 */
#include "persistence/DataBaseManager.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"

namespace gridhold {

namespace {
// Drops the opening brace, the quoted key "sceneData" and the colon, and the closing brace.
constexpr std::size_t kEnemyPrefixLength = 13;

// Truncation toward zero: 12.7 is cell 12, -0.5 is cell 0.
int CellOf(float coordinate) { return static_cast<int>(coordinate); }

// Cuts at the last slash, so "/data/StreamingAssets/db.json" gives "/data/StreamingAssets". A path
// without a slash would come back whole; the callers here pass paths ending in kGameDataFilePath,
// which has one.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
}  // namespace

// Two builder huts and 35 trees in the north-east corner.
const std::string& DataBaseManager::DefaultSceneData() {
    // The adjacent literals join into one string, built on the first call. It is a bare placement
    // list with "items" at the top and no "sceneData" wrapper, because SceneData::FromJson reads
    // it.
    static const std::string text =
        R"({"items":[)"
        R"({"instanceId":1,"itemId":3635,"posX":37,"posZ":19},{"instanceId":86916,"itemId":5341,"posX":42,"posZ":39},)"
        R"({"instanceId":86917,"itemId":3635,"posX":32,"posZ":12},{"instanceId":77332,"itemId":5341,"posX":31,"posZ":40},)"
        R"({"instanceId":21622,"itemId":5341,"posX":33,"posZ":41},{"instanceId":27640,"itemId":5341,"posX":35,"posZ":41},)"
        R"({"instanceId":49978,"itemId":5341,"posX":40,"posZ":39},{"instanceId":17499,"itemId":5341,"posX":43,"posZ":30},)"
        R"({"instanceId":80451,"itemId":5341,"posX":40,"posZ":35},{"instanceId":85859,"itemId":5341,"posX":32,"posZ":39},)"
        R"({"instanceId":58342,"itemId":1251,"posX":30,"posZ":40},{"instanceId":67801,"itemId":5341,"posX":30,"posZ":41},)"
        R"({"instanceId":41858,"itemId":5341,"posX":34,"posZ":40},{"instanceId":31873,"itemId":5341,"posX":33,"posZ":39},)"
        R"({"instanceId":37453,"itemId":5341,"posX":36,"posZ":39},{"instanceId":63226,"itemId":5341,"posX":35,"posZ":39},)"
        R"({"instanceId":26527,"itemId":5341,"posX":37,"posZ":41},{"instanceId":51181,"itemId":5341,"posX":38,"posZ":39},)"
        R"({"instanceId":58088,"itemId":5341,"posX":39,"posZ":37},{"instanceId":50036,"itemId":5341,"posX":42,"posZ":37},)"
        R"({"instanceId":15387,"itemId":5341,"posX":42,"posZ":35},{"instanceId":47032,"itemId":5341,"posX":41,"posZ":34},)"
        R"({"instanceId":66832,"itemId":5341,"posX":43,"posZ":33},{"instanceId":17459,"itemId":5341,"posX":39,"posZ":41},)"
        R"({"instanceId":75306,"itemId":5341,"posX":43,"posZ":32},{"instanceId":38803,"itemId":5341,"posX":43,"posZ":28},)"
        R"({"instanceId":77374,"itemId":5341,"posX":29,"posZ":42},{"instanceId":47941,"itemId":5341,"posX":28,"posZ":41},)"
        R"({"instanceId":62227,"itemId":5341,"posX":28,"posZ":39},{"instanceId":43477,"itemId":5341,"posX":38,"posZ":35},)"
        R"({"instanceId":45500,"itemId":5341,"posX":42,"posZ":26},{"instanceId":20055,"itemId":5341,"posX":38,"posZ":33},)"
        R"({"instanceId":31352,"itemId":5341,"posX":30,"posZ":38},{"instanceId":80700,"itemId":5341,"posX":32,"posZ":38},)"
        R"({"instanceId":66682,"itemId":5341,"posX":31,"posZ":37},{"instanceId":92946,"itemId":5341,"posX":27,"posZ":41},)"
        R"({"instanceId":25391,"itemId":5341,"posX":24,"posZ":40})"
        R"(]})";
    return text;
}

// A town centre walled in with a gold storage outside, two army camps, two towers, a barrack and a gold mine.
const std::string& DataBaseManager::BuiltInEnemySceneData() {
    // The same bare form as the default village: it must start at "items", as ParseBuiltIn does
    // not strip a "sceneData" wrapper the way GetEnemyScene does for the shipped bases.
    static const std::string text =
        R"({"items":[)"
        R"({"instanceId":2,"itemId":2496,"posX":22,"posZ":22},{"instanceId":3,"itemId":2728,"posX":13,"posZ":32},)"
        R"({"instanceId":4,"itemId":2728,"posX":9,"posZ":26},{"instanceId":59892,"itemId":4764,"posX":15,"posZ":26},)"
        R"({"instanceId":53849,"itemId":7666,"posX":27,"posZ":20},{"instanceId":35433,"itemId":7666,"posX":27,"posZ":21},)"
        R"({"instanceId":77656,"itemId":7666,"posX":27,"posZ":19},{"instanceId":23515,"itemId":7666,"posX":26,"posZ":19},)"
        R"({"instanceId":65764,"itemId":7666,"posX":19,"posZ":28},{"instanceId":44381,"itemId":7666,"posX":20,"posZ":19},)"
        R"({"instanceId":98990,"itemId":7666,"posX":25,"posZ":19},{"instanceId":26088,"itemId":7666,"posX":19,"posZ":22},)"
        R"({"instanceId":67953,"itemId":7666,"posX":19,"posZ":25},{"instanceId":66357,"itemId":7666,"posX":19,"posZ":27},)"
        R"({"instanceId":47611,"itemId":7666,"posX":23,"posZ":19},{"instanceId":33764,"itemId":7666,"posX":19,"posZ":23},)"
        R"({"instanceId":63502,"itemId":7666,"posX":27,"posZ":23},{"instanceId":45198,"itemId":7666,"posX":27,"posZ":22},)"
        R"({"instanceId":77620,"itemId":7666,"posX":24,"posZ":19},{"instanceId":67559,"itemId":7666,"posX":19,"posZ":21},)"
        R"({"instanceId":44433,"itemId":7666,"posX":19,"posZ":19},{"instanceId":97899,"itemId":7666,"posX":19,"posZ":20},)"
        R"({"instanceId":12916,"itemId":7666,"posX":19,"posZ":26},{"instanceId":16064,"itemId":7666,"posX":19,"posZ":29},)"
        R"({"instanceId":70900,"itemId":7666,"posX":21,"posZ":19},{"instanceId":99623,"itemId":7666,"posX":22,"posZ":19},)"
        R"({"instanceId":40703,"itemId":7666,"posX":21,"posZ":29},{"instanceId":92164,"itemId":7666,"posX":27,"posZ":26},)"
        R"({"instanceId":91485,"itemId":7666,"posX":20,"posZ":29},{"instanceId":75443,"itemId":7666,"posX":27,"posZ":29},)"
        R"({"instanceId":99455,"itemId":7666,"posX":27,"posZ":25},{"instanceId":77706,"itemId":7666,"posX":27,"posZ":27},)"
        R"({"instanceId":87534,"itemId":7666,"posX":22,"posZ":29},{"instanceId":67667,"itemId":7666,"posX":27,"posZ":24},)"
        R"({"instanceId":58080,"itemId":7666,"posX":19,"posZ":18},{"instanceId":10131,"itemId":7666,"posX":23,"posZ":29},)"
        R"({"instanceId":12489,"itemId":7666,"posX":24,"posZ":29},{"instanceId":27546,"itemId":7666,"posX":25,"posZ":29},)"
        R"({"instanceId":24874,"itemId":7666,"posX":26,"posZ":29},{"instanceId":60340,"itemId":7666,"posX":27,"posZ":28},)"
        R"({"instanceId":36894,"itemId":4764,"posX":15,"posZ":19},{"instanceId":66286,"itemId":9074,"posX":21,"posZ":30},)"
        R"({"instanceId":21809,"itemId":8833,"posX":9,"posZ":18},{"instanceId":31911,"itemId":3265,"posX":12,"posZ":12})"
        R"(]})";
    return text;
}

void DataBaseManager::Awake() {
    instance = this;
    EnsureGameDataFileExists();
}

std::string DataBaseManager::BaseFilePath() const { return engine::Files::persistentDataPath() + gameDataFilePath; }

// Ends in one of three ways: no file, so an empty village is written; a file read without doubt,
// which is adopted and left untouched; or a file unreadable or in doubt, which is moved aside
// before a new one is written.
void DataBaseManager::EnsureGameDataFileExists() {
    // Starting from an empty state matters for the early exits: the save for a missing file writes
    // exactly this empty village, and an empty _linkedVillage sends that save to db.json itself.
    _gameData = GameData{};
    _linkedVillage.clear();
    _fileText.clear();
    const std::string path = BaseFilePath();
    engine::Files::CreateDirectory(FolderOf(path));
    engine::Files::RemoveLeftoverTemporaries(FolderOf(path));
    // A folder in the file's place goes aside as an unreadable file does: no save could replace it.
    if (!engine::Files::FileExists(path) && !engine::Files::DirectoryExists(path)) {
        // The name can be taken although neither a file nor a folder is found there. The report is
        // skipped then, since its message says that there is no base file.
        if (!engine::Files::NameTaken(path)) ReportVillageKeptAside(path);
        // This writes the village without placements. The default one comes in at the first
        // GetScene, which finds the list empty.
        SaveDataBase();
        return;
    }
    std::string error;
    auto text = engine::Files::ReadAllText(path, engine::Files::kMaxReadBytes, &error);
    BaseFileNotes notes;
    // When the read fails, error already holds its reason and the parse is skipped, so a single
    // message serves both kinds of failure further down.
    auto stored = text ? GameData::FromJson(*text, error, notes) : std::nullopt;
    // A village in doubt is adopted too. With a key repeated in one object, for example, the
    // parser keeps the last value, and that reading is what the player goes on with.
    if (stored) _gameData = std::move(*stored);
    if (stored && notes.doubt.empty()) {
        _linkedVillage = engine::Files::SymbolicLinkTarget(path).value_or("");
        // Kept exactly as read, not as ToJson would write it, so that a later copy put aside
        // matches the player's file. The move has to come after FromJson, which still needs the
        // text.
        _fileText = std::move(*text);
        NoteRepairs(path, notes.repairs);
        return;
    }
    // The file goes aside as it is before anything is written over it; the village is what could be read.
    if (stored)
        KeepFileAside(path, "may hold more than its placements (" + notes.doubt + ")", "the village is what could be read");
    else
        KeepFileAside(path, "cannot be read (" + error + ")", "the village starts afresh");
    SaveDataBase();
}

// Only logs; the caller goes on to write a new village. The two tags must match those given to
// FreeAsidePath by ReplaceBaseFile and KeepFileAside, or the kept files would not be found.
void DataBaseManager::ReportVillageKeptAside(const std::string& path) {
    if (auto aside = engine::Files::NewestKeptAside(path, {"replaced", "unreadable"}))
        engine::Log::Error("There is no base file " + path + ", but " + *aside +
                           " was kept aside and may hold the village; it is left as it is and a new village starts");
}

void DataBaseManager::NoteRepairs(const std::string& path, const std::vector<std::string>& repairs) {
    for (const std::string& repair : repairs)
        engine::Log::Error("The base file " + path + ": " + repair +
                           "; the file is kept aside as it is before the first save that changes it");
    // Only ever sets the flag, and writes nothing yet. A posX of 12.7, for instance, is read as 12
    // and reported, and the file keeps its 12.7 until a save would change it.
    if (!repairs.empty()) _keepBeforeChange = true;
}

// The flag must be set before the save, because KeepFileBeforeChange looks at it there. The file
// may have been read without any repair, so the flag cannot be assumed to be set already.
void DataBaseManager::SaveRepairedVillage() {
    _keepBeforeChange = true;
    SaveDataBase();
}

bool DataBaseManager::KeepFileBeforeChange(const std::string& path, const std::string& text, std::string& why) {
    // Equal text leaves the flag set: nothing is lost by that write, and the copy is still due
    // when a later save differs.
    if (!_keepBeforeChange || text == _fileText) return true;
    const std::string aside = FreeAsidePath(path, "repaired");
    // The copy comes from memory, so it holds the text as read or last saved.
    if (!engine::Files::WriteAllText(aside, _fileText, &why)) {
        why = "the file as it was read cannot be kept as " + aside + ": " + why;
        return false;
    }
    engine::Log::Info("The base file " + path + " as it was read is kept as " + aside);
    // Cleared only once the copy is written. If the copy fails, the next save tries again; if the
    // copy succeeds but the save after it fails, the retry makes no second copy.
    _keepBeforeChange = false;
    return true;
}

// Counts up from 1 to the first free name: with db.json.repaired-1 and -2 present it returns
// db.json.repaired-3. A gap is filled first, so a higher number does not prove a newer file.
std::string DataBaseManager::FreeAsidePath(const std::string& path, const std::string& tag) {
    for (int n = 1;; ++n) {
        std::string aside = path + "." + tag + "-" + std::to_string(n);
        if (!engine::Files::NameTaken(aside)) return aside;
    }
}

void DataBaseManager::KeepFileAside(const std::string& path, const std::string& problem, const std::string& outcome) {
    const std::string aside = FreeAsidePath(path, "unreadable");
    if (engine::Files::Rename(path, aside))
        engine::Log::Error("The base file " + path + " " + problem + "; it is kept as " + aside + " and " + outcome);
    else
        engine::Log::Error("The base file " + path + " " + problem + " and cannot be kept aside; " + outcome);
}

// Works on files alone and leaves a running manager's _gameData as it is. That is why it belongs
// before Awake: a later save would write the village in memory over the new one.
bool DataBaseManager::ReplaceBaseFile(const std::string& file, std::string& error) {
    std::string reason, doubt;
    auto text = engine::Files::ReadAllText(file, engine::Files::kMaxReadBytes, &reason);
    if (!text) {
        error = "cannot read the village " + file + " (" + reason + ")";
        return false;
    }
    // A file that parses but raises a doubt is refused as well, unlike at start-up. Repairs are
    // not reported by this overload, so a village with a fractional position passes and is noted
    // at the next start.
    if (!GameData::FromJson(*text, reason, doubt) || !doubt.empty()) {
        error = file + " is not a village (" + (doubt.empty() ? reason : doubt) + ")";
        return false;
    }
    // A static method has no gameDataFilePath member to use, so the path is built from the
    // constant behind it.
    const std::string path = engine::Files::persistentDataPath() + kGameDataFilePath;
    if (!engine::Files::CreateDirectory(FolderOf(path))) {
        error = "cannot create the folder of " + path;
        return false;
    }
    // The saved village stays whole in db.json until the new one goes in, and is kept aside then.
    const bool replacing = engine::Files::FileExists(path);
    const std::string aside = replacing ? FreeAsidePath(path, "replaced") : "";
    // The text goes in as it was read rather than through ToJson, so its spacing and unknown keys
    // stay as they are.
    const bool written = replacing ? engine::Files::ReplaceKeepingOld(path, *text, aside, &reason)
                                   : engine::Files::WriteAllText(path, *text, &reason);
    if (!written) {
        error = "cannot write " + path + " (" + reason + ")";
        return false;
    }
    if (replacing) engine::Log::Info("The saved village is kept as " + aside);
    return true;
}

std::string DataBaseManager::SavePath() const {
    const std::string path = BaseFilePath();
    // A path that is no longer a link yields no target, which never equals the stored name, so the
    // save goes to db.json. A link that now leads elsewhere is treated the same way.
    if (!_linkedVillage.empty() && engine::Files::SymbolicLinkTarget(path) == _linkedVillage) return _linkedVillage;
    return path;
}

void DataBaseManager::SaveDataBase() {
    // A data folder deleted while the game runs is made again: the village must outlive the run.
    engine::Files::CreateDirectory(FolderOf(BaseFilePath()));
    const std::string path = SavePath();
    std::string text = _gameData.ToJson(), why;
    // The order matters: if the old text cannot be put aside, the second write is not tried and
    // the file keeps its content. Either step leaves its reason in why.
    if (KeepFileBeforeChange(path, text, why) && engine::Files::WriteAllText(path, text, &why)) {
        // Updated only after a successful write, so it goes on describing the file on disk when a
        // save fails.
        _fileText = std::move(text);
        _failureNoticed = false;
        return;
    }
    engine::Log::Error("Cannot save the village to " + path + " (" + why + "); it is kept in memory");
    // The player hears of it once per run of failures; every later change tries again.
    if (!_failureNoticed && !OnSaveFailed.empty()) {
        // Set before the event is raised, so a listener that saves again and fails does not raise
        // it a second time. Without a listener the flag stays false, and a later failure can still
        // be announced.
        _failureNoticed = true;
        OnSaveFailed.Raise();
    }
}

// Text that cannot be parsed gives an empty list instead of an error.
SceneData DataBaseManager::ParseBuiltIn(const std::string& text) {
    std::string error;
    return SceneData::FromJson(text, error).value_or(SceneData{});
}

// Returns a reference into _gameData, so a change made through it reaches the file with the next
// save. An empty list is the sole test for the default village, so it also comes back after the
// last placement is removed.
SceneData& DataBaseManager::GetScene() {
    if (!_gameData.sceneData.items.empty()) return _gameData.sceneData;
    _gameData.sceneData = ParseBuiltIn(_defaultSceneData);
    SaveDataBase();
    return _gameData.sceneData;
}

SceneData DataBaseManager::GetEnemyScene() { return GetEnemyScene(DrawEnemySceneNumber()); }

int DataBaseManager::DrawEnemySceneNumber() { return engine::Random::Range(0, kEnemySceneCount); }

// The number is not checked against kEnemySceneCount; one without a resource falls back to the
// built-in base.
SceneData DataBaseManager::GetEnemyScene(int n) {
    const std::string name = "EnemyScenes/dbEnemy" + std::to_string(n);
    auto text = engine::Resources::LoadText(name);
    // The length check also protects the subtraction below, which is unsigned: 14 characters leave
    // an inner length of 0, while 13 would wrap around to a huge value.
    if (!text || text->size() <= kEnemyPrefixLength) {
        engine::Log::Error("The enemy base " + name + " is missing; the built-in enemy base is used");
        return ParseBuiltIn(_enemySceneData);
    }
    // An empty base, {"sceneData":{"items":[]}}, has 26 characters: 13 are skipped, 12 are kept as
    // {"items":[]} and the last brace is dropped. The text must therefore end exactly with that
    // brace and have no spaces in its prefix.
    std::string inner = text->substr(kEnemyPrefixLength, text->size() - kEnemyPrefixLength - 1);
    engine::Log::Info("txt=" + inner);
    std::string error;
    auto scene = SceneData::FromJson(inner, error);
    if (!scene) {
        engine::Log::Error("The enemy base " + name + " cannot be read (" + error + "); the built-in enemy base is used");
        return ParseBuiltIn(_enemySceneData);
    }
    engine::Log::Info("length=" + std::to_string(scene->items.size()));
    // Returning *scene alone would copy the list, as it is not a local variable itself.
    return std::move(*scene);
}

// Changes memory only, so that SaveScene can record many items and write once; callers save
// afterwards.
void DataBaseManager::RecordPlacement(const BaseItemScript& item) {
    if (!item.itemData) return;
    engine::Vector3 position = item.GetPosition();
    // For a known instance only the position changes; its item id, level and unknown keys stay. A
    // position of x 12.7 and z 3.2 is stored as 12 and 3.
    _gameData.sceneData.AddOrUpdateItem(item.instanceId, item.itemData->id, CellOf(position.x), CellOf(position.z));
}

void DataBaseManager::UpdateItemData(const BaseItemScript& item) {
    RecordPlacement(item);
    SaveDataBase();
}

void DataBaseManager::RecordLevel(const BaseItemScript& item, int level, std::optional<int> upgradeEnd) {
    // Adds the record if the item has none yet, so that the lookup below finds it.
    RecordPlacement(item);
    ItemData* record = _gameData.sceneData.GetItem(item.instanceId);
    // Reached when the item has no itemData and was never recorded; nothing is saved then.
    if (!record) return;
    record->level = level;
    // An empty value clears a finished upgrade, and ToJson then leaves the key out.
    record->upgradeEnd = upgradeEnd;
    SaveDataBase();
}

// An unknown instance id removes nothing, but the file is still written.
void DataBaseManager::RemoveItem(const BaseItemScript& item) {
    _gameData.sceneData.RemoveItem(item.instanceId);
    SaveDataBase();
}

// Adds and updates records but removes none: a placement without a live item stays until
// RemoveItem. Without a scene manager the village in memory is written as it stands.
void DataBaseManager::SaveScene() {
    if (SceneManager* scene = SceneManager::instance.get())
        for (BaseItemScript* item : scene->GetAllItems()) RecordPlacement(*item);
    SaveDataBase();
}

}  // namespace gridhold
