// Menu widgets in a steady menu: a frame that moves every button of a row to
// its next look (selected, pressed, released, disabled and back), and the
// frames of a disabled button's wobble. Each frame updates the actions, visits
// and renders the row. The counter "allocations_per_frame" must stay 0 once
// every look has been shown once; an arrow's cross-fade into its disabled look
// makes a sprite and its fade, counted apart. Needs a display (run under
// xvfb-run without one).
#include "bench/BenchAssets.h"
#include "bench/BenchWindow.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/ActionManager.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/NodeHeap.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzImageButton.h"
#include "game/ui/widgets/dzSmallButton.h"
#include "tests/support/NewCalls.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

long long allocations()
{
    // Nodes come from the node heap, which global operator new does not see.
    return tvtest::newCalls.load() + static_cast<long long>(engine::nodeheap::blocksHandedOut());
}

// A row of buttons of every kind under one entered root.
struct ButtonRow {
    ButtonRow()
    {
        root = engine::Node::create();
        root->retain();
        const std::vector<dzMenuItem*> made = { dzSmallButton::create("NO", "fonts/TVL_gobly.fnt"),
            dzBigButton::create("PLAY"), dzBigButton::createNext("NEXT"), dzArrowButton::create(0, false),
            dzArrowButton::create(3, true),
            dzImageButton::create("GO", "TVL_menu_btn_campaign_normal.png",
                "TVL_menu_btn_campaign_selected.png", "TVL_menu_btn_campaign_pressed.png",
                "TVL_menu_btn_campaign_disabled.png") };
        float x = 60.0f;
        for (dzMenuItem* item : made) {
            item->setPosition(x, 320.0f);
            x += 140.0f;
            root->addChild(item);
            items.push_back(item);
        }
        root->onEnter();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ~ButtonRow()
    {
        root->onExit();
        root->cleanup();
        root->release();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void frame()
    {
        engine::Director* director = engine::Director::getInstance();
        director->getActionManager()->update(1.0f / 60.0f);
        root->visit(director->getRenderer(), engine::Mat4::IDENTITY, 0);
        director->getRenderer()->render();
    }

    engine::Node* root = nullptr;
    std::vector<dzMenuItem*> items;
};

bool setUp(benchmark::State& state)
{
    if (!tvbench::benchWindow()) {
        state.SkipWithError("no GL window");
        return false;
    }
    engine::Director::getInstance()->setWinSizeInPoints(engine::Size(960, 640));
    tvbench::benchRenderer();
    tvbench::registerGameAssets();
    return true;
}

// Every frame each button takes the next of eight looks, as a menu drives
// them: selected (silently: the sound is the audio manager's), pressed,
// released, unselected, disabled, selected while disabled, pressed while
// disabled, released and enabled.
void BM_ButtonsChangingLookEveryFrame(benchmark::State& state)
{
    if (!setUp(state)) {
        return;
    }
    ButtonRow row;
    const std::function<void(dzMenuItem*)> looks[] = {
        [](dzMenuItem* item) { item->selectSilently(); },
        [](dzMenuItem* item) { item->setPressed(true); },
        [](dzMenuItem* item) { item->setPressed(false); },
        [](dzMenuItem* item) { item->unselect(); },
        [](dzMenuItem* item) { item->setDisabled(true); },
        [](dzMenuItem* item) { item->selectSilently(); },
        [](dzMenuItem* item) { item->setPressed(true); },
        [](dzMenuItem* item) {
            item->setPressed(false);
            item->unselect();
            item->setDisabled(false);
        },
    };
    constexpr size_t kLooks = sizeof(looks) / sizeof(looks[0]);
    size_t next = 0;
    const auto step = [&] {
        for (dzMenuItem* item : row.items) {
            looks[next](item);
        }
        next = (next + 1) % kLooks;
        row.frame();
    };
    // The first use of each look, and the arrows' cross-fades of it, are not counted.
    for (size_t i = 0; i < kLooks * 3; ++i) {
        step();
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    // Disabling an arrow makes the sprite and fade it cross-fades from: that look change is counted apart.
    long long steady = 0;
    long long steadyFrames = 0;
    long long disabling = 0;
    long long crossFades = 0;
    for (auto _ : state) {
        const bool disablesArrows = next == 4;
        const long long before = allocations();
        step();
        const long long made = allocations() - before;
        if (disablesArrows) {
            disabling += made;
            crossFades += 2;
        } else {
            steady += made;
            ++steadyFrames;
        }
    }
    state.counters["allocations_per_frame"]
        = benchmark::Counter(static_cast<double>(steady) / static_cast<double>(std::max(1LL, steadyFrames)));
    state.counters["allocations_per_cross_fade"]
        = benchmark::Counter(static_cast<double>(disabling) / static_cast<double>(std::max(1LL, crossFades)));
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_ButtonsChangingLookEveryFrame)->Unit(benchmark::kMicrosecond);

// The frames of a disabled small button's wobble; a new wobble starts when
// one ends, outside the count.
void BM_WobbleFrames(benchmark::State& state)
{
    if (!setUp(state)) {
        return;
    }
    ButtonRow row;
    auto* wobbling = static_cast<dzSmallButton*>(row.items.front());
    wobbling->setDisabled(true);
    wobbling->activate();
    for (int i = 0; i < 40; ++i) {
        row.frame();
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    long long counted = 0;
    for (auto _ : state) {
        if (wobbling->getNumberOfRunningActions() == 0) {
            wobbling->activate();
        }
        const long long before = allocations();
        row.frame();
        counted += allocations() - before;
    }
    state.counters["allocations_per_frame"]
        = benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_WobbleFrames)->Unit(benchmark::kMicrosecond);

} // namespace
