// The in-memory copy behind SettingsStore and its writes to SQLite; opening and recovery are in
// SettingsStoreOpen.cpp.
#include "engine/core/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsWriter.h"
#include "engine/core/StoreNotices.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// Text columns may hold NUL bytes, so the length comes from SQLite, not from the terminator.
std::optional<std::string> columnText(sqlite3_stmt* statement, int column) {
  // The text call comes first because it may convert the value, which changes the byte count asked
  // for below.
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Saturates instead of wrapping: 5000000000 reads as 2147483647, not as its low 32 bits.
int clampedInt(int64_t number) {
  if (number > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (number < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(number);
}

// The limits are tested first because casting a double outside the int range is undefined
// behaviour. Inside the range the cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2.
int truncatedInt(double number) {
  if (number >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (number <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(number);
}

}  // namespace

void SettingsStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

namespace {
// Holds the one shared store for both shared() and reopenShared(). Being a function-local static,
// it is built on first use, whatever the start-up order of other globals.
std::unique_ptr<SettingsStore>& sharedSlot() {
  static std::unique_ptr<SettingsStore> slot;
  return slot;
}
}  // namespace

SettingsStore& SettingsStore::shared() {
  auto& slot = sharedSlot();
  if (!slot) slot = std::make_unique<SettingsStore>(dataDirectory() / "settings.db");
  return *slot;
}

void SettingsStore::reopenShared() {
  auto& slot = sharedSlot();
  // The old store is destroyed before the new one is built, so its queued writes finish and its
  // handles close before the file is opened again. References obtained earlier from shared()
  // dangle from here on.
  slot.reset();
  slot = std::make_unique<SettingsStore>(dataDirectory() / "settings.db");
}

SettingsStore::SettingsStore(const fs::path& file) : file_(file) {
  open();
  prepareSpares();
}

namespace {
constexpr size_t kSpareKeys = 64;         // more than one save writes
constexpr size_t kKeyRoom = 48;           // the longest key the game writes is shorter
constexpr size_t kTextRoom = 256;         // a saved board is 64 short numbers
}  // namespace

// Makes the storage that later saves reuse, so that writing a new key need not allocate. Standard
// map nodes can't be created on their own, so each is emplaced into a temporary map and then
// extracted from it.
void SettingsStore::prepareSpares() {
  dirty_.resize(std::max(dirty_.size(), kSpareKeys));
  for (DirtyKey& dirty : dirty_) dirty.key.reserve(kKeyRoom);
  std::map<std::string, Stored, std::less<>> making;
  while (spareNodes_.size() < kSpareKeys) {
    std::string key = "spare" + std::to_string(spareNodes_.size());
    key.reserve(kKeyRoom);
    std::string text;
    text.reserve(kTextRoom);
    // Moving the strings hands over their reserved buffers, so the node keeps the room set aside
    // above.
    auto made = making.emplace(std::move(key), std::move(text)).first;
    spareNodes_.push_back(making.extract(made));
  }
}

// The key must not be in values_ yet. The returned entry holds a placeholder or whatever value a
// recycled node last had, so the caller has to overwrite it.
std::map<std::string, SettingsStore::Stored, std::less<>>::iterator SettingsStore::insertKey(std::string_view key) {
  if (spareNodes_.empty()) return values_.emplace(std::string(key), int64_t{0}).first;
  ValueNode node = std::move(spareNodes_.back());
  spareNodes_.pop_back();
  // A node outside a map has a mutable key; assigning into it keeps the reserved buffer.
  node.key().assign(key);
  return values_.insert(std::move(node)).position;
}

SettingsStore::~SettingsStore() = default;  // the writer finishes what is queued before the handles close

// Fills values_ with the whole table or leaves it empty: a failure part way clears what was read,
// so a caller never continues with half the settings. Both the normal open and the read-only
// attempts load through here.
bool SettingsStore::loadRows(sqlite3* db, Failure& failure) {
  values_.clear();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &raw, nullptr);
  Statement select(raw);
  while (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
    // Reset so the loop condition can step again; on leaving the loop rc is SQLITE_DONE or the
    // error.
    rc = SQLITE_OK;
    auto key = columnText(raw, 0);
    if (!key) continue;
    switch (sqlite3_column_type(raw, 1)) {
      case SQLITE_INTEGER: values_[*key] = static_cast<int64_t>(sqlite3_column_int64(raw, 1)); break;
      case SQLITE_FLOAT: values_[*key] = sqlite3_column_double(raw, 1); break;
      case SQLITE_NULL: break;
      default: values_[*key] = columnText(raw, 1).value_or(""); break;  // text, or a blob written by hand
    }
  }
  if (rc == SQLITE_DONE) return true;
  values_.clear();
  failure = Failure{rc, sqlite3_errmsg(db)};
  return false;
}

const SettingsStore::Stored* SettingsStore::find(std::string_view key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

// Any nonzero number counts as true, so a stored 2 or 0.5 reads as true.
bool SettingsStore::getBool(std::string_view key, bool fallback) const {
  const Stored* stored = find(key);
  if (!stored || std::holds_alternative<std::string>(*stored)) return fallback;
  if (auto* number = std::get_if<int64_t>(stored)) return *number != 0;
  return std::get<double>(*stored) != 0.0;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
  const Stored* stored = find(key);
  if (!stored || std::holds_alternative<std::string>(*stored)) return fallback;
  if (auto* number = std::get_if<int64_t>(stored)) return clampedInt(*number);
  return truncatedInt(std::get<double>(*stored));
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
  const Stored* stored = find(key);
  if (!stored || std::holds_alternative<std::string>(*stored)) return fallback;
  if (auto* number = std::get_if<int64_t>(stored)) return static_cast<float>(*number);
  return static_cast<float>(std::get<double>(*stored));
}

// Only text is returned; a key holding a number gives the fallback, as an absent key does.
std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
  const Stored* stored = find(key);
  auto* text = stored ? std::get_if<std::string>(stored) : nullptr;
  return text ? *text : fallback;
}

bool SettingsStore::contains(std::string_view key) const { return find(key) != nullptr; }

void SettingsStore::setBool(std::string_view key, bool value) { store(key, int64_t{value ? 1 : 0}); }
void SettingsStore::setInt(std::string_view key, int value) { store(key, int64_t{value}); }

// A text written over a text keeps the held string's storage.
void SettingsStore::setString(std::string_view key, std::string_view value) {
  auto found = values_.find(key);
  if (found == values_.end()) {
    found = insertKey(key);
    // A recycled node may still hold a number from a removed key. One that holds text is left
    // alone, so its buffer is reused below.
    if (!std::holds_alternative<std::string>(found->second)) found->second = std::string();
  } else if (!std::holds_alternative<std::string>(found->second)) {
    // The key changes type from number to text, so there is no string buffer to keep and the
    // general path replaces the value.
    store(key, std::string(value));
    return;
  } else if (std::get<std::string>(found->second) == value && !isDirty(key)) {
    return;
  }
  std::get<std::string>(found->second).assign(value);
  markDirty(key, false);
  endWrite();
}

void SettingsStore::setFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    log("SettingsStore: refused to store NaN under '%.*s'", int(key.size()), key.data());
    return;
  }
  // Every float fits a double exactly, so getFloat gets back the same value it was given.
  store(key, static_cast<double>(value));
}

// With 120 held, raising to 100 returns at once, while 150 is stored. Held text never blocks the
// raise and is replaced. The neverLower mark travels with the key to the writer, because the file
// may hold a larger number than this copy knows.
void SettingsStore::raiseInt(std::string_view key, int value) {
  if (const Stored* held = find(key)) {
    const int64_t* whole = std::get_if<int64_t>(held);
    const double* real = std::get_if<double>(held);
    if ((whole && *whole > value) || (real && *real > value)) return;
  }
  store(key, int64_t{value}, /*neverLower=*/true);
}

// An unchanged value that is already in the file costs nothing, so a save may write every key it owns.
void SettingsStore::store(std::string_view key, Stored value, bool neverLower) {
  auto found = values_.find(key);
  if (found != values_.end()) {
    // The comparison includes the type, so an integer 1 does not equal a double 1.0 and is written
    // again. A dirty key goes on even when its value is equal, so that its neverLower mark follows
    // the latest call.
    if (found->second == value && !isDirty(key)) return;
    found->second = std::move(value);
  } else {
    insertKey(key)->second = std::move(value);
  }
  markDirty(key, neverLower);
  endWrite();
}

void SettingsStore::remove(std::string_view key) {
  auto found = values_.find(key);
  // An absent key that is not dirty has no pending change, so there is nothing to delete.
  if (found == values_.end() && !isDirty(key)) return;
  // The node is kept with its storage for the next new key. With the entry gone from values_,
  // flush finds no value for the key and passes that on as its absence.
  if (found != values_.end()) spareNodes_.push_back(values_.extract(found));
  markDirty(key, false);
  endWrite();
}

bool SettingsStore::isDirty(std::string_view key) const {
  for (size_t i = 0; i < dirtyCount_; ++i)
    if (dirty_[i].key == key) return true;
  return false;
}

void SettingsStore::markDirty(std::string_view key, bool neverLower) {
  // Without a writer the store runs in memory only, so nothing is tracked and dirtyCount_ stays 0.
  if (!writer_) return;
  for (size_t i = 0; i < dirtyCount_; ++i) {
    if (dirty_[i].key == key) {
      // Each key has one entry, however often it is written before the flush.
      dirty_[i].rising = neverLower;
      return;
    }
  }
  // The vector grows only when all entries are in use; otherwise an old entry is overwritten and
  // its key buffer reused.
  if (dirtyCount_ == dirty_.size()) dirty_.emplace_back();
  dirty_[dirtyCount_].key.assign(key);
  dirty_[dirtyCount_].rising = neverLower;
  ++dirtyCount_;
}

void SettingsStore::endWrite() {
  // Inside a Transaction the keys just collect in dirty_ until endTransaction flushes them
  // together.
  if (transactionDepth_ == 0) flush(false);
}

// Hands everything not yet in the file to the writer as one commit.
void SettingsStore::flush(bool inBackground) {
  if (!writer_ || dirtyCount_ == 0) return;
  SettingsWriter::Batch batch = writer_->takeBatch();
  for (size_t i = 0; i < dirtyCount_; ++i) {
    SettingsWriter::Item& item = batch.add();
    item.key.assign(dirty_[i].key);
    // The value is looked up now, not when the key was marked, so a key set to 10, 20 and then 30
    // in one Transaction is sent once, as 30. A null result stands for a removed key.
    item.change.set(find(dirty_[i].key));
    item.change.neverLower = dirty_[i].rising;
  }
  // From here the batch carries these changes. The count is cleared first so that writes made
  // after this flush start a new list.
  dirtyCount_ = 0;
  writer_->submit(std::move(batch), !inBackground);
  noticeWriteFailures();
}

// What the writer last reported, logged and told on the main thread: once per run of failures in the log,
// once per run of the game to the player.
void SettingsStore::noticeWriteFailures() {
  // A copy, because the salvage below destroys writer_ while the code and message are still
  // needed.
  const SettingsWriter::Status status = writer_->status();
  // The low byte is the primary result code: the extended code 779 (a corrupt index) gives 11,
  // SQLITE_CORRUPT.
  const int primary = status.code & 0xff;
  if (status.failing && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)) {
    salvageAfterFailedCommit(Failure{status.code, status.message});
    return;
  }
  if (!status.failing) {
    if (writesFailing_) log("SettingsStore: saving to '%s' works again", file_.c_str());
    writesFailing_ = false;
    saveProblem_.clear();
    return;
  }
  if (!writesFailing_) {
    log("SettingsStore: cannot save to '%s' (%s); the last good save is kept and %zu unsaved settings are "
        "tried again with the next change",
        file_.c_str(), status.message.c_str(), status.unsaved);
  }
  writesFailing_ = true;
  // Runs on each failing notice, so saveProblem_ follows the latest cause, while tellPlayer itself
  // shows the message box just once.
  tellPlayer((status.code & 0xff) == SQLITE_FULL ? store_notice::kDiskFull : store_notice::kCannotWrite);
}

size_t SettingsStore::unsavedCount() const {
  // Adds the keys still waiting in dirty_ to those the writer reports as unsaved; a store in
  // memory only reports 0.
  return dirtyCount_ + (writer_ ? writer_->status().unsaved : 0);
}

void SettingsStore::waitUntilWritten() {
  if (!writer_) return;
  // No items are added to this batch; it is submitted with the same flag as a foreground flush.
  // Keys an open Transaction is still collecting stay in dirty_ and are not covered.
  writer_->submit(writer_->takeBatch(), true);
  noticeWriteFailures();
}

void SettingsStore::beginTransaction(bool inBackground) {
  // Only the outermost scope sets the mode: a foreground Transaction nested in a background one is
  // still committed in the background.
  if (transactionDepth_++ == 0) backgroundTransaction_ = inBackground;
}

void SettingsStore::endTransaction() {
  // Must pair with beginTransaction; only the call that brings the depth back to 0 flushes, so
  // inner scopes write nothing themselves.
  if (--transactionDepth_ == 0) flush(backgroundTransaction_);
}

SettingsStore::Transaction::Transaction(SettingsStore& store, bool inBackground) : store_(store) {
  store_.beginTransaction(inBackground);
}
SettingsStore::Transaction::~Transaction() { store_.endTransaction(); }

}  // namespace eng
