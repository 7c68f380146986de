/*
 * A settings host scene whose first screen comes from one process-wide factory.
 */
#include "game/ui/dzSettingsScene.h"

#include <utility>

namespace {

dzMenuHostScene::ScreenFactory& pageFactory()
{
    // Function-local static made on first use, so a factory set later affects only settings scenes
    // initialised afterwards.
    static dzMenuHostScene::ScreenFactory factory;
    return factory;
}

} // namespace

dzSettingsScene* dzSettingsScene::create()
{
    auto* layer = new dzSettingsScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void dzSettingsScene::setPageFactory(ScreenFactory factory)
{
    pageFactory() = std::move(factory);
}

bool dzSettingsScene::init()
{
    if (!initHost()) {
        return false;
    }
    pushFirstScreen(pageFactory(), "dzSettingsScene");
    return true;
}
