#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// An operation's name resolved once to a number. Message tables number their entries' names
// as they are built, so a call by a resolved name compares numbers instead of text; code that
// calls the same name again and again keeps one of these (a static const beside the call).
class MessageName {
public:
    MessageName() = default;
    explicit MessageName(std::string_view name) : id_(Intern(name)) {}

    // The name as numbered already, without numbering it: a name no table has resolves to none.
    static MessageName Known(std::string_view name) {
        MessageName m;
        m.id_ = Lookup(name);
        return m;
    }

    uint32_t id() const { return id_; }
    std::string_view text() const { return Text(id_); }

    // The number of a name, given it the first time (0 is never given).
    static uint32_t Intern(std::string_view name);
    // The number of a name already given one, or 0: no table holds a name never numbered.
    static uint32_t Lookup(std::string_view name);
    static std::string_view Text(uint32_t id);

private:
    uint32_t id_ = 0;
};

}  // namespace platform
