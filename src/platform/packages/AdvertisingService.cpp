/*
 * Runs a local imitation of an advertising SDK as a state machine driven by queued reports.
 * Initialize, Load and Show check their arguments and append reports; OnInput hands these out once
 * a frame, and some state, such as initialised or ready, changes just at that delivery. A unit
 * therefore has to pass through a delivered initialisation and a delivered load before Show
 * accepts it. A running show owns the placeholder, the input hold and the saved cursor, and each
 * way of ending it goes through Finish, which gives all three back.
 */
#include "platform/packages/AdvertisingService.h"

#include <memory>
#include <type_traits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputService.h"
#include "platform/packages/AdPlaceholder.h"

namespace platform {

const char* ToString(AdsInitializationError error) {
    switch (error) {
        case AdsInitializationError::Unknown: return "UNKNOWN";
        case AdsInitializationError::InternalError: return "INTERNAL_ERROR";
        case AdsInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdsInitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

// The service must exist in the engine, as the pointer is dereferenced unchecked; Current is the
// lookup that can answer null.
AdvertisingService& AdvertisingService::Of(Engine& engine) { return *engine.Service<AdvertisingService>(); }

AdvertisingService* AdvertisingService::Current() {
    const Engine* engine = Engine::Current();
    return engine ? engine->Service<AdvertisingService>() : nullptr;
}

AdvertisingService::AdvertisingService(Engine& engine) : engine_(engine) {
    // Both vectors get the same room because OnInput swaps them, so each serves in turn as the
    // queue.
    reports_.reserve(16);
    delivering_.reserve(16);
}

// The input hold goes with the engine: nothing else is reached while the engine is taken down.
AdvertisingService::~AdvertisingService() = default;

// ---------------------------------------------------------------------------- failures

void AdvertisingService::FailInitialization(AdsInitializationError error, std::string message) {
    // Read when Initialize is called, so setting it later leaves an already queued report as it
    // was. A service that is already initialised reports complete regardless.
    failInit_ = true;
    initError_ = error;
    initMessage_ = std::move(message);
}

void AdvertisingService::FailLoads(std::string adUnitId, AdsLoadError error, std::string message) {
    // The error is kept as an int so that load and show failures can share one struct; the reader
    // casts it back. The list is consulted when the load resolves, not when it is asked for.
    loadFailures_.push_back({std::move(adUnitId), static_cast<int>(error), std::move(message)});
}

void AdvertisingService::FailShows(std::string adUnitId, AdsShowError error, std::string message) {
    showFailures_.push_back({std::move(adUnitId), static_cast<int>(error), std::move(message)});
}

void AdvertisingService::ClearFailures() {
    failInit_ = false;
    loadFailures_.clear();
    showFailures_.clear();
}

// ---------------------------------------------------------------------------- calls

template <class L>
AdvertisingService::Listener AdvertisingService::Track(L* listener) {
    Listener l;
    // Each instantiation compiles just the assignment that fits its listener type, leaving the
    // other two pointers null.
    if constexpr (std::is_same_v<L, AdsInitializationListener>) l.init = listener;
    if constexpr (std::is_same_v<L, AdsLoadListener>) l.load = listener;
    if constexpr (std::is_same_v<L, AdsShowListener>) l.show = listener;
    // A cross-cast from the listener interface to Object; it gives null for a null listener or one
    // that is not an Object. Such a listener stays untracked and counts as alive, so whoever
    // passes it must keep it until its last report.
    if (Object* object = dynamic_cast<Object*>(listener)) {
        l.owner = object;
        l.tracked = true;
    }
    return l;
}

void AdvertisingService::Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) {
    gameId_ = gameId;
    testMode_ = testMode;
    const Listener l = Track(listener);
    if (initState_ == InitState::Initialized) {
        Queue(Kind::InitComplete, l, {});
        return;
    }
    // The outcome is chosen below, but the state stays Initializing until Deliver handles the
    // report, and loads asked meanwhile are parked. A call after a failure comes through here too,
    // which allows a retry.
    initState_ = InitState::Initializing;
    if (gameId.empty())
        Queue(Kind::InitFailed, l, {}, static_cast<int>(AdsInitializationError::InvalidArgument), "no game id");
    else if (failInit_)
        Queue(Kind::InitFailed, l, {}, static_cast<int>(initError_), initMessage_);
    else
        Queue(Kind::InitComplete, l, {});
}

void AdvertisingService::Load(const std::string& adUnitId, AdsLoadListener* listener) {
    const Listener l = Track(listener);
    // Set at once, even for a unit that was Ready, so a Show before the load resolves fails with
    // NotReady. Ids outside the list get no entry.
    if (Known(adUnitId)) UnitFor(adUnitId).state = UnitState::Loading;
    switch (initState_) {
        case InitState::Initialized:
            Queue(Kind::LoadResolve, l, adUnitId);
            break;
        case InitState::Failed:
            Queue(Kind::LoadFailed, l, adUnitId, static_cast<int>(AdsLoadError::InitializeFailed),
                  "the service did not initialise");
            break;
        case InitState::NotInitialized:
        // Parked apart from reports_ because the result depends on an initialisation that has not
        // been reported; Deliver moves these on when it is.
        case InitState::Initializing: {
            Report wait;
            wait.kind = Kind::LoadResolve;
            wait.listener = l;
            wait.unit = adUnitId;
            waitingLoads_.push_back(std::move(wait));
            break;
        }
    }
}

void AdvertisingService::Show(const std::string& adUnitId, AdsShowListener* listener) {
    const Listener l = Track(listener);
    auto fail = [&](AdsShowError error, std::string message) {
        Queue(Kind::ShowFailure, l, adUnitId, static_cast<int>(error), std::move(message));
    };
    // The order decides which error is reported when several apply: a second Show during a show
    // gets AlreadyShowing even for an unknown unit. None of these exits changes a unit's state.
    if (showing_) return fail(AdsShowError::AlreadyShowing, "an advertisement is already showing");
    if (initState_ != InitState::Initialized) return fail(AdsShowError::NotInitialized, "not initialised");
    if (!Known(adUnitId)) return fail(AdsShowError::InvalidArgument, "no such unit");
    if (UnitFor(adUnitId).state != UnitState::Ready) return fail(AdsShowError::NotReady, "the unit is not loaded");
    // Checked before anything is changed, so a unit whose show is made to fail stays Ready.
    if (const Failure* f = FailureFor(showFailures_, adUnitId)) {
        Queue(Kind::ShowFailure, l, adUnitId, f->error, f->message);
        return;
    }

    UnitFor(adUnitId).state = UnitState::UsedUp;
    showing_ = true;
    showUnit_ = adUnitId;
    showListener_ = l;
    shownAt_ = Now();
    placeholder_ = AdPlaceholder::Create(adUnitId.c_str());
    // Fills the label now instead of leaving it blank until the next input step; with the default
    // 5 seconds it reads "Ends in 5 s".
    placeholder_->ShowRemaining(showSeconds);
    if (!holding_) {
        InputService::Of(engine_).HoldGameInput();
        holding_ = true;
    }
    // Must be read before the two assignments below overwrite the cursor, since Finish restores
    // these values.
    savedLockState_ = static_cast<int>(Cursor::lockState);
    savedVisible_ = Cursor::visible;
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
    Queue(Kind::ShowStart, l, adUnitId);
}

// ---------------------------------------------------------------------------- the placeholder

float AdvertisingService::remainingSeconds() const {
    if (!showing_) return 0.0f;
    // Subtracts in double and narrows just the small result, which keeps precision when the clock
    // is large. With 5 seconds and a start at 10.0, a clock of 12.5 leaves 2.5, and 16.0 would
    // give -1 and is clamped to 0.
    const double left = static_cast<double>(showSeconds) - (Now() - shownAt_);
    return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

void AdvertisingService::Skip() {
    if (showing_) Finish(AdsShowCompletionState::Skipped);
}

void AdvertisingService::Close() {
    // Checks the clock itself rather than relying on the button being hidden, so an early call
    // does nothing.
    if (showing_ && remainingSeconds() <= 0.0f) Finish(AdsShowCompletionState::Completed);
}

void AdvertisingService::Click() {
    if (showing_) Queue(Kind::ShowClick, showListener_, showUnit_);
}

void AdvertisingService::Finish(AdsShowCompletionState state) {
    // Cleared first, so Skip, Close and Click do nothing from here on and one completion is queued
    // per show.
    showing_ = false;
    if (AdPlaceholder* p = placeholder_.get()) platform::Destroy(&p->gameObject());
    placeholder_ = nullptr;
    if (holding_) {
        InputService::Of(engine_).ReleaseGameInput();
        holding_ = false;
    }
    Cursor::lockState = static_cast<CursorLockMode>(savedLockState_);
    Cursor::visible = savedVisible_;
    // The report takes its own copy of the listener, so the member can be reset right after.
    // showUnit_ is left as it was and still names the last unit shown.
    Queue(Kind::ShowComplete, showListener_, showUnit_, 0, {}, state);
    showListener_ = {};
}

// ---------------------------------------------------------------------------- the frame

void AdvertisingService::OnInput() {
    if (showing_) {
        if (!placeholder_) {
            Finish(AdsShowCompletionState::Unknown);   // taken down by something else
        } else {
            placeholder_->ShowRemaining(remainingSeconds());
            // Applied again each frame of the show, in case game code has locked the cursor since.
            Cursor::lockState = CursorLockMode::None;
        }
    }
    if (reports_.empty()) return;
    // What the handlers ask for now reports in the next frame.
    delivering_.swap(reports_);
    // Handlers may call Load or Show from here; those append to reports_, not to the vector being
    // walked, so the loop's references stay valid.
    for (Report& report : delivering_) Deliver(report);
    delivering_.clear();
}

void AdvertisingService::OnSceneUnloading() {
    // The completion is queued, not delivered here; it goes out at the next input step if the
    // listener outlives the unload.
    if (showing_) Finish(AdsShowCompletionState::Unknown);
}

void AdvertisingService::Deliver(Report& report) {
    switch (report.kind) {
        case Kind::InitComplete:
        case Kind::InitFailed: {
            const bool ok = report.kind == Kind::InitComplete;
            // Changed before the callback below, so a Load made inside the handler already sees
            // the new state.
            if (initState_ == InitState::Initializing) initState_ = ok ? InitState::Initialized : InitState::Failed;
            // Emptied ahead of the callback, so loads that were waiting keep their place before
            // those the handler asks for. After a success they resolve in the next frame's
            // delivery.
            std::vector<Report> waiting;
            waiting.swap(waitingLoads_);
            for (Report& w : waiting) {
                if (ok)
                    reports_.push_back(std::move(w));
                else
                    Queue(Kind::LoadFailed, w.listener, w.unit, static_cast<int>(AdsLoadError::InitializeFailed),
                          "the service did not initialise");
            }
            // Tested after the state and the waiting loads are dealt with, so a destroyed listener
            // cannot leave them stuck.
            if (!report.listener.Alive() || !report.listener.init) return;
            if (ok)
                report.listener.init->OnInitializationComplete();
            else
                report.listener.init->OnInitializationFailed(static_cast<AdsInitializationError>(report.error),
                                                            report.message);
            return;
        }
        // Handled before the listener check because the unit's state has to change even when
        // nobody is left to tell.
        case Kind::LoadResolve:
            ResolveLoad(report);
            return;
        default:
            break;
    }
    if (!report.listener.Alive()) return;
    if (report.kind == Kind::LoadFailed) {
        if (report.listener.load)
            report.listener.load->OnAdsFailedToLoad(report.unit, static_cast<AdsLoadError>(report.error),
                                                    report.message);
        return;
    }
    AdsShowListener* show = report.listener.show;
    if (!show) return;
    switch (report.kind) {
        case Kind::ShowFailure:
            show->OnAdsShowFailure(report.unit, static_cast<AdsShowError>(report.error), report.message);
            break;
        case Kind::ShowStart: show->OnAdsShowStart(report.unit); break;
        case Kind::ShowClick: show->OnAdsShowClick(report.unit); break;
        case Kind::ShowComplete: show->OnAdsShowComplete(report.unit, report.state); break;
        default: break;
    }
}

void AdvertisingService::ResolveLoad(const Report& request) {
    AdsLoadError error = AdsLoadError::Unknown;
    std::string message;
    bool failed = false;
    // Comes first because UnitFor would add an entry for an id outside the list.
    if (!Known(request.unit)) {
        failed = true;
        error = AdsLoadError::InvalidArgument;
        message = "no such unit";
    } else if (const Failure* f = FailureFor(loadFailures_, request.unit)) {
        failed = true;
        error = static_cast<AdsLoadError>(f->error);
        message = f->message;
        UnitFor(request.unit).state = UnitState::NotLoaded;
    } else {
        // Set before the callback, so a Show made from OnAdsAdLoaded finds the unit ready.
        UnitFor(request.unit).state = UnitState::Ready;
    }
    if (!request.listener.Alive() || !request.listener.load) return;
    if (failed)
        request.listener.load->OnAdsFailedToLoad(request.unit, error, message);
    else
        request.listener.load->OnAdsAdLoaded(request.unit);
}

// ---------------------------------------------------------------------------- helpers

void AdvertisingService::Queue(Kind kind, const Listener& listener, const std::string& unit, int error,
                               std::string message, AdsShowCompletionState state) {
    Report r;
    r.kind = kind;
    r.listener = listener;
    r.unit = unit;
    r.error = error;
    r.message = std::move(message);
    r.state = state;
    reports_.push_back(std::move(r));
}

bool AdvertisingService::Known(const std::string& adUnitId) const {
    for (const std::string& u : units)
        if (u == adUnitId) return true;
    return false;
}

// Adds an entry on first use, so callers check Known beforehand. The reference lasts until another
// entry is added, as the vector may then reallocate.
AdvertisingService::Unit& AdvertisingService::UnitFor(const std::string& adUnitId) {
    for (Unit& u : unitStates_)
        if (u.id == adUnitId) return u;
    unitStates_.push_back({adUnitId, UnitState::NotLoaded});
    return unitStates_.back();
}

// Looks without adding an entry: a listed unit not yet loaded reads NotLoaded, and one taken out
// of units reads Unknown even if an entry remains.
AdvertisingService::UnitState AdvertisingService::StateOf(const std::string& adUnitId) const {
    if (!Known(adUnitId)) return UnitState::Unknown;
    for (const Unit& u : unitStates_)
        if (u.id == adUnitId) return u.state;
    return UnitState::NotLoaded;
}

// The first match wins, so a second failure added for the same unit has no effect while the first
// is there. The pointer is good until that list changes.
const AdvertisingService::Failure* AdvertisingService::FailureFor(const std::vector<Failure>& failures,
                                                                  const std::string& adUnitId) const {
    for (const Failure& f : failures)
        if (f.unit == adUnitId) return &f;
    return nullptr;
}

AdPlaceholder* AdvertisingService::placeholder() const { return placeholder_.get(); }

double AdvertisingService::Now() const { return engine_.time().unscaledTime; }

}  // namespace platform
