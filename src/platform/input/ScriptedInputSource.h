#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace platform {

class AssetReader;

// A timeline of input that plays itself: keys, mouse buttons, mouse motion and touches at
// given frames or times. Tests and demos drive the game with it in either control scheme.
//
// Frames count from 1, the first frame the script plays. Times are real seconds since that
// frame began (input goes on while the game is paused); an event at time t happens in the
// first frame that begins at or after t. Within a frame, frame-timed events go first, then
// time-timed ones, each in file order. A script file:
//
//   {"events": [
//     {"frame": 1, "key": "W", "down": true},
//     {"frames": [1, 120], "key": "LeftShift"},          held from frame 1 through 120
//     {"time": 0.5, "button": "left", "down": true},
//     {"frame": 10, "touch": {"id": 0, "phase": "began", "x": 900, "y": 300}},
//     {"frame": 11, "touch": {"id": 0, "phase": "moved", "x": 910, "y": 300}},
//     {"frame": 12, "touch": {"id": 0, "phase": "ended"}},
//     {"times": [1.0, 2.0], "touch": {"id": 1, "x": 200, "y": 200}},   a finger held still
//     {"frame": 11, "mouse": {"dx": 5, "dy": 0}},
//     {"frames": [20, 50], "mouse": {"dx": 2}},          the same motion every frame
//     {"frame": 30, "mouse": {"x": 640, "y": 360}},
//     {"frame": 40, "click": "PlayButton"}              a press and release on a button, by name
//   ]}
//
// A click finds the active button of that name, aims at the centre of its graphic and goes
// through the UI's hit test like a pointer would. A button that is missing, hidden, not
// interactable or covered there by another control stops the run with one line naming the
// event, since whatever the script does next would play out in the wrong place.
class ScriptedInputSource final : public InputSource {
public:
    enum class Kind { Key, Button, Touch, Mouse, Click };
    enum class TouchAction { Down, Move, Up, Cancel };

    // One thing that happens once, at a frame or at a time.
    struct Event {
        Kind kind = Kind::Key;
        bool byTime = false;
        int64_t frame = 1;
        double time = 0.0;
        int order = 0;               // position in the file, for ties
        KeyCode key = KeyCode::None;
        int button = 0;
        bool down = false;
        int fingerId = 0;
        TouchAction touch = TouchAction::Down;
        bool hasPosition = false;
        Vector2 position;            // touch position, or mouse position when hasPosition
        Vector2 motion;              // mouse motion in pixels, y up
        Vector2 scroll;
        std::string target;          // a click's button, by object name
    };
    // Mouse motion repeated every frame of a range.
    struct Span {
        bool byTime = false;
        int64_t firstFrame = 1, lastFrame = 1;   // inclusive
        double startTime = 0.0, endTime = 0.0;   // [start, end)
        Vector2 motion;
        Vector2 scroll;
    };

    ScriptedInputSource() = default;

    // Parses a script; on a problem returns "file: key.path: problem" and leaves this source
    // as it was.
    AssetError LoadText(std::string_view text, std::string_view displayName);
    // A script among the game's assets ("scripts/walk.json").
    AssetError LoadAsset(std::string_view assetName);
    // A script anywhere on disk (a demo named on the command line).
    AssetError LoadFile(const std::string& path);

    // Appends events by hand, for tests that build a timeline in code. Call Sort after.
    void Add(const Event& event) { events_.push_back(event); }
    void AddSpan(const Span& span) { spans_.push_back(span); }
    void Sort();

    // Starts the timeline again from frame 1 at the next frame.
    void Restart();
    bool finished() const;
    int64_t framesPlayed() const { return frame_; }

    void Poll(InputService& input) override;

private:
    static AssetError Parse(const AssetReader& root, std::vector<Event>& events, std::vector<Span>& spans);
    void Deliver(InputService& input, const Event& e);
    // Presses and releases the named button through the hit test; the problem when it cannot.
    static std::string Click(const std::string& name);

    std::vector<Event> events_;   // sorted: frame-timed first by frame, then time-timed by time
    std::vector<Span> spans_;
    std::string displayName_;    // the script's file, for a click's one line
    size_t nextFrameEvent_ = 0;
    size_t nextTimeEvent_ = 0;
    size_t firstTimeEvent_ = 0;
    int64_t frame_ = 0;
    double startTime_ = 0.0;
    double elapsed_ = 0.0;       // seconds since the first frame, at the last frame played
};

}  // namespace platform
