#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetLimits.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

struct AssetReaderState;

// A validating view of one value in a parsed asset file: the whole document, an object in
// it, an array or a single element. Readers are cheap handles; the children a reader hands
// out share its file, its error and its bookkeeping, and extend its key path
// ("rooms[3].doors[0].width").
//
// The first problem sticks: it is recorded as "file: key.path: problem" and every read after
// it returns its default without looking, so a loader reads its whole structure straight
// through and checks once at the end with Finish(). Nothing in here throws.
//
// Every key a loader reads (or Allow()s) becomes known to that object; Finish() then refuses
// any key of any object the loader looked at that was never known, which is how a typo in
// an editor value ("damge") is caught instead of silently falling back to a default.
//
// Keyed reads come in two forms: Float("walkSpeed") requires the key, FloatOr("walkSpeed",
// 4.0f) uses the fallback when the key is absent. A key that is present is always checked,
// so "walkSpeed": "fast" is an error for both. null is a value like any other: it is not
// taken as absent.
class AssetReader {
public:
    using Limits = AssetLimits;

    // A reader over nothing: every read returns its default and ok() stays true.
    AssetReader() = default;

    // Parses text as one asset; displayName is what error lines call the file. Malformed
    // JSON fails with "displayName: (file): parse error at line L, column C: ...".
    static AssetReader FromString(std::string_view text, std::string_view displayName);
    // A reader that has already failed with "displayName: (file): problem".
    static AssetReader FailedFile(std::string_view displayName, std::string_view problem);

    // --- the outcome
    bool ok() const;                 // no problem found so far
    const std::string& error() const;  // the first problem's line, empty while ok
    // Ends reading: refuses unknown keys, then returns the outcome. Call it once, after the
    // last read; reads after it are not checked for unknown keys again.
    AssetError Finish() const;
    // Finish for a loader that built its result in a scratch value: on success moves built into
    // out and then reports nested (the first error of a file this one names); on any failure out
    // is left as it was, so nothing half-loaded reaches the game.
    template <class T>
    AssetError FinishInto(T& built, T& out, const AssetError& nested = {}) const {
        AssetError error = Finish();
        if (error.ok()) error = nested;
        if (error.ok()) out = std::move(built);
        return error;
    }

    // --- where this reader is
    bool present() const { return node_ != nullptr; }  // false for an absent optional value
    const std::string& file() const;
    const std::string& path() const { return path_; }  // empty at the top of the file

    // Records a problem the reader cannot see itself (two values that contradict each
    // other), at this reader's path or at one of its keys. Only the first problem sticks.
    void Fail(std::string_view problem) const;
    void Fail(std::string_view key, std::string_view problem) const;

    // --- objects: members by key
    bool Has(std::string_view key) const;                 // does not make the key known
    void Allow(std::string_view key) const;               // known although not read here
    void AllowAnyKeys() const;                            // this object takes any key
    std::vector<std::string> Keys() const;                // in file order, for maps by name

    AssetReader Member(std::string_view key) const;       // required, any type
    AssetReader OptionalMember(std::string_view key) const;
    AssetReader Object(std::string_view key) const;
    AssetReader OptionalObject(std::string_view key) const;  // absent: !present(), reads give defaults
    AssetReader Array(std::string_view key) const;
    AssetReader OptionalArray(std::string_view key) const;   // absent: size() 0

    int Int(std::string_view key, Limits limits = {}) const;
    int IntOr(std::string_view key, int fallback, Limits limits = {}) const;
    float Float(std::string_view key, Limits limits = {}) const;
    float FloatOr(std::string_view key, float fallback, Limits limits = {}) const;
    double Double(std::string_view key, Limits limits = {}) const;
    double DoubleOr(std::string_view key, double fallback, Limits limits = {}) const;
    bool Bool(std::string_view key) const;
    bool BoolOr(std::string_view key, bool fallback) const;
    std::string String(std::string_view key) const;
    std::string StringOr(std::string_view key, std::string_view fallback) const;
    // One of a list of names; returns its index in the list (so callers cast to their enum).
    int Enum(std::string_view key, std::initializer_list<std::string_view> names) const;
    int EnumOr(std::string_view key, std::initializer_list<std::string_view> names, int fallback) const;
    int EnumOr(std::string_view key, std::span<const std::string_view> names, int fallback) const;
    // [x, y] and [x, y, z]; the limits apply to each component.
    platform::Vector2 Vector2(std::string_view key, Limits limits = {}) const;
    platform::Vector2 Vector2Or(std::string_view key, platform::Vector2 fallback, Limits limits = {}) const;
    platform::Vector3 Vector3(std::string_view key, Limits limits = {}) const;
    platform::Vector3 Vector3Or(std::string_view key, platform::Vector3 fallback, Limits limits = {}) const;
    // [r, g, b] or [r, g, b, a], each channel in 0..1; alpha defaults to 1.
    platform::Color Color(std::string_view key) const;
    platform::Color ColorOr(std::string_view key, platform::Color fallback) const;
    // {"keys": [[time, value], [time, value, inTangent, outTangent], ...], "loop": false}:
    // at least one key, times strictly increasing; tangents default to 0.
    AnimationCurve Curve(std::string_view key) const;
    AnimationCurve CurveOr(std::string_view key, const AnimationCurve& fallback) const;

    // --- arrays: elements by index
    int size() const;                        // 0 unless this is an array
    AssetReader At(int index) const;         // "name[index]"; an index past the end is an error

    // --- this value itself (array elements, or a member fetched with Member)
    AssetReader AsObject() const;
    AssetReader AsArray() const;
    int AsInt(Limits limits = {}) const;
    float AsFloat(Limits limits = {}) const;
    double AsDouble(Limits limits = {}) const;
    bool AsBool() const;
    std::string AsString() const;
    int AsEnum(std::initializer_list<std::string_view> names) const;
    int AsEnum(std::span<const std::string_view> names) const;
    platform::Vector2 AsVector2(Limits limits = {}) const;
    platform::Vector3 AsVector3(Limits limits = {}) const;
    platform::Color AsColor() const;
    AnimationCurve AsCurve() const;

private:
    using Json = nlohmann::ordered_json;

    AssetReader(std::shared_ptr<AssetReaderState> state, const Json* node, std::string path);

    bool Live() const;
    AssetReader Child(const Json* node, std::string path) const;
    std::string KeyPath(std::string_view key) const;
    // The member under key, or null (after failing if required) when it is absent.
    const Json* Find(std::string_view key, bool required) const;
    bool ExpectObject() const;
    bool ReadNumber(double& value, Limits limits) const;
    // Reads an array of one of the allowed sizes into out; returns its size, 0 on failure.
    int ReadNumbers(float* out, std::initializer_list<int> sizes, Limits limits) const;

    std::shared_ptr<AssetReaderState> state_;
    const Json* node_ = nullptr;
    std::string path_;
};

}  // namespace platform
