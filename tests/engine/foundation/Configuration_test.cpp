/*
 * Checks the Configuration singleton without a GL context: the keys filled in at build time,
 * default values for missing keys, GL queries that answer false or zero before gathering, and a
 * fresh instance after destroyInstance.
 */
#include "engine/foundation/Configuration.h"

#include <gtest/gtest.h>

using engine::Configuration;
using engine::Value;

namespace {

class ConfigurationTest : public ::testing::Test {
protected:
    // Destroying the instance before and after each test keeps values set in one test from leaking
    // into the next.
    void SetUp() override { Configuration::destroyInstance(); }
    void TearDown() override { Configuration::destroyInstance(); }
};

TEST_F(ConfigurationTest, HoldsTheBuildKeysAndAnswersDefaultsForMissingOnes)
{
    Configuration* conf = Configuration::getInstance();
    EXPECT_EQ(conf->getValue("engine.version").asString(), "engine 3.2");
    EXPECT_EQ(conf->getValue("engine.build_type").asString(), "RELEASE");
    EXPECT_TRUE(conf->getValue("engine.compiled_with_gl_state_cache").asBool());
    EXPECT_EQ(conf->getValue("engine.compiled_with_profiler").getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(conf->getValue("engine.compiled_with_profiler").asBool());

    // A key that has no stored value returns the default given by the caller.
    EXPECT_EQ(conf->getValue("engine.fps", Value(60)).asInt(), 60);
    // With no default given, a missing key comes back as a value of type NONE, and GL keys are
    // only filled by gatherGPUInfo.
    EXPECT_EQ(conf->getValue("gl.vendor").getType(), Value::Type::NONE);
    EXPECT_NE(conf->getInfo().find("engine 3.2"), std::string::npos);
}

TEST_F(ConfigurationTest, KnowsNothingOfGLBeforeGathering)
{
    Configuration* conf = Configuration::getInstance();
    EXPECT_FALSE(conf->checkForGLExtension("GL_ARB_multitexture"));
    EXPECT_FALSE(conf->checkForGLExtension(""));
    // Without gathering, the limits read as zero and every extension check, including one for an
    // empty name, is false.
    EXPECT_EQ(conf->getMaxTextureSize(), 0);
    EXPECT_FALSE(conf->supportsNPOT());
    EXPECT_FALSE(conf->supportsS3TC());
}

TEST_F(ConfigurationTest, DestroyGivesAFreshInstance)
{
    Configuration::getInstance()->setValue("engine.fps", Value(30));
    Configuration::destroyInstance();
    // The 30 set before the destroy is gone, so the lookup falls back to the default of 60.
    EXPECT_EQ(Configuration::getInstance()->getValue("engine.fps", Value(60)).asInt(), 60);
}

} // namespace
