#pragma once
// A profile held in memory for tests. Remembers the order of the writes so that tests
// can check what a component stores and in which order.

#include "core/profile.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace testpic {

class InMemoryProfile : public core::Profile {
public:
    int readInt(std::string_view section, std::string_view key, int fallback) const override;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const override;
    void writeInt(std::string_view section, std::string_view key, int value) override;
    void writeString(std::string_view section, std::string_view key, std::string_view value) override;

    // The stored value when the key holds one of that kind.
    std::optional<int> intAt(std::string_view section, std::string_view key) const;
    std::optional<std::string> stringAt(std::string_view section, std::string_view key) const;
    // Keys written, as "SECTION/KEY", in the order of the writes.
    const std::vector<std::string>& writes() const { return m_writes; }

private:
    using Value = std::variant<int, std::string>;
    const Value* find(std::string_view section, std::string_view key) const;

    std::map<std::pair<std::string, std::string>, Value> m_values;
    std::vector<std::string> m_writes;
};

} // namespace testpic
