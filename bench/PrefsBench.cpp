// The preference store's costs: a read as the game does it (by key, on the file on disk), the
// same read straight through SQLite to show what the wrapper adds, and one synced write.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/PrefsStore.h"
#include "support/AllocCounter.h"

using platform::PrefsStore;

namespace {

// A store on a real file, filled with keys like the game's, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roomclear-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        platform::PrefsOpenResult opened = PrefsStore::OpenInDir(dir_);
        store = std::move(opened.store);
        if (!store) return;
        // One group, so filling costs one sync.
        store->WriteGroup([&] {
            store->SetInt("Dollars", 1250);
            for (int i = 1; i <= 5; ++i) store->SetInt("Level" + std::to_string(i), i % 2);
            for (const char* key : {"SuburbHostage", "SuburbHostile", "SuburbBomb", "HospitalHostage",
                                    "HospitalHostile", "HospitalBomb"}) {
                store->SetString(key, "B");
            }
            for (const char* key : {"M16L", "AK47L", "MP5L", "FBSL", "M4L", "EDER22L"}) store->SetInt(key, 1);
            for (int i = 2; i <= 6; ++i) store->SetInt("SwatColor" + std::to_string(i), 0);
            store->SetInt("QualityValue", 2);
            store->SetFloat("Sensitivity", 0.6f);
            store->SetFloat("AimSensitivity", 0.3f);
        });
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    std::unique_ptr<PrefsStore> store;

private:
    std::string dir_;
};

void BM_PrefsGetInt(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const PrefsStore& store = *bench.store;
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Dollars", 0));
    state.counters["allocs_per_read"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrefsGetInt);

// Right after the game starts, before anything is written: the log is empty, and SQLite then
// asks the file for its size on every read.
void BM_PrefsGetIntAfterOpen(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::string path = bench.store->Path();
    bench.store.reset();
    platform::PrefsOpenResult opened = PrefsStore::OpenFile(path);
    if (!opened.Ok()) {
        state.SkipWithError("cannot reopen the store");
        return;
    }
    bench.store = std::move(opened.store);
    const PrefsStore& store = *bench.store;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Dollars", 0));
}
BENCHMARK(BM_PrefsGetIntAfterOpen);

// The same lookup with a hand-prepared statement on the same kind of file: the floor.
void BM_PrefsGetIntSqliteRaw(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    const std::string path = bench.store->Path();
    bench.store.reset();  // it holds the file's lock; the raw connection takes it over
    // Opened the way the store opens it (exclusive lock, write-ahead log) and written once, as
    // the store was while it was filled: with an empty log every read also asks the file
    // for its size. So only the wrapper differs.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL;"
                     " UPDATE prefs SET value = value + 1 WHERE key = 'Dollars'",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &select, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot prepare the raw statement");
        sqlite3_close_v2(db);
        return;
    }
    static const char kKey[] = "Dollars";
    for (auto _ : state) {
        sqlite3_bind_text(select, 1, kKey, sizeof(kKey) - 1, SQLITE_STATIC);
        int value = 0;
        if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == 0) {
            value = sqlite3_column_int(select, 1);
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(value);
    }
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_PrefsGetIntSqliteRaw);

// One committed and synced write to the file, as after every purchase. Real time, since the
// wait is the disk's; the median over repetitions is the number to read.
void BM_PrefsSetIntDurable(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int dollars = 0;
    for (auto _ : state) {
        if (!bench.store->SetInt("Dollars", ++dollars)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_PrefsSetIntDurable)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
