// The first few failures of a long sweep in full, and a count of them all.
#pragma once

#include <gtest/gtest.h>

// Over thousands of lines one fault fails most of them: the first five
// messages show it, and the count says how far it reaches.
class FirstFailures {
public:
    void check(const ::testing::AssertionResult& result)
    {
        if (!result && ++count_ <= shown)
            ADD_FAILURE() << result.message();
    }
    bool enough() const { return count_ >= shown; }
    int count() const { return count_; }

private:
    static constexpr int shown = 5;
    int count_ = 0;
};
