/*
 * Turns a parsed JSON tree into typed values. FromString parses the text into one state object on
 * the heap and hands out a reader on the root. A keyed read goes through Find, which notes the key
 * and returns a node; Child wraps that node, and an As... method checks its type and range before
 * converting it. A problem goes to the shared state, where the first one is kept and makes Live()
 * false for the readers of that file, so later reads fall through to defaults. Finish comes last,
 * because its sweep compares the keys in the file with those noted by the earlier reads.
 */
#include "platform/assets/AssetReader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetParser.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// Error lines go to a terminal as one line each: a key or value from the file with a newline
// or an escape sequence in it must not break the line or restyle the terminal.
std::string Printable(std::string_view text) {
    // Bytes from 0x80 up go through unchanged, so UTF-8 names stay readable. Other control bytes
    // become four characters, for example an escape byte becomes \x1b, which fits buf with its
    // terminator.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// Shortest text that reads back as the same number: 0.2 prints as "0.2", 3.0 as "3".
std::string FormatNumber(double value) {
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the start of buf and the
    // end pointer it returns.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// The float overload keeps messages short: 0.1f prints as "0.1", while the same value widened to
// double would print as 0.10000000149011612.
std::string FormatNumber(float value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// A value as the file wrote it, for the "got ..." half of a range error.
std::string FormatValue(const Json& value) {
    // The unsigned test has to come first, because is_number_integer() is also true for unsigned
    // values. Without it 18446744073709551615 would be read as a signed number and printed as -1.
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_float()) return FormatNumber(value.get<double>());
    return value.dump();
}

const char* Describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unknown value";
    }
}

std::string Expected(std::string_view what, const Json& got) {
    return "expected " + std::string(what) + ", got " + Describe(got);
}

// "an array of 3 numbers", "an array of 3 or 4 numbers".
std::string ArrayOfNumbers(std::initializer_list<int> sizes) {
    std::string text = "an array of ";
    int i = 0;
    for (const int n : sizes) {
        // The last size is joined with " or " and those before it with a comma, so {2, 3, 4} gives
        // "2, 3 or 4".
        if (i > 0) text += (i + 1 == static_cast<int>(sizes.size())) ? " or " : ", ";
        text += std::to_string(n);
        ++i;
    }
    return text + " numbers";
}

std::string ElementPath(const std::string& path, int index) {
    return path + "[" + std::to_string(index) + "]";
}

}  // namespace

// Everything the readers of one file share: the parsed document, the first problem and,
// for every object a loader looked at, the keys it knows.
struct AssetReaderState {
    struct ObjectRecord {
        // Points into document, which is not changed once parsing has succeeded, so the address
        // stays valid and can identify the object for as long as the state lives.
        const Json* node = nullptr;
        std::string path;
        std::vector<std::string> known;
        // Set by AllowAnyKeys; the sweep for unknown keys then skips this object, whatever known
        // holds.
        bool anyKey = false;
    };

    std::string file;
    Json document;
    // Empty means no failure so far. A line built by Fail holds at least its separators, so even
    // an empty problem text leaves this non-empty.
    std::string error;
    bool finished = false;
    std::vector<ObjectRecord> objects;
    // Maps a node to its position in objects. A position survives growth of the vector, where a
    // pointer to a record would not.
    std::unordered_map<const Json*, std::size_t> objectIndex;

    void Fail(std::string_view path, std::string_view problem) {
        // Keeps the first problem only. Later ones are often just consequences of it, since reads
        // after a failure return defaults.
        if (!error.empty()) return;
        std::string line = file;
        line += ": ";
        // An empty path means the top value of the document itself, for example a root that is an
        // array where an object was expected.
        line += path.empty() ? std::string_view("(root)") : path;
        line += ": ";
        line += problem;
        error = Printable(line);
    }

    // Several readers may stand on the same object (a loader reading it in two passes); they
    // share one record so that a key known to either is known.
    ObjectRecord& Record(const Json* node, const std::string& path) {
        const auto found = objectIndex.find(node);
        if (found != objectIndex.end()) return objects[found->second];
        // The size before push_back is the index the new record is about to get, so the two lines
        // must stay in this order. The reference returned below is valid only until the next new
        // record, which may move the vector; callers use it at once.
        objectIndex.emplace(node, objects.size());
        objects.push_back(ObjectRecord{node, path, {}, false});
        return objects.back();
    }

    void Know(const Json* node, const std::string& path, std::string_view key) {
        ObjectRecord& record = Record(node, path);
        if (std::find(record.known.begin(), record.known.end(), key) == record.known.end())
            record.known.emplace_back(key);
    }

    // Any key of a looked-at object that nobody read or allowed is a typo or a leftover.
    void RefuseUnknownKeys() {
        // Records are visited in the order the objects were first looked at, and keys in file
        // order, so the key reported is the same on each run. An object no reader ever stood on
        // has no record; it is covered only by its own key in its parent.
        for (const ObjectRecord& record : objects) {
            if (record.anyKey) continue;
            for (const auto& item : record.node->items()) {
                const std::string& key = item.key();
                if (std::find(record.known.begin(), record.known.end(), key) != record.known.end()) continue;
                Fail(record.path.empty() ? key : record.path + "." + key, "unknown key");
                return;
            }
        }
    }
};

AssetReader::AssetReader(std::shared_ptr<AssetReaderState> state, const Json* node, std::string path)
    : state_(std::move(state)), node_(node), path_(std::move(path)) {
    // Registers the object as soon as a reader stands on it, even if nothing is read from it
    // afterwards. A loader that opens an object and reads no key therefore still has {"width": 2}
    // refused. The parameter state has been moved from by now, so only state_ may be used here.
    if (Live() && node_->is_object()) state_->Record(node_, path_);
}

AssetReader AssetReader::FromString(std::string_view text, std::string_view displayName) {
    auto state = std::make_shared<AssetReaderState>();
    state->file = std::string(displayName);
    std::string path;
    std::string problem;
    if (!AssetParser::Parse(text, state->document, path, problem)) {
        // The half-built document is dropped at once: nothing of a refused file is kept.
        state->document = Json();
        // "(file)" marks a problem with the text as a whole, while a problem the parser can place,
        // such as a repeated key, keeps its key path.
        state->Fail(path.empty() ? std::string_view("(file)") : std::string_view(path), problem);
        return AssetReader(std::move(state), nullptr, "");
    }
    // Taken before the call, because state is moved from in the argument list and the order in
    // which arguments are evaluated is not fixed. Moving the shared_ptr does not move the state,
    // so the address stays good.
    const Json* root = &state->document;
    return AssetReader(std::move(state), root, "");
}

AssetReader AssetReader::FailedFile(std::string_view displayName, std::string_view problem) {
    auto state = std::make_shared<AssetReaderState>();
    state->file = std::string(displayName);
    state->Fail("(file)", problem);
    return AssetReader(std::move(state), nullptr, "");
}

// ---------------------------------------------------------------------------- outcome

bool AssetReader::ok() const { return !state_ || state_->error.empty(); }

const std::string& AssetReader::error() const {
    // Gives readers without state something that outlives the call to return a reference to.
    static const std::string none;
    return state_ ? state_->error : none;
}

AssetError AssetReader::Finish() const {
    if (!state_) return {};
    // Sweeps at most once. After an error the sweep is skipped, as Fail would drop whatever it
    // found. A second call returns the stored error again, including one recorded since the first
    // call.
    if (!state_->finished && state_->error.empty()) state_->RefuseUnknownKeys();
    state_->finished = true;
    return AssetError{state_->error};
}

const std::string& AssetReader::file() const {
    static const std::string none;
    return state_ ? state_->file : none;
}

void AssetReader::Fail(std::string_view problem) const {
    // Works even where node_ is null, since it needs only the path, so a loader can report a
    // problem on an absent optional value. The method can be const because it changes the shared
    // state and not the reader.
    if (state_) state_->Fail(path_, problem);
}

void AssetReader::Fail(std::string_view key, std::string_view problem) const {
    if (state_) state_->Fail(KeyPath(key), problem);
}

// ---------------------------------------------------------------------------- helpers

bool AssetReader::Live() const { return state_ && node_ && state_->error.empty(); }

AssetReader AssetReader::Child(const Json* node, std::string path) const {
    return AssetReader(state_, node, std::move(path));
}

std::string AssetReader::KeyPath(std::string_view key) const {
    // The top of the file has an empty path, so its keys get no leading dot: "rooms", then
    // "rooms[3].width" further down.
    if (path_.empty()) return std::string(key);
    std::string path = path_;
    path += '.';
    path += key;
    return path;
}

bool AssetReader::ExpectObject() const {
    // Dereferences node_ without a check, so callers must test Live() before.
    if (node_->is_object()) return true;
    Fail(Expected("an object", *node_));
    return false;
}

const AssetReader::Json* AssetReader::Find(std::string_view key, bool required) const {
    if (!Live() || !ExpectObject()) return nullptr;
    // The key is noted before the lookup, so it counts as known whether or not it is in the file,
    // and whatever type its value turns out to have.
    state_->Know(node_, path_, key);
    const auto it = node_->find(std::string(key));
    if (it == node_->end()) {
        if (required) state_->Fail(KeyPath(key), "missing required key");
        return nullptr;
    }
    // Points into the shared document, without a copy. A key whose value is null also gives a
    // non-null pointer here, which is what keeps null apart from an absent key.
    return &*it;
}

bool AssetReader::ReadNumber(double& value, Limits limits) const {
    if (!Live()) return false;
    if (!node_->is_number()) {
        Fail(Expected("a number", *node_));
        return false;
    }
    // Integers are compared as doubles too, and both limits are inclusive. Messages print the node
    // instead of value, so a large integer shows with all its digits. On a failed limit value has
    // already been written, so callers must go by the return value.
    value = node_->get<double>();
    if (value < limits.min) {
        Fail("must be at least " + FormatNumber(limits.min) + ", got " + FormatValue(*node_));
        return false;
    }
    if (value > limits.max) {
        Fail("must be at most " + FormatNumber(limits.max) + ", got " + FormatValue(*node_));
        return false;
    }
    return true;
}

int AssetReader::ReadNumbers(float* out, std::initializer_list<int> sizes, Limits limits) const {
    if (!Live()) return 0;
    // -1 stands for "not an array". It matches no size a caller lists, so one lookup catches both
    // a wrong type and a wrong length, and the sign then picks the message.
    const int count = node_->is_array() ? static_cast<int>(node_->size()) : -1;
    if (std::find(sizes.begin(), sizes.end(), count) == sizes.end()) {
        if (count < 0)
            Fail(Expected(ArrayOfNumbers(sizes), *node_));
        else
            Fail("expected " + ArrayOfNumbers(sizes) + ", got an array of " + std::to_string(count));
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // Going through At gives an error the path of the element, such as "color[2]". out must
        // have room for the largest allowed size, and may be partly filled when 0 is returned.
        out[i] = At(i).AsFloat(limits);
        if (!ok()) return 0;
    }
    return count;
}

// ---------------------------------------------------------------------------- objects

bool AssetReader::Has(std::string_view key) const {
    // Asks without recording anything: a key tested only here is still refused by Finish, and a
    // value that is not an object gives false instead of an error.
    return Live() && node_->is_object() && node_->contains(std::string(key));
}

void AssetReader::Allow(std::string_view key) const {
    if (Live() && node_->is_object()) state_->Know(node_, path_, key);
}

void AssetReader::AllowAnyKeys() const {
    if (Live() && node_->is_object()) state_->Record(node_, path_).anyKey = true;
}

std::vector<std::string> AssetReader::Keys() const {
    std::vector<std::string> keys;
    if (!Live() || !node_->is_object()) return keys;
    keys.reserve(node_->size());
    // Listing keys does not make them known. A caller must still read each one, or call
    // AllowAnyKeys, for Finish to accept them.
    for (const auto& item : node_->items()) keys.push_back(item.key());
    return keys;
}

AssetReader AssetReader::Member(std::string_view key) const {
    // If Find returns null the child still carries the state and the full path, so calls can be
    // chained on it without a check and end in defaults.
    return Child(Find(key, true), KeyPath(key));
}

AssetReader AssetReader::OptionalMember(std::string_view key) const {
    return Child(Find(key, false), KeyPath(key));
}

AssetReader AssetReader::Object(std::string_view key) const { return Member(key).AsObject(); }

AssetReader AssetReader::OptionalObject(std::string_view key) const {
    return OptionalMember(key).AsObject();
}

AssetReader AssetReader::Array(std::string_view key) const { return Member(key).AsArray(); }

AssetReader AssetReader::OptionalArray(std::string_view key) const {
    return OptionalMember(key).AsArray();
}

int AssetReader::Int(std::string_view key, Limits limits) const { return Member(key).AsInt(limits); }

int AssetReader::IntOr(std::string_view key, int fallback, Limits limits) const {
    const AssetReader member = OptionalMember(key);
    // The fallback is for an absent key only. A present value of the wrong type or range records
    // an error and gives 0, not the fallback. After an earlier failure Find returns null, so the
    // fallback comes back then as well.
    return member.present() ? member.AsInt(limits) : fallback;
}

float AssetReader::Float(std::string_view key, Limits limits) const { return Member(key).AsFloat(limits); }

float AssetReader::FloatOr(std::string_view key, float fallback, Limits limits) const {
    const AssetReader member = OptionalMember(key);
    return member.present() ? member.AsFloat(limits) : fallback;
}

double AssetReader::Double(std::string_view key, Limits limits) const { return Member(key).AsDouble(limits); }

double AssetReader::DoubleOr(std::string_view key, double fallback, Limits limits) const {
    const AssetReader member = OptionalMember(key);
    return member.present() ? member.AsDouble(limits) : fallback;
}

bool AssetReader::Bool(std::string_view key) const { return Member(key).AsBool(); }

bool AssetReader::BoolOr(std::string_view key, bool fallback) const {
    const AssetReader member = OptionalMember(key);
    return member.present() ? member.AsBool() : fallback;
}

std::string AssetReader::String(std::string_view key) const { return Member(key).AsString(); }

std::string AssetReader::StringOr(std::string_view key, std::string_view fallback) const {
    const AssetReader member = OptionalMember(key);
    return member.present() ? member.AsString() : std::string(fallback);
}

int AssetReader::Enum(std::string_view key, std::initializer_list<std::string_view> names) const {
    return Member(key).AsEnum(names);
}

int AssetReader::EnumOr(std::string_view key, std::initializer_list<std::string_view> names, int fallback) const {
    const AssetReader member = OptionalMember(key);
    return member.present() ? member.AsEnum(names) : fallback;
}

int AssetReader::EnumOr(std::string_view key, std::span<const std::string_view> names, int fallback) const {
    const AssetReader member = OptionalMember(key);
    return member.present() ? member.AsEnum(names) : fallback;
}

// The type needs its namespace here because the method of the same name hides it inside the class.
platform::Vector2 AssetReader::Vector2(std::string_view key, Limits limits) const {
    return Member(key).AsVector2(limits);
}

platform::Vector2 AssetReader::Vector2Or(std::string_view key, platform::Vector2 fallback, Limits limits) const {
    const AssetReader member = OptionalMember(key);
    return member.present() ? member.AsVector2(limits) : fallback;
}

platform::Vector3 AssetReader::Vector3(std::string_view key, Limits limits) const {
    return Member(key).AsVector3(limits);
}

platform::Vector3 AssetReader::Vector3Or(std::string_view key, platform::Vector3 fallback, Limits limits) const {
    const AssetReader member = OptionalMember(key);
    return member.present() ? member.AsVector3(limits) : fallback;
}

platform::Color AssetReader::Color(std::string_view key) const { return Member(key).AsColor(); }

platform::Color AssetReader::ColorOr(std::string_view key, platform::Color fallback) const {
    const AssetReader member = OptionalMember(key);
    return member.present() ? member.AsColor() : fallback;
}

AnimationCurve AssetReader::Curve(std::string_view key) const { return Member(key).AsCurve(); }

AnimationCurve AssetReader::CurveOr(std::string_view key, const AnimationCurve& fallback) const {
    const AssetReader member = OptionalMember(key);
    return member.present() ? member.AsCurve() : fallback;
}

// ---------------------------------------------------------------------------- arrays

int AssetReader::size() const {
    // Also 0 once any read of the file has failed, so a loop that tests size() on each pass stops
    // by itself after the first error.
    return Live() && node_->is_array() ? static_cast<int>(node_->size()) : 0;
}

AssetReader AssetReader::At(int index) const {
    const std::string path = ElementPath(path_, index);
    // An absent or failed array yields an absent element without a new error; only a live value of
    // the wrong type, or a bad index, is reported.
    if (!Live()) return Child(nullptr, path);
    if (!node_->is_array()) {
        Fail(Expected("an array", *node_));
        return Child(nullptr, path);
    }
    if (index < 0 || index >= static_cast<int>(node_->size())) {
        state_->Fail(path, "no such element, the array has " + std::to_string(node_->size()));
        return Child(nullptr, path);
    }
    return Child(&(*node_)[static_cast<std::size_t>(index)], path);
}

// ---------------------------------------------------------------------------- this value

AssetReader AssetReader::AsObject() const {
    // An absent optional value passes through as absent and without an error, which is what lets
    // OptionalObject reuse this check.
    if (!Live()) return Child(nullptr, path_);
    if (!ExpectObject()) return Child(nullptr, path_);
    return *this;
}

AssetReader AssetReader::AsArray() const {
    if (!Live()) return Child(nullptr, path_);
    if (!node_->is_array()) {
        Fail(Expected("an array", *node_));
        return Child(nullptr, path_);
    }
    return *this;
}

int AssetReader::AsInt(Limits limits) const {
    if (!Live()) return 0;
    if (!node_->is_number()) {
        Fail(Expected("an integer", *node_));
        return 0;
    }
    // Hand-written files say 3.0 for 3 now and then; that is still a whole number.
    if (node_->is_number_float()) {
        const double value = node_->get<double>();
        // Lets 3.0 through and stops 2.5. A whole number too large for an int, such as 1e10,
        // passes here and is caught by the range test below.
        if (value != std::floor(value)) {
            Fail("expected an integer, got " + FormatValue(*node_));
            return 0;
        }
    }
    // Each stored type is compared in its own form, unsigned first because is_number_integer() is
    // true for it as well. This has to precede the cast at the end, since converting a double
    // outside the range of int is undefined behaviour. An int is exact in a double, so the trip
    // through ReadNumber loses nothing.
    const bool fits = node_->is_number_unsigned()  ? node_->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                      : node_->is_number_integer() ? node_->get<std::int64_t>() >= INT_MIN && node_->get<std::int64_t>() <= INT_MAX
                                                   : node_->get<double>() >= INT_MIN && node_->get<double>() <= INT_MAX;
    if (!fits) {
        Fail("out of range for an integer, got " + FormatValue(*node_));
        return 0;
    }
    double value = 0.0;
    if (!ReadNumber(value, limits)) return 0;
    return static_cast<int>(value);
}

float AssetReader::AsFloat(Limits limits) const {
    double value = 0.0;
    if (!ReadNumber(value, limits)) return 0.0f;
    // A double such as 1e39 can satisfy the caller's limits and still not fit a float, so it is
    // refused before the narrowing cast.
    if (std::fabs(value) > FLT_MAX) {
        Fail("out of range for a float, got " + FormatValue(*node_));
        return 0.0f;
    }
    return static_cast<float>(value);
}

double AssetReader::AsDouble(Limits limits) const {
    double value = 0.0;
    return ReadNumber(value, limits) ? value : 0.0;
}

bool AssetReader::AsBool() const {
    if (!Live()) return false;
    if (!node_->is_boolean()) {
        Fail(Expected("a bool", *node_));
        return false;
    }
    return node_->get<bool>();
}

std::string AssetReader::AsString() const {
    if (!Live()) return {};
    if (!node_->is_string()) {
        Fail(Expected("a string", *node_));
        return {};
    }
    return node_->get<std::string>();
}

int AssetReader::AsEnum(std::initializer_list<std::string_view> names) const {
    return AsEnum(std::span<const std::string_view>(names.begin(), names.size()));
}

int AssetReader::AsEnum(std::span<const std::string_view> names) const {
    if (!Live()) return 0;
    if (!node_->is_string()) {
        Fail(Expected("a string", *node_));
        return 0;
    }
    const std::string& value = node_->get_ref<const std::string&>();
    int index = 0;
    for (const std::string_view name : names) {
        // The match is exact, including case. The 0 returned on failure is also the index of the
        // first name, so only ok() or Finish tells the two apart.
        if (name == value) return index;
        ++index;
    }
    std::string problem = "must be one of ";
    index = 0;
    for (const std::string_view name : names) {
        if (index++ > 0) problem += ", ";
        problem += '"';
        problem += name;
        problem += '"';
    }
    // dump() puts the value in quotes and escapes it, so an empty or oddly spaced string is
    // visible in the message.
    problem += ", got " + node_->dump();
    Fail(problem);
    return 0;
}

platform::Vector2 AssetReader::AsVector2(Limits limits) const {
    float v[2] = {0.0f, 0.0f};
    if (ReadNumbers(v, {2}, limits) == 0) return {};
    return {v[0], v[1]};
}

platform::Vector3 AssetReader::AsVector3(Limits limits) const {
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (ReadNumbers(v, {3}, limits) == 0) return {};
    return {v[0], v[1], v[2]};
}

platform::Color AssetReader::AsColor() const {
    // Alpha starts at 1 and ReadNumbers writes only as many entries as the file has, so [0.8, 0.2,
    // 0.1] comes out opaque.
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (ReadNumbers(c, {3, 4}, {0.0, 1.0}) == 0) return {};
    return {c[0], c[1], c[2], c[3]};
}

AnimationCurve AssetReader::AsCurve() const {
    const AssetReader curve = AsObject();
    const AssetReader keys = curve.Array("keys");
    const bool loop = curve.BoolOr("loop", false);
    // Tested after loop has been read: the error is shared, so a bad "loop" value ends the work
    // here just like a missing "keys". For an absent curve nothing is recorded and the empty curve
    // is returned.
    if (!keys.Live()) return {};
    if (keys.size() == 0) {
        keys.Fail("must have at least one key");
        return {};
    }
    std::vector<Keyframe> frames;
    frames.reserve(static_cast<std::size_t>(keys.size()));
    for (int i = 0; i < keys.size(); ++i) {
        const AssetReader key = keys.At(i);
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Two numbers are time and value, and the tangents keep their 0 from the line above; four
        // set all of them. Three are refused.
        if (key.ReadNumbers(v, {2, 4}, {}) == 0) return {};
        // Keys out of order are a slip in the file, not something to sort away: the editor
        // shows them in the order written.
        if (!frames.empty() && v[0] <= frames.back().time) {
            key.At(0).Fail("must be after the previous key's time " + FormatNumber(frames.back().time) +
                           ", got " + FormatNumber(v[0]));
            return {};
        }
        frames.push_back(Keyframe{v[0], v[1], v[2], v[3]});
    }
    AnimationCurve result(std::move(frames));
    result.SetLooping(loop);
    return result;
}

}  // namespace platform
