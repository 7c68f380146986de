#pragma once

// Runs a test row in a child process, for what must not touch the test
// program itself (a user switched, a resource limit set, a fault stood in).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>

namespace tvtest {

// The failures the running test has had so far.
inline int failuresSoFar()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) {
        return 0;
    }
    int failures = 0;
    for (int part = 0; part < test->result()->total_part_count(); ++part) {
        failures += test->result()->GetTestPartResult(part).failed() ? 1 : 0;
    }
    return failures;
}

// Runs `row` in a forked child, which prints its own failures and never
// returns into the test program (that would run the remaining tests a second
// time). True when the row passed: a failure of an earlier row of the test
// does not count against it.
inline bool runInChild(const std::function<void()>& row)
{
    const int before = failuresSoFar();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        try {
            row();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the row threw: " << error.what();
        } catch (...) {
            ADD_FAILURE() << "the row threw";
        }
        std::fflush(nullptr);
        _exit(failuresSoFar() > before ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "cannot run the row in a child process";
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace tvtest
