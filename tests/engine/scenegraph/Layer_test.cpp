/*
 * Tests Layer's defaults and how its keyboard listener is added and taken away, using the
 * director's dispatcher but no drawing. KeyLayer records each key it is told was pressed. TearDown
 * empties the pool, which destroys the layers.
 */
#include "engine/scenegraph/Layer.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

// A layer that records the keys it hears.
class KeyLayer : public Layer {
public:
    static KeyLayer* create()
    {
        auto* layer = new KeyLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onKeyPressed(EventKeyboard::KeyCode key, Event*) override { pressed.push_back(key); }

    std::vector<EventKeyboard::KeyCode> pressed;
};

class LayerTest : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(LayerTest, CoversTheWindowFromItsCorner)
{
    // The layer takes its content size from the window size, so the window size must be set before
    // create().
    Director::getInstance()->setWinSizeInPoints(Size(960, 640));
    KeyLayer* layer = KeyLayer::create();
    EXPECT_TRUE(layer->getContentSize().equals(Size(960, 640)));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(layer->getAnchorPoint().equals(Vec2(0.5f, 0.5f)));
    layer->setPosition(Vec2(10, 20));
    // Because the anchor point is ignored for position, position places the bottom-left corner
    // even though the anchor is the centre.
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2(0, 0)).equals(Vec2(10, 20)));
    EXPECT_EQ(layer->getDescription(), "<Layer | Tag = -1>");
    EXPECT_FALSE(layer->isKeyboardEnabled());
    EXPECT_EQ(layer->getTouchMode(), Layer::TOUCH_MODE_ALL_AT_ONCE);
    EXPECT_TRUE(layer->isSwallowsTouches());
}

TEST_F(LayerTest, KeyboardListenerComesAndGoes)
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The dispatcher is a shared singleton, so its enabled state is saved here and restored at the
    // end.
    const bool wasEnabled = dispatcher->isEnabled();
    dispatcher->setEnabled(true);
    KeyLayer* layer = KeyLayer::create();
    // The layer is entered first, as it would be inside a running scene, before the keyboard is
    // enabled.
    layer->onEnter();
    layer->setKeyboardEnabled(true);
    // Keyboard and keypad are the same switch here, so enabling one shows through the other's
    // getter.
    EXPECT_TRUE(layer->isKeypadEnabled());

    EventKeyboard press(EventKeyboard::KeyCode::KEY_SPACE, true);
    dispatcher->dispatchEvent(&press);
    EXPECT_EQ(layer->pressed.size(), 1u);

    // Turning the keypad off removes the listener, so the second space press is not recorded.
    layer->setKeypadEnabled(false);
    dispatcher->dispatchEvent(&press);
    EXPECT_EQ(layer->pressed.size(), 1u);

    // Enabled again and destroyed with the listener still registered.
    layer->setKeyboardEnabled(true);
    layer->setTouchEnabled(true);
    layer->setTouchMode(Layer::TOUCH_MODE_ONE_BY_ONE);
    layer->setAccelerometerEnabled(true);
    layer->onExit();
    dispatcher->setEnabled(wasEnabled);
}

} // namespace
