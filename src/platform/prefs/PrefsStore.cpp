#include "platform/prefs/PrefsStore.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsWriteGroup.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform {

// A row of a damaged store that still reads, with its value as SQLite holds it.
struct PrefsSavedRow {
    std::string key;
    int kind = 0;
    sqlite3_value* value = nullptr;
};

namespace {

// What one attempt at opening a file came to. Only a file that SQLite says is damaged, or that
// holds something other than our table, is Corrupt: an I/O or permission problem is Failed and
// leaves the file alone.
enum class OpenStep { Ok, Corrupt, Failed };

bool IsCorruptionCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
    if (db != nullptr && sqlite3_errcode(db) != SQLITE_OK) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

bool PathExists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

// After creating or renaming files, the directory entry itself has to reach the disk too, or
// a power cut could lose the new file even though its contents were synced.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string ParentDir(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The files SQLite may keep beside a database; a journal or log left beside a fresh file
// would be replayed into it, so they move together with the damaged file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames path (and its companions) to path.corrupt-<UTC time>, with -2, -3... added when
// that name is taken. Nothing is deleted: the player's old progress stays on disk.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    std::string target;
    for (int n = 1; n < 1000 && target.empty(); ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = PathExists(candidate);
        for (const char* suffix : kCompanions) taken = taken || PathExists(candidate + suffix);
        if (!taken) target = std::move(candidate);
    }
    if (target.empty()) {
        error = "no free name to move '" + path + "' aside";
        return false;
    }
    if (PathExists(path) && std::rename(path.c_str(), target.c_str()) != 0) {
        error = "cannot move '" + path + "' aside: " + std::strerror(errno);
        return false;
    }
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        if (!PathExists(companion)) continue;
        if (std::rename(companion.c_str(), (target + suffix).c_str()) != 0) {
            error = "cannot move '" + companion + "' aside: " + std::strerror(errno);
            return false;
        }
    }
    SyncDirectory(ParentDir(path));
    movedTo = target;
    return true;
}

// Runs one statement that returns at most a line of text (a pragma), giving that text back.
int RunPragma(sqlite3* db, const char* sql, std::string* firstRow) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && firstRow != nullptr) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstRow = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

constexpr const char* kInUse = "the file is in use by another program (is the game already running?)";

bool IsBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A failure of one step: whether the file itself is to blame, and what happened. Another copy
// of the game holding the file can surface at any step of the open; it is always said the same
// way.
OpenStep Fail(sqlite3* db, int rc, const char* what, std::string& reason) {
    reason = IsBusyCode(rc) ? std::string(kInUse) : std::string(what) + ": " + ErrorText(db, rc);
    return IsCorruptionCode(rc) ? OpenStep::Corrupt : OpenStep::Failed;
}

// Checks the file and sets the connection up: integrity, write-ahead log, full syncs, the
// table, and that we may actually write.
OpenStep Configure(sqlite3* db, bool inMemory, std::string& reason) {
    // Long enough to ride out another copy of the game that is just closing the file.
    sqlite3_busy_timeout(db, 1000);

    if (!inMemory) {
        if (sqlite3_db_readonly(db, "main") == 1) {
            reason = "the file is read-only";
            return OpenStep::Failed;
        }
        // One program owns the player's progress while it runs. Holding the file's lock for
        // the whole session also spares every read the lock and unlock system calls, which
        // are most of what a read would otherwise cost. Set before the log is first touched,
        // so its index lives in our memory and no -shm file is needed.
        int rc = RunPragma(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr);
        if (rc != SQLITE_OK) return Fail(db, rc, "cannot lock the file", reason);
        std::string check;
        rc = RunPragma(db, "PRAGMA quick_check", &check);
        if (rc != SQLITE_OK) return Fail(db, rc, "integrity check failed", reason);
        if (check != "ok") {
            reason = "integrity check failed: " + check;
            return OpenStep::Corrupt;
        }
    }

    // A table by our name that lacks our columns belongs to something else: judge it before
    // anything below writes to the file.
    std::string found;
    int rc = RunPragma(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &found);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot read the schema", reason);
    if (found.empty()) {
        // A database with tables of its own and none of ours is some other program's file that
        // ended up under our name: it is neither adopted nor moved.
        std::string other;
        rc = RunPragma(db, "SELECT name FROM sqlite_schema LIMIT 1", &other);
        if (rc != SQLITE_OK) return Fail(db, rc, "cannot read the schema", reason);
        if (!other.empty()) {
            reason = "not a preference store (it holds other tables and no prefs table); left it untouched";
            return OpenStep::Failed;
        }
    }
    if (!found.empty()) {
        rc = RunPragma(db, "SELECT key, kind, value FROM prefs LIMIT 0", nullptr);
        if (rc != SQLITE_OK && IsBusyCode(rc)) return Fail(db, rc, "cannot read the table", reason);
        if (rc != SQLITE_OK) {
            reason = std::string("not a preference store: ") + ErrorText(db, rc);
            return IsCorruptionCode(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenStep::Corrupt : OpenStep::Failed;
        }
    }

    std::string mode;
    rc = RunPragma(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot switch to write-ahead logging", reason);
    if (mode != "wal" && !(inMemory && mode == "memory")) {
        reason = "cannot switch to write-ahead logging (journal mode stays '" + mode + "')";
        return OpenStep::Failed;
    }
    rc = RunPragma(db, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot turn on full syncs", reason);

    // The kind column keeps what each value was written as, so a read of another type can
    // fall back to the caller's default instead of converting.
    rc = RunPragma(db,
                   "CREATE TABLE IF NOT EXISTS prefs ("
                   " key TEXT PRIMARY KEY NOT NULL,"
                   " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
                   " value NOT NULL"
                   ") WITHOUT ROWID",
                   nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot create the table", reason);

    // A store we can read but not write would swallow every purchase: find out now, with a
    // real synced write of the layout's version number. It also leaves a frame in the log,
    // without which SQLite asks the file for its size on every read until the first write.
    rc = RunPragma(db, "PRAGMA user_version = 1", nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "the store cannot be written", reason);
    return OpenStep::Ok;
}

// The rows of a damaged file that can still be read, for the fresh store that replaces it.
// A scan stops at the first page it cannot read; scanning from both ends of the key order
// keeps the rows on either side of a damaged stretch. Nothing is written to the file.
class Salvage {
public:
    ~Salvage() {
        for (PrefsSavedRow& row : rows) sqlite3_value_free(row.value);
    }

    void ReadFrom(sqlite3* db) {
        Scan(db, "SELECT key, kind, value FROM prefs ORDER BY key");
        Scan(db, "SELECT key, kind, value FROM prefs ORDER BY key DESC");
    }

    std::vector<PrefsSavedRow> rows;

private:
    void Scan(sqlite3* db, const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int kind = sqlite3_column_int(statement, 1);
            const auto* key = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            const int keySize = sqlite3_column_bytes(statement, 0);
            // What our table's constraints would refuse is not a row of ours.
            if (sqlite3_column_type(statement, 0) != SQLITE_TEXT || key == nullptr || kind < 0 || kind > 2 ||
                sqlite3_column_type(statement, 2) == SQLITE_NULL)
                continue;
            std::string name(key, static_cast<size_t>(keySize));
            if (!keys_.insert(name).second) break;  // met the rows the other scan already has
            sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(statement, 2));
            if (value == nullptr) break;
            rows.push_back(PrefsSavedRow{std::move(name), kind, value});
        }
        sqlite3_finalize(statement);
    }

    std::unordered_set<std::string> keys_;
};

// The store's file must be a regular file, or not exist yet: SQLite would otherwise open a
// device or a link's target and create its companions beside that.
bool CheckFile(const std::string& path, std::string& reason) {
    struct stat link{};
    if (::lstat(path.c_str(), &link) != 0) return true;
    struct stat target{};
    if (::stat(path.c_str(), &target) != 0) {
        reason = "it is a link to nothing";
        return false;
    }
    if (!S_ISREG(target.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    return true;
}

// SQLite keeps its log beside the file, so a directory we cannot write is a store we cannot
// write, whatever SQLite calls the failure.
bool CheckDirectoryWritable(const std::string& path, std::string& reason) {
    const std::string dir = ParentDir(path);
    if (::access(dir.empty() ? "." : dir.c_str(), W_OK) == 0) return true;
    reason = "the data directory '" + (dir.empty() ? std::string(".") : dir) + "' is not writable";
    return false;
}

}  // namespace

std::string PrefsStore::ResolveDataDir(const std::string& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    const char* dataDir = std::getenv("ROOMCLEAR_DATA_DIR");
    if (dataDir != nullptr && dataDir[0] != '\0') return dataDir;
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/roomclear";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/roomclear";
    struct passwd entry{};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return std::string(found->pw_dir) + "/.local/share/roomclear";
    }
    return "";
}

PrefsOpenResult PrefsStore::OpenInDir(const std::string& dir) {
    PrefsOpenResult result;
    if (dir.empty()) {
        result.error = "no data directory: set ROOMCLEAR_DATA_DIR or HOME, or pass --data-dir";
        return result;
    }
    std::error_code ec;
    const bool created = std::filesystem::create_directories(dir, ec);
    if (ec) {
        result.error = "cannot create the data directory '" + dir + "': " + ec.message();
        return result;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        result.error = "the data directory '" + dir + "' is not a directory";
        return result;
    }
    if (created) SyncDirectory(ParentDir(std::filesystem::absolute(dir, ec).string()));
    return OpenFile((std::filesystem::path(dir) / kFileName).string());
}

PrefsOpenResult PrefsStore::OpenFile(const std::string& path) { return Open(path, false); }

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() { return std::move(Open(":memory:", true).store); }

PrefsOpenResult PrefsStore::Open(const std::string& path, bool inMemory) {
    PrefsOpenResult result;
    const std::string where = inMemory ? std::string("in memory") : "at '" + path + "'";
    std::string refusal;
    if (!inMemory && (!CheckFile(path, refusal) || !CheckDirectoryWritable(path, refusal))) {
        result.error = "cannot open the preference store " + where + ": " + refusal;
        return result;
    }
    bool movedAside = false;
    std::string movedWarning;
    Salvage saved;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool existed = !inMemory && PathExists(path);
        sqlite3* db = nullptr;
        // No SQLite mutexes: the store is only ever used from the main thread.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(inMemory ? ":memory:" : path.c_str(), &db, flags, nullptr);
        std::string reason;
        OpenStep step = OpenStep::Ok;
        if (rc != SQLITE_OK) {
            step = Fail(db, rc, "cannot open the file", reason);
        } else {
            step = Configure(db, inMemory, reason);
        }
        std::unique_ptr<PrefsStore> store;
        if (step == OpenStep::Ok) {
            store.reset(new PrefsStore(db, inMemory ? ":memory:" : path));
            db = nullptr;  // the store owns it now
            std::string prepareError;
            if (!store->Prepare(prepareError)) {
                // A table by our name that does not have our columns is not our store; a
                // file another program holds is not ours to move.
                step = IsBusyCode(sqlite3_errcode(store->db_)) ? OpenStep::Failed : OpenStep::Corrupt;
                reason = step == OpenStep::Failed ? std::string(kInUse) : "not a preference store: " + prepareError;
                store.reset();
            }
        }
        if (step == OpenStep::Ok) {
            if (!existed && !inMemory) SyncDirectory(ParentDir(path));
            if (movedAside) Log::Warning(movedWarning + store->Restore(saved.rows));
            result.store = std::move(store);
            return result;
        }
        if (db != nullptr) {
            if (step == OpenStep::Corrupt && !movedAside) saved.ReadFrom(db);
            // Leave whatever log the damaged file has exactly as it is, for whoever looks at it.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_close_v2(db);
        }
        if (step == OpenStep::Failed || inMemory || movedAside) {
            if (movedAside) Log::Warning(movedWarning + "could not start a fresh store");
            result.error = "cannot open the preference store " + where + ": " + reason;
            return result;
        }
        std::string movedTo;
        std::string moveError;
        if (!MoveAside(path, movedTo, moveError)) {
            result.error = "cannot open the preference store " + where + ": " + reason + "; " + moveError;
            return result;
        }
        movedAside = true;
        movedWarning = "preference store '" + path + "' was unreadable (" + reason + "); moved it to '" + movedTo + "' and ";
    }
    result.error = "cannot open the preference store " + where;
    return result;
}

std::string PrefsStore::Restore(const std::vector<PrefsSavedRow>& rows) {
    if (rows.empty()) return "started a fresh store (none of its rows could be read)";
    PrefsWriteGroup group(*this);
    for (const PrefsSavedRow& row : rows) {
        sqlite3_bind_value(upsert_, 3, row.value);
        StepWrite(row.key, static_cast<Kind>(row.kind));
    }
    if (!group.Commit()) return "started a fresh store (the " + std::to_string(rows.size()) + " rows that still read could not be copied)";
    return "started a fresh store with the " + std::to_string(rows.size()) + " of its rows that still read";
}

PrefsStore::PrefsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

PrefsStore::~PrefsStore() {
    // An open group cannot outlive its store; closing rolls back whatever it held.
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_finalize(rollback_);
    sqlite3_close_v2(db_);
}

bool PrefsStore::Prepare(std::string& error) {
    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Statement statements[] = {
        {&select_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const Statement& statement : statements) {
        const int rc = sqlite3_prepare_v3(db_, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, statement.slot, nullptr);
        if (rc != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool PrefsStore::FindRow(std::string_view key, Kind kind) const {
    if (key.size() > static_cast<size_t>(INT_MAX)) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_int(select_, 0) == static_cast<int>(kind) &&
        sqlite3_column_type(select_, 1) != SQLITE_NULL) {
        return true;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Warning("preference store: cannot read '" + std::string(key) + "': " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    return false;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    if (!FindRow(key, Kind::Int)) return defaultValue;
    const sqlite3_int64 stored = sqlite3_column_int64(select_, 1);
    sqlite3_reset(select_);
    if (stored < INT_MIN || stored > INT_MAX) return defaultValue;
    return static_cast<int>(stored);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!FindRow(key, Kind::Float)) return defaultValue;
    const double stored = sqlite3_column_double(select_, 1);
    sqlite3_reset(select_);
    return static_cast<float>(stored);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!FindRow(key, Kind::String)) return std::string(defaultValue);
    const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 1));
    const int size = sqlite3_column_bytes(select_, 1);
    std::string value = text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
    sqlite3_reset(select_);
    return value;
}

bool PrefsStore::HasKey(std::string_view key) const {
    if (key.size() > static_cast<size_t>(INT_MAX)) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Warning("preference store: cannot read '" + std::string(key) + "': " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    return rc == SQLITE_ROW;
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    sqlite3_bind_int64(upsert_, 3, value);
    return StepWrite(key, Kind::Int);
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    // SQLite keeps a NaN as NULL, which would read back as neither the value nor a default.
    if (std::isnan(value)) {
        Log::Warning("preference store: not writing '" + std::string(key) + "': the value is not a number");
        if (groupDepth_ > 0) groupFailed_ = true;
        return false;
    }
    sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    return StepWrite(key, Kind::Float);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (value.size() > static_cast<size_t>(INT_MAX)) {
        if (groupDepth_ > 0) groupFailed_ = true;
        return false;
    }
    sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return StepWrite(key, Kind::String);
}

bool PrefsStore::StepWrite(std::string_view key, Kind kind) {
    // Once a write of a group has failed the group can only be dropped; a further write would
    // otherwise land on its own if SQLite had already ended the transaction.
    if (groupDepth_ > 0 && groupFailed_) {
        Log::Debug("preference store: not writing '", key, "': its write group already failed");
        sqlite3_clear_bindings(upsert_);
        return false;
    }
    if (key.size() > static_cast<size_t>(INT_MAX)) {
        if (groupDepth_ > 0) groupFailed_ = true;
        sqlite3_clear_bindings(upsert_);
        return false;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    // The bound key and value belong to the caller; drop them before they go stale.
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) return true;
    Log::Warning("preference store: cannot write '" + std::string(key) + "': " + sqlite3_errmsg(db_));
    if (groupDepth_ > 0) groupFailed_ = true;
    return false;
}

bool PrefsStore::Exec(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

bool PrefsStore::WriteGroup(const std::function<void()>& writes) {
    PrefsWriteGroup group(*this);
    if (writes) writes();
    return group.Commit();
}

bool PrefsStore::BeginGroup() {
    if (groupDepth_++ > 0) return !groupFailed_;
    groupFailed_ = false;
    if (Exec(begin_)) return true;
    Log::Warning(std::string("preference store: cannot start a write group: ") + sqlite3_errmsg(db_));
    groupFailed_ = true;
    return false;
}

bool PrefsStore::CommitGroup() {
    if (groupDepth_ == 0) return false;
    if (--groupDepth_ > 0) return !groupFailed_;
    const bool failed = groupFailed_;
    groupFailed_ = false;
    if (!failed && Exec(commit_)) return true;
    if (!failed) {
        Log::Warning(std::string("preference store: cannot commit a write group: ") + sqlite3_errmsg(db_));
    }
    if (sqlite3_get_autocommit(db_) == 0) Exec(rollback_);
    return false;
}

void PrefsStore::AbandonGroup() {
    if (groupDepth_ == 0) return;
    if (--groupDepth_ > 0) {
        // An inner group cannot drop only its own writes: they are part of the outer one,
        // which therefore fails as a whole.
        groupFailed_ = true;
        return;
    }
    groupFailed_ = false;
    if (sqlite3_get_autocommit(db_) == 0) Exec(rollback_);
}

}  // namespace platform
