/*
 * Checks that, with a live OpenGL context, Configuration::gatherGPUInfo fills its limits and
 * strings from the driver and answers extension queries from the driver's extension list.
 */
#include "engine/foundation/Configuration.h"

#include "tests/support/GLTestEnvironment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

using engine::Configuration;

TEST(ConfigurationGL, GathersDriverInfoAndExtensions)
{
    // Every query below needs the window and context that the GL test environment sets up.
    ASSERT_NE(tvtest::glWindow(), nullptr);
    // Starting from a new instance ensures that the values checked come from this gatherGPUInfo
    // call.
    Configuration::destroyInstance();
    Configuration* conf = Configuration::getInstance();
    // The values checked below are filled by this call; before it they read as zero or missing, as
    // the non-GL test shows.
    conf->gatherGPUInfo();

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    EXPECT_EQ(conf->getMaxTextureSize(), maxSize);
    EXPECT_GT(conf->getMaxTextureSize(), 0);
    EXPECT_EQ(conf->getValue("gl.max_texture_size").asInt(), maxSize);
    EXPECT_GT(conf->getValue("gl.max_texture_units").asInt(), 0);
    EXPECT_FALSE(conf->getValue("gl.vendor").asString().empty());
    EXPECT_FALSE(conf->getValue("gl.version").asString().empty());

    // GL_EXTENSIONS is one string of space-separated names, and the first name is taken as an
    // extension the driver surely reports.
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string first = extensions.substr(0, extensions.find(' '));
    // A name longer than four characters still leaves a non-empty prefix once its last two
    // characters are cut off below.
    ASSERT_GT(first.size(), 4u);
    EXPECT_TRUE(conf->checkForGLExtension(first));
    // A prefix of a longer name counts as present.
    EXPECT_TRUE(conf->checkForGLExtension(first.substr(0, first.size() - 2)));
    EXPECT_FALSE(conf->checkForGLExtension("GL_TOVSHOLT_no_such_extension"));

    // NPOT support is expected from any driver this test runs on, both through the query and under
    // its key.
    EXPECT_TRUE(conf->supportsNPOT());
    EXPECT_TRUE(conf->getValue("gl.supports_NPOT").asBool());
    EXPECT_EQ(conf->supportsS3TC(), conf->checkForGLExtension("GL_EXT_texture_compression_s3tc"));
    EXPECT_EQ(conf->getValue("gl.supports_S3TC").asBool(), conf->supportsS3TC());
    // Never used on this platform, whatever the driver offers.
    EXPECT_FALSE(conf->supportsETC());
    EXPECT_FALSE(conf->supportsShareableVAO());
    // Destroying the instance keeps this driver data out of later tests.
    Configuration::destroyInstance();
}
