/*
 * Lists and edits an item catalogue from the command line. RunItems takes out the file option,
 * finds the action in a table that also fixes how many arguments it takes, and reads the catalogue
 * into memory. The action then works on that copy through an ItemsCall. The file is written only
 * when the action succeeded and is marked as changing something, so an action that fails halfway
 * leaves the file as it was.
 */
#include "ItemsCommand.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Files.h"

namespace gridhold::tool {

namespace {
using ItemData = ItemsCollection::ItemData;
using Configuration = ItemsCollection::Configuration;

// Upper limit for gridSize: a building may be as wide as the whole grid, but no wider.
constexpr int kGridSide = 44;
constexpr const char* kLevelsForm =
    "a JSON list of up to 4 rows {\"price\":N,\"buildTime\":N,\"healthPoints\":N,\"figure\":N} for levels 2 to 5";
constexpr const char* kCountsForm = "a JSON list of up to 5 whole numbers, one for each town centre level";

// Only these four lower-case words are accepted; the caller prints the message for anything else.
std::optional<Common::State> ParseState(const std::string& text) {
    static const std::map<std::string, Common::State> states = {
        {"idle", Common::State::IDLE}, {"walk", Common::State::WALK},
        {"attack", Common::State::ATTACK}, {"destroyed", Common::State::DESTROYED}};
    auto it = states.find(text);
    if (it == states.end()) return std::nullopt;
    return it->second;
}

// Position of the definition in the list, counted from 1 as the catalogue's RemoveItem counts; 0 when absent.
int PositionOf(const ItemsCollection& collection, int id) {
    for (std::size_t i = 0; i < collection.list.size(); ++i)
        if (collection.list[i].id == id) return static_cast<int>(i) + 1;
    return 0;
}

// Sets one field from its text form; false (with a message) when the field or the value is wrong.
bool SetField(ItemData& item, const std::string& field, const std::string& value, std::ostream& err) {
    // Fields are tried in groups: free text, fixed choices, JSON lists, the grid size, the flag,
    // and last the table of plain numbers. In each group the item is assigned only after the value
    // has passed its checks, so a refused value leaves the field as it was.
    if (field == "name") {
        if (value.empty()) {
            err << "an item needs a name\n";
            return false;
        }
        item.name = value;
        return true;
    }
    if (field == "thumb") {
        item.thumb = value;
        return true;
    }
    if (field == "product") {
        item.configuration.product = value;
        return true;
    }
    if (field == "priceResource" || field == "stores") {
        // Both fields are checked against a list of exact words, so elixir+gold is refused while
        // gold+elixir is accepted for stores.
        const bool price = field == "priceResource";
        const std::vector<std::string> allowed = price ? std::vector<std::string>{"gold", "elixir"}
                                                       : std::vector<std::string>{"gold", "elixir", "gold+elixir", "troops"};
        if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
            err << field << " needs " << (price ? "gold or elixir" : "gold, elixir, gold+elixir or troops") << ", not '"
                << value << "'\n";
            return false;
        }
        (price ? item.configuration.priceResource : item.configuration.stores) = value;
        return true;
    }
    if (field == "levels" || field == "countByTownCentre") {
        // The empty error text doubles as the sign of success. The item is assigned only when
        // parsing gave a list, and a parser's message is added after the expected form.
        std::string error;
        if (field == "levels") {
            auto levels = ItemsCollection::LevelsFromText(value, error);
            if (levels) item.configuration.levels = std::move(*levels);
        } else {
            auto counts = ItemsCollection::CountsFromText(value, error);
            if (counts) item.configuration.countByTownCentre = std::move(*counts);
        }
        if (error.empty()) return true;
        err << field << " needs " << (field == "levels" ? kLevelsForm : kCountsForm) << ": " << error << "\n";
        return false;
    }
    if (field == "gridSize") {
        auto size = ParseInt(value);
        if (!size || *size < 1 || *size > kGridSide) {
            err << "gridSize needs a whole number from 1 to " << kGridSide << ", not '" << value << "'\n";
            return false;
        }
        item.gridSize = *size;
        return true;
    }
    if (field == "isCharacter") {
        if (value != "true" && value != "false") {
            err << "isCharacter needs true or false, not '" << value << "'\n";
            return false;
        }
        item.configuration.isCharacter = value == "true";
        return true;
    }
    // Maps each field name to the member it sets, so one check and one assignment serve all of
    // them. A further float field needs only an entry here.
    static const std::map<std::string, float Configuration::*> numbers = {
        {"buildTime", &Configuration::buildTime},       {"speed", &Configuration::speed},
        {"attackRange", &Configuration::attackRange},   {"defenceRange", &Configuration::defenceRange},
        {"healthPoints", &Configuration::healthPoints}, {"hitPoints", &Configuration::hitPoints},
        {"productionRate", &Configuration::productionRate}, {"price", &Configuration::price},
        {"capacity", &Configuration::capacity}};
    auto it = numbers.find(field);
    if (it == numbers.end()) {
        err << "unknown field '" << field << "'\n";
        return false;
    }
    auto number = ParseFloat(value);
    // Zero passes at this point for every field in the table. A price of 0 is therefore accepted,
    // while healthPoints 0 is stopped by the next check.
    if (!number || *number < 0 || *number > ItemsCollection::kMostGameplayNumber) {
        err << field << " needs a number from 0 to " << ItemsCollection::kMostGameplayNumber << ", not '" << value << "'\n";
        return false;
    }
    // The game leaves such a kind out: troops would attack it for good.
    if (field == "healthPoints" && *number == 0) {
        err << "healthPoints needs a number above 0 (a building or troop that no hit can bring down never falls), not '"
            << value << "'\n";
        return false;
    }
    // Applies the member pointer found in the table to this item's configuration.
    item.configuration.*(it->second) = *number;
    return true;
}

// Left alignment stays set on the stream, but a width holds only for the next value, which is why
// it is repeated before each column.
void List(const ItemsCollection& collection, std::ostream& out) {
    out << std::left << std::setw(4) << "#" << std::setw(6) << "id" << std::setw(20) << "name" << std::setw(6)
        << "size" << std::setw(8) << "build" << std::setw(8) << "health" << "sprites idle/walk/attack/destroyed\n";
    int position = 0;
    for (const ItemData& item : collection.list) {
        // The size is joined into one string first, because the width would otherwise pad only its
        // first number: 3 becomes 3x3, filled up to six characters. The position starts at 1, as
        // RemoveItem counts.
        out << std::setw(4) << ++position << std::setw(6) << item.id << std::setw(20) << item.name << std::setw(6)
            << (std::to_string(item.gridSize) + "x" + std::to_string(item.gridSize)) << std::setw(8)
            << item.configuration.buildTime << std::setw(8) << item.configuration.healthPoints
            << item.idleSprites.size() << "/" << item.walkSprites.size() << "/" << item.attackSprites.size() << "/"
            << item.destroyedSprites.size() << (item.configuration.isCharacter ? "  character" : "") << "\n";
    }
}

// A catalogue file as read: its exact text, kept as the backup before the file is replaced.
struct CatalogueFile {
    std::string text;
    ItemsCollection collection;
};

// Reading and parsing fail with different messages, so the user can tell a bad path from bad
// content. In both cases nothing is returned and the caller stops.
std::optional<CatalogueFile> ReadCatalogue(const std::string& path, std::ostream& err) {
    std::string error;
    auto text = engine::Files::ReadAllText(path, engine::Files::kMaxReadBytes, &error);
    if (!text) {
        err << "cannot read " << path << " (" << error << ")\n";
        return std::nullopt;
    }
    auto collection = ItemsCollection::FromText(*text, error);
    if (!collection) {
        err << path << " is not an item catalogue: " << error << "\n";
        return std::nullopt;
    }
    // The text is moved only now, after the parser has used it.
    return CatalogueFile{std::move(*text), std::move(*collection)};
}

// The previous catalogue goes to PATH.bak first: a mistaken edit is one copy away from undone.
bool Save(const CatalogueFile& file, const std::string& path, std::ostream& err) {
    // The backup name is fixed, so it holds one step only: after two edits it has the result of
    // the first, and the catalogue as it was before both is gone.
    const std::string backup = path + ".bak";
    std::string error;
    // The backup takes the text exactly as read, not a fresh dump of the collection, which the
    // action has already changed. If this write fails, the catalogue itself has not been touched.
    if (!engine::Files::WriteAllText(backup, file.text, &error)) {
        err << "cannot keep the previous catalogue as " << backup << " (" << error << "); " << path << " is unchanged\n";
        return false;
    }
    if (engine::Files::WriteAllText(path, CatalogueText(file.collection), &error)) return true;
    err << "cannot write " << path << " (" << error << ")\n";
    return false;
}

// Bundles what an action needs, by reference, so edits land in the collection that RunItems saves.
// It must not outlive that call.
struct ItemsCall {
    ItemsCollection& collection;
    std::vector<std::string>& args;  // after the action
    ToolIo& io;
};

// The definition named by the first argument; none (with a message) when there is no such id.
ItemData* FindItem(ItemsCall& call) {
    // The action table requires at least one argument for each action that calls this. Text that
    // is no number and an id that is not in the list end in the same message.
    auto id = ParseInt(call.args[0]);
    int position = id ? PositionOf(call.collection, *id) : 0;
    if (position == 0) {
        call.io.err << "no item with id '" << call.args[0] << "'\n";
        return nullptr;
    }
    // Turns the position counted from 1 back into an index: position 1 is list[0]. The pointer
    // leads into the list itself, so it must not be used after an item is added or removed.
    return &call.collection.list[position - 1];
}

// The name is optional, and without one the item keeps what AddNewItem gave it. An empty name is
// refused after the item has been added, but the failed status keeps it from being saved.
int Add(ItemsCall& call) {
    ItemData* item = call.collection.AddNewItem();
    if (!item) {
        call.io.err << "every item id from 1000 to 9998 is taken\n";
        return kFailed;
    }
    if (!call.args.empty() && !SetField(*item, "name", call.args[0], call.io.err)) return kFailed;
    call.io.out << "added " << item->id << " " << item->name << "\n";
    return kOk;
}

int Remove(ItemsCall& call) {
    ItemData* item = FindItem(call);
    if (!item) return kFailed;
    // Printed before the removal, because item points into the list and its entry is gone
    // afterwards.
    call.io.out << "removed " << item->id << " " << item->name << "\n";
    // RemoveItem takes a position, not an id, so the id is looked up again.
    call.collection.RemoveItem(PositionOf(call.collection, item->id));
    return kOk;
}

int Set(ItemsCall& call) {
    ItemData* item = FindItem(call);
    if (!item || !SetField(*item, call.args[1], call.args[2], call.io.err)) return kFailed;
    // A field may only make sense with another (a price with its resource): the game must read what is saved.
    std::string error;
    // Turns the whole collection into JSON and reads it back with the catalogue's own rules. By
    // then the new value is already in memory; the failed status is what stops it from reaching
    // the file.
    if (ItemsCollection::FromJson(call.collection.ToJson(), error)) return kOk;
    call.io.err << error << "\n";
    return kFailed;
}

// Adding and removing share the same three arguments and checks. When both the state and the
// sprite id are wrong, only the state is reported.
int EditSprite(ItemsCall& call, bool add) {
    ItemData* item = FindItem(call);
    if (!item) return kFailed;
    auto state = ParseState(call.args[1]);
    auto sprite = ParseInt(call.args[2]);
    if (!state) {
        call.io.err << "the state is one of idle, walk, attack, destroyed, not '" << call.args[1] << "'\n";
        return kFailed;
    }
    if (!sprite || *sprite <= 0) {
        call.io.err << "a sprite id is a positive whole number, not '" << call.args[2] << "'\n";
        return kFailed;
    }
    if (add)
        item->AddSprite(*sprite, *state);
    else
        item->RemoveSprite(*sprite, *state);
    return kOk;
}

// The counts leave out the action's own name and the file option: set with an id, a field and a
// value counts as 3. The actions index their arguments without checking, so fewestArguments must
// cover the highest index used without a check.
struct Action {
    std::size_t fewestArguments;
    std::size_t mostArguments;
    bool changes;  // saves the catalogue afterwards
    std::function<int(ItemsCall&)> run;
};

// The table is built on the first call and returned by reference, so the find and the end in
// RunItems belong to the same map.
const std::map<std::string, Action>& Actions() {
    static const std::map<std::string, Action> actions = {
        {"list", {0, 0, false, [](ItemsCall& c) { List(c.collection, c.io.out); return kOk; }}},
        {"add", {0, 1, true, Add}},
        {"remove", {1, 1, true, Remove}},
        {"set", {3, 3, true, Set}},
        {"add-sprite", {3, 3, true, [](ItemsCall& c) { return EditSprite(c, true); }}},
        {"remove-sprite", {3, 3, true, [](ItemsCall& c) { return EditSprite(c, false); }}},
    };
    return actions;
}
}  // namespace

// The field names and limits are typed out by hand here, so a change to the fields or ranges in
// SetField needs the same change in this text.
std::string ItemsUsage() {
    return "gridhold-tool items list [--file CATALOGUE]\n"
           "gridhold-tool items add [NAME] [--file CATALOGUE]\n"
           "gridhold-tool items remove ID [--file CATALOGUE]\n"
           "gridhold-tool items set ID FIELD VALUE [--file CATALOGUE]\n"
           "    FIELD: name thumb gridSize buildTime isCharacter speed attackRange defenceRange\n"
           "           healthPoints hitPoints productionRate product\n"
           "           price priceResource capacity stores levels countByTownCentre  (progression rules)\n"
           "    numbers lie from 0 to 1000000; healthPoints above 0; priceResource gold or elixir;\n"
           "    stores gold, elixir, gold+elixir or troops; levels a JSON list of rows for levels 2 to 5\n"
           "    ({\"price\":N,\"buildTime\":N,\"healthPoints\":N,\"figure\":N}); countByTownCentre a JSON\n"
           "    list of how many of the kind each town centre level allows\n"
           "gridhold-tool items add-sprite|remove-sprite ID idle|walk|attack|destroyed SPRITE_ID [--file CATALOGUE]\n"
           "    CATALOGUE defaults to " + std::string(kDefaultCataloguePath) + "; each change keeps the previous\n"
           "    file as CATALOGUE.bak\n";
}

std::string CatalogueText(const ItemsCollection& collection) { return collection.ToJson().dump(2) + "\n"; }

// Drops the original text, which only Save needs, and moves the collection out. It suits callers
// that read without writing back, such as the economy command.
std::optional<ItemsCollection> ReadCatalogueFile(const std::string& path, std::ostream& err) {
    auto file = ReadCatalogue(path, err);
    if (!file) return std::nullopt;
    return std::move(file->collection);
}

int RunItems(std::vector<std::string> args, ToolIo& io) {
    // Taken out before args[0] is read, so that the first remaining word is the action.
    auto path = TakeOption(args, "--file", kDefaultCataloguePath);
    if (!path || args.empty()) {
        io.err << ItemsUsage();
        return kUsage;
    }
    // The lookup comes before the erase, which removes the action's name from args. From then on
    // args[0] is the action's first argument.
    auto action = Actions().find(args[0]);
    args.erase(args.begin());
    // The end check must come first: for an unknown action there is no entry whose counts could be
    // read.
    if (action == Actions().end() || args.size() < action->second.fewestArguments ||
        args.size() > action->second.mostArguments) {
        io.err << ItemsUsage();
        return kUsage;
    }
    auto file = ReadCatalogue(*path, io.err);
    if (!file) return kFailed;
    // The call refers to the collection inside file, while file->text stays as read. Save needs
    // both: the old text for the backup and the edited collection for the catalogue.
    ItemsCall call{file->collection, args, io};
    int status = action->second.run(call);
    // Listing ends here without writing, and so does a failed action, whose edits in memory are
    // dropped.
    if (status != kOk || !action->second.changes) return status;
    return Save(*file, *path, io.err) ? kOk : kFailed;
}

}  // namespace gridhold::tool
