#include "engine/foundation/io/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/app/dzCrashReport.h"
#include "game/frontend/dzLoadingScene.h"
#include "game/frontend/dzRunTrace.h"
#include "platform/Debugger.h"

// Exit codes: 0 after the window was closed, 1 when start-up failed, 2 when an
// exception ended the game; crashes and exceptions also leave
// crash_report.txt in the writable folder.
int main()
{
    dzCrashReport::install(engine::FileUtils::getInstance()->getWritablePath() + dzCrashReport::kFileName);
    // A debugger sees exceptions where they are thrown.
    return dzCrashReport::runGuarded(
        [] {
            platform::FrameClock* clock = dzRunTrace::installFromEnvironment();
            AppDelegate app([] { return dzLoadingScene::create(); }, clock);
            return app.run();
        },
        !platform::isDebuggerAttached());
}
