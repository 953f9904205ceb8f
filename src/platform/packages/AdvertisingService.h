#pragma once

#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Ref.h"
#include "platform/packages/AdsInitializationListener.h"
#include "platform/packages/AdsLoadListener.h"
#include "platform/packages/AdsShowListener.h"
#include "platform/packages/AdsTypes.h"

namespace platform {

class AdPlaceholder;
class Engine;
class Object;

// A local advertising service: initialise, load and show, with the reports an advertising SDK
// gives, and a full-screen placeholder instead of a real advertisement (there is no network).
//
// Reports never arrive inside the call that asked for them: every report is queued and handed
// out at one point of the frame, step 1 (input), in the order it was queued; what a report's
// handler asks for reports in the next frame. A listener that is a scene object or component
// is held by a weak handle, and the reports of one that has been destroyed are dropped.
//
// - Initialize reports complete, or failed with an error kind and message (an empty game id is
//   an invalid argument). Loads asked before that report wait for it, and fail with
//   InitializeFailed when it fails.
// - Load reports loaded (the unit is then ready) or failed to load: an unknown unit is an
//   invalid argument.
// - Show of a ready unit uses it up and puts the placeholder on top: a countdown of showSeconds
//   on unscaled time (so it runs while the game is paused), Skip ends it as skipped, Close
//   appears at its end and ends it as completed, and a scene unloading under it ends it as
//   unknown; exactly one completion follows the start. A unit not ready fails with NotReady.
//   While it shows, game code reads no input (the input service's hold; the UI still routes
//   pointers to the placeholder) and the cursor is free; both come back at its end.
class AdvertisingService final : public EngineService {
public:
    static constexpr ServiceSlot kSlot = ServiceSlot::Advertising;

    enum class InitState { NotInitialized, Initializing, Initialized, Failed };
    enum class UnitState { Unknown, NotLoaded, Loading, Ready, UsedUp };

    static AdvertisingService& Of(Engine& engine);
    // The service of the current engine, or null when it has none.
    static AdvertisingService* Current();

    explicit AdvertisingService(Engine& engine);
    ~AdvertisingService() override;

    // --- settings (the app and tests set them)
    RuntimePlatform platform = RuntimePlatform::Desktop;
    float showSeconds = 5.0f;   // unscaled seconds before Close appears
    std::vector<std::string> units = {"Interstitial_Android", "Interstitial_iOS", "Rewarded_Android",
                                      "Rewarded_iOS"};

    // --- failures to act out, for tests
    void FailInitialization(AdsInitializationError error, std::string message);
    void FailLoads(std::string adUnitId, AdsLoadError error, std::string message);
    void FailShows(std::string adUnitId, AdsShowError error, std::string message);
    void ClearFailures();

    // --- the SDK's calls
    void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener);
    void Load(const std::string& adUnitId, AdsLoadListener* listener);
    void Show(const std::string& adUnitId, AdsShowListener* listener);

    // --- state
    InitState initState() const { return initState_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    UnitState StateOf(const std::string& adUnitId) const;
    bool showing() const { return showing_; }
    const std::string& showingUnit() const { return showUnit_; }
    float remainingSeconds() const;
    AdPlaceholder* placeholder() const;
    int pendingReports() const { return static_cast<int>(reports_.size()); }

    // --- the placeholder's controls (its buttons call these)
    void Skip();
    void Close();   // only once the countdown has run out
    void Click();

    void OnInput() override;
    void OnSceneUnloading() override;

private:
    enum class Kind { InitComplete, InitFailed, LoadResolve, LoadFailed, ShowFailure, ShowStart, ShowClick, ShowComplete };
    struct Listener {
        AdsInitializationListener* init = nullptr;
        AdsLoadListener* load = nullptr;
        AdsShowListener* show = nullptr;
        Ref<Object> owner;      // set when the listener is a scene object or component
        bool tracked = false;
        bool Alive() const { return !tracked || owner; }
    };
    struct Report {
        Kind kind = Kind::InitComplete;
        Listener listener;
        std::string unit;
        int error = 0;
        std::string message;
        AdsShowCompletionState state = AdsShowCompletionState::Unknown;
    };
    struct Failure {
        std::string unit;
        int error = 0;
        std::string message;
    };
    struct Unit {
        std::string id;
        UnitState state = UnitState::NotLoaded;
    };

    template <class L>
    static Listener Track(L* listener);
    void Queue(Kind kind, const Listener& listener, const std::string& unit, int error = 0,
               std::string message = {}, AdsShowCompletionState state = AdsShowCompletionState::Unknown);
    void Deliver(Report& report);
    void ResolveLoad(const Report& request);
    void Finish(AdsShowCompletionState state);
    bool Known(const std::string& adUnitId) const;
    Unit& UnitFor(const std::string& adUnitId);
    const Failure* FailureFor(const std::vector<Failure>& failures, const std::string& adUnitId) const;
    double Now() const;

    Engine& engine_;
    InitState initState_ = InitState::NotInitialized;
    std::string gameId_;
    bool testMode_ = false;
    bool failInit_ = false;
    AdsInitializationError initError_ = AdsInitializationError::Unknown;
    std::string initMessage_;
    std::vector<Failure> loadFailures_;
    std::vector<Failure> showFailures_;
    std::vector<Unit> unitStates_;
    std::vector<Report> reports_;
    std::vector<Report> delivering_;
    std::vector<Report> waitingLoads_;

    bool showing_ = false;
    std::string showUnit_;
    Listener showListener_;
    double shownAt_ = 0.0;
    Ref<AdPlaceholder> placeholder_;
    bool holding_ = false;
    int savedLockState_ = 0;
    bool savedVisible_ = true;
};

}  // namespace platform
