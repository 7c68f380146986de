/*
 * Loads the game's shipped art, fonts, shaders, particle definitions, images and movies through
 * the engine's own loaders inside a drawing test fixture, and checks that each one resolves and
 * has the shape the game relies on. Before each test the fixture points the file-utility singleton
 * at the resources folder, and it clears that path afterwards, so every lookup below goes through
 * a search path the same way the game's lookups do. Sprite sheets are checked against the resource
 * generator's frame list. Fonts are checked against their own .fnt text. Movies are checked both
 * by their data and by a pixel read back after one frame is rendered.
 */
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/Image.h"
#include "engine/rendering/TextureCache.h"
#include "engine/rendering/text/FontAtlasCache.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/LWFNode.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tools/resgen/FrameList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The sheets the game loads, by the names its code passes.
const std::vector<std::string> kSheets = {
    "spritesheets/ingame/TVL_ingame.plist",
    "spritesheets/menu/TVL_menu.plist",
    "spritesheets/ingame/TVL_fireworks.plist",
    "spritesheets/director/TVL_gonzo.plist",
    "spritesheets/menu/TVL_menu_titlescreen.plist",
    "spritesheets/menu/TVL_menu_mainMenu.plist",
    "spritesheets/menu/TVL_menu_card_shuffle.plist",
    "spritesheets/menu/TVL_menu_arena_select.plist",
    "spritesheets/backgrounds/TVL_background_arena_1.plist",
    "spritesheets/backgrounds/TVL_background_arena_2.plist",
    "spritesheets/backgrounds/TVL_background_arena_3.plist",
};

// Base names of the bitmap fonts. The font tests add the fonts/ folder and the .fnt extension, and
// they look up each page texture in that same folder.
const std::vector<std::string> kFonts = { "TVL_gobly", "TVL_gobly_small", "TVL_dorv", "TVL_subtitles",
    "TVL_eccentric_big", "TVL_eccentric_medium", "TVL_eccentric_small" };

// Resources resolve through a search path, as in the game.
class ResourcesTest : public tvtest::DrawingTest {
protected:
    // Runs the base drawing setup first. It then replaces the whole search-path list with the
    // single resources folder, so a relative name such as fonts/x.fnt resolves against that
    // folder.
    void SetUp() override
    {
        DrawingTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/" });
    }

    void TearDown() override
    {
        // The search paths are cleared before the base teardown so that the singleton does not
        // carry this folder into tests that run later in the same process.
        FileUtils::getInstance()->setSearchPaths({});
        DrawingTest::TearDown();
    }

    // Reads the resource generator's frame list, which is the source the sheets are built from,
    // passing 4096 as given. It uses EXPECT rather than ASSERT because gtest's fatal assertions
    // only compile in functions that return void. On failure the test goes on with whatever sheets
    // were read.
    static std::vector<resgen::SheetSpec> frameList()
    {
        std::vector<resgen::SheetSpec> sheets;
        EXPECT_TRUE(
            resgen::readFrameList(std::string(TOVSHOLT_RESOURCE_INPUTS) + "/frames.txt", 4096, sheets));
        return sheets;
    }

    // Resolves the name through the search path first, because the texture cache is handed the
    // full path. Callers compare the result with null to tell whether the image loaded.
    static Texture2D* texture(const std::string& name)
    {
        return Director::getInstance()->getTextureCache()->addImage(
            FileUtils::getInstance()->fullPathForFilename(name));
    }
};

TEST_F(ResourcesTest, TheFrameListNamesEveryGameSheetOnce)
{
    // The list stores sheet paths without an extension. Appending .plist makes them comparable
    // with the names the game passes.
    std::vector<std::string> listed;
    for (const resgen::SheetSpec& sheet : frameList()) {
        listed.push_back(sheet.path + ".plist");
    }
    // Both sides are sorted so that only membership and count matter, not order. A sheet that is
    // listed twice or is missing makes the two vectors differ.
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected = kSheets;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(ResourcesTest, EveryListedFrameResolvesFromItsOwnSheetWithItsSize)
{
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::size_t frames = 0;
    // Each sheet is loaded alone and unloaded at the end of its pass. A frame found by name while
    // the sheet is loaded therefore came from that sheet, not from one loaded earlier.
    for (const resgen::SheetSpec& sheet : frameList()) {
        SCOPED_TRACE(sheet.path);
        const std::string plist = sheet.path + ".plist";
        cache->addSpriteFramesWithFile(plist);
        // The sheet holds exactly its listed frames: nothing else, so no name can sit in two sheets.
        const ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plist);
        // ASSERT stops this test here if the plist has no frames dictionary, because the next line
        // reads it with at().
        ASSERT_EQ(dictionary.count("frames"), 1u);
        // Equal counts, together with every listed name resolving below, mean the sheet holds
        // exactly the listed frames.
        EXPECT_EQ(dictionary.at("frames").asValueMap().size(), sheet.frames.size());
        for (const resgen::FrameSpec& spec : sheet.frames) {
            SpriteFrame* frame = cache->getSpriteFrameByName(spec.name);
            ASSERT_NE(frame, nullptr) << spec.name;
            // The original size is the untrimmed size that the list records. It is compared as a
            // float because the list holds integers.
            EXPECT_EQ(frame->getOriginalSize().width, static_cast<float>(spec.width)) << spec.name;
            EXPECT_EQ(frame->getOriginalSize().height, static_cast<float>(spec.height)) << spec.name;
            ASSERT_NE(frame->getTexture(), nullptr) << spec.name;
            // The frame's pixel rectangle must end inside its texture. For example, a 64-wide rect
            // at x 960 needs a texture at least 1024 pixels wide.
            const Rect& rect = frame->getRectInPixels();
            EXPECT_LE(rect.getMaxX(), frame->getTexture()->getPixelsWide()) << spec.name;
            EXPECT_LE(rect.getMaxY(), frame->getTexture()->getPixelsHigh()) << spec.name;
            ++frames;
        }
        cache->removeSpriteFramesFromFile(plist);
    }
    // A floor on the total frame count, so that a frame list which parses but lists only a few
    // frames still fails.
    EXPECT_GT(frames, 1800u);
}

// Names the game builds in code rather than from the animation table, one of each kind.
TEST_F(ResourcesTest, FramesTheGameNamesInCodeExist)
{
    // Each sheet maps to names the game spells out itself. They are looked up while only their own
    // sheet is loaded.
    const std::map<std::string, std::vector<std::string>> framesBySheet = {
        { "spritesheets/ingame/TVL_ingame.plist",
            { "TVL_emptyPixel.png", "TVL_whitePixel.png", "TVL_willy_idle_01.png", "TVL_najib_punch_c.png",
                "TVL_willy_powerup_icarus_tier_1_doublejump.png",
                "TVL_willy_powerup_jetpack_body_tier_1_walk_04.png", "TVL_powerup_wings_04.png",
                "TVL_willy_invisible_03.png", "TVL_najib_gib_ice_leg_right.png",
                "TVL_willy_gib_skeleton_belly.png", "TVL_mp_button_c_down.png",
                "TVL_challenge_button_down_green.png", "TVL_platform_explosion_009.png",
                "TVL_Scooterblood0104.png", "TVL_waterFiller_ray_03.png", "TVL_platform_middle_1_off.png",
                "TVL_cards_tier_1_verticalloop.png" } },
        { "spritesheets/menu/TVL_menu.plist",
            { "TVL_menu_btn_arrow_small_disabled_selected.png", "TVL_menu_btn_arrow_up_small_pressed.png",
                "TVL_menu_btn_campaign_disabled_selected.png",
                "TVL_menu_btn_numberselector_retry_selected.png", "TVL_cards_menu_vericalloop.png",
                "TVL_menu_scorecard_small_05.png", "TVL_rajiv_win_11.png" } },
        { "spritesheets/menu/TVL_menu_arena_select.plist",
            { "TVL_menu_lock0047.png", "TVL_levelselect_arena2_fish37.png" } },
        { "spritesheets/menu/TVL_menu_card_shuffle.plist",
            { "TVL_cardselector_card_comet.png", "TVL_card_lock_open_21.png" } },
        { "spritesheets/director/TVL_gonzo.plist",
            { "TVL_director_point_trans_body_08.png", "TVL_director_speechbubble_middle.png" } },
        { "spritesheets/backgrounds/TVL_background_arena_3.plist",
            { "TVL_background_pillar_climber_59.png", "TVL_rails.png" } },
    };
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const auto& [sheet, names] : framesBySheet) {
        cache->addSpriteFramesWithFile(sheet);
        for (const std::string& name : names) {
            EXPECT_NE(cache->getSpriteFrameByName(name), nullptr) << name << " in " << sheet;
        }
        // Unloading after each sheet keeps the next sheet's lookups from being satisfied by this
        // sheet's frames.
        cache->removeSpriteFramesFromFile(sheet);
    }
}

// The .fnt text form: "key=value" fields separated by spaces.
std::map<std::string, std::string> fields(const std::string& line)
{
    // Splits the line on whitespace and keeps only words containing '=', so a leading tag such as
    // char or page is dropped. It strips one pair of surrounding quotes. For example, char id=65
    // x=3 gives id 65 and x 3, and file="a.png" gives file a.png. A repeated key keeps its last
    // value.
    std::map<std::string, std::string> values;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos) {
            std::string value = word.substr(equals + 1);
            // A lone quote character has size 1 and stays as it is. The size check also keeps
            // substr from running on an empty value.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            values[word.substr(0, equals)] = value;
        }
    }
    return values;
}

TEST_F(ResourcesTest, EveryFontHasItsPageAndCoversAsciiLatin1AndCyrillic)
{
    for (const std::string& font : kFonts) {
        SCOPED_TRACE(font);
        // An empty string means the .fnt file did not resolve or is empty. ASSERT ends the test
        // because nothing else can be checked.
        const std::string text = FileUtils::getInstance()->getStringFromFile("fonts/" + font + ".fnt");
        ASSERT_FALSE(text.empty());
        std::istringstream lines(text);
        std::string line;
        std::string page;
        int lineHeight = 0;
        int pageWidth = 0;
        int pageHeight = 0;
        // characters holds the ids as a set for the coverage check. chars keeps each glyph's full
        // fields for the bounds check.
        std::set<unsigned> characters;
        std::vector<std::map<std::string, std::string>> chars;
        while (std::getline(lines, line)) {
            const auto values = fields(line);
            // rfind with position 0 matches only at the start of the line, so these three branches
            // test line prefixes. at() throws, failing the test, when a matched line lacks a
            // field.
            if (line.rfind("common lineHeight", 0) == 0) {
                lineHeight = std::stoi(values.at("lineHeight"));
                pageWidth = std::stoi(values.at("scaleW"));
                pageHeight = std::stoi(values.at("scaleH"));
            } else if (line.rfind("page id", 0) == 0) {
                // A later page line replaces an earlier one, so only the last page named is loaded
                // and measured.
                page = values.at("file");
            } else if (line.rfind("char ", 0) == 0) {
                characters.insert(static_cast<unsigned>(std::stoul(values.at("id"))));
                chars.push_back(values);
            }
        }
        EXPECT_GT(lineHeight, 0);
        // The page lies beside the .fnt file and loads as a texture of the stated size.
        Texture2D* pageTexture = texture("fonts/" + page);
        ASSERT_NE(pageTexture, nullptr) << page;
        EXPECT_EQ(pageTexture->getPixelsWide(), pageWidth);
        EXPECT_EQ(pageTexture->getPixelsHigh(), pageHeight);
        for (const auto& glyph : chars) {
            // Each glyph rectangle must end within the page. For example, x 1000 with width 30
            // fails on a 1024-wide page.
            EXPECT_LE(std::stoi(glyph.at("x")) + std::stoi(glyph.at("width")), pageWidth) << glyph.at("id");
            EXPECT_LE(std::stoi(glyph.at("y")) + std::stoi(glyph.at("height")), pageHeight) << glyph.at("id");
            // A zero advance would draw the following glyph on top of this one.
            EXPECT_GT(std::stoi(glyph.at("xadvance")), 0) << glyph.at("id");
        }
        // The ranges are inclusive: printable ASCII 32 to 126, the Latin-1 letters and signs 160
        // to 255, and the Cyrillic block 0x400 to 0x45F. That is 95 + 96 + 96 codes in all.
        for (const auto& [first, last] :
            std::vector<std::pair<unsigned, unsigned>> { { 32, 126 }, { 160, 255 }, { 0x400, 0x45F } }) {
            for (unsigned code = first; code <= last; ++code) {
                EXPECT_EQ(characters.count(code), 1u) << "character " << code;
            }
        }
    }
}

TEST_F(ResourcesTest, EveryFontLaysOutAsABitmapFontLabel)
{
    for (const std::string& font : kFonts) {
        SCOPED_TRACE(font);
        // The text mixes ASCII, two Latin-1 letters and two Cyrillic letters. It has 8 + 1 + 2 + 1
        // + 2 + 1 + 4 = 19 characters, which is the count checked below.
        Label* label
            = Label::createWithBMFont("fonts/" + font + ".fnt", "Tovsholt \u00C5\u00D8 \u0416\u0436 0123");
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->getContentSize().width, 0.0f);
        EXPECT_EQ(label->getLimitShowCount(), 19);
        // Each laid-out letter must carry the same UTF-16 unit as the string at its index, so the
        // letters stay in string order.
        for (int i = 0; i < label->getLimitShowCount(); ++i) {
            EXPECT_EQ(label->getLettersInfo()[static_cast<size_t>(i)].def.letterCharUTF16,
                label->getUTF16String()[static_cast<size_t>(i)]);
        }
    }
}

TEST_F(ResourcesTest, EveryGameShaderProgramLinksWithTheGameAttributes)
{
    for (const std::string name : { "Threshold", "Mask", "WaterShaderHighDetail", "WaterShaderLowDetail" }) {
        SCOPED_TRACE(name);
        auto* program = new GLProgram();
        ASSERT_TRUE(program->initWithFilenames("shaders/" + name + ".vsh", "shaders/" + name + ".fsh"));
        // Attribute locations are bound before linking because a binding only takes effect when
        // the program is linked. The a_position location of 0 is then read back from GL below.
        program->bindAttribLocation("a_position", 0);
        program->bindAttribLocation("a_texCoord", 2);
        ASSERT_TRUE(program->link());
        program->updateUniforms();
        EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_position"), 0);
        // glGetError reports an error raised since it was last called, so a failure in linking,
        // the uniform update or the location query makes this check fail.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        program->release();
    }
}

TEST_F(ResourcesTest, EveryParticleDefinitionReadsWithItsTexture)
{
    for (const std::string name :
        { "RocketSmoke", "TVL_stickysmoke_particle", "TVL_waterfiller_bubbles", "TVL_willy_blood_spatter" }) {
        SCOPED_TRACE(name);
        const ValueMap dictionary
            = FileUtils::getInstance()->getValueMapFromFile("particles/" + name + ".plist");
        // An empty dictionary means the plist did not resolve or did not parse, and the at() calls
        // below would throw on it.
        ASSERT_FALSE(dictionary.empty());
        EXPECT_GT(dictionary.at("maxParticles").asInt(), 0);
        EXPECT_EQ(dictionary.at("emitterType").asInt(), 0);
        EXPECT_GT(dictionary.at("particleLifespan").asFloat(), 0.0f);
        // The texture file name inside the plist is relative to the particles folder.
        EXPECT_NE(texture("particles/" + dictionary.at("textureFileName").asString()), nullptr);
    }
}

TEST_F(ResourcesTest, PlainImagesLoadAndArenaButtonsHaveTransparentCorners)
{
    Image white;
    // The single white pixel must have its first and fourth bytes at 255.
    ASSERT_TRUE(white.initWithImageFile("misc/TVL_whitePixel.png"));
    ASSERT_EQ(white.getWidth(), 1);
    EXPECT_EQ(white.getData()[0], 255);
    EXPECT_EQ(white.getData()[3], 255);
    EXPECT_NE(texture("spritesheets/menu/TVL_menu_board_pool_mask.png"), nullptr);

    for (const std::string name : { "TVL_menu_arena_1.png", "TVL_menu_arena_2.png", "TVL_menu_arena_3.png",
             "TVL_menu_arena_shop.png", "TVL_menu_arena_entrance.png" }) {
        SCOPED_TRACE(name);
        Image image;
        ASSERT_TRUE(image.initWithImageFile(name));
        // Four bytes per pixel must hold before indexing, because the pixel lambda assumes that
        // stride.
        ASSERT_EQ(image.getDataLen(), image.getWidth() * image.getHeight() * 4);
        // Rows are width * 4 bytes apart. For example, in a 200-wide image, pixel (10, 3) starts
        // at (3 * 200 + 10) * 4 = 2440.
        auto pixel = [&](int x, int y) {
            return image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
        };
        const unsigned char* corner = pixel(0, 0);
        // OR-ing the four bytes gives 0 only if every byte of the top-left pixel is 0, alpha
        // included.
        EXPECT_EQ(corner[0] | corner[1] | corner[2] | corner[3], 0) << "a hole for the pixel hit test";
        // The centre's fourth byte must be 255, so the button is opaque where it is hit.
        EXPECT_EQ(pixel(image.getWidth() / 2, image.getHeight() / 2)[3], 255);
    }
}

// The movies the front end plays: each loads and shows its plain colour field where the probe
// looks, fitted to the 960 x 640 window (scale 2, 89 points cut off at each side).
TEST_F(ResourcesTest, EveryMovieLoadsAndShowsItsColourField)
{
    // Each row gives the movie's name, whether it loops, the colour expected, and where to probe
    // in stage points.
    const struct {
        const char* name;
        bool loop;
        tvtest::Rgba field;
        Vec2 probe; // stage points
    } movies[] = {
        { "TVL_splashscreen", false, { 28, 36, 64, 255 }, { 60, 280 } },
        { "TVL_titlescreen", false, { 196, 48, 64, 255 }, { 140, 236 } },
        { "TVL_menu_main", true, { 92, 148, 204, 255 }, { 60, 305 } },
        { "TVL_cutscenes_act_one", false, { 64, 112, 72, 255 }, { 60, 200 } },
        { "TVL_cutscenes_act_two", false, { 168, 104, 48, 255 }, { 60, 200 } },
        { "TVL_cutscenes_act_three", false, { 56, 80, 148, 255 }, { 60, 200 } },
        { "TVL_cutscenes_act_four", false, { 104, 48, 112, 255 }, { 60, 200 } },
    };
    for (const auto& movie : movies) {
        SCOPED_TRACE(movie.name);
        const std::string name = movie.name;
        LWFNode* node = LWFNode::create("cutscenes/" + name + ".lwfdata/" + name + ".lwf");
        ASSERT_NE(node, nullptr);
        const LWF::MovieData& data = node->getLWF()->data();
        EXPECT_EQ(data.loop, movie.loop);
        // All of these movies share a 569 by 320 stage. At a height of 640 the scale is 2, giving
        // 1138 pixels of width, and (1138 - 960) / 2 = 89 pixels are cut at each side.
        EXPECT_EQ(data.width, 569.0f);
        EXPECT_EQ(data.height, 320.0f);
        // This is a prefix test: only the four act movies get the frame-rate and length checks.
        if (name.rfind("TVL_cutscenes_act_", 0) == 0) {
            // The cut-scene counts frames at 60 per second.
            EXPECT_EQ(data.fps, 60);
            // The cut-scene must run between 180 and 720 frames, which is 3 to 12 seconds at 60
            // per second.
            EXPECT_GE(data.totalFrames, 3 * 60);
            EXPECT_LE(data.totalFrames, 12 * 60);
        }
        // The fit is set before the node joins the scene, so the first drawn frame already uses
        // the window scale.
        node->getLWF()->rendererFactory->fitForHeight(960, 640);
        _scene->addChild(node);
        node->update(0.0f);
        submit();
        render();
        const tvtest::Rgba pixel
            = tvtest::pixelAt(static_cast<int>(movie.probe.x * 2 - 89), static_cast<int>(movie.probe.y * 2));
        // On failure the channels are printed as numbers so that the colour actually seen appears
        // in the log.
        EXPECT_TRUE(tvtest::near(pixel, movie.field))
            << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
        // Removed so the next movie is drawn alone in the scene.
        node->removeFromParent();
    }
}

// The boot chain relies on these: the splash ends and holds its last frame; the title idles on
// frame 1 until it is sent to frame 2, then raises "goToMainMenu" once and stops.
TEST_F(ResourcesTest, TheSplashEndsAndTheTitleLeavesOnce)
{
    // One step is a 60th of a second, which is one frame at 60 frames per second.
    const float step = 1.0f / 60.0f;
    LWFNode* splash = LWFNode::create("cutscenes/TVL_splashscreen.lwfdata/TVL_splashscreen.lwf");
    ASSERT_NE(splash, nullptr);
    // shown refers to the live root movie, so reads after each update see its current frame.
    const LWF::Movie& shown = *splash->getLWF()->rootMovie;
    // Steps at most 30 * 60 = 1800 times, or 30 seconds, and stops as soon as the last frame is
    // reached, so a movie that never ends cannot hang the test.
    for (int i = 0; i < 30 * 60 && shown.currentFrame < shown.totalFrames; ++i) {
        splash->update(step);
    }
    EXPECT_EQ(shown.currentFrame, shown.totalFrames);
    // The splash must end within 300 frames, which is five seconds.
    EXPECT_LE(shown.totalFrames, 5 * 60);
    // One more step must leave the splash on its last frame, which shows it holds rather than
    // loops.
    splash->update(step);
    EXPECT_EQ(shown.currentFrame, shown.totalFrames);

    LWFNode* title = LWFNode::create("cutscenes/TVL_titlescreen.lwfdata/TVL_titlescreen.lwf");
    ASSERT_NE(title, nullptr);
    int leaving = 0;
    title->getLWF()->addEventHandler("goToMainMenu", [&leaving] { ++leaving; });
    // Two seconds of steps. The title must still sit on frame 1 and must not have raised the
    // event.
    for (int i = 0; i < 120; ++i) {
        title->update(step);
    }
    EXPECT_EQ(title->getLWF()->rootMovie->currentFrame, 1);
    EXPECT_EQ(leaving, 0);
    // Sending the root movie to frame 2 is what starts the title's exit.
    title->getLWF()->gotoAndPlayMovie("_root", 2);
    // Ten seconds of steps gives the exit time to play. A count of exactly one then shows the
    // event is raised once and not on every frame after.
    for (int i = 0; i < 10 * 60; ++i) {
        title->update(step);
    }
    EXPECT_EQ(leaving, 1);
    EXPECT_FALSE(title->getLWF()->rootMovie->playing);
}

} // namespace
