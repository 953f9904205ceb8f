/*
 * Replays a scripted timeline of input into the service. Loading parses the whole script into
 * events, which fire once, and spans, which add mouse motion in each frame they cover; Sort then
 * puts frame-based events ahead of time-based ones and rewinds. Each Poll counts a frame, delivers
 * the events that have come due in both groups, then applies the active spans. Keys, buttons,
 * mouse and touches go through the service's event calls, while a click finds a named button in
 * the scene and presses it through the UI.
 */
#include "platform/input/ScriptedInputSource.h"

#include <algorithm>

#include "platform/assets/AssetReader.h"
#include "platform/assets/Assets.h"
#include "platform/assets/TextFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

namespace platform {

namespace {

// Frames that begin a hair early through rounding still count as reaching an event's time.
constexpr double kTimeSlack = 1e-6;

// Counts how many of the given keys are present, which lets the callers insist on exactly one or
// at least one.
int CountKeys(const AssetReader& e, std::initializer_list<std::string_view> keys) {
    int n = 0;
    for (std::string_view k : keys) n += e.Has(k) ? 1 : 0;
    return n;
}

// Where an event or span sits on the timeline.
struct When {
    // byTime tells which pair counts: start and end when set, first and last otherwise. A single
    // point has both ends equal and ranged false.
    bool ranged = false;
    bool byTime = false;
    int64_t first = 1, last = 1;
    double start = 0.0, end = 0.0;
};

// Problems are reported through e, not the return value, so the caller has to check e.ok() before
// using the result.
When ReadWhen(const AssetReader& e) {
    When w;
    if (CountKeys(e, {"frame", "frames", "time", "times"}) != 1) {
        e.Fail("needs exactly one of frame, frames, time, times");
        return w;
    }
    constexpr AssetLimits kFrames{.min = 1, .max = 1e9};
    constexpr AssetLimits kTimes{.min = 0, .max = 1e7};
    if (e.Has("frame")) {
        // Frames count from 1, matching Poll, which raises its counter before it compares.
        w.first = w.last = e.Int("frame", kFrames);
    } else if (e.Has("time")) {
        w.byTime = true;
        w.start = w.end = e.Double("time", kTimes);
    } else {
        const bool frames = e.Has("frames");
        const char* key = frames ? "frames" : "times";
        const AssetReader range = e.Array(key);
        if (!e.ok()) return w;
        if (range.size() != 2) {
            e.Fail(key, frames ? "expected [first, last]" : "expected [start, end]");
            return w;
        }
        w.ranged = true;
        w.byTime = !frames;
        if (frames) {
            w.first = range.At(0).AsInt(kFrames);
            w.last = range.At(1).AsInt(kFrames);
            // Both ends of a frame range are included, so [5, 5] is a valid range one frame long.
            if (e.ok() && w.last < w.first) e.Fail(key, "the last frame comes before the first");
        } else {
            w.start = range.At(0).AsDouble(kTimes);
            w.end = range.At(1).AsDouble(kTimes);
            // A time range excludes its end, so equal ends would cover nothing and are refused.
            if (e.ok() && w.end <= w.start) e.Fail(key, "the end must come after the start");
        }
    }
    return w;
}

ScriptedInputSource::Event At(const When& w, bool atEnd, int order) {
    ScriptedInputSource::Event ev;
    ev.byTime = w.byTime;
    // A range holds through its last frame and lets go in the frame after.
    ev.frame = atEnd ? w.last + 1 : w.first;
    ev.time = atEnd ? w.end : w.start;
    // The entry's index in the script, kept so that a click that fails on delivery can say which
    // entry it came from.
    ev.order = order;
    return ev;
}

}  // namespace

// Fills the caller's vectors and leaves the source's own timeline alone, so a script that fails
// halfway replaces nothing. The first problem ends the loop, and the result comes from
// root.Finish().
AssetError ScriptedInputSource::Parse(const AssetReader& root, std::vector<Event>& events,
                                      std::vector<Span>& spans) {
    const AssetReader list = root.Array("events");
    constexpr AssetLimits kPixels{.min = -1e6, .max = 1e6};
    for (int i = 0; i < list.size() && root.ok(); ++i) {
        const AssetReader e = list.At(i).AsObject();
        const When w = ReadWhen(e);
        if (!e.ok()) break;
        if (CountKeys(e, {"key", "button", "touch", "mouse", "click"}) != 1) {
            e.Fail("needs exactly one of key, button, touch, mouse, click");
            break;
        }
        if (e.Has("click")) {
            // Tested on its own because a click has no held state that a range could stretch.
            if (w.ranged) {
                e.Fail(e.Has("frames") ? "frames" : "times", "a click happens once: give a frame or a time");
                break;
            }
            Event ev = At(w, false, i);
            ev.kind = Kind::Click;
            ev.target = e.String("click");
            if (e.ok() && ev.target.empty()) e.Fail("click", "must name a button");
            events.push_back(ev);
            continue;
        }
        // A range supplies its own press and release, so an explicit down would contradict it.
        if (w.ranged && e.Has("down")) {
            e.Fail("down", "not used with a range: the key is held through it");
            break;
        }
        const int order = i;

        if (e.Has("key") || e.Has("button")) {
            Event ev = At(w, false, order);
            if (e.Has("key")) {
                ev.kind = Kind::Key;
                const std::string name = e.String("key");
                ev.key = KeyCodeFromName(name);
                // KeyCodeFromName gives None for an unknown name and for "None" itself, so a
                // script can name neither.
                if (e.ok() && ev.key == KeyCode::None) e.Fail("key", "unknown key \"" + name + "\"");
            } else {
                ev.kind = Kind::Button;
                // The names are listed in the service's button order, because the position found
                // is used directly as the button number: "middle" is 2.
                ev.button = e.Enum("button", {"left", "right", "middle", "back", "forward"});
            }
            // A ranged key or button becomes two independent events. The release copies the
            // identity of the press, so both act on the same key or button.
            if (w.ranged) {
                ev.down = true;
                events.push_back(ev);
                Event up = At(w, true, order);
                up.kind = ev.kind;
                up.key = ev.key;
                up.button = ev.button;
                up.down = false;
                events.push_back(up);
            } else {
                ev.down = e.Bool("down");
                events.push_back(ev);
            }
        } else if (e.Has("touch")) {
            const AssetReader t = e.Object("touch");
            Event ev = At(w, false, order);
            ev.kind = Kind::Touch;
            ev.fingerId = t.Int("id", {.min = 0, .max = 1000});
            if (w.ranged) {
                ev.touch = TouchAction::Down;
                ev.hasPosition = true;
                ev.position = Vector2{t.Float("x", kPixels), t.Float("y", kPixels)};
                events.push_back(ev);
                // Carries no position: Deliver lifts the finger wherever it is by then, which
                // allows separate moves during the range.
                Event up = At(w, true, order);
                up.kind = Kind::Touch;
                up.fingerId = ev.fingerId;
                up.touch = TouchAction::Up;
                events.push_back(up);
            } else {
                const int phase = t.Enum("phase", {"began", "moved", "ended", "canceled", "cancelled"});
                // Both spellings of cancelled, positions 3 and 4, fall through to Cancel.
                ev.touch = phase == 0 ? TouchAction::Down
                         : phase == 1 ? TouchAction::Move
                         : phase == 2 ? TouchAction::Up
                                      : TouchAction::Cancel;
                const bool needsPosition = ev.touch == TouchAction::Down || ev.touch == TouchAction::Move;
                const bool mayHavePosition = ev.touch == TouchAction::Up;
                // A lift may leave out its position, but giving either x or y makes both be read.
                if (needsPosition || (mayHavePosition && (t.Has("x") || t.Has("y")))) {
                    ev.hasPosition = true;
                    ev.position = Vector2{t.Float("x", kPixels), t.Float("y", kPixels)};
                }
                events.push_back(ev);
            }
        } else {
            const AssetReader m = e.Object("mouse");
            if (m.ok() && CountKeys(m, {"dx", "dy", "scroll", "x", "y"}) == 0) {
                m.Fail("needs at least one of dx, dy, scroll, x, y");
                break;
            }
            const Vector2 motion{m.FloatOr("dx", 0.0f, kPixels), m.FloatOr("dy", 0.0f, kPixels)};
            const Vector2 scroll{0.0f, m.FloatOr("scroll", 0.0f, kPixels)};
            // Ranged motion is kept as a span because it repeats: dx 5 over frames [1, 4] adds 5
            // in each of four frames, 20 in all.
            if (w.ranged) {
                if (m.Has("x") || m.Has("y")) {
                    m.Fail(m.Has("x") ? "x" : "y", "a position cannot repeat over a range");
                    break;
                }
                Span s;
                s.byTime = w.byTime;
                s.firstFrame = w.first;
                s.lastFrame = w.last;
                s.startTime = w.start;
                s.endTime = w.end;
                s.motion = motion;
                s.scroll = scroll;
                spans.push_back(s);
            } else {
                Event ev = At(w, false, order);
                ev.kind = Kind::Mouse;
                ev.motion = motion;
                ev.scroll = scroll;
                // Position and motion are separate: an entry with only x and y places the pointer
                // and adds no motion.
                if (m.Has("x") || m.Has("y")) {
                    ev.hasPosition = true;
                    ev.position = Vector2{m.Float("x", kPixels), m.Float("y", kPixels)};
                }
                events.push_back(ev);
            }
        }
    }
    return root.Finish();
}

AssetError ScriptedInputSource::LoadText(std::string_view text, std::string_view displayName) {
    const AssetReader root = AssetReader::FromString(text, displayName);
    std::vector<Event> events;
    std::vector<Span> spans;
    AssetError error = Parse(root, events, spans);
    // The members are replaced only after the whole script has parsed, so a failed load leaves the
    // earlier timeline and its progress as they were.
    if (error.failed()) return error;
    events_ = std::move(events);
    spans_ = std::move(spans);
    displayName_ = std::string(displayName);
    Sort();
    return error;
}

AssetError ScriptedInputSource::LoadAsset(std::string_view assetName) {
    const AssetReader root = Assets::Open(assetName);
    // An asset that did not open returns its own error before any parsing.
    if (!root.ok()) return AssetError{root.error()};
    std::vector<Event> events;
    std::vector<Span> spans;
    AssetError error = Parse(root, events, spans);
    if (error.failed()) return error;
    events_ = std::move(events);
    spans_ = std::move(spans);
    displayName_ = std::string(assetName);
    Sort();
    return error;
}

AssetError ScriptedInputSource::LoadFile(const std::string& path) {
    std::string text;
    std::string problem;
    const TextFile::Status status = TextFile::Read(path, text, problem);
    // A file that cannot be opened gets a fixed message, while a read failure keeps the detail
    // TextFile supplied.
    if (status == TextFile::Status::CannotOpen) problem = "cannot open the file";
    if (status == TextFile::Status::CannotRead) problem = "cannot read the file: " + problem;
    if (status != TextFile::Status::Read) return AssetError{AssetReader::FailedFile(path, problem).error()};
    return LoadText(text, path);
}

void ScriptedInputSource::Sort() {
    // Splits events_ into frame events in front and time events behind, with firstTimeEvent_ as
    // the border, so that each group can be walked by its own cursor. The stable algorithms
    // matter: entries due at the same moment keep their script order, as a press and release in
    // one frame need.
    const auto timed = std::stable_partition(events_.begin(), events_.end(),
                                             [](const Event& e) { return !e.byTime; });
    std::stable_sort(events_.begin(), timed, [](const Event& a, const Event& b) { return a.frame < b.frame; });
    std::stable_sort(timed, events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    firstTimeEvent_ = static_cast<size_t>(timed - events_.begin());
    Restart();
}

void ScriptedInputSource::Restart() {
    // Both cursors go back to the start of their groups. Setting frame_ to 0 makes the next Poll
    // take a new start time, so the timeline replays from that frame.
    nextFrameEvent_ = 0;
    nextTimeEvent_ = firstTimeEvent_;
    frame_ = 0;
    startTime_ = 0.0;
    elapsed_ = 0.0;
}

bool ScriptedInputSource::finished() const {
    // Done means that both cursors have reached the end of their groups and no span has frames or
    // time left. A span ending at frame 5 counts as over once frame 5 has been polled.
    if (nextFrameEvent_ < firstTimeEvent_ || nextTimeEvent_ < events_.size()) return false;
    for (const Span& s : spans_) {
        if (s.byTime ? s.endTime > elapsed_ : s.lastFrame > frame_) return false;
    }
    return true;
}

void ScriptedInputSource::Poll(InputService& input) {
    // Script time 0 is the start of the first polled frame, not the start of the engine.
    if (frame_ == 0) startTime_ = input.frameStartTime();
    ++frame_;
    // With the slack, a frame that begins at 0.4999995 still fires an event set for 0.5.
    const double elapsed = input.frameStartTime() - startTime_ + kTimeSlack;
    elapsed_ = elapsed;
    // A loop, not a single test, because several events can fall due in one frame, and a long
    // frame can pass several times at once. Frame events go out before time events, whatever their
    // order in the script.
    while (nextFrameEvent_ < firstTimeEvent_ && events_[nextFrameEvent_].frame <= frame_)
        Deliver(input, events_[nextFrameEvent_++]);
    while (nextTimeEvent_ < events_.size() && events_[nextTimeEvent_].time <= elapsed)
        Deliver(input, events_[nextTimeEvent_++]);
    for (const Span& s : spans_) {
        // Frame spans include their last frame and time spans stop short of their end, in line
        // with when ranged keys let go.
        const bool active = s.byTime ? (elapsed >= s.startTime && elapsed < s.endTime)
                                     : (frame_ >= s.firstFrame && frame_ <= s.lastFrame);
        if (!active) continue;
        // Added once per active frame, so the total over a time span depends on how many frames
        // fall inside it.
        input.AddMouseMotion(s.motion);
        input.AddScroll(s.scroll);
    }
}

void ScriptedInputSource::Deliver(InputService& input, const Event& e) {
    switch (e.kind) {
        case Kind::Key:
            input.SetKey(e.key, e.down);
            break;
        case Kind::Button:
            input.SetMouseButton(e.button, e.down);
            break;
        case Kind::Mouse:
            if (e.hasPosition) input.SetMousePosition(e.position);
            input.AddMouseMotion(e.motion);
            input.AddScroll(e.scroll);
            break;
        case Kind::Touch:
            switch (e.touch) {
                case TouchAction::Down: input.TouchDown(e.fingerId, e.position); break;
                case TouchAction::Move: input.TouchMove(e.fingerId, e.position); break;
                case TouchAction::Up: {
                    // Without a position of its own the lift uses the finger's current one, which
                    // TouchUp then sees as no movement. A finger the service does not know is
                    // skipped.
                    const Touch* now = input.FindTouch(e.fingerId);
                    if (now) input.TouchUp(e.fingerId, e.hasPosition ? e.position : now->position);
                    break;
                }
                case TouchAction::Cancel: input.TouchCancel(e.fingerId); break;
            }
            break;
        case Kind::Click:
            // Click returns an empty string on success. Otherwise the engine fails with the
            // script's name and the entry's zero-based index, so the fourth entry reads
            // "events[3].click".
            if (std::string problem = Click(e.target); !problem.empty())
                if (Engine* engine = Engine::Current())
                    engine->Fail(displayName_ + ": events[" + std::to_string(e.order) + "].click: " + problem);
            break;
    }
}

// Presses the button only if a pointer at its centre would reach it, and otherwise returns the
// reason as text.
std::string ScriptedInputSource::Click(const std::string& name) {
    Engine* engine = Engine::Current();
    if (!engine) return "no scene to click in";
    Button* button = nullptr;
    bool hidden = false;
    for (const auto& object : engine->objects()) {
        // Names may repeat, so the search goes on past objects that are being destroyed, have no
        // Button or are inactive. The first active match wins.
        if (object->name != name || object->isDestroying()) continue;
        Button* b = object->GetComponent<Button>();
        if (!b) continue;
        if (object->activeInHierarchy()) {
            button = b;
            break;
        }
        // Remembered only for the message, to tell a hidden button from one that does not exist.
        hidden = true;
    }
    const std::string quoted = "the button \"" + name + "\"";
    if (!button) return quoted + (hidden ? " is hidden" : " is not in the scene");
    if (!button->IsInteractable()) return quoted + " is not interactable";
    Graphic* graphic = button->gameObject().GetComponent<Graphic>();
    UISystem& ui = UISystem::Of(*engine);
    // Comes before the rectangle is read, so that the centre is taken from the refreshed layout.
    ui.RefreshLayout();
    Rect rect;
    if (!graphic || !ui.SnapshotRect(*graphic, rect)) return quoted + " has nothing drawn to press";
    const Vector2 at = rect.center();
    // Asks the UI which control lies at that point. Anything but this button, including nothing at
    // all, stops the click.
    Selectable* reached = ui.ControlAt(at);
    if (reached != button)
        return quoted + " is covered" + (reached ? " by \"" + reached->gameObject().name + "\"" : std::string());
    // Down and up are sent to the UI back to back at the same point, without reporting a mouse
    // button to the input service.
    ui.PointerDown(UISystem::kMousePointerId, at);
    ui.PointerUp(UISystem::kMousePointerId, at);
    return {};
}

}  // namespace platform
