/*
 * Keeps a class's field entries in the order they were added and prints them as Markdown. The
 * typed builders in the header wrap each member in a read and a show closure over void*, and Add
 * stores them; the code here then runs them without knowing the class. Describe pairs the entries
 * with the default texts by index, so both lists must keep the same order and length.
 */
#include "platform/assets/FieldTable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace platform {

namespace {

// "0 .. 1", ">= 0", "<= 90", or nothing for an unbounded field.
std::string ShowLimits(const AssetLimits& limits) {
    // Unset bounds are plus or minus HUGE_VAL, which is infinite, so a finite test tells which
    // sides were given: min 0 alone prints ">= 0".
    const bool low = std::isfinite(limits.min);
    const bool high = std::isfinite(limits.max);
    if (low && high) return FieldTable::ShowNumber(limits.min) + " .. " + FieldTable::ShowNumber(limits.max);
    if (low) return ">= " + FieldTable::ShowNumber(limits.min);
    if (high) return "<= " + FieldTable::ShowNumber(limits.max);
    return "";
}

}  // namespace

// The heading stays in force and is copied into each field added later, until the next call; an
// empty one goes back to ungrouped fields.
FieldTable& FieldTable::Group(std::string heading) {
    group_ = std::move(heading);
    return *this;
}

FieldTable& FieldTable::Add(const std::string& name, std::string type, FieldBounds bounds, ReadFn read, ShowFn show) {
    // The last member, nested, is left null here; Object sets it on the back entry straight after
    // this call.
    fields_.push_back(Field{name, group_, std::move(type), bounds.limits(), bounds.unit, std::move(read), std::move(show)});
    return *this;
}

const FieldTable::Field* FieldTable::Find(std::string_view name) const {
    // With duplicate names the first entry wins. The pointer leads into fields_, so adding another
    // field can invalidate it.
    for (const Field& field : fields_)
        if (field.name == name) return &field;
    return nullptr;
}

// The closures cast target without a check, so it must be the class the table was made for. Read
// compares the typeid before it comes here.
void FieldTable::ReadAll(const AssetReader& object, void* target, const FieldResolver* resolver) const {
    for (const Field& field : fields_) field.read(object, target, resolver);
}

std::vector<std::string> FieldTable::ShowAll(const void* object) const {
    std::vector<std::string> shown;
    shown.reserve(fields_.size());
    for (const Field& field : fields_) shown.push_back(field.show(object));
    return shown;
}

std::string FieldTable::ShowBools(const std::vector<bool>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) out += std::string(i ? ", " : "") + (values[i] ? "true" : "false");
    return out + "]";
}

std::string FieldTable::Describe() const {
    const std::vector<std::string> defaults = Defaults();
    // Groups in the order they first appear; a group the table returns to later (to keep the
    // read order) still prints as one section.
    std::vector<std::string> groups;
    // A linear search keeps first-seen order, which a sorted set would lose.
    for (const Field& field : fields_)
        if (std::find(groups.begin(), groups.end(), field.group) == groups.end()) groups.push_back(field.group);

    // A table without headings prints its fields straight under the class.
    const bool headed = groups.size() > 1 || (!groups.empty() && !groups[0].empty());
    std::string out = "## " + className_ + "\n";
    for (const std::string& group : groups) {
        out += "\n";
        if (headed) out += "### " + (group.empty() ? std::string("(ungrouped)") : group) + "\n\n";
        out += "| Field | Type | Default | Limits | Unit |\n";
        out += "|---|---|---|---|---|\n";
        // Walks by index because defaults[i] belongs to fields_[i]; fields of other groups are
        // skipped but still counted.
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const Field& field = fields_[i];
            if (field.group != group) continue;
            // An object field is stored with an empty type, so its column shows the class name of
            // its own table.
            const std::string type = field.nested ? field.nested().className() : field.type;
            out += "| `" + field.name + "` | " + type + " | " + defaults[i] + " | " + ShowLimits(field.limits) + " | " +
                   field.unit + " |\n";
        }
    }
    return out;
}

std::string FieldTable::Describe(std::span<const FieldTable* const> tables) {
    std::string out =
        "# Editor fields\n\n"
        "Every editor value the game reads from its assets, class by class, as `roomclear --describe-fields`\n"
        "prints it from the field tables the classes declare. A field the asset leaves out keeps its default.\n"
        "Limits are inclusive and apply to each component of a vector.\n";
    for (const FieldTable* table : tables) out += "\n" + table->Describe();
    return out;
}

std::string FieldTable::ShowNumber(double value) {
    char buf[32];
    // The shortest form of a double needs at most 24 characters, so the buffer cannot run out.
    // to_chars writes no terminator, hence the explicit end pointer.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// Floats need their own overload: widened to double, 0.05f would print as 0.05000000074505806.
std::string FieldTable::ShowNumber(float value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string FieldTable::ShowVector(const platform::Vector3& v) {
    return "[" + ShowNumber(v.x) + ", " + ShowNumber(v.y) + ", " + ShowNumber(v.z) + "]";
}

std::string FieldTable::ShowColor(const platform::Color& c) {
    return "[" + ShowNumber(c.r) + ", " + ShowNumber(c.g) + ", " + ShowNumber(c.b) + ", " + ShowNumber(c.a) + "]";
}

std::string FieldTable::ShowCurve(const AnimationCurve& curve) {
    const int keys = curve.length();
    if (keys == 0) return "none";
    return std::to_string(keys) + (keys == 1 ? " key" : " keys");
}

std::string FieldTable::ShowMask(uint32_t mask) {
    if (mask == 0) return "none";
    char buf[16];
    // Eight padded digits, so a mask of 5 prints as 0x00000005; with the terminator that takes 11
    // of the 16 bytes.
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(mask));
    return buf;
}

std::string FieldTable::JoinNames(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ", ";
        text += names[i];
    }
    return text;
}

}  // namespace platform
