#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MessageName.h"

namespace platform {

class Component;

// The argument an operation called by name may take (animation events and buttons can pass one).
struct MessageArg {
    enum class Kind { None, Int, Float, String };
    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string_view stringValue;

    static MessageArg None() { return {}; }
    static MessageArg Int(int v) { MessageArg a; a.kind = Kind::Int; a.intValue = v; return a; }
    static MessageArg Float(float v) { MessageArg a; a.kind = Kind::Float; a.floatValue = v; return a; }
    static MessageArg String(std::string_view v) { MessageArg a; a.kind = Kind::String; a.stringValue = v; return a; }
};

// A class's named operations: delayed calls, animation events and bound buttons reach
// them through it. Tables chain to their base class's table.
class MessageTable {
public:
    struct Entry {
        std::string name;
        std::function<void(Component&, const MessageArg&)> call;
        uint32_t id = 0;  // the name's MessageName number
    };

    explicit MessageTable(const MessageTable* base = nullptr) : base_(base) {}

    template <class T>
    MessageTable& Add(std::string name, void (T::*fn)()) {
        const uint32_t id = MessageName::Intern(name);
        entries_.push_back({std::move(name), [fn](Component& c, const MessageArg&) { (static_cast<T&>(c).*fn)(); }, id});
        return *this;
    }
    template <class T>
    MessageTable& Add(std::string name, void (T::*fn)(int)) {
        const uint32_t id = MessageName::Intern(name);
        entries_.push_back({std::move(name), [fn](Component& c, const MessageArg& a) {
                                (static_cast<T&>(c).*fn)(a.kind == MessageArg::Kind::Float
                                                             ? static_cast<int>(a.floatValue) : a.intValue);
                            }, id});
        return *this;
    }
    template <class T>
    MessageTable& Add(std::string name, void (T::*fn)(float)) {
        const uint32_t id = MessageName::Intern(name);
        entries_.push_back({std::move(name), [fn](Component& c, const MessageArg& a) {
                                (static_cast<T&>(c).*fn)(a.kind == MessageArg::Kind::Int
                                                             ? static_cast<float>(a.intValue) : a.floatValue);
                            }, id});
        return *this;
    }
    template <class T>
    MessageTable& Add(std::string name, void (T::*fn)(const std::string&)) {
        const uint32_t id = MessageName::Intern(name);
        entries_.push_back({std::move(name), [fn](Component& c, const MessageArg& a) {
                                (static_cast<T&>(c).*fn)(std::string(a.stringValue));
                            }, id});
        return *this;
    }

    // The entry of that name in this table or a base table, or null.
    const Entry* Find(std::string_view name) const { return Find(MessageName::Lookup(name)); }
    const Entry* Find(const MessageName& name) const { return Find(name.id()); }
    const Entry* Find(uint32_t id) const;

private:
    const MessageTable* base_;
    std::vector<Entry> entries_;
};

}  // namespace platform

// Declares a component class's message table: put it in the public part of the class and
// define `const platform::MessageTable& Class::Messages()` in the source file.
#define PLATFORM_MESSAGES                                   \
    static const platform::MessageTable& Messages();        \
    const platform::MessageTable* GetMessageTable() const override { return &Messages(); }
