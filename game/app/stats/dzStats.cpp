/*
 * Keeps the game's stat table, achievements and coin balance behind one lazily created instance.
 * init fills the table with the remote stat names plus the local currency stat, creates the
 * storefront backend when asked, and then loads: remote values are requested and local ones are
 * read from the settings file. addToStat and setTotalCurrency mark the store dirty and dispatch a
 * change event. update pumps the backend and saves when dirty, and flush does the same at
 * shutdown.
 */
#include "game/app/stats/dzStats.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/app/stats/dzRemoteStats_Steam.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Looked up by name through the settings manager on every load and save.
const char* const kSaveFile = "save.sav";

// a + b held at the type's finite range; a NaN sum keeps a.
template <typename T> T finiteSum(T a, T b)
{
    // The NaN check comes first because every comparison with NaN is false, so the clamp could not
    // catch it. Example: float max + float max overflows to infinity, which the clamp brings back
    // to float max.
    const T sum = a + b;
    if (std::isnan(sum)) {
        return a;
    }
    return std::clamp(sum, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
}
const char* const kCurrencyStat = "total_currency";

// Added to the table in this order by init, each as integer 0.
const char* const kStatNames[] = {
    "total_number_of_barrels_smashed",
    "total_number_of_deaths",
    "total_number_of_deaths_by_dragon",
    "total_number_of_deaths_arena_one",
    "total_number_of_deaths_arena_two",
    "total_number_of_deaths_arena_three",
    "high_score_arcade_arena_one",
    "high_score_arcade_arena_two",
    "high_score_arcade_arena_three",
    "high_score_coop_buttons_arena_one",
    "high_score_coop_buttons_arena_two",
    "high_score_coop_buttons_arena_three",
};

// Sized by kAchievementCount, so indices 0..23 map to these API names in order.
const char* const kAchievementNames[dzStats::kAchievementCount] = {
    "died_times_5",
    "barrels_smashed_20",
    "barrels_smashed_50",
    "survived_dragon",
    "barrels_smashed_100",
    "barrels_smashed_150",
    "campaign_complete_arena_1",
    "campaign_complete_arena_2",
    "campaign_complete_arena_3",
    "cards_collected_tier_1_6",
    "cards_collected_tier_1_10",
    "cards_collected_tier_1_14",
    "died_times_15",
    "died_times_50",
    "died_times_250",
    "died_times_1000",
    "coins_collected_total_500",
    "coins_collected_total_1000",
    "coins_collected_total_2500",
    "coins_collected_total_5000",
    "death_by_icicle_direct_hit",
    "win_first_balloon_challenge",
    "win_first_cauldrons",
    "win_dk",
};

std::unique_ptr<dzStats>& instance()
{
    static std::unique_ptr<dzStats> stats;
    return stats;
}

} // namespace

// The first call constructs with the default storefront setting and runs init, which also loads.
dzStats* dzStats::getInstance()
{
    if (!instance()) {
        instance() = std::make_unique<dzStats>();
        instance()->init();
    }
    return instance().get();
}

dzStats* dzStats::resetInstance(bool withStorefront)
{
    // The old store and its backend are destroyed before the new store is built.
    instance().reset();
    instance() = std::make_unique<dzStats>();
    // This must be set before init, which reads it to decide whether to create the backend.
    instance()->_withStorefront = withStorefront;
    instance()->init();
    return instance().get();
}

bool dzStats::init()
{
    // Clearing first keeps a repeated init from duplicating entries, since findStat returns the
    // first match.
    _table.clear();
    for (const char* name : kStatNames) {
        _table.push_back({ name, engine::Value(0), dzStatRecord::Remote });
    }
    // The type of the initial Value decides how load and save read and write a record, so currency
    // is kept as an integer.
    _table.push_back({ kCurrencyStat, engine::Value(0), dzStatRecord::Local });
    if (_withStorefront) {
        _remote = std::make_unique<dzRemoteStats_Steam>(this);
    }
    load();
    return true;
}

void dzStats::load()
{
    if (_remote) {
        // The backend is handed the table itself, with an empty callback, so nothing waits for the
        // request here.
        _remote->requestStats(&_table, {});
    }
    dzSettingsFile* file = dzSettingsManager::getInstance()->getFile(kSaveFile);
    // Without the file the local records keep their initial 0.
    if (file == nullptr) {
        return;
    }
    for (dzStatRecord& record : _table) {
        if (record.storage != dzStatRecord::Local) {
            continue;
        }
        // Reading by the record's current type keeps its type across reloads; any other type is
        // left untouched.
        switch (record.value.getType()) {
        case engine::Value::Type::INTEGER:
            record.value = file->getInt(record.name, 0);
            break;
        case engine::Value::Type::FLOAT:
            record.value = file->getFloat(record.name, 0.0f);
            break;
        case engine::Value::Type::DOUBLE:
            record.value = file->getDouble(record.name, 0.0);
            break;
        case engine::Value::Type::BOOLEAN:
            record.value = file->getBool(record.name, true);
            break;
        case engine::Value::Type::STRING:
            record.value = file->getString(record.name, std::string());
            break;
        default:
            break;
        }
    }
}

void dzStats::update(float)
{
    if (_remote) {
        _remote->update();
    }
    // Saving at most once per frame folds all of a frame's changes into one store and one file
    // write.
    if (_dirty) {
        save();
    }
}

bool dzStats::save()
{
    // The flag is cleared before writing, so a failed write is not retried on the next frame
    // unless something marks the store dirty again.
    _dirty = false;
    if (_remote) {
        _remote->storeStats({});
    }
    dzSettingsFile* file = dzSettingsManager::getInstance()->getFile(kSaveFile);
    if (file == nullptr) {
        // With no file nothing local is written and false is returned, although the remote store
        // above was still requested.
        return false;
    }
    for (const dzStatRecord& record : _table) {
        if (record.storage != dzStatRecord::Local) {
            continue;
        }
        switch (record.value.getType()) {
        case engine::Value::Type::INTEGER:
            file->setInt(record.name, record.value.asInt());
            break;
        case engine::Value::Type::FLOAT:
            file->setFloat(record.name, record.value.asFloat());
            break;
        case engine::Value::Type::DOUBLE:
            file->setDouble(record.name, record.value.asDouble());
            break;
        case engine::Value::Type::BOOLEAN:
            file->setBool(record.name, record.value.asBool());
            break;
        case engine::Value::Type::STRING:
            file->setString(record.name, record.value.asString(), false);
            break;
        default:
            break;
        }
    }
    bool written = false;
    // written becomes true only if the callback reports Ready before save returns.
    file->save([&written](dzSettingsFile::State state) { written = state == dzSettingsFile::Ready; });
    return written;
}

void dzStats::flush()
{
    if (_dirty) {
        save();
    }
}

// This is a linear scan by exact name. The pointer goes into the table and stays valid only until
// init rebuilds it.
dzStatRecord* dzStats::findStat(const std::string& name)
{
    for (dzStatRecord& record : _table) {
        if (record.name == name) {
            return &record;
        }
    }
    return nullptr;
}

void dzStats::addToStat(const std::string& name, const engine::Value& delta)
{
    dzStatRecord* record = findStat(name);
    if (record == nullptr) {
        engine::logMessage("stats: no stat '%s' to add to", name.c_str());
        return;
    }
    // The delta is converted to the record's own type. Other types are left unchanged but are
    // still marked dirty and notified.
    switch (record->value.getType()) {
    case engine::Value::Type::INTEGER:
        // Example: a count at 2147483647 plus 1 stays at 2147483647 instead of wrapping negative.
        record->value = addSaturating(record->value.asInt(), delta.asInt());
        break;
    case engine::Value::Type::FLOAT:
        record->value = finiteSum(record->value.asFloat(), delta.asFloat());
        break;
    case engine::Value::Type::DOUBLE:
        record->value = finiteSum(record->value.asDouble(), delta.asDouble());
        break;
    default:
        break;
    }
    markDirty();
    notifyStatChanged(record);
}

// Listeners get the record pointer as user data, so they can read its name and new value.
void dzStats::notifyStatChanged(dzStatRecord* record)
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("hey", record);
}

void dzStats::setAchievement(const std::string& apiName)
{
    if (!_remote) {
        return;
    }
    bool achieved = false;
    // A false return means the state could not be read, so nothing is set.
    if (!_remote->isAchieved(apiName, achieved)) {
        engine::logMessage(
            "stats: achievement '%s' not set, the storefront's stats are not there", apiName.c_str());
        return;
    }
    // Marking dirty makes the next update call save, which asks the backend to store.
    if (!achieved && _remote->setAchievement(apiName)) {
        markDirty();
    }
}

const char* achievementName(int index)
{
    // Example: index 24 or -1 gives null instead of reading outside the array.
    return index >= 0 && index < dzStats::kAchievementCount ? kAchievementNames[index] : nullptr;
}

void unlockAchievement(int index)
{
    const char* name = achievementName(index);
    if (name == nullptr) {
        engine::logMessage("stats: no achievement of index %d", index);
        return;
    }
    dzStats::getInstance()->setAchievement(name);
}

int getTotalCurrency()
{
    const dzStatRecord* record = dzStats::getInstance()->findStat(kCurrencyStat);
    return record != nullptr ? record->value.asInt() : 0;
}

void setTotalCurrency(int coins)
{
    dzStats* stats = dzStats::getInstance();
    dzStatRecord* record = stats->findStat(kCurrencyStat);
    // An unchanged balance neither marks dirty nor notifies, so setting the same value every frame
    // triggers no save.
    if (record == nullptr || record->value.asInt() == coins) {
        return;
    }
    record->value = coins;
    stats->markDirty();
    stats->notifyStatChanged(record);
}

int addSaturating(int a, int b)
{
    // Widening makes the sum exact before the clamp: INT_MIN + (-1) is -2147483649, which is
    // clamped to INT_MIN.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
