/*
 * Gives the whole test program one temporary speech cache through a GoogleTest environment. It is
 * registered during static initialization, so its SetUp runs before the first test: it creates the
 * directory, puts the path in ROOMCLEAR_CACHE_DIR, then resets the library. TearDown deletes the
 * directory after the last test.
 */
#include "voices/VoicesEnvironment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "content/VoiceLibrary.h"
#include "platform/audio/SpeechSynth.h"

namespace voices_test {

namespace {

std::string& Dir() {
    static std::string dir;
    return dir;
}

class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/roomclear-voices-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        Dir() = made;
        setenv("ROOMCLEAR_CACHE_DIR", made, 1);
        FreshLibrary();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(Dir(), ignored);
    }
};

// GoogleTest owns the registered object and deletes it.
[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

const std::string& CacheDir() { return Dir(); }

void FreshLibrary() {
    platform::SpeechSynth::Instance().SetEnabled(true);
    content::VoiceLibrary::Instance().Reset();
}

}  // namespace voices_test
