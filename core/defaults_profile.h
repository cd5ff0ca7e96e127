#pragma once
// A profile in which every key reads as its default and nothing is kept: for runs that
// must not depend on, or change, a user's settings (fuzzing, benchmarks).

#include "core/profile.h"

namespace core {

class DefaultsProfile : public Profile {
public:
    int readInt(std::string_view, std::string_view, int fallback) const override { return fallback; }
    std::string readString(std::string_view, std::string_view, std::string_view fallback) const override
    {
        return std::string(fallback);
    }
    void writeInt(std::string_view, std::string_view, int) override {}
    void writeString(std::string_view, std::string_view, std::string_view) override {}
};

} // namespace core
