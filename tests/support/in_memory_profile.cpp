#include "support/in_memory_profile.h"

namespace testpic {

const InMemoryProfile::Value* InMemoryProfile::find(std::string_view section, std::string_view key) const
{
    const auto it = m_values.find({std::string(section), std::string(key)});
    return it == m_values.end() ? nullptr : &it->second;
}

int InMemoryProfile::readInt(std::string_view section, std::string_view key, int fallback) const
{
    const auto value = intAt(section, key);
    return value ? *value : fallback;
}

std::string InMemoryProfile::readString(std::string_view section, std::string_view key,
                                        std::string_view fallback) const
{
    const auto value = stringAt(section, key);
    return value ? *value : std::string(fallback);
}

void InMemoryProfile::writeInt(std::string_view section, std::string_view key, int value)
{
    m_values[{std::string(section), std::string(key)}] = value;
    m_writes.push_back(std::string(section) + "/" + std::string(key));
}

void InMemoryProfile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    m_values[{std::string(section), std::string(key)}] = std::string(value);
    m_writes.push_back(std::string(section) + "/" + std::string(key));
}

std::optional<int> InMemoryProfile::intAt(std::string_view section, std::string_view key) const
{
    const Value* value = find(section, key);
    if (value == nullptr || !std::holds_alternative<int>(*value))
        return std::nullopt;
    return std::get<int>(*value);
}

std::optional<std::string> InMemoryProfile::stringAt(std::string_view section, std::string_view key) const
{
    const Value* value = find(section, key);
    if (value == nullptr || !std::holds_alternative<std::string>(*value))
        return std::nullopt;
    return std::get<std::string>(*value);
}

} // namespace testpic
