// Sets or clears an environment variable for one test and puts the old
// value back afterwards, so later tests in the same process see what they
// were started with.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace test_support {

class ScopedEnv {
public:
    // value nullptr clears the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void set(const char* value) {
        if (value == nullptr) unsetenv(name_.c_str());
        else setenv(name_.c_str(), value, 1);
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace test_support
