/*
 * Answers requests for spoken lines from files on disk and renders the ones it lacks. Get hashes
 * the request into a key, which names the file and is also stored in its header. Load accepts a
 * file only when header, length and checksum agree; otherwise Get calls the renderer, rounds the
 * result to the 16-bit grid and hands it to Store. A failed store costs only another render later,
 * as the caller still gets its samples.
 */
#include "platform/audio/SpeechCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/audio/FileWrites.h"
#include "platform/audio/SpeechSynth.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr char kMagic[4] = {'R', 'C', 'V', 'L'};

// Written and read as raw bytes in the machine's own byte order, so a change of layout needs a new
// kFormat. The fields take 4 + 4 + 8 + 16 = 32 bytes with no padding between them, which the
// assert below holds them to.
struct Header {
    char magic[4];
    uint32_t format;
    uint64_t key;
    uint32_t rate;
    uint32_t count;
    uint32_t checksum;
    uint32_t reserved;
};
static_assert(sizeof(Header) == 32);

// FNV-1a: xor a byte in, then multiply. The hash so far is passed in, so calls can be chained over
// several fields.
uint64_t Fnv64(uint64_t hash, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

// Each field with its length first, so no two different lines run together into one key.
uint64_t Field(uint64_t hash, const std::string& text) {
    // Without the lengths, text "ab" with voice "c" and text "a" with voice "bc" would hash the
    // same bytes.
    const uint64_t size = text.size();
    return Fnv64(Fnv64(hash, &size, sizeof(size)), text.data(), text.size());
}

uint64_t Field(uint64_t hash, int64_t value) { return Fnv64(hash, &value, sizeof(value)); }

// Four samples a step, each step mixed in by multiply and shift: a flipped bit anywhere changes
// it, at a fraction of a byte-wise hash's cost (a warm load checks every entry it reads).
uint32_t Checksum(const std::vector<int16_t>& samples) {
    uint64_t h = 0x9e3779b97f4a7c15ull ^ samples.size();
    // Ten samples make two steps of four and leave samples 8 and 9 to the second loop.
    const size_t words = samples.size() / 4;
    for (size_t i = 0; i < words; ++i) {
        uint64_t w;
        std::memcpy(&w, samples.data() + i * 4, sizeof(w));
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    for (size_t i = words * 4; i < samples.size(); ++i) h = (h ^ static_cast<uint16_t>(samples[i])) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 32;
    return static_cast<uint32_t>(h);
}

std::string FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

SpeechCache::SpeechCache(std::string directory, std::string version, Renderer render)
    : directory_(std::move(directory)), version_(std::move(version)), render_(std::move(render)) {}

SpeechCache SpeechCache::ForSynth() {
    // The version is read once here and goes into each key. The lambda holds the synthesizer by
    // reference, which stays valid because Instance returns a function-local static.
    SpeechSynth& synth = SpeechSynth::Instance();
    return SpeechCache(ResolveDirectory(), synth.version(),
                       [&synth](const SpeechLine& line, int rate, std::vector<float>& out) {
                           return synth.Render(line, rate, out);
                       });
}

std::string SpeechCache::ResolveDirectory() {
    const std::string own = FromEnv("ROOMCLEAR_CACHE_DIR");
    if (!own.empty()) return own;
    const std::string xdg = FromEnv("XDG_CACHE_HOME");
    if (!xdg.empty() && xdg[0] == '/') return xdg + "/roomclear";
    const std::string home = FromEnv("HOME");
    if (!home.empty()) return home + "/.cache/roomclear";
    return {};
}

// The order and width of these fields decide the file names; changing either leaves the entries
// already on disk unreachable.
uint64_t SpeechCache::KeyOf(const SpeechLine& line, int rate) const {
    uint64_t h = 14695981039346656037ull;
    h = Field(h, static_cast<int64_t>(kFormat));
    h = Field(h, version_);
    h = Field(h, line.text);
    h = Field(h, line.voice);
    h = Field(h, static_cast<int64_t>(line.pitch));
    h = Field(h, static_cast<int64_t>(line.speed));
    h = Field(h, static_cast<int64_t>(line.radio ? 1 : 0));
    return Field(h, static_cast<int64_t>(rate));
}

std::string SpeechCache::PathOf(const SpeechLine& line, int rate) const {
    if (directory_.empty()) return {};
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.voice", static_cast<unsigned long long>(KeyOf(line, rate)));
    return directory_ + "/voices/" + name;
}

bool SpeechCache::Load(const std::string& path, uint64_t key, int rate, std::vector<float>& out) const {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    Header header{};
    // The count is bounded here, before the resize below, so a damaged header cannot ask for a
    // huge allocation.
    bool ok = std::fread(&header, sizeof(header), 1, file) == 1 && std::memcmp(header.magic, kMagic, 4) == 0 &&
              header.format == kFormat && header.key == key && header.rate == static_cast<uint32_t>(rate) &&
              header.count > 0 && header.count <= static_cast<uint32_t>(SpeechSynth::kMaxSeconds * 2.0 * rate);
    std::vector<int16_t> samples;
    if (ok) {
        samples.resize(header.count);
        ok = std::fread(samples.data(), sizeof(int16_t), samples.size(), file) == samples.size();
        // Nothing may follow the samples: a longer file is not the one that was written.
        ok = ok && std::fgetc(file) == EOF && Checksum(samples) == header.checksum;
    }
    std::fclose(file);
    if (!ok) return false;
    out.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(samples[i]) / 32767.0f;
    return true;
}

bool SpeechCache::Store(const std::string& path, uint64_t key, int rate, const std::vector<float>& samples) const {
    std::error_code error;
    const std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return false;
    std::vector<int16_t> pcm(samples.size());
    // Clamped before rounding, as a value past 1 would not fit 16 bits: 1.0 becomes 32767 and 0.5
    // becomes 16384.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, samples[i])) * 32767.0f));
    Header header{};
    std::memcpy(header.magic, kMagic, 4);
    header.format = kFormat;
    header.key = key;
    header.rate = static_cast<uint32_t>(rate);
    header.count = static_cast<uint32_t>(pcm.size());
    header.checksum = Checksum(pcm);

    // A name of its own per writer, so two runs filling the cache at once never share a file.
    static std::atomic<unsigned> serial{0};
    const std::string temporary = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, &header, sizeof(header)) && WriteAll(fd, pcm.data(), pcm.size() * sizeof(int16_t));
    // fsync comes before the rename, so the final name is not given to samples that have yet to
    // reach the disk. Here and at close the call stands left of ok, so it runs even after an
    // earlier failure and the descriptor is not leaked.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

SpeechCache::Source SpeechCache::Get(const SpeechLine& line, int rate, std::vector<float>& out) {
    out.clear();
    const uint64_t key = KeyOf(line, rate);
    const std::string path = PathOf(line, rate);
    if (!path.empty()) {
        if (Load(path, key, rate, out)) {
            ++hits;
            return Source::Cache;
        }
        std::error_code error;
        // Load returns the same false for a missing file and a bad one; only the bad one counts as
        // replaced.
        if (std::filesystem::exists(path, error)) ++replaced;
    }
    // A missing renderer, a refusal and an empty result all end the same way, with nothing stored,
    // so the next Get tries again.
    if (!render_ || !render_(line, rate, out) || out.empty()) {
        out.clear();
        return Source::Failed;
    }
    // On the grid of the stored samples, so a line sounds the same made or loaded.
    for (float& v : out) v = static_cast<float>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f)) / 32767.0f;
    ++rendered;
    if (!path.empty() && !Store(path, key, rate, out))
        Log::Debug("speech cache: could not write ", path);
    return Source::Rendered;
}

}  // namespace platform
