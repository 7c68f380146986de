/*
 * Checks which GL version strings the view accepts: 1.5 or newer with any trailing text passes,
 * while lower versions, empty, non-numeric and null strings are refused.
 */
#include "engine/window/GLViewImpl.h"

#include <gtest/gtest.h>

using engine::GLViewImpl;

TEST(GLViewImplVersion, OpenGLBelow15IsRefused)
{
    struct Case {
        const char* version;
        bool supported;
    };
    const Case cases[] = {
        { "1.4 Mesa 7.0", false },
        { "1.5", true },
        { "1.5.0 Build 7", true },
        { "2.1 Mesa 22.3.6", true },
        { "4.6.0 NVIDIA 535", true },
        { "", false },
        { "garbage", false },
        { nullptr, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GLViewImpl::isOpenGLVersionSupported(c.version), c.supported) << (c.version ? c.version : "null");
    }
}
