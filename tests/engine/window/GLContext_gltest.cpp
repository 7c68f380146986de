/*
 * Checks that the shared test window's GL context works: a red clear reads back as opaque red with
 * no GL error, and the default framebuffer has an 8-bit stencil.
 */
#include "tests/support/GLTestEnvironment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

TEST(GLContext, ClearsAndReadsBackAPixel)
{
    ASSERT_NE(tvtest::glWindow(), nullptr);
    glViewport(0, 0, 960, 640);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // Pixel (10, 10) lies inside the 960 x 640 viewport just cleared, so it must hold the clear
    // colour.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(stencilBits, 8);
}
