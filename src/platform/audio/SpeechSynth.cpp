/*
 * Turns a line of text into float samples with espeak-ng. Render checks the line, has Speak run
 * the synthesis in a forked child that sends 16-bit samples back through a pipe, then trims,
 * resamples, normalises, filters radio lines and rounds the result. Start sets the library up once
 * and fills the voice lists, and each child inherits it ready to speak. guard_ covers the start,
 * the flags and the fork; it is not recursive, so Available must be called without it held.
 */
#include "platform/audio/SpeechSynth.h"

#include <espeak-ng/speak_lib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/audio/FileWrites.h"
#include "platform/audio/RadioFilter.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// A child that has not answered in this long is stuck, and the line is given up.
constexpr int kChildTimeoutMs = 20000;
constexpr size_t kMaxTextBytes = 400;
constexpr float kPeak = 0.85f;
// Below this the synthesizer's output counts as silence when trimming the ends.
constexpr float kSilence = 0.004f;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// "gmw/en-US" -> "en-US": the synthesizer finds a voice by the last part of its identifier.
std::string_view Leaf(const char* identifier) {
    const std::string_view id = identifier ? identifier : "";
    const size_t slash = id.rfind('/');
    return slash == std::string_view::npos ? id : id.substr(slash + 1);
}

// The samples of one utterance, gathered by the library's callback.
std::vector<short>* gCollect = nullptr;
size_t gLimit = 0;

// espeak_Synth calls this with each chunk. Returning 0 tells it to go on, so past the limit the
// rest is still synthesized but dropped: with 100 places left, a chunk of 400 gives its first 100.
int Collect(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0 && gCollect && gCollect->size() < gLimit)
        gCollect->insert(gCollect->end(), wav, wav + std::min<size_t>(static_cast<size_t>(count), gLimit - gCollect->size()));
    return 0;
}

// Reads until the child closes its end; false on a timeout or a read error.
bool ReadAll(int fd, std::vector<char>& into) {
    char buffer[16384];
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        // The wait starts anew for each chunk, so the timeout limits how long the child stays
        // silent and not its whole run.
        const int ready = ::poll(&waiting, 1, kChildTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        into.insert(into.end(), buffer, buffer + n);
    }
}

// The speech between its leading and trailing silence, with a few milliseconds kept each side.
void Trim(std::vector<float>& s, int rate) {
    size_t first = 0, last = s.size();
    while (first < s.size() && std::fabs(s[first]) < kSilence) ++first;
    while (last > first && std::fabs(s[last - 1]) < kSilence) --last;
    if (first >= last) {
        s.clear();
        return;
    }
    // 10 ms before the speech and 40 ms after it: 220 and 882 samples at 22050 Hz, less where the
    // buffer ends sooner.
    const size_t lead = static_cast<size_t>(rate / 100), tail = static_cast<size_t>(rate / 25);
    first = first > lead ? first - lead : 0;
    last = std::min(s.size(), last + tail);
    // The tail goes first, since cutting the front would shift what last points at.
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(last), s.end());
    s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(first));
}

// Cubic (Catmull-Rom) interpolation from one rate to another.
std::vector<float> Resample(const std::vector<float>& in, int from, int to) {
    if (from == to || in.empty()) return in;
    // The length follows the ratio of the rates: 22050 samples at 22050 Hz become 48000 at 48000
    // Hz, each output sample moving 0.459375 input samples on.
    const size_t count = static_cast<size_t>(std::llround(static_cast<double>(in.size()) * to / from));
    std::vector<float> out(count);
    const auto at = [&](long long i) { return i < 0 || i >= static_cast<long long>(in.size()) ? 0.0f : in[static_cast<size_t>(i)]; };
    const double step = static_cast<double>(from) / to;
    for (size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) * step;
        const long long k = static_cast<long long>(std::floor(x));
        const float t = static_cast<float>(x - static_cast<double>(k));
        const float p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
        // At t = 0 this is exactly p1, and it tends to p2 as t nears 1, so the curve passes
        // through the input samples.
        out[i] = p1 + 0.5f * t * (p2 - p0 + t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
    }
    return out;
}

// Brings the loudest sample to kPeak, so a line peaking at 0.5 is scaled by 1.7. An all-zero line
// is left alone, as its peak would be a division by zero.
void Normalise(std::vector<float>& s) {
    float peak = 0.0f;
    for (const float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 0.0f) return;
    const float gain = kPeak / peak;
    for (float& v : s) v *= gain;
}

void Quantise(std::vector<float>& s) {
    for (float& v : s) v = static_cast<float>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)) / 32767.0f;
}

}  // namespace

SpeechSynth& SpeechSynth::Instance() {
    static SpeechSynth synth;
    return synth;
}

void SpeechSynth::WarnOnce(std::string_view why) {
    if (warned_) return;
    warned_ = true;
    Log::Warning(std::string("speech: ") + std::string(why) + "; voice lines play as placeholder tones");
}

bool SpeechSynth::Start() {
    if (tried_) return started_;
    tried_ = true;
    const char* env = std::getenv("ROOMCLEAR_SPEECH");
    if (env && std::string_view(env) == "off") {
        // Asked for, so nothing to warn about (the tests run this way).
        enabled_ = false;
        // The library is still started below, so that SetEnabled can switch speech on later.
        warned_ = true;
    }
    // DONT_EXIT: without it the library ends the process when its data is missing.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) return false;
    espeak_SetSynthCallback(&Collect);
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
        voices_.emplace_back(Leaf((*v)->identifier));
        if ((*v)->name) voices_.emplace_back((*v)->name);
    }
    if (voices_.empty()) return false;
    espeak_VOICE query{};
    query.languages = "variant";
    for (const espeak_VOICE** v = espeak_ListVoices(&query); v && *v; ++v) variants_.emplace_back(Leaf((*v)->identifier));
    nativeRate_ = rate;
    libraryVersion_ = std::string("espeak-ng ") + espeak_Info(nullptr);
    started_ = true;
    return true;
}

bool SpeechSynth::Available() {
    const std::lock_guard<std::mutex> lock(guard_);
    const bool started = Start();
    if (!enabled_) {
        WarnOnce("switched off");
        return false;
    }
    if (!started) WarnOnce("the espeak-ng library or its voice data could not be started");
    return started;
}

void SpeechSynth::SetEnabled(bool on) {
    const std::lock_guard<std::mutex> lock(guard_);
    // Run first, so that the environment's "off", which Start reads only once, cannot later
    // overwrite the setting made here.
    Start();
    if (enabled_ != on) warned_ = false;
    enabled_ = on;
}

std::string SpeechSynth::version() {
    if (!Available()) return {};
    return libraryVersion_ + " / " + std::to_string(kProcessingVersion);
}

bool SpeechSynth::HasVoice(std::string_view voice) {
    const std::lock_guard<std::mutex> lock(guard_);
    // Without the library there are no lists to check against, so no name is called wrong.
    if (!Start()) return true;
    const size_t plus = voice.find('+');
    // "en-us+m3" splits into en-us and m3; with no plus, npos as the length takes the whole name.
    // A plus with nothing before or after it is refused.
    const std::string_view base = voice.substr(0, plus);
    const std::string_view variant = plus == std::string_view::npos ? std::string_view() : voice.substr(plus + 1);
    if (base.empty() || (plus != std::string_view::npos && variant.empty())) return false;
    const auto known = [](const std::vector<std::string>& names, std::string_view name) {
        for (const std::string& n : names)
            if (EqualsIgnoringCase(n, name)) return true;
        return false;
    };
    return known(voices_, base) && (variant.empty() || known(variants_, variant));
}

// In the child: set the voice, speak, send the samples, end without running the parent's exit
// handlers (nothing of the parent's state is the child's to tear down).
bool SpeechSynth::Speak(const SpeechLine& line, std::vector<short>& native) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    // Voice settings made in the child end with it, and a crash or hang during synthesis costs one
    // line and not the whole game.
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::vector<short> said;
        said.reserve(static_cast<size_t>(nativeRate_) * 3);
        gCollect = &said;
        gLimit = static_cast<size_t>(kMaxSeconds * nativeRate_);
        bool ok = espeak_SetVoiceByName(line.voice.c_str()) == EE_OK;
        ok = ok && espeak_SetParameter(espeakRATE, std::clamp(line.speed, 80, 450), 0) == EE_OK;
        ok = ok && espeak_SetParameter(espeakPITCH, std::clamp(line.pitch, 0, 100), 0) == EE_OK;
        // The size counts the terminating zero. In synchronous mode the call returns once Collect
        // has been given the chunks, so said is complete afterwards.
        ok = ok && espeak_Synth(line.text.c_str(), line.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                nullptr, nullptr) == EE_OK;
        const uint32_t count = ok ? static_cast<uint32_t>(said.size()) : 0u;
        // The count goes ahead of the samples so the parent can tell a cut-off answer; after a
        // failure it is 0 with no samples behind it.
        const bool sent = WriteAll(pipeEnds[1], &count, sizeof(count)) &&
                          WriteAll(pipeEnds[1], said.data(), said.size() * sizeof(short) * (ok ? 1 : 0));
        ::_exit(ok && sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own write end by now; while that stayed open, read would not reach
    // the end of the stream.
    std::vector<char> bytes;
    // The pipe is drained before waitpid, since a child blocked on a full pipe would not exit.
    const bool read = ReadAll(pipeEnds[0], bytes);
    ::close(pipeEnds[0]);
    // A stuck child may not end on its own, and the waitpid below would then hang on it.
    if (!read) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() < sizeof(uint32_t)) return false;
    uint32_t count = 0;
    std::memcpy(&count, bytes.data(), sizeof(count));
    // The size must match to the byte: 1000 samples arrive as exactly 2004 bytes.
    if (bytes.size() != sizeof(count) + static_cast<size_t>(count) * sizeof(short)) return false;
    native.resize(count);
    std::memcpy(native.data(), bytes.data() + sizeof(count), native.size() * sizeof(short));
    return true;
}

bool SpeechSynth::Render(const SpeechLine& line, int rate, std::vector<float>& out) {
    out.clear();
    if (rate <= 0 || line.text.empty() || line.text.size() > kMaxTextBytes || !Available()) return false;
    std::vector<short> native;
    {
        const std::lock_guard<std::mutex> lock(guard_);
        if (!Speak(line, native)) return false;
        ++renders_;
    }
    std::vector<float> speech(native.size());
    for (size_t i = 0; i < native.size(); ++i) speech[i] = static_cast<float>(native[i]) / 32768.0f;
    Trim(speech, nativeRate_);
    if (speech.empty()) return false;
    out = Resample(speech, nativeRate_, rate);
    Normalise(out);
    // After Normalise, so the filter's saturation meets each line at the same peak, and before
    // Quantise, so that what it adds is rounded to the grid too.
    if (line.radio) RadioFilter::Apply(out, rate);
    Quantise(out);
    return !out.empty();
}

}  // namespace platform
