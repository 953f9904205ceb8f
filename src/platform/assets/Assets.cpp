/*
 * Turns asset names into parsed readers. Open passes a name through Resolve, reads the resulting
 * path with TextFile and hands the text to AssetReader; a refused name or failed read comes back
 * as a failed reader instead. The root is shared by the whole process and read at each Resolve, so
 * SetRoot affects only later lookups.
 */
#include "platform/assets/Assets.h"

#include <filesystem>

#include "platform/assets/TextFile.h"

namespace platform {

namespace {
// Built on first use, so code that runs during static initialisation can already ask for it.
std::string& CurrentRoot() {
    static std::string root = ROOMCLEAR_SOURCE_ASSETS;
    return root;
}
}  // namespace

void Assets::SetRoot(std::string_view dir) {
    CurrentRoot() = dir.empty() ? std::string(ROOMCLEAR_SOURCE_ASSETS) : std::string(dir);
}

const std::string& Assets::Root() { return CurrentRoot(); }

bool Assets::Resolve(std::string_view name, std::string& fullPath, std::string& problem) {
    if (name.empty()) {
        problem = "empty asset name";
        return false;
    }
    // A NUL would quietly cut the name short when it reaches the file system.
    if (name.find('\0') != std::string_view::npos) {
        problem = "asset name contains a NUL character";
        return false;
    }
    const std::filesystem::path relative{std::string(name)};
    // Joining with operator/ discards the left side when the right one is absolute, so a rooted
    // name would replace the assets root.
    bool escapes = relative.has_root_name() || relative.has_root_directory();
    for (const auto& part : relative) {
        // Whole parts are compared: "a..b.json" passes, while "prefabs/../x.json" is refused
        // although it would stay inside.
        if (part == "..") escapes = true;
    }
    if (escapes) {
        problem = "asset names must be relative to the assets root and stay inside it";
        return false;
    }
    fullPath = (std::filesystem::path(Root()) / relative).string();
    return true;
}

AssetReader Assets::Open(std::string_view name) {
    std::string fullPath;
    std::string problem;
    if (!Resolve(name, fullPath, problem)) return AssetReader::FailedFile(name, problem);

    std::string text;
    switch (TextFile::Read(fullPath, text, problem)) {
        case TextFile::Status::Read: break;
        case TextFile::Status::CannotOpen:
        case TextFile::Status::NotRegular: return AssetReader::FailedFile(name, "cannot open " + fullPath + ": " + problem);
        case TextFile::Status::TooLarge:
        case TextFile::Status::CannotRead: return AssetReader::FailedFile(name, "cannot read " + fullPath + ": " + problem);
    }
    return AssetReader::FromString(text, name);
}

}  // namespace platform
