#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Turns the text of an asset into its document, refusing what no asset of ours needs and what
// would cost a modder's or player's machine its memory: a file over kMaxBytes, and values
// nested deeper than kMaxDepth (the shipped assets stay under ten). Repeated keys in one
// object are refused too: JSON keeps only the last, so in a hand-edited file the first is an
// edit that silently does nothing.
//
// The parse is linear in the size of the text, and stops at the first problem, before any
// structure past it is built.
class AssetParser {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;

    // On success fills document and returns true. On failure returns false with the key path
    // of the problem in path (empty for a problem with the file as a whole, such as a syntax
    // error) and what is wrong in problem; document is then unspecified.
    static bool Parse(std::string_view text, Json& document, std::string& path, std::string& problem);

    // "larger than the 16 MB limit for an asset (N bytes)": the one wording for both the
    // file and the text.
    static std::string TooLarge(std::size_t bytes);
};

}  // namespace platform
