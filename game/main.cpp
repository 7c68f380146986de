#include "engine/window/Application.h"
#include "engine/director/Director.h"
#include "engine/window/GLViewImpl.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/Scene.h"

namespace {

// Opens the game window and runs the frame loop over an empty scene until
// the window is closed.
class TovsholtApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override
    {
        engine::Director* director = engine::Director::getInstance();
        auto* view = engine::GLViewImpl::createWithRect("Tovsholt", engine::Rect(0, 0, 960, 640), 1.0f);
        if (!view) {
            engine::logMessage("Tovsholt: the window cannot be opened");
            return false;
        }
        director->setOpenGLView(view);
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
        director->setProjection(engine::Director::Projection::_2D);
        director->setDepthTest(false);
        director->setDisplayStats(false);
        director->setAnimationInterval(1.0 / 60);
        // The generated resources lie in Resources/ beside the program, the folder it starts in.
        engine::FileUtils::getInstance()->setSearchPaths({ "Resources/", "Resources/balancing/", "balancing/" });
        director->runWithScene(engine::Scene::create());
        return true;
    }

    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }
};

} // namespace

int main()
{
    TovsholtApplication application;
    // run() gives 1 after the window was closed and 0 when start-up failed.
    return application.run() == 1 ? 0 : 1;
}
