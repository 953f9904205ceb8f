#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/assets/AssetLimits.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/FieldResolver.h"
#include "platform/assets/FieldBounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {

// A class's editor values, declared once: for each field its name exactly as the scene data
// spells it, the member it fills, its group heading, its limits and its unit. One reader fills
// an object from its JSON through the table, and the field reference in docs/fields.md is
// printed from the same tables, so the two cannot drift apart.
//
// Fields are read in table order, each with the reader's usual checks; a field the object
// leaves out keeps the target's current value. Tables are read at load only, never in a frame.
// Build them in a function-local static (see PLATFORM_FIELDS), never in a global another
// static reads.
class FieldTable {
public:
    using ReadFn = std::function<void(const AssetReader& object, void* target, const FieldResolver* resolver)>;
    using ShowFn = std::function<std::string(const void* target)>;

    struct Field {
        std::string name;
        std::string group;
        std::string type;           // as the docs print it: "float", "vector3", "one of ...", ...
        AssetLimits limits;
        std::string unit;
        ReadFn read;
        ShowFn show;                // the field's value in an object, for the default column
        const FieldTable& (*nested)() = nullptr;  // an object field's own table
    };

    template <class T>
    static FieldTable Of(std::string className) {
        FieldTable table(std::move(className), typeid(T));
        table.defaults_ = [](const FieldTable& t) {
            const T defaults{};
            return t.ShowAll(&defaults);
        };
        return table;
    }

    // The heading of the fields added after it.
    FieldTable& Group(std::string heading);

    template <class T>
    FieldTable& Float(std::string name, float T::*member, FieldBounds bounds = {}) {
        return Add(name, "float", bounds,
                   [member, key = name, limits = bounds.limits()](const AssetReader& o, void* t, const FieldResolver*) {
                       T& target = *static_cast<T*>(t);
                       target.*member = o.FloatOr(key, target.*member, limits);
                   },
                   [member](const void* t) { return ShowNumber(static_cast<const T*>(t)->*member); });
    }
    template <class T>
    FieldTable& Int(std::string name, int T::*member, FieldBounds bounds = {}) {
        return Add(name, "int", bounds,
                   [member, key = name, limits = bounds.limits()](const AssetReader& o, void* t, const FieldResolver*) {
                       T& target = *static_cast<T*>(t);
                       target.*member = o.IntOr(key, target.*member, limits);
                   },
                   [member](const void* t) { return std::to_string(static_cast<const T*>(t)->*member); });
    }
    template <class T>
    FieldTable& Bool(std::string name, bool T::*member) {
        return Add(name, "bool", {},
                   [member, key = name](const AssetReader& o, void* t, const FieldResolver*) {
                       T& target = *static_cast<T*>(t);
                       target.*member = o.BoolOr(key, target.*member);
                   },
                   [member](const void* t) { return std::string(static_cast<const T*>(t)->*member ? "true" : "false"); });
    }
    template <class T>
    FieldTable& String(std::string name, std::string T::*member) {
        return Add(name, "string", {},
                   [member, key = name](const AssetReader& o, void* t, const FieldResolver*) {
                       T& target = *static_cast<T*>(t);
                       target.*member = o.StringOr(key, target.*member);
                   },
                   [member](const void* t) { return "\"" + static_cast<const T*>(t)->*member + "\""; });
    }
    // [true, false, ...]; a present list replaces the whole of the target's.
    template <class T>
    FieldTable& BoolList(std::string name, std::vector<bool> T::*member) {
        return Add(name, "list of bools", {},
                   [member, key = name](const AssetReader& o, void* t, const FieldResolver*) {
                       const AssetReader list = o.OptionalArray(key);
                       if (!list.present()) return;
                       std::vector<bool> values;
                       for (int i = 0; i < list.size(); ++i) values.push_back(list.At(i).AsBool());
                       static_cast<T*>(t)->*member = std::move(values);
                   },
                   [member](const void* t) { return ShowBools(static_cast<const T*>(t)->*member); });
    }
    // [x, y, z]; the limits apply to each component.
    template <class T>
    FieldTable& Vector3(std::string name, platform::Vector3 T::*member, FieldBounds bounds = {}) {
        return Add(name, "vector3", bounds,
                   [member, key = name, limits = bounds.limits()](const AssetReader& o, void* t, const FieldResolver*) {
                       T& target = *static_cast<T*>(t);
                       target.*member = o.Vector3Or(key, target.*member, limits);
                   },
                   [member](const void* t) { return ShowVector(static_cast<const T*>(t)->*member); });
    }
    // [r, g, b] or [r, g, b, a], each channel 0..1.
    template <class T>
    FieldTable& Color(std::string name, platform::Color T::*member) {
        return Add(name, "color", {.min = 0.0, .max = 1.0},
                   [member, key = name](const AssetReader& o, void* t, const FieldResolver*) {
                       T& target = *static_cast<T*>(t);
                       target.*member = o.ColorOr(key, target.*member);
                   },
                   [member](const void* t) { return ShowColor(static_cast<const T*>(t)->*member); });
    }
    template <class T>
    FieldTable& Curve(std::string name, AnimationCurve T::*member) {
        return Add(name, "curve", {},
                   [member, key = name](const AssetReader& o, void* t, const FieldResolver*) {
                       T& target = *static_cast<T*>(t);
                       target.*member = o.CurveOr(key, target.*member);
                   },
                   [member](const void* t) { return ShowCurve(static_cast<const T*>(t)->*member); });
    }
    // One of the names, stored as its index in the list (the enum's own order). The names
    // must outlive the table: string literals.
    template <class T, class E>
    FieldTable& Enum(std::string name, E T::*member, std::vector<std::string_view> names) {
        std::string type = "one of " + JoinNames(names);
        return Add(name, std::move(type), {},
                   [member, key = name, names](const AssetReader& o, void* t, const FieldResolver*) {
                       T& target = *static_cast<T*>(t);
                       target.*member = static_cast<E>(o.EnumOr(key, names, static_cast<int>(target.*member)));
                   },
                   [member, names](const void* t) {
                       const int index = static_cast<int>(static_cast<const T*>(t)->*member);
                       return index >= 0 && index < static_cast<int>(names.size()) ? std::string(names[index])
                                                                                  : std::to_string(index);
                   });
    }
    // An object with its own table. A present object is read from a fresh value (the object
    // class's own defaults), as a nested editor struct is; an absent one keeps the target's.
    template <class T, class S>
    FieldTable& Object(std::string name, S T::*member, const FieldTable& (*fields)()) {
        FieldTable& table = Add(
            name, "", {},
            [member, key = name, fields](const AssetReader& o, void* t, const FieldResolver* resolver) {
                const AssetReader object = o.OptionalObject(key);
                if (!object.present()) return;
                S value{};
                fields().Read(object, value, resolver);
                static_cast<T*>(t)->*member = value;
            },
            [fields](const void*) { return fields().className() + " defaults"; });
        table.fields_.back().nested = fields;
        return table;
    }
    // A clip by name; absent gives none.
    template <class T>
    FieldTable& Sound(std::string name, AudioClipPtr T::*member) {
        return Add(name, "sound", {},
                   [member, key = name](const AssetReader& o, void* t, const FieldResolver* resolver) {
                       if (resolver) static_cast<T*>(t)->*member = resolver->OptionalSound(o, key);
                   },
                   [](const void*) { return std::string("none"); });
    }
    template <class T>
    FieldTable& SoundList(std::string name, std::vector<AudioClipPtr> T::*member, bool atLeastOne) {
        return Add(name, atLeastOne ? "list of sounds, at least one" : "list of sounds", {},
                   [member, key = name, atLeastOne](const AssetReader& o, void* t, const FieldResolver* resolver) {
                       if (resolver) static_cast<T*>(t)->*member = resolver->SoundList(o, key, atLeastOne);
                   },
                   [](const void*) { return std::string("none"); });
    }
    template <class T>
    FieldTable& LayerMask(std::string name, uint32_t T::*member) {
        return Add(name, "list of layer names", {},
                   [member, key = name](const AssetReader& o, void* t, const FieldResolver* resolver) {
                       T& target = *static_cast<T*>(t);
                       if (resolver) target.*member = resolver->LayerMask(o, key, target.*member);
                   },
                   [member](const void* t) { return ShowMask(static_cast<const T*>(t)->*member); });
    }
    // A field no other kind says; read(object, key, target, resolver) reads it.
    template <class T>
    FieldTable& Custom(std::string name, std::string type, std::string defaultText,
                       void (*read)(const AssetReader& object, std::string_view key, T& target,
                                    const FieldResolver* resolver)) {
        return Add(name, std::move(type), {},
                   [read, key = name](const AssetReader& o, void* t, const FieldResolver* resolver) {
                       read(o, key, *static_cast<T*>(t), resolver);
                   },
                   [text = std::move(defaultText)](const void*) { return text; });
    }

    // Fills target from object, field by field in table order. A table read into an object of
    // another class fails the reader instead of writing through the wrong members.
    template <class T>
    void Read(const AssetReader& object, T& target, const FieldResolver* resolver = nullptr) const {
        if (typeid(T) != *type_) {
            object.Fail("the " + className_ + " field table cannot fill this object");
            return;
        }
        ReadAll(object, &target, resolver);
    }

    const std::string& className() const { return className_; }
    const std::vector<Field>& fields() const { return fields_; }
    const Field* Find(std::string_view name) const;
    // The default of every field, in table order, from a freshly made object.
    std::vector<std::string> Defaults() const { return defaults_(*this); }

    // This table as Markdown: a section for the class, one for each group, a row per field.
    std::string Describe() const;
    // Several tables, with the heading and the note that docs/fields.md opens with.
    static std::string Describe(std::span<const FieldTable* const> tables);

    // Shortest text that reads back as the same number: 0.05f prints as "0.05".
    static std::string ShowNumber(double value);
    static std::string ShowNumber(float value);

private:
    FieldTable(std::string className, const std::type_info& type) : className_(std::move(className)), type_(&type) {}

    FieldTable& Add(const std::string& name, std::string type, FieldBounds bounds, ReadFn read, ShowFn show);
    void ReadAll(const AssetReader& object, void* target, const FieldResolver* resolver) const;
    std::vector<std::string> ShowAll(const void* object) const;

    static std::string ShowVector(const platform::Vector3& v);
    static std::string ShowColor(const platform::Color& c);
    static std::string ShowCurve(const AnimationCurve& curve);
    static std::string ShowMask(uint32_t mask);
    static std::string ShowBools(const std::vector<bool>& values);
    static std::string JoinNames(const std::vector<std::string_view>& names);

    std::string className_;
    const std::type_info* type_;
    std::string group_;
    std::vector<Field> fields_;
    std::function<std::vector<std::string>(const FieldTable&)> defaults_;
};

}  // namespace platform

// Declares a class's field table: put it in the public part of the class and define
// `const platform::FieldTable& Class::Fields()` in a source file, building the table in a
// function-local static. Components also answer GetFieldTable() with it.
#define PLATFORM_FIELDS \
    static const platform::FieldTable& Fields(); \
    const platform::FieldTable* GetFieldTable() const override { return &Fields(); }
