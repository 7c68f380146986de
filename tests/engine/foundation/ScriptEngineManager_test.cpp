#include "engine/foundation/ScriptEngineManager.h"

#include "tests/support/RefProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

using engine::ScriptEngineManager;

// An engine that owns a script object for every Ref and notes what it is told.
class RecordingEngine : public engine::ScriptEngineProtocol {
public:
    RecordingEngine(std::vector<engine::Ref*>* removed, bool* deleted)
        : _removed(removed)
        , _deleted(deleted)
    {
    }
    ~RecordingEngine() override { *_deleted = true; }
    int getScriptType() const override { return 2; }
    void removeScriptObjectByObject(engine::Ref* object) override { _removed->push_back(object); }
    int sendNodeEvent(engine::Node*, int) override { return 0; }

private:
    std::vector<engine::Ref*>* _removed;
    bool* _deleted;
};

} // namespace

TEST(ScriptEngineManager, ForwardsDestroyedRefsAndDeletesItsEngineWithItself)
{
    std::vector<engine::Ref*> removed;
    bool deleted = false;
    ScriptEngineManager::getInstance()->setScriptEngine(new RecordingEngine(&removed, &deleted));
    auto* probe = new tvtest::RefProbe(nullptr);
    probe->release();
    EXPECT_EQ(removed, std::vector<engine::Ref*> { probe });

    ScriptEngineManager::destroyInstance();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(ScriptEngineManager::getInstance()->getScriptEngine(), nullptr) << "a new manager has no engine";
}

// The first use may come from two threads at once (a Ref dropped on the texture
// cache's loader thread while the main thread drops one): both get one manager.
TEST(ScriptEngineManager, TwoThreadsAskingFirstShareOneInstance)
{
    for (int round = 0; round < 50; ++round) {
        ScriptEngineManager::destroyInstance();
        std::atomic<int> ready { 0 };
        auto ask = [&ready](ScriptEngineManager*& seen) {
            ++ready;
            while (ready.load() < 2) {
            }
            (new tvtest::RefProbe(nullptr))->release();
            seen = ScriptEngineManager::getInstance();
        };
        ScriptEngineManager* mine = nullptr;
        ScriptEngineManager* theirs = nullptr;
        std::thread other(ask, std::ref(theirs));
        ask(mine);
        other.join();
        ASSERT_EQ(mine, theirs) << "round " << round;
    }
}
