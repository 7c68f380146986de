// The widget gallery on screen: pixel probes on the colour-coded state frames
// of every widget, then under the dialog. With TOVSHOLT_SCREENSHOT_DIR set the
// two pages are also written there as PNG files.

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/ui/widgets/dzDialog.h"
#include "tests/game/ui/widgets/WidgetGallery.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/ScreenGeometry.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class WidgetGalleryTest : public tvtest::WidgetTest {
protected:
    // Lets fades and pop-ins end, draws the page and checks every probe.
    void drawAndProbe(const tvtest::WidgetGallery& gallery, const char* screenshot)
    {
        frames(30);
        if (const char* folder = std::getenv("TOVSHOLT_SCREENSHOT_DIR")) {
            EXPECT_TRUE(tvtest::saveWindowPng(std::string(folder) + "/" + screenshot, 960, 640));
        }
        const std::vector<tvtest::GalleryProbe> probes = gallery.probes();
        ASSERT_FALSE(probes.empty());
        for (const tvtest::GalleryProbe& probe : probes) {
            const int x = static_cast<int>(probe.point.x);
            const int y = static_cast<int>(probe.point.y);
            const tvtest::Rgba seen = tvtest::pixelAt(x, y);
            EXPECT_TRUE(tvtest::near(seen, probe.colour, 3))
                << probe.what << " at " << x << "," << y << ": " << int(seen[0]) << "," << int(seen[1]) << ","
                << int(seen[2]) << " instead of " << int(probe.colour[0]) << "," << int(probe.colour[1])
                << "," << int(probe.colour[2]);
        }
    }
};

TEST_F(WidgetGalleryTest, EveryWidgetShowsTheColourOfItsStateAndTheDialogDimsThePage)
{
    tvtest::WidgetGallery gallery(_scene);
    drawAndProbe(gallery, "widget_gallery.png");
    gallery.openDialog();
    drawAndProbe(gallery, "widget_gallery_dialog.png");
}

TEST_F(WidgetGalleryTest, EveryFrameIsNamedBesideItNotOnIt)
{
    tvtest::WidgetGallery gallery(_scene);
    gallery.openDialog();
    frames(30);
    const engine::Rect window(0.0f, 0.0f, 960.0f, 640.0f);
    ASSERT_FALSE(gallery.frameNames().empty());
    for (const tvtest::GalleryFrameName& named : gallery.frameNames()) {
        const std::string text = named.name->getString();
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find('?'), std::string::npos) << "a frame of no loaded sheet";
        const engine::Rect box = tvtest::worldBox(named.name);
        EXPECT_TRUE(window.containsPoint(box.origin)
            && window.containsPoint(engine::Vec2(box.getMaxX(), box.getMaxY())));
        // The dialog's names lie over the dimmed page, which they may cover.
        for (const tvtest::GalleryFrameName& other : gallery.frameNames()) {
            if (other.name->getParent() != named.name->getParent()) {
                continue;
            }
            EXPECT_FALSE(tvtest::overlaps(box, tvtest::worldBox(other.frame)))
                << "covers the frame named " << other.name->getString();
        }
    }
}

} // namespace
