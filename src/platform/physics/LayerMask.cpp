#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

using Table = std::array<std::string, LayerMask::kLayerCount>;

// The engine's own layers and the game's, as shipped in assets/layers.json. Floors stay on
// "Default": the player's ground probe looks at the default layer only.
Table BuiltIn() {
    Table t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[8] = "Player";
    t[9] = "Enemy";
    t[10] = "Swat";
    t[11] = "Door";
    t[12] = "Interactable";
    t[13] = "Civilian";
    t[14] = "BodyPart";
    t[15] = "Trigger";
    return t;
}

struct State {
    Table names = BuiltIn();
    bool tried = false;  // the asset has been read (or failed) once
};

State& Current() {
    static State state;
    return state;
}

// The first use of a name reads the asset; a bad asset keeps the built-in table and says so.
const Table& Names() {
    State& s = Current();
    if (!s.tried) {
        s.tried = true;
        const AssetError error = LayerMask::Load();
        if (error.failed()) Log::Error(error.message);
    }
    return s.names;
}

AssetError Parse(const AssetReader& doc) {
    Table table;
    const AssetReader layers = doc.Array("layers");
    for (int i = 0; i < layers.size(); ++i) {
        const AssetReader entry = layers.At(i).AsObject();
        const int index = entry.Int("index", {.min = 0, .max = LayerMask::kLayerCount - 1});
        const std::string name = entry.String("name");
        if (!entry.ok()) break;
        if (name.empty()) {
            entry.Fail("name", "a layer name cannot be empty");
            break;
        }
        if (!table[static_cast<size_t>(index)].empty()) {
            entry.Fail("index", "layer " + std::to_string(index) + " is named twice");
            break;
        }
        for (const std::string& other : table)
            if (other == name) entry.Fail("name", "the name \"" + name + "\" is used by two layers");
        if (!entry.ok()) break;
        table[static_cast<size_t>(index)] = name;
    }
    // The engine itself relies on these two: mask 1 and the default query mask.
    if (doc.ok() && table[0] != "Default") doc.Fail("layers", "layer 0 must be named \"Default\"");
    if (doc.ok() && table[2] != "Ignore Raycast")
        doc.Fail("layers", "layer 2 must be named \"Ignore Raycast\"");
    AssetError error = doc.Finish();
    if (error.ok()) Current().names = table;
    return error;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const Table& t = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

AssetError LayerMask::Load() {
    Current().tried = true;
    return Parse(Assets::Open("layers.json"));
}

AssetError LayerMask::LoadFromString(std::string_view json, std::string_view displayName) {
    Current().tried = true;
    return Parse(AssetReader::FromString(json, displayName));
}

void LayerMask::ResetToBuiltIn() {
    Current().names = BuiltIn();
    Current().tried = true;
}

}  // namespace platform
