#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

struct PrefsSavedRow;

class PrefsStore;

// What opening the store gives back: a store, or the one line the app prints before it quits.
struct PrefsOpenResult {
    std::unique_ptr<PrefsStore> store;
    std::string error;  // empty when store is set

    bool Ok() const { return store != nullptr; }
};

// The player's progress on disk: ints, floats and strings by key in one SQLite table.
//
// Every statement is prepared once at open and only ever gets its key and value bound, so
// nothing a key or value holds can change what runs. The file is in write-ahead-log mode with
// full syncs: a Set that returned true has been committed and synced, and a process killed at
// any moment leaves a readable store. Writes outside a write group are committed one by one;
// inside a group (PrefsWriteGroup) they are committed together or not at all.
//
// Main thread only: the connection is opened without SQLite's own locking.
class PrefsStore {
public:
    // The name of the file inside the data directory.
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Where the store lives: the --data-dir value when not empty, else $ROOMCLEAR_DATA_DIR,
    // else $XDG_DATA_HOME/roomclear, else ~/.local/share/roomclear. Empty when none of
    // them can be worked out (no home directory at all).
    static std::string ResolveDataDir(const std::string& overrideDir);

    // Creates dir (with its parents) and opens dir/prefs.sqlite3. A file that is not a
    // database, or fails the integrity check, is moved aside and a fresh store started with
    // every row of it that still reads. A path that is not a regular file, a directory that
    // cannot be written and another program's database are refused and left alone.
    static PrefsOpenResult OpenInDir(const std::string& dir);
    // Opens (creating) the store at one path; same checks as OpenInDir.
    static PrefsOpenResult OpenFile(const std::string& path);
    // A store that lives in memory only, for tests and tools.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A key that is absent, or holds another type than the one asked for, reads as the
    // caller's default. So does a key that cannot be read at all (logged as a warning).
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const;

    // True once the value is committed and synced (inside a write group: once it is part of
    // the group, which commits or drops it as a whole). False when it could not be written:
    // disk full, read-only file, a NaN float, or a write group that already failed.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // Runs writes inside one write group and commits it; true when everything was committed.
    bool WriteGroup(const std::function<void()>& writes);

    // The file behind the store; ":memory:" for an in-memory one.
    const std::string& Path() const { return path_; }

private:
    friend class PrefsWriteGroup;

    enum class Kind : int { Int = 0, Float = 1, String = 2 };

    PrefsStore(sqlite3* db, std::string path);

    static PrefsOpenResult Open(const std::string& path, bool inMemory);
    bool Prepare(std::string& error);
    // Copies the rows saved from a damaged file into this fresh store, in one write group;
    // returns the end of the warning line that says how many were kept.
    std::string Restore(const std::vector<PrefsSavedRow>& rows);

    // Looks the key up; on a row of the wanted kind leaves the statement on it and returns true.
    // The caller resets the statement.
    bool FindRow(std::string_view key, Kind kind) const;
    // Writes with the value already bound at ?3.
    bool StepWrite(std::string_view key, Kind kind);
    bool Exec(sqlite3_stmt* statement);

    // Write groups: the outermost one owns the transaction, inner ones join it.
    bool BeginGroup();
    bool CommitGroup();
    void AbandonGroup();

    sqlite3* db_ = nullptr;
    std::string path_;

    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;

    int groupDepth_ = 0;
    bool groupFailed_ = false;
};

}  // namespace platform
