#include "platform/assets/AssetParser.h"

#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Json = AssetParser::Json;
using Members = Json::object_t::Container;

// nlohmann's messages start with "[json.exception.parse_error.101] "; the id helps no one
// fixing a level file.
std::string WithoutExceptionId(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        const auto close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    return std::string(what);
}

// Builds the document from the parser's events. Each open container is a frame; the path of
// any value is read off the frames (an object's current key is its last member, an array's
// current index its last element), so good files pay for no path strings.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Json& root) : root_(root) { frames_.reserve(AssetParser::kMaxDepth); }

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(Json::number_integer_t value) { return Add(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(value); }
    bool string(Json::string_t& value) { return Add(std::move(value)); }
    bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& name) {
        Frame& frame = frames_.back();
        Members& members = frame.node->get_ref<Json::object_t&>();
        if (!duplicate_ && frame.Seen(members, name)) {
            duplicate_ = true;
            duplicatePath_ = Join(ContainerPath(), name);
        }
        // Appended without the map's own search for the key, which would make a large object
        // quadratic to read; duplicates are caught above.
        members.emplace_back(std::move(name), nullptr);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        if (problem.empty()) problem = WithoutExceptionId(error.what());
        path.clear();
        return false;
    }

    // A repeated key is reported only once the whole text has parsed: a syntax error anywhere
    // is the more useful line.
    bool Finish() {
        if (!problem.empty()) return false;
        if (!duplicate_) return true;
        problem = "duplicate key";
        path = duplicatePath_;
        return false;
    }

    std::string path;
    std::string problem;

private:
    struct Frame {
        Json* node = nullptr;
        // Keys of a large object, so that checking for repeats stays linear; small objects
        // are searched in place.
        std::unique_ptr<std::unordered_set<std::string>> keys;

        bool Seen(const Members& members, const std::string& name) {
            constexpr std::size_t kSearchInPlace = 32;
            if (!keys && members.size() < kSearchInPlace) {
                for (const auto& member : members)
                    if (member.first == name) return true;
                return false;
            }
            if (!keys) {
                keys = std::make_unique<std::unordered_set<std::string>>();
                for (const auto& member : members) keys->insert(member.first);
            }
            return !keys->insert(name).second;
        }
    };

    static std::string Join(std::string path, std::string_view key) {
        if (!path.empty()) path += '.';
        path += key;
        return path;
    }

    static std::string Element(std::string path, std::size_t index) {
        path += '[';
        path += std::to_string(index);
        path += ']';
        return path;
    }

    // How the container of frames_[i] names the child it is filling; pending: the child has
    // not been added yet (it is the value being started now).
    std::string ChildPath(std::string path, std::size_t i, bool pending) const {
        const Json& node = *frames_[i].node;
        if (node.is_object()) {
            const Members& members = node.get_ref<const Json::object_t&>();
            return members.empty() ? path : Join(std::move(path), members.back().first);
        }
        const std::size_t size = node.size();
        return Element(std::move(path), pending ? size : size - 1);
    }

    std::string ContainerPath() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i) path = ChildPath(std::move(path), i, false);
        return path;
    }

    std::string NextValuePath() const {
        if (frames_.empty()) return {};
        return ChildPath(ContainerPath(), frames_.size() - 1, true);
    }

    // Places a value where the parser is: the root, the next element of an array, or the
    // member whose key came last.
    template <typename Value>
    Json* Place(Value&& value) {
        if (frames_.empty()) {
            root_ = Json(std::forward<Value>(value));
            return &root_;
        }
        Json& container = *frames_.back().node;
        if (container.is_array()) {
            Json::array_t& elements = container.get_ref<Json::array_t&>();
            elements.emplace_back(std::forward<Value>(value));
            return &elements.back();
        }
        Json& member = container.get_ref<Json::object_t&>().back().second;
        member = Json(std::forward<Value>(value));
        return &member;
    }

    template <typename Value>
    bool Add(Value&& value) {
        Place(std::forward<Value>(value));
        return true;
    }

    bool Open(Json::value_t type) {
        if (frames_.size() >= static_cast<std::size_t>(AssetParser::kMaxDepth)) {
            path = NextValuePath();
            problem = "nested deeper than " + std::to_string(AssetParser::kMaxDepth) + " levels";
            return false;
        }
        frames_.push_back(Frame{Place(Json(type)), nullptr});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Frame> frames_;
    bool duplicate_ = false;
    std::string duplicatePath_;
};

}  // namespace

bool AssetParser::Parse(std::string_view text, Json& document, std::string& path, std::string& problem) {
    if (text.size() > kMaxBytes) {
        path.clear();
        problem = TooLarge(text.size());
        return false;
    }
    DocumentBuilder builder(document);
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    const bool ok = builder.Finish() && parsed;
    if (!ok) {
        path = std::move(builder.path);
        problem = builder.problem.empty() ? std::string("cannot parse the file") : std::move(builder.problem);
    }
    return ok;
}

std::string AssetParser::TooLarge(std::size_t bytes) {
    return "larger than the " + std::to_string(kMaxBytes / (1024u * 1024u)) + " MB limit for an asset (" +
           std::to_string(bytes) + " bytes)";
}

}  // namespace platform
