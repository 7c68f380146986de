#pragma once

// TV_TEST_SANITIZED is 1 in a build under a sanitizer, which takes over the
// heap and address space; gcc and clang announce the sanitizer in different ways.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TV_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TV_TEST_SANITIZED 1
#endif
#endif
#ifndef TV_TEST_SANITIZED
#define TV_TEST_SANITIZED 0
#endif
